#include "nettools/networktools.h"

#include "nettools/icmpecho.h"

#include <QByteArray>
#include <QStringList>
#include <cstring>
#include <limits>

namespace NetworkTools {

namespace {

constexpr int pingTimeLimit = 2000;
constexpr int pingTimeToLive = 128;
constexpr int hopTimeLimit = 2500;
// Counted in UTF-8 bytes, because the cut is made before decoding.
constexpr int longestHostName = 255;

qsizetype skipSpaces(const QString& text, qsizetype at) {
    while (at < text.size() && text.at(at) == QLatin1Char(' '))
        ++at;
    return at;
}

// The decimal number a part begins with: leading spaces, an optional sign, digits and an optional
// fraction; 0 when the part does not begin with a number.
double leadingNumber(const QString& part) {
    qsizetype at = skipSpaces(part, 0);
    double sign = 1;
    if (at < part.size() && (part.at(at) == QLatin1Char('+') || part.at(at) == QLatin1Char('-'))) {
        sign = part.at(at) == QLatin1Char('-') ? -1 : 1;
        ++at;
    }
    double value = 0;
    // isDigit() also accepts digits of other scripts; the limit of 128 keeps the subtraction of
    // '0' valid.
    for (; at < part.size() && part.at(at).isDigit() && part.at(at).unicode() < 128; ++at)
        value = value * 10 + (part.at(at).unicode() - '0');
    if (at < part.size() && part.at(at) == QLatin1Char('.')) {
        // For "-1.25" the value grows 1, 1.2, 1.25, and the sign is applied last.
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
qint64 leadingWholeNumber(const QString& part) {
    qsizetype at = skipSpaces(part, 0);
    bool negative = false;
    if (at < part.size() && (part.at(at) == QLatin1Char('+') || part.at(at) == QLatin1Char('-'))) {
        negative = part.at(at) == QLatin1Char('-');
        ++at;
    }
    qint64 value = 0;
    // Clamping at every step keeps value within 32 bits, so the next multiplication by 10 always
    // fits in 64.
    for (; at < part.size() && part.at(at).isDigit() && part.at(at).unicode() < 128; ++at)
        value =
            std::min<qint64>(value * 10 + (part.at(at).unicode() - '0'), std::numeric_limits<qint32>::max());
    return negative ? -value : value;
}

// Copies the bytes unswapped, as both types hold the first octet at the lowest address;
// toNetworkOrder is the inverse.
HostAddress fromNetworkOrder(quint32 address) {
    HostAddress host;
    std::memcpy(&host, &address, sizeof host);
    return host;
}

quint32 toNetworkOrder(HostAddress address) {
    quint32 network;
    std::memcpy(&network, &address, sizeof network);
    return network;
}

QString timeText(qint32 echoResult, const QString& errorText) {
    if (echoResult == -2)
        return errorText;
    if (echoResult == -1)
        return QStringLiteral("Timeout");
    return QString::number(echoResult) + QStringLiteral(" ms");
}

} // namespace

// Text shorter than 16 characters (the longest plain address has 15) with at least three dots may
// be an address; anything else goes to the resolver.
HostAddress addressFromText(const QString& text, Resolver& resolver) {
    if (text.size() < 16 && text.count(QLatin1Char('.')) >= 3) {
        // Four parts at the first three dots; the last keeps any further dots.
        const qsizetype first = text.indexOf(QLatin1Char('.'));
        const qsizetype second = text.indexOf(QLatin1Char('.'), first + 1);
        const qsizetype third = text.indexOf(QLatin1Char('.'), second + 1);
        const double sum =
            leadingNumber(text.left(first)) + leadingNumber(text.mid(first + 1, second - first - 1)) +
            leadingNumber(text.mid(second + 1, third - second - 1)) + leadingNumber(text.mid(third + 1));
        if (sum != 0)
            return parseDottedAddress(text);
    }
    return resolveHostName(text, resolver);
}

// Gives 0 unless there are exactly four parts, so "1.2.3.4.5" is refused as a whole.
HostAddress parseDottedAddress(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return 0;
    quint8 octets[4];
    for (int i = 0; i < 4; ++i) {
        const qint64 value = leadingWholeNumber(parts.at(i));
        octets[i] = value < 0 || value > 255 ? 0 : quint8(value);
    }
    HostAddress address;
    std::memcpy(&address, octets, sizeof address);
    return address;
}

HostAddress resolveHostName(const QString& name, Resolver& resolver) {
    const std::optional<quint32> found = resolver.addressOfName(name.toUtf8());
    return found ? fromNetworkOrder(*found) : 0;
}

QString addressToText(HostAddress address) {
    quint8 octets[4];
    std::memcpy(octets, &address, sizeof octets);
    return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
}

// Cuts the name at the first NUL, then to the length limit, and only then trims plain spaces at
// both ends.
QString hostNameFromAddress(HostAddress address, Resolver& resolver) {
    QByteArray name = resolver.nameOfAddress(toNetworkOrder(address));
    const qsizetype end = name.indexOf('\0');
    if (end >= 0)
        name.truncate(end);
    name.truncate(longestHostName);
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && name.at(first) == ' ')
        ++first;
    while (last > first && name.at(last - 1) == ' ')
        --last;
    return QString::fromUtf8(name.mid(first, last - first));
}

QString dottedAddressOf(const QString& hostText, Resolver& resolver) {
    return addressToText(addressFromText(hostText, resolver));
}

// Looks up forward, then backward, so the name returned may differ from the one given.
QString hostNameOf(const QString& hostText, Resolver& resolver) {
    return hostNameFromAddress(addressFromText(hostText, resolver), resolver);
}

// Drops the sign, so -500 means 500. Widening to 64 bits comes first because the smallest qint32
// has no positive counterpart in 32.
int echoTimeLimit(qint32 timeLimitMs) {
    return int(std::min<qint64>(qAbs(qint64(timeLimitMs)), longestTimeLimit));
}

qint32 echoResultOf(quint32 status, quint32 roundTripMs, HostAddress replyAddress, HostAddress& hop) {
    hop = 0;
    // Saturated, since a larger unsigned time could turn negative and pass for one of the error
    // results.
    const qint32 roundTrip = qint32(std::min<quint32>(roundTripMs, std::numeric_limits<qint32>::max()));
    switch (status) {
    case IcmpStatus::Success:
        return roundTrip;
    case IcmpStatus::BufferTooSmall:
    case IcmpStatus::BadOption:
        return -2;
    case IcmpStatus::TimedOut:
        return -1;
    // The only status that sets hop: the answer came from a router on the way, not from the
    // target.
    case IcmpStatus::TtlExpiredTransit:
        hop = replyAddress;
        return roundTrip;
    default:
        return 0;
    }
}

qint32 echoProbe(HostAddress destination, qint32 timeLimitMs, qint32 timeToLive, const QByteArray& payload,
                 HostAddress& hop, bool* replied) {
    hop = 0;
    if (replied)
        *replied = false;
    const std::optional<EchoAnswer> answer =
        IcmpEcho::send(toNetworkOrder(destination), echoTimeLimit(timeLimitMs), timeToLive, payload);
    if (!answer)
        return -2;
    if (replied)
        *replied = answer->status == IcmpStatus::Success || answer->status == IcmpStatus::TtlExpiredTransit;
    return echoResultOf(answer->status, answer->roundTripMs, fromNetworkOrder(answer->replyAddress), hop);
}

QString pingTarget(const QString& hostText, Resolver& resolver) {
    HostAddress hop = 0;
    bool replied = false;
    const qint32 result = echoProbe(addressFromText(hostText, resolver), pingTimeLimit, pingTimeToLive,
                                    QByteArray(echoPayload), hop, &replied);
    if (result == 0 && replied)
        return QStringLiteral("<1 ms");
    return timeText(result, QStringLiteral("Err"));
}

// Returns the router's address if the time-to-live ran out on the way, else the target's own;
// traceRoute relies on this to know when to stop.
QString probeHop(const QString& hostText, qint32 timeToLive, qint32& echoResult, Resolver& resolver) {
    HostAddress hop = 0;
    echoResult = echoProbe(addressFromText(hostText, resolver), hopTimeLimit, timeToLive,
                           QByteArray(echoPayload), hop);
    return hop != 0 ? addressToText(hop) : dottedAddressOf(hostText, resolver);
}

// Pads to columns of 4, 8 and 16 characters, so the host name starts after 28. Longer fields are
// not cut but push the rest along.
QString traceLine(int hop, qint32 echoResult, const QString& hopText, const QString& hostName) {
    return QString::number(hop).leftJustified(4) +
           timeText(echoResult, QStringLiteral("Err!")).leftJustified(8) + hopText.leftJustified(16) +
           hostName;
}

// Probes with time-to-live 1, 2, 3 and so on up to mostHops; a limit below 1 gives no lines.
// addLine returning false stops the trace.
void traceRoute(const QString& hostText, int mostHops, const std::function<bool(const QString&)>& addLine,
                Resolver& resolver) {
    for (int hop = 1; hop <= mostHops; ++hop) {
        qint32 result = 0;
        const QString hopText = probeHop(hostText, hop, result, resolver);
        // The line is delivered before the check for the target, so the target's own line is
        // included.
        if (!addLine(traceLine(hop, result, hopText, hostNameOf(hopText, resolver))))
            return;
        // Every answer but an expired time-to-live names the target, so this ends the trace at the
        // first hop that reaches it, times out or fails.
        if (parseDottedAddress(hopText) == addressFromText(hostText, resolver))
            return;
    }
}

} // namespace NetworkTools
