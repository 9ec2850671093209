// The parts of the context that know no window; the rest is in browser/appcontextwindows.cpp.
#include "core/appcontext.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QThreadPool>

#include "core/filechooser.h"
#include "core/logging.h"
#include "core/messages.h"

void AppContext::setMessages(std::unique_ptr<Messages> messages) {
    m_messages = std::move(messages);
}

void AppContext::setFileChooser(std::unique_ptr<FileChooser> chooser) {
    m_fileChooser = std::move(chooser);
}

QString AppContext::dataFolder() {
    // GenericDataLocation is $XDG_DATA_HOME; the folder is ours whatever the application name says.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Varlo");
}

QString AppContext::historyPagePath() {
    return dataFolder() + QStringLiteral("/history.html");
}

QString AppContext::cookiesPagePath() {
    return dataFolder() + QStringLiteral("/cookies.html");
}

void AppContext::historyChanged() {
    if (!m_historySave) {
        m_historySave = std::make_unique<QTimer>();
        m_historySave->setSingleShot(true);
        m_historySave->setInterval(historySaveDelayMs);
        QObject::connect(m_historySave.get(), &QTimer::timeout, [this] { saveHistoryInBackground(); });
    }
    if (!m_historySave->isActive())
        m_historySave->start();
}

void AppContext::saveHistoryInBackground() {
    if (m_backgroundSave) {
        // One save at a time; this change goes into the next one.
        m_historySave->start();
        return;
    }
    if (!m_historySaver) {
        m_historySaver = std::make_unique<QThreadPool>();
        m_historySaver->setMaxThreadCount(1);
    }
    auto background = std::make_shared<BackgroundHistorySave>(history);
    m_backgroundSave = background;
    QTimer* const onWindowThread = m_historySave.get();
    m_historySaver->start([this, background, onWindowThread, path = historyFileName()] {
        background->save.run(path);
        background->ended = true;
        // Back on the window's thread; dropped if the context is gone by then.
        QMetaObject::invokeMethod(
            onWindowThread, [this] { takeBackHistorySave(); }, Qt::QueuedConnection);
    });
}

void AppContext::takeBackHistorySave() {
    if (!m_backgroundSave || !m_backgroundSave->ended)
        return;
    const auto background = std::move(m_backgroundSave);
    history.takeBack(background->save);
    if (!history.lastSaveProblem().isEmpty())
        reportHistorySaveProblem();
}

bool AppContext::saveHistoryNow() {
    if (m_historySave)
        m_historySave->stop();
    if (m_historySaver) {
        // A save still running on the saver's thread ends first (milliseconds: one small file).
        m_historySaver->waitForDone();
        takeBackHistorySave();
    }
    if (history.save(historyFileName()))
        return true;
    reportHistorySaveProblem();
    return false;
}

void AppContext::reportHistorySaveProblem() {
    reportSaveProblem(QStringLiteral("the history (%1)").arg(historyFileName()), history.lastSaveProblem());
}

void AppContext::reportSaveProblem(const QString& what, const QString& why) {
    qCInfo(logSaving) << "could not save" << what << ":" << why;
    if (m_saveProblemShown)
        return;
    m_saveProblemShown = true;
    // No parent: it is often shown as a window closes.
    messages().showMessage(
        nullptr,
        QCoreApplication::translate("AppContext", "Varlo could not save %1: %2.\nThe file keeps what it held "
                                                  "before; Varlo will try again at the next save.")
            .arg(what, why.isEmpty()
                           ? QCoreApplication::translate("AppContext", "the file could not be written")
                           : why),
        Messages::applicationTitle(), Messages::Icon::Critical);
}
