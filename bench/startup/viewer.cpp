// A minimal web viewer: one QWebEngineView loading the page named on the command line. It prints
// "LOADED" at the page's first load event and keeps running until it is ended. Each line read on
// standard input is a command:
// - "open ADDRESS": one more viewer window on ADDRESS, "LOADED" at its first load event;
// - "go ADDRESS": the first window loads ADDRESS, "LOADED" at that load's end;
// - "close": the oldest window but the first closes, "WINDOWS <n>" gives the number left;
// - "memory": "MEMORY <heap in use KiB>", the allocator's own count;
// - anything else: one more viewer window on the first page, "LOADED" at its first load event (the
//   floor of the second-window benchmark).
// VIEWER_WINDOW_SIZE=WxH sets the size of the windows opened from standard input (default 1024x768),
// so that windows of the same size are compared.
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {
void printLine(const QByteArray& line) {
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

void reportNextLoad(QWebEngineView* view) {
    QObject::connect(
        view, &QWebEngineView::loadFinished, view, [] { printLine("LOADED"); }, Qt::SingleShotConnection);
}

QWebEngineView* openView(const QUrl& url, const QSize& size = QSize(1024, 768)) {
    auto* view = new QWebEngineView;
    view->setAttribute(Qt::WA_DeleteOnClose);
    reportNextLoad(view);
    view->resize(size);
    view->show();
    view->load(url);
    return view;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QUrl url(QString::fromLocal8Bit(argv[argc - 1]));
    QList<QPointer<QWebEngineView>> views{openView(url)};
    QSize further(1024, 768);
    if (const QStringList wh = qEnvironmentVariable("VIEWER_WINDOW_SIZE").split('x'); wh.size() == 2)
        further = QSize(wh.at(0).toInt(), wh.at(1).toInt()).expandedTo(QSize(100, 100));
    auto run = [&views, &url, further](const QByteArray& line) {
        views.removeAll(nullptr);
        if (line.startsWith("open ")) {
            views.append(openView(QUrl(QString::fromUtf8(line.mid(5))), further));
        } else if (line.startsWith("go ") && !views.isEmpty()) {
            reportNextLoad(views.first());
            views.first()->load(QUrl(QString::fromUtf8(line.mid(3))));
        } else if (line == "close") {
            if (views.size() > 1)
                views.takeAt(1)->close();
            printLine("WINDOWS " + QByteArray::number(views.size()));
        } else if (line == "memory") {
            printLine("MEMORY " + QByteArray::number(qulonglong(mallinfo2().uordblks / 1024)));
        } else {
            views.append(openView(url, further));
        }
    };
    QByteArray pending;
    QSocketNotifier more(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&more, &QSocketNotifier::activated, &app, [&more, &pending, &run] {
        char buffer[4096];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            more.setEnabled(false);
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            run(line);
        }
    });
    return app.exec();
}
