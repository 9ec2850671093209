#include "nettools/networktools.h"

#include "nettools/icmpecho.h"

#include <QByteArray>
#include <QStringList>
#include <cstring>
#include <limits>

namespace NetworkTools {

namespace {

constexpr int PingTimeLimit = 2000;
constexpr int PingTimeToLive = 128;
constexpr int HopTimeLimit = 2500;
constexpr int LongestHostName = 255;

qsizetype SkipSpaces(const QString& text, qsizetype at) {
    while (at < text.size() && text.at(at) == QLatin1Char(' '))
        ++at;
    return at;
}

// The decimal number a part begins with: leading spaces, an optional sign, digits and an optional
// fraction; 0 when the part does not begin with a number.
double LeadingNumber(const QString& part) {
    qsizetype at = SkipSpaces(part, 0);
    double sign = 1;
    if (at < part.size() && (part.at(at) == QLatin1Char('+') || part.at(at) == QLatin1Char('-'))) {
        sign = part.at(at) == QLatin1Char('-') ? -1 : 1;
        ++at;
    }
    double value = 0;
    for (; at < part.size() && part.at(at).isDigit() && part.at(at).unicode() < 128; ++at)
        value = value * 10 + (part.at(at).unicode() - '0');
    if (at < part.size() && part.at(at) == QLatin1Char('.')) {
        double scale = 0.1;
        for (++at; at < part.size() && part.at(at).isDigit() && part.at(at).unicode() < 128; ++at) {
            value += (part.at(at).unicode() - '0') * scale;
            scale /= 10;
        }
    }
    return sign * value;
}

// The whole number a part begins with (leading spaces and a sign allowed), 0 when there is none;
// saturated so that a long run of digits cannot overflow.
qint64 LeadingWholeNumber(const QString& part) {
    qsizetype at = SkipSpaces(part, 0);
    bool negative = false;
    if (at < part.size() && (part.at(at) == QLatin1Char('+') || part.at(at) == QLatin1Char('-'))) {
        negative = part.at(at) == QLatin1Char('-');
        ++at;
    }
    qint64 value = 0;
    for (; at < part.size() && part.at(at).isDigit() && part.at(at).unicode() < 128; ++at)
        value =
            std::min<qint64>(value * 10 + (part.at(at).unicode() - '0'), std::numeric_limits<qint32>::max());
    return negative ? -value : value;
}

HostAddress FromNetworkOrder(quint32 address) {
    HostAddress host;
    std::memcpy(&host, &address, sizeof host);
    return host;
}

quint32 ToNetworkOrder(HostAddress address) {
    quint32 network;
    std::memcpy(&network, &address, sizeof network);
    return network;
}

QString TimeText(qint32 echoResult, const QString& errorText) {
    if (echoResult == -2)
        return errorText;
    if (echoResult == -1)
        return QStringLiteral("Timeout");
    return QString::number(echoResult) + QStringLiteral(" ms");
}

} // namespace

HostAddress AddressFromText(const QString& text, Resolver& resolver) {
    if (text.size() < 16 && text.count(QLatin1Char('.')) >= 3) {
        // Four parts at the first three dots; the last keeps any further dots.
        const qsizetype first = text.indexOf(QLatin1Char('.'));
        const qsizetype second = text.indexOf(QLatin1Char('.'), first + 1);
        const qsizetype third = text.indexOf(QLatin1Char('.'), second + 1);
        const double sum =
            LeadingNumber(text.left(first)) + LeadingNumber(text.mid(first + 1, second - first - 1)) +
            LeadingNumber(text.mid(second + 1, third - second - 1)) + LeadingNumber(text.mid(third + 1));
        if (sum != 0)
            return ParseDottedAddress(text);
    }
    return ResolveHostName(text, resolver);
}

HostAddress ParseDottedAddress(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return 0;
    quint8 octets[4];
    for (int i = 0; i < 4; ++i) {
        const qint64 value = LeadingWholeNumber(parts.at(i));
        octets[i] = value < 0 || value > 255 ? 0 : quint8(value);
    }
    HostAddress address;
    std::memcpy(&address, octets, sizeof address);
    return address;
}

HostAddress ResolveHostName(const QString& name, Resolver& resolver) {
    const std::optional<quint32> found = resolver.AddressOfName(name.toUtf8());
    return found ? FromNetworkOrder(*found) : 0;
}

QString AddressToText(HostAddress address) {
    quint8 octets[4];
    std::memcpy(octets, &address, sizeof octets);
    return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
}

QString HostNameFromAddress(HostAddress address, Resolver& resolver) {
    QByteArray name = resolver.NameOfAddress(ToNetworkOrder(address));
    const qsizetype end = name.indexOf('\0');
    if (end >= 0)
        name.truncate(end);
    name.truncate(LongestHostName);
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && name.at(first) == ' ')
        ++first;
    while (last > first && name.at(last - 1) == ' ')
        --last;
    return QString::fromUtf8(name.mid(first, last - first));
}

QString DottedAddressOf(const QString& hostText, Resolver& resolver) {
    return AddressToText(AddressFromText(hostText, resolver));
}

QString HostNameOf(const QString& hostText, Resolver& resolver) {
    return HostNameFromAddress(AddressFromText(hostText, resolver), resolver);
}

int EchoTimeLimit(qint32 timeLimitMs) {
    return int(std::min<qint64>(qAbs(qint64(timeLimitMs)), LongestTimeLimit));
}

qint32 EchoResultOf(quint32 status, quint32 roundTripMs, HostAddress replyAddress, HostAddress& hop) {
    hop = 0;
    const qint32 roundTrip = qint32(std::min<quint32>(roundTripMs, std::numeric_limits<qint32>::max()));
    switch (status) {
    case IcmpStatus::Success:
        return roundTrip;
    case IcmpStatus::BufferTooSmall:
    case IcmpStatus::BadOption:
        return -2;
    case IcmpStatus::TimedOut:
        return -1;
    case IcmpStatus::TtlExpiredTransit:
        hop = replyAddress;
        return roundTrip;
    default:
        return 0;
    }
}

qint32 EchoProbe(HostAddress destination, qint32 timeLimitMs, qint32 timeToLive, const QByteArray& payload,
                 HostAddress& hop) {
    hop = 0;
    const std::optional<EchoAnswer> answer =
        IcmpEcho::Send(ToNetworkOrder(destination), EchoTimeLimit(timeLimitMs), timeToLive, payload);
    if (!answer)
        return -2;
    return EchoResultOf(answer->status, answer->roundTripMs, FromNetworkOrder(answer->replyAddress), hop);
}

QString PingTarget(const QString& hostText, Resolver& resolver) {
    HostAddress hop = 0;
    const qint32 result = EchoProbe(AddressFromText(hostText, resolver), PingTimeLimit, PingTimeToLive,
                                    QByteArray(EchoPayload), hop);
    return TimeText(result, QStringLiteral("Err"));
}

QString ProbeHop(const QString& hostText, qint32 timeToLive, qint32& echoResult, Resolver& resolver) {
    HostAddress hop = 0;
    echoResult = EchoProbe(AddressFromText(hostText, resolver), HopTimeLimit, timeToLive,
                           QByteArray(EchoPayload), hop);
    return hop != 0 ? AddressToText(hop) : DottedAddressOf(hostText, resolver);
}

QString TraceLine(int hop, qint32 echoResult, const QString& hopText, const QString& hostName) {
    return QString::number(hop).leftJustified(4) +
           TimeText(echoResult, QStringLiteral("Err!")).leftJustified(8) + hopText.leftJustified(16) +
           hostName;
}

void TraceRoute(const QString& hostText, int mostHops, const std::function<bool(const QString&)>& addLine,
                Resolver& resolver) {
    for (int hop = 1; hop <= mostHops; ++hop) {
        qint32 result = 0;
        const QString hopText = ProbeHop(hostText, hop, result, resolver);
        if (!addLine(TraceLine(hop, result, hopText, HostNameOf(hopText, resolver))))
            return;
        // Every answer but an expired time-to-live names the target, so this ends the trace at the
        // first hop that reaches it, times out or fails.
        if (ParseDottedAddress(hopText) == AddressFromText(hostText, resolver))
            return;
    }
}

} // namespace NetworkTools
