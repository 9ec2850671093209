// The anonymous guard's document script on its own. A bare QWebEngineView opens pages of the loopback
// stand-in site (a process of its own) with no document script and with the one an anonymous page
// gets (the script that keeps WebRTC from the page and its frames), taking turns, each timed from
// load() until the page has loaded and shown its title. No window, request guard or relay takes part,
// so the difference is the script's: its run in each new document, and the wraps the page's own
// insertions then go through.
//
// Pages: the site's message page (no script of its own), a page whose script builds 10,000 nodes while
// it is parsed, and one that builds them once it has loaded.
//
// bench-guard [runs]
#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "../common/benchtools.h"
#include "../common/pageload.h"
#include "browser/anonymousguard.h"

using namespace bench;

namespace {
// Milliseconds until the view has loaded url and its title holds "Varlo news", or -1.
double timeLoad(QWebEngineView* view, const QUrl& url) {
    return bench::timeLoad(view, QStringLiteral("Varlo news"), [view, url] { view->load(url); });
}

void setScript(QWebEngineView* view, bool guarded) {
    QWebEngineScriptCollection& scripts = view->page()->scripts();
    scripts.clear();
    if (!guarded)
        return;
    QWebEngineScript script;
    script.setName(QStringLiteral("guard"));
    script.setSourceCode(AnonymousGuard::noDirectSessionsScript());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    scripts.insert(script);
}
} // namespace

int main(int argc, char** argv) {
    QTemporaryDir profile;
    useFreshProfile(profile);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qBound(1, atoi(argv[1]), 500) : 50;

    Child site;
    const QString root = startSiteProcess(site, {});
    if (root.isEmpty())
        return 1;
    QWebEngineView view;
    view.resize(1024, 768);
    view.show();

    struct Case {
        const char* title;
        QString page;
        Sample bare, guarded;
    };
    Case cases[] = {
        {"the message page (no script of its own)", root + "/browser/eng/message.html", {}, {}},
        {"a page that builds 10,000 nodes while parsed", root + "/bench/built.html", {}, {}},
        {"a page that builds 10,000 nodes after its load", root + "/bench/built-late.html", {}, {}}};
    for (Case& c : cases) {
        for (const bool guarded : {false, true}) { // the engine's first use of the page, unmeasured
            setScript(&view, guarded);
            timeLoad(&view, QUrl(c.page + "?warm"));
        }
        for (int i = 0; i < runs; ++i) {
            const bool guardFirst = i % 2 == 0;
            double times[2] = {-1, -1};
            for (const bool guarded : {guardFirst, !guardFirst}) {
                setScript(&view, guarded);
                pause(30);
                times[guarded] =
                    timeLoad(&view, QUrl(c.page + QStringLiteral("?run-%1-%2").arg(i).arg(guarded)));
            }
            if (times[0] < 0 || times[1] < 0) {
                std::fprintf(stderr, "run %d: %s did not load\n", i + 1, qPrintable(c.page));
                return 1;
            }
            c.bare.add(times[0]);
            c.guarded.add(times[1]);
        }
    }
    std::printf("A bare view opening a page with and without the guard's document script, %d runs each\n"
                "(median, min..max):\n",
                runs);
    for (const Case& c : cases) {
        std::printf("%s:\n", c.title);
        printLine("without the script", c.bare, "ms");
        printLine("with the script", c.guarded, "ms");
        printLine("extra, per run", perRunDifferences(c.guarded, c.bare), "ms");
        const Sample ratios = perRunRatios(c.guarded, c.bare);
        std::printf("  %-34s %8.3f     (%.3f..%.3f)\n", "with / without, per run", ratios.median(),
                    ratios.min(), ratios.max());
    }
    return 0;
}
