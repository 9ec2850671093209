#include "anonymity/requestguard.h"

#include "anonymity/proxyaddressing.h"

namespace {
// Schemes that reach no site: the page's own data and the local machine.
bool isLocalScheme(const QString& scheme) {
    // The comparison is case-sensitive, so the scheme must arrive in lower case, as decide()
    // passes it.
    static const QStringList local = {QStringLiteral("about"),  QStringLiteral("blob"),
                                      QStringLiteral("data"),   QStringLiteral("file"),
                                      QStringLiteral("qrc"),    QStringLiteral("filesystem"),
                                      QStringLiteral("chrome"), QStringLiteral("chrome-error")};
    return local.contains(scheme);
}

bool isWebScheme(const QString& scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int defaultPort(const QString& scheme) {
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return 443;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return 80;
    return -1;
}
} // namespace

RequestGuard::RequestGuard(const StartupValues& values, const QString& siteRoot) {
    for (const QString& text : {values.proxyPrefix, values.redirectPlain, values.redirectSecure,
                                values.redirectFreePlain, values.redirectFreeSecure, siteRoot}) {
        if (!isWebAddress(text))
            continue;
        const Endpoint endpoint = endpointOf(QUrl(text.trimmed()));
        // Several prefixes on one host and port leave a single entry.
        if (!isTrusted(endpoint))
            m_trusted.append(endpoint);
    }
    // While the prefix stays empty, decide() blocks other web addresses with NoProxy; they do not
    // fall back to a direct request.
    if (isWebAddress(values.proxyPrefix))
        m_proxyPrefix = values.proxyPrefix.trimmed();
}

RequestGuard::Endpoint RequestGuard::endpointOf(const QUrl& url) {
    // QUrl gives the host in lower case, IPv6 without brackets and IPv4 in dotted form.
    return {url.host(), url.port(defaultPort(url.scheme()))};
}

bool RequestGuard::isTrusted(const Endpoint& endpoint) const {
    for (const Endpoint& trusted : m_trusted)
        if (trusted.port == endpoint.port && trusted.host == endpoint.host)
            return true;
    return false;
}

RequestGuard::Decision RequestGuard::decide(const QUrl& url, Kind kind) const {
    // Tested before the address, so such a worker is blocked even when a trusted place serves it.
    if (kind == Kind::DetachedWorker)
        return {Verdict::Block, {}, Reason::DetachedWorker};
    // An empty Decision is a block with NotAnAddress, so an unusable address fails closed.
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (isLocalScheme(scheme))
        return {Verdict::Pass, {}, Reason::LocalData};
    const bool web = isWebScheme(scheme);
    const bool socket = scheme == QLatin1String("ws") || scheme == QLatin1String("wss");
    if (!web && !socket)
        return {Verdict::Block, {}, Reason::NoWebScheme};
    if (url.host().isEmpty())
        return {};
    // Must come before the rewriting below, or an address already at the proxy would get the
    // prefix a second time.
    if (isTrusted(endpointOf(url)))
        return {Verdict::Pass, {}, Reason::TrustedPlace};
    if (!web)
        return {Verdict::Block, {}, Reason::WebSocket};
    const QUrl proxied = proxiedAddress(url);
    if (!proxied.isValid() || proxied.isEmpty())
        return {Verdict::Block, {}, Reason::NoProxy};
    return {Verdict::ThroughProxy, proxied, Reason::OtherSite};
}

QString RequestGuard::whyBlocked(Reason reason) {
    switch (reason) {
    case Reason::NotAnAddress:
        return QStringLiteral("not a usable address");
    case Reason::DetachedWorker:
        return QStringLiteral("a service or shared worker would run on after the page, unguarded");
    case Reason::NoWebScheme:
        return QStringLiteral("a web proxy cannot carry this kind of address");
    case Reason::WebSocket:
        return QStringLiteral("a web proxy cannot carry a WebSocket");
    case Reason::NoProxy:
        return QStringLiteral("there is no proxy to send it through");
    case Reason::LocalData:
    case Reason::TrustedPlace:
    case Reason::OtherSite:
        break;
    }
    return QString();
}

QUrl RequestGuard::proxyServer() const {
    if (m_proxyPrefix.isEmpty())
        return QUrl();
    return QUrl(m_proxyPrefix)
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QUrl RequestGuard::proxiedAddress(const QUrl& url) const {
    if (m_proxyPrefix.isEmpty())
        return QUrl();
    const QString scheme = url.scheme().toLower();
    // "//host[:port]/path[?query]", as the engine encoded it.
    const QString rest =
        url.toString(QUrl::FullyEncoded | QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::RemoveFragment)
            .mid(2);
    const QString httpSegment = QStringLiteral("/http/");
    if (scheme == QLatin1String("http"))
        return QUrl(m_proxyPrefix + rest);
    if (m_proxyPrefix.endsWith(httpSegment, Qt::CaseInsensitive))
        return QUrl(m_proxyPrefix.left(m_proxyPrefix.size() - httpSegment.size()) +
                    QStringLiteral("/https/") + rest);
    return QUrl(m_proxyPrefix + scheme + QStringLiteral("://") + rest);
}
