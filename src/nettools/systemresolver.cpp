#include "nettools/systemresolver.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

std::optional<quint32> SystemResolver::addressOfName(const QByteArray& name) {
    // A NUL inside the text would silently shorten the name the resolver sees.
    if (name.contains('\0'))
        return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    std::optional<quint32> address;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
            sockaddr_in in{};
            std::memcpy(&in, entry->ai_addr, sizeof in);
            address = in.sin_addr.s_addr;
            break;
        }
    }
    freeaddrinfo(found);
    return address;
}

QByteArray SystemResolver::nameOfAddress(quint32 networkOrderAddress) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = networkOrderAddress;
    char host[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&in), sizeof in, host, sizeof host, nullptr, 0,
                    NI_NAMEREQD) != 0)
        return {};
    return QByteArray(host);
}

// The interface's own accessor lives with the one implementation it hands out, so the interface
// knows nothing of it.
Resolver& Resolver::system() {
    // Stateless, so one shared instance is as good as a new one per call.
    static SystemResolver resolver;
    return resolver;
}
