#pragma once

#include <QFuture>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "browser/documentinfo.h"
#include "browser/statusclock.h"
#include "browser/tabstrip.h"
#include "core/sessionrecord.h"
#include "core/visithistory.h"
#include "settings/preferences.h"

class AddressBar;
class QAction;
class AppContext;
class HttpFetcher;
class MenuBar;
class OnlineTest;
class PageRequestsWindow;
class PageView;
class RequestGuard;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolBar;
class QToolButton;
struct NewWindowRequest;

// The main browser window: menu bar, toolbar with the two surfing modes, address row, page view in
// its frame, bookmark list and status bar. Several can be open; they share the AppContext.
class Navigator : public QWidget {
    Q_OBJECT
public:
    // The longest message of the day the menu bar shows as a title, and on its tool tip.
    static constexpr int messageTitleChars = 120;
    static constexpr int messageToolTipChars = 4000;
    // Every command of the window, each one QAction made once and shared by the menu, the toolbar,
    // the keys and the tests.
    enum class Command {
        NewWindow,
        OpenFile,
        OpenUrl,
        SaveAs,
        PrinterSetup,
        PrintPreview,
        Print,
        Properties,
        ForgetAnonymousVisits,
        Quit,
        Copy,
        Cut,
        Paste,
        SelectAll,
        Find,
        NetworkTools,
        PageInfo,
        Cookies,
        PageRequests, // what Anonymous Surf did with the page's requests
        ShowHistory,
        DeleteHistory,
        BlockPopups, // a check entry: triggering flips it, then the switch follows
        Contact,
        About,
        Message,
        Version,
        Stop,
        Back,
        Forward,
        Reload,
        Search,
        Home,
        ToggleBookmarks, // the toolbar's bookmark button
        ShowBookmarks,   // its drop-down entries
        AddBookmark,
        NewTab,
        CloseTab,
        ReopenClosedTab,
        RestoreSession,
        AllHistory, // the window of every visit
        Preferences,
        Bookmarks, // the window to arrange the bookmarks in, import and export them
    };
    Q_ENUM(Command)
    static constexpr int commandCount = int(Command::Bookmarks) + 1;
    QAction* action(Command command) const { return m_actions.at(std::size_t(command)); }

    // Creating a window runs its whole set-up; showing it is the creator's business. The surfing mode
    // is the stored one, or the given one (a window that a page opens takes its opener's mode).
    explicit Navigator(AppContext& context, QWidget* parent = nullptr);
    // A window made to take tabs of a kept session or an address given to the program opens no start
    // page (withStartPage false).
    Navigator(AppContext& context, std::optional<bool> anonymous, QWidget* parent = nullptr,
              bool withStartPage = true);
    ~Navigator() override;

    // Members other windows read and write.
    bool anonymousSurf = false; // anonymous surfing is on
    bool popupsAllowed = true;  // pop-ups are authorised
    DocumentInfo shownDocument; // the document of the last ordinary page titled

    // The window's controls, for reading and driving them as a user would; the window alone
    // makes, places and replaces them.
    MenuBar* menus() const { return m_menus; }
    QToolBar* toolbar() const { return m_toolbar; }
    QRadioButton* anonymousButton() const { return m_anonymousButton; } // "Anonymous Surf"
    QRadioButton* normalButton() const { return m_normalButton; }       // "Normal Surf"
    QFrame* pageFrame() const { return m_pageFrame; }
    // The page of the tab on view.
    PageView* pageView() const { return m_pageView; }

    // Tabs: the window's pages, one of them on view. The tab bar shows while there are two or more.
    QTabBar* tabBar() const { return m_tabBar; }
    int tabCount() const { return int(m_tabs.size()); }
    int tabOnView() const;
    // The page of a tab; none (null) for a kept session's tab not viewed yet.
    PageView* tabPage(int index) const;
    // Opens address in a new tab beside the one on view, brought on view or left behind it.
    PageView* openTab(const QString& address, bool onView);
    // Closes a tab, remembered for reopenClosedTab; the last one closes the window (as "&Quit").
    void closeTab(int index);
    void showTab(int index);
    // The tab closed last comes back, with its back/forward list, beside the one on view.
    void reopenClosedTab();
    // Tabs of a kept session, added after the window's own: each made at once, each page loaded only
    // when its tab first comes on view (the one given here at once). With replaceOwn the window's own
    // tabs go.
    void addKeptTabs(const QList<SessionRecord::Tab>& tabs, int onView, bool replaceOwn);
    // What a session record keeps of this window (nothing of an anonymous window: no tabs).
    SessionRecord::Window record() const;
    // Closing (its closing steps ran), though not gone yet.
    bool isClosing() const { return m_closed; }
    // One tab, on the start page it opened with (or on none), nothing else asked for since.
    bool isUnused() const;
    static constexpr int closedTabsKept = 25;
    QListWidget* bookmarkList() const { return m_bookmarkList; }
    QStatusBar* statusBar() const { return m_statusBar; }
    // In Anonymous Surf, beside the mode buttons: the page's requests through the proxy and blocked
    // ("412 via proxy · 3 blocked"); a click opens the list of what was stopped.
    QToolButton* requestsIndicator() const { return m_requestsIndicator; }
    // The list, while this window has made it (PageRequests); else null.
    PageRequestsWindow* pageRequestsWindow() const;
    QTimer minimiseTimer; // 50 ms, once: minimises a reduced start
    QTimer usageLogTimer; // 5 s, once: usage log

    // The status bar's panels, left to right: the page's load state, the pop-up switch, the mode, the
    // time, the date and Num Lock.
    enum class StatusPanel { Progress, Popups, Mode, Time, Date, NumLock };
    QString panelText(StatusPanel panel) const;
    void setPanelText(StatusPanel panel, const QString& text);

    // The address row: "Url:", the address box and GO.
    AddressBar* addressBar() const { return m_addressBar; }
    void onAnonymousSelected();
    void onNormalSelected();

    // Opens the text of the address box as GO does; with viaProxyPrefix the anonymous address is the
    // direct proxy form (the open-URL dialog) instead of the redirect form.
    void openAddressBox(bool viaProxyPrefix);
    // Typed text put in the address box and opened from there as above.
    void openTyped(const QString& typed, bool viaProxyPrefix);
    // An address handed to the program (its command line, a link clicked on the desktop): a web
    // address goes the road of GO, in this window's mode; a local file opens directly.
    void openGivenAddress(const QString& address);
    // One counted navigation: every 31st shows the support window.
    void countNavigation();

    // Page events.
    void onLoadStarted();
    void onLoadFinished();
    void onTitleChanged();
    // A page asks for a window (a pop-up, a link opened in a new window) or the user for a tab.
    void onNewWindowRequested(PageView* opener, NewWindowRequest* request);
    // The page asked for full screen (or left it): the window shows the page alone, over everything.
    void setPageFullScreen(bool on);

    // History and cookie pages.
    void showHistoryPage();
    void deleteHistory();
    void showCookiesPage();

    // The user's preferences changed: from now on the window follows them (and, when the proxy changed,
    // so do its anonymous pages).
    void applyPreferences(const Preferences& preferences, bool proxyChanged);
    const Preferences& preferences() const { return m_preferences; }

    // Pop-up switch (after the menu flipped the check entry).
    void switchPopups();

    // The bookmark list: show or hide it, read the folder again, open a listed bookmark.
    void toggleBookmarks();
    void refreshBookmarks();
    void openBookmark(const QString& fileName);

    AppContext& context() const { return m_context; }

    static constexpr const char* defaultStartPage = "https://news.google.com";

signals:
    // The window is closing; its choices are stored already.
    void closing(Navigator* window);
    // Something a session record keeps changed: a tab, an address, the place, the state.
    void sessionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What each command does; the window's actions run it.
    void runCommand(Command command);
    void runToolbarCommand(Command command);
    // Makes the action of a command that the toolbar or the menu then shows.
    void takeAction(Command command, QAction* action);
    void buildControls();
    void buildMenu();
    void buildToolbar();
    void buildStatusBar();
    void buildKeyboardShortcuts();
    void setUp();
    void layOut();
    // The address a visit of view's page is kept under in the visit history, or empty when it is not
    // kept (an anonymous page, a generated page).
    QString visitAddress(PageView* view) const;
    void recordVisit(PageView* view);
    // [history] keepAnonymousVisits, read when the window is made (not at each page's load).
    Preferences m_preferences; // read when the window opens, then as the user changes them
    QFuture<QList<AddressSuggestion>> suggestionsFor(const QString& typed);
    // Where the page shows within room: all of it, or in Anonymous Surf the stepped page area.
    QRect pageRect(const QRect& room) const;
    void showClock(const StatusClock::Reading& now);
    void fitPanels(int width);
    void showPanelText(int index);
    void sendUsageLog();
    void setGoColour(const QString& colour);
    // Sets the mode member and guards the page (anonymous) or leaves it alone (normal); the next
    // navigation opens a page of the mode's profile.
    void setAnonymous(bool anonymous);
    // Keeps the count of anonymous windows: their profile goes when the last one does.
    void countAsAnonymous(bool anonymous);
    void placeBookmarks();
    // Shows the page's request tally on the indicator (and in the list when it is open).
    void showRequestTally();
    void placeRequestsIndicator();
    void showPageRequests();
    // Makes a tab's page, of the window's mode, with every signal the window follows.
    PageView* makePage();
    // Guards a page (anonymous) or leaves it alone (normal), its next navigation in the mode's profile.
    void applyMode(PageView* view, bool anonymous);
    int indexOf(const PageView* view) const;
    void showTabTitle(int index);
    // The page of a tab, made (and its kept session loaded) if it has none yet.
    PageView* pageOf(int index);
    void onTabMoved(int from, int to);
    void updateTabBar();
    SessionRecord::Tab recordOf(int index) const;
    // The road of the tab on view's page, in the address row.
    void showConnection();
    // A page of view is sending a password: it goes at once over a way encrypted to its end (or to a
    // site the user let have it this run); else the user is asked, with the reason.
    void askBeforePassword(PageView* view);

    AppContext& m_context;
    std::optional<bool> m_inheritedMode;
    bool m_profileChosen = false;     // the page's profile source has been set once
    bool m_countedAnonymous = false;  // counted among the anonymous windows
    bool m_keyboardSelecting = false; // an arrow key is moving through the bookmark list
    MenuBar* m_menus = nullptr;
    QToolBar* m_toolbar = nullptr;
    QRadioButton* m_anonymousButton = nullptr;
    QRadioButton* m_normalButton = nullptr;
    QFrame* m_pageFrame = nullptr;
    PageView* m_pageView = nullptr; // the page of the tab on view
    struct Tab {
        PageView* page = nullptr;
        SessionRecord::Tab kept; // what it is to load; a record's until its page shows an address
    };
    QList<Tab> m_tabs; // in the tab bar's order
    // A tab in the list and in the bar at once, without a change of the tab on view; and out of both.
    void insertTabAt(int at, const Tab& tab);
    Tab takeTabAt(int index);
    TabStrip* m_tabBar = nullptr;
    QList<SessionRecord::Tab> m_closedTabs; // the last closed last
    bool m_withStartPage = true;
    bool m_unused = true; // see isUnused()
    QListWidget* m_bookmarkList = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QToolButton* m_requestsIndicator = nullptr;
    QPointer<PageRequestsWindow> m_requestsWindow;
    AddressBar* m_addressBar = nullptr;
    std::array<QAction*, commandCount> m_actions{};
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_modes = nullptr;
    QToolButton* m_bookmarkButton = nullptr;
    QList<QLabel*> m_panels;
    QStringList m_panelTexts; // whole, as set: a panel may show less
    bool m_closed = false;
    bool m_pageFullScreen = false;
    Qt::WindowStates m_stateBeforeFullScreen;
    Qt::WindowStates m_stateBeforeWindowFullScreen; // before F11
    // The usage log's connectivity test and request: they go with the window, answer unread.
    std::unique_ptr<OnlineTest> m_usageOnlineTest;
    std::unique_ptr<HttpFetcher> m_usageFetcher;
};
