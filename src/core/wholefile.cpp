#include "core/wholefile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace {
QString reason(const QFileDevice& file, int error) {
    if (error == ENOSPC)
        return QStringLiteral("the disk is full");
    if (error == EDQUOT)
        return QStringLiteral("your disk quota is used up");
    if (error == EACCES || error == EPERM || error == EROFS)
        return QStringLiteral("it may not be written there");
    return file.errorString();
}
} // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* why) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    errno = 0;
    // Unbuffered: each write reaches the file system at once, so a failed one is seen here (a
    // buffered one would only fail inside commit(), which then replaces the old file all the same).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (why)
            *why = reason(file, errno);
        return false;
    }
    errno = 0;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    const int writeError = errno;
    if (!written) {
        if (why)
            *why = reason(file, writeError);
        file.cancelWriting();
        file.commit(); // removes the new file, leaves the old one
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        if (why)
            *why = reason(file, errno);
        return false;
    }
    return true;
}

void removeLeftoverScratchFiles(const QString& path) {
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    const QDateTime old = QDateTime::currentDateTime().addSecs(-60);
    const QStringList found =
        folder.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : found)
        if (QFileInfo(folder.filePath(name)).lastModified() < old)
            QFile::remove(folder.filePath(name));
}
