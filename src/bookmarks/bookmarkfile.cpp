#include "bookmarks/bookmarkfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/wholefile.h"

namespace BookmarkFile {

QStringList list(const QString& folder) {
    QDir dir(folder);
    return dir.entryList({QStringLiteral("*.url")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString addressFromBytes(const QByteArray& bytes) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    bool inShortcut = false;
    for (const QString& raw : QString::fromUtf8(bytes).split(lineEnd)) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inShortcut = line.compare(QLatin1String("[InternetShortcut]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (inShortcut && equals > 0 &&
            line.left(equals).trimmed().compare(QLatin1String("URL"), Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed();
    }
    return QString();
}

std::optional<QString> address(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A bookmark is never large; a huge file is read no further than this.
    const QString address = addressFromBytes(file.read(64 * 1024));
    if (address.isEmpty())
        return std::nullopt;
    return address;
}

QString nameProblem(const QString& name) {
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("A bookmark name cannot contain \"/\". Please choose another name.");
    if (name.contains(QChar(0)))
        return QStringLiteral("A bookmark name cannot contain a NUL character. Please choose another name.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" cannot be used as a bookmark name. Please choose another name.")
            .arg(name);
    return QString();
}

QString append(const QString& folder, const QString& name, const QString& address) {
    const QString problem = nameProblem(name);
    if (!problem.isEmpty())
        return problem;
    if (!makePrivateFolder(folder))
        return QStringLiteral("The bookmark folder %1 cannot be created.").arg(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".url");

    // The record is added to what the file held (adding a name twice keeps the older address for
    // opening), and the file replaced whole: a write that fails half-way (disk full, a killed program)
    // leaves it as it was, never half a record.
    QByteArray bytes;
    const QFileInfo before(path);
    if (before.exists()) {
        QFile old(path);
        if (!before.isFile() || !old.open(QIODevice::ReadOnly))
            return QStringLiteral("The bookmark %1 cannot be written: %2").arg(path, old.errorString());
        bytes = old.readAll();
    }
    bytes += QByteArrayLiteral("[InternetShortcut]\r\n") + QByteArrayLiteral("URL=") + address.toUtf8() +
             QByteArrayLiteral("\r\n");
    QString why;
    if (!writeWholeFile(path, bytes, &why))
        return QStringLiteral("The bookmark %1 cannot be written: %2").arg(path, why);
    return QString();
}

} // namespace BookmarkFile
