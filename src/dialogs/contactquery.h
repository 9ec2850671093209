#pragma once

#include <QString>
#include <QUrl>

class SiteAddress;

// The address of the question sent to support: "/faq/index.php" on the maker's site with the keys
// action=savequestion, username, usermail, rubrik=1 and content, in that order. Each typed text is
// percent-encoded as a query value (UTF-8), so that "&", "=", "#" or "+" in it cannot add or change
// keys, and line breaks travel as %0A.
QUrl contactQueryUrl(const SiteAddress& site, const QString& name, const QString& mail,
                     const QString& message);
