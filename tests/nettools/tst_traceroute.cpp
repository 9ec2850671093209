// Ping and trace route through real routers: each test builds network namespaces (client, routers,
// target; documentation addresses only), and runs the probing side as a child process of this
// program inside the client namespace ("ip netns exec"), so that its ICMP socket and its /etc/hosts
// are the client's. Needs root; every namespace is removed again, also when a test fails.
#include <QtTest>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "inputprobe.h"
#include "netnslab.h"
#include "nettools/icmpecho.h"
#include "nettools/networktools.h"
#include "nettools/networktoolswindow.h"
#include "recordingmessages.h"

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// First argument that turns this program into the probing child. child() puts it in front of the
// mode and its operands, and main() tests for it before QTest sees any argument.
const char* const kChildFlag = "--lab-child";
const QString kTarget = QStringLiteral("203.0.113.1");
// Behind the last router, which drops everything for it without a word.
const QString kDropped = QStringLiteral("203.0.113.65");
// The first router answers "host unreachable" for it.
const QString kNowhere = QStringLiteral("203.0.113.200");
// The client has no route at all to it.
const QString kNoRoute = QStringLiteral("198.51.100.200");

// The words equal the "socket" column of the test tables, so a test can compare the child's "kind"
// directly with the socket it asked for. There is no default label, which lets compilers warn when
// a new kind is not handled.
QString kindName(IcmpEcho::SocketKind kind) {
    switch (kind) {
    case IcmpEcho::SocketKind::Datagram:
        return QStringLiteral("datagram");
    case IcmpEcho::SocketKind::Raw:
        return QStringLiteral("raw");
    case IcmpEcho::SocketKind::None:
        break;
    }
    return QStringLiteral("none");
}

// Other ICMP traffic of "another program" in the client namespace while our echo waits: echoes to
// loopback (their requests and replies), and echoes towards the very destination we probe with a
// time-to-live of 1, which bring back time-exceeded messages that quote that destination. None has
// our identifier and sequence number. Bounded: it stops when told, or after 400 rounds.
class Noise {
public:
    explicit Noise(const QString& destination) {
        inet_pton(AF_INET, destination.toLatin1().constData(), &m_destination);
        // Started in the constructor body, not in the initialiser list: by then m_destination is
        // filled in and m_stop has its value, and run() reads both.
        m_thread = std::thread([this] { run(); });
    }
    ~Noise() {
        // The flag has to be set before the join. run() looks at it once per round, so the join
        // normally takes about one 10 ms pause instead of the rest of the 400 rounds.
        m_stop = true;
        m_thread.join();
    }

private:
    void run() {
        const int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0)
            return;
        for (quint16 round = 1; round <= 400 && !m_stop; ++round) {
            // Addresses are passed in network byte order. That is how inet_pton left
            // m_destination, so only the loopback constant needs htonl.
            send(fd, htonl(INADDR_LOOPBACK), 64, round);
            send(fd, m_destination.s_addr, 1, round);
            // With a full time-to-live the target itself answers this one, so real replies from
            // the probed address arrive too, and the sender's address alone cannot tell ours from
            // these. For a dropped destination nothing comes back.
            send(fd, m_destination.s_addr, 64, round);
            // poll ignores a negative descriptor, so this is only a 10 ms pause. 400 rounds
            // therefore last at least 4 seconds, longer than the 1000 ms the echo test waits for
            // its answer.
            pollfd none{-1, 0, 0};
            ::poll(&none, 1, 10);
        }
        ::close(fd);
    }

    // Sends one echo request built by hand. The time-to-live is a property of the socket, so it is
    // set again before each packet, as the calls in run() alternate between 64 and 1.
    static void send(int fd, quint32 to, int ttl, quint16 sequence) {
        ::setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
        // Type 8 (echo request), code 0, two checksum bytes that must be zero while the sum is
        // formed, a fixed identifier 0x4E4F, then the sequence number with its high byte first.
        unsigned char packet[8 + 16] = {8, 0, 0, 0, 0x4E, 0x4F, 0, 0};
        packet[6] = quint8(sequence >> 8);
        packet[7] = quint8(sequence);
        // The same payload bytes as our own echo, so the contents do not tell the two apart
        // either. echoPayload must have at least 16 readable bytes.
        std::memcpy(packet + 8, NetworkTools::echoPayload, 16);
        // Internet checksum: add the packet as big-endian 16-bit words, fold the carries back into
        // the low half, and store the complement. The header of round 1 adds up to 0x0800 + 0x4E4F
        // + 0x0001 = 0x5650; if the payload were all zero, the bytes stored would be 0xA9 and
        // 0xAF.
        quint32 sum = 0;
        for (size_t i = 0; i < sizeof packet; i += 2)
            sum += (packet[i] << 8) | packet[i + 1];
        while (sum >> 16)
            sum = (sum & 0xFFFF) + (sum >> 16);
        packet[2] = quint8(~sum >> 8);
        packet[3] = quint8(~sum);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = to;
        ::sendto(fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }

    // In network byte order. Written before the thread starts and only read afterwards, so it
    // needs no lock, while m_stop is shared during the run and is atomic.
    in_addr m_destination{};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The probing side, run inside the client namespace. Prints one JSON object.
int runChild(const QStringList& arguments) {
    QJsonObject out;
    // Asked inside the namespace, where ping_group_range was set by useSocket(). The tests compare
    // it to make sure that the row really ran on the socket it names.
    out[QStringLiteral("kind")] = kindName(IcmpEcho::availableKind());
    const QString mode = arguments.value(0);
    if (mode == QLatin1String("trace")) {
        // Declared ahead of the window, which holds on to it and is deleted at the end of this
        // block, so the recorder outlives its user.
        RecordingMessages messages;
        auto* window = new NetworkToolsWindow(messages);
        window->show();
        window->traceTargetField->setText(arguments.value(1));
        QJsonArray countsSeen;
        bool alwaysBusy = true;
        QTimer watcher;
        // An interval of 0 fires on each pass of the event loop. The line counts collected this
        // way show whether lines appeared one by one, and whether the window kept the wait cursor
        // as long as it was busy.
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            countsSeen.append(window->traceList->count());
            alwaysBusy = alwaysBusy && (window->cursor().shape() == Qt::WaitCursor || !window->isBusy());
        });
        QElapsedTimer clock;
        clock.start();
        window->traceButton->click();
        // Started after the click, so the samples begin once the trace is under way. The timer can
        // only fire while qWaitFor below runs the event loop.
        watcher.start();
        out[QStringLiteral("traceEnded")] = QTest::qWaitFor([window] { return !window->isBusy(); }, 120000);
        out[QStringLiteral("elapsedMs")] = double(clock.nsecsElapsed()) / 1e6;
        watcher.stop();
        QJsonArray lines;
        for (int i = 0; i < window->traceList->count(); ++i)
            lines.append(window->traceList->item(i)->text());
        out[QStringLiteral("lines")] = lines;
        out[QStringLiteral("countsSeen")] = countsSeen;
        out[QStringLiteral("alwaysBusy")] = alwaysBusy;
        out[QStringLiteral("selected")] = window->traceList->currentRow();
        out[QStringLiteral("font")] = window->traceList->font().family();
        out[QStringLiteral("messages")] = int(messages.shown.size());
        delete window;
    } else if (mode == QLatin1String("silentdns")) {
        // A convert, ping or trace of a name the name server never answers for: the window takes input
        // during the lookup, and closes at once.
        RecordingMessages messages;
        // QPointer turns null when the window is destroyed, so "closed" below means that the
        // object is gone and not just hidden.
        QPointer<NetworkToolsWindow> window = new NetworkToolsWindow(messages);
        window->show();
        InputProbe probe;
        probe.start();
        const QString action = arguments.value(1);
        const QString name = QStringLiteral("www.varlo.test");
        QElapsedTimer clock;
        clock.start();
        if (action == QLatin1String("convert")) {
            window->convertAddressField->setText(name);
            window->convertButton->click();
        } else if (action == QLatin1String("ping")) {
            window->pingHostField->setText(name);
            window->pingButton->click();
        } else {
            window->traceTargetField->setText(name);
            window->traceButton->click();
        }
        // Time spent inside click() itself. A lookup made on the window's own thread would show up
        // here as a long delay.
        out[QStringLiteral("startMs")] = double(clock.elapsed());
        // Runs the event loop with the lookup still pending, which lets the probe's inputs
        // through. The busy state is read afterwards to prove that the lookup had not ended early.
        QTest::qWait(1500);
        out[QStringLiteral("busy")] = window->isBusy();
        out[QStringLiteral("longestInputWaitMs")] = double(probe.longestWaitMs());
        out[QStringLiteral("inputsHandled")] = probe.handled();
        clock.restart();
        window->close();
        out[QStringLiteral("closed")] = QTest::qWaitFor([&] { return window.isNull(); }, 5000);
        out[QStringLiteral("closeMs")] = double(clock.elapsed());
        out[QStringLiteral("messages")] = int(messages.shown.size());
    } else if (mode == QLatin1String("ping")) {
        out[QStringLiteral("text")] = NetworkTools::pingTarget(arguments.value(1));
    } else if (mode == QLatin1String("echo")) {
        std::unique_ptr<Noise> noise;
        // Operands of "echo": address, time limit in milliseconds, time-to-live, and optionally
        // the word "noise".
        if (arguments.value(4) == QLatin1String("noise")) {
            noise = std::make_unique<Noise>(arguments.value(1));
            // Let the noise get going before our echo leaves.
            QTest::qWait(50);
        }
        NetworkTools::HostAddress hop = 0;
        QElapsedTimer clock;
        clock.start();
        const qint32 result = NetworkTools::echoProbe(NetworkTools::parseDottedAddress(arguments.value(1)),
                                                      arguments.value(2).toInt(), arguments.value(3).toInt(),
                                                      QByteArray(NetworkTools::echoPayload), hop);
        out[QStringLiteral("elapsedMs")] = double(clock.elapsed());
        out[QStringLiteral("result")] = result;
        out[QStringLiteral("hop")] = NetworkTools::addressToText(hop);
    } else {
        return 2;
    }
    // Compact JSON takes a single line, and it is printed last. child() relies on both when it
    // picks the result out of the output.
    fputs(QJsonDocument(out).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}

} // namespace

// The trace, ping and noise tests share the two-router lab in m_lab and differ only in the rows
// they run. The remaining tests build labs of their own, since they need another number of
// routers, another name server, or a lab that ends within the test.
class TestTraceRoute : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void traceListsEachHopOnItsOwnLine_data();
    void traceListsEachHopOnItsOwnLine();
    void pingThroughTheRouters_data();
    void pingThroughTheRouters();
    void otherProgramsEchoesNeverCountAsOurs_data();
    void otherProgramsEchoesNeverCountAsOurs();
    void targetThirtyOneHopsAwayEndsAfterThirtyLines();
    void silentNameServerLeavesTheWindowResponsive_data();
    void silentNameServerLeavesTheWindowResponsive();
    void labLeavesNothingBehind();

private:
    void useSocket(const QString& kind);
    QJsonObject child(NetnsLab& lab, const QStringList& arguments);
    static void compareLine(const QString& line, int hop, const QString& time, const QString& address,
                            const QString& name);

    std::unique_ptr<NetnsLab> m_lab;
};

void TestTraceRoute::initTestCase() {
    const QString why = NetnsLab::whyNotBuildable();
    // Skipping here skips every test function as well, so a machine that cannot build namespaces
    // reports a skip and not failures.
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    m_lab = std::make_unique<NetnsLab>(2);
    QVERIFY2(m_lab->build(), qPrintable(m_lab->error()));
    QVERIFY2(m_lab->addRoute(m_lab->router(1),
                             {QStringLiteral("unreachable"), QStringLiteral("203.0.113.128/25")}),
             qPrintable(m_lab->error()));
    QVERIFY2(
        m_lab->addRoute(m_lab->router(2), {QStringLiteral("blackhole"), QStringLiteral("203.0.113.64/26")}),
        qPrintable(m_lab->error()));
    // The name column of a trace is compared with these entries, and the rows that give the target
    // by name resolve it here, without a name server.
    QVERIFY2(m_lab->writeHosts(m_lab->client(), {{m_lab->routerAddress(1), QStringLiteral("hop1.varlo.test")},
                                                 {m_lab->routerAddress(2), QStringLiteral("hop2.varlo.test")},
                                                 {kTarget, QStringLiteral("target.varlo.test")},
                                                 {kDropped, QStringLiteral("dropped.varlo.test")},
                                                 {kNowhere, QStringLiteral("nowhere.varlo.test")}}),
             qPrintable(m_lab->error()));
}

void TestTraceRoute::cleanupTestCase() {
    // Takes the namespaces down at a defined point, before the test object itself goes. If the lab
    // was never created the pointer is null and this does nothing.
    m_lab.reset();
}

// The setting stays in the client namespace until it is changed again, so each test that depends
// on the socket kind calls this before child(). A failed check returns from this helper only: the
// test is marked as failed, but the caller goes on.
void TestTraceRoute::useSocket(const QString& kind) {
    // Datagram ICMP sockets are for the groups in ping_group_range; empty, only a raw socket is left.
    const QString range =
        kind == QLatin1String("datagram") ? QStringLiteral("0 2147483647") : QStringLiteral("1 0");
    QVERIFY2(m_lab->setSysctl(m_lab->client(), QStringLiteral("net.ipv4.ping_group_range"), range),
             qPrintable(m_lab->error()));
}

// Runs this same executable in the client namespace of the given lab and returns the object it
// printed. On failure it warns and returns an empty object, in which every key reads as its
// default, for example "" for "kind".
QJsonObject TestTraceRoute::child(NetnsLab& lab, const QStringList& arguments) {
    QByteArray output;
    if (!lab.exec(lab.client(), QCoreApplication::applicationFilePath(),
                  QStringList{QString::fromLatin1(kChildFlag)} + arguments, &output)) {
        qWarning("%s", qPrintable(lab.error()));
        return {};
    }
    // Only the last line is parsed, so warnings printed ahead of the result do no harm. Empty
    // output still splits into one empty piece, so last() is valid and the result is an empty
    // object.
    return QJsonDocument::fromJson(output.trimmed().split('\n').last()).object();
}

void TestTraceRoute::compareLine(const QString& line, int hop, const QString& time, const QString& address,
                                 const QString& name) {
    QCOMPARE(line.left(4), QString::number(hop).leftJustified(4));
    const QString timeColumn = line.mid(4, 8);
    QVERIFY2(QRegularExpression(QStringLiteral("^(%1) *$").arg(time)).match(timeColumn).hasMatch(),
             qPrintable(line));
    // A dotted address has at most 15 characters, so at least one space always separates it from
    // the name.
    QCOMPARE(line.mid(12, 16), address.leftJustified(16));
    QCOMPARE(line.mid(28), name);
}

void TestTraceRoute::traceListsEachHopOnItsOwnLine_data() {
    QTest::addColumn<QString>("socket");
    QTest::addColumn<QString>("host");
    // One row per expected line: time pattern, address, name.
    QTest::addColumn<QList<QStringList>>("expected");

    const QString answered = QStringLiteral("\\d+ ms");
    // The literal addresses here and in hop2 have to match what routerAddress(1) and
    // routerAddress(2) give, because initTestCase() ties the names to those.
    const QStringList hop1{answered, QStringLiteral("198.51.100.2"), QStringLiteral("hop1.varlo.test")};
    const QStringList hop2{answered, QStringLiteral("192.0.2.6"), QStringLiteral("hop2.varlo.test")};
    const QStringList target{answered, kTarget, QStringLiteral("target.varlo.test")};
    for (const QString& socket : {QStringLiteral("raw"), QStringLiteral("datagram")}) {
        auto row = [&socket](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", qPrintable(socket), name);
        };
        row("two routers, then the target") << socket << kTarget << QList<QStringList>{hop1, hop2, target};
        row("target given by name") << socket << QStringLiteral("target.varlo.test")
                                    << QList<QStringList>{hop1, hop2, target};
        // The trace ends at the first time-out. That line carries the address and name of the
        // target, as no router made itself known for the hop.
        row("router drops the probe")
            << socket << kDropped
            << QList<QStringList>{
                   hop1, {QStringLiteral("Timeout"), kDropped, QStringLiteral("dropped.varlo.test")}};
        // The first router refuses at once, so the trace is a single line: "0 ms" with the
        // target's own address and name, and no line for the router that sent the refusal.
        row("router reports the target unreachable")
            << socket << kNowhere
            << QList<QStringList>{{QStringLiteral("0 ms"), kNowhere, QStringLiteral("nowhere.varlo.test")}};
    }
}

void TestTraceRoute::traceListsEachHopOnItsOwnLine() {
    QFETCH(QString, socket);
    QFETCH(QString, host);
    QFETCH(QList<QStringList>, expected);
    useSocket(socket);

    const QJsonObject out = child(*m_lab, {QStringLiteral("trace"), host});
    QCOMPARE(out.value(QStringLiteral("kind")).toString(), socket);
    const QJsonArray lines = out.value(QStringLiteral("lines")).toArray();
    // Catches extra lines as well as missing ones, before the loop compares them by position.
    QCOMPARE(lines.size(), expected.size());
    const QJsonArray countsSeen = out.value(QStringLiteral("countsSeen")).toArray();
    for (int i = 0; i < expected.size(); ++i) {
        compareLine(lines.at(i).toString(), i + 1, expected.at(i).at(0), expected.at(i).at(1),
                    expected.at(i).at(2));
    }
    // The window took events while the trace ran, and showed the lines as they came: visible where a
    // hop waits for its time-out (fast hops may arrive together).
    const bool slowHop = out.value(QStringLiteral("elapsedMs")).toDouble() > 1000;
    // With a dropped probe two lines are expected, so a count of 1 must have been seen while hop 2
    // waited. A trace of one expected line has no such count in between, so it meets this
    // condition only by ending within a second.
    QVERIFY2(!slowHop || std::any_of(countsSeen.begin(), countsSeen.end(),
                                     [&](const QJsonValue& n) {
                                         return n.toInt() > 0 && n.toInt() < expected.size();
                                     }),
             "no line showed before the trace ended");
    // The newest line stays selected: after three lines the current row is 2.
    QCOMPARE(out.value(QStringLiteral("selected")).toInt(), expected.size() - 1);
    QVERIFY(out.value(QStringLiteral("alwaysBusy")).toBool());
    QCOMPARE(out.value(QStringLiteral("font")).toString(), QStringLiteral("Courier New"));
    QCOMPARE(out.value(QStringLiteral("messages")).toInt(), 0);
}

void TestTraceRoute::pingThroughTheRouters_data() {
    QTest::addColumn<QString>("socket");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("answer");

    for (const QString& socket : {QStringLiteral("raw"), QStringLiteral("datagram")}) {
        auto row = [&socket](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", qPrintable(socket), name);
        };
        // A reply: its time, "<1 ms" under a millisecond; "0 ms" only ever stands for a failure.
        row("target answers") << socket << kTarget << "(<1|[1-9]\\d*) ms";
        row("target by name") << socket << QStringLiteral("target.varlo.test") << "(<1|[1-9]\\d*) ms";
        row("router drops the echo") << socket << kDropped << "Timeout";
        row("router reports unreachable") << socket << kNowhere << "0 ms";
        row("no route here") << socket << kNoRoute << "0 ms";
    }
}

void TestTraceRoute::pingThroughTheRouters() {
    QFETCH(QString, socket);
    QFETCH(QString, host);
    QFETCH(QString, answer);
    useSocket(socket);

    const QJsonObject out = child(*m_lab, {QStringLiteral("ping"), host});
    QCOMPARE(out.value(QStringLiteral("kind")).toString(), socket);
    const QString text = out.value(QStringLiteral("text")).toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^%1$").arg(answer)).match(text).hasMatch(), qPrintable(text));
}

void TestTraceRoute::otherProgramsEchoesNeverCountAsOurs_data() {
    QTest::addColumn<QString>("socket");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<int>("timeToLive");
    // A 0 stands for any answer within the limit, not for exactly 0 ms; -1 is a time-out and must
    // match exactly.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("hop");

    for (const QString& socket : {QStringLiteral("raw"), QStringLiteral("datagram")}) {
        auto row = [&socket](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", qPrintable(socket), name);
        };
        // Everyone else's replies and time-exceeded messages arrive; ours never does.
        row("dropped echo still times out") << socket << kDropped << 64 << -1 << "0.0.0.0";
        // Our own answer is found among the others.
        row("expired time-to-live names our router") << socket << kTarget << 2 << 0 << "192.0.2.6";
        row("reply is ours") << socket << kTarget << 64 << 0 << "0.0.0.0";
    }
}

void TestTraceRoute::otherProgramsEchoesNeverCountAsOurs() {
    QFETCH(QString, socket);
    QFETCH(QString, destination);
    QFETCH(int, timeToLive);
    QFETCH(int, result);
    QFETCH(QString, hop);
    useSocket(socket);

    const int limit = 1000;
    const QJsonObject out = child(*m_lab, {QStringLiteral("echo"), destination, QString::number(limit),
                                           QString::number(timeToLive), QStringLiteral("noise")});
    QCOMPARE(out.value(QStringLiteral("kind")).toString(), socket);
    // A missing result becomes -99, which is neither a time-out nor a valid time, so a child that
    // failed cannot pass as either.
    const int got = out.value(QStringLiteral("result")).toInt(-99);
    if (result == 0)
        QVERIFY2(got >= 0 && got < limit, qPrintable(QString::number(got)));
    else
        QCOMPARE(got, result);
    // For the row with time-to-live 2 this must be the second router. The noise draws
    // time-exceeded messages for the same destination from the first router, and taking one of
    // those for ours would give 198.51.100.2.
    QCOMPARE(out.value(QStringLiteral("hop")).toString(), hop);
    // Noise must not cut the wait short either. 5 ms are allowed for timer rounding, so 995 ms
    // still passes.
    if (result == -1)
        QVERIFY(out.value(QStringLiteral("elapsedMs")).toDouble() >= limit - 5);
}

void TestTraceRoute::targetThirtyOneHopsAwayEndsAfterThirtyLines() {
    // As many routers as the trace has hops, which puts the target one hop beyond the last line.
    // The trace has to stop at the final router and never list the target.
    const int routers = NetworkToolsWindow::mostHops;
    NetnsLab far(routers, QStringLiteral("far"));
    QVERIFY2(far.build(), qPrintable(far.error()));
    QList<QPair<QString, QString>> names;
    for (int i = 1; i <= routers; ++i)
        names.append({far.routerAddress(i), QStringLiteral("hop%1.varlo.test").arg(i)});
    names.append({kTarget, QStringLiteral("target.varlo.test")});
    QVERIFY2(far.writeHosts(far.client(), names), qPrintable(far.error()));

    const QJsonObject out = child(far, {QStringLiteral("trace"), kTarget});
    const QJsonArray lines = out.value(QStringLiteral("lines")).toArray();
    QCOMPARE(lines.size(), NetworkToolsWindow::mostHops);
    for (int hop = 1; hop <= NetworkToolsWindow::mostHops; ++hop)
        compareLine(lines.at(hop - 1).toString(), hop, QStringLiteral("\\d+ ms"), far.routerAddress(hop),
                    QStringLiteral("hop%1.varlo.test").arg(hop));
}

// The client's name server sits behind a router that drops everything sent to it: every lookup waits
// for the resolver's time-out. Convert, ping by name and trace route keep the window taking input
// meanwhile, and closing it mid-lookup is at once.
void TestTraceRoute::silentNameServerLeavesTheWindowResponsive_data() {
    QTest::addColumn<QString>("action");
    // clang-format off
    QTest::newRow("convert") << "convert";
    QTest::newRow("ping by name") << "ping";
    QTest::newRow("trace route") << "trace";
    // clang-format on
}
void TestTraceRoute::silentNameServerLeavesTheWindowResponsive() {
    QFETCH(QString, action);
    // A lab of its own, so that the dead name server affects only this test. It gets no hosts file
    // from here, so the name the child looks up is left to the name server.
    NetnsLab lab(2, QStringLiteral("d"));
    QVERIFY2(lab.build(), qPrintable(lab.error()));
    QVERIFY2(lab.addRoute(lab.router(2), {QStringLiteral("blackhole"), QStringLiteral("203.0.113.64/26")}),
             qPrintable(lab.error()));
    QVERIFY2(lab.writeNameServer(lab.client(), kDropped, 3), qPrintable(lab.error()));
    const QJsonObject out = child(lab, {QStringLiteral("silentdns"), action});
    QVERIFY2(out.value(QStringLiteral("startMs")).toDouble() < 100, qPrintable(QJsonDocument(out).toJson()));
    // Also catches a child that returned nothing: an empty object reads as 0 ms and would pass the
    // start check above, but "busy" reads as false.
    QVERIFY2(out.value(QStringLiteral("busy")).toBool(), "the lookup did not wait for the name server");
    QVERIFY2(out.value(QStringLiteral("longestInputWaitMs")).toDouble() < 100,
             qPrintable(QJsonDocument(out).toJson()));
    // A short longest wait means little if hardly any input was sent, so a minimum number of
    // handled inputs is required too.
    QVERIFY(out.value(QStringLiteral("inputsHandled")).toInt() > 20);
    // The child waits up to 5000 ms for the window to be destroyed, so a value under 200 also
    // shows that it really went away.
    QVERIFY2(out.value(QStringLiteral("closeMs")).toDouble() < 200, qPrintable(QJsonDocument(out).toJson()));
    QCOMPARE(out.value(QStringLiteral("messages")).toInt(), 0);
}

void TestTraceRoute::labLeavesNothingBehind() {
    QStringList names;
    {
        // The inner block ends the lab's life, so its destructor has done the removal before the
        // checks below. The names are copied out first because the lab is gone by then.
        NetnsLab lab(1, QStringLiteral("gone"));
        QVERIFY2(lab.build(), qPrintable(lab.error()));
        QVERIFY2(lab.writeHosts(lab.client(), {}), qPrintable(lab.error()));
        names = lab.namespaces();
        for (const QString& name : names)
            QVERIFY(NetnsLab::namespaceExists(name));
        QVERIFY(QFileInfo::exists(QStringLiteral("/etc/netns/") + lab.client()));
    }
    for (const QString& name : names) {
        QVERIFY2(!NetnsLab::namespaceExists(name), qPrintable(name));
        QVERIFY2(!QFileInfo::exists(QStringLiteral("/etc/netns/") + name), qPrintable(name));
    }

    // What a process that died half-way left is swept by the next lab.
    QProcess gone;
    // The shell prints its own process number and exits. Once waitForFinished() has returned, that
    // number belongs to a process that has ended, which is what marks a namespace as left behind.
    gone.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(gone.waitForFinished(10000));
    // The number is part of the namespace name: process 4711 gives "vlab4711-stale-c".
    const QString stale =
        QStringLiteral("vlab%1-stale-c").arg(QString::fromLatin1(gone.readAllStandardOutput().trimmed()));
    QCOMPARE(
        QProcess::execute(NetnsLab::ipProgram(), {QStringLiteral("netns"), QStringLiteral("add"), stale}), 0);
    QVERIFY(NetnsLab::namespaceExists(stale));
    // Called directly, so the sweep is tested without building another lab.
    NetnsLab::removeStale();
    QVERIFY(!NetnsLab::namespaceExists(stale));
}

int main(int argc, char** argv) {
    // Created for both roles, as the child shows windows too. It comes before the flag test
    // because runChild() gets its arguments from app.arguments(), where mid(2) drops the program
    // name and the flag and leaves the mode first.
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kChildFlag) == 0)
        return runChild(app.arguments().mid(2));
    // Reached only in the parent role, so a child never builds a lab or runs tests of its own.
    TestTraceRoute test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_traceroute.moc"
