#pragma once

#include <QString>
#include <QUrl>

// Helpers shared by the tests. The harness (tests/harness.sh) already gives each test program its
// own HOME, XDG folders and working directory.
namespace TestProfile {
// True when this process may open raw sockets and make network namespaces (root here).
bool isRoot();
// "http://127.0.0.1:PORT" of a loopback port that refuses connections.
QUrl closedPort();
// A first start as far as stored state goes: no settings file, no navigation history, and no
// welcome page (the tests open their own pages).
void forgetStoredState();
// The folder of the built programs (varlo, varlo-site), from VARLO_BUILD_DIR.
QString buildDir();
} // namespace TestProfile
