#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <stdexcept>

// Outcome codes of one echo, numbered like the classic ICMP echo service so that callers can map
// them with the same table everywhere.
namespace IcmpStatus {
constexpr quint32 Success = 0;
constexpr quint32 BufferTooSmall = 11001;
constexpr quint32 DestinationNetUnreachable = 11002;
constexpr quint32 DestinationHostUnreachable = 11003;
constexpr quint32 DestinationProtocolUnreachable = 11004;
constexpr quint32 DestinationPortUnreachable = 11005;
constexpr quint32 NoResources = 11006;
constexpr quint32 BadOption = 11007;
constexpr quint32 PacketTooBig = 11009;
constexpr quint32 TimedOut = 11010;
constexpr quint32 BadRoute = 11012;
constexpr quint32 TtlExpiredTransit = 11013;
constexpr quint32 TtlExpiredReassembly = 11014;
constexpr quint32 ParameterProblem = 11015;
constexpr quint32 SourceQuench = 11016;
constexpr quint32 BadDestination = 11018;
constexpr quint32 GeneralFailure = 11050;
} // namespace IcmpStatus

// What came back for one echo request: the status, the round trip in whole milliseconds and the
// address (network byte order) of whoever answered.
struct EchoAnswer {
    quint32 status = IcmpStatus::Success;
    quint32 roundTripMs = 0;
    quint32 replyAddress = 0;
};

// Thrown when this process may open neither kind of ICMP socket, so no echo can ever be sent.
class IcmpUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What one packet read from a raw ICMP socket (a whole IPv4 packet) says about the echo request we
// sent to destination (network byte order) with identifier and sequence: an echo reply or an ICMP
// error quoting that request gives its status and the sender's address (roundTripMs left 0); any
// other packet, short or malformed ones included, gives nothing.
std::optional<EchoAnswer> parseEchoReply(const QByteArray& packet, quint32 destination, quint16 identifier,
                                         quint16 sequence);

// One ICMP echo request and its first answer. Uses an unprivileged ICMP datagram socket where
// net.ipv4.ping_group_range lets this user have one, else a raw socket (CAP_NET_RAW). Only answers
// to our own request count: the identifier and sequence number must match, so another program's
// ping or trace on the same machine never passes for ours. Each call opens and closes its socket.
class IcmpEcho {
public:
    enum class SocketKind { None, Datagram, Raw };

    // Sends payload to destination (network byte order) with the given time-to-live (1..255) and
    // waits at most timeLimitMs (0..32767) for the answer. Gives nothing when no socket could be
    // had for want of resources; throws IcmpUnavailable when the user has no right to either socket.
    static std::optional<EchoAnswer> send(quint32 destination, int timeLimitMs, int timeToLive,
                                          const QByteArray& payload);

    // Which socket Send would use in this network namespace, for diagnostics and tests.
    static SocketKind availableKind();
};
