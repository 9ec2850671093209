#include "app/runhooks.h"

#include <QAction>
#include <QDir>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <unistd.h>

#include "browser/navigator.h"
#include "browser/pageview.h"
#include "core/appcontext.h"
#include "settings/settings.h"

namespace {
// VARLO_SCREENSHOT=FILE: once the first page has loaded, the screen is saved to FILE (scripts/run).
void screenshotWhenLoaded(Navigator* window, const QString& file) {
    QObject::connect(
        window->pageView(), &PageView::pageLoadFinished, window,
        [window, file] {
            QTimer::singleShot(1500, window, [window, file] {
                QScreen* screen = window->screen();
                if (screen && screen->grabWindow(0).save(file))
                    std::printf("Screenshot saved to %s\n", qPrintable(file));
                std::fflush(stdout);
            });
        },
        Qt::SingleShotConnection);
}
void printMarker(const char* marker) {
    std::printf("%s\n", marker);
    std::fflush(stdout);
}
// VARLO_BENCH_REPORT=1: prints "VARLO_WINDOW" once the first main window is shown and "VARLO_LOADED"
// at its first page's load event (bench/).
void reportFirstLoad(Navigator* window) {
    QObject::connect(
        window->pageView(), &PageView::pageLoadFinished, window, [] { printMarker("VARLO_LOADED"); },
        Qt::SingleShotConnection);
}
// VARLO_BENCH_NEW_WINDOWS=1: every line read on standard input opens one more main window through the
// real "&New" command of the first window, and "VARLO_LOADED" is printed at that window's first load
// event (bench/session). The welcome-page choice is set again first, so that each new window opens the
// site's welcome page as the first one did rather than the outside default start page.
void openWindowsOnRequest(AppContext& context, QObject* owner) {
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [&context, notifier] {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            notifier->setEnabled(false); // the other end has gone: nothing more will be asked
            return;
        }
        Navigator* first = context.firstMainWindow();
        if (!first)
            return;
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n')
                continue;
            writeSetting(QStringLiteral("op"), QStringLiteral("paub"), QStringLiteral("True"));
            first->action(Navigator::Command::NewWindow)->trigger();
            const QList<Navigator*> open = context.windows();
            if (!open.isEmpty() && open.last() != first)
                reportFirstLoad(open.last());
        }
    });
}
} // namespace

void installRunHooks(AppContext& context, Navigator* firstWindow, QObject* owner) {
    const QString screenshot = qEnvironmentVariable("VARLO_SCREENSHOT");
    if (!screenshot.isEmpty())
        screenshotWhenLoaded(firstWindow, QDir().absoluteFilePath(screenshot));
    if (qEnvironmentVariableIsSet("VARLO_BENCH_REPORT")) {
        reportFirstLoad(firstWindow);
        printMarker("VARLO_WINDOW");
    }
    if (qEnvironmentVariableIsSet("VARLO_BENCH_NEW_WINDOWS"))
        openWindowsOnRequest(context, owner);
}
