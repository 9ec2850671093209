#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class AppContext;
class QProgressDialog;
class QWebEngineDownloadRequest;
class QWebEngineProfile;

// Takes the downloads that pages of a web profile start (the update file and any other file the
// engine does not show): asks where to save through the FileChooser seam, saves there and shows a
// progress window until the file is complete. An empty choice cancels the download.
class DownloadManager : public QObject {
    Q_OBJECT
public:
    // profile: the default profile when none is given.
    explicit DownloadManager(AppContext& context, QWebEngineProfile* profile = nullptr);
    ~DownloadManager() override;

    // The progress windows of the downloads still running, oldest first.
    QList<QProgressDialog*> ProgressWindows() const;

signals:
    // A download accepted here has ended; complete is false when it failed or was cancelled.
    void DownloadFinished(const QString& path, bool complete);

private:
    void onDownloadRequested(QWebEngineDownloadRequest* download);
    void follow(QWebEngineDownloadRequest* download);

    AppContext& m_context;
    QList<QPointer<QProgressDialog>> m_progress;
};
