#include "testprofile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <unistd.h>

#include "core/appcontext.h"
#include "settings/settings.h"

bool TestProfile::IsRoot() {
    return geteuid() == 0;
}

QString TestProfile::BuildDir() {
    const QString dir = qEnvironmentVariable("VARLO_BUILD_DIR");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : dir;
}

QUrl TestProfile::ClosedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

void TestProfile::ForgetStoredState() {
    QFile::remove(SettingsFilePath());
    QFile::remove(AppContext::historyFileName());
    WriteSetting("op", "paub", "False");
}
