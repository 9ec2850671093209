#include "app/runhooks.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <unistd.h>

#include "browser/addressbar.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "core/appcontext.h"
#include "core/twips.h"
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
// VARLO_BENCH_REPORT=1: prints "VARLO_LOADED" at the first page's load event (bench/).
void reportFirstLoad(Navigator* window) {
    QObject::connect(
        window->pageView(), &PageView::pageLoadFinished, window, [] { printMarker("VARLO_LOADED"); },
        Qt::SingleShotConnection);
}
// VARLO_BENCH_NEW_WINDOWS=1: each line read on standard input is a command (bench/session, bench/tabs):
// - "tab": a new tab on view in the first window (the road of "New tab", on the site's welcome page),
//   "VARLO_LOADED" at its first load event;
// - "normal size": the first window at the size of a new one (533 x 333), not maximised;
// - "switch": the first window shows its next tab, and "VARLO_SWITCHED <ms>" gives the time the
//   window's thread took for it, the window's own repaint included;
// - "size W H": the first window at W x H, not maximised;
// - "forget": "Forget anonymous visits" in the first window;
// - "go ADDRESS": ADDRESS typed into the first window's address box and GO pressed, "VARLO_LOADED"
//   at the next load event of its page;
// - "type TEXT": TEXT typed key by key into the first window's address box (its suggestions come up
//   as they do for a user), then Escape;
// - "mode": the first window switches to its other surfing mode;
// - "memory": "VARLO_MEMORY <heap in use KiB> <heap free KiB> <top-level widgets> <objects>", the
//   allocator's own count and the objects alive under the application and its top-level widgets;
// - "close": the newest main window but the first closes as "&Quit" closes it, and "VARLO_WINDOWS <n>"
//   gives the number of main windows open then (bench/longsession);
// - anything else: one more main window through the real "&New" command of the first window, and
//   "VARLO_LOADED" at that window's first load event. The welcome-page choice is set again first, so
//   that each new window opens the site's welcome page as the first one did rather than the outside
//   default start page.
void runCommandLine(AppContext& context, const QByteArray& line) {
    Navigator* first = context.firstMainWindow();
    if (!first)
        return;
    if (line == "tab") {
        first->openTab(context.site.url(QStringLiteral("/browser/eng/pub.html")), true);
        reportFirstLoad(first);
        return;
    }
    if (line == "normal size") {
        first->showNormal();
        first->resize(twips(8000), twips(5000));
        return;
    }
    if (line.startsWith("size ")) {
        const QList<QByteArray> size = line.split(' ');
        first->showNormal();
        first->resize(size.value(1).toInt(), size.value(2).toInt());
        return;
    }
    if (line == "forget") {
        first->action(Navigator::Command::ForgetAnonymousVisits)->trigger();
        return;
    }
    if (line.startsWith("go ")) {
        reportFirstLoad(first);
        first->addressBar()->setText(QString::fromUtf8(line.mid(3)));
        first->addressBar()->goButton()->click();
        return;
    }
    if (line.startsWith("type ")) {
        QLineEdit* box = first->addressBar()->box()->lineEdit();
        box->setFocus();
        box->clear();
        for (const QChar key : QString::fromUtf8(line.mid(5))) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(key));
            QCoreApplication::sendEvent(box, &press);
            QCoreApplication::sendEvent(box, &release);
        }
        // The suggestions come from another thread: Escape once they had time to show.
        QTimer::singleShot(300, first, [first] { first->addressBar()->stopTyping(); });
        return;
    }
    if (line == "memory") {
        const struct mallinfo2 heap = mallinfo2();
        qint64 objects = 0;
        std::function<void(const QObject*)> count = [&](const QObject* object) {
            ++objects;
            for (const QObject* child : object->children())
                count(child);
        };
        count(QCoreApplication::instance());
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (const QWidget* top : tops)
            if (!top->parent())
                count(top);
        std::printf("VARLO_MEMORY %lld %lld %lld %lld\n",
                    static_cast<long long>((heap.uordblks + heap.hblkhd) / 1024),
                    static_cast<long long>(heap.fordblks / 1024), static_cast<long long>(tops.size()),
                    static_cast<long long>(objects));
        std::fflush(stdout);
        return;
    }
    if (line == "mode") {
        (first->anonymousSurf ? first->normalButton() : first->anonymousButton())->click();
        return;
    }
    if (line == "close") {
        const QList<Navigator*> open = context.windows();
        for (auto it = open.crbegin(); it != open.crend(); ++it)
            if (*it != first && !(*it)->isClosing()) {
                (*it)->action(Navigator::Command::Quit)->trigger();
                break;
            }
        int left = 0;
        for (Navigator* window : context.windows())
            left += !window->isClosing();
        std::printf("VARLO_WINDOWS %d\n", left);
        std::fflush(stdout);
        return;
    }
    if (line == "switch") {
        QElapsedTimer clock;
        clock.start();
        first->showTab((first->tabOnView() + 1) % first->tabCount());
        first->repaint();
        std::printf("VARLO_SWITCHED %.2f\n", double(clock.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
        return;
    }
    writeSetting(QStringLiteral("op"), QStringLiteral("paub"), QStringLiteral("True"));
    first->action(Navigator::Command::NewWindow)->trigger();
    const QList<Navigator*> open = context.windows();
    if (!open.isEmpty() && open.last() != first)
        reportFirstLoad(open.last());
}

void runCommandsOnRequest(AppContext& context, QObject* owner) {
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, owner);
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [&context, notifier, pending] {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            notifier->setEnabled(false); // the other end has gone: nothing more will be asked
            return;
        }
        pending->append(buffer, got);
        for (qsizetype end = pending->indexOf('\n'); end >= 0; end = pending->indexOf('\n')) {
            const QByteArray line = pending->left(end).trimmed();
            pending->remove(0, end + 1);
            runCommandLine(context, line);
        }
    });
}
} // namespace

void installRunHooks(AppContext& context, Navigator* firstWindow, QObject* owner) {
    const QString screenshot = qEnvironmentVariable("VARLO_SCREENSHOT");
    if (!screenshot.isEmpty())
        screenshotWhenLoaded(firstWindow, QDir().absoluteFilePath(screenshot));
    if (qEnvironmentVariableIsSet("VARLO_BENCH_REPORT"))
        reportFirstLoad(firstWindow);
    if (qEnvironmentVariableIsSet("VARLO_BENCH_NEW_WINDOWS"))
        runCommandsOnRequest(context, owner);
}

void reportFirstWindowShown() {
    if (qEnvironmentVariableIsSet("VARLO_BENCH_REPORT"))
        printMarker("VARLO_WINDOW");
}
