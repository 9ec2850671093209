#pragma once

#include <QString>

// Empty when this process may send ICMP echoes; else why not, for a test's skip message.
QString whyNoIcmpEcho();
// Empty when this process may take its own ICMP rights away (WithoutIcmpRights); else why not.
QString whyRightsCannotBeTaken();

// For as long as it lives, the calling thread has no right to any ICMP socket: it moves into a
// fresh network namespace (where net.ipv4.ping_group_range is empty, so no datagram ICMP socket for
// anyone) and drops CAP_NET_RAW from its effective set (so no raw socket). Both are undone on
// destruction. Needs root; other threads of the process are not touched.
class WithoutIcmpRights {
public:
    WithoutIcmpRights();
    ~WithoutIcmpRights();
    WithoutIcmpRights(const WithoutIcmpRights&) = delete;
    WithoutIcmpRights& operator=(const WithoutIcmpRights&) = delete;

    // Empty when the rights are gone; else why they could not be taken away.
    QString error() const { return m_error; }

private:
    int m_savedNamespace = -1;
    bool m_capabilitiesDropped = false;
    unsigned m_savedEffective[2] = {0, 0};
    QString m_error;
};
