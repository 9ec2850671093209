#include "bookmarks/bookmarkfile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace BookmarkFile {

QStringList List(const QString& folder) {
    QDir dir(folder);
    return dir.entryList({QStringLiteral("*.url")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString AddressFromLines(const QStringList& lines) {
    if (lines.isEmpty())
        return QString();
    QString line = lines.first();
    if (!line.isEmpty() && lines.size() > 1)
        line = lines.at(1);
    if (line.isEmpty())
        return QString();
    const int found = line.indexOf(QLatin1String("http://"));
    const int start = found < 0 ? 0 : found;
    return line.mid(start, line.size() - 1);
}

std::optional<QString> Address(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Two lines are all the rule looks at; a bookmark is never large.
    const QByteArray head = file.read(64 * 1024);
    QStringList lines = QString::fromUtf8(head).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!head.isEmpty() && (head.endsWith('\n') || head.endsWith('\r')))
        lines.removeLast(); // the line end of the last line does not start another
    const QString address = AddressFromLines(lines);
    if (address.isEmpty())
        return std::nullopt;
    return address;
}

QString NameProblem(const QString& name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return QStringLiteral("A bookmark name cannot contain \"/\".");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" cannot be used as a bookmark name.").arg(name);
    return QString();
}

QString Append(const QString& folder, const QString& name, const QString& address) {
    const QString problem = NameProblem(name);
    if (!problem.isEmpty())
        return problem;
    if (!QDir().mkpath(folder))
        return QStringLiteral("The bookmark folder %1 cannot be created.").arg(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".url");
    // Written as two appends, the way the format has always been written.
    const QByteArray parts[] = {QByteArrayLiteral("[InternetShortcut]\r\n"),
                                QByteArrayLiteral("URL=") + address.toUtf8() + QByteArrayLiteral("\r\n")};
    for (const QByteArray& part : parts) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return QStringLiteral("The bookmark %1 cannot be written: %2").arg(path, file.errorString());
        if (file.write(part) != part.size() || !file.flush()) {
            const QString error = file.errorString();
            return QStringLiteral("The bookmark %1 cannot be written: %2").arg(path, error);
        }
        file.close();
        if (file.error() != QFileDevice::NoError)
            return QStringLiteral("The bookmark %1 cannot be written: %2").arg(path, file.errorString());
    }
    return QString();
}

} // namespace BookmarkFile
