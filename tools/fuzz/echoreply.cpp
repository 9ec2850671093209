// Packets read from a raw ICMP socket: anyone on the network can send them.
#include "fuzzinput.h"
#include "nettools/icmpecho.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    quint32 destination;
    quint16 identifier;
    quint16 sequence;
    std::memcpy(&destination, data, 4);
    std::memcpy(&identifier, data + 4, 2);
    std::memcpy(&sequence, data + 6, 2);
    const QByteArray packet = fuzz::bytes(data + 8, size - 8);
    const std::optional<EchoAnswer> answer = parseEchoReply(packet, destination, identifier, sequence);
    if (answer && answer->roundTripMs != 0)
        std::abort();
    return 0;
}
