#include "bookmarks/bookmarkfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace BookmarkFile {

QStringList List(const QString& folder) {
    QDir dir(folder);
    return dir.entryList({QStringLiteral("*.url")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString AddressFromBytes(const QByteArray& bytes) {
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

std::optional<QString> Address(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A bookmark is never large; a huge file is read no further than this.
    const QString address = AddressFromBytes(file.read(64 * 1024));
    if (address.isEmpty())
        return std::nullopt;
    return address;
}

QString NameProblem(const QString& name) {
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("A bookmark name cannot contain \"/\". Please choose another name.");
    if (name.contains(QChar(0)))
        return QStringLiteral("A bookmark name cannot contain a NUL character. Please choose another name.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" cannot be used as a bookmark name. Please choose another name.")
            .arg(name);
    return QString();
}

QString Append(const QString& folder, const QString& name, const QString& address) {
    const QString problem = NameProblem(name);
    if (!problem.isEmpty())
        return problem;
    if (!QDir().mkpath(folder))
        return QStringLiteral("The bookmark folder %1 cannot be created.").arg(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".url");

    // A write that fails half-way (disk full) must not leave half a record behind: the file goes
    // back to what it held before, or away when this call made it.
    const QFileInfo before(path);
    const bool existed = before.exists() || before.isSymLink();
    const qint64 oldSize = existed ? before.size() : 0;
    auto failed = [&](const QString& error) {
        if (existed)
            QFile::resize(path, oldSize);
        else
            QFile::remove(path);
        return QStringLiteral("The bookmark %1 cannot be written: %2").arg(path, error);
    };

    // Written as two appends, the way the format has always been written.
    const QByteArray parts[] = {QByteArrayLiteral("[InternetShortcut]\r\n"),
                                QByteArrayLiteral("URL=") + address.toUtf8() + QByteArrayLiteral("\r\n")};
    for (const QByteArray& part : parts) {
        // Unbuffered, so that nothing is left in a buffer to be written after the roll-back.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return failed(file.errorString());
        const bool written = file.write(part) == part.size();
        const QString error = file.errorString();
        file.close();
        if (!written || file.error() != QFileDevice::NoError)
            return failed(written ? file.errorString() : error);
    }
    return QString();
}

} // namespace BookmarkFile
