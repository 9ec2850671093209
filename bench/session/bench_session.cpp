// Session benchmark, browser against the bare viewer, alternated in one run against the same loopback
// stand-in of the site:
// - idle: with one window and its page loaded, and again with five, the CPU time the program's own
//   process uses while nothing happens (and, for information, its whole process tree);
// - windows: resident memory (PSS, summed over the process and the engine's helper processes) that
//   the second and the fifth window add, each opened by a line on the program's standard input (the
//   browser's "&New" command, a new view for the viewer, both 533 x 333) and measured once its page
//   has loaded, in PSS and in private memory (USS) of the whole process tree.
//
// bench-session [runs] [idle-seconds]
#include <QCoreApplication>

#include "../common/benchtools.h"
#include "siteserver.h"

using namespace bench;

namespace {
constexpr int settleMs = 1500; // lets a freshly loaded page's work finish before a reading
constexpr int windows = 5;

struct Figures {
    Sample idleOwnPercent, idleTreePercent, secondWindowMiB, fifthWindowMiB, secondWindowUssMiB,
        fifthWindowUssMiB, idleFiveOwnPercent, idleFiveTreePercent;
};

// Runs one program through the idle period and up to Windows windows; false when a marker never came.
// The share of one core that pid (and its whole tree) uses over idleSeconds of no input.
void idle(qint64 pid, int idleSeconds, Sample& own, Sample& tree) {
    const double own0 = cpuMs(pid), tree0 = treeCpuMs(pid);
    QElapsedTimer clock;
    clock.start();
    pause(idleSeconds * 1000);
    const double wall = double(clock.elapsed());
    own.add(100.0 * (cpuMs(pid) - own0) / wall);
    tree.add(100.0 * (treeCpuMs(pid) - tree0) / wall);
}

bool measure(Child& child, const QByteArray& marker, int idleSeconds, Figures& into) {
    if (child.waitFor(marker) < 0)
        return false;
    pause(settleMs);
    const qint64 pid = child.pid();
    idle(pid, idleSeconds, into.idleOwnPercent, into.idleTreePercent);

    QList<qint64> pss{treePssKiB(pid)}, uss{treeUssKiB(pid)};
    for (int window = 2; window <= windows; ++window) {
        child.write("new\n");
        if (child.waitFor(marker) < 0)
            return false;
        pause(settleMs);
        pss << treePssKiB(pid);
        uss << treeUssKiB(pid);
    }
    // All five windows open with their pages loaded, nobody touching them.
    idle(pid, idleSeconds, into.idleFiveOwnPercent, into.idleFiveTreePercent);
    into.secondWindowMiB.add(double(pss.at(1) - pss.at(0)) / 1024.0);
    into.fifthWindowMiB.add(double(pss.at(4) - pss.at(3)) / 1024.0);
    into.secondWindowUssMiB.add(double(uss.at(1) - uss.at(0)) / 1024.0);
    into.fifthWindowUssMiB.add(double(uss.at(4) - uss.at(3)) / 1024.0);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qBound(1, atoi(argv[1]), 100) : 7;
    const int idleSeconds = argc > 2 ? qBound(1, atoi(argv[2]), 600) : 30;
    const QString varlo = bench::browserProgram();
    const QString viewer = bench::viewerProgram();

    SiteServer site;
    if (!bench::startSite(site))
        return 1;
    const QString welcome = site.root() + "/browser/eng/pub.html";
    Figures browser, floor;
    for (int i = 0; i < runs; ++i) {
        {
            QTemporaryDir profile;
            Child child;
            QProcessEnvironment env = freshProfile(profile);
            env.insert("VIEWER_WINDOW_SIZE", "533x333"); // the size of the browser's "&New" windows
            child.start(viewer, {welcome}, env);
            if (!measure(child, "LOADED", idleSeconds, floor))
                return 1;
        }
        {
            QTemporaryDir profile;
            QProcessEnvironment env = browserProfile(profile, site.proxyPrefix());
            env.insert("VARLO_BENCH_NEW_WINDOWS", "1");
            Child child;
            child.start(varlo, {"--site", site.root(), "--online-probe", site.root()}, env);
            if (!measure(child, "VARLO_LOADED", idleSeconds, browser))
                return 1;
        }
        std::fprintf(stderr,
                     "run %d: idle own CPU viewer %.2f%% browser %.2f%%; second window viewer %.1f MiB "
                     "browser %.1f MiB; fifth window viewer %.1f MiB browser %.1f MiB\n",
                     i + 1, floor.idleOwnPercent.values.last(), browser.idleOwnPercent.values.last(),
                     floor.secondWindowMiB.values.last(), browser.secondWindowMiB.values.last(),
                     floor.fifthWindowMiB.values.last(), browser.fifthWindowMiB.values.last());
    }
    std::printf("idle for %d s with one loaded window, %d runs each (median, min..max), %% of one core:\n",
                idleSeconds, runs);
    printLine("viewer, own process", floor.idleOwnPercent, "%");
    printLine("browser, own process", browser.idleOwnPercent, "%");
    printLine("viewer, process tree", floor.idleTreePercent, "%");
    printLine("browser, process tree", browser.idleTreePercent, "%");
    std::printf("idle for %d s with five loaded windows, %% of one core:\n", idleSeconds);
    printLine("viewer, own process", floor.idleFiveOwnPercent, "%");
    printLine("browser, own process", browser.idleFiveOwnPercent, "%");
    printLine("viewer, process tree", floor.idleFiveTreePercent, "%");
    printLine("browser, process tree", browser.idleFiveTreePercent, "%");
    std::printf("  goal: the browser's five windows (its own process) under 0.2%% of a core: %.3f%%, %s\n",
                browser.idleFiveOwnPercent.median(),
                browser.idleFiveOwnPercent.median() < 0.2 ? "met" : "NOT met");
    std::printf("memory added per window (PSS of the whole process tree), MiB:\n");
    printLine("viewer, second window", floor.secondWindowMiB, "MiB");
    printLine("browser, second window", browser.secondWindowMiB, "MiB");
    printLine("viewer, fifth window", floor.fifthWindowMiB, "MiB");
    printLine("browser, fifth window", browser.fifthWindowMiB, "MiB");
    std::printf("memory added per window (USS, private memory of the whole process tree), MiB:\n");
    printLine("viewer, second window", floor.secondWindowUssMiB, "MiB");
    printLine("browser, second window", browser.secondWindowUssMiB, "MiB");
    printLine("viewer, fifth window", floor.fifthWindowUssMiB, "MiB");
    printLine("browser, fifth window", browser.fifthWindowUssMiB, "MiB");
    std::printf("median of the per-run ratios browser / viewer, windows of the same size (spread):\n");
    printRatio("second window, PSS", browser.secondWindowMiB, floor.secondWindowMiB, 0.90);
    printRatio("fifth window, PSS", browser.fifthWindowMiB, floor.fifthWindowMiB, 0.90);
    printRatio("second window, USS", browser.secondWindowUssMiB, floor.secondWindowUssMiB, 0.90);
    printRatio("fifth window, USS", browser.fifthWindowUssMiB, floor.fifthWindowUssMiB, 0.90);
    return 0;
}
