#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// The name services behind the network tools: the only place where a host name meets the system
// resolver. Addresses travel as the four octets in written order (network byte order), so that
// nothing above this layer depends on the machine's byte order. Tests replace this layer, and only
// this one, when they must not depend on the machine's resolver.
class Resolver {
public:
    virtual ~Resolver() = default;

    // The first IPv4 address the resolver lists for name, or nothing when the name is unknown.
    virtual std::optional<quint32> addressOfName(const QByteArray& name) = 0;
    // The official host name of the IPv4 address, or an empty text when it has none.
    virtual QByteArray nameOfAddress(quint32 networkOrderAddress) = 0;

    // The resolver of this machine (getaddrinfo / getnameinfo); it keeps no state between calls.
    static Resolver& system();
};
