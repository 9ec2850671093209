#include "browser/downloadmanager.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "core/appcontext.h"
#include "core/filechooser.h"
#include "core/messages.h"
#include "settings/preferences.h"

namespace {
// The progress bar works in thousandths so that files beyond 2 GiB fit its int range.
constexpr int progressSteps = 1000;
} // namespace

DownloadManager::DownloadManager(AppContext& context, QWebEngineProfile* profile)
    : m_context(context), m_journal(AppContext::dataFolder()) {
    watch(profile ? profile : QWebEngineProfile::defaultProfile());
}

void DownloadManager::watch(QWebEngineProfile* profile) {
    // The request must be answered inside the signal: the engine cancels what is not accepted there.
    connect(profile, &QWebEngineProfile::downloadRequested, this, &DownloadManager::onDownloadRequested,
            Qt::DirectConnection);
}

DownloadManager::~DownloadManager() {
    for (const Running& running : std::as_const(m_running))
        delete running.progress.data();
}

QList<QProgressDialog*> DownloadManager::progressWindows() const {
    QList<QProgressDialog*> windows;
    for (const Running& running : m_running)
        if (running.progress)
            windows.append(running.progress.data());
    return windows;
}

namespace {
// name in folder, or "name (2).ext", "name (3).ext"... when a file of that name is there already.
QString freeFileName(const QDir& folder, const QString& name) {
    const QString base = name.isEmpty() ? QStringLiteral("download") : name;
    QString path = folder.filePath(base);
    const QFileInfo info(base);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int number = 2; QFileInfo::exists(path) && number < 10000; ++number)
        path = folder.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(number).arg(suffix));
    return path;
}
} // namespace

void DownloadManager::onDownloadRequested(QWebEngineDownloadRequest* download) {
    // "Save as" of a page chose its file already.
    if (download->isSavePageDownload() || download->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;

    // The engine starts a broken transfer again as a new request with the same id: it goes where
    // the user chose the first time, followed by the same progress window.
    const auto known = m_running.constFind(download->id());
    if (known != m_running.constEnd() && known->progress) {
        download->setDownloadDirectory(known->directory);
        download->setDownloadFileName(known->fileName);
        download->accept();
        attach(download->id(), download);
        return;
    }

    // The user's download folder (the desktop's, or the home folder, where none is chosen).
    const Preferences preferences = Preferences::read();
    const QDir folder(preferences.downloadFolderInUse());
    QString chosen;
    if (preferences.askWhereToSave) {
        FileChooser::Options options;
        options.title = tr("Save As");
        options.directory = folder.filePath(download->downloadFileName());
        options.defaultSuffix = QFileInfo(download->downloadFileName()).suffix();
        // The request's page() is not safe to ask here (it can point at a page that is already gone),
        // so the dialog belongs to the window the user is working in.
        chosen = m_context.fileChooser().saveFileName(QApplication::activeWindow(), options);
        if (chosen.isEmpty()) {
            download->cancel();
            return;
        }
    } else {
        chosen = freeFileName(folder, download->downloadFileName());
    }
    const QFileInfo target(chosen);
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    m_journal.add(target.absoluteFilePath(), target.exists());
    download->accept();
    m_running.insert(download->id(), {makeProgress(target.fileName()), nullptr, target.absolutePath(),
                                      target.fileName(), target.exists()});
    attach(download->id(), download);
}

QProgressDialog* DownloadManager::makeProgress(const QString& fileName) {
    auto* progress = new QProgressDialog(tr("Downloading %1 ...").arg(fileName), tr("Cancel"), 0, 0);
    progress->setObjectName(QStringLiteral("downloadProgress"));
    progress->setWindowTitle(tr("Download..."));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setMinimumWidth(360);
    progress->show();
    return progress;
}

void DownloadManager::attach(quint32 id, QWebEngineDownloadRequest* download) {
    Running& running = m_running[id];
    QProgressDialog* progress = running.progress;
    if (running.request) {
        disconnect(running.request, nullptr, progress, nullptr);
        disconnect(running.request, nullptr, this, nullptr);
        disconnect(progress, nullptr, running.request, nullptr);
    }
    running.request = download;

    auto showBytes = [progress, download] {
        const qint64 total = download->totalBytes();
        const qint64 received = download->receivedBytes();
        if (total > 0) {
            progress->setMaximum(progressSteps);
            progress->setValue(
                int(qBound(qint64(0), received * progressSteps / total, qint64(progressSteps))));
        } else {
            progress->setMaximum(0); // size unknown: a busy bar
        }
    };
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, progress, showBytes);
    connect(download, &QWebEngineDownloadRequest::totalBytesChanged, progress, showBytes);
    // Cancel, and closing the window, stop the download.
    connect(progress, &QProgressDialog::canceled, download, &QWebEngineDownloadRequest::cancel);
    // A cancelled download reports its state at once but may never report itself finished.
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, id] { end(id); });
    connect(download, &QWebEngineDownloadRequest::stateChanged, this, [this, id] { end(id); });
    showBytes();
}

void DownloadManager::end(quint32 id) {
    const auto found = m_running.constFind(id);
    if (found == m_running.constEnd() || !found->request)
        return;
    QWebEngineDownloadRequest* download = found->request;
    using State = QWebEngineDownloadRequest::DownloadState;
    const State state = download->state();
    const bool over = (state == State::DownloadCompleted && download->isFinished()) ||
                      state == State::DownloadCancelled || state == State::DownloadInterrupted;
    if (!over)
        return;
    const Running running = m_running.take(id);
    disconnect(download, nullptr, this, nullptr);
    if (running.progress) {
        disconnect(running.progress, nullptr, download, nullptr);
        running.progress->close();
    }
    const QString path = QDir(running.directory).filePath(running.fileName);
    m_journal.remove(path);
    const bool complete = state == State::DownloadCompleted;
    const bool keepTarget = running.targetExisted;
    // Answered from the event loop, not from inside the engine's notification.
    QTimer::singleShot(0, this, [this, path, complete, state, keepTarget] {
        if (!complete) {
            // Nothing half-written stays behind (a file that was there before is not ours to remove).
            QFile::remove(path + QStringLiteral(".crdownload"));
            if (!keepTarget)
                QFile::remove(path);
        }
        if (state == State::DownloadInterrupted)
            m_context.messages().showMessage(nullptr, tr("The download of %1 failed.").arg(path),
                                             tr("erreur..."), Messages::Icon::Critical);
        else if (state == State::DownloadCancelled)
            m_context.messages().showMessage(nullptr, tr("The download of %1 was cancelled.").arg(path),
                                             tr("Download..."), Messages::Icon::Information);
        else
            showDoneNotice(path);
        emit downloadFinished(path, complete);
    });
}

void DownloadManager::showDoneNotice(const QString& path) {
    auto* notice = new QMessageBox(QMessageBox::Information, tr("Download..."),
                                   tr("Downloaded to %1").arg(QDir::toNativeSeparators(path)));
    notice->setObjectName(QStringLiteral("downloadNotice"));
    notice->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* open = notice->addButton(tr("&Open"), QMessageBox::AcceptRole);
    open->setObjectName(QStringLiteral("openFile"));
    QPushButton* folder = notice->addButton(tr("Open &folder"), QMessageBox::ActionRole);
    folder->setObjectName(QStringLiteral("openFolder"));
    notice->addButton(QMessageBox::Close);
    // The desktop's own programs open the file and the folder.
    connect(open, &QPushButton::clicked, notice,
            [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    connect(folder, &QPushButton::clicked, notice,
            [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath())); });
    notice->setModal(false);
    notice->show();
}
