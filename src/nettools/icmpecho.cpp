#include "nettools/icmpecho.h"

#include <QRandomGenerator>

#include <cerrno>
#include <chrono>
#include <cstring>
// The C library's headers first: the kernel's then leave out what the C library already defines.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <linux/errqueue.h>
#include <linux/icmp.h>

namespace {

// ICMP message types and codes that matter here (RFC 792).
constexpr quint8 kEchoReply = 0;
constexpr quint8 kDestinationUnreachable = 3;
constexpr quint8 kSourceQuench = 4;
constexpr quint8 kEchoRequest = 8;
constexpr quint8 kTimeExceeded = 11;
constexpr quint8 kParameterProblem = 12;
constexpr int kHeaderSize = 8;
// Unrelated ICMP traffic seen on a raw socket is skipped; the deadline ends the wait, and this
// count makes sure even a flood cannot keep the loop going any longer.
constexpr int kMostPacketsPerWait = 100000;

using Clock = std::chrono::steady_clock;

class Socket {
public:
    Socket(int fd, IcmpEcho::SocketKind kind) : m_fd(fd), m_kind(kind) {}
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }
    IcmpEcho::SocketKind kind() const { return m_kind; }

private:
    int m_fd;
    IcmpEcho::SocketKind m_kind;
};

// Opens the datagram socket when allowed, else the raw one. The errno of the raw attempt tells a
// missing right (EPERM, EACCES) from a passing shortage (descriptors, memory).
int openSocket(IcmpEcho::SocketKind& kind, int& error) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) {
        kind = IcmpEcho::SocketKind::Datagram;
        return fd;
    }
    fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0) {
        kind = IcmpEcho::SocketKind::Raw;
        return fd;
    }
    error = errno;
    kind = IcmpEcho::SocketKind::None;
    return -1;
}

quint16 checksum(const QByteArray& data) {
    quint32 sum = 0;
    const auto* bytes = reinterpret_cast<const quint8*>(data.constData());
    const qsizetype size = data.size();
    for (qsizetype i = 0; i + 1 < size; i += 2)
        sum += (quint32(bytes[i]) << 8) | bytes[i + 1];
    if (size % 2 != 0)
        sum += quint32(bytes[size - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

quint16 readBig16(const quint8* p) {
    return quint16((p[0] << 8) | p[1]);
}

void writeBig16(char* p, quint16 value) {
    p[0] = char(value >> 8);
    p[1] = char(value & 0xFF);
}

quint32 statusOfUnreachableCode(quint8 code) {
    switch (code) {
    case 0:
    case 6:
    case 9:
    case 11:
        return IcmpStatus::DestinationNetUnreachable;
    case 2:
        return IcmpStatus::DestinationProtocolUnreachable;
    case 3:
        return IcmpStatus::DestinationPortUnreachable;
    case 4:
        return IcmpStatus::PacketTooBig;
    case 5:
        return IcmpStatus::BadRoute;
    default:
        return IcmpStatus::DestinationHostUnreachable;
    }
}

// Status of an ICMP error message of the given type and code; 0 for types that say nothing about
// our echo (redirects and the like), which are skipped.
quint32 statusOfError(quint8 type, quint8 code) {
    switch (type) {
    case kDestinationUnreachable:
        return statusOfUnreachableCode(code);
    case kTimeExceeded:
        return code == 0 ? IcmpStatus::TtlExpiredTransit : IcmpStatus::TtlExpiredReassembly;
    case kParameterProblem:
        return IcmpStatus::ParameterProblem;
    case kSourceQuench:
        return IcmpStatus::SourceQuench;
    default:
        return 0;
    }
}

// Status of a local failure to send (no route, not allowed to broadcast, ...).
quint32 statusOfSendError(int error) {
    switch (error) {
    case ENETUNREACH:
        return IcmpStatus::DestinationNetUnreachable;
    case EHOSTUNREACH:
        return IcmpStatus::DestinationHostUnreachable;
    case EMSGSIZE:
        return IcmpStatus::PacketTooBig;
    case EACCES:
    case EINVAL:
    case EADDRNOTAVAIL:
        return IcmpStatus::BadDestination;
    case ENOBUFS:
    case ENOMEM:
        return IcmpStatus::NoResources;
    default:
        return IcmpStatus::GeneralFailure;
    }
}

quint32 elapsedMs(Clock::time_point start) {
    return quint32(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

struct Request {
    quint32 destination;
    quint16 identifier; // only checked on raw sockets; the kernel owns it on datagram sockets
    quint16 sequence;
    Clock::time_point sent;
};

// True when the quoted 8 bytes of an echo header (inside an error, or handed back by the error
// queue) are our request's.
bool isOurEcho(const quint8* header, const Request& request, bool checkIdentifier) {
    return header[0] == kEchoRequest && readBig16(header + 6) == request.sequence &&
           (!checkIdentifier || readBig16(header + 4) == request.identifier);
}

} // namespace

std::optional<EchoAnswer> parseEchoReply(const QByteArray& bytes, quint32 destination, quint16 identifier,
                                         quint16 sequence) {
    const auto* packet = reinterpret_cast<const quint8*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 20)
        return std::nullopt;
    const qsizetype ipHeader = (packet[0] & 0x0F) * 4;
    if (ipHeader < 20 || size < ipHeader + kHeaderSize)
        return std::nullopt;
    quint32 source;
    std::memcpy(&source, packet + 12, 4);
    const quint8* icmp = packet + ipHeader;
    const qsizetype icmpSize = size - ipHeader;
    if (icmp[0] == kEchoReply) {
        if (readBig16(icmp + 4) != identifier || readBig16(icmp + 6) != sequence)
            return std::nullopt;
        return EchoAnswer{IcmpStatus::Success, 0, source};
    }
    const quint32 status = statusOfError(icmp[0], icmp[1]);
    if (status == 0)
        return std::nullopt;
    // The error quotes the offending packet: its IP header, then at least 8 bytes of our echo.
    const quint8* quoted = icmp + kHeaderSize;
    const qsizetype quotedSize = icmpSize - kHeaderSize;
    if (quotedSize < 20)
        return std::nullopt;
    const qsizetype quotedHeader = (quoted[0] & 0x0F) * 4;
    if (quotedHeader < 20 || quotedSize < quotedHeader + kHeaderSize || quoted[9] != IPPROTO_ICMP)
        return std::nullopt;
    quint32 quotedDestination;
    std::memcpy(&quotedDestination, quoted + 16, 4);
    const quint8* echo = quoted + quotedHeader;
    if (quotedDestination != destination || echo[0] != kEchoRequest || readBig16(echo + 6) != sequence ||
        readBig16(echo + 4) != identifier)
        return std::nullopt;
    return EchoAnswer{status, 0, source};
}

namespace {

// Reads one datagram from a raw socket.
std::optional<EchoAnswer> receiveRaw(int fd, const Request& request) {
    quint8 packet[1500];
    const ssize_t got = ::recv(fd, packet, sizeof packet, MSG_DONTWAIT);
    if (got <= 0)
        return std::nullopt;
    std::optional<EchoAnswer> answer =
        parseEchoReply(QByteArray::fromRawData(reinterpret_cast<const char*>(packet), qsizetype(got)),
                       request.destination, request.identifier, request.sequence);
    if (answer)
        answer->roundTripMs = elapsedMs(request.sent);
    return answer;
}

// Reads one echo reply from a datagram socket: the kernel has already dropped other identifiers.
std::optional<EchoAnswer> receiveDatagram(int fd, const Request& request) {
    quint8 message[1500];
    sockaddr_in from{};
    socklen_t fromSize = sizeof from;
    const ssize_t got =
        ::recvfrom(fd, message, sizeof message, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (got < kHeaderSize || message[0] != kEchoReply || readBig16(message + 6) != request.sequence)
        return std::nullopt;
    return EchoAnswer{IcmpStatus::Success, elapsedMs(request.sent), from.sin_addr.s_addr};
}

// Reads one entry of a datagram socket's error queue: an ICMP error about our echo (the router's
// address comes as the offender) or a local failure to deliver it.
std::optional<EchoAnswer> receiveError(int fd, const Request& request) {
    quint8 quoted[1500];
    iovec vector{quoted, sizeof quoted};
    alignas(cmsghdr) char control[512];
    msghdr message{};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT);
    if (got < kHeaderSize || !isOurEcho(quoted, request, false))
        return std::nullopt;
    for (cmsghdr* entry = CMSG_FIRSTHDR(&message); entry != nullptr; entry = CMSG_NXTHDR(&message, entry)) {
        if (entry->cmsg_level != SOL_IP || entry->cmsg_type != IP_RECVERR)
            continue;
        sock_extended_err error;
        std::memcpy(&error, CMSG_DATA(entry), sizeof error);
        if (error.ee_origin == SO_EE_ORIGIN_ICMP) {
            const quint32 status = statusOfError(error.ee_type, error.ee_code);
            if (status == 0)
                return std::nullopt;
            sockaddr_in offender{};
            std::memcpy(&offender, SO_EE_OFFENDER(reinterpret_cast<sock_extended_err*>(CMSG_DATA(entry))),
                        sizeof offender);
            return EchoAnswer{status, elapsedMs(request.sent), offender.sin_addr.s_addr};
        }
        return EchoAnswer{statusOfSendError(int(error.ee_errno)), elapsedMs(request.sent), 0};
    }
    return std::nullopt;
}

} // namespace

std::optional<EchoAnswer> IcmpEcho::send(quint32 destination, int timeLimitMs, int timeToLive,
                                         const QByteArray& payload) {
    IcmpEcho::SocketKind kind = SocketKind::None;
    int openError = 0;
    const int fd = openSocket(kind, openError);
    Socket socket(fd, kind);
    if (socket.fd() < 0) {
        if (openError == EPERM || openError == EACCES || openError == EPROTONOSUPPORT ||
            openError == EAFNOSUPPORT)
            throw IcmpUnavailable("no right to open an ICMP socket");
        return std::nullopt;
    }
    if (timeToLive < 1 || timeToLive > 255 ||
        ::setsockopt(socket.fd(), IPPROTO_IP, IP_TTL, &timeToLive, sizeof timeToLive) != 0)
        return EchoAnswer{IcmpStatus::BadOption, 0, 0};
    if (socket.kind() == SocketKind::Datagram) {
        // Errors about our echo (time exceeded, unreachable) are only told through the error queue.
        const int on = 1;
        if (::setsockopt(socket.fd(), IPPROTO_IP, IP_RECVERR, &on, sizeof on) != 0)
            return std::nullopt;
    } else {
        // Let the kernel drop the ICMP types that never concern an echo of ours.
        icmp_filter filter{};
        filter.data = ~((1U << kEchoReply) | (1U << kDestinationUnreachable) | (1U << kSourceQuench) |
                        (1U << kTimeExceeded) | (1U << kParameterProblem));
        ::setsockopt(socket.fd(), SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    }

    Request request{destination, quint16(QRandomGenerator::global()->bounded(1, 0x10000)),
                    quint16(QRandomGenerator::global()->bounded(1, 0x10000)), Clock::now()};
    QByteArray packet(kHeaderSize, '\0');
    packet[0] = char(kEchoRequest);
    writeBig16(packet.data() + 4, request.identifier);
    writeBig16(packet.data() + 6, request.sequence);
    packet += payload;
    writeBig16(packet.data() + 2, checksum(packet));

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = destination;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
    request.sent = Clock::now();
    if (::sendto(socket.fd(), packet.constData(), size_t(packet.size()), 0, reinterpret_cast<sockaddr*>(&to),
                 sizeof to) < 0)
        return EchoAnswer{statusOfSendError(errno), elapsedMs(request.sent), 0};

    for (int packets = 0; packets < kMostPacketsPerWait; ++packets) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now());
        // Past the deadline a busy socket is looked at once more, never drained for ever.
        if (left.count() < 0 && packets > 0)
            break;
        const timespec wait{time_t(std::max<qint64>(0, left.count()) / 1000000000),
                            long(std::max<qint64>(0, left.count()) % 1000000000)};
        pollfd watched{socket.fd(), POLLIN, 0};
        const int ready = ::ppoll(&watched, 1, &wait, nullptr);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return EchoAnswer{IcmpStatus::GeneralFailure, elapsedMs(request.sent), 0};
        if (ready == 0)
            break;
        std::optional<EchoAnswer> answer;
        if (socket.kind() == SocketKind::Datagram && (watched.revents & POLLERR) != 0) {
            answer = receiveError(socket.fd(), request);
            // A pending error without a queue entry would keep poll waking at once: take it.
            int pending = 0;
            socklen_t size = sizeof pending;
            if (!answer)
                ::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &pending, &size);
        } else if (socket.kind() == SocketKind::Datagram)
            answer = receiveDatagram(socket.fd(), request);
        else
            answer = receiveRaw(socket.fd(), request);
        if (answer)
            return answer;
    }
    return EchoAnswer{IcmpStatus::TimedOut, 0, 0};
}

IcmpEcho::SocketKind IcmpEcho::availableKind() {
    IcmpEcho::SocketKind kind = SocketKind::None;
    int error = 0;
    const int fd = openSocket(kind, error);
    Socket socket(fd, kind);
    return kind;
}
