// The visit history at 100,000 visits, on the window's thread: what recording a visit costs, what
// each key typed into the address box costs with completion (the box's own handling of the key, the
// ranking of every page visited and the list under the box), what the history window costs to open
// and to search as one types; and the program's start-up with those visits kept against a start
// with none. Goals: completion at most 10 ms a key, the window open in at most 200 ms, a visit
// recorded in at most 1 ms, start-up unchanged (at most 1.03 times).
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <ctime>

#include "../common/benchtools.h"
#include "browser/addressbar.h"
#include "core/visithistory.h"
#include "dialogs/historywindow.h"
#include "dialogs/widgetmessages.h"
#include "siteserver.h"

using namespace bench;

namespace {
const int visitCount = 100000;
const char* const words[] = {"news",   "travel", "flights", "weather", "recipes", "football", "music",
                             "cinema", "books",  "science", "paris",   "london",  "market",   "garden"};

bool waitLoaded(VisitHistory& history) {
    if (history.isLoaded())
        return true;
    QEventLoop loop;
    QObject::connect(&history, &VisitHistory::loaded, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return history.isLoaded();
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// One key typed into the address box until its suggestions show: the window's thread's own time
// over it (CPU time: the ranking runs on another thread), and the time until they show.
struct KeyCost {
    double windowMs, shownMs;
};
KeyCost typeAndWait(AddressBar& bar, QChar key) {
    QLineEdit* line = bar.box()->lineEdit();
    QEventLoop untilShown;
    QMetaObject::Connection reset =
        QObject::connect(bar.suggestions()->model(), &QAbstractItemModel::modelReset, &untilShown,
                         &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(2000, &untilShown, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    const double cpu = threadCpuMs();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(key));
    QCoreApplication::sendEvent(line, &press);
    QCoreApplication::sendEvent(line, &release);
    untilShown.exec();
    QObject::disconnect(reset);
    return {threadCpuMs() - cpu, double(clock.nsecsElapsed()) / 1e6};
}

// Milliseconds the window's thread takes for one key typed into line (press and release).
double typeKey(QLineEdit* line, QChar key) {
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(key));
    QCoreApplication::sendEvent(line, &press);
    QCoreApplication::sendEvent(line, &release);
    return double(clock.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    QTemporaryDir profile;
    useFreshProfile(profile);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qBound(1, atoi(argv[1]), 100) : 7;
    const QString path = profile.path() + "/data/visits.sqlite";

    Sample shownMs, rankMs, recordMs, recordWorstMs, keyMs, keyWorstMs, openMs, searchKeyMs, loadMs;
    {
        VisitHistory history(path);
        if (!waitLoaded(history))
            return 1;
        const qint64 start = QDateTime::currentMSecsSinceEpoch() - qint64(visitCount) * 60000;
        Sample each;
        QElapsedTimer clock;
        for (int i = 0; i < visitCount; ++i) {
            const int site = i % 5000, page = (i / 5000) % 20;
            const QString address = QStringLiteral("https://www.%1%2.example/%3/page-%4")
                                        .arg(QLatin1String(words[site % 14]))
                                        .arg(site)
                                        .arg(QLatin1String(words[page % 14]))
                                        .arg(page);
            const QString title =
                QStringLiteral("%1 %2 of site %3")
                    .arg(QLatin1String(words[(site + page) % 14]), QLatin1String(words[page % 14]))
                    .arg(site);
            clock.start();
            history.record(address, title, start + qint64(i) * 60000);
            if (i % 100 == 0) // a sample of the records, the clock's own cost kept out of the rest
                each.add(double(clock.nsecsElapsed()) / 1e6);
        }
        recordMs.add(each.median());
        recordWorstMs.add(each.max());
        history.waitForWrites();
    }

    const QStringList typed{"news", "fli", "paris", "travel12", "www.mus", "site 4", "recipes49"};
    for (int run = 0; run < runs; ++run) {
        VisitHistory history(path);
        QElapsedTimer loading;
        loading.start();
        if (!waitLoaded(history) || history.visits().size() < visitCount)
            return 1;
        loadMs.add(double(loading.nsecsElapsed()) / 1e6);

        AddressBar bar(nullptr);
        bar.setSuggestionSource([&history](const QString& text) {
            return QtConcurrent::run(
                [text, index = history.snapshot()] { return VisitHistory::suggestFrom(index, text); });
        });
        bar.resize(800, 30);
        bar.show();
        QLineEdit* line = bar.box()->lineEdit();
        line->setFocus();
        Sample keys, shown;
        for (const QString& word : typed) {
            line->clear();
            for (const QChar key : word) {
                const KeyCost cost = typeAndWait(bar, key);
                keys.add(cost.windowMs);
                shown.add(cost.shownMs);
            }
            bar.suggestions()->popup()->hide();
        }
        shownMs.add(shown.max());
        Sample ranking;
        for (const QString& word : typed)
            for (int n = 1; n <= word.size(); ++n) {
                QElapsedTimer clock;
                clock.start();
                history.suggest(word.left(n));
                ranking.add(double(clock.nsecsElapsed()) / 1e6);
            }
        rankMs.add(ranking.max());
        keyMs.add(keys.median());
        keyWorstMs.add(keys.max());

        WidgetMessages messages;
        QElapsedTimer opening;
        opening.start();
        {
            HistoryWindow window(history, messages);
            window.show();
            window.repaint();
            openMs.add(double(opening.nsecsElapsed()) / 1e6);
            Sample searchKeys;
            window.searchBox()->setFocus();
            for (const QChar key : QStringLiteral("flights"))
                searchKeys.add(typeKey(window.searchBox(), key));
            searchKeyMs.add(searchKeys.max());
        }
        std::fprintf(stderr, "run %d: key %.2f ms (worst %.2f), window %.0f ms, search key worst %.1f ms\n",
                     run + 1, keyMs.values.last(), keyWorstMs.values.last(), openMs.values.last(),
                     searchKeyMs.values.last());
    }
    // The program itself, started to its first page's load event with the database above in its data
    // folder and with none, taking turns (which goes first changing from run to run).
    SiteServer site;
    if (!startSite(site))
        return 1;
    Sample startNoneMs, startKeptMs;
    for (int run = 0; run < runs; ++run) {
        const bool keptFirst = run % 2 == 1;
        for (int turn = 0; turn < 2; ++turn) {
            const bool kept = (turn == 0) == keptFirst;
            QTemporaryDir started;
            const QProcessEnvironment env = browserProfile(started, site.proxyPrefix());
            if (kept && !(QDir().mkpath(started.path() + "/data/Varlo") &&
                          QFile::copy(path, started.path() + "/data/Varlo/visits.sqlite")))
                return 1;
            Child child;
            if (!child.start(browserProgram(), {"--site", site.root(), "--online-probe", site.root()}, env))
                return 1;
            const double ms = child.waitFor("VARLO_LOADED");
            if (ms < 0)
                return 1;
            (kept ? startKeptMs : startNoneMs).add(ms);
        }
        std::fprintf(stderr, "run %d: start %.0f ms, with %d visits kept %.0f ms\n", run + 1,
                     startNoneMs.values.last(), visitCount, startKeptMs.values.last());
    }

    std::printf("the visit history at %d visits (%d pages), %d runs (median, min..max):\n", visitCount,
                100000, runs);
    printLine("recording a visit (median)", recordMs, "ms");
    printLine("recording a visit (slowest sampled)", recordWorstMs, "ms");
    std::printf("  goal: a visit recorded in at most 1 ms: %s\n",
                recordWorstMs.max() <= 1 ? "met" : "NOT met");
    printLine("completion, a key on the window's thread (median)", keyMs, "ms");
    printLine("completion, the slowest key on the window's thread", keyWorstMs, "ms");
    std::printf("  goal: at most 10 ms a key: slowest %.2f ms, %s\n", keyWorstMs.max(),
                keyWorstMs.max() <= 10 ? "met" : "NOT met");
    printLine("ranking alone (its own thread), the slowest key", rankMs, "ms");
    printLine("a key until its suggestions show, the slowest", shownMs, "ms");
    printLine("history window, opened and drawn", openMs, "ms");
    std::printf("  goal: open in at most 200 ms: slowest %.0f ms, %s\n", openMs.max(),
                openMs.max() <= 200 ? "met" : "NOT met");
    printLine("history window, slowest search key", searchKeyMs, "ms");
    printLine("reading the database (its own thread)", loadMs, "ms");
    std::printf("start-up to the first page's load event:\n");
    printLine("no visits kept", startNoneMs, "ms");
    printLine("100,000 visits kept", startKeptMs, "ms");
    printRatio("100,000 visits / none", startKeptMs, startNoneMs, 1.03);
    return 0;
}
