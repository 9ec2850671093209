#include "settings/settings.h"

#include "core/wholefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <unistd.h>

namespace {
// The private copies below are scratch: QSettings still syncs them to disk when it writes them. The
// user's runtime folder is memory-backed where there is one, which makes that sync free; without one
// (no login session), the system's shared memory folder serves, and only then the temporary folder.
QString scratchFolder() {
    auto usable = [](const QString& folder) {
        const QFileInfo info(folder);
        return !folder.isEmpty() && info.isDir() && info.isWritable();
    };
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!usable(folder))
        folder = QStringLiteral("/dev/shm");
    if (!usable(folder))
        folder = QDir::tempPath();
    return folder;
}

QString scratchTemplate() {
    return scratchFolder() + QStringLiteral("/varlo-settings-XXXXXX");
}

bool copyWithoutFlush(const QString& from, const QString& to) {
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = source.readAll();
    return source.error() == QFileDevice::NoError && target.write(bytes) == bytes.size() && target.flush();
}

// Runs use on a private copy of the INI file at path (when it exists) and gives false when the file
// cannot be copied or parsed whole. QSettings keeps every file it has read in a per-process cache,
// tells a format error only to the instance that read the file first, and keeps a change it failed
// to write pending in that cache, so later instances on the same path would read stale values, fail
// to read at all, or rewrite a damaged file without what they could not parse. A fresh copy is in no
// cache and shows the file as it is on disk.
bool usePrivateCopy(const QString& path, const std::function<void(QSettings&)>& use,
                    QByteArray* changed = nullptr) {
    const QFileInfo file(path);
    if (file.exists() && !file.isFile())
        return false;
    const QTemporaryDir scratch(scratchTemplate());
    if (!scratch.isValid())
        return false;
    const QString copy = scratch.filePath(QStringLiteral("copy.ini"));
    // Copied by hand: QFile::copy flushes the copy to disk, which a scratch file never needs.
    if (file.exists() && !copyWithoutFlush(path, copy))
        return false;
    {
        QSettings store(copy, QSettings::IniFormat);
        store.allKeys(); // parses every section, which is where most format errors show
        if (store.status() != QSettings::NoError)
            return false;
        use(store);
        store.sync();
        if (store.status() != QSettings::NoError)
            return false;
    }
    if (changed) {
        QFile result(copy);
        if (!result.open(QIODevice::ReadOnly))
            return false;
        *changed = result.readAll();
    }
    return true;
}
} // namespace

bool iniFileReadsWhole(const QString& path) {
    return usePrivateCopy(path, [](QSettings&) {});
}

void removeLeftoverSettingsScratch() {
    QDir folder(scratchFolder());
    const QDateTime old = QDateTime::currentDateTime().addSecs(-60);
    const QStringList found = folder.entryList({QStringLiteral("varlo-settings-??????")}, QDir::Dirs);
    for (const QString& name : found) {
        QDir scratch(folder.filePath(name));
        // Only ours: a copy of the store and nothing else, untouched for a minute.
        const QFileInfo info(scratch.path());
        if (info.isSymLink() || info.ownerId() != getuid() || info.lastModified() >= old)
            continue;
        const QStringList inside = scratch.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (inside.size() <= 1 && (inside.isEmpty() || inside.first() == QLatin1String("copy.ini")))
            scratch.removeRecursively();
    }
}

QString settingsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Varlo/Varlo.ini");
}

QString readSetting(const QString& section, const QString& key, const QString& defaultText) {
    QString text = defaultText;
    const bool whole = usePrivateCopy(settingsFilePath(), [&](QSettings& store) {
        const QVariant value = store.value(section + QLatin1Char('/') + key);
        if (value.isValid())
            text = value.toString();
    });
    return whole ? text : defaultText;
}

namespace {
// The change is made on a copy and the file replaced whole, so a damaged store is never rewritten
// without what it could not parse, and a failed write leaves the file as it was.
bool changeSettings(const std::function<void(QSettings&)>& change, QString* why) {
    const QString path = settingsFilePath();
    QByteArray bytes;
    if (!usePrivateCopy(path, change, &bytes)) {
        if (why)
            *why =
                QStringLiteral("the settings file cannot be read whole, or there is no room to work on it");
        return false;
    }
    return writeWholeFile(path, bytes, why);
}
} // namespace

bool writeSetting(const QString& section, const QString& key, const QString& text, QString* why) {
    return changeSettings([&](QSettings& store) { store.setValue(section + QLatin1Char('/') + key, text); },
                          why);
}

QHash<QString, QString> readSettings(const QStringList& sectionKeys) {
    QHash<QString, QString> found;
    const bool whole = usePrivateCopy(settingsFilePath(), [&](QSettings& store) {
        for (const QString& key : sectionKeys) {
            const QVariant value = store.value(key);
            if (value.isValid())
                found.insert(key, value.toString());
        }
    });
    return whole ? found : QHash<QString, QString>();
}

bool writeSettings(const QHash<QString, QString>& sectionKeys, QString* why) {
    return changeSettings(
        [&](QSettings& store) {
            for (auto it = sectionKeys.constBegin(); it != sectionKeys.constEnd(); ++it) {
                if (it.value().isEmpty())
                    store.remove(it.key());
                else
                    store.setValue(it.key(), it.value());
            }
        },
        why);
}

bool removeSetting(const QString& section, const QString& key, QString* why) {
    return changeSettings([&](QSettings& store) { store.remove(section + QLatin1Char('/') + key); }, why);
}

std::optional<bool> textToBoolean(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = QLocale::c().toDouble(trimmed, &ok);
    if (ok)
        return number != 0.0;
    return std::nullopt;
}

QString booleanToText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<qint16> textToInt16(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(number);
}

bool readBooleanChoice(const QString& key, bool defaultValue) {
    const QString text = readSetting(QStringLiteral("op"), key, booleanToText(defaultValue));
    return textToBoolean(text).value_or(false);
}
