/*
 * Gives tests a known starting state and facts about their surroundings.
 */
#include "testprofile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <unistd.h>

#include "core/appcontext.h"
#include "settings/settings.h"

bool TestProfile::isRoot() {
    return geteuid() == 0;
}

QString TestProfile::buildDir() {
    const QString dir = qEnvironmentVariable("VARLO_BUILD_DIR");
    // An unset variable falls back to the folder above the test program's.
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : dir;
}

// Port 0 lets the system pick a free port; once the listener is closed, nothing answers on it.
QUrl TestProfile::closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

void TestProfile::forgetStoredState() {
    QFile::remove(settingsFilePath());
    QFile::remove(AppContext::historyFileName());
    writeSetting("op", "paub", "False");
}
