// A long session of browsing as a user lives it, in several windows held steady: addresses handed
// over by later starts (each a new window; the oldest but the first closes so that the count stays),
// addresses typed into the first window's box with its suggestions, opened with GO, and now and then
// a few pages in Anonymous Surf (through the stand-in's redirect page and proxy). The memory of the
// program's own process (the main one: resident and proportional set) and of its whole tree, sampled
// every half minute; the growth an hour of each, fitted over the samples after the first ten
// minutes. Goal: the main process flat, at most 5 MiB an hour.
//
// With --floor the same session runs in the bare viewer instead (bench-viewer: windows opened and
// closed, addresses loaded in its first window, at the same pace; no typing and no Anonymous Surf):
// what the engine itself keeps of such a session in the process that drives it.
//
// bench-longsession [minutes] [windows] [--floor]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointF>
#include <QProcess>

#include "../common/benchtools.h"
#include "siteserver.h"

using namespace bench;

namespace {
const char* const words[] = {"news", "travel", "recipes", "weather", "music", "garden", "books", "science"};
constexpr int pageCount = 400; // addresses visited, again and again

QByteArray pageOf(int n) {
    const QByteArray word = words[n % 8];
    QByteArray body = "<!doctype html><html><head><title>" + word + " page " + QByteArray::number(n) +
                      "</title><style>p{font:14px sans-serif;margin:4px}</style></head><body><h1>" + word +
                      "</h1>";
    for (int i = 0; i < 30; ++i)
        body += "<p>Paragraph " + QByteArray::number(i) + " about " + word + ", with <a href=\"/p/" +
                QByteArray::number((n + i) % pageCount) + ".html\">a link</a>.</p>";
    body += "<script>var kept = []; for (var i = 0; i < 2000; ++i) kept.push({i: i, s: 'x' + i});</script>";
    return body + "</body></html>";
}

// Least-squares slope of (minutes, MiB) in MiB an hour.
double perHour(const QList<QPointF>& points) {
    if (points.size() < 2)
        return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const QPointF& p : points) {
        sx += p.x();
        sy += p.y();
        sxx += p.x() * p.x();
        sxy += p.x() * p.y();
    }
    const double n = double(points.size());
    const double d = n * sxx - sx * sx;
    return d == 0 ? 0 : (n * sxy - sx * sy) / d * 60.0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList numbers = app.arguments().mid(1);
    const bool floor = numbers.removeAll(QStringLiteral("--floor")) > 0;
    const int minutes = numbers.size() > 0 ? qBound(1, numbers.at(0).toInt(), 240) : 60;
    const int windowsWanted = numbers.size() > 1 ? qBound(2, numbers.at(1).toInt(), 12) : 6;
    SiteServer site;
    if (!startSite(site))
        return 1;
    for (int n = 0; n < pageCount; ++n)
        site.setAnswer(QStringLiteral("/p/%1.html").arg(n), SiteServer::html(pageOf(n)));
    auto page = [&site](int n) { return site.root() + QStringLiteral("/p/%1.html").arg(n % pageCount); };

    QTemporaryDir profile;
    QProcessEnvironment env = browserProfile(profile, site.proxyPrefix());
    env.insert("VARLO_BENCH_NEW_WINDOWS", "1");
    const QStringList siteArgs{"--site", site.root(), "--online-probe", site.root()};
    env.insert("VIEWER_WINDOW_SIZE", "533x333"); // the size of the browser's new windows
    // The marker lines of the one or the other program.
    const QByteArray loaded = floor ? "LOADED" : "VARLO_LOADED";
    const QByteArray memory = floor ? "MEMORY " : "VARLO_MEMORY ";
    const QByteArray windowCount = floor ? "WINDOWS " : "VARLO_WINDOWS ";
    Child browser;
    const bool started = floor ? browser.start(viewerProgram(), {page(0)}, env)
                               : browser.start(browserProgram(), siteArgs, env);
    if (!started || browser.waitFor(loaded) < 0)
        return 1;
    const qint64 pid = browser.pid();

    QList<QPointF> mainRss, mainPss, treePss, heapInUse;
    QElapsedTimer clock;
    clock.start();
    qint64 nextSample = 0;
    int windows = 1, step = 0, handOffs = 0, opened = 0, typed = 0, anonymous = 0, missed = 0;
    const qint64 endMs = qint64(minutes) * 60000;
    for (; clock.elapsed() < endMs && step < 1000000; ++step) {
        if (clock.elapsed() >= nextSample) {
            const double at = double(clock.elapsed()) / 60000.0;
            mainRss.append({at, double(rssKiB(pid)) / 1024.0});
            mainPss.append({at, double(pssKiB(pid)) / 1024.0});
            treePss.append({at, double(treePssKiB(pid)) / 1024.0});
            browser.write("memory\n");
            const QList<QByteArray> heap = browser.lineWith(memory, 10000).trimmed().split(' ');
            heapInUse.append({at, heap.value(1).toDouble() / 1024.0});
            std::fprintf(
                stderr,
                "%5.1f min: main %.1f MiB resident, %.1f MiB PSS (heap in use %.1f MiB, free %.1f MiB, "
                "%s top-level widgets, %s objects); tree %.0f MiB PSS; %d windows\n",
                at, mainRss.last().y(), mainPss.last().y(), heapInUse.last().y(),
                heap.value(2).toDouble() / 1024.0, heap.value(3).constData(), heap.value(4).constData(),
                treePss.last().y(), windows);
            nextSample += 30000;
        }
        // A later start hands an address over: a window of its own.
        const int handed = step * 7 + 1;
        const int before = int(site.requestsFor(QStringLiteral("/p/%1.html").arg(handed % pageCount)).size());
        if (floor) {
            browser.write("open " + page(handed).toUtf8() + "\n");
        } else {
            // It only talks to the running program, never to the site, so waiting for it here holds
            // nothing up.
            QProcess later;
            later.setProcessEnvironment(env);
            later.start(browserProgram(), siteArgs + QStringList{page(handed)});
            if (!later.waitForFinished(10000))
                later.kill();
        }
        QElapsedTimer waited;
        waited.start();
        while (int(site.requestsFor(QStringLiteral("/p/%1.html").arg(handed % pageCount)).size()) == before &&
               waited.elapsed() < 20000)
            pause(50);
        ++handOffs;
        if (++windows > windowsWanted) {
            browser.write("close\n");
            const QByteArray left = browser.lineWith(windowCount, 20000);
            windows = left.isEmpty() ? windows : left.mid(left.indexOf(' ') + 1).trimmed().toInt();
        }
        // The first window: a few letters into the box with its suggestions, then an address and GO.
        if (!floor) {
            browser.write("type " + QByteArray(words[step % 8]).left(3 + step % 3) + "\n");
            ++typed;
        }
        pause(500);
        const bool inAnonymous = !floor && step % 10 == 9;
        if (inAnonymous)
            browser.write("mode\n");
        for (int i = 0; i < (inAnonymous ? 3 : 1); ++i) {
            browser.write("go " + page(step * 13 + i).toUtf8() + "\n");
            if (browser.waitFor(loaded, 20000) < 0)
                ++missed;
            ++opened;
        }
        if (inAnonymous) {
            browser.write("mode\n");
            ++anonymous;
        }
        pause(1000);
    }
    auto after = [](const QList<QPointF>& all) {
        QList<QPointF> kept;
        for (const QPointF& p : all)
            if (p.x() >= 10.0)
                kept.append(p);
        return kept.size() >= 2 ? kept : all;
    };
    std::printf("%sa session of %d minutes in %d windows: %d %s, %d addresses opened with GO (%d rounds in "
                "Anonymous Surf), %d typed with suggestions, %d loads not reported in time\n",
                floor ? "the bare viewer, " : "", minutes, windowsWanted, handOffs,
                floor ? "windows opened" : "hand-offs", opened, anonymous, typed, missed);
    std::printf("  main process, resident: %.1f MiB at the start, %.1f at the end; after minute 10 %+.1f MiB "
                "an hour\n",
                mainRss.first().y(), mainRss.last().y(), perHour(after(mainRss)));
    std::printf("  main process, PSS:      %.1f MiB at the start, %.1f at the end; after minute 10 %+.1f MiB "
                "an hour\n",
                mainPss.first().y(), mainPss.last().y(), perHour(after(mainPss)));
    std::printf(
        "  main process, heap in use (the allocator's count): %.1f MiB at the start, %.1f at the end; "
        "after minute 10 %+.1f MiB an hour\n",
        heapInUse.first().y(), heapInUse.last().y(), perHour(after(heapInUse)));
    std::printf("  whole tree, PSS:        %.0f MiB at the start, %.0f at the end; after minute 10 %+.0f MiB "
                "an hour\n",
                treePss.first().y(), treePss.last().y(), perHour(after(treePss)));
    const double growth = perHour(after(mainRss));
    std::printf("  goal: the main process flat, at most 5 MiB an hour: %s\n",
                growth <= 5 ? "met" : "NOT met");
    browser.stop();
    return 0;
}
