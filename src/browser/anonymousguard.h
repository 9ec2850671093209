#pragma once

#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <functional>
#include <memory>

class RequestGuard;
class RequestTally;

// Applies the request guard to every request of the page or profile it is set on (with
// setUrlRequestInterceptor): passes, sends through the proxy or blocks. On a profile it also decides
// what belongs to no page: service and shared workers. The engine calls it on the window's thread.
class AnonymousGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    AnonymousGuard(std::shared_ptr<const RequestGuard> guard, QObject* parent);
    ~AnonymousGuard() override;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    // What the guard decides about info, done to it, and counted in tally when there is one.
    static void apply(const RequestGuard& guard, QWebEngineUrlRequestInfo& info,
                      RequestTally* tally = nullptr);
    // The tally of the page whose top document is at the given address (a request's first party),
    // or null: the requests this guard decides are counted there.
    using TallyFinder = std::function<RequestTally*(const QUrl& topDocument)>;
    void setTallyFinder(TallyFinder finder) { m_tallyOf = std::move(finder); }
    // What a user calls a request of that type ("image", "script", "WebSocket"...).
    static QString kindName(QWebEngineUrlRequestInfo::ResourceType type);
    const RequestGuard& guard() const { return *m_guard; }
    // The rule for the requests from now on.
    void setGuard(std::shared_ptr<const RequestGuard> guard);
    // A request for this path and query (RedirectRelay::warmUpTarget, with the run's secret) is the
    // warm-up of a page made ahead: decided by the rule as any, counted for no page.
    void setWarmUpTarget(const QUrl& target) { m_warmUpTarget = target; }

    // Runs at the creation of every document of an anonymous page, in every frame, before the page's
    // own scripts: takes WebRTC and WebTransport away, since their UDP traffic cannot go through a web
    // proxy and would leave from the user's own addresses.
    static QString noDirectSessionsScript();

private:
    bool isWarmUp(const QUrl& url) const;

    std::shared_ptr<const RequestGuard> m_guard;
    QUrl m_warmUpTarget;
    TallyFinder m_tallyOf;
};
