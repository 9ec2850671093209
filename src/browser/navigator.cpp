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
const QString Op = QStringLiteral("op");
const QString WindowColour = QStringLiteral("#E0E0E0");
constexpr int PanelCount = int(Navigator::StatusPanel::NumLock) + 1;
constexpr int FrameTop = 100;
constexpr int FrameLeft = 1;
} // namespace

namespace {
// Screen readers see a main window as a window named by its caption (a plain top-level widget would
// be a nameless "filler").
QAccessibleInterface* MainWindowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("Navigator") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}
} // namespace

Navigator::Navigator(AppContext& context, QWidget* parent) : Navigator(context, std::nullopt, parent) {}

Navigator::Navigator(AppContext& context, std::optional<bool> anonymous, QWidget* parent)
    : QWidget(parent), m_context(context), m_inheritedMode(anonymous) {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(MainWindowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Navigator"));
    setWindowTitle(QStringLiteral("Varlo"));
    m_context.addWindow(this);
    // The mode is known before the page is made, so that the page is of that mode's profile at once.
    anonymousSurf = m_inheritedMode.value_or(ReadBooleanChoice(QStringLiteral("surf"), false));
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
    colours.setColor(QPalette::Window, QColor(WindowColour));
    setPalette(colours);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setNativeMenuBar(false);
    menus = new MenuBar(m_menuBar, this);

    buildToolbar();

    m_addressBar = new AddressBar(this);
    connect(m_addressBar, &AddressBar::goClicked, this, [this] { OpenAddressBox(false); });
    m_addressBar->setText(QString::fromLatin1(DefaultStartPage));

    pageFrame = new QFrame(this);
    pageFrame->setObjectName(QStringLiteral("pageFrame"));
    pageFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    pageFrame->setLineWidth(2);
    QPalette frameColours = pageFrame->palette();
    frameColours.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0)); // a plain box's line
    pageFrame->setPalette(frameColours);

    pageView = new PageView(anonymousSurf ? m_context.profiles().Anonymous(m_context.requestGuard())
                                          : m_context.profiles().Normal(),
                            this);
    m_context.downloads(); // files that pages start downloading are asked for and saved there
    pageView->setObjectName(QStringLiteral("pageView"));
    connect(pageView, &PageView::PageLoadStarted, this, &Navigator::onLoadStarted);
    connect(pageView, &PageView::PageLoadFinished, this, &Navigator::onLoadFinished);
    connect(pageView, &PageView::DocumentTitled, this, &Navigator::onTitleChanged);
    connect(pageView, &PageView::NewWindowRequested, this, &Navigator::onNewWindowRequested,
            Qt::DirectConnection);
    pageView->setDialogHandler([this](PageView* view, PageView::Command command) {
        return m_context.pageDialogs().Run(view, command);
    });
    pageView->Questions()->setLoginHandler([this](const LoginQuestion& question) {
        return m_context.pageDialogs().AskLogin(pageView, question);
    });
    connect(pageView->Questions(), &PageQuestions::FullScreenChanged, this, &Navigator::setPageFullScreen);
    connect(pageView->Questions(), &PageQuestions::PageEnded, this,
            [this](const QString& status) { SetPanelText(StatusPanel::Progress, status); });

    bookmarkList = new QListWidget(this);
    bookmarkList->setObjectName(QStringLiteral("bookmarkList"));
    QPalette listColours = bookmarkList->palette();
    listColours.setColor(QPalette::Base, QColor(0xFF, 0xE0, 0xC0));
    bookmarkList->setPalette(listColours);
    bookmarkList->setFixedWidth(Twips(2895));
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
        QAction* action = toolbar->addAction(ToolbarImage(b.image), QString::fromLatin1(b.name));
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
        if (pageView->Questions()->IsFullScreen()) {
            pageView->Questions()->LeaveFullScreen();
            return;
        }
        if (pageView->CloseFindIfFocused())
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
    for (int i = 1; i <= PanelCount; ++i) {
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
        statusBar->addWidget(panel, i == PanelCount ? 1 : 0);
        m_panels.append(panel);
    }
    // Clock, date and Num Lock come from the one clock of all windows.
    StatusClock& clock = m_context.statusClock();
    showClock(clock.Now());
    connect(&clock, &StatusClock::Ticked, this, [this, &clock] { showClock(clock.Now()); });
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
            Twips(1440), m_panels[i]->fontMetrics().horizontalAdvance(QString::fromLatin1(longest[i])) + 12);
        wanted << w;
        flexible += w;
    }
    int fixed = 0;
    for (int i = 3; i < 5; ++i) {
        const QString sample = i == 3 ? QStringLiteral("00:00") : m_panels[i]->text();
        const int textWidth = m_panels[i]->fontMetrics().horizontalAdvance(sample) + 12;
        const int w =
            width >= flexible + 2 * Twips(1440) + PanelCount * gap ? qMax(Twips(1440), textWidth) : textWidth;
        m_panels[i]->setMinimumWidth(w);
        fixed += w;
    }
    const int room = width - fixed - PanelCount * gap -
                     m_panels[5]->fontMetrics().horizontalAdvance(QStringLiteral("Num")) - 12;
    for (int i = 0; i < 3; ++i) {
        // Each is wide enough for the longest text it shows, so its width can be fixed.
        m_panels[i]->setFixedWidth(room >= flexible ? wanted[i] : qMax(12, room * wanted[i] / flexible));
    }
}

void Navigator::showClock(const StatusClock::Reading& now) {
    SetPanelText(StatusPanel::Time, now.time);
    SetPanelText(StatusPanel::Date, now.date);
    SetPanelText(StatusPanel::NumLock, now.numLock ? QStringLiteral("Num") : QString());
}

QString Navigator::PanelText(StatusPanel panel) const {
    return m_panels.at(int(panel))->text();
}

void Navigator::SetPanelText(StatusPanel panel, const QString& text) {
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
                   menus->Action(menus->Add(parentKey, key, kind, caption, icon, shortcut, shortcutText)));
    };
    menus->Add({}, "file", K::Title, "&File");
    add(Command::NewWindow, "file", "newWindow", K::Item, "&New", GetMenuIcon("new"), ctrl('N'));
    menus->Add("file", "open", K::Submenu, "&Open...", GetMenuIcon("open"));
    add(Command::OpenFile, "open", "openFile", K::Item, "&File", GetMenuIcon("openfile"));
    add(Command::OpenUrl, "open", "openUrl", K::Item, "&Url", GetMenuIcon("openurl"));
    add(Command::SaveAs, "file", "save", K::Item, "&Save as", GetMenuIcon("save"), ctrl('S'));
    menus->Add("file", {}, K::Separator, {});
    add(Command::PrinterSetup, "file", "printerSetup", K::Item, "&Printer configuration",
        GetMenuIcon("printsetup"));
    add(Command::PrintPreview, "file", "printPreview", K::Item, "&Print preview",
        GetMenuIcon("printpreview"));
    add(Command::Print, "file", "print", K::Item, "&Print", GetMenuIcon("print"), ctrl('P'));
    menus->Add("file", {}, K::Separator, {});
    add(Command::Properties, "file", "properties", K::Item, "&Properties", GetMenuIcon("properties"));
    add(Command::ForgetAnonymousVisits, "file", "forgetAnonymous", K::Item, "Forget anonymous visits");
    add(Command::Quit, "file", "quit", K::Item, "&Quit", GetMenuIcon("quit"), ctrl('Q'));
    menus->Add({}, "edit", K::Title, "&Edit");
    add(Command::Copy, "edit", "copy", K::Item, "&Copy", QIcon(), ctrl('C'));
    add(Command::Cut, "edit", "cut", K::Item, "&Cut", QIcon(), ctrl('X'));
    add(Command::Paste, "edit", "paste", K::Item, "&Paste", QIcon(), ctrl('V'));
    menus->Add("edit", {}, K::Separator, {});
    add(Command::SelectAll, "edit", "selectall", K::Item, "&Select All", QIcon(), ctrl('A'));
    add(Command::Find, "edit", "search", K::Item, "Find on this page", GetMenuIcon("find"), ctrl('F'));
    menus->Add({}, "tools", K::Title, "&Tools");
    add(Command::NetworkTools, "tools", "lanTools", K::Item, "&Lan Tools", GetMenuIcon("lanTools"));
    add(Command::PageInfo, "tools", "pageInfo", K::Item, "&Page informations", GetMenuIcon("infos_page"));
    add(Command::Cookies, "tools", "cookieInfo", K::Item, "&Cookies informations", GetMenuIcon("infos_page"));
    menus->Add("tools", {}, K::Separator, {});
    menus->Add("tools", "historyOptions", K::Submenu, "&navigation history options");
    add(Command::ShowHistory, "historyOptions", "showHistory", K::Item, "&show navigation history",
        GetMenuIcon("ok"));
    add(Command::DeleteHistory, "historyOptions", "deleteHistory", K::Item, "&delete navigation history",
        GetMenuIcon("no"));
    add(Command::BlockPopups, "tools", "popups", K::Check, "&Block Popups");
    menus->Add({}, "?", K::Title, "?");
    add(Command::Contact, "?", "contact", K::Item, "&Contact Us", GetMenuIcon("contact"), ctrl('I'));
    // Ctrl+P belongs to "&Print"; "&About" shows the same combination but one key fires one entry.
    add(Command::About, "?", "about", K::Item, "&About", GetMenuIcon("qui"), none, QStringLiteral("Ctrl+P"));
    // The message of the day as the menu bar's title, cut to what a title can show: a window does not
    // pay for a long text (its whole length is on the entry's tool tip, up to a few pages).
    // "." stands for no message.
    const QString message = v.MessageText.isEmpty() ? QStringLiteral(".") : v.MessageText;
    QString title = message.left(MessageTitleChars + 1);
    if (title.size() > MessageTitleChars)
        title = title.left(MessageTitleChars - 1) + QChar(0x2026);
    add(Command::Message, {}, "message", K::BarItem, title);
    if (title != message)
        action(Command::Message)->setToolTip(message.left(MessageToolTipChars));
    add(Command::Version, {}, "version", K::BarItem,
        v.NewVersion ? QStringLiteral("A new version is available here") : QStringLiteral("."));
}

// ---------------------------------------------------------------------------------------------
// Set-up, layout, close

void Navigator::setUp() {
    // The navigation count is read with the window's other settings, not on the way of a GO.
    NavigationCount& counted = m_context.navigationCount;
    if (!counted.HasStore()) {
        counted.SetStore(
            // A count that is not a number starts again from 0.
            [] {
                return int(
                    TextToInt16(ReadSetting(Op, QStringLiteral("puba"), QStringLiteral("0"))).value_or(0));
            },
            [](int count) { WriteSetting(Op, QStringLiteral("puba"), QString::number(count)); });
        counted.Value();
    }
    usageLogTimer.start();
    buildMenu();

    // From here on a step that fails is skipped and the next one runs; none of them throws.
    popupsAllowed = ReadBooleanChoice(QStringLiteral("popup"), true);

    // Checking a button of the fresh window runs its mode switch (both start unchecked).
    (anonymousSurf ? anonymousButton : normalButton)->setChecked(true);

    const PopupSwitch::State popups = PopupSwitch::AtSetUp(popupsAllowed);
    action(Command::BlockPopups)->setChecked(popups.checkState != 0);
    SetPanelText(StatusPanel::Popups, popups.panel);

    resize(Twips(8000), Twips(5000));

    const QString paub = ReadSetting(Op, QStringLiteral("paub"), QStringLiteral("True"));
    if (TextToBoolean(paub).value_or(true)) {
        pageView->Navigate(m_context.site.url(QStringLiteral("/browser/eng/pub.html")));
        WriteSetting(Op, QStringLiteral("paub"), QStringLiteral("False"));
    } else {
        pageView->Navigate(QString::fromLatin1(DefaultStartPage));
    }

    layOut();

    const HistoryList& history = m_context.history;
    m_addressBar->setListed(
        history.NavigationHistory.mid(0, qMin<int>(history.HistoryIndex, HistoryList::Slots)));
    m_addressBar->setText(QString::fromLatin1(DefaultStartPage));

    if (m_context.values().StartReduced)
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
    toolbar->setGeometry(0, Twips(375), qMax(width, 2000), Twips(600));
    // The mode buttons move left in a narrow window, as far as the last toolbar button allows.
    const int modesWidth = m_modes->sizeHint().width();
    int toolsEnd = 0;
    for (QAction* action : toolbar->actions())
        if (QWidget* button = toolbar->widgetForAction(action))
            toolsEnd = qMax(toolsEnd, button->geometry().right());
    const int modesX = qMax(toolsEnd + 4, qMin(Twips(4800), width - modesWidth));
    m_modes->setGeometry(modesX, Twips(375), modesWidth, Twips(600));
    m_modes->raise();
    m_addressBar->setGeometry(0, Twips(960), qMax(width, 2000), Twips(540));
    m_addressBar->layOutFor(width);

    fitPanels(width);
    const int statusHeight = statusBar->sizeHint().height();
    statusBar->setGeometry(0, height - statusHeight, width, statusHeight);

    // A window too small for the page area keeps the last sizes that fitted.
    const int frameWidth = width - 1;
    const int frameHeight = height - statusHeight - FrameTop;
    if (frameWidth > 3 && frameHeight > 3) {
        pageFrame->setGeometry(FrameLeft, FrameTop, frameWidth, frameHeight);
        pageView->setGeometry(FrameLeft + 1, FrameTop + 1, frameWidth - 3, frameHeight - 3);
    }
    placeBookmarks();
}

void Navigator::closeEvent(QCloseEvent* event) {
    if (!m_closed) {
        m_closed = true;
        QString why;
        if (!WriteSetting(Op, QStringLiteral("surf"), BooleanToText(anonymousSurf), &why) ||
            !WriteSetting(Op, QStringLiteral("popup"), BooleanToText(popupsAllowed), &why))
            m_context.ReportSaveProblem(QStringLiteral("your settings (Varlo.ini)"), why);
        m_context.navigationCount.StoreNow();
        m_context.SaveHistoryNow();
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

void Navigator::OpenAddressBox(bool viaProxyPrefix) {
    const TypedTarget target = WhatTypedTextOpens(m_addressBar->text(), anonymousButton->isChecked(),
                                                  viaProxyPrefix, m_context.values());
    m_addressBar->stopTyping();
    m_addressBar->setText(target.shown);
    m_context.history.BeginRecord();
    pageView->Navigate(target.address);
    m_addressBar->opened(target.shown);
    m_context.history.FinishRecord(target.shown);
    m_context.HistoryChanged();
    CountNavigation();
}

void Navigator::OpenTyped(const QString& typed, bool viaProxyPrefix) {
    m_addressBar->setText(typed);
    OpenAddressBox(viaProxyPrefix);
}

void Navigator::OpenGivenAddress(const QString& address) {
    if (!IsWebAddress(address)) {
        pageView->Navigate(address);
        return;
    }
    OpenTyped(address, false);
}

void Navigator::CountNavigation() {
    NavigationCount& counted = m_context.navigationCount;
    const int count = counted.Value() + 1;
    if (count > 30) {
        counted.Set(0);
        ShowSupportWindow(m_context);
    } else {
        counted.Set(count);
    }
}

void Navigator::onAnonymousSelected() {
    setAnonymous(true);
    SetPanelText(StatusPanel::Mode, QStringLiteral("Anonymous Surfing Enabled"));
}

void Navigator::onNormalSelected() {
    setAnonymous(false);
    SetPanelText(StatusPanel::Mode, QStringLiteral("Anonymous Surfing Disabled"));
}

void Navigator::setAnonymous(bool anonymous) {
    anonymousSurf = anonymous;
    countAsAnonymous(anonymous);
    if (anonymous == pageView->IsGuarded() && m_profileChosen)
        return;
    m_profileChosen = true;
    WebProfiles& profiles = m_context.profiles();
    if (!anonymous) {
        pageView->SetRequestGuard(nullptr);
        pageView->SetProfileSource([&profiles] { return profiles.Normal(); });
        return;
    }
    // The page on view is guarded at once; the next navigation starts a page of the anonymous profile.
    const std::shared_ptr<const RequestGuard> guard = m_context.requestGuard();
    pageView->SetRequestGuard(guard);
    pageView->SetProfileSource([&profiles, guard] { return profiles.Anonymous(guard); });
    if (pageView->page()->profile() == profiles.Normal().get())
        profiles.GuardWorkersOfNormalPage(pageView);
}

void Navigator::countAsAnonymous(bool anonymous) {
    if (anonymous == m_countedAnonymous)
        return;
    m_countedAnonymous = anonymous;
    if (anonymous)
        m_context.profiles().AnonymousWindowOpened();
    else
        m_context.profiles().AnonymousWindowClosed();
}

// ---------------------------------------------------------------------------------------------
// Page events

void Navigator::onLoadStarted() {
    SetPanelText(StatusPanel::Progress, QStringLiteral(" Loading ..."));
}

void Navigator::onLoadFinished() {
    SetPanelText(StatusPanel::Progress, QStringLiteral(" Complete."));
}

void Navigator::onTitleChanged() {
    const QString location = pageView->CurrentAddress();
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
    m_addressBar->showPageAddress(MakeDisplayAddress(m_context.values(), location));
    shownDocument = pageView->Document();
    setWindowTitle(PopupSwitch::Caption(shownDocument.title, popupsAllowed));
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
    if (!request->byUser && PopupSwitch::Refuses(action(Command::BlockPopups)->isChecked() ? 1 : 0)) {
        request->cancel = true;
        return;
    }
    // The window comes up in this window's mode, guarded before its first request when anonymous.
    auto* window = new Navigator(m_context, anonymousSurf);
    window->pageView->TakePageProfileOf(*pageView);
    window->show();
    window->setWindowState(Qt::WindowNoState);
    request->target = window->pageView;
}

void Navigator::SwitchPopups() {
    QAction* blockPopups = action(Command::BlockPopups);
    const PopupSwitch::State state = PopupSwitch::AfterSwitch(blockPopups->isChecked() ? 1 : 0);
    blockPopups->setChecked(state.checkState != 0);
    popupsAllowed = state.popupsAllowed;
    // Blocking shows in the caption from the next title on; unblocking clears it at once.
    if (popupsAllowed)
        setWindowTitle(PopupSwitch::WithoutSuffix(windowTitle()));
    SetPanelText(StatusPanel::Popups, state.panel);
}

// ---------------------------------------------------------------------------------------------
// History and cookie pages

void Navigator::ShowHistoryPage() {
    const QString path = AppContext::historyPagePath();
    HistoryList::WritePage(path, m_context.history.BuildHistoryPage());
    pageView->Navigate(path);
}

void Navigator::DeleteHistory() {
    m_context.history.Clear();
    m_context.messages().Show(this,
                              QStringLiteral("Changes will take effect on the next start of Varlo Navigator"),
                              QStringLiteral("History..."), Messages::Icon::Information);
}

void Navigator::ShowCookiesPage() {
    const DocumentInfo document = pageView->ReadDocument();
    if (document.valid)
        shownDocument = document;
    const QString path = AppContext::cookiesPagePath();
    HistoryList::WritePage(path, HistoryList::BuildCookiesPage(shownDocument.cookie));
    pageView->Navigate(path);
}

// ---------------------------------------------------------------------------------------------
// Usage log

void Navigator::sendUsageLog() {
    usageLogTimer.stop();
    m_usageOnlineTest = std::make_unique<OnlineTest>(m_context.onlineProbe);
    m_usageOnlineTest->WhenKnown([this](bool online) {
        if (!online)
            return;
        m_usageFetcher = std::make_unique<HttpFetcher>(HttpFetcher::Access::Direct);
        // Nobody reads the answer: the request is the log.
        m_usageFetcher->Get(QUrl(m_context.site.url(QStringLiteral("/browser/log/log_v_2_6/eng/log.php"))),
                            [](const HttpFetcher::Result&) {});
    });
}
