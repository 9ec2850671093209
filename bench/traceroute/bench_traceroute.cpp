// How much a trace route adds per hop beyond the echoes themselves. Builds client — router —
// router — target in network namespaces (documentation addresses, names in the client's own
// /etc/hosts), then runs itself inside the client and times, per hop: whole traces through the
// NetworkToolsWindow window (probe, names, line, repaint), the same traces without a window, and the bare
// echoes. Needs root; run it through bench/traceroute/run.sh.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextStream>
#include <algorithm>

#include "netnslab.h"
#include "nettools/icmpecho.h"
#include "nettools/networktools.h"
#include "nettools/networktoolswindow.h"
#include "recordingmessages.h"

namespace {

// Marks the inner run: main() starts its own executable in the client namespace with this flag,
// followed by the trace count.
const char* const kClientFlag = "--client";
const QString kTarget = QStringLiteral("target.varlo.test");
// Two routers and the target make three hops. A windowed trace that leaves another number of lines
// ends the run, so dividing its time by this constant stays valid.
constexpr int kHops = 3;

struct Figures {
    double median = 0;
    double mean = 0;
};

// Works on its own copy, since sorting reorders the samples. The median is the element at size /
// 2, so an even count gives the upper of the two middle values: 50 samples use index 25, the 26th
// smallest. An empty list returns zeros before the division.
Figures summarise(QList<double> samples) {
    Figures figures;
    if (samples.isEmpty())
        return figures;
    std::sort(samples.begin(), samples.end());
    figures.median = samples.at(samples.size() / 2);
    for (double sample : samples)
        figures.mean += sample;
    figures.mean /= samples.size();
    return figures;
}

// Starts from nanoseconds so that fractions survive: 1,250,000 ns gives 1.25.
double ms(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

// Runs inside the client namespace and prints one table for the socket kind available there. The
// list is counted and the clock read right after click(), so both rely on the trace being finished
// when click() returns.
int runClient(int traces) {
    QTextStream out(stdout);
    const char* kind = IcmpEcho::availableKind() == IcmpEcho::SocketKind::Datagram ? "datagram" : "raw";
    RecordingMessages messages;
    auto* window = new NetworkToolsWindow(messages);
    window->show();
    window->traceTargetField->setText(kTarget);
    // The first trace pays for neighbour discovery on every link; it is not counted.
    window->traceButton->click();
    if (window->traceList->count() != kHops) {
        out << "unexpected trace:";
        for (int i = 0; i < window->traceList->count(); ++i)
            out << "\n  " << window->traceList->item(i)->text();
        out << Qt::endl;
        return 1;
    }

    // Each trace adds one windowed and one bare sample, already divided by the hops, but three
    // echo and three name samples: 50 traces give 50, 50, 150 and 150.
    QList<double> windowed, bare, echoes, names;
    for (int i = 0; i < traces; ++i) {
        QElapsedTimer clock;
        clock.start();
        window->traceButton->click();
        windowed << ms(clock) / kHops;
        if (window->traceList->count() != kHops) {
            out << "trace " << i + 1 << " wrote " << window->traceList->count() << " lines" << Qt::endl;
            return 1;
        }

        int lines = 0;
        clock.start();
        NetworkTools::traceRoute(kTarget, NetworkToolsWindow::mostHops,
                                 [&lines](const QString&) { return ++lines > 0; });
        bare << ms(clock) / lines;

        // Resolved before the clock starts, which keeps this lookup out of the echo figures.
        const NetworkTools::HostAddress target = NetworkTools::addressFromText(kTarget);
        for (int ttl = 1; ttl <= kHops; ++ttl) {
            NetworkTools::HostAddress hop = 0;
            clock.start();
            NetworkTools::echoProbe(target, 2500, ttl, QByteArray(NetworkTools::echoPayload), hop);
            echoes << ms(clock);
            clock.start();
            // A probe that leaves hop at 0 has the target's address looked up instead.
            NetworkTools::hostNameOf(NetworkTools::addressToText(hop != 0 ? hop : target));
            names << ms(clock);
        }
    }
    delete window;

    const Figures w = summarise(windowed), b = summarise(bare), e = summarise(echoes), n = summarise(names);
    out << QStringLiteral("socket %1, %2 traces of %3 hops (milliseconds per hop, median / mean)\n")
               .arg(QLatin1String(kind))
               .arg(traces)
               .arg(kHops);
    auto row = [&out](const char* what, const Figures& f) {
        out << QStringLiteral("  %1 %2 / %3\n")
                   .arg(QLatin1String(what), -48)
                   .arg(f.median, 7, 'f', 3)
                   .arg(f.mean, 7, 'f', 3);
    };
    row("trace through the network tools window", w);
    row("trace without a window (TraceRoute)", b);
    row("bare echo (EchoProbe, includes the round trip)", e);
    row("reverse name of the hop (HostNameOf)", n);
    // A difference of two summaries, not a summary of paired differences: medians of 1.5 and 1.2
    // print 0.300.
    out << QStringLiteral("  %1 %2 / %3\n")
               .arg(QStringLiteral("added per hop beyond the echo (window - echo)"), -48)
               .arg(w.median - e.median, 7, 'f', 3)
               .arg(w.mean - e.mean, 7, 'f', 3);
    out.flush();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kClientFlag) == 0)
        return runClient(std::clamp(app.arguments().value(2).toInt(), 1, 1000));

    QTextStream err(stderr);
    const QString why = NetnsLab::whyNotBuildable();
    if (!why.isEmpty()) {
        err << "bench_traceroute " << why << Qt::endl;
        return 77;
    }
    // Text that is no number reads as 0 and is clamped to 1 trace.
    const int traces = argc > 1 ? std::clamp(QString::fromLocal8Bit(argv[1]).toInt(), 1, 1000) : 50;
    NetnsLab lab(2, QStringLiteral("bench"));
    if (!lab.build() ||
        !lab.writeHosts(lab.client(), {{lab.routerAddress(1), QStringLiteral("hop1.varlo.test")},
                                       {lab.routerAddress(2), QStringLiteral("hop2.varlo.test")},
                                       {NetnsLab::targetAddress(), kTarget}})) {
        err << lab.error() << Qt::endl;
        return 1;
    }
    int status = 0;
    // The setting names the groups that may open ICMP datagram sockets. "1 0" is an empty range,
    // which leaves raw sockets; the second range admits every group. The client therefore runs
    // once for each socket kind.
    for (const QString& range : {QStringLiteral("1 0"), QStringLiteral("0 2147483647")}) {
        QByteArray output;
        const bool ran =
            lab.setSysctl(lab.client(), QStringLiteral("net.ipv4.ping_group_range"), range) &&
            lab.exec(lab.client(), QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kClientFlag), QString::number(traces)}, &output, 600000);
        // Printed before the result is checked, so a failing client's own message is still seen. A
        // failure is kept in status and does not stop the next range.
        QTextStream(stdout) << output;
        if (!ran) {
            err << lab.error() << Qt::endl;
            status = 1;
        }
    }
    return status;
}
