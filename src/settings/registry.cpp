#include "settings/registry.h"

#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace Registry {

QString registryFilePath() {
    // Relative entries are invalid in the XDG lists and are skipped, as the base-directory rules say.
    QString folder = QStringLiteral("/etc/xdg");
    const QStringList dirs =
        qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& dir : dirs) {
        if (QDir::isAbsolutePath(dir)) {
            folder = dir;
            break;
        }
    }
    return QDir::cleanPath(folder + QStringLiteral("/Varlo/registry.ini"));
}

QString trimKeyPath(const QString& path) {
    QString trimmed = path;
    if (trimmed.startsWith(QLatin1Char('\\')))
        trimmed.remove(0, 1);
    if (trimmed.endsWith(QLatin1Char('\\')))
        trimmed.chop(1);
    return trimmed;
}

namespace {
// The QSettings key of a value, or an empty text when the path or name cannot be kept in the file.
// QSettings reads both "/" and "\" as group separators and folds empty groups away, so anything that
// would silently land under another key is refused instead.
QString settingsKey(const QString& path, const QString& name) {
    QStringList parts;
    const QString keyPath = trimKeyPath(path);
    if (!keyPath.isEmpty()) {
        parts = keyPath.split(QLatin1Char('\\'));
        for (const QString& key : std::as_const(parts)) {
            if (key.isEmpty() || key.contains(QLatin1Char('/')))
                return QString();
        }
    }
    if (name.isEmpty() || name == QLatin1String("*")) {
        parts << unnamedValueName;
    } else {
        if (name == unnamedValueName || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
            return QString();
        parts << name;
    }
    return parts.join(QLatin1Char('/'));
}

} // namespace

bool setRegistryString(quint32 root, const QString& path, const QString& name, const QString& data) {
    return setRegistryStrings(root, path, {{name, data}}) == 1;
}

int setRegistryStrings(quint32 root, const QString& path, const QList<QPair<QString, QString>>& values) {
    if (root != HKEY_LOCAL_MACHINE)
        return 0;
    QList<QPair<QString, QString>> keyed; // settings key, data
    for (const auto& [name, data] : values)
        if (const QString key = settingsKey(path, name); !key.isEmpty())
            keyed.append({key, data});
    if (keyed.isEmpty())
        return 0;

    const QString file = registryFilePath();
    // A file that cannot be read whole is not rewritten: its other keys would be lost.
    if (!iniFileReadsWhole(file))
        return 0;
    QSettings store(file, QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return 0;
    // isWritable() makes the folder when it is missing and tells whether we may write the file;
    // without it QSettings would keep the value in memory and drop it silently.
    if (!store.isWritable())
        return 0;
    // Start-up rewrites the same values every time; values that already hold their data are left as
    // they are, and when all do the file is not rewritten and flushed at all.
    bool changed = false;
    for (const auto& [key, data] : std::as_const(keyed)) {
        const QVariant stored = store.value(key);
        if (stored.typeId() == QMetaType::QString && stored.toString() == data)
            continue;
        store.setValue(key, data);
        changed = true;
    }
    if (changed)
        store.sync();
    return store.status() == QSettings::NoError ? int(keyed.size()) : 0;
}

} // namespace Registry
