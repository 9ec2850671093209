#include "browser/webprofiles.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <algorithm>

#include "anonymity/anonymousface.h"
#include "anonymity/requestguard.h"
#include "browser/anonymousguard.h"
#include "core/engineflags.h"

Q_LOGGING_CATEGORY(lcProfiles, "varlo.profiles", QtWarningMsg)

namespace {
const char* const warmUpProperty = "varloWarmUpTarget";
// WebTransport opens QUIC sessions of its own (UDP) that neither a request guard nor a web proxy sees,
// and a dedicated worker's global scope, which no page script reaches, would still offer it to an
// anonymous page. The engine decides its features for every profile at once, so it goes for all:
// this runs as the application object is made, before the engine starts, in every program that
// makes pages with these profiles.
void switchOffSessionsNoProxySees() {
    EngineFlags::addToList("--disable-blink-features", "WebTransport");
}

// Same scheme, host and port: what a worker's site shares with the page that registered it.
bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.isValid() && b.isValid() && !a.host().isEmpty() && a.scheme() == b.scheme() &&
           a.host() == b.host() && a.port(-1) == b.port(-1);
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(switchOffSessionsNoProxySees)

// On the normal profile while an anonymous window still shows one of its pages: a request made on
// behalf of that page's site (by a service worker it registered in Normal Surf, which belongs to no
// page) is decided by the guard. The page's own requests are decided by its own guard as well. Set
// on the profile only while there is such a page, so Normal Surf pays nothing otherwise.
class StaleNormalPageGuard : public QWebEngineUrlRequestInterceptor {
public:
    // tallyOf gives the tally a view's requests count in (or null).
    StaleNormalPageGuard(QWebEngineProfile* profile, std::function<RequestTally*(QWebEngineView*)> tallyOf,
                         QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), m_profile(profile), m_tallyOf(std::move(tallyOf)) {}

    void add(QWebEngineView* view, std::function<const RequestGuard*()> guardOf) {
        const bool known = std::any_of(m_views.cbegin(), m_views.cend(),
                                       [view](const GuardedView& known) { return known.view == view; });
        if (!known)
            m_views.append({view, std::move(guardOf)});
        install(true);
    }

    void install(bool on) {
        if (on != m_installed)
            m_profile->setUrlRequestInterceptor(on ? this : nullptr);
        m_installed = on;
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        bool anyLeft = false;
        for (const GuardedView& guarded : std::as_const(m_views)) {
            if (!stillGuards(guarded))
                continue;
            anyLeft = true;
            const QUrl site = guarded.view->url();
            if (sameOrigin(info.initiator(), site) || sameOrigin(info.firstPartyUrl(), site)) {
                AnonymousGuard::apply(*guarded.guardOf(), info, m_tallyOf(guarded.view));
                return;
            }
        }
        if (!anyLeft)
            QTimer::singleShot(0, this, [this] { forgetGoneViews(); });
    }

private:
    void forgetGoneViews() {
        m_views.removeIf([this](const GuardedView& guarded) { return !stillGuards(guarded); });
        if (m_views.isEmpty())
            install(false);
    }

    QWebEngineProfile* m_profile;
    std::function<RequestTally*(QWebEngineView*)> m_tallyOf;
    struct GuardedView {
        QPointer<QWebEngineView> view;
        std::function<const RequestGuard*()> guardOf;
    };
    // A view stops counting once its window left Anonymous Surf or its page was replaced.
    bool stillGuards(const GuardedView& guarded) const {
        return guarded.view && guarded.guardOf() && guarded.view->page()->profile() == m_profile;
    }

    QList<GuardedView> m_views;
    bool m_installed = false;
};

WebProfiles::WebProfiles(ProfileMade profileMade, QObject* parent)
    : QObject(parent), m_profileMade(std::move(profileMade)) {}

WebProfiles::~WebProfiles() {
    if (m_staleNormalPages)
        m_staleNormalPages->install(false);
}

WebProfiles::Profile WebProfiles::normal() {
    return Profile(QWebEngineProfile::defaultProfile(), [](QWebEngineProfile*) {});
}

WebProfiles::Profile WebProfiles::anonymous(std::shared_ptr<const RequestGuard> guard, const QString& site) {
    if (!site.isEmpty() && !m_partitions.contains(site)) {
        // A site seen for the first time takes the partition of the pages that show nothing yet (a new
        // window's, one made ahead of a navigation): nothing is stored there, and a page of it is
        // there to use at once. The next such page gets a new one.
        if (auto blank = m_partitions.constFind(QString()); blank != m_partitions.constEnd()) {
            const Partition adopted = blank.value();
            m_partitions.erase(blank);
            m_partitions.insert(site, adopted);
        }
    }
    Partition& partition = m_partitions[site];
    if (!partition.profile) {
        // No storage name: off the record, everything in memory. A profile may only go once its last
        // page has: the pages hold it, and the last one lets it go after the page is deleted.
        auto* profile = new QWebEngineProfile();
        profile->setObjectName(QStringLiteral("anonymous"));
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        QWebEngineSettings* settings = profile->settings();
        // Said here rather than left to the engine's defaults: a prefetched name or a ping would reach
        // the visited site from the user's own machine.
        settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
        settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
        if (AnonymousFace::enabled()) {
            // The face every user's anonymous pages share: what the profile can say itself. WebGL
            // would tell the graphics card and its driver.
            profile->setHttpUserAgent(AnonymousFace::userAgent());
            profile->setHttpAcceptLanguage(QString::fromLatin1(AnonymousFace::acceptLanguage()));
            settings->setAttribute(QWebEngineSettings::WebGLEnabled, false);
        }
        partition.guard = new AnonymousGuard(guard, profile);
        partition.guard->setWarmUpTarget(m_warmUpTarget);
        profile->setProperty(warmUpProperty, m_warmUpTarget);
        partition.guard->setTallyFinder([profiles = QPointer<WebProfiles>(this)](const QUrl& topDocument) {
            return profiles ? profiles->tallyOf(topDocument) : nullptr;
        });
        profile->setUrlRequestInterceptor(partition.guard);
        partition.profile = Profile(profile, [](QWebEngineProfile* gone) { gone->deleteLater(); });
        if (m_profileMade)
            m_profileMade(profile);
        qCDebug(lcProfiles) << "new anonymous partition for" << site;
    }
    partition.guard->setGuard(std::move(guard));
    return partition.profile;
}

QUrl WebProfiles::warmUpTargetOf(const QWebEngineProfile* profile) {
    return profile ? profile->property(warmUpProperty).toUrl() : QUrl();
}

bool WebProfiles::isAnonymous(const QWebEngineProfile* profile) const {
    for (const Partition& partition : m_partitions)
        if (partition.profile.get() == profile)
            return true;
    return false;
}

void WebProfiles::anonymousWindowOpened() {
    ++m_anonymousWindows;
}

void WebProfiles::anonymousWindowClosed() {
    if (m_anonymousWindows > 0 && --m_anonymousWindows == 0)
        dropAnonymous();
}

void WebProfiles::forgetAnonymousVisits() {
    for (const Partition& partition : std::as_const(m_partitions)) {
        // The pages on view keep their profile until their next navigation; what they ask for
        // meanwhile finds no cookie and nothing cached.
        partition.profile->cookieStore()->deleteAllCookies();
        partition.profile->clearHttpCache();
        partition.profile->clearAllVisitedLinks();
    }
    dropAnonymous();
    emit anonymousVisitsForgotten();
}

void WebProfiles::dropAnonymous() {
    if (m_partitions.isEmpty())
        return;
    qCDebug(lcProfiles) << "anonymous partitions given up:" << m_partitions.size();
    m_partitions.clear();
}

void WebProfiles::guardWorkersOfNormalPage(QWebEngineView* view,
                                           std::function<const RequestGuard*()> guardOf) {
    if (!m_staleNormalPages)
        m_staleNormalPages = new StaleNormalPageGuard(
            normal().get(), [this](QWebEngineView* view) { return tallyOfView(view); }, this);
    m_staleNormalPages->add(view, std::move(guardOf));
}

void WebProfiles::countRequestsOf(QWebEngineView* view, std::weak_ptr<RequestTally> tally) {
    m_countedViews.append({view, std::move(tally)});
    // A view's tally goes with it: the list is kept clean here, not at each request.
    connect(view, &QObject::destroyed, this, &WebProfiles::forgetGoneCountedViews);
}

void WebProfiles::forgetGoneCountedViews() {
    // Called while a view is being destroyed: the pointer is only tested, never followed (the object
    // is no view any more by then).
    m_countedViews.removeIf(
        [](const CountedView& counted) { return counted.view.isNull() || counted.tally.expired(); });
}

RequestTally* WebProfiles::tallyOfView(const QWebEngineView* view) {
    for (const CountedView& counted : std::as_const(m_countedViews))
        if (counted.view == view)
            return counted.tally.lock().get(); // the view holds it
    return nullptr;
}

RequestTally* WebProfiles::tallyOf(const QUrl& topDocument) {
    // The page whose top document is at that address: the one on view, or else the one being opened
    // (the engine gives a navigation's requests, its redirects' too, the address that was asked for).
    // When none is, the request counts for the one anonymous page if there is only one.
    auto anonymousPage = [this](const CountedView& counted) -> const QWebEnginePage* {
        const QWebEnginePage* page = counted.view ? counted.view->page() : nullptr;
        return page && isAnonymous(page->profile()) ? page : nullptr;
    };
    RequestTally* only = nullptr;
    int anonymousPages = 0;
    for (const CountedView& counted : std::as_const(m_countedViews)) {
        if (const QWebEnginePage* page = anonymousPage(counted)) {
            if (page->url() == topDocument)
                return counted.tally.lock().get();
            only = counted.tally.lock().get();
            ++anonymousPages;
        }
    }
    for (const CountedView& counted : std::as_const(m_countedViews))
        if (const QWebEnginePage* page = anonymousPage(counted); page && page->requestedUrl() == topDocument)
            return counted.tally.lock().get();
    return anonymousPages == 1 ? only : nullptr;
}
