#include "browser/downloadmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "app/appcontext.h"
#include "dialogs/filechooser.h"
#include "dialogs/messages.h"

namespace {
// The progress bar works in thousandths so that files beyond 2 GiB fit its int range.
constexpr int ProgressSteps = 1000;
} // namespace

DownloadManager::DownloadManager(AppContext& context, QWebEngineProfile* profile) : m_context(context) {
    QWebEngineProfile* source = profile ? profile : QWebEngineProfile::defaultProfile();
    // The request must be answered inside the signal: the engine cancels what is not accepted there.
    connect(source, &QWebEngineProfile::downloadRequested, this, &DownloadManager::onDownloadRequested,
            Qt::DirectConnection);
}

DownloadManager::~DownloadManager() {
    for (const auto& window : m_progress)
        delete window.data();
}

QList<QProgressDialog*> DownloadManager::ProgressWindows() const {
    QList<QProgressDialog*> running;
    for (const auto& window : m_progress)
        if (window)
            running.append(window.data());
    return running;
}

void DownloadManager::onDownloadRequested(QWebEngineDownloadRequest* download) {
    // "Save as" of a page chose its file already.
    if (download->isSavePageDownload() || download->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;

    QWidget* parent = nullptr;
    if (QWebEngineView* view = download->page() ? QWebEngineView::forPage(download->page()) : nullptr)
        parent = view->window();

    FileChooser::Options options;
    options.title = QStringLiteral("Save As");
    options.directory = QDir(download->downloadDirectory()).filePath(download->downloadFileName());
    options.defaultSuffix = QFileInfo(download->downloadFileName()).suffix();
    const QString chosen = m_context.fileChooser().SaveFileName(parent, options);
    if (chosen.isEmpty()) {
        download->cancel();
        return;
    }
    const QFileInfo target(chosen);
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();
    follow(download);
}

void DownloadManager::follow(QWebEngineDownloadRequest* download) {
    const QString fileName = download->downloadFileName();
    const QString path = QDir(download->downloadDirectory()).filePath(fileName);

    auto* progress = new QProgressDialog(QStringLiteral("Downloading %1 ...").arg(fileName),
                                         QStringLiteral("Cancel"), 0, 0);
    progress->setObjectName(QStringLiteral("downloadProgress"));
    progress->setWindowTitle(QStringLiteral("Download..."));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setMinimumWidth(360);
    m_progress.append(progress);

    auto showBytes = [progress, download] {
        const qint64 total = download->totalBytes();
        const qint64 received = download->receivedBytes();
        if (total > 0) {
            progress->setMaximum(ProgressSteps);
            progress->setValue(
                int(qBound(qint64(0), received * ProgressSteps / total, qint64(ProgressSteps))));
        } else {
            progress->setMaximum(0); // size unknown: a busy bar
        }
    };
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, progress, showBytes);
    connect(download, &QWebEngineDownloadRequest::totalBytesChanged, progress, showBytes);
    // Cancel, and closing the window, stop the download.
    const auto cancelling =
        connect(progress, &QProgressDialog::canceled, download, &QWebEngineDownloadRequest::cancel);
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, progress, [=] {
        if (!download->isFinished())
            return;
        disconnect(cancelling);
        const auto state = download->state();
        const bool complete = state == QWebEngineDownloadRequest::DownloadCompleted;
        const QString reason = download->interruptReasonString();
        progress->close();
        // Answered from the event loop, not from inside the engine's notification.
        QTimer::singleShot(0, this, [this, path, complete, state, reason] {
            if (state == QWebEngineDownloadRequest::DownloadInterrupted)
                m_context.messages().Show(nullptr,
                                          QStringLiteral("The download of %1 failed: %2").arg(path, reason),
                                          QStringLiteral("erreur..."), Messages::Icon::Critical);
            emit DownloadFinished(path, complete);
        });
    });
    showBytes();
    progress->show();
}
