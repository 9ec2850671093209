#pragma once

#include "nettools/resolver.h"

// Resolver over the C library: getaddrinfo limited to IPv4 for names, getnameinfo with NI_NAMEREQD
// for addresses. Every call asks afresh; nothing is cached.
class SystemResolver : public Resolver {
public:
    std::optional<quint32> addressOfName(const QByteArray& name) override;
    QByteArray nameOfAddress(quint32 networkOrderAddress) override;
};
