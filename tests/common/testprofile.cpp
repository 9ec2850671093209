#include "testprofile.h"

#include <QCoreApplication>
#include <unistd.h>

bool TestProfile::IsRoot() { return geteuid() == 0; }

QString TestProfile::BuildDir() {
    const QString dir = qEnvironmentVariable("VARLO_BUILD_DIR");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : dir;
}
