#include "anonymity/proxyaddressing.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

QString replaceAll(const QString& text, const QString& search, const QString& replacement) {
    // An empty search text would match everywhere and never advance.
    if (search.isEmpty())
        return text;
    QString working = text;
    qsizetype start = 0;
    for (;;) {
        const qsizetype found = working.indexOf(search, start, Qt::CaseInsensitive);
        if (found < 0)
            return working;
        working.replace(found, search.size(), replacement);
        start = found + replacement.size();
    }
}

bool isWebAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString makeBareAddress(const QString& address) {
    return replaceAll(address, QStringLiteral("http://"), QString());
}

QString removeOldProxyPrefix(const StartupValues& values, const QString& typed) {
    return replaceAll(typed, values.oldProxyPrefix, QString());
}

QString makeRedirectAddress(const StartupValues& values, const QString& bare) {
    // "/" and ":" are legal inside a query value and keep the address readable; everything that
    // could end the value or be read differently by the page ("&", "#", "+", "%", space) is encoded.
    return values.anonRedirectUrl + QString::fromLatin1(QUrl::toPercentEncoding(bare, "/:"));
}

QString makeProxyAddress(const StartupValues& values, const QString& bare) {
    return values.proxyPrefix + bare;
}

QString makeDisplayAddress(const StartupValues& values, const QString& location) {
    const QString https = QStringLiteral("https://");
    const std::pair<const QString&, QString> steps[] = {
        {values.proxyPrefix, QString()},       {values.redirectPlain, QString()},
        {values.redirectFreePlain, QString()}, {values.redirectSecure, https},
        {values.redirectFreeSecure, https},
    };
    QString shown = location;
    for (const auto& [prefix, replacement] : steps)
        shown = replaceAll(shown, prefix, replacement); // empty prefix: replaceAll leaves it alone
    shown = replaceAll(shown, QStringLiteral("http://"), QString());
    return replaceAll(shown, QStringLiteral("file:///"), QStringLiteral("-> Local: "));
}

TypedTarget whatTypedTextOpens(const QString& typed, bool anonymous, bool viaProxyPrefix,
                               const StartupValues& values) {
    const QString shown = removeOldProxyPrefix(values, typed);
    if (!anonymous)
        return {shown, shown};
    const QString bare = makeBareAddress(shown);
    // The user's own proxy is reached directly; the site's redirect page would pick the maker's.
    return {shown, viaProxyPrefix || values.usesOwnProxy ? makeProxyAddress(values, bare)
                                                         : makeRedirectAddress(values, bare)};
}

bool isSearchText(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return false;
    if (text.startsWith(QLatin1Char('?')))
        return true;
    for (const QChar c : text)
        if (c.isSpace())
            return true;
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (scheme.match(text).hasMatch() || text.startsWith(QLatin1String("about:"), Qt::CaseInsensitive) ||
        text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) || text.startsWith(QLatin1Char('/')) ||
        text.startsWith(QLatin1Char('~')))
        return false;
    // The host: up to the path, query or fragment, without user info and port.
    QString host = text.section(QRegularExpression(QStringLiteral("[/?#]")), 0, 0);
    host = host.section(QLatin1Char('@'), -1);
    if (host.startsWith(QLatin1Char('[')))
        return !QHostAddress().setAddress(host.mid(1).section(QLatin1Char(']'), 0, 0));
    host = host.section(QLatin1Char(':'), 0, 0);
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress().setAddress(host))
        return false;
    return !host.contains(QLatin1Char('.'));
}

bool isSearchEngineTemplate(const QString& text) {
    return text.contains(QLatin1String("%s")) &&
           isWebAddress(QString(text).replace(QLatin1String("%s"), QLatin1String("x")));
}

QString searchAddress(const QString& engineTemplate, const QString& typed) {
    QString words = typed.trimmed();
    if (words.startsWith(QLatin1Char('?')))
        words = words.mid(1).trimmed();
    const QString usable = isSearchEngineTemplate(engineTemplate) ? engineTemplate.trimmed()
                                                                  : QString::fromLatin1(defaultSearchEngine);
    QString address = usable;
    return address.replace(QLatin1String("%s"), QString::fromLatin1(QUrl::toPercentEncoding(words)));
}
