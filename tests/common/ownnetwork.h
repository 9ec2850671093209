#pragma once

#include <QString>
#include <QStringList>

// Moves this process into a network namespace of its own, with loopback up and a veth interface
// holding address (a documentation address, /24): a place where the engine sees a host that is not
// loopback and nothing can leave the machine. Call it in main() before any thread or process exists
// (they all inherit the namespace). Gives an empty text on success, else why not (the test then runs
// what it can without that address). moreAddresses (documentation addresses of other /24 networks)
// go on the same interface, for hosts on other networks.
QString enterOwnNetwork(const QString& address, const QStringList& moreAddresses = {});
