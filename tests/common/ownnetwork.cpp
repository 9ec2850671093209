#include "ownnetwork.h"

#include <cstdlib>
#include <sched.h>
#include <unistd.h>

QString enterOwnNetwork(const QString& address, const QStringList& moreAddresses) {
    if (geteuid() != 0)
        return QStringLiteral("needs root for a network namespace");
    if (unshare(CLONE_NEWNET) != 0)
        return QStringLiteral("unshare(CLONE_NEWNET) failed");
    QString setUp =
        QStringLiteral("ip link set lo up && ip link add varlo-own type veth peer name varlo-peer && "
                       "ip addr add %1/24 dev varlo-own && ip link set varlo-own up && "
                       "ip link set varlo-peer up")
            .arg(address);
    for (const QString& other : moreAddresses)
        setUp += QStringLiteral(" && ip addr add %1/24 dev varlo-own").arg(other);
    return std::system(qPrintable(setUp)) == 0 ? QString() : QStringLiteral("no veth interface");
}
