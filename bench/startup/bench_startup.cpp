// Start-up benchmark: process start to the first page's load event, for the browser (loading window,
// the eight start-up fetches, first main window, welcome page) and for a bare viewer loading the same
// welcome page, alternated in one run against the same loopback stand-in of the site.
//
// bench-startup [runs] [--unreachable URL]: with an address whose packets are dropped (bench/run makes
// one), the browser is also started with the site and the connectivity test both pointed there, and
// timed to the moment its main window is shown.
#include <QCoreApplication>

#include "../common/benchtools.h"
#include "remote/httpfetcher.h"
#include "remote/shifttext.h"
#include "siteserver.h"

using namespace bench;

namespace {
// A first run with the site's proxy already known: no message box waits for a person.
QProcessEnvironment browserProfile(const QTemporaryDir& profile, const QString& proxyPrefix) {
    presetSetting(profile, "proxy", ShiftText(proxyPrefix, ProxyShiftKey, 0));
    QProcessEnvironment env = freshProfile(profile);
    env.insert("VARLO_BENCH_REPORT", "1");
    return env;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 9;
    QString unreachable;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == "--unreachable" && i + 1 < args.size())
            unreachable = args.at(++i);
        else
            runs = qBound(1, args.at(i).toInt(), 100);
    }
    const QString varlo = bench::browserProgram();
    const QString viewer = bench::viewerProgram();

    SiteServer site;
    if (!bench::startSite(site))
        return 1;
    const QString welcome = site.root() + "/browser/eng/pub.html";
    Sample browserTimes, browserWindow, viewerTimes, cutOff, gpuOnTimes, noRelayTimes;
    for (int i = 0; i < runs; ++i) {
        {
            QTemporaryDir profile;
            Child child;
            child.start(viewer, {welcome}, freshProfile(profile));
            viewerTimes.add(child.waitFor("LOADED"));
        }
        {
            QTemporaryDir profile;
            Child child;
            child.start(varlo, {"--site", site.root(), "--online-probe", site.root()},
                        browserProfile(profile, site.proxyPrefix()));
            browserWindow.add(child.waitFor("VARLO_WINDOW"));
            browserTimes.add(child.waitFor("VARLO_LOADED"));
        }
        {
            // The engine's own defaults forced (--gpu=on), against the same viewer.
            QTemporaryDir profile;
            Child child;
            child.start(varlo, {"--site", site.root(), "--online-probe", site.root(), "--gpu=on"},
                        browserProfile(profile, site.proxyPrefix()));
            gpuOnTimes.add(child.waitFor("VARLO_LOADED"));
        }
        {
            // The engine without the redirect relay (a proxy of its own given by hand turns it off):
            // what the relay's proxy script costs start-up.
            QTemporaryDir profile;
            QProcessEnvironment env = browserProfile(profile, site.proxyPrefix());
            env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--no-proxy-server");
            Child child;
            child.start(varlo, {"--site", site.root(), "--online-probe", site.root()}, env);
            noRelayTimes.add(child.waitFor("VARLO_LOADED"));
        }
        if (!unreachable.isEmpty()) {
            QTemporaryDir profile;
            Child child;
            child.start(varlo, {"--site", unreachable, "--online-probe", unreachable},
                        browserProfile(profile, site.proxyPrefix()));
            cutOff.add(child.waitFor("VARLO_WINDOW"));
        }
        std::fprintf(
            stderr, "run %d: viewer %.0f ms, browser %.0f ms (window shown at %.0f ms)%s\n", i + 1,
            viewerTimes.values.last(), browserTimes.values.last(), browserWindow.values.last(),
            unreachable.isEmpty()
                ? ""
                : qPrintable(
                      QString(", site unreachable: window at %1 ms").arg(cutOff.values.last(), 0, 'f', 0)));
    }
    std::printf("start-up to the first page's load event, %d runs each (median, min..max):\n", runs);
    printLine("viewer", viewerTimes, "ms");
    printLine("browser", browserTimes, "ms");
    printLine("browser, main window shown", browserWindow, "ms");
    printLine("browser --gpu=on", gpuOnTimes, "ms");
    printLine("browser without the relay", noRelayTimes, "ms");
    std::printf("median of the per-run ratios to the viewer (spread):\n");
    printRatio("browser / viewer", browserTimes, viewerTimes, 0.75);
    printRatio("browser --gpu=on / viewer", gpuOnTimes, viewerTimes, 1.05);
    const Sample relayCost = perRunRatios(browserTimes, noRelayTimes);
    std::printf("  %-34s %8.2f     (%.2f..%.2f)\n", "browser / without the relay", relayCost.median(),
                relayCost.min(), relayCost.max());
    if (!unreachable.isEmpty()) {
        // IsOnline's default limit is the bounded connectivity wait.
        const double bound = 3000 + viewerTimes.median();
        std::printf("start-up with the site unreachable (%s drops every packet):\n", qPrintable(unreachable));
        printLine("browser, main window shown", cutOff, "ms");
        std::printf("  bound: connectivity wait 3000 ms + viewer %.0f ms = %.0f ms: %s\n",
                    viewerTimes.median(), bound, cutOff.median() <= bound ? "met" : "NOT met");
    }
    return 0;
}
