#include "anonymity/systemproxy.h"

#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QRegularExpression>
#include <QUrl>

namespace {
// Only what host names, addresses and ports are made of goes into the script.
bool plain(const QString& text) {
    // Neither a quote nor a backslash matches, so a name cannot end the quoted string that
    // scriptRules() puts it in. Empty text fails as well.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._\\-\\[\\]:*]+$"));
    return plain.match(text).hasMatch();
}

SystemProxy::Place placeOf(const QString& value) {
    if (value.trimmed().isEmpty())
        return {};
    QString text = value.trimmed();
    // Without a scheme, QUrl would read the name in "proxy.example:3128" as the scheme. With it,
    // the result is host proxy.example and port 3128; a value without a port gets 80.
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    const QUrl url(text);
    // A proxy spoken to over http only; socks and others are left to the engine's defaults.
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty() || !plain(url.host()))
        return {};
    return {url.host(), url.port(80)};
}

QString firstOf(const QProcessEnvironment& environment, const char* lower, const char* upper) {
    const QString value = environment.value(QLatin1String(lower));
    // A lower-case variable that is set but empty counts as missing, so the upper-case one is
    // used.
    return value.isEmpty() ? environment.value(QLatin1String(upper)) : value;
}

QByteArray proxy(const SystemProxy::Place& place) {
    // QUrl gives an IPv6 host without brackets, and the port needs them to stand apart: host
    // fd00::1 with port 3128 becomes "PROXY [fd00::1]:3128".
    const QString host = place.host.contains(QLatin1Char(':')) && !place.host.startsWith(QLatin1Char('['))
                             ? QLatin1Char('[') + place.host + QLatin1Char(']')
                             : place.host;
    return "\"PROXY " + host.toLatin1() + ':' + QByteArray::number(place.port) + '"';
}
} // namespace

SystemProxy SystemProxy::fromEnvironment(const QProcessEnvironment& environment) {
    SystemProxy proxy;
    proxy.http = placeOf(firstOf(environment, "http_proxy", "HTTP_PROXY"));
    proxy.https = placeOf(firstOf(environment, "https_proxy", "HTTPS_PROXY"));
    for (QString entry :
         firstOf(environment, "no_proxy", "NO_PROXY").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        entry = entry.trimmed().toLower();
        // Turns "*.corp.example" into ".corp.example", the form for sub-domains only. A lone "*"
        // does not start with "*." and stays as it is.
        if (entry.startsWith(QLatin1String("*.")))
            entry.remove(0, 1);
        if (!entry.isEmpty() && plain(entry))
            proxy.bypass.append(entry);
    }
    return proxy;
}

SystemProxy SystemProxy::ofThisSystem() {
    SystemProxy proxy = fromEnvironment(QProcessEnvironment::systemEnvironment());
    // One variable is enough to settle it: with only http_proxy set, https stays without a proxy
    // and the desktop is not asked. Otherwise the desktop fills in the places, while a bypass list
    // from the environment stays in force.
    if (proxy.isSet())
        return proxy;
    // The desktop's setting, as Qt reads it for an address that no bypass list names.
    for (const char* scheme : {"http", "https"}) {
        const QUrl sample(QStringLiteral("%1://varlo.invalid/").arg(QLatin1String(scheme)));
        // The first plain HTTP proxy in Qt's list is taken; entries of other types, such as SOCKS
        // or no proxy, are passed over.
        for (const QNetworkProxy& found :
             QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(sample))) {
            if (found.type() != QNetworkProxy::HttpProxy || !plain(found.hostName()))
                continue;
            (QLatin1String(scheme) == QLatin1String("http") ? proxy.http : proxy.https) = {found.hostName(),
                                                                                           found.port()};
            break;
        }
    }
    return proxy;
}

SystemProxy::Place SystemProxy::placeFor(const QString& scheme, const QString& host) const {
    // Any scheme other than "https" gets the http place.
    const Place& place = scheme == QLatin1String("https") ? https : http;
    if (!place.isSet())
        return {};
    // This machine is never reached through a proxy (as the engine does it).
    QString bare = host;
    // QHostAddress does not read the bracketed form, so [::1] must lose its brackets to be known
    // as loopback. A host name gives a null address there, which is not loopback, and no lookup
    // takes place.
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(bare).isLoopback())
        return {};
    const QString name = host.toLower();
    for (const QString& entry : bypass) {
        if (entry == QLatin1String("*"))
            return {};
        // The added dot keeps the match on whole labels: "corp.example" covers itself and
        // a.corp.example but not mycorp.example. An entry ".corp.example" leaves out corp.example
        // itself.
        if (entry.startsWith(QLatin1Char('.')) ? name.endsWith(entry)
                                               : (name == entry || name.endsWith(QLatin1Char('.') + entry)))
            return {};
    }
    return place;
}

QByteArray SystemProxy::scriptRules() const {
    QByteArray rules;
    // The first return reached decides, so the bypass tests must precede the proxy statements.
    for (const QString& entry : bypass) {
        const QByteArray text = entry.toLatin1();
        if (entry == QLatin1String("*"))
            rules += "    return \"DIRECT\";\n";
        else if (entry.startsWith(QLatin1Char('.')))
            rules += "    if (dnsDomainIs(host, \"" + text + "\"))\n        return \"DIRECT\";\n";
        else
            rules += "    if (host == \"" + text + "\" || dnsDomainIs(host, \"." + text +
                     "\"))\n        return \"DIRECT\";\n";
    }
    if (http.isSet())
        rules += "    if (url.substring(0, 7) == \"http://\")\n        return " + proxy(http) + ";\n";
    if (https.isSet())
        rules += "    if (url.substring(0, 8) == \"https://\")\n        return " + proxy(https) + ";\n";
    // Closes the list for whatever matched nothing above, including a scheme whose place is unset.
    rules += "    return \"DIRECT\";\n";
    return rules;
}

namespace {
// The program's own fetches that honour the computer's proxy take it by the same rules as the engine.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    // Holds its own copy, because the factory can outlive the SystemProxy it was made from.
    explicit SystemProxyFactory(SystemProxy proxy) : m_proxy(std::move(proxy)) {}
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        const SystemProxy::Place place = m_proxy.placeFor(query.protocolTag(), query.peerHostName());
        // Qt expects at least one entry in the answer, so a direct connection is stated as
        // NoProxy.
        if (!place.isSet())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return {QNetworkProxy(QNetworkProxy::HttpProxy, place.host, quint16(place.port))};
    }

private:
    const SystemProxy m_proxy;
};
} // namespace

QNetworkProxyFactory* SystemProxy::makeFactory() const {
    return new SystemProxyFactory(*this);
}
