/*
 * Moves the process into an empty network namespace, then has ip build a veth pair in it.
 */
#include "ownnetwork.h"

#include <cstdlib>
#include <sched.h>
#include <unistd.h>

QString enterOwnNetwork(const QString& address) {
    if (geteuid() != 0)
        return QStringLiteral("needs root for a network namespace");
    if (unshare(CLONE_NEWNET) != 0)
        return QStringLiteral("unshare(CLONE_NEWNET) failed");
    // Each step after && needs the one before it. The peer is brought up too, because varlo-own
    // has no carrier without it.
    const QString setUp =
        QStringLiteral("ip link set lo up && ip link add varlo-own type veth peer name varlo-peer && "
                       "ip addr add %1/24 dev varlo-own && ip link set varlo-own up && "
                       "ip link set varlo-peer up")
            .arg(address);
    return std::system(qPrintable(setUp)) == 0 ? QString() : QStringLiteral("no veth interface");
}
