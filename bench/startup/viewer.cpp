// A minimal web viewer: one QWebEngineView loading the page named on the command line. It prints
// "LOADED" at the page's first load event and keeps running until it is ended.
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [] {
        std::printf("LOADED\n");
        std::fflush(stdout);
    }, Qt::SingleShotConnection);
    view.resize(1024, 768);
    view.show();
    view.load(QUrl(QString::fromLocal8Bit(argv[argc - 1])));
    return app.exec();
}
