#include "browser/navigator.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineProfile>

#include "anonymity/proxyaddressing.h"
#include "anonymity/requestguard.h"
#include "browser/addressbar.h"
#include "browser/menubar.h"
#include "browser/menuicons.h"
#include "browser/pagedialogs.h"
#include "browser/pagequestions.h"
#include "browser/pageview.h"
#include "browser/webprofiles.h"
#include "core/appcontext.h"
#include "core/messages.h"
#include "core/twips.h"
#include "core/windowlaunchers.h"
#include "popups/popupswitch.h"
#include "remote/httpfetcher.h"
#include "settings/settings.h"

namespace {
const QString op = QStringLiteral("op");
const QString windowColour = QStringLiteral("#E0E0E0");
constexpr int panelCount = int(Navigator::StatusPanel::NumLock) + 1;
constexpr int frameTop = 100;
constexpr int frameLeft = 1;
} // namespace

namespace {
// Screen readers see a main window as a window named by its caption (a plain top-level widget would
// be a nameless "filler").
QAccessibleInterface* mainWindowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("Navigator") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}
} // namespace

Navigator::Navigator(AppContext& context, QWidget* parent) : Navigator(context, std::nullopt, parent) {}

Navigator::Navigator(AppContext& context, std::optional<bool> anonymous, QWidget* parent)
    : QWidget(parent), m_context(context), m_inheritedMode(anonymous) {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(mainWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Navigator"));
    setWindowTitle(QStringLiteral("Varlo"));
    m_context.addWindow(this);
    // The mode is known before the page is made, so that the page is of that mode's profile at once.
    anonymousSurf = m_inheritedMode.value_or(readBooleanChoice(QStringLiteral("surf"), false));
    buildControls();
    setUp();
}

Navigator::~Navigator() {
    countAsAnonymous(false);
    m_context.removeWindow(this);
}

// ---------------------------------------------------------------------------------------------
// Controls

void Navigator::buildControls() {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(windowColour));
    setPalette(colours);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    menus = new MenuBar(m_menuBar, this);

    buildToolbar();

    m_addressBar = new AddressBar(this);
    connect(m_addressBar, &AddressBar::goClicked, this, [this] { openAddressBox(false); });
    m_addressBar->setText(QString::fromLatin1(defaultStartPage));

    pageFrame = new QFrame(this);
    pageFrame->setObjectName(QStringLiteral("pageFrame"));
    pageFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    pageFrame->setLineWidth(2);
    QPalette frameColours = pageFrame->palette();
    frameColours.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0)); // a plain box's line
    pageFrame->setPalette(frameColours);

    pageView = new PageView(anonymousSurf ? m_context.profiles().anonymous(m_context.requestGuard())
                                          : m_context.profiles().normal(),
                            this);
    m_context.downloads(); // files that pages start downloading are asked for and saved there
    pageView->setObjectName(QStringLiteral("pageView"));
    connect(pageView, &PageView::pageLoadStarted, this, &Navigator::onLoadStarted);
    connect(pageView, &PageView::pageLoadFinished, this, &Navigator::onLoadFinished);
    connect(pageView, &PageView::documentTitled, this, &Navigator::onTitleChanged);
    connect(pageView, &PageView::newWindowRequested, this, &Navigator::onNewWindowRequested,
            Qt::DirectConnection);
    pageView->setDialogHandler([this](PageView* view, PageView::Command command) {
        return m_context.pageDialogs().run(view, command);
    });
    pageView->questions()->setLoginHandler([this](const LoginQuestion& question) {
        return m_context.pageDialogs().askLogin(pageView, question);
    });
    connect(pageView->questions(), &PageQuestions::fullScreenChanged, this, &Navigator::setPageFullScreen);
    connect(pageView->questions(), &PageQuestions::pageEnded, this,
            [this](const QString& status) { setPanelText(StatusPanel::Progress, status); });

    bookmarkList = new QListWidget(this);
    bookmarkList->setObjectName(QStringLiteral("bookmarkList"));
    QPalette listColours = bookmarkList->palette();
    listColours.setColor(QPalette::Base, QColor(0xFF, 0xE0, 0xC0));
    bookmarkList->setPalette(listColours);
    bookmarkList->setFixedWidth(twips(2895));
    bookmarkList->hide();
    // Where a single click also activates, both signals come for one click: the first opens the
    // bookmark and hides the list, so the second must not open it again (and show the list).
    auto openListed = [this](QListWidgetItem* item) {
        if (bookmarkList->isVisible())
            openBookmark(item->text());
    };
    connect(bookmarkList, &QListWidget::itemClicked, this, openListed);
    connect(bookmarkList, &QListWidget::itemActivated, this, openListed);
    // A selection made with the keyboard opens the bookmark as a click does.
    bookmarkList->installEventFilter(this);
    connect(bookmarkList, &QListWidget::currentItemChanged, this, [this, openListed](QListWidgetItem* item) {
        if (m_keyboardSelecting && item)
            openListed(item);
        m_keyboardSelecting = false;
    });

    buildStatusBar();
    buildKeyboardShortcuts();

    minimiseTimer.setInterval(50);
    connect(&minimiseTimer, &QTimer::timeout, this, [this] {
        showMinimized();
        minimiseTimer.stop();
    });
    usageLogTimer.setInterval(5000);
    connect(&usageLogTimer, &QTimer::timeout, this, &Navigator::sendUsageLog);
}

void Navigator::buildToolbar() {
    toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setIconSize(QSize(24, 24));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);

    struct Button {
        Command command;
        const char* key;
        const char* name; // what a screen reader says; the buttons show only their pictures
        const char* tip;
        int image;
    };
    auto add = [this](const Button& b) {
        QAction* action = toolbar->addAction(toolbarImage(b.image), QString::fromLatin1(b.name));
        const QString key = QString::fromLatin1(b.key);
        action->setObjectName(key);
        action->setData(key);
        if (b.tip)
            action->setToolTip(QString::fromLatin1(b.tip));
        takeAction(b.command, action);
        return action;
    };
    add({Command::Stop, "stop", "Stop", "Stop (Esc)", 1});
    toolbar->addSeparator();
    add({Command::Back, "back", "Back", "Back (Alt+Left)", 2});
    add({Command::Forward, "forward", "Forward", "Forward (Alt+Right)", 3});
    toolbar->addSeparator();
    add({Command::Reload, "reload", "Reload", "Reload (F5)", 4});
    add({Command::Search, "search", "Search", "Find on Quintra.Net", 5});
    toolbar->addSeparator();
    add({Command::Home, "home", "Home", "Home (Alt+Home)", 7});

    // The bookmark button: a click toggles the list; its arrow opens the two entries.
    QAction* bookmarks = add({Command::ToggleBookmarks, "bookmarks", "Bookmarks", nullptr, 6});
    auto* menu = new QMenu(this);
    QAction* show = menu->addAction(QStringLiteral("Show Bookmarks"));
    show->setObjectName(QStringLiteral("showBookmarks"));
    takeAction(Command::ShowBookmarks, show);
    QAction* addLink = menu->addAction(QStringLiteral("Add a new bookmark"));
    addLink->setObjectName(QStringLiteral("addBookmark"));
    takeAction(Command::AddBookmark, addLink);
    bookmarks->setMenu(menu);
    m_bookmarkButton = qobject_cast<QToolButton*>(toolbar->widgetForAction(bookmarks));
    if (m_bookmarkButton)
        m_bookmarkButton->setPopupMode(QToolButton::MenuButtonPopup);

    // The two modes sit on the toolbar, one above the other.
    m_modes = new QWidget(this);
    auto* modes = new QVBoxLayout(m_modes);
    modes->setContentsMargins(0, 0, 0, 0);
    modes->setSpacing(0);
    anonymousButton = new QRadioButton(QStringLiteral("Anonymous Surf"), m_modes);
    anonymousButton->setObjectName(QStringLiteral("anonymousButton"));
    normalButton = new QRadioButton(QStringLiteral("Normal Surf"), m_modes);
    normalButton->setObjectName(QStringLiteral("normalButton"));
    modes->addWidget(anonymousButton);
    modes->addWidget(normalButton);
    // The checked button is the mode, however it got checked (a click, the keyboard, a screen reader).
    connect(anonymousButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onAnonymousSelected();
    });
    connect(normalButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onNormalSelected();
    });
}

void Navigator::buildKeyboardShortcuts() {
    // The usual browser keys, none of them taken by the menu (whose Ctrl+P stays Print).
    auto bind = [this](std::initializer_list<QKeySequence> keys, auto act) {
        for (const QKeySequence& key : keys)
            connect(new QShortcut(key, this), &QShortcut::activated, this, act);
    };
    bind({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::ALT | Qt::Key_D), QKeySequence(Qt::Key_F6)},
         [this] { m_addressBar->focusForTyping(); });
    bind({QKeySequence(Qt::ALT | Qt::Key_Left)}, [this] { action(Command::Back)->trigger(); });
    bind({QKeySequence(Qt::ALT | Qt::Key_Right)}, [this] { action(Command::Forward)->trigger(); });
    bind({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)},
         [this] { action(Command::Reload)->trigger(); });
    bind({QKeySequence(Qt::ALT | Qt::Key_Home)}, [this] { action(Command::Home)->trigger(); });
    // Escape: closes the find bar it is typed in, gives up what was typed in the address box, and
    // otherwise stops the page loading.
    bind({QKeySequence(Qt::Key_Escape)}, [this] {
        if (pageView->questions()->isFullScreen()) {
            pageView->questions()->leaveFullScreen();
            return;
        }
        if (pageView->closeFindIfFocused())
            return;
        if (m_addressBar->isAncestorOf(QApplication::focusWidget()) && m_addressBar->giveUpTyping())
            return;
        action(Command::Stop)->trigger();
    });
    // Zoom belongs to this window's page alone.
    auto zoom = [this](double factor) { pageView->setZoomFactor(qBound(0.25, factor, 5.0)); };
    bind({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         [this, zoom] { zoom(pageView->zoomFactor() * 1.1); });
    bind({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this, zoom] { zoom(pageView->zoomFactor() / 1.1); });
    bind({QKeySequence(Qt::CTRL | Qt::Key_0)}, [zoom] { zoom(1.0); });
}

void Navigator::buildStatusBar() {
    statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    statusBar->setSizeGripEnabled(false);
    for (int i = 1; i <= panelCount; ++i) {
        auto* panel = new QLabel(statusBar);
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(0);
        // One line high, always: with its size fixed (widths in fitPanels) a panel whose text changes,
        // as the load state does twice a page, is repainted without laying the status bar out again.
        panel->setFixedHeight(panel->fontMetrics().height() + 2 * panel->frameWidth());
        // Opaque, in the status bar's own colour: a new text repaints the panel alone, not the status
        // bar and the window beneath it as well.
        panel->setAutoFillBackground(true);
        statusBar->addWidget(panel, i == panelCount ? 1 : 0);
        m_panels.append(panel);
    }
    // Clock, date and Num Lock come from the one clock of all windows.
    StatusClock& clock = m_context.statusClock();
    showClock(clock.now());
    connect(&clock, &StatusClock::ticked, this, [this, &clock] { showClock(clock.now()); });
}

void Navigator::fitPanels(int width) {
    // Where there is room, panels 1 to 3 are wide enough for the longest text each shows and the
    // clock and date panels keep their 1440-twip width. In a narrower window the clock and date keep
    // their text and panels 1 to 3 share what is left, so no panel is ever painted over another.
    static const char* const longest[] = {" Loading ...", "Authorize Popups", "Anonymous Surfing Disabled"};
    const int gap = 8; // frame and spacing of one panel in the status bar's layout
    QList<int> wanted;
    int flexible = 0;
    for (int i = 0; i < 3; ++i) {
        const int w = qMax(
            twips(1440), m_panels[i]->fontMetrics().horizontalAdvance(QString::fromLatin1(longest[i])) + 12);
        wanted << w;
        flexible += w;
    }
    int fixed = 0;
    for (int i = 3; i < 5; ++i) {
        const QString sample = i == 3 ? QStringLiteral("00:00") : m_panels[i]->text();
        const int textWidth = m_panels[i]->fontMetrics().horizontalAdvance(sample) + 12;
        const int w =
            width >= flexible + 2 * twips(1440) + panelCount * gap ? qMax(twips(1440), textWidth) : textWidth;
        m_panels[i]->setMinimumWidth(w);
        fixed += w;
    }
    const int room = width - fixed - panelCount * gap -
                     m_panels[5]->fontMetrics().horizontalAdvance(QStringLiteral("Num")) - 12;
    for (int i = 0; i < 3; ++i) {
        // Each is wide enough for the longest text it shows, so its width can be fixed.
        m_panels[i]->setFixedWidth(room >= flexible ? wanted[i] : qMax(12, room * wanted[i] / flexible));
    }
}

void Navigator::showClock(const StatusClock::Reading& now) {
    setPanelText(StatusPanel::Time, now.time);
    setPanelText(StatusPanel::Date, now.date);
    setPanelText(StatusPanel::NumLock, now.numLock ? QStringLiteral("Num") : QString());
}

QString Navigator::panelText(StatusPanel panel) const {
    return m_panels.at(int(panel))->text();
}

void Navigator::setPanelText(StatusPanel panel, const QString& text) {
    m_panels.at(int(panel))->setText(text);
}

void Navigator::buildMenu() {
    using K = MenuBar::Kind;
    const StartupValues& v = m_context.values();
    const QKeySequence none;
    auto ctrl = [](char letter) { return QKeySequence(QStringLiteral("Ctrl+%1").arg(QLatin1Char(letter))); };
    // An entry that runs a command: its action is the command's.
    auto add = [this](Command command, const QString& parentKey, const QString& key, MenuBar::Kind kind,
                      const QString& caption, const QIcon& icon = QIcon(), const QKeySequence& shortcut = {},
                      const QString& shortcutText = QString()) {
        takeAction(command,
                   menus->action(menus->add(parentKey, key, kind, caption, icon, shortcut, shortcutText)));
    };
    menus->add({}, "file", K::Title, "&File");
    add(Command::NewWindow, "file", "newWindow", K::Item, "&New", getMenuIcon("new"), ctrl('N'));
    menus->add("file", "open", K::Submenu, "&Open...", getMenuIcon("open"));
    add(Command::OpenFile, "open", "openFile", K::Item, "&File", getMenuIcon("openfile"));
    add(Command::OpenUrl, "open", "openUrl", K::Item, "&Url", getMenuIcon("openurl"));
    add(Command::SaveAs, "file", "save", K::Item, "&Save as", getMenuIcon("save"), ctrl('S'));
    menus->add("file", {}, K::Separator, {});
    add(Command::PrinterSetup, "file", "printerSetup", K::Item, "&Printer configuration",
        getMenuIcon("printsetup"));
    add(Command::PrintPreview, "file", "printPreview", K::Item, "&Print preview",
        getMenuIcon("printpreview"));
    add(Command::Print, "file", "print", K::Item, "&Print", getMenuIcon("print"), ctrl('P'));
    menus->add("file", {}, K::Separator, {});
    add(Command::Properties, "file", "properties", K::Item, "&Properties", getMenuIcon("properties"));
    add(Command::ForgetAnonymousVisits, "file", "forgetAnonymous", K::Item, "Forget anonymous visits");
    add(Command::Quit, "file", "quit", K::Item, "&Quit", getMenuIcon("quit"), ctrl('Q'));
    menus->add({}, "edit", K::Title, "&Edit");
    add(Command::Copy, "edit", "copy", K::Item, "&Copy", QIcon(), ctrl('C'));
    add(Command::Cut, "edit", "cut", K::Item, "&Cut", QIcon(), ctrl('X'));
    add(Command::Paste, "edit", "paste", K::Item, "&Paste", QIcon(), ctrl('V'));
    menus->add("edit", {}, K::Separator, {});
    add(Command::SelectAll, "edit", "selectall", K::Item, "&Select All", QIcon(), ctrl('A'));
    add(Command::Find, "edit", "search", K::Item, "Find on this page", getMenuIcon("find"), ctrl('F'));
    menus->add({}, "tools", K::Title, "&Tools");
    add(Command::NetworkTools, "tools", "lanTools", K::Item, "&Lan Tools", getMenuIcon("lanTools"));
    add(Command::PageInfo, "tools", "pageInfo", K::Item, "&Page informations", getMenuIcon("infos_page"));
    add(Command::Cookies, "tools", "cookieInfo", K::Item, "&Cookies informations", getMenuIcon("infos_page"));
    menus->add("tools", {}, K::Separator, {});
    menus->add("tools", "historyOptions", K::Submenu, "&navigation history options");
    add(Command::ShowHistory, "historyOptions", "showHistory", K::Item, "&show navigation history",
        getMenuIcon("ok"));
    add(Command::DeleteHistory, "historyOptions", "deleteHistory", K::Item, "&delete navigation history",
        getMenuIcon("no"));
    add(Command::BlockPopups, "tools", "popups", K::Check, "&Block Popups");
    menus->add({}, "?", K::Title, "?");
    add(Command::Contact, "?", "contact", K::Item, "&Contact Us", getMenuIcon("contact"), ctrl('I'));
    // Ctrl+P belongs to "&Print"; "&About" shows the same combination but one key fires one entry.
    add(Command::About, "?", "about", K::Item, "&About", getMenuIcon("qui"), none, QStringLiteral("Ctrl+P"));
    // The message of the day as the menu bar's title, cut to what a title can show: a window does not
    // pay for a long text (its whole length is on the entry's tool tip, up to a few pages).
    // "." stands for no message.
    const QString message = v.messageText.isEmpty() ? QStringLiteral(".") : v.messageText;
    QString title = message.left(messageTitleChars + 1);
    if (title.size() > messageTitleChars)
        title = title.left(messageTitleChars - 1) + QChar(0x2026);
    add(Command::Message, {}, "message", K::BarItem, title);
    if (title != message)
        action(Command::Message)->setToolTip(message.left(messageToolTipChars));
    add(Command::Version, {}, "version", K::BarItem,
        v.newVersion ? QStringLiteral("A new version is available here") : QStringLiteral("."));
}

// ---------------------------------------------------------------------------------------------
// Set-up, layout, close

void Navigator::setUp() {
    // The navigation count is read with the window's other settings, not on the way of a GO.
    NavigationCount& counted = m_context.navigationCount;
    if (!counted.hasStore()) {
        counted.setStore(
            // A count that is not a number starts again from 0.
            [] {
                return int(
                    textToInt16(readSetting(op, QStringLiteral("puba"), QStringLiteral("0"))).value_or(0));
            },
            [](int count) { writeSetting(op, QStringLiteral("puba"), QString::number(count)); });
        counted.value();
    }
    usageLogTimer.start();
    buildMenu();

    // From here on a step that fails is skipped and the next one runs; none of them throws.
    popupsAllowed = readBooleanChoice(QStringLiteral("popup"), true);

    // Checking a button of the fresh window runs its mode switch (both start unchecked).
    (anonymousSurf ? anonymousButton : normalButton)->setChecked(true);

    const PopupSwitch::State popups = PopupSwitch::atSetUp(popupsAllowed);
    action(Command::BlockPopups)->setChecked(popups.checkState != 0);
    setPanelText(StatusPanel::Popups, popups.panel);

    resize(twips(8000), twips(5000));

    const QString paub = readSetting(op, QStringLiteral("paub"), QStringLiteral("True"));
    if (textToBoolean(paub).value_or(true)) {
        pageView->navigate(m_context.site.url(QStringLiteral("/browser/eng/pub.html")));
        writeSetting(op, QStringLiteral("paub"), QStringLiteral("False"));
    } else {
        pageView->navigate(QString::fromLatin1(defaultStartPage));
    }

    layOut();

    const HistoryList& history = m_context.history;
    m_addressBar->setListed(
        history.navigationHistory.mid(0, qMin<int>(history.historyIndex, HistoryList::slotCount)));
    m_addressBar->setText(QString::fromLatin1(defaultStartPage));

    if (m_context.values().startReduced)
        minimiseTimer.start();
}

void Navigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void Navigator::layOut() {
    const int width = this->width();
    const int height = this->height();
    if (width == 0)
        return;
    if (m_pageFullScreen) {
        // The page alone, over the window's own controls.
        pageFrame->setGeometry(rect());
        pageView->setGeometry(rect());
        pageView->raise();
        return;
    }
    const int menuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width, menuHeight);
    toolbar->setGeometry(0, twips(375), qMax(width, 2000), twips(600));
    // The mode buttons move left in a narrow window, as far as the last toolbar button allows.
    const int modesWidth = m_modes->sizeHint().width();
    int toolsEnd = 0;
    for (QAction* action : toolbar->actions())
        if (QWidget* button = toolbar->widgetForAction(action))
            toolsEnd = qMax(toolsEnd, button->geometry().right());
    const int modesX = qMax(toolsEnd + 4, qMin(twips(4800), width - modesWidth));
    m_modes->setGeometry(modesX, twips(375), modesWidth, twips(600));
    m_modes->raise();
    m_addressBar->setGeometry(0, twips(960), qMax(width, 2000), twips(540));
    m_addressBar->layOutFor(width);

    fitPanels(width);
    const int statusHeight = statusBar->sizeHint().height();
    statusBar->setGeometry(0, height - statusHeight, width, statusHeight);

    // A window too small for the page area keeps the last sizes that fitted.
    const int frameWidth = width - 1;
    const int frameHeight = height - statusHeight - frameTop;
    if (frameWidth > 3 && frameHeight > 3) {
        pageFrame->setGeometry(frameLeft, frameTop, frameWidth, frameHeight);
        pageView->setGeometry(frameLeft + 1, frameTop + 1, frameWidth - 3, frameHeight - 3);
    }
    placeBookmarks();
}

void Navigator::closeEvent(QCloseEvent* event) {
    if (!m_closed) {
        m_closed = true;
        QString why;
        if (!writeSetting(op, QStringLiteral("surf"), booleanToText(anonymousSurf), &why) ||
            !writeSetting(op, QStringLiteral("popup"), booleanToText(popupsAllowed), &why))
            m_context.reportSaveProblem(QStringLiteral("your settings (Varlo.ini)"), why);
        m_context.navigationCount.storeNow();
        m_context.saveHistoryNow();
        countAsAnonymous(false);
        emit closing(this);
    }
    event->accept();
}

bool Navigator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bookmarkList && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            m_keyboardSelecting = true; // the change of the current item that follows is the user's
            break;
        default:
            break;
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Address row

void Navigator::openAddressBox(bool viaProxyPrefix) {
    const TypedTarget target = whatTypedTextOpens(m_addressBar->text(), anonymousButton->isChecked(),
                                                  viaProxyPrefix, m_context.values());
    m_addressBar->stopTyping();
    m_addressBar->setText(target.shown);
    m_context.history.beginRecord();
    pageView->navigate(target.address);
    m_addressBar->opened(target.shown);
    m_context.history.finishRecord(target.shown);
    m_context.historyChanged();
    countNavigation();
}

void Navigator::openTyped(const QString& typed, bool viaProxyPrefix) {
    m_addressBar->setText(typed);
    openAddressBox(viaProxyPrefix);
}

void Navigator::openGivenAddress(const QString& address) {
    if (!isWebAddress(address)) {
        pageView->navigate(address);
        return;
    }
    openTyped(address, false);
}

void Navigator::countNavigation() {
    NavigationCount& counted = m_context.navigationCount;
    const int count = counted.value() + 1;
    if (count > 30) {
        counted.set(0);
        showSupportWindow(m_context);
    } else {
        counted.set(count);
    }
}

void Navigator::onAnonymousSelected() {
    setAnonymous(true);
    setPanelText(StatusPanel::Mode, QStringLiteral("Anonymous Surfing Enabled"));
}

void Navigator::onNormalSelected() {
    setAnonymous(false);
    setPanelText(StatusPanel::Mode, QStringLiteral("Anonymous Surfing Disabled"));
}

void Navigator::setAnonymous(bool anonymous) {
    anonymousSurf = anonymous;
    countAsAnonymous(anonymous);
    if (anonymous == pageView->isGuarded() && m_profileChosen)
        return;
    m_profileChosen = true;
    WebProfiles& profiles = m_context.profiles();
    if (!anonymous) {
        pageView->setRequestGuard(nullptr);
        pageView->setProfileSource([&profiles] { return profiles.normal(); });
        return;
    }
    // The page on view is guarded at once; the next navigation starts a page of the anonymous profile.
    const std::shared_ptr<const RequestGuard> guard = m_context.requestGuard();
    pageView->setRequestGuard(guard);
    pageView->setProfileSource([&profiles, guard] { return profiles.anonymous(guard); });
    if (pageView->page()->profile() == profiles.normal().get())
        profiles.guardWorkersOfNormalPage(pageView);
}

void Navigator::countAsAnonymous(bool anonymous) {
    if (anonymous == m_countedAnonymous)
        return;
    m_countedAnonymous = anonymous;
    if (anonymous)
        m_context.profiles().anonymousWindowOpened();
    else
        m_context.profiles().anonymousWindowClosed();
}

// ---------------------------------------------------------------------------------------------
// Page events

void Navigator::onLoadStarted() {
    setPanelText(StatusPanel::Progress, QStringLiteral(" Loading ..."));
}

void Navigator::onLoadFinished() {
    setPanelText(StatusPanel::Progress, QStringLiteral(" Complete."));
}

void Navigator::onTitleChanged() {
    const QString location = pageView->currentAddress();
    if (location == QUrl::fromLocalFile(AppContext::historyPagePath()).toString()) {
        m_addressBar->showPageAddress(QStringLiteral("History of navigation"));
        setWindowTitle(QStringLiteral("Historique"));
        return;
    }
    if (location == QUrl::fromLocalFile(AppContext::cookiesPagePath()).toString()) {
        m_addressBar->showPageAddress(QStringLiteral("Cookies information"));
        setWindowTitle(QStringLiteral("Cookies"));
        return;
    }
    m_addressBar->showPageAddress(makeDisplayAddress(m_context.values(), location));
    shownDocument = pageView->document();
    setWindowTitle(PopupSwitch::caption(shownDocument.title, popupsAllowed));
}

void Navigator::setPageFullScreen(bool on) {
    if (on == m_pageFullScreen)
        return;
    m_pageFullScreen = on;
    if (on) {
        m_stateBeforeFullScreen = windowState();
        showFullScreen();
    } else {
        setWindowState(m_stateBeforeFullScreen & ~Qt::WindowFullScreen);
    }
    layOut();
    if (!on && bookmarkList->isVisible())
        bookmarkList->raise();
}

void Navigator::onNewWindowRequested(NewWindowRequest* request) {
    // Blocking is for what pages open, never for the user's own commands.
    if (!request->byUser && PopupSwitch::refuses(action(Command::BlockPopups)->isChecked() ? 1 : 0)) {
        request->cancel = true;
        return;
    }
    // The window comes up in this window's mode, guarded before its first request when anonymous.
    auto* window = new Navigator(m_context, anonymousSurf);
    window->pageView->takePageProfileOf(*pageView);
    window->show();
    window->setWindowState(Qt::WindowNoState);
    request->target = window->pageView;
}

void Navigator::switchPopups() {
    QAction* blockPopups = action(Command::BlockPopups);
    const PopupSwitch::State state = PopupSwitch::afterSwitch(blockPopups->isChecked() ? 1 : 0);
    blockPopups->setChecked(state.checkState != 0);
    popupsAllowed = state.popupsAllowed;
    // Blocking shows in the caption from the next title on; unblocking clears it at once.
    if (popupsAllowed)
        setWindowTitle(PopupSwitch::withoutSuffix(windowTitle()));
    setPanelText(StatusPanel::Popups, state.panel);
}

// ---------------------------------------------------------------------------------------------
// History and cookie pages

void Navigator::showHistoryPage() {
    const QString path = AppContext::historyPagePath();
    HistoryList::writePage(path, m_context.history.buildHistoryPage());
    pageView->navigate(path);
}

void Navigator::deleteHistory() {
    m_context.history.clear();
    m_context.messages().showMessage(
        this, QStringLiteral("Changes will take effect on the next start of Varlo Navigator"),
        QStringLiteral("History..."), Messages::Icon::Information);
}

void Navigator::showCookiesPage() {
    const DocumentInfo document = pageView->readDocument();
    if (document.valid)
        shownDocument = document;
    const QString path = AppContext::cookiesPagePath();
    HistoryList::writePage(path, HistoryList::buildCookiesPage(shownDocument.cookie));
    pageView->navigate(path);
}

// ---------------------------------------------------------------------------------------------
// Usage log

void Navigator::sendUsageLog() {
    usageLogTimer.stop();
    m_usageOnlineTest = std::make_unique<OnlineTest>(m_context.onlineProbe);
    m_usageOnlineTest->whenKnown([this](bool online) {
        if (!online)
            return;
        m_usageFetcher = std::make_unique<HttpFetcher>(HttpFetcher::Access::Direct);
        // Nobody reads the answer: the request is the log.
        m_usageFetcher->get(QUrl(m_context.site.url(QStringLiteral("/browser/log/log_v_2_6/eng/log.php"))),
                            [](const HttpFetcher::Result&) {});
    });
}
