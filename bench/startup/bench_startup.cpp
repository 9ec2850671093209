// Start-up benchmark: process start to the first page's load event, for the browser (loading window,
// the eight start-up fetches, first main window, welcome page) and for a bare viewer loading the same
// welcome page, alternated in one run against the same loopback stand-in of the site.
//
// bench-startup [runs] [--unreachable URL] [--no-peers] [--anonymous] [--against PROGRAM]: with
// --anonymous each run also starts the browser in Anonymous Surf (its first window anonymous, the
// welcome page through the proxy); with --against, another build's browser too (in each mode asked
// for), and the per-run ratios to it are printed. With an address whose packets are dropped
// (bench/run makes one), the browser is also started with the site and the connectivity test both
// pointed there, and timed to the moment its main window is shown. Each run also starts the browser
// a second time while the first runs, with an address: that start hands the address over and ends,
// and is timed from its start to the request for the page the running program opens, and to its load
// event.
//
// First request: each run also starts the viewer on the browser's software drawing path and the
// browser (with and without the redirect relay), each with an address on its command line, and times
// each from its start to the stand-in's receipt of the request for that page.
//
// Peers: when a display is there (DISPLAY) and KDE Falkon or GNOME Web (Debian's falkon and
// epiphany-browser) are installed, each run also starts them, each with a fresh profile, on a page
// whose load event sends one request to the stand-in; the viewer and the browser open the same page
// the same way, and all four are timed from process start to that request.
#include <QCoreApplication>
#include <QStandardPaths>
#include <csignal>
#include <functional>

#include "../common/benchtools.h"
#include "remote/httpfetcher.h"
#include "siteserver.h"

using namespace bench;

namespace {

// The welcome page's kind of content, telling the stand-in when its load event came.
QByteArray beaconPage() {
    return R"(<!doctype html><html><head><title>Welcome</title>
<style>body { font-family: sans-serif; margin: 2em; } h1 { color: #036; }</style></head><body>
<h1>Welcome to Varlo Navigator</h1>
<p>Surf the web without leaving your own address behind: switch to Anonymous Surf on the toolbar.</p>
<ul><li>Pop-up blocking</li><li>Bookmarks</li><li>Lan Tools</li></ul>
<script>
addEventListener("load", function () { fetch("/bench/loaded?" + location.search.slice(1)); });
</script></body></html>)";
}

// A program that prints nothing, timed from its start to the request its page's load event sends
// (the tag of that page); -1 when none came within a minute.
double timeByBeacon(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                    SiteServer& site, const QElapsedTimer& siteClock, const QString& tag,
                    double* asked = nullptr) {
    Child child;
    const double started = double(siteClock.nsecsElapsed()) / 1e6;
    if (!child.start(program, arguments, env))
        return -1;
    QElapsedTimer waited;
    waited.start();
    double loaded = -1;
    while (loaded < 0 && waited.elapsed() < 60000) {
        for (const SiteServer::Request& r : site.requestsFor("/bench/loaded"))
            if (r.query == tag)
                loaded = double(r.usecs) / 1000.0 - started;
        pause(1);
    }
    if (loaded < 0)
        std::fprintf(stderr, "%s: no load event\n", qPrintable(program));
    // When the page itself was asked for.
    if (asked) {
        *asked = -1;
        for (const SiteServer::Request& r : site.requestsFor("/bench/beacon.html"))
            if (r.query == tag)
                *asked = double(r.usecs) / 1000.0 - started;
    }
    // A launcher (dbus-run-session) need not pass the end on: every process it started goes too.
    const qint64 launcher = child.pid(); // 0 once it has ended: then there is no tree of its own
    if (launcher > 1)
        for (const qint64 pid : processTree(launcher))
            if (pid > 1 && pid != launcher)
                ::kill(pid_t(pid), SIGTERM);
    return loaded;
}

// The drawing path the browser takes without a GPU (its graphics path), for the viewer.
QProcessEnvironment softwarePath(QProcessEnvironment env) {
    env.insert("QT_QUICK_BACKEND", "software");
    env.insert("QT_XCB_GL_INTEGRATION", "none");
    env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-gpu-compositing");
    return env;
}

struct Peer {
    const char* name;
    QString program;
    QStringList arguments; // before the address
    QList<QPair<QString, QString>> environment;
};
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 9;
    QString unreachable;
    bool peersWanted = true, anonymousWanted = false;
    QString against;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == "--unreachable" && i + 1 < args.size())
            unreachable = args.at(++i);
        else if (args.at(i) == "--against" && i + 1 < args.size())
            against = args.at(++i);
        else if (args.at(i) == "--anonymous")
            anonymousWanted = true;
        else if (args.at(i) == "--no-peers")
            peersWanted = false;
        else
            runs = qBound(1, args.at(i).toInt(), 100);
    }
    const QString varlo = bench::browserProgram();
    const QString viewer = bench::viewerProgram();

    SiteServer site;
    if (!bench::startSite(site))
        return 1;
    QElapsedTimer siteClock; // the stand-in's own clock, within a fraction of a millisecond
    siteClock.start();
    const QString welcome = site.root() + "/browser/eng/pub.html";
    site.setAnswer("/bench/beacon.html", SiteServer::html(beaconPage()));
    site.setAnswer("/bench/loaded", SiteServer::text("ok"));
    QList<Peer> peers;
    if (peersWanted && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Each on its own: no remote instance, no extensions, nothing kept from another run.
        const QString falkon = QStandardPaths::findExecutable("falkon");
        if (!falkon.isEmpty())
            peers.append(Peer{"KDE Falkon", falkon, {"--no-remote", "--no-extensions"}, {}});
        // GNOME Web needs a session bus; as root its web process runs without its sandbox, as the
        // other engines do here.
        QString web = QStandardPaths::findExecutable("epiphany-browser");
        if (web.isEmpty())
            web = QStandardPaths::findExecutable("epiphany");
        const QString bus = QStandardPaths::findExecutable("dbus-run-session");
        if (!web.isEmpty() && !bus.isEmpty()) {
            QList<QPair<QString, QString>> environment{{"NO_AT_BRIDGE", "1"}};
            if (geteuid() == 0)
                environment.append(qMakePair(QStringLiteral("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS"),
                                             QStringLiteral("1")));
            peers.append(Peer{"GNOME Web", bus, {"--", web, "--private-instance"}, environment});
        }
    }
    Sample beaconViewer, beaconBrowser, askedSoftViewer, askedBrowser, askedNoRelay;
    QList<Sample> beaconPeers(peers.size());
    Sample browserTimes, browserWindow, viewerTimes, cutOff, gpuOnTimes, noRelayTimes;
    Sample anonymousTimes, againstTimes, againstAnonymousTimes, handOffTimes, handOffAsked;
    // A browser from a fresh profile, in the mode its last window had, to its first page's load event.
    auto startBrowser = [&site](const QString& program, bool anonymous) {
        QTemporaryDir profile;
        const QProcessEnvironment env = browserProfile(profile, site.proxyPrefix());
        if (anonymous)
            presetSetting(profile, "surf", "True");
        Child child;
        child.start(program, {"--site", site.root(), "--online-probe", site.root()}, env);
        return child.waitFor("VARLO_LOADED");
    };
    for (int i = 0; i < runs; ++i) {
        {
            QTemporaryDir profile;
            Child child;
            child.start(viewer, {welcome}, freshProfile(profile));
            viewerTimes.add(child.waitFor("LOADED"));
        }
        {
            QTemporaryDir profile;
            const QProcessEnvironment env = browserProfile(profile, site.proxyPrefix());
            Child child;
            child.start(varlo, {"--site", site.root(), "--online-probe", site.root()}, env);
            browserWindow.add(child.waitFor("VARLO_WINDOW"));
            browserTimes.add(child.waitFor("VARLO_LOADED"));
            // A second start while this one runs (a link clicked on the desktop): handed over.
            const QString tag = QStringLiteral("handoff-%1").arg(i);
            double asked = -1;
            handOffTimes.add(timeByBeacon(varlo,
                                          {"--site", site.root(), "--online-probe", site.root(),
                                           site.root() + "/bench/beacon.html?" + tag},
                                          env, site, siteClock, tag, &asked));
            handOffAsked.add(asked);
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
        if (anonymousWanted)
            anonymousTimes.add(startBrowser(varlo, true));
        if (!against.isEmpty()) {
            againstTimes.add(startBrowser(against, false));
            if (anonymousWanted)
                againstAnonymousTimes.add(startBrowser(against, true));
        }
        {
            // To the engine's first request for the page, the viewer on the browser's software drawing
            // path: what the program's own steps add before it hands the engine its first address.
            const QString page = site.root() + "/bench/beacon.html?";
            // One program from a fresh profile, to the request for its page.
            auto askedFor = [&](const QString& program, const QString& kind, const QStringList& options,
                                const std::function<QProcessEnvironment(const QTemporaryDir&)>& envOf) {
                QTemporaryDir profile;
                const QString tag = QStringLiteral("soft-%1-%2").arg(kind).arg(i);
                double asked = -1;
                timeByBeacon(program, options + QStringList{page + tag}, envOf(profile), site, siteClock, tag,
                             &asked);
                return asked;
            };
            const QStringList siteOptions{"--site", site.root(), "--online-probe", site.root()};
            auto browserEnv = [&site](const QTemporaryDir& profile) {
                return browserProfile(profile, site.proxyPrefix());
            };
            askedSoftViewer.add(askedFor(viewer, "viewer", {}, [](const QTemporaryDir& profile) {
                return softwarePath(freshProfile(profile));
            }));
            askedBrowser.add(askedFor(varlo, "browser", siteOptions, browserEnv));
            // Without the relay: what its proxy script costs the first request (the engine starts a
            // process of its own to run the script at its first request).
            askedNoRelay.add(askedFor(varlo, "norelay", siteOptions, [&](const QTemporaryDir& profile) {
                QProcessEnvironment env = browserEnv(profile);
                env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--no-proxy-server");
                return env;
            }));
        }
        if (!peers.isEmpty()) {
            // The same beacon page for all, taking turns: viewer, browser, then each peer.
            const QString page = site.root() + "/bench/beacon.html?";
            {
                QTemporaryDir profile;
                const QString tag = QStringLiteral("viewer-%1").arg(i);
                beaconViewer.add(
                    timeByBeacon(viewer, {page + tag}, freshProfile(profile), site, siteClock, tag));
            }
            {
                QTemporaryDir profile;
                const QString tag = QStringLiteral("browser-%1").arg(i);
                beaconBrowser.add(
                    timeByBeacon(varlo, {"--site", site.root(), "--online-probe", site.root(), page + tag},
                                 browserProfile(profile, site.proxyPrefix()), site, siteClock, tag));
            }
            for (int p = 0; p < peers.size(); ++p) {
                QTemporaryDir profile;
                const QString tag = QStringLiteral("peer%1-%2").arg(p).arg(i);
                QProcessEnvironment env = freshProfile(profile);
                for (const auto& [name, value] : peers.at(p).environment)
                    env.insert(name, value);
                const double ms =
                    timeByBeacon(peers.at(p).program, peers.at(p).arguments + QStringList{page + tag}, env,
                                 site, siteClock, tag);
                beaconPeers[p].add(ms); // -1 when it failed: left out of its line and its ratios
            }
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
    if (anonymousWanted)
        printLine("browser, one anonymous window", anonymousTimes, "ms");
    if (!against.isEmpty()) {
        printLine("the other build", againstTimes, "ms");
        if (anonymousWanted)
            printLine("the other build, anonymous", againstAnonymousTimes, "ms");
    }
    std::printf("median of the per-run ratios to the viewer (spread):\n");
    printRatio("browser / viewer", browserTimes, viewerTimes, 0.75);
    printRatio("browser --gpu=on / viewer", gpuOnTimes, viewerTimes, 1.05);
    if (anonymousWanted)
        printRatio("browser, anonymous / viewer", anonymousTimes, viewerTimes, 0.75);
    if (!against.isEmpty()) {
        std::printf("median of the per-run ratios to the other build (spread):\n");
        printRatio("browser / the other build", browserTimes, againstTimes, 1.05);
        if (anonymousWanted)
            printRatio("anonymous / the other, anonymous", anonymousTimes, againstAnonymousTimes, 1.05);
    }
    std::printf("a second start handed to the running program, to the request for its page, and to its load "
                "event:\n");
    printLine("hand-off, page asked for", handOffAsked, "ms");
    printRatio("asked for / browser start", handOffAsked, browserTimes, 0.30);
    printLine("hand-off, page loaded", handOffTimes, "ms");
    std::printf("  %-34s %8.2f     (per run, median; no goal)\n", "loaded / browser start",
                perRunRatios(handOffTimes, browserTimes).median());
    const Sample relayCost = perRunRatios(browserTimes, noRelayTimes);
    std::printf("  %-34s %8.2f     (%.2f..%.2f)\n", "browser / without the relay", relayCost.median(),
                relayCost.min(), relayCost.max());
    std::printf("start-up to the engine's first request for the page given on the command line, the viewer "
                "on the software drawing path too:\n");
    printLine("viewer, software path", askedSoftViewer, "ms");
    printLine("browser", askedBrowser, "ms");
    printLine("browser without the relay", askedNoRelay, "ms");
    printRatio("browser / viewer", askedBrowser, askedSoftViewer, 1.2);
    std::printf("  %-34s %8.2f     (per run, median; no goal)\n", "without the relay / viewer",
                perRunRatios(askedNoRelay, askedSoftViewer).median());
    if (!peers.isEmpty()) {
        std::printf(
            "start-up to a page's load event as the page itself reports it, beside installed peers:\n");
        printLine("viewer", beaconViewer, "ms");
        printLine("browser", beaconBrowser, "ms");
        for (int p = 0; p < peers.size(); ++p) {
            Sample loaded;
            for (const double ms : beaconPeers.at(p).values)
                if (ms >= 0)
                    loaded.add(ms);
            printLine(peers.at(p).name, loaded, "ms");
        }
        printRatio("browser / viewer", beaconBrowser, beaconViewer, 0.75);
        for (int p = 0; p < peers.size(); ++p) {
            const Sample ratios = perRunRatios(beaconBrowser, beaconPeers.at(p));
            if (ratios.values.isEmpty()) {
                std::printf("  %-34s      n/a     (it never reported a load event)\n",
                            qPrintable(QStringLiteral("browser / %1").arg(QLatin1String(peers.at(p).name))));
                continue;
            }
            std::printf("  %-34s %8.2f     (%.2f..%.2f) goal below 1: %s\n",
                        qPrintable(QStringLiteral("browser / %1").arg(QLatin1String(peers.at(p).name))),
                        ratios.median(), ratios.min(), ratios.max(), ratios.median() < 1 ? "met" : "NOT met");
        }
    } else {
        std::printf("(no peers timed: they need a display and falkon or epiphany-browser installed)\n");
    }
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
