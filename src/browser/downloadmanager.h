#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/downloadjournal.h"

class AppContext;
class QProgressDialog;
class QWebEngineDownloadRequest;
class QWebEngineProfile;

// Takes the downloads that pages of a web profile start (the update file and any other file the
// engine does not show): asks where to save through the FileChooser seam, saves there and shows a
// progress window until the file is complete. An empty choice cancels the download. While a download
// runs it is in the program's download journal, so that the next start removes what a killed program
// left of it.
class DownloadManager : public QObject {
    Q_OBJECT
public:
    // profile: the default profile when none is given.
    explicit DownloadManager(AppContext& context, QWebEngineProfile* profile = nullptr);
    ~DownloadManager() override;
    // Handles the downloads of profile as well.
    void watch(QWebEngineProfile* profile);

    // The progress windows of the downloads still running.
    QList<QProgressDialog*> progressWindows() const;

signals:
    // A download accepted here has ended; complete is false when it failed or was cancelled.
    void downloadFinished(const QString& path, bool complete);

private:
    struct Running {
        QPointer<QProgressDialog> progress;
        QPointer<QWebEngineDownloadRequest> request;
        QString directory;
        QString fileName;
        bool targetExisted = false; // a file of that name was there before: never removed
    };

    void onDownloadRequested(QWebEngineDownloadRequest* download);
    QProgressDialog* makeProgress(const QString& fileName);
    // The notice at the end of a complete download: the file's place, "Open" and "Open folder".
    void showDoneNotice(const QString& path);
    void attach(quint32 id, QWebEngineDownloadRequest* download);
    void end(quint32 id);

    AppContext& m_context;
    QHash<quint32, Running> m_running; // by download id
    DownloadJournal m_journal;         // what a kill would leave half-written
};
