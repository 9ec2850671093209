#include "core/downloadjournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/wholefile.h"

namespace {
// The engine writes a download beside its target until it is whole.
const QStringList partSuffixes = {QStringLiteral(".crdownload"), QStringLiteral(".download")};

QString journalName(const QString& owner) {
    return QStringLiteral("downloads-%1.json").arg(owner);
}
QString lockName(const QString& owner) {
    return QStringLiteral("downloads-%1.lock").arg(owner);
}
} // namespace

DownloadJournal::DownloadJournal(QString folder) : m_folder(std::move(folder)) {}

DownloadJournal::~DownloadJournal() {
    // An orderly end has cleaned up after every download (or the engine did).
    if (m_lock)
        QFile::remove(journalPath());
}

QString DownloadJournal::journalPath() const {
    return QDir(m_folder).filePath(journalName(QString::number(QCoreApplication::applicationPid())));
}

void DownloadJournal::add(const QString& path, bool targetExisted) {
    if (!m_lock) {
        makePrivateFolder(m_folder);
        m_lock = std::make_unique<QLockFile>(
            QDir(m_folder).filePath(lockName(QString::number(QCoreApplication::applicationPid()))));
        m_lock->tryLock(0);
    }
    m_entries.append({path, targetExisted});
    write();
}

void DownloadJournal::remove(const QString& path) {
    const qsizetype before = m_entries.size();
    m_entries.removeIf([&path](const Entry& entry) { return entry.path == path; });
    if (m_entries.size() != before)
        write();
}

void DownloadJournal::write() {
    if (m_entries.isEmpty()) {
        QFile::remove(journalPath());
        return;
    }
    QJsonArray entries;
    for (const Entry& entry : m_entries)
        entries.append(QJsonObject{{"path", entry.path}, {"targetExisted", entry.targetExisted}});
    writeWholeFile(journalPath(), QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

QStringList DownloadJournal::removeLeftovers(const QString& folder) {
    QStringList cut;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({journalName(QStringLiteral("*"))}, QDir::Files)) {
        const QString owner = name.mid(10, name.size() - 15); // between "downloads-" and ".json"
        QLockFile lock(dir.filePath(lockName(owner)));
        if (!lock.tryLock(0))
            continue; // its program still runs
        QFile journal(dir.filePath(name));
        if (journal.open(QIODevice::ReadOnly)) {
            const QJsonArray entries = QJsonDocument::fromJson(journal.read(1024 * 1024)).array();
            for (const QJsonValue& value : entries) {
                const QString path = value.toObject().value(QLatin1String("path")).toString();
                if (path.isEmpty() || !QDir::isAbsolutePath(path))
                    continue;
                for (const QString& suffix : partSuffixes)
                    QFile::remove(path + suffix);
                if (!value.toObject().value(QLatin1String("targetExisted")).toBool(true))
                    QFile::remove(path);
                cut.append(path);
            }
            journal.close();
        }
        QFile::remove(dir.filePath(name));
        lock.unlock();
    }
    return cut;
}
