#pragma once

#include <QString>

// Process-wide values prepared by the start-up sequence before the first main window exists.
// Read-only for the rest of the run.
struct StartupValues {
    QString AnonRedirectUrl; // site + "/browser/verif/go_on_eng_free.php?OU="
    QString OldProxyPrefix;  // site + "/cgi-bin/proxy/v2/nph-proxy.cgi", stripped from typed text
    QString ProxyPrefix;     // CGI proxy prefix, the bare address is appended to it
    // The prefix is the user's own proxy (--proxy-prefix): anonymous addresses all take the direct
    // form through it, and the site's prefix never replaces it.
    bool UsesOwnProxy = false;
    QString RedirectPlain;
    QString RedirectSecure;
    QString RedirectFreePlain;
    QString RedirectFreeSecure;
    QString VersionText = QStringLiteral("0");
    int CurrentVersion = 9;
    bool NewVersion = false;
    QString MessageText;
    QString MessageUrl;
    bool StartReduced = false;
};
