#pragma once

#include <QString>

#include "core/startupvalues.h"

// The address forms of anonymous surfing: a typed address becomes a redirect or proxy address, and
// the address of a page that came back through the proxy becomes the plain address shown in the box.
// Pure text functions; nothing here touches the network or a widget.

// Replaces every occurrence of search in text, compared without regard to case, scanning left to
// right and resuming right after each inserted replacement, so a replacement is never searched again
// and an occurrence that a removal forms before the resume position stays. An empty search text
// gives text unchanged.
QString replaceAll(const QString& text, const QString& search, const QString& replacement);

// True when text (blanks around it aside) is an http or https address with a host: the only kind of
// outside text that may become a proxy prefix, a redirect prefix or an address the program opens.
bool isWebAddress(const QString& text);

// The address with every "http://" removed, in any letter case.
QString makeBareAddress(const QString& address);

// A pasted address of the maker's older proxy loses that prefix (empty prefix: typed unchanged).
QString removeOldProxyPrefix(const StartupValues& values, const QString& typed);

// anonRedirectUrl followed by the bare address percent-encoded as a query value, so that "&", "#",
// "+", "%", spaces and non-ASCII letters reach the redirect page whole and cannot add or change keys.
QString makeRedirectAddress(const StartupValues& values, const QString& bare);

// proxyPrefix followed by the bare address as it is: CGI proxies take the address as a path.
QString makeProxyAddress(const StartupValues& values, const QString& bare);

// What text typed in the address bar opens: `shown` is the text as the box keeps it (an old proxy
// prefix taken off), `address` where the page goes. Normal Surf opens the text as typed; Anonymous
// Surf opens the bare address through the maker's redirect page, or straight through the proxy prefix
// when asked to (the open-URL dialog) or when the prefix is the user's own.
struct TypedTarget {
    QString shown;
    QString address;
};
TypedTarget whatTypedTextOpens(const QString& typed, bool anonymous, bool viaProxyPrefix,
                               const StartupValues& values);

// Typed text that is words to search for rather than an address: it starts with "?", holds a blank, or
// names no host an address could (no dot, and not "localhost" or an IP address). A scheme ("…://",
// "about:", "file:") or a local path ("/…", "~…") is always an address.
bool isSearchText(const QString& typed);
// The search engine's page for the words typed: "%s" in engineTemplate replaced by them, percent-
// encoded ("?" taken off the front). A template that is no web address with "%s" in it gives the
// default engine's page.
QString searchAddress(const QString& engineTemplate, const QString& typed);
// A web address with "%s" where the words go.
bool isSearchEngineTemplate(const QString& text);
inline constexpr const char* defaultSearchEngine = "https://duckduckgo.com/?q=%s";

// The page address as the address box shows it: proxy and plain redirect prefixes removed, secure
// redirect prefixes shown as "https://", no "http://", and "file:///" shown as "-> Local: ". A prefix
// that start-up could not fetch (empty) is skipped.
QString makeDisplayAddress(const StartupValues& values, const QString& location);
