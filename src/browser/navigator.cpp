#include "browser/navigator.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDataStream>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QtConcurrent/QtConcurrentRun>

#include "anonymity/anonymousface.h"
#include "anonymity/connectionroad.h"
#include "anonymity/proxyaddressing.h"
#include "anonymity/requestguard.h"
#include "anonymity/requesttally.h"
#include "anonymity/sitepartition.h"
#include "bookmarks/bookmarkfile.h"
#include "browser/addressbar.h"
#include "browser/menubar.h"
#include "browser/menuicons.h"
#include "browser/pageanswers.h"
#include "browser/pagedialogs.h"
#include "browser/pagenotice.h"
#include "browser/pagequestions.h"
#include "browser/pageview.h"
#include "browser/sessionkeeper.h"
#include "browser/webprofiles.h"
#include "core/appcontext.h"
#include "core/messages.h"
#include "core/twips.h"
#include "core/visithistory.h"
#include "core/windowlaunchers.h"
#include "dialogs/pagerequestswindow.h"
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

Navigator::Navigator(AppContext& context, std::optional<bool> anonymous, QWidget* parent, bool withStartPage)
    : QWidget(parent), m_context(context), m_inheritedMode(anonymous), m_withStartPage(withStartPage) {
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
    m_preferences = Preferences::read();
    anonymousSurf = m_inheritedMode.value_or(
        m_preferences.opensAnonymous(readBooleanChoice(QStringLiteral("surf"), false)));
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
    m_menus = new MenuBar(m_menuBar, this);

    buildToolbar();

    m_addressBar = new AddressBar(this);
    connect(m_addressBar, &AddressBar::goClicked, this, [this] { openAddressBox(false); });
    m_addressBar->setText(m_preferences.startAddress());
    m_addressBar->setEnterOpens(m_preferences.enterOpens);
    m_addressBar->setSuggestionSource([this](const QString& typed) { return suggestionsFor(typed); });

    m_pageFrame = new QFrame(this);
    m_pageFrame->setObjectName(QStringLiteral("pageFrame"));
    m_pageFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_pageFrame->setLineWidth(2);
    QPalette frameColours = m_pageFrame->palette();
    frameColours.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0)); // a plain box's line
    m_pageFrame->setPalette(frameColours);

    // The tab bar sits over the page frame, shown only while the window has two tabs or more.
    m_tabBar = new TabStrip(this);
    m_tabBar->setObjectName(QStringLiteral("tabBar"));
    m_tabBar->setAccessibleName(tr("Tabs"));
    m_tabBar->hide();
    m_tabBar->installEventFilter(this);
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < m_tabs.size())
            showTab(index);
    });
    connect(m_tabBar, &QTabBar::tabCloseRequested, this, &Navigator::closeTab);
    connect(m_tabBar, &QTabBar::tabMoved, this, &Navigator::onTabMoved);

    m_pageView = makePage();
    m_tabs.append(Tab{m_pageView, {}});
    m_tabBar->addTab(QString());

    m_bookmarkList = new QListWidget(this);
    m_bookmarkList->setObjectName(QStringLiteral("bookmarkList"));
    QPalette listColours = m_bookmarkList->palette();
    listColours.setColor(QPalette::Base, QColor(0xFF, 0xE0, 0xC0));
    m_bookmarkList->setPalette(listColours);
    m_bookmarkList->setFixedWidth(twips(2895));
    m_bookmarkList->hide();
    // Where a single click also activates, both signals come for one click: the first opens the
    // bookmark and hides the list, so the second must not open it again (and show the list).
    auto openListed = [this](QListWidgetItem* item) {
        if (m_bookmarkList->isVisible())
            openBookmark(item->text());
    };
    connect(m_bookmarkList, &QListWidget::itemClicked, this, openListed);
    connect(m_bookmarkList, &QListWidget::itemActivated, this, openListed);
    // A selection made with the keyboard opens the bookmark as a click does.
    m_bookmarkList->installEventFilter(this);
    connect(m_bookmarkList, &QListWidget::currentItemChanged, this,
            [this, openListed](QListWidgetItem* item) {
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

PageView* Navigator::makePage() {
    auto* view = new PageView(anonymousSurf ? m_context.profiles().anonymous(m_context.requestGuard())
                                            : m_context.profiles().normal(),
                              this);
    m_context.downloads(); // files that pages start downloading are asked for and saved there
    view->setObjectName(QStringLiteral("pageView"));
    // The window shows what its tab on view does; the others change only their tab.
    connect(view, &PageView::pageLoadStarted, this, [this, view] {
        if (view == m_pageView)
            onLoadStarted();
    });
    connect(view, &PageView::pageLoadFinished, this, [this, view] {
        recordVisit(view);
        if (view == m_pageView) {
            onLoadFinished();
            showConnection(); // a certificate problem gone past shows by now
        }
    });
    connect(view, &PageView::documentTitled, this, [this, view] {
        if (const QString address = visitAddress(view); !address.isEmpty())
            m_context.visits().noteTitle(address, view->title());
        showTabTitle(indexOf(view));
        if (view == m_pageView)
            onTitleChanged();
        emit sessionChanged();
    });
    connect(view, &QWebEngineView::iconChanged, this, [this, view](const QIcon& icon) {
        if (const int index = indexOf(view); index >= 0)
            m_tabBar->setTabIcon(index, icon);
    });
    connect(view, &QWebEngineView::urlChanged, this, [this, view] {
        if (view == m_pageView)
            showConnection();
        emit sessionChanged();
    });
    connect(
        view, &PageView::newWindowRequested, this,
        [this, view](NewWindowRequest* request) { onNewWindowRequested(view, request); },
        Qt::DirectConnection);
    connect(view, &PageView::requestTallyChanged, this, [this, view] {
        if (view == m_pageView)
            showRequestTally();
    });
    m_context.profiles().countRequestsOf(view, view->requestTallyToFill());
    connect(&m_context.profiles(), &WebProfiles::anonymousVisitsForgotten, view, &PageView::profilesGivenUp);
    connect(view, &PageView::passwordFormHeld, this, [this, view] { askBeforePassword(view); });
    view->setDialogHandler([this](PageView* page, PageView::Command command) {
        return m_context.pageDialogs().run(page, command);
    });
    view->questions()->setLoginHandler([this, view](const LoginQuestion& question) {
        return m_context.pageDialogs().askLogin(view, question);
    });
    connect(view->questions(), &PageQuestions::fullScreenChanged, this, [this, view](bool on) {
        if (view == m_pageView || !on)
            setPageFullScreen(on);
    });
    connect(view->questions(), &PageQuestions::pageEnded, this, [this, view](const QString& status) {
        if (view == m_pageView)
            setPanelText(StatusPanel::Progress, status);
    });
    return view;
}

void Navigator::buildToolbar() {
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setIconSize(QSize(24, 24));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);

    struct Button {
        Command command;
        const char* key;
        const char* name; // what a screen reader says; the buttons show only their pictures
        const char* tip;
        int image;
    };
    auto add = [this](const Button& b) {
        QAction* action = m_toolbar->addAction(toolbarImage(b.image), tr(b.name));
        const QString key = QString::fromLatin1(b.key);
        action->setObjectName(key);
        action->setData(key);
        if (b.tip)
            action->setToolTip(tr(b.tip));
        takeAction(b.command, action);
        return action;
    };
    add({Command::Stop, "stop", QT_TR_NOOP("Stop"), QT_TR_NOOP("Stop (Esc)"), 1});
    m_toolbar->addSeparator();
    add({Command::Back, "back", QT_TR_NOOP("Back"), QT_TR_NOOP("Back (Alt+Left)"), 2});
    add({Command::Forward, "forward", QT_TR_NOOP("Forward"), QT_TR_NOOP("Forward (Alt+Right)"), 3});
    m_toolbar->addSeparator();
    add({Command::Reload, "reload", QT_TR_NOOP("Reload"), QT_TR_NOOP("Reload (F5)"), 4});
    add({Command::Search, "search", QT_TR_NOOP("Search"), QT_TR_NOOP("Find on Quintra.Net"), 5});
    m_toolbar->addSeparator();
    add({Command::Home, "home", QT_TR_NOOP("Home"), QT_TR_NOOP("Home (Alt+Home)"), 7});

    // The bookmark button: a click toggles the list; its arrow opens the two entries.
    QAction* bookmarks = add({Command::ToggleBookmarks, "bookmarks", QT_TR_NOOP("Bookmarks"), nullptr, 6});
    auto* menu = new QMenu(this);
    QAction* show = menu->addAction(tr("Show Bookmarks"));
    show->setObjectName(QStringLiteral("showBookmarks"));
    takeAction(Command::ShowBookmarks, show);
    QAction* addLink = menu->addAction(tr("Add a new bookmark"));
    addLink->setObjectName(QStringLiteral("addBookmark"));
    takeAction(Command::AddBookmark, addLink);
    bookmarks->setMenu(menu);
    m_bookmarkButton = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(bookmarks));
    if (m_bookmarkButton)
        m_bookmarkButton->setPopupMode(QToolButton::MenuButtonPopup);

    // The two modes sit on the m_toolbar, one above the other.
    m_modes = new QWidget(this);
    auto* modes = new QVBoxLayout(m_modes);
    modes->setContentsMargins(0, 0, 0, 0);
    modes->setSpacing(0);
    m_anonymousButton = new QRadioButton(tr("Anonymous Surf"), m_modes);
    m_anonymousButton->setObjectName(QStringLiteral("anonymousButton"));
    m_normalButton = new QRadioButton(tr("Normal Surf"), m_modes);
    m_normalButton->setObjectName(QStringLiteral("normalButton"));
    modes->addWidget(m_anonymousButton);
    modes->addWidget(m_normalButton);
    // The checked button is the mode, however it got checked (a click, the keyboard, a screen reader).
    connect(m_anonymousButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onAnonymousSelected();
    });
    connect(m_normalButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onNormalSelected();
    });

    // Anonymous Surf's own sign, beside the mode buttons; hidden in Normal Surf.
    m_requestsIndicator = new QToolButton(this);
    m_requestsIndicator->setObjectName(QStringLiteral("requestsIndicator"));
    m_requestsIndicator->setAutoRaise(true);
    m_requestsIndicator->setFocusPolicy(Qt::TabFocus);
    m_requestsIndicator->setVisible(false);
    connect(m_requestsIndicator, &QToolButton::clicked, this, &Navigator::showPageRequests);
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
        if (m_pageView->questions()->isFullScreen()) {
            m_pageView->questions()->leaveFullScreen();
            return;
        }
        if (m_pageView->closeFindIfFocused())
            return;
        if (m_addressBar->isAncestorOf(QApplication::focusWidget()) && m_addressBar->giveUpTyping())
            return;
        action(Command::Stop)->trigger();
    });
    // Zoom belongs to this window's page alone.
    auto zoom = [this](double factor) { m_pageView->setZoomFactor(qBound(0.25, factor, 5.0)); };
    bind({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         [this, zoom] { zoom(m_pageView->zoomFactor() * 1.1); });
    bind({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this, zoom] { zoom(m_pageView->zoomFactor() / 1.1); });
    bind({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this, zoom] { zoom(m_pageView->naturalZoom()); });
    // Tabs: the next and the one before (round the ends), the first eight by number, the last by 9.
    auto step = [this](int by) {
        if (m_tabs.size() > 1)
            showTab((tabOnView() + by + int(m_tabs.size())) % int(m_tabs.size()));
    };
    bind({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
         [step] { step(1); });
    bind({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         [step] { step(-1); });
    for (int number = 1; number <= 9; ++number)
        bind({QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + number))},
             [this, number] { showTab(number == 9 ? int(m_tabs.size()) - 1 : number - 1); });
    // F11: the whole window full screen (its controls stay, unlike a page's own full screen), and back.
    bind({QKeySequence(Qt::Key_F11)}, [this] {
        if (m_pageView->questions()->isFullScreen())
            m_pageView->questions()->leaveFullScreen();
        else if (isFullScreen())
            setWindowState(m_stateBeforeWindowFullScreen & ~Qt::WindowFullScreen);
        else {
            m_stateBeforeWindowFullScreen = windowState();
            showFullScreen();
        }
    });
}

void Navigator::buildStatusBar() {
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setSizeGripEnabled(false);
    for (int i = 1; i <= panelCount; ++i) {
        auto* panel = new QLabel(m_statusBar);
        panel->setObjectName(QStringLiteral("panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(0);
        // One line high, always: with its size fixed (widths in fitPanels) a panel whose text changes,
        // as the load state does twice a page, is repainted without laying the status bar out again.
        panel->setFixedHeight(panel->fontMetrics().height() + 2 * panel->frameWidth());
        // Opaque, in the status bar's own colour: a new text repaints the panel alone, not the status
        // bar and the window beneath it as well.
        panel->setAutoFillBackground(true);
        m_statusBar->addWidget(panel, i == panelCount ? 1 : 0);
        m_panels.append(panel);
        m_panelTexts.append(QString());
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
    const QString longest[] = {PageAnswers::endedStatus(QWebEnginePage::CrashedTerminationStatus),
                               PopupSwitch::atSetUp(true).panel, tr("Anonymous Surfing Disabled")};
    const int gap = 8; // frame and spacing of one panel in the status bar's layout
    QList<int> wanted;
    int flexible = 0;
    for (int i = 0; i < 3; ++i) {
        const int w = qMax(twips(1440), m_panels[i]->fontMetrics().horizontalAdvance(longest[i]) + 12);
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
    for (int i = 0; i < 3; ++i)
        showPanelText(i);
}

void Navigator::showPanelText(int index) {
    // A text wider than its panel (a narrow window) ends in "…"; the tool tip and what a screen
    // reader hears are the whole text.
    QLabel* panel = m_panels.at(index);
    const QString& text = m_panelTexts.at(index);
    const int room = panel->maximumWidth() < QWIDGETSIZE_MAX
                         ? panel->maximumWidth() - 2 * panel->frameWidth() - 2
                         : panel->contentsRect().width();
    const QString shown =
        index < 3 ? panel->fontMetrics().elidedText(text, Qt::ElideRight, qMax(0, room)) : text;
    panel->setText(shown);
    panel->setToolTip(shown == text ? QString() : text.trimmed());
    panel->setAccessibleName(text.trimmed());
}

void Navigator::showRequestTally() {
    const QString spoken = m_pageView->requestTally().spokenSummary();
    m_requestsIndicator->setAccessibleName(spoken);
    m_requestsIndicator->setToolTip(spoken + tr(".\nClick to see what was blocked or refused."));
    placeRequestsIndicator(); // hidden in Normal Surf
    if (m_requestsWindow && m_requestsWindow->isVisible())
        m_requestsWindow->refresh();
}

void Navigator::placeRequestsIndicator() {
    // Right of the mode buttons, in words where there is room for them, else in figures ("7 · 2").
    // Only its own geometry changes with a new count: nothing else is laid out again.
    const int gap = 8;
    const int left = m_modes->geometry().right() + 1;
    const int room = width() - left - 2 * gap;
    const RequestTally& tally = m_pageView->requestTally();
    const QFontMetrics metrics = m_requestsIndicator->fontMetrics();
    const int padding = 2 * m_requestsIndicator->style()->pixelMetric(QStyle::PM_ButtonMargin) + 8;
    QString text = tally.summary();
    int wanted = metrics.horizontalAdvance(text) + padding;
    if (wanted > room) {
        text = tally.shortSummary();
        wanted = metrics.horizontalAdvance(text) + padding;
    }
    const bool shown = anonymousSurf && room >= qMin(wanted, 24);
    if (shown) {
        m_requestsIndicator->setText(text);
        const int height = qMin(twips(600), metrics.height() + padding);
        m_requestsIndicator->setGeometry(left + gap, twips(375) + (twips(600) - height) / 2,
                                         qMin(wanted, room), height);
        m_requestsIndicator->raise();
    }
    m_requestsIndicator->setVisible(shown);
}

PageRequestsWindow* Navigator::pageRequestsWindow() const {
    return m_requestsWindow;
}

void Navigator::showPageRequests() {
    if (!m_requestsWindow) {
        m_requestsWindow = new PageRequestsWindow(
            m_pageView->requestTallyToFill(),
            [this](const QString& address) { return makeDisplayAddress(m_context.values(), address); }, this);
        m_requestsWindow->setWindowFlag(Qt::Window);
    }
    m_requestsWindow->refresh();
    m_requestsWindow->show();
    m_requestsWindow->raise();
    m_requestsWindow->activateWindow();
}

void Navigator::showClock(const StatusClock::Reading& now) {
    setPanelText(StatusPanel::Time, now.time);
    setPanelText(StatusPanel::Date, now.date);
    setPanelText(StatusPanel::NumLock, now.numLock ? QStringLiteral("Num") : QString());
}

QString Navigator::panelText(StatusPanel panel) const {
    return m_panelTexts.at(int(panel));
}

void Navigator::setPanelText(StatusPanel panel, const QString& text) {
    m_panelTexts[int(panel)] = text;
    showPanelText(int(panel));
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
        takeAction(command, m_menus->action(
                                m_menus->add(parentKey, key, kind, caption, icon, shortcut, shortcutText)));
    };
    m_menus->add({}, "file", K::Title, tr("&File"));
    add(Command::NewWindow, "file", "newWindow", K::Item, tr("&New"), getMenuIcon("new"), ctrl('N'));
    add(Command::NewTab, "file", "newTab", K::Item, tr("New &tab"), QIcon(), ctrl('T'));
    m_menus->add("file", "open", K::Submenu, tr("&Open..."), getMenuIcon("open"));
    add(Command::OpenFile, "open", "openFile", K::Item, tr("&File"), getMenuIcon("openfile"));
    add(Command::OpenUrl, "open", "openUrl", K::Item, tr("&Url"), getMenuIcon("openurl"));
    add(Command::SaveAs, "file", "save", K::Item, tr("&Save as"), getMenuIcon("save"), ctrl('S'));
    m_menus->add("file", {}, K::Separator, {});
    add(Command::PrinterSetup, "file", "printerSetup", K::Item, tr("&Printer configuration"),
        getMenuIcon("printsetup"));
    add(Command::PrintPreview, "file", "printPreview", K::Item, tr("&Print preview"),
        getMenuIcon("printpreview"));
    add(Command::Print, "file", "print", K::Item, tr("&Print"), getMenuIcon("print"), ctrl('P'));
    m_menus->add("file", {}, K::Separator, {});
    add(Command::Properties, "file", "properties", K::Item, tr("&Properties"), getMenuIcon("properties"));
    add(Command::ForgetAnonymousVisits, "file", "forgetAnonymous", K::Item, tr("Forget anonymous visits"));
    add(Command::CloseTab, "file", "closeTab", K::Item, tr("&Close tab"), QIcon(), ctrl('W'));
    add(Command::ReopenClosedTab, "file", "reopenClosedTab", K::Item, tr("Reopen closed tab"), QIcon(),
        QKeySequence(QStringLiteral("Ctrl+Shift+T")));
    add(Command::RestoreSession, "file", "restoreSession", K::Item, tr("Restore previous session"));
    add(Command::Quit, "file", "quit", K::Item, tr("&Quit"), getMenuIcon("quit"), ctrl('Q'));
    m_menus->add({}, "edit", K::Title, tr("&Edit"));
    add(Command::Copy, "edit", "copy", K::Item, tr("&Copy"), QIcon(), ctrl('C'));
    add(Command::Cut, "edit", "cut", K::Item, tr("&Cut"), QIcon(), ctrl('X'));
    add(Command::Paste, "edit", "paste", K::Item, tr("&Paste"), QIcon(), ctrl('V'));
    m_menus->add("edit", {}, K::Separator, {});
    add(Command::SelectAll, "edit", "selectall", K::Item, tr("&Select All"), QIcon(), ctrl('A'));
    add(Command::Find, "edit", "search", K::Item, tr("Find on this page"), getMenuIcon("find"), ctrl('F'));
    m_menus->add({}, "tools", K::Title, tr("&Tools"));
    add(Command::NetworkTools, "tools", "lanTools", K::Item, tr("&Lan Tools"), getMenuIcon("lanTools"));
    add(Command::PageInfo, "tools", "pageInfo", K::Item, tr("&Page informations"), getMenuIcon("infos_page"));
    add(Command::Cookies, "tools", "cookieInfo", K::Item, tr("&Cookies informations"),
        getMenuIcon("infos_page"));
    add(Command::PageRequests, "tools", "pageRequests", K::Item, tr("&Requests of this page"));
    m_menus->add("tools", {}, K::Separator, {});
    m_menus->add("tools", "historyOptions", K::Submenu, tr("&navigation history options"));
    add(Command::ShowHistory, "historyOptions", "showHistory", K::Item, tr("&show navigation history"),
        getMenuIcon("ok"));
    add(Command::DeleteHistory, "historyOptions", "deleteHistory", K::Item, tr("&delete navigation history"),
        getMenuIcon("no"));
    add(Command::AllHistory, "historyOptions", "allHistory", K::Item, tr("&All history\u2026"), QIcon(),
        QKeySequence(Qt::CTRL | Qt::Key_H));
    add(Command::BlockPopups, "tools", "popups", K::Check, tr("&Block Popups"));
    m_menus->add("tools", {}, K::Separator, {});
    add(Command::Preferences, "tools", "preferences", K::Item, tr("P&references\u2026"));
    add(Command::Bookmarks, "tools", "bookmarks", K::Item, tr("Boo&kmarks\u2026"), QIcon(),
        QKeySequence(QStringLiteral("Ctrl+Shift+O")));
    m_menus->add({}, "?", K::Title, tr("?"));
    add(Command::Contact, "?", "contact", K::Item, tr("&Contact Us"), getMenuIcon("contact"), ctrl('I'));
    // Ctrl+P belongs to "&Print"; "&About" shows the same combination but one key fires one entry.
    add(Command::About, "?", "about", K::Item, tr("&About"), getMenuIcon("qui"), none,
        QStringLiteral("Ctrl+P"));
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
        v.newVersion ? tr("A new version is available here") : QStringLiteral("."));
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
    (anonymousSurf ? m_anonymousButton : m_normalButton)->setChecked(true);

    const PopupSwitch::State popups = PopupSwitch::atSetUp(popupsAllowed);
    action(Command::BlockPopups)->setChecked(popups.checkState != 0);
    setPanelText(StatusPanel::Popups, popups.panel);

    resize(twips(8000), twips(5000));

    if (m_withStartPage) {
        const QString paub = readSetting(op, QStringLiteral("paub"), QStringLiteral("True"));
        if (textToBoolean(paub).value_or(true)) {
            m_pageView->navigate(m_context.site.url(QStringLiteral("/browser/eng/pub.html")));
            writeSetting(op, QStringLiteral("paub"), QStringLiteral("False"));
        } else {
            m_pageView->navigate(m_preferences.startAddress());
        }
    }
    action(Command::RestoreSession)->setEnabled(!m_context.sessions().previous().isEmpty());

    layOut();

    const HistoryList& history = m_context.history;
    m_addressBar->setListed(
        history.navigationHistory.mid(0, qMin<int>(history.historyIndex, HistoryList::slotCount)));
    m_addressBar->setText(m_preferences.startAddress());

    if (m_context.values().startReduced)
        minimiseTimer.start();
}

void Navigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
    emit sessionChanged();
}

void Navigator::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    emit sessionChanged();
}

void Navigator::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        emit sessionChanged();
}

QRect Navigator::pageRect(const QRect& room) const {
    // An anonymous page shows in steps of the common sizes, so that its size tells nothing of the
    // screen and the window: the rest of the room stays the window's own, around it.
    if (!anonymousSurf || !AnonymousFace::enabled())
        return room;
    // The steps are the page's own pixels, which are the screen's (see PageView::naturalZoom).
    const qreal scale = devicePixelRatioF();
    const QSize stepped = AnonymousFace::pageArea((QSizeF(room.size()) * scale).toSize());
    QRect page(QPoint(), (QSizeF(stepped) / scale).toSize());
    page.moveCenter(room.center());
    return page;
}

void Navigator::layOut() {
    const int width = this->width();
    const int height = this->height();
    if (width == 0)
        return;
    if (m_pageFullScreen) {
        // The page alone, over the window's own controls.
        m_pageFrame->setGeometry(rect());
        m_pageView->setGeometry(pageRect(rect()));
        m_pageView->raise();
        m_pageView->questions()->place(); // its notices over it
        return;
    }
    const int menuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width, menuHeight);
    m_toolbar->setGeometry(0, twips(375), qMax(width, 2000), twips(600));
    // The mode buttons move left in a narrow window, as far as the last m_toolbar button allows.
    const int modesWidth = m_modes->sizeHint().width();
    int toolsEnd = 0;
    for (QAction* action : m_toolbar->actions())
        if (QWidget* button = m_toolbar->widgetForAction(action))
            toolsEnd = qMax(toolsEnd, button->geometry().right());
    const int modesX = qMax(toolsEnd + 4, qMin(twips(4800), width - modesWidth));
    m_modes->setGeometry(modesX, twips(375), modesWidth, twips(600));
    m_modes->raise();
    placeRequestsIndicator();
    m_addressBar->setGeometry(0, twips(960), qMax(width, 2000), twips(540));
    // The tab bar takes its height from the page frame's top, when it shows.
    int pageTop = frameTop;
    if (m_tabs.size() > 1) {
        const int tabsHeight = m_tabBar->sizeHint().height();
        m_tabBar->setGeometry(frameLeft, frameTop, width - 1, tabsHeight);
        pageTop += tabsHeight;
    }
    m_addressBar->layOutFor(width);

    fitPanels(width);
    const int statusHeight = m_statusBar->sizeHint().height();
    m_statusBar->setGeometry(0, height - statusHeight, width, statusHeight);

    // A window too small for the page area keeps the last sizes that fitted.
    const int frameWidth = width - 1;
    const int frameHeight = height - statusHeight - pageTop;
    if (frameWidth > 3 && frameHeight > 3) {
        m_pageFrame->setGeometry(frameLeft, pageTop, frameWidth, frameHeight);
        for (const Tab& tab : std::as_const(m_tabs))
            if (tab.page)
                tab.page->setGeometry(
                    pageRect(QRect(frameLeft + 1, pageTop + 1, frameWidth - 3, frameHeight - 3)));
    }
    placeBookmarks();
}

void Navigator::closeEvent(QCloseEvent* event) {
    if (!m_closed) {
        m_closed = true;
        QString why;
        if (!writeSetting(op, QStringLiteral("surf"), booleanToText(anonymousSurf), &why) ||
            !writeSetting(op, QStringLiteral("popup"), booleanToText(popupsAllowed), &why))
            m_context.reportSaveProblem(tr("your settings (Varlo.ini)"), why);
        m_context.navigationCount.storeNow();
        m_context.saveHistoryNow();
        countAsAnonymous(false);
        emit closing(this);
    }
    event->accept();
}

bool Navigator::eventFilter(QObject* watched, QEvent* event) {
    // A middle click on a tab closes it.
    if (watched == m_tabBar && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton) {
            if (const int index = m_tabBar->tabAt(mouse->position().toPoint()); index >= 0)
                closeTab(index);
            return true;
        }
    }
    if (watched == m_bookmarkList && event->type() == QEvent::KeyPress) {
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
    // Words are a search: the engine's page for them goes the road an address would, and the box and
    // the history keep the words.
    const QString typed = m_addressBar->text();
    const bool search = isSearchText(typed);
    TypedTarget target =
        whatTypedTextOpens(search ? searchAddress(m_preferences.searchEngine, typed) : typed,
                           m_anonymousButton->isChecked(), viaProxyPrefix, m_context.values());
    if (search)
        target.shown = typed.trimmed();
    m_addressBar->stopTyping();
    m_addressBar->setText(target.shown);
    m_unused = false;
    m_context.history.beginRecord();
    m_pageView->navigate(target.address);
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
    m_unused = false;
    if (!isWebAddress(address)) {
        m_pageView->navigate(address);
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
    setPanelText(StatusPanel::Mode, tr("Anonymous Surfing Enabled"));
}

void Navigator::onNormalSelected() {
    setAnonymous(false);
    setPanelText(StatusPanel::Mode, tr("Anonymous Surfing Disabled"));
}

void Navigator::setAnonymous(bool anonymous) {
    anonymousSurf = anonymous;
    countAsAnonymous(anonymous);
    // Only Anonymous Surf counts requests: its indicator and list go with it.
    action(Command::PageRequests)->setEnabled(anonymous);
    if (!anonymous && m_requestsWindow)
        m_requestsWindow->close();
    showRequestTally();
    // Tabs closed in the other mode do not come back in this one.
    if (m_profileChosen && anonymous != m_pageView->isGuarded())
        m_closedTabs.clear();
    for (const Tab& tab : std::as_const(m_tabs))
        if (tab.page && (!m_profileChosen || anonymous != tab.page->isGuarded()))
            applyMode(tab.page, anonymous);
    m_profileChosen = true;
    layOut(); // the page area of the mode
    showConnection();
    emit sessionChanged(); // an anonymous window leaves the record, a normal one comes in
}

void Navigator::applyMode(PageView* view, bool anonymous) {
    WebProfiles& profiles = m_context.profiles();
    if (!anonymous) {
        view->setRequestGuard(nullptr);
        view->setProfileSource([&profiles](const QUrl&) { return profiles.normal(); });
        return;
    }
    // The page on view is guarded at once; the next navigation starts a page of the anonymous profile.
    const std::shared_ptr<const RequestGuard> guard = m_context.requestGuard();
    view->setRequestGuard(guard);
    // Each site in its own partition, known by the address the page really shows.
    view->setProfileSource([&profiles, guard, values = m_context.values()](const QUrl& target) {
        return profiles.anonymous(guard,
                                  target.isEmpty() ? QString() : SitePartition::siteOf(values, target));
    });
    if (view->page()->profile() == profiles.normal().get())
        // Called only while the view lives (the profiles watch it).
        profiles.guardWorkersOfNormalPage(
            view, [view]() -> const RequestGuard* { return view->isGuarded() ? &view->guard() : nullptr; });
}

void Navigator::showConnection() {
    const QUrl address = m_pageView->url();
    m_addressBar->showConnection(ConnectionRoad::of(m_context.values(), address, m_pageView->isGuarded(),
                                                    PageQuestions::wentOnPastCertificateProblem(address)));
}

void Navigator::askBeforePassword(PageView* view) {
    // The sites whose pages may send passwords over a way that is not encrypted: for this run only.
    static QSet<QString> allowed;
    const QUrl address = view->url();
    const ConnectionRoad road = ConnectionRoad::of(m_context.values(), address, view->isGuarded(),
                                                   PageQuestions::wentOnPastCertificateProblem(address));
    const QString why = road.whyNotSafeForPasswords();
    const QString site = (view->isGuarded() ? QStringLiteral("anonymous ") : QString()) +
                         SitePartition::siteOf(m_context.values(), address);
    if (why.isEmpty() || allowed.contains(site)) {
        view->sendHeldForm(true);
        return;
    }
    const QString host = SitePartition::unwrapped(m_context.values(), address).host();
    QPointer<PageView> asking(view);
    view->questions()->questionBar()->showMessage(
        tr("Send a password over a way that is not encrypted?"),
        why + QStringLiteral("\n") +
            tr("Send the form anyway? \"Send anyway\" holds for %1 until the program ends.").arg(host),
        {{tr("Send anyway"), QStringLiteral("sendPassword"),
          [asking, site] {
              allowed.insert(site);
              if (asking)
                  asking->sendHeldForm(true);
          }},
         {tr("Don't send"), QStringLiteral("keepPassword"), [asking] {
              if (asking)
                  asking->sendHeldForm(false);
          }}});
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
    setPanelText(StatusPanel::Progress, tr(" Loading ..."));
}

QString Navigator::visitAddress(PageView* view) const {
    // Normal Surf's pages, and Anonymous Surf's only when the user wants them kept; never the
    // program's generated pages.
    if (view->isGuarded() && !m_preferences.keepAnonymousVisits)
        return QString();
    const QString location = view->currentAddress();
    const QUrl url(location);
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https") &&
        url.scheme() != QLatin1String("file"))
        return QString();
    if (location == QUrl::fromLocalFile(AppContext::historyPagePath()).toString() ||
        location == QUrl::fromLocalFile(AppContext::cookiesPagePath()).toString())
        return QString();
    return makeDisplayAddress(m_context.values(), location);
}

void Navigator::recordVisit(PageView* view) {
    if (!view->lastLoadSucceeded())
        return;
    if (const QString address = visitAddress(view); !address.isEmpty())
        m_context.visits().record(address, view->title());
}

QFuture<QList<AddressSuggestion>> Navigator::suggestionsFor(const QString& typed) {
    // Off the window's thread, on copies: the addresses typed before, and the visits' index.
    return QtConcurrent::run([typed, typedBefore = m_context.history.navigationHistory,
                              visits = m_context.visits().snapshot(), bookmarks = AppContext::dataFolder()] {
        constexpr int shown = 8;
        // Addresses typed before that start as the text does come first, then the bookmarks, then the
        // visits.
        QList<AddressSuggestion> found;
        const QString wanted = VisitHistory::matchForm(typed.trimmed());
        if (wanted.isEmpty())
            return found;
        for (auto address = typedBefore.crbegin(); address != typedBefore.crend() && found.size() < 3;
             ++address)
            if (!address->isEmpty() && VisitHistory::matchForm(*address).startsWith(wanted) &&
                std::none_of(found.cbegin(), found.cend(),
                             [&](const AddressSuggestion& s) { return s.address == *address; }))
                found.append({*address, QString()});
        // Then the bookmarks whose address or a word of whose name starts so (their name is their title).
        const QString wordStart = QLatin1Char(' ') + wanted;
        for (const QString& file : BookmarkFile::list(bookmarks)) {
            if (found.size() >= shown)
                break;
            const QString name = file.chopped(4); // ".url"
            const std::optional<QString> address = BookmarkFile::address(bookmarks + QLatin1Char('/') + file);
            if (!address || address->isEmpty())
                continue;
            const QString lowerName = name.toLower();
            if ((VisitHistory::matchForm(*address).startsWith(wanted) || lowerName.startsWith(wanted) ||
                 lowerName.contains(wordStart)) &&
                std::none_of(found.cbegin(), found.cend(),
                             [&](const AddressSuggestion& s) { return s.address == *address; }))
                found.append({*address, name});
        }
        for (const AddressSuggestion& visit : VisitHistory::suggestFrom(visits, typed, shown)) {
            if (found.size() >= shown)
                break;
            auto same = std::find_if(found.begin(), found.end(),
                                     [&](const AddressSuggestion& s) { return s.address == visit.address; });
            if (same == found.end())
                found.append(visit);
            else if (same->title.isEmpty())
                same->title = visit.title;
        }
        return found;
    });
}

void Navigator::onLoadFinished() {
    setPanelText(StatusPanel::Progress, tr(" Complete."));
}

void Navigator::onTitleChanged() {
    const QString location = m_pageView->currentAddress();
    if (location == QUrl::fromLocalFile(AppContext::historyPagePath()).toString()) {
        m_addressBar->showPageAddress(tr("History of navigation"));
        setWindowTitle(tr("Historique"));
        return;
    }
    if (location == QUrl::fromLocalFile(AppContext::cookiesPagePath()).toString()) {
        m_addressBar->showPageAddress(tr("Cookies information"));
        setWindowTitle(QStringLiteral("Cookies"));
        return;
    }
    m_addressBar->showPageAddress(makeDisplayAddress(m_context.values(), location));
    shownDocument = m_pageView->document();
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
    if (!on && m_bookmarkList->isVisible())
        m_bookmarkList->raise();
}

void Navigator::onNewWindowRequested(PageView* opener, NewWindowRequest* request) {
    // Blocking is for what pages open, never for the user's own commands.
    if (!request->byUser && PopupSwitch::refuses(action(Command::BlockPopups)->isChecked() ? 1 : 0)) {
        request->cancel = true;
        return;
    }
    // A pop-up let through goes into a tab of its own when the user prefers, brought on view as its
    // window would be.
    const bool popupAsTab = !request->byUser && m_preferences.popupsOpen == Preferences::PopupsOpen::AsTabs;
    if (request->asTab || popupAsTab) {
        // Beside its opener's tab, behind the one on view (a link opened in a new tab).
        PageView* view = makePage();
        applyMode(view, anonymousSurf);
        view->takePageProfileOf(*opener);
        const int at = indexOf(opener) + 1;
        insertTabAt(at, Tab{view, {}});
        view->hide();
        updateTabBar();
        if (popupAsTab)
            showTab(at);
        request->target = view;
        emit sessionChanged();
        return;
    }
    // The window comes up in this window's mode, guarded before its first request when anonymous.
    auto* window = new Navigator(m_context, anonymousSurf);
    window->pageView()->takePageProfileOf(*opener);
    window->show();
    window->setWindowState(Qt::WindowNoState);
    request->target = window->pageView();
}

void Navigator::applyPreferences(const Preferences& preferences, bool proxyChanged) {
    m_preferences = preferences;
    m_addressBar->setEnterOpens(preferences.enterOpens);
    if (proxyChanged && anonymousSurf)
        // Every page of the window takes the new road from its next request on.
        for (int index = 0; index < tabCount(); ++index)
            if (PageView* view = tabPage(index))
                applyMode(view, true);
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
    m_pageView->navigate(path);
}

void Navigator::deleteHistory() {
    m_context.history.clear();
    m_context.messages().showMessage(this,
                                     tr("Changes will take effect on the next start of Varlo Navigator"),
                                     tr("History..."), Messages::Icon::Information);
}

void Navigator::showCookiesPage() {
    const DocumentInfo document = m_pageView->readDocument();
    if (document.valid)
        shownDocument = document;
    const QString path = AppContext::cookiesPagePath();
    HistoryList::writePage(path, HistoryList::buildCookiesPage(shownDocument.cookie));
    m_pageView->navigate(path);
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
