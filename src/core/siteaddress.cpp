/*
 * Reduces a given URL to a bare site root, or keeps the built-in one when the URL is unusable.
 */
#include "core/siteaddress.h"

SiteAddress::SiteAddress() : m_root(QString::fromLatin1(defaultRoot)) {}

// Delegating first puts the default in place, which an unusable root then leaves untouched.
SiteAddress::SiteAddress(const QUrl& root) : SiteAddress() {
    if (isUsable(root))
        m_root =
            root.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                .toString(QUrl::StripTrailingSlash);
}

bool SiteAddress::isUsable(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}
