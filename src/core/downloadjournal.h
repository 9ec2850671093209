#pragma once

#include <QList>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

// The downloads this program has under way, kept on disk in the data folder while they run, so that
// the next start can take away what a killed program left half-written. Each running program keeps
// a journal of its own ("downloads-<process id>.json"), locked while the program lives.
class DownloadJournal {
public:
    explicit DownloadJournal(QString folder);
    ~DownloadJournal();
    DownloadJournal(const DownloadJournal&) = delete;
    DownloadJournal& operator=(const DownloadJournal&) = delete;

    // A download to path has started; targetExisted: a file of that name was there before it.
    void add(const QString& path, bool targetExisted);
    // The download to path has ended, whole or not: nothing of it is left to take away.
    void remove(const QString& path);
    QString journalPath() const;

    // For each journal in folder whose program is gone: removes the engine's part files beside each
    // target and the target itself where it was not there before, then the journal. Gives the
    // targets whose download was cut short.
    static QStringList removeLeftovers(const QString& folder);

private:
    struct Entry {
        QString path;
        bool targetExisted = false;
    };
    void write();

    QString m_folder;
    QList<Entry> m_entries;
    std::unique_ptr<QLockFile> m_lock; // taken at the first download
};
