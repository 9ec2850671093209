#include "settings/defaultbrowser.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

DefaultBrowser::DefaultBrowser(QObject* parent, int timeoutMs) : QObject(parent), m_timeoutMs(timeoutMs) {}

void DefaultBrowser::run(const QStringList& arguments, std::function<void(int, const QString&)> done) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-settings"));
    if (tool.isEmpty()) {
        // Answered from the event loop all the same, so callers meet one order of events.
        QTimer::singleShot(0, this, [done] { done(-1, QStringLiteral("xdg-settings is not installed")); });
        return;
    }
    // The tool belongs to the application, not to this object: when the window that asked goes first,
    // the tool runs to its end (a change the user asked for is made) and nobody waits for it; the
    // answer then goes nowhere.
    auto* process = new QProcess(QCoreApplication::instance());
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, process, [process] { process->kill(); });
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::finished, this, [process, done](int code, QProcess::ExitStatus status) {
        const QString said =
            QString::fromLocal8Bit(process->readAllStandardOutput() + process->readAllStandardError())
                .trimmed();
        done(status == QProcess::NormalExit ? code : -1, said);
    });
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater(); // no finished() follows
    });
    connect(process, &QProcess::errorOccurred, this, [process, done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            done(-1, process->errorString());
    });
    limit->start(m_timeoutMs);
    process->start(tool, arguments);
}

void DefaultBrowser::check() {
    run({QStringLiteral("check"), QStringLiteral("default-web-browser"), QString::fromLatin1(desktopEntry)},
        [this](int code, const QString& said) {
            if (code != 0)
                emit checked(State::Unknown);
            else
                emit checked(said.startsWith(QLatin1String("yes")) ? State::Default : State::NotDefault);
        });
}

void DefaultBrowser::makeDefault() {
    run({QStringLiteral("set"), QStringLiteral("default-web-browser"), QString::fromLatin1(desktopEntry)},
        [this](int code, const QString& said) {
            if (code == 0)
                emit made(QString());
            else if (code == 2)
                emit made(QStringLiteral("the desktop does not know the program (is it installed?)"));
            else if (!said.isEmpty())
                emit made(said);
            else if (code < 0)
                emit made(QStringLiteral("the desktop's tool did not answer"));
            else
                emit made(QStringLiteral("the desktop's tool failed (exit status %1)").arg(code));
        });
}
