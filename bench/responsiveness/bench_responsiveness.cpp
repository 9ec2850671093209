// How long the main window's event loop stalls while network work runs: the lateness of a 10 ms
// timer, measured through each case below. Goal: no stall over 50 ms in any case.
//
//   bench-responsiveness [runs] [--silent-address A.B.C.D]
//
// (a) the usage log while the site trickles its answer, (b) a contact send to a site that answers
// late, (c) a ping to a silent address, (d) a trace route towards it (the first seconds, then the
// window is closed mid-trace), (e) a name lookup against a name server that never answers (a resolver
// that waits 5 s per question stands in for it), (f) browsing by typed addresses, one every 400 ms,
// while the history they add is saved (the first save falls 3 s in). The silent address is given by bench/run
// as root (a namespace drops every packet to it); without one, (c) and (d) use 127.0.0.1.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "benchtools.h"
#include "browser/addressbar.h"
#include "browser/navigator.h"
#include "browserfixture.h"
#include "dialogs/contactform.h"
#include "fakeresolver.h"
#include "nettools/networktoolswindow.h"
#include "recordingmessages.h"

namespace {

constexpr int goalMs = 50;
constexpr int measureMs = 4000;

// The longest lateness of a precise 10 ms timer while `during` runs its course for measureMs.
double longestStall(const std::function<void()>& start, const std::function<void()>& end = {}) {
    bench::StallWatch watch;
    watch.start();
    start();
    bench::pause(measureMs);
    if (end)
        end();
    bench::pause(50);
    watch.stop();
    return watch.longestMs();
}

} // namespace

int main(int argc, char** argv) {
    // A profile of its own, thrown away at the end: settings, history and the engine's data.
    QTemporaryDir profile;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, profile.path().toUtf8());
    QDir::setCurrent(profile.path());
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    int runs = 3;
    QString silent = QStringLiteral("127.0.0.1");
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--silent-address") && i + 1 < args.size())
            silent = args.at(++i);
        else
            runs = std::max(1, args.at(i).toInt());
    }
    const QStringList names{"(a) usage log, site trickling",  "(b) contact send, late site",
                            "(c) ping to a silent address",   "(d) trace route",
                            "(e) lookup, silent name server", "(f) browsing, history saved"};
    QList<bench::Sample> stalls(names.size());

    for (int run = 0; run < runs; ++run) {
        BrowserFixture f;
        SiteServer::Answer trickle = SiteServer::text(QByteArray(100, 'x'));
        trickle.trickle = true;
        f.site.setAnswer(QStringLiteral("/browser/log/log_v_2_6/eng/log.php"), trickle);
        SiteServer::Answer late = SiteServer::text("thanks");
        late.delayMs = measureMs + 2000;
        f.site.setAnswer(QStringLiteral("/faq/index.php"), late);
        f.runStartup();
        Navigator* window = f.openWindow();
        BrowserFixture::waitForPage(window);

        stalls[0].add(longestStall([&] {
            window->usageLogTimer.setInterval(0);
            window->usageLogTimer.start();
        }));
        stalls[1].add(longestStall(
            [&] {
                window->action(Navigator::Command::Contact)->trigger();
                if (auto* form = qobject_cast<ContactForm*>(f.context.contactForm.data()))
                    form->sendButton->click();
            },
            [&] {
                if (f.context.contactForm)
                    f.context.contactForm->close();
            }));

        RecordingMessages messages;
        FakeResolver resolver;
        auto* tools = new NetworkToolsWindow(messages, resolver);
        tools->show();
        bench::pause(300); // its first paint is not network work
        stalls[2].add(longestStall([&] {
            tools->pingHostField->setText(silent);
            tools->pingButton->click();
        }));
        stalls[3].add(longestStall([&] {
            tools->traceTargetField->setText(silent);
            tools->traceButton->click();
        }));
        resolver.onQuestion = [] { QThread::msleep(5000); };
        stalls[4].add(longestStall(
            [&] {
                tools->convertAddressField->setText(QStringLiteral("www.varlo.test"));
                tools->convertButton->click();
            },
            [&] { tools->close(); }));
        NetworkToolsWindow::sharedWorkers().waitForDone(15000); // the resolver goes with this run

        QTimer browse;
        int typed = 0;
        QObject::connect(&browse, &QTimer::timeout, [&] {
            window->addressBar()->box()->setEditText(f.site.root() +
                                                     QStringLiteral("/browsed-%1.html").arg(++typed));
            window->addressBar()->goButton()->click();
        });
        stalls[5].add(longestStall([&] { browse.start(400); }, [&] { browse.stop(); }));
        QFile saved(AppContext::historyFileName());
        if (!saved.open(QIODevice::ReadOnly) || !saved.readAll().contains("/browsed-1.html"))
            std::fprintf(stderr, "the history was not saved while browsing\n");
        f.closeAll();
        std::fprintf(stderr, "run %d:", run + 1);
        for (const bench::Sample& s : stalls)
            std::fprintf(stderr, " %.1f", s.values.last());
        std::fprintf(stderr, " ms\n");
    }

    std::printf("Longest stall of the main window's event loop (lateness of a 10 ms timer), %d runs, goal "
                "<= %d ms in every case:\n",
                runs, goalMs);
    bool met = true;
    for (int i = 0; i < names.size(); ++i) {
        met = met && stalls[i].max() <= goalMs;
        std::printf("  %-34s median %6.1f ms   max %6.1f ms\n", qPrintable(names.at(i)), stalls[i].median(),
                    stalls[i].max());
    }
    std::printf("  goal %s\n", met ? "met" : "NOT met");
    return 0;
}
