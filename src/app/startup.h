#pragma once

#include <QString>
#include <QStringList>

#include "core/startupvalues.h"

class SiteAddress;

namespace Startup {

// The CGI proxy used until the maker's site names another; it lies on a host other than the site.
QString builtInProxyPrefix();

// Splits the argument text into at most 10 words (spaces and tabs separate); slot 0 is empty.
QStringList commandLineWords(const QString& argumentText);
// The words that name something to open, in order: http, https and file URLs (any letter case), and
// paths of existing files (made absolute). Everything else ("reduit" among them) is left out.
QStringList addressesToOpen(const QStringList& words);

// True when a word is exactly "reduit".
bool wantsReducedStart(const QStringList& words);

// True when versionText reads as a number greater than current (blanks around it are allowed;
// a "." or the user's own decimal separator both work).
bool isNewerVersion(const QString& versionText, int current);

// The addresses that depend on the site alone.
void setSiteAddresses(StartupValues& values, const SiteAddress& site);

// Reads the stored proxy prefix (scrambled), falling back to the built-in one when the store holds
// nothing or something that does not unscramble into 8-bit codes.
QString readStoredProxyPrefix();

// Adopts remote when it is an http(s) address and differs from values.proxyPrefix (exact comparison):
// the new prefix is held and stored scrambled. Gives true when it was adopted. Any other text (empty,
// an error page, a javascript: address) is refused, and so is every text while the user's own proxy
// is in use.
bool adoptRemoteProxyPrefix(StartupValues& values, const QString& remote);

// A fetched text that must be an address (a redirect prefix, the message address): itself when it
// is an http(s) address, else the empty text, as when it could not be fetched.
QString addressOrEmpty(const QString& text);

// The user's own proxy prefix, one of the preferences: empty when none is set (or the stored text
// is not an http(s) address). Setting an empty text removes it, so the maker's proxy is used again.
QString readOwnProxyPrefix();
void storeOwnProxyPrefix(const QString& prefix);

// Puts the proxy prefix in use into values: own (when not empty) or else the stored one.
void chooseProxyPrefix(StartupValues& values, const QString& own);

} // namespace Startup
