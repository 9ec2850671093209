// What the anonymous face costs: the program started in Anonymous Surf, to its first page's load
// event, and GO in an anonymous window (through the stand-in's proxy, to the load event), with the
// face (the page script that dresses every document and worker, the stepped page area, the profile's
// User-Agent and languages) and without it (VARLO_BENCH_PLAIN_FACE=1), taking turns.
#include <QCoreApplication>

#include "../common/benchtools.h"

using namespace bench;

namespace {
const int gosPerRun = 6;

struct Figures {
    Sample startMs, goMs;
};

// One program in Anonymous Surf: its start-up, then gosPerRun GOs to the stand-in's pages in turn.
bool measure(const QString& varlo, SiteServer& site, bool plain, Figures& into) {
    QTemporaryDir profile;
    presetSetting(profile, "surf", "True");
    presetSetting(profile, "paub", "False");
    QProcessEnvironment env = browserProfile(profile, site.proxyPrefix());
    env.insert("VARLO_BENCH_NEW_WINDOWS", "1");
    if (plain)
        env.insert("VARLO_BENCH_PLAIN_FACE", "1");
    Child child;
    if (!child.start(varlo, {"--site", site.root(), "--online-probe", site.root()}, env))
        return false;
    const double start = child.waitFor("VARLO_LOADED");
    if (start < 0)
        return false;
    into.startMs.add(start);
    pause(300);
    Sample gos;
    const QStringList pages{site.root() + "/browser/eng/message.html", site.root() + "/browser/eng/pub.html"};
    for (int i = 0; i < gosPerRun; ++i) {
        const double sent = child.elapsedMs();
        child.write("go " + pages.at(i % 2).toUtf8() + "?turn=" + QByteArray::number(i) + "\n");
        const double loaded = child.waitFor("VARLO_LOADED");
        if (loaded < 0)
            return false;
        gos.add(loaded - sent);
        pause(100);
    }
    into.goMs.add(gos.median());
    return true;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qBound(1, atoi(argv[1]), 100) : 7;
    const QString varlo = browserProgram();
    SiteServer site;
    if (!startSite(site))
        return 1;
    Figures with, without;
    for (int i = 0; i < runs; ++i) {
        // Taking turns, which goes first changing from run to run.
        const bool plainFirst = i % 2 == 1;
        for (int turn = 0; turn < 2; ++turn) {
            const bool plain = (turn == 0) == plainFirst;
            if (!measure(varlo, site, plain, plain ? without : with))
                return 1;
        }
        std::fprintf(stderr, "run %d: start %.0f ms (plain %.0f ms), GO %.1f ms (plain %.1f ms)\n", i + 1,
                     with.startMs.values.last(), without.startMs.values.last(), with.goMs.values.last(),
                     without.goMs.values.last());
    }
    std::printf("the anonymous face, %d runs (median, min..max):\n", runs);
    printLine("start-up in Anonymous Surf, with the face", with.startMs, "ms");
    printLine("start-up in Anonymous Surf, without", without.startMs, "ms");
    printRatio("start-up, with / without", with.startMs, without.startMs, 1.05);
    printLine("anonymous GO, with the face (median of 6)", with.goMs, "ms");
    printLine("anonymous GO, without", without.goMs, "ms");
    printRatio("anonymous GO, with / without", with.goMs, without.goMs, 1.05);
    return 0;
}
