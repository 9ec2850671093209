#include "anonymity/requestguard.h"

#include "anonymity/proxyaddressing.h"

namespace {
// Schemes that reach no site: the page's own data and the local machine.
bool IsLocalScheme(const QString& scheme) {
    static const QStringList local = {QStringLiteral("about"),  QStringLiteral("blob"),
                                      QStringLiteral("data"),   QStringLiteral("file"),
                                      QStringLiteral("qrc"),    QStringLiteral("filesystem"),
                                      QStringLiteral("chrome"), QStringLiteral("chrome-error")};
    return local.contains(scheme);
}

bool IsWebScheme(const QString& scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int DefaultPort(const QString& scheme) {
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return 443;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return 80;
    return -1;
}
} // namespace

RequestGuard::RequestGuard(const StartupValues& values, const QString& siteRoot) {
    for (const QString& text : {values.ProxyPrefix, values.RedirectPlain, values.RedirectSecure,
                                values.RedirectFreePlain, values.RedirectFreeSecure, siteRoot}) {
        if (!IsWebAddress(text))
            continue;
        const Endpoint endpoint = EndpointOf(QUrl(text.trimmed()));
        if (!IsTrusted(endpoint))
            m_trusted.append(endpoint);
    }
    if (IsWebAddress(values.ProxyPrefix))
        m_proxyPrefix = values.ProxyPrefix.trimmed();
}

RequestGuard::Endpoint RequestGuard::EndpointOf(const QUrl& url) {
    // QUrl gives the host in lower case, IPv6 without brackets and IPv4 in dotted form.
    return {url.host(), url.port(DefaultPort(url.scheme()))};
}

bool RequestGuard::IsTrusted(const Endpoint& endpoint) const {
    for (const Endpoint& trusted : m_trusted)
        if (trusted.port == endpoint.port && trusted.host == endpoint.host)
            return true;
    return false;
}

RequestGuard::Decision RequestGuard::Decide(const QUrl& url, Kind kind) const {
    if (kind == Kind::DetachedWorker || !url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (IsLocalScheme(scheme))
        return {Verdict::Pass, {}};
    const bool web = IsWebScheme(scheme);
    const bool socket = scheme == QLatin1String("ws") || scheme == QLatin1String("wss");
    if ((!web && !socket) || url.host().isEmpty())
        return {};
    if (IsTrusted(EndpointOf(url)))
        return {Verdict::Pass, {}};
    if (!web)
        return {};
    const QUrl proxied = ProxiedAddress(url);
    if (!proxied.isValid() || proxied.isEmpty())
        return {};
    return {Verdict::ThroughProxy, proxied};
}

QUrl RequestGuard::ProxiedAddress(const QUrl& url) const {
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
