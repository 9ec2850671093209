#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

#include "nettools/resolver.h"

class QByteArray;

// The network tools' module: turning typed hosts into addresses and back, one ICMP echo, the ping
// and the trace route built on it. Plain functions that keep nothing between calls; failures come
// back through the results only. Name lookups go through a Resolver (the system's by default).
namespace NetworkTools {

// An IPv4 address as a signed 32-bit integer whose bytes in memory are the four octets in written
// order (network byte order): 1.2.3.4 is 67305985 on this little-endian machine and 255.255.255.255
// is -1. 0 stands both for 0.0.0.0 and for "no address".
using HostAddress = qint32;

// The 16 bytes every echo of the ping and the trace route carries.
inline constexpr char echoPayload[] = "PINGECHOICMPTEST";
// The largest wait for one echo, in milliseconds.
inline constexpr int longestTimeLimit = 32767;

// Entry point for every host the user types: a text under 16 characters with at least three dots
// whose first four numeric parts do not add up to 0 is read as a dotted address; any other text
// is looked up as a host name.
HostAddress addressFromText(const QString& text, Resolver& resolver = Resolver::system());
// Reads exactly four dot-separated parts; a part's leading whole number (0 when there is none)
// outside 0..255 counts as 0. Any other number of parts gives 0.
HostAddress parseDottedAddress(const QString& text);
// The first IPv4 address the resolver lists for name; 0 when there is none.
HostAddress resolveHostName(const QString& name, Resolver& resolver = Resolver::system());
// The four octets as decimal numbers joined by dots; 0 gives 0.0.0.0.
QString addressToText(HostAddress address);
// The official host name of the address (at most 255 bytes, trimmed); "" when it has none.
QString hostNameFromAddress(HostAddress address, Resolver& resolver = Resolver::system());
QString dottedAddressOf(const QString& hostText, Resolver& resolver = Resolver::system());
QString hostNameOf(const QString& hostText, Resolver& resolver = Resolver::system());

// The time limit an echo really waits: the absolute value, capped at longestTimeLimit.
int echoTimeLimit(qint32 timeLimitMs);
// Maps the status of an echo to its result: the round trip for a reply (0) and for an expired
// time-to-live (11013, the only case that sets hop to the replying address), -1 for a time-out
// (11010), -2 for a too small buffer or a bad option (11001, 11007), and 0 for anything else.
// hop is 0 in every case but 11013.
qint32 echoResultOf(quint32 status, quint32 roundTripMs, HostAddress replyAddress, HostAddress& hop);

// Sends one ICMP echo with payload and the time-to-live to destination and maps its first answer
// with echoResultOf. Gives -2 when no socket could be had for want of resources. Throws
// IcmpUnavailable (icmpecho.h) when this user may open no ICMP socket at all. When replied is given,
// it tells whether a host answered (a reply or an expired time-to-live), which a 0 alone cannot.
qint32 echoProbe(HostAddress destination, qint32 timeLimitMs, qint32 timeToLive, const QByteArray& payload,
                 HostAddress& hop, bool* replied = nullptr);

// One echo (2000 ms, time-to-live 128): "Err", "Timeout", or the round trip followed by " ms"; a
// reply in under a millisecond is "<1 ms", so that "0 ms" is only ever a failure without a code.
QString pingTarget(const QString& hostText, Resolver& resolver = Resolver::system());
// One echo (2500 ms) with the given time-to-live. Gives the dotted address of the router whose
// time-to-live expired, or the target's own dotted address for any other answer; echoResult
// receives the echo result.
QString probeHop(const QString& hostText, qint32 timeToLive, qint32& echoResult,
                 Resolver& resolver = Resolver::system());

// One line of a trace: hop number, time and hop address left-aligned in columns of 4, 8 and 16
// characters (a column that is already full gets no space), then the hop's host name.
QString traceLine(int hop, qint32 echoResult, const QString& hopText, const QString& hostName);

// Probes hop 1, 2, ... up to mostHops and hands each line to addLine as soon as it is known; stops
// after the first hop that names the target (reached, timed out or failed), or when addLine gives
// false (the caller went away or started another trace).
void traceRoute(const QString& hostText, int mostHops, const std::function<bool(const QString&)>& addLine,
                Resolver& resolver = Resolver::system());

} // namespace NetworkTools
