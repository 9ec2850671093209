/*
 * Joins the typed texts and the fixed keys into one query on the site's address, encoding each
 * text separately so that the separators stay intact.
 */
#include "dialogs/contactquery.h"

#include "core/siteaddress.h"

namespace {
// "a&b c" becomes "a%26b%20c". The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
QString queryValue(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
} // namespace

QUrl contactQueryUrl(const SiteAddress& site, const QString& name, const QString& mail,
                     const QString& message) {
    QUrl url(site.url(QStringLiteral("/faq/index.php")));
    // Already encoded: StrictMode keeps every escape as it is.
    url.setQuery(QStringLiteral("action=savequestion&username=") + queryValue(name) +
                     QStringLiteral("&usermail=") + queryValue(mail) + QStringLiteral("&rubrik=1&content=") +
                     queryValue(message),
                 QUrl::StrictMode);
    return url;
}
