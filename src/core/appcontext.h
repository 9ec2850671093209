#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <memory>

#include "core/historylist.h"
#include "core/navigationcount.h"
#include "core/siteaddress.h"
#include "core/startupvalues.h"

class DownloadManager;
class MainWindows;
class Navigator;
class Messages;
class FileChooser;
class PageDialogs;
struct Preferences;
class QThreadPool;
class QWidget;
class RedirectRelay;
class RequestGuard;
class SessionKeeper;
class StatusClock;
class VisitHistory;
class WebProfiles;

// The five texts that "Page informations" captures; the page-information dialog only shows them.
struct CapturedPageInfo {
    QString defaultCharset;
    QString domain;
    QString protocol;
    QString referrer;
    QString security;
};

// Everything that is process-wide lives here, made once in main() (or by a test) and handed to
// every window through its constructor. There are no mutable globals.
class AppContext {
public:
    AppContext();
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    SiteAddress site;
    QUrl onlineProbe{QStringLiteral("http://www.yahoo.com")};
    // The user's own proxy prefix for this run (--proxy-prefix, $VARLO_PROXY_PREFIX); when empty,
    // start-up reads the stored one.
    QString ownProxyPrefix;
    // The values start-up prepared; fixed once it has ended (tests set theirs the same way).
    const StartupValues& values() const { return m_values; }
    void setStartupValues(const StartupValues& values);
    // The request guard of Anonymous Surf, made once from the values, for the relay and every window.
    std::shared_ptr<const RequestGuard> requestGuard();
    // The loopback relay that the engine sends the trusted hosts' plain-http traffic through (made by
    // main() before the engine starts; none in most tests). Start-up hands it the guard's rule.
    RedirectRelay* redirectRelay = nullptr;
    HistoryList history;
    NavigationCount navigationCount;
    CapturedPageInfo pageInfo;

    // The window that start-up created; some commands always act on it.
    QPointer<Navigator> firstWindow;

    // Seams over platform dialogs; tests install recorders so nothing modal blocks them.
    Messages& messages() const { return *m_messages; }
    void setMessages(std::unique_ptr<Messages> messages);
    FileChooser& fileChooser() const { return *m_fileChooser; }
    void setFileChooser(std::unique_ptr<FileChooser> chooser);
    // The page's save-as, print, preview, page set-up and properties dialogs.
    PageDialogs& pageDialogs() const { return *m_pageDialogs; }
    void setPageDialogs(std::unique_ptr<PageDialogs> dialogs);

    // Handles the downloads of the web profiles; made on first use, once per context.
    DownloadManager& downloads();
    // The time, date and Num Lock of every status bar; made on first use.
    StatusClock& statusClock();
    // The web profiles of the two modes; made on first use.
    WebProfiles& profiles();
    // The main windows as the other windows may use them; made on first use.
    MainWindows& mainWindows();
    // The record of the Normal Surf windows and tabs, and the last run's; made on first use.
    SessionKeeper& sessions();
    // Every visit of the pages (visits.sqlite in the data folder); made on first use.
    VisitHistory& visits();

    // Per-user data folder ($XDG_DATA_HOME/Varlo): bookmarks and the generated pages.
    static QString dataFolder();
    // Generated pages, recognised again by the page events through their file URLs.
    static QString historyPagePath();
    static QString cookiesPagePath();
    // The history file, in the data folder beside the bookmarks.
    static QString historyFileName() { return dataFolder() + QLatin1Char('/') + HistoryList::fileName; }

    // The history is saved a few seconds after it changed (several changes in one save), so that a
    // killed program loses at most those seconds; that save runs off the window's thread. Closing a
    // window saves it at once, after any save still running.
    static constexpr int historySaveDelayMs = 3000;
    void historyChanged();
    bool saveHistoryNow();
    // A save that failed (the old file kept): the user is told once per session, in plain words.
    void reportSaveProblem(const QString& what, const QString& why);

    // Every open main window, oldest first.
    QList<Navigator*> windows() const;
    // The window that the first-window commands act on: the first one, or the oldest one still
    // open when it has been closed; none when no main window is left.
    Navigator* firstMainWindow() const;
    void addWindow(Navigator* window);
    void removeWindow(Navigator* window);

    // Shared single-instance windows (open-URL, page information, bookmark, tools, contact, update,
    // support, about). Each is created on first use and forgotten when it is destroyed.
    QPointer<QWidget> openUrlDialog, pageInfoDialog, addBookmarkWindow, networkToolsWindow, contactForm,
        updateWindow, supportWindow, aboutBox, historyWindow, preferencesWindow, bookmarksWindow;

    // The user changed their preferences (from before): every main window follows them from now on,
    // and so does the anonymous road when the proxy changed.
    void applyPreferences(const Preferences& preferences, const Preferences& before);
    // The user's own proxy prefix in use from now on (empty: the maker's, as start-up found it), for
    // every anonymous page's next request; false when it is the one in use already.
    bool useOwnProxyPrefix(const QString& own);

private:
    StartupValues m_values;
    std::shared_ptr<const RequestGuard> m_requestGuard;
    std::unique_ptr<Messages> m_messages;
    std::unique_ptr<FileChooser> m_fileChooser;
    std::unique_ptr<DownloadManager> m_downloads;
    std::unique_ptr<StatusClock> m_statusClock;
    std::unique_ptr<WebProfiles> m_profiles;
    std::unique_ptr<MainWindows> m_mainWindows;
    std::unique_ptr<SessionKeeper> m_sessions;
    std::unique_ptr<VisitHistory> m_visits;
    std::unique_ptr<PageDialogs> m_pageDialogs;
    QList<QPointer<Navigator>> m_windows;
    // A save of a copy of the history on the saver's thread, and whether it has ended.
    struct BackgroundHistorySave {
        explicit BackgroundHistorySave(const HistoryList& list) : save(list) {}
        HistoryList::CopySave save;
        std::atomic<bool> ended = false;
    };
    void saveHistoryInBackground();
    void takeBackHistorySave();
    void reportHistorySaveProblem();
    std::unique_ptr<QTimer> m_historySave;
    std::unique_ptr<QThreadPool> m_historySaver;
    std::shared_ptr<BackgroundHistorySave> m_backgroundSave;
    bool m_saveProblemShown = false;
};
