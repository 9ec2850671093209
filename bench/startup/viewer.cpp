// A minimal web viewer: one QWebEngineView loading the page named on the command line. It prints
// "LOADED" at the page's first load event and keeps running until it is ended. Every line read on
// standard input opens one more viewer window on the same page, which prints "LOADED" in turn
// (the floor of the second-window benchmark). VIEWER_WINDOW_SIZE=WxH sets the size of the windows opened
// from standard input (default 1024x768), so that windows of the same size are compared.
#include <QApplication>
#include <QSocketNotifier>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>
#include <unistd.h>

namespace {
void openView(const QUrl& url, const QSize& size = QSize(1024, 768)) {
    auto* view = new QWebEngineView;
    view->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(
        view, &QWebEngineView::loadFinished, view,
        [] {
            std::printf("LOADED\n");
            std::fflush(stdout);
        },
        Qt::SingleShotConnection);
    view->resize(size);
    view->show();
    view->load(url);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QUrl url(QString::fromLocal8Bit(argv[argc - 1]));
    openView(url);
    QSize further(1024, 768);
    if (const QStringList wh = qEnvironmentVariable("VIEWER_WINDOW_SIZE").split('x'); wh.size() == 2)
        further = QSize(wh.at(0).toInt(), wh.at(1).toInt()).expandedTo(QSize(100, 100));
    QSocketNotifier more(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&more, &QSocketNotifier::activated, &app, [&more, &url, further] {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            more.setEnabled(false);
            return;
        }
        for (ssize_t i = 0; i < got; ++i)
            if (buffer[i] == '\n')
                openView(url, further);
    });
    return app.exec();
}
