#pragma once

#include <QString>
#include <QStringList>

#include "app/startupvalues.h"

class SiteAddress;

namespace Startup {

// The CGI proxy used until the maker's site names another; it lies on a host other than the site.
QString BuiltInProxyPrefix();

// Splits the argument text into at most 10 words (spaces and tabs separate); slot 0 is empty.
QStringList CommandLineWords(const QString& argumentText);
// True when a word is exactly "reduit".
bool WantsReducedStart(const QStringList& words);

// True when versionText reads as a number greater than current (blanks around it are allowed;
// a "." or the user's own decimal separator both work).
bool IsNewerVersion(const QString& versionText, int current);

// The addresses that depend on the site alone.
void SetSiteAddresses(StartupValues& values, const SiteAddress& site);

// Reads the stored proxy prefix (scrambled), falling back to the built-in one when the store holds
// nothing or something that does not unscramble into 8-bit codes.
QString ReadStoredProxyPrefix();

// Adopts remote when it is not empty and differs from values.ProxyPrefix (exact comparison): the new
// prefix is held and stored scrambled. Gives true when it was adopted.
bool AdoptRemoteProxyPrefix(StartupValues& values, const QString& remote);

} // namespace Startup
