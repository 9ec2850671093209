#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QNetworkProxyFactory;

// The proxy this computer asks programs to use: the http_proxy, https_proxy and no_proxy variables
// (upper case too), or else the desktop's proxy setting. The engine is pointed at the redirect relay
// by a script of our own, which would otherwise send every other request direct; the script and the
// relay hand them to this proxy instead.
struct SystemProxy {
    struct Place {
        QString host; // empty: none
        int port = 0;
        bool isSet() const { return !host.isEmpty() && port > 0; }
    };
    Place http;
    Place https;
    // Hosts reached direct: a name (also its sub-domains), ".name" (only its sub-domains), or "*" (all).
    QStringList bypass;

    static SystemProxy fromEnvironment(const QProcessEnvironment& environment);
    // The environment's proxy when it names one, else the desktop's (Qt's system proxy query).
    static SystemProxy ofThisSystem();

    bool isSet() const { return http.isSet() || https.isSet(); }
    // The proxy for an address with scheme ("http" or "https") at host; none when bypassed or unset,
    // and none for this machine (localhost, loopback addresses).
    Place placeFor(const QString& scheme, const QString& host) const;
    // The proxy auto-configuration statements for a request not relayed: a "return" for every case,
    // in JavaScript over the variables url and host. Names no name server (no dnsResolve, no isInNet).
    QByteArray scriptRules() const;
    // A proxy factory by these rules, for one QNetworkAccessManager (setProxyFactory takes it over).
    // Never install it application-wide (QNetworkProxyFactory::setApplicationProxyFactory), nor set an
    // application proxy: the web engine reads QNetworkProxyFactory::usesSystemConfiguration(), and
    // once that is false it takes QNetworkProxy::applicationProxy() for every request of every
    // profile and drops its own proxy flags, the redirect relay's script among them.
    QNetworkProxyFactory* makeFactory() const;
};
