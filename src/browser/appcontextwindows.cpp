// The parts of AppContext that know the program's windows: the desktop seams it starts with, the list
// of main windows and the download handler. They are defined here, beside the windows, so that the
// shared ground in core/ includes nothing above it.
#include <QPointer>
#include <QThreadPool>

#include "anonymity/proxyaddressing.h"
#include "anonymity/redirectrelay.h"
#include "anonymity/requestguard.h"
#include "browser/downloadmanager.h"
#include "browser/mainwindowdirectory.h"
#include "browser/navigator.h"
#include "browser/pagedialogs.h"
#include "browser/sessionkeeper.h"
#include "browser/statusclock.h"
#include "browser/webprofiles.h"
#include "core/appcontext.h"
#include "core/visithistory.h"
#include "dialogs/widgetfilechooser.h"
#include "dialogs/widgetmessages.h"

AppContext::AppContext()
    : m_messages(std::make_unique<WidgetMessages>()), m_fileChooser(std::make_unique<WidgetFileChooser>()),
      m_pageDialogs(std::make_unique<WidgetPageDialogs>(*this)) {}

AppContext::~AppContext() {
    // A history save still running finishes before the list it hands back to goes.
    if (m_historySaver)
        m_historySaver->waitForDone();
}

void AppContext::setPageDialogs(std::unique_ptr<PageDialogs> dialogs) {
    m_pageDialogs = std::move(dialogs);
}

DownloadManager& AppContext::downloads() {
    if (!m_downloads)
        m_downloads = std::make_unique<DownloadManager>(*this);
    return *m_downloads;
}

WebProfiles& AppContext::profiles() {
    if (!m_profiles) {
        m_profiles =
            std::make_unique<WebProfiles>([this](QWebEngineProfile* made) { downloads().watch(made); });
        if (redirectRelay)
            m_profiles->setWarmUpTarget(redirectRelay->warmUpTarget());
    }
    return *m_profiles;
}

StatusClock& AppContext::statusClock() {
    if (!m_statusClock)
        m_statusClock = std::make_unique<StatusClock>();
    return *m_statusClock;
}

QList<Navigator*> AppContext::windows() const {
    QList<Navigator*> open;
    for (const auto& window : m_windows)
        if (window)
            open.append(window.data());
    return open;
}

Navigator* AppContext::firstMainWindow() const {
    // A closed window lingers until its deferred deletion; it is not open any more.
    auto open = [](Navigator* window) { return window && window->isVisible(); };
    if (open(firstWindow))
        return firstWindow.data();
    for (Navigator* window : windows())
        if (open(window))
            return window;
    return nullptr;
}

void AppContext::setStartupValues(const StartupValues& values) {
    m_values = values;
    m_requestGuard.reset();
}

std::shared_ptr<const RequestGuard> AppContext::requestGuard() {
    if (!m_requestGuard)
        m_requestGuard = std::make_shared<const RequestGuard>(m_values, site.root());
    return m_requestGuard;
}

void AppContext::applyPreferences(const Preferences& preferences, const Preferences& before) {
    // A prefix given for this run alone ($VARLO_PROXY_PREFIX) stays until the user changes the stored one.
    const bool proxyChanged =
        preferences.ownProxyPrefix != before.ownProxyPrefix && useOwnProxyPrefix(preferences.ownProxyPrefix);
    for (Navigator* window : windows())
        window->applyPreferences(preferences, proxyChanged);
}

bool AppContext::useOwnProxyPrefix(const QString& own) {
    const bool usesOwn = isWebAddress(own);
    // Without a prefix of the maker's (none was ever fetched), the one in use stays.
    const QString prefix =
        usesOwn ? own.trimmed()
                : (m_values.makersProxyPrefix.isEmpty() ? m_values.proxyPrefix : m_values.makersProxyPrefix);
    if (usesOwn == m_values.usesOwnProxy && prefix == m_values.proxyPrefix)
        return false;
    m_values.usesOwnProxy = usesOwn;
    m_values.proxyPrefix = prefix;
    ownProxyPrefix = usesOwn ? prefix : QString();
    m_requestGuard.reset();
    if (redirectRelay)
        redirectRelay->setGuard(requestGuard());
    return true;
}

MainWindows& AppContext::mainWindows() {
    if (!m_mainWindows)
        m_mainWindows = std::make_unique<MainWindowDirectory>(*this);
    return *m_mainWindows;
}

void AppContext::addWindow(Navigator* window) {
    m_windows.append(window);
    static_cast<MainWindowDirectory&>(mainWindows()).follow(window);
    sessions().follow(window);
}

SessionKeeper& AppContext::sessions() {
    if (!m_sessions)
        m_sessions = std::make_unique<SessionKeeper>(*this);
    return *m_sessions;
}

VisitHistory& AppContext::visits() {
    if (!m_visits)
        m_visits = std::make_unique<VisitHistory>(dataFolder() + QLatin1Char('/') + VisitHistory::fileName);
    return *m_visits;
}

void AppContext::removeWindow(Navigator* window) {
    m_windows.removeIf([window](const QPointer<Navigator>& w) { return w.isNull() || w.data() == window; });
}
