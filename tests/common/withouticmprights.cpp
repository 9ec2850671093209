/*
 * Takes ICMP socket rights from the calling thread for the life of one object, and tells a test
 * beforehand whether that can work. The constructor saves the network namespace, enters a new one,
 * then saves and trims the effective capabilities; a failing step stores its text in m_error and
 * ends the work there. The destructor goes by m_capabilitiesDropped and m_savedNamespace, and must
 * run on the thread that ran the constructor, since both states belong to a thread.
 */
#include "withouticmprights.h"

#include "nettools/icmpecho.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Pid 0 in the header means the calling thread. Version 3 spreads the 64 capability bits over two
// 32-bit words, hence the array of two.
bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

QString systemError(const char* what) {
    return QStringLiteral("%1: %2").arg(what, strerror(errno));
}

} // namespace

QString whyNoIcmpEcho() {
    if (IcmpEcho::availableKind() != IcmpEcho::SocketKind::None)
        return {};
    return QStringLiteral("this user may open no ICMP socket: needs root (raw socket) or a group in "
                          "net.ipv4.ping_group_range (datagram socket)");
}

QString whyRightsCannotBeTaken() {
    if (geteuid() != 0)
        return QStringLiteral("needs root to move a thread into a network namespace of its own");
    return {};
}

WithoutIcmpRights::WithoutIcmpRights() {
    m_savedNamespace = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (m_savedNamespace < 0) {
        m_error = systemError("open /proc/thread-self/ns/net");
        return;
    }
    if (unshare(CLONE_NEWNET) != 0) {
        m_error = systemError("unshare(CLONE_NEWNET)");
        return;
    }
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false)) {
        m_error = systemError("capget");
        return;
    }
    m_savedEffective[0] = data[0].effective;
    m_savedEffective[1] = data[1].effective;
    // The permitted set keeps the bit, which is what lets the destructor raise it again.
    // CAP_NET_RAW is 13, so this clears bit 13 of word 0.
    data[CAP_TO_INDEX(CAP_NET_RAW)].effective &= ~CAP_TO_MASK(CAP_NET_RAW);
    if (!capabilities(data, true)) {
        m_error = systemError("capset");
        return;
    }
    m_capabilitiesDropped = true;
}

WithoutIcmpRights::~WithoutIcmpRights() {
    if (m_capabilitiesDropped) {
        __user_cap_data_struct data[2] = {};
        if (capabilities(data, false)) {
            data[0].effective = m_savedEffective[0];
            data[1].effective = m_savedEffective[1];
            capabilities(data, true);
        }
    }
    if (m_savedNamespace >= 0) {
        setns(m_savedNamespace, CLONE_NEWNET);
        close(m_savedNamespace);
    }
}
