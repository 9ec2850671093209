#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include "core/startupvalues.h"

// The rule that keeps an anonymous page from reaching any site but through the proxy. Every request
// of such a page (its frames and workers, main frame and resources alike) is decided here: requests
// for the proxies or the maker's site pass, other web requests are sent through the proxy in the
// direct proxy form, and what cannot go through a web proxy (WebSocket, other network schemes,
// workers that would outlive the page's guard) is blocked. Local schemes (file, data, blob, about)
// pass: they reach no site. Pure logic: the engine adapter in browser/ only applies the decision.
class RequestGuard {
public:
    enum class Verdict { Pass, ThroughProxy, Block };
    // Why the guard decided as it did.
    enum class Reason {
        LocalData,      // passes: the page's own data or the local machine, no site
        TrustedPlace,   // passes: a proxy or the maker's site
        OtherSite,      // through the proxy
        NotAnAddress,   // blocked from here on
        DetachedWorker, // a service or shared worker
        NoWebScheme,    // a kind of address a web proxy cannot carry
        WebSocket,      // a WebSocket to another site
        NoProxy,        // a web address, but no proxy prefix to send it through
    };
    struct Decision {
        Verdict verdict = Verdict::Block;
        QUrl proxied; // the address to load instead, with ThroughProxy
        Reason reason = Reason::NotAnAddress;
    };
    // Why a request was blocked, in words a user reads (empty for the reasons that do not block).
    static QString whyBlocked(Reason reason);
    // What the guard needs to know of a request besides its address.
    enum class Kind {
        Ordinary,
        // Service and shared workers run apart from the page, where its guard does not reach them.
        DetachedWorker,
    };

    // The proxies are the proxy prefix in use and the four redirect prefixes (where the redirect
    // page lands); siteRoot is the maker's web site. Texts that are no http(s) address are ignored.
    RequestGuard(const StartupValues& values, const QString& siteRoot);

    Decision decide(const QUrl& url, Kind kind = Kind::Ordinary) const;

    // The direct proxy form of a web address: the proxy prefix followed by the address without
    // "http://", its user name, password and fragment. An https address goes to the prefix's https
    // form when the prefix ends in the usual "/http/" segment. Empty when there is no usable prefix.
    QUrl proxiedAddress(const QUrl& url) const;
    // The proxy server of the prefix ("http://proxy.example:8080"); empty when there is none.
    QUrl proxyServer() const;

    // A place that requests go to: the host as QUrl gives it (lower case, IPv6 without brackets).
    struct Endpoint {
        QString host;
        int port = -1;
    };
    // The places whose requests pass: host and port together.
    QList<Endpoint> trustedPlaces() const { return m_trusted; }
    bool trusts(const QString& host, int port) const { return isTrusted({host, port}); }

private:
    static Endpoint endpointOf(const QUrl& url);
    bool isTrusted(const Endpoint& endpoint) const;

    QList<Endpoint> m_trusted;
    QString m_proxyPrefix;
};
