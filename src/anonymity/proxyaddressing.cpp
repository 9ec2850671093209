#include "anonymity/proxyaddressing.h"

#include <QUrl>

QString ReplaceAll(const QString& text, const QString& search, const QString& replacement) {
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

bool IsWebAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString MakeBareAddress(const QString& address) {
    return ReplaceAll(address, QStringLiteral("http://"), QString());
}

QString RemoveOldProxyPrefix(const StartupValues& values, const QString& typed) {
    return ReplaceAll(typed, values.OldProxyPrefix, QString());
}

QString MakeRedirectAddress(const StartupValues& values, const QString& bare) {
    // "/" and ":" are legal inside a query value and keep the address readable; everything that
    // could end the value or be read differently by the page ("&", "#", "+", "%", space) is encoded.
    return values.AnonRedirectUrl + QString::fromLatin1(QUrl::toPercentEncoding(bare, "/:"));
}

QString MakeProxyAddress(const StartupValues& values, const QString& bare) {
    return values.ProxyPrefix + bare;
}

QString MakeDisplayAddress(const StartupValues& values, const QString& location) {
    const QString https = QStringLiteral("https://");
    const std::pair<const QString&, QString> steps[] = {
        {values.ProxyPrefix, QString()},       {values.RedirectPlain, QString()},
        {values.RedirectFreePlain, QString()}, {values.RedirectSecure, https},
        {values.RedirectFreeSecure, https},
    };
    QString shown = location;
    for (const auto& [prefix, replacement] : steps)
        shown = ReplaceAll(shown, prefix, replacement); // empty prefix: ReplaceAll leaves it alone
    shown = ReplaceAll(shown, QStringLiteral("http://"), QString());
    return ReplaceAll(shown, QStringLiteral("file:///"), QStringLiteral("-> Local: "));
}

TypedTarget WhatTypedTextOpens(const QString& typed, bool anonymous, bool viaProxyPrefix,
                               const StartupValues& values) {
    const QString shown = RemoveOldProxyPrefix(values, typed);
    if (!anonymous)
        return {shown, shown};
    const QString bare = MakeBareAddress(shown);
    // The user's own proxy is reached directly; the site's redirect page would pick the maker's.
    return {shown, viaProxyPrefix || values.UsesOwnProxy ? MakeProxyAddress(values, bare)
                                                         : MakeRedirectAddress(values, bare)};
}
