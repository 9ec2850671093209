#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>

class AnonymousGuard;
class QWebEngineView;
class QUrl;
class QWebEngineProfile;
class RequestGuard;
class RequestTally;
class StaleNormalPageGuard;

// The web profiles that pages live in. Normal Surf uses the engine's default profile. Anonymous Surf
// has one profile per first-party site (a partition, see SitePartition), off the record, made when a
// page of that site is first opened, so that what one site stores no page of another site reads; its
// frames and third parties live in the partition of the page they are in. Every request of an
// anonymous profile (its pages, their frames and workers, and what belongs to no page: service and
// shared workers) is decided by the request guard, so no service worker can be registered there, and
// DNS prefetching and hyperlink auditing are off. Their cookies, storage and cache live in memory and
// are forgotten with them: when the last anonymous window closes, or at "Forget anonymous visits". A
// profile is deleted once no page holds it any more.
class WebProfiles : public QObject {
    Q_OBJECT
public:
    using Profile = std::shared_ptr<QWebEngineProfile>;
    // Called with each anonymous profile as it is made (the downloads watch it).
    using ProfileMade = std::function<void(QWebEngineProfile*)>;

    explicit WebProfiles(ProfileMade profileMade = {}, QObject* parent = nullptr);
    ~WebProfiles() override;

    // The engine's default profile, which the engine owns: a handle that deletes nothing.
    static Profile normal();
    // The anonymous profile of a site (see SitePartition::siteOf) made when there is none; the empty
    // site is that of a page that shows nothing yet. Its requests follow guard from now on.
    Profile anonymous(std::shared_ptr<const RequestGuard> guard, const QString& site = QString());
    // What a page made ahead in a new anonymous profile asks of the proxy, which the relay answers
    // itself (RedirectRelay::warmUpTarget): none by default.
    void setWarmUpTarget(const QUrl& target) { m_warmUpTarget = target; }
    static QUrl warmUpTargetOf(const QWebEngineProfile* profile);
    // How many site partitions there are now, and whether profile is one of them.
    int anonymousPartitions() const { return int(m_partitions.size()); }
    bool isAnonymous(const QWebEngineProfile* profile) const;

    // Anonymous windows say when they start and stop being anonymous: when none is left, the next one
    // gets a new profile.
    void anonymousWindowOpened();
    void anonymousWindowClosed();
    int anonymousWindows() const { return m_anonymousWindows; }

    // Forgets the anonymous visits at once: the cookies and the cache of every partition go now, and
    // every anonymous window's next navigation starts a page of a new, empty profile.
    void forgetAnonymousVisits();

    // A page of the normal profile that an anonymous window keeps on view until its next navigation:
    // its own requests are guarded by the page, and from now on what a worker of its site starts
    // (a service worker registered before the switch) is decided by the guard too, and counted in the
    // view's tally (countRequestsOf). guardOf gives the view's guard while its window is in Anonymous
    // Surf, nullptr once it left.
    void guardWorkersOfNormalPage(QWebEngineView* view, std::function<const RequestGuard*()> guardOf);

    // What the guard decides for the anonymous pages of view is counted in tally, as long as both
    // live. A request counts for the page whose top document it was made for.
    void countRequestsOf(QWebEngineView* view, std::weak_ptr<RequestTally> tally);

signals:
    // forgetAnonymousVisits gave every partition up: what a window keeps of them goes too.
    void anonymousVisitsForgotten();

private:
    void dropAnonymous();
    // The tally of the anonymous page whose top document is at that address, or of a view; else null.
    RequestTally* tallyOf(const QUrl& topDocument);
    RequestTally* tallyOfView(const QWebEngineView* view);
    void forgetGoneCountedViews();

    struct CountedView {
        QPointer<QWebEngineView> view;
        std::weak_ptr<RequestTally> tally;
    };
    QList<CountedView> m_countedViews;

    ProfileMade m_profileMade;
    QUrl m_warmUpTarget;
    struct Partition {
        Profile profile;
        AnonymousGuard* guard = nullptr; // owned by the profile
    };
    QHash<QString, Partition> m_partitions; // by site
    int m_anonymousWindows = 0;
    StaleNormalPageGuard* m_staleNormalPages = nullptr;
};
