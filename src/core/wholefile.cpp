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

constexpr QFileDevice::Permissions ownerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* why) {
    makePrivateFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    errno = 0;
    // Unbuffered: each write reaches the file system at once, so a failed one is seen here (a
    // buffered one would only fail inside commit(), which then replaces the old file all the same).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (why)
            *why = reason(file, errno);
        return false;
    }
    // Set on the new file before it takes the old one's place: never readable by others for a moment.
    file.setPermissions(ownerFile);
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

bool makePrivateFolder(const QString& folder) {
    QStringList missing;
    for (QFileInfo info(QDir::cleanPath(QDir(folder).absolutePath())); !info.exists();
         info = QFileInfo(info.absolutePath())) {
        missing.prepend(info.absoluteFilePath());
        if (info.absoluteFilePath() == QLatin1String("/"))
            break;
    }
    for (const QString& path : missing)
        if (!QDir().mkdir(path, ownerFolder) && !QFileInfo(path).isDir())
            return false;
    return QFileInfo(folder).isDir();
}

void keepToOwner(const QString& folder) {
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo top(folder);
    if (!top.isDir() || top.isSymLink())
        return;
    if (top.permissions() & others)
        QFile::setPermissions(folder, ownerFolder);
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir())
            keepToOwner(entry.absoluteFilePath());
        else if (entry.permissions() & others)
            QFile::setPermissions(entry.absoluteFilePath(), entry.permissions() & ~others);
    }
}
