#pragma once

#include <QString>

// Process-wide values prepared by the start-up sequence before the first main window exists.
// Read-only for the rest of the run.
struct StartupValues {
    QString anonRedirectUrl; // site + "/browser/verif/go_on_eng_free.php?OU="
    QString oldProxyPrefix;  // site + "/cgi-bin/proxy/v2/nph-proxy.cgi", stripped from typed text
    QString proxyPrefix;     // CGI proxy prefix, the bare address is appended to it
    // The prefix is the user's own proxy (--proxy-prefix): anonymous addresses all take the direct
    // form through it, and the site's prefix never replaces it.
    bool usesOwnProxy = false;
    QString makersProxyPrefix; // the maker's prefix, in use when the user has none of their own
    QString redirectPlain;
    QString redirectSecure;
    QString redirectFreePlain;
    QString redirectFreeSecure;
    QString versionText = QStringLiteral("0");
    int currentVersion = 9;
    bool newVersion = false;
    QString messageText;
    QString messageUrl;
    bool startReduced = false;
};
