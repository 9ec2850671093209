// Timing a page load in a web view: from the start of the opening until the view has loaded the page
// and shown a title that holds a given text (the page's own, not the address the engine shows first).
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>
#include <functional>

namespace bench {

// Milliseconds until view has loaded a page and its title holds title (after start() runs), or -1
// after 20 s.
inline double timeLoad(QWebEngineView* view, const QString& title, const std::function<void()>& start) {
    bool loaded = false, titled = false;
    QEventLoop loop;
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&] {
        loaded = true;
        if (titled)
            loop.quit();
    });
    QObject::connect(view, &QWebEngineView::titleChanged, &loop, [&](const QString& shown) {
        titled = shown.contains(title);
        if (titled && loaded)
            loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    start();
    loop.exec();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return loaded && titled ? ms : -1;
}

} // namespace bench
