#include "app/firstwindow.h"

#include <QTimer>
#include <memory>
#include <utility>

#include "browser/navigator.h"
#include "browser/pageview.h"

namespace FirstWindow {

void showOnceUnderWay(Navigator* window, bool atOnce, std::function<void()> shown) {
    auto show = [window, shown = std::move(shown), done = std::make_shared<bool>(false)] {
        if (std::exchange(*done, true))
            return;
        window->show();
        window->setWindowState(Qt::WindowMaximized);
        if (shown)
            shown();
    };
    if (atOnce) {
        show();
        return;
    }
    // The window is the context of each connection and timer.
    QObject::connect(
        window->pageView(), &PageView::pageLoadStarted, window,
        [window, show] { QTimer::singleShot(showAfterLoadStartMs, window, show); }, Qt::SingleShotConnection);
    QObject::connect(window->pageView(), &PageView::pageLoadFinished, window, show, Qt::SingleShotConnection);
    QTimer::singleShot(showAtLatestMs, window, show);
}

} // namespace FirstWindow
