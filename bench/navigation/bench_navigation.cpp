// Long-session benchmark: a page of the loopback stand-in that, 55 ms after its load event, opens the next
// page of a chain (a new address each time, as following links does), 600 pages in a row, in the browser (one
// main window, Normal Surf, the chain given on its command line) and in the bare viewer, taking turns in one
// run. From the moment the stand-in answers the chain's first page to the moment the last page reports its
// load event: the CPU time of the whole process tree per page, and its memory (PSS of the tree) after the
// first 100 pages and at the end, which must stay flat.
//
// bench-navigation [runs] [pages]
#include <QCoreApplication>

#include "../common/benchtools.h"
#include "siteserver.h"

using namespace bench;

namespace {
// Each page titles itself with its number and, once loaded, goes on to the next; the last one tells
// the stand-in that it has loaded. The engine stops a page that navigates more than 200 times in 10 s
// (its guard against hanging the browser), so each page waits 55 ms before it goes on.
QByteArray chainPage(int pages) {
    return QByteArray(R"(<!doctype html><html><head><title>chain</title></head><body>
<h1>A page of the chain</h1><p>Some text, a <a href="/">link</a> and a list:</p>
<ul><li>one</li><li>two</li><li>three</li></ul>
<script>
var n = parseInt(location.search.slice(3), 10) || 1;
document.title = "page " + n;
addEventListener("load", function () {
    setTimeout(function () {
        if (n < PAGES) location.href = "/bench/chain.html?n=" + (n + 1);
        else fetch("/bench/chain-done");
    }, 55);
});
</script></body></html>)")
        .replace("PAGES", QByteArray::number(pages));
}

struct Figures {
    Sample cpuPerPageMs, ownCpuPerPageMs, pssAtHundredMiB, pssAtEndMiB, secondsPerPage;
};

// Follows one program through the chain; false when it did not get through in time.
bool follow(Child& child, SiteServer& site, int pages, Figures& into) {
    const qint64 pid = child.pid();
    QElapsedTimer waited;
    waited.start();
    auto reached = [&site](int n) {
        for (const SiteServer::Request& r : site.requestsFor("/bench/chain.html"))
            if (r.query == QStringLiteral("n=%1").arg(n))
                return true;
        return false;
    };
    // The chain's first page (the browser's command-line address, the viewer's only one).
    while (site.requestsFor("/bench/chain.html").isEmpty() && waited.elapsed() < 60000)
        pause(2);
    const double cpu0 = treeCpuMs(pid), own0 = cpuMs(pid);
    QElapsedTimer clock;
    clock.start();
    bool hundred = false;
    const int checkpoint = qMin(100, pages);
    while (site.requestsFor("/bench/chain-done").isEmpty()) {
        if (waited.elapsed() > 60000 + 200 * pages) {
            std::fprintf(stderr, "the chain stopped after %lld pages\n",
                         qlonglong(site.requestsFor("/bench/chain.html").size()));
            return false;
        }
        if (!hundred && reached(checkpoint + 1)) {
            into.pssAtHundredMiB.add(double(treePssKiB(pid)) / 1024.0);
            hundred = true;
        }
        pause(5);
    }
    const double wall = double(clock.elapsed());
    into.cpuPerPageMs.add((treeCpuMs(pid) - cpu0) / pages);
    into.ownCpuPerPageMs.add((cpuMs(pid) - own0) / pages);
    into.secondsPerPage.add(wall / pages);
    pause(1000); // the last page's own work done
    into.pssAtEndMiB.add(double(treePssKiB(pid)) / 1024.0);
    return hundred;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qBound(1, atoi(argv[1]), 100) : 3;
    const int pages = argc > 2 ? qBound(101, atoi(argv[2]), 5000) : 600;
    const QString varlo = bench::browserProgram();
    const QString viewer = bench::viewerProgram();
    SiteServer site;
    if (!bench::startSite(site))
        return 1;
    site.setAnswer("/bench/chain.html", SiteServer::html(chainPage(pages)));
    site.setAnswer("/bench/chain-done", SiteServer::text("done"));
    const QString first = site.root() + "/bench/chain.html?n=1";
    Figures browser, floor;
    for (int i = 0; i < runs; ++i) {
        for (const bool isBrowser : {i % 2 == 0, i % 2 != 0}) {
            site.clearRequests();
            QTemporaryDir profile;
            Child child;
            if (isBrowser) {
                presetSetting(profile, "surf", "False");
                child.start(varlo, {"--site", site.root(), "--online-probe", site.root(), first},
                            browserProfile(profile, site.proxyPrefix()));
            } else {
                child.start(viewer, {first}, freshProfile(profile));
            }
            if (!follow(child, site, pages, isBrowser ? browser : floor))
                return 1;
        }
        std::fprintf(stderr, "run %d: CPU per page viewer %.2f ms, browser %.2f ms\n", i + 1,
                     floor.cpuPerPageMs.values.last(), browser.cpuPerPageMs.values.last());
    }
    std::printf("a self-navigating session of %d pages, %d runs each (median, min..max):\n", pages, runs);
    printLine("viewer, CPU of the tree per page", floor.cpuPerPageMs, "ms");
    printLine("browser, CPU of the tree per page", browser.cpuPerPageMs, "ms");
    printLine("viewer, CPU of its own process", floor.ownCpuPerPageMs, "ms");
    printLine("browser, CPU of its own process", browser.ownCpuPerPageMs, "ms");
    printLine("viewer, wall time per page", floor.secondsPerPage, "ms");
    printLine("browser, wall time per page", browser.secondsPerPage, "ms");
    printLine("viewer, PSS after 100 pages", floor.pssAtHundredMiB, "MiB");
    printLine("viewer, PSS at the end", floor.pssAtEndMiB, "MiB");
    printLine("browser, PSS after 100 pages", browser.pssAtHundredMiB, "MiB");
    printLine("browser, PSS at the end", browser.pssAtEndMiB, "MiB");
    std::printf("median of the per-run ratios browser / viewer (spread):\n");
    printRatio("CPU per page", browser.cpuPerPageMs, floor.cpuPerPageMs, 1.05);
    const Sample growth = perRunRatios(browser.pssAtEndMiB, browser.pssAtHundredMiB);
    const Sample floorGrowth = perRunRatios(floor.pssAtEndMiB, floor.pssAtHundredMiB);
    std::printf("  %-34s %8.3f     (viewer %.3f)\n", "browser PSS end / after 100 pages", growth.median(),
                floorGrowth.median());
    return 0;
}
