#pragma once

#include <QString>
#include <QUrl>

// Where the maker's web site lives. Every remote resource, redirect, page and request of the
// program is addressed on this one host; --site / VARLO_SITE replace the built-in default.
class SiteAddress {
public:
    static constexpr const char* defaultRoot = "http://www.varlo.example";

    SiteAddress();
    explicit SiteAddress(const QUrl& root);

    // The root as "scheme://host[:port]" without a trailing slash.
    QString root() const { return m_root; }
    // The root followed by path ("/browser/eng/pub.html" and the like), as plain text.
    QString url(const QString& path) const { return m_root + path; }

    // True when text names a usable http(s) site root.
    static bool isUsable(const QUrl& url);

private:
    QString m_root;
};
