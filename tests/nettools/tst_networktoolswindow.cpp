// The network tools window: its controls and texts, the three buttons, the hourglass, and work that
// runs off the window's thread while the window keeps taking input. Host names come from a fake
// resolver; the echoes are real (loopback, root only).
#include <QtTest>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>

#include "fakeresolver.h"
#include "inputprobe.h"
#include "nettools/networktoolswindow.h"
#include "recordingmessages.h"
#include "withouticmprights.h"

namespace {

const QString kUnreachable = QStringLiteral("Impossible de joindre la machine distante");

// A resolver whose answer for the trace target changes at every question, in the order the trace
// asks: the address probed (127.0.0.1), the address the hop is then named by (127.0.0.2) and the
// address of the stop test (127.0.0.3). The hop never equals the target, so the trace runs to its
// last hop while every echo is a real loopback reply.
void neverStop(FakeResolver& resolver) {
    auto turn = std::make_shared<int>(0);
    resolver.answerName = [turn](const QByteArray&) -> std::optional<quint32> {
        static const char* const answers[] = {"127.0.0.1", "127.0.0.2", "127.0.0.3"};
        return FakeResolver::address(answers[(*turn)++ % 3]);
    };
}

// Waits until the window's running action has ended and shown its answer.
bool waitIdle(NetworkToolsWindow* window, int timeoutMs = 30000) {
    return QTest::qWaitFor([window] { return !window->isBusy(); }, timeoutMs);
}

// One worker thread without any ICMP rights, for as long as it lives: the window's work runs there.
class RightlessWorkers {
public:
    RightlessWorkers() {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1); // the same thread throughout (waitForDone would end it)
        QSemaphore taken;
        pool.start([this, &taken] {
            without = std::make_unique<WithoutIcmpRights>();
            taken.release();
        });
        taken.acquire();
    }
    ~RightlessWorkers() {
        pool.start([this] { without.reset(); });
        pool.waitForDone();
    }
    QString error() const { return without ? without->error() : QStringLiteral("not made"); }
    QThreadPool pool;
    std::unique_ptr<WithoutIcmpRights> without;
};

} // namespace

class TestNetworkToolsWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithTheInitialTexts();
    void convertShowsTheHostNameUnderTheHourglass_data();
    void convertShowsTheHostNameUnderTheHourglass();
    void closeMenuDeletesTheWindow();

    void pingShowsTheAnswer_data();
    void pingShowsTheAnswer();
    void pingWithoutIcmpRightsSaysTheHostCannotBeReached();
    void traceWithoutIcmpRightsLeavesAnEmptyList();
    void traceOfLoopbackWritesOneLineAndStops();
    void traceGrowsLineByLineAndEndsAfterThirtyHops();
    void closingDuringATraceStopsItAndDeletesTheWindowAfterwards();
    void pressingTracertAgainRestartsTheTrace();
    void silentNameServerLeavesTheWindowResponsive_data();
    void silentNameServerLeavesTheWindowResponsive();

private:
    RecordingMessages* m_messages = nullptr;
    FakeResolver* m_resolver = nullptr;
    QPointer<NetworkToolsWindow> m_window;
};

void TestNetworkToolsWindow::init() {
    m_messages = new RecordingMessages;
    m_resolver = new FakeResolver;
    m_resolver->addReverseName("127.0.0.1", "localhost");
    m_window = new NetworkToolsWindow(*m_messages, *m_resolver);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestNetworkToolsWindow::cleanup() {
    delete m_window;
    // Work still on its way uses the fake resolver.
    QVERIFY(NetworkToolsWindow::sharedWorkers().waitForDone(30000));
    // A window closed by its test is deleted later; let that happen before its seams go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_resolver;
    delete m_messages;
}

void TestNetworkToolsWindow::startsWithTheInitialTexts() {
    NetworkToolsWindow& w = *m_window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Internet Tools:"));
    QVERIFY(w.testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.pingBox->title(), QStringLiteral("Ping"));
    QCOMPARE(w.traceBox->title(), QStringLiteral("Trace Route"));
    QCOMPARE(w.convertBox->title(), QStringLiteral("Convert Ip adress into host name"));
    QVERIFY(w.pingBox->font().bold());
    QCOMPARE(w.pingLabel->text(), QStringLiteral("Host to ping:"));
    QCOMPARE(w.traceLabel->text(), QStringLiteral("Target:"));
    QCOMPARE(w.convertLabel->text(), QStringLiteral("Ip adress:"));
    QCOMPARE(w.pingHostField->text(), QStringLiteral("x.x.x.x"));
    QCOMPARE(w.pingAnswerField->text(), QStringLiteral("Answer time"));
    QCOMPARE(w.traceTargetField->text(), QString());
    QCOMPARE(w.convertAddressField->text(), QStringLiteral("x.x.x.x"));
    QCOMPARE(w.convertAnswerField->text(), QStringLiteral("domain name"));
    // The answers are read-only, not greyed out: readable, and they can be copied.
    QVERIFY(w.pingAnswerField->isReadOnly() && w.pingAnswerField->isEnabled());
    QVERIFY(w.convertAnswerField->isReadOnly() && w.convertAnswerField->isEnabled());
    QVERIFY(w.pingHostField->isEnabled() && w.traceTargetField->isEnabled() &&
            w.convertAddressField->isEnabled());
    QCOMPARE(w.pingButton->text(), QStringLiteral("&Ping now"));
    QCOMPARE(w.traceButton->text(), QStringLiteral("&Tracert"));
    QCOMPARE(w.convertButton->text(), QStringLiteral("&Convert now"));
    QCOMPARE(w.traceList->count(), 0);
    QVERIFY(w.traceList->font().bold());
    QCOMPARE(w.traceList->font().pointSizeF(), 6.75);
    QCOMPARE(w.menu->title(), QStringLiteral("&Menu"));
    QCOMPARE(w.menu->actions(), QList<QAction*>{w.closeAction});
    QCOMPARE(w.closeAction->text(), QStringLiteral("&Close"));
    QVERIFY(!w.illustration->pixmap().isNull());
    // Ping top left, conversion below it, the picture below that, the trace on the right.
    QVERIFY(w.convertBox->y() > w.pingBox->geometry().bottom());
    QVERIFY(w.illustration->y() > w.convertBox->geometry().bottom());
    QVERIFY(w.traceBox->x() > w.pingBox->geometry().right());
    QCOMPARE(w.illustrationFrame->geometry().topLeft(), w.illustration->geometry().topLeft());
    QCOMPARE(w.cursor().shape(), Qt::ArrowCursor);
}

void TestNetworkToolsWindow::convertShowsTheHostNameUnderTheHourglass_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("address with a name") << "192.0.2.7"
                                         << "seven.varlo.test";
    QTest::newRow("address without a name") << "192.0.2.8"
                                            << "Injoinable...";
    QTest::newRow("host name shows the official name of its address") << "www.varlo.test"
                                                                      << "seven.varlo.test";
    QTest::newRow("name that does not resolve") << "nowhere.varlo.test"
                                                << "Injoinable...";
    QTest::newRow("initial text") << "x.x.x.x"
                                  << "Injoinable...";
}

void TestNetworkToolsWindow::convertShowsTheHostNameUnderTheHourglass() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    m_resolver->addReverseName("192.0.2.7", "seven.varlo.test");
    m_resolver->addHost("www.varlo.test", "192.0.2.7", false);
    QList<Qt::CursorShape> cursors;
    m_resolver->onQuestion = [this, &cursors] { cursors << m_window->cursor().shape(); };

    m_window->convertAddressField->setText(typed);
    QSignalSpy idle(m_window.data(), &NetworkToolsWindow::idle);
    QTest::mouseClick(m_window->convertButton, Qt::LeftButton);
    QVERIFY(idle.wait(10000));

    QCOMPARE(m_window->convertAnswerField->text(), shown);
    QVERIFY(!cursors.isEmpty());
    QVERIFY(
        std::all_of(cursors.begin(), cursors.end(), [](Qt::CursorShape c) { return c == Qt::WaitCursor; }));
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(m_messages->shown.isEmpty());
}

void TestNetworkToolsWindow::closeMenuDeletesTheWindow() {
    m_window->closeAction->trigger();
    QVERIFY(!m_window->isVisible());
    QTRY_VERIFY(m_window.isNull());
}

void TestNetworkToolsWindow::pingShowsTheAnswer_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<QByteArray>>("asked");
    QTest::addColumn<QString>("shown"); // a pattern

    // Loopback answers in well under a millisecond: a time, not the "Erreur" of a failure.
    QTest::newRow("loopback") << "127.0.0.1" << QList<QByteArray>{}
                              << QStringLiteral("^Temps de Réponse: (<1|[1-9]\\d*) ms$");
    // The initial text is looked up, fails, and the echo goes to 0.0.0.0 (itself looked up again,
    // since its parts add up to 0); what shows depends on what the system answers for it.
    QTest::newRow("initial text") << "x.x.x.x" << QList<QByteArray>{"x.x.x.x", "0.0.0.0"}
                                  << QStringLiteral(
                                         "^(Erreur|Temps de Réponse: (<1 ms|\\d+ ms|Timeout|Err))$");
}

void TestNetworkToolsWindow::pingShowsTheAnswer() {
    if (const QString why = whyNoIcmpEcho(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QFETCH(QString, typed);
    QFETCH(QList<QByteArray>, asked);
    QFETCH(QString, shown);
    QList<Qt::CursorShape> cursors;
    m_resolver->onQuestion = [this, &cursors] { cursors << m_window->cursor().shape(); };

    m_window->pingHostField->setText(typed);
    QTest::mouseClick(m_window->pingButton, Qt::LeftButton);
    QVERIFY(waitIdle(m_window));

    const QString answer = m_window->pingAnswerField->text();
    QVERIFY2(QRegularExpression(shown).match(answer).hasMatch(), qPrintable(answer));
    QVERIFY(answer != QStringLiteral("Temps de Réponse: 0 ms"));
    QCOMPARE(m_resolver->namesAsked, asked);
    QVERIFY(
        std::all_of(cursors.begin(), cursors.end(), [](Qt::CursorShape c) { return c == Qt::WaitCursor; }));
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(m_messages->shown.isEmpty());
}

void TestNetworkToolsWindow::pingWithoutIcmpRightsSaysTheHostCannotBeReached() {
    if (const QString why = whyRightsCannotBeTaken(); !why.isEmpty())
        QSKIP(qPrintable(why));
    RightlessWorkers workers;
    QVERIFY2(workers.error().isEmpty(), qPrintable(workers.error()));
    delete m_window;
    m_window = new NetworkToolsWindow(*m_messages, *m_resolver, &workers.pool);
    m_window->show();
    m_window->pingHostField->setText(QStringLiteral("127.0.0.1"));
    m_window->pingAnswerField->setText(QStringLiteral("earlier answer"));
    QTest::mouseClick(m_window->pingButton, Qt::LeftButton);
    QVERIFY(waitIdle(m_window));
    // The box may follow the end of the work by an event or two (seen under load with sanitizers).
    QTRY_COMPARE_WITH_TIMEOUT(m_messages->shown.size(), 1, 5000);
    QCOMPARE(m_messages->shown.first().text, kUnreachable);
    QCOMPARE(m_messages->shown.first().title, QStringLiteral("erreur"));
    QCOMPARE(m_messages->shown.first().icon, Messages::Icon::Critical);
    QCOMPARE(m_window->pingAnswerField->text(), QStringLiteral("earlier answer"));
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
}

void TestNetworkToolsWindow::traceWithoutIcmpRightsLeavesAnEmptyList() {
    if (const QString why = whyRightsCannotBeTaken(); !why.isEmpty())
        QSKIP(qPrintable(why));
    RightlessWorkers workers;
    QVERIFY2(workers.error().isEmpty(), qPrintable(workers.error()));
    delete m_window;
    m_window = new NetworkToolsWindow(*m_messages, *m_resolver, &workers.pool);
    m_window->show();
    m_window->traceList->addItem(QStringLiteral("line of an earlier trace"));
    m_window->traceTargetField->setText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(m_window->traceButton, Qt::LeftButton);
    QVERIFY(waitIdle(m_window));
    QCOMPARE(m_window->traceList->count(), 0);
    QCOMPARE(m_window->traceList->font().family(), QStringLiteral("Courier New"));
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
}

void TestNetworkToolsWindow::traceOfLoopbackWritesOneLineAndStops() {
    if (const QString why = whyNoIcmpEcho(); !why.isEmpty())
        QSKIP(qPrintable(why));
    m_window->traceTargetField->setText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(m_window->traceButton, Qt::LeftButton);
    QVERIFY(waitIdle(m_window));

    QCOMPARE(m_window->traceList->count(), 1);
    const QString line = m_window->traceList->item(0)->text();
    QVERIFY2(QRegularExpression(QStringLiteral("^1   \\d+ ms *127\\.0\\.0\\.1       localhost$"))
                 .match(line)
                 .hasMatch(),
             qPrintable(line));
    QCOMPARE(line.indexOf(QStringLiteral("127.0.0.1")), 12);
    QCOMPARE(m_window->traceList->currentRow(), 0);
    QCOMPARE(m_window->traceList->font().family(), QStringLiteral("Courier New"));
    QVERIFY(m_window->traceList->font().bold());
    QCOMPARE(m_window->traceList->font().pointSizeF(), 6.75);
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
}

void TestNetworkToolsWindow::traceGrowsLineByLineAndEndsAfterThirtyHops() {
    if (const QString why = whyNoIcmpEcho(); !why.isEmpty())
        QSKIP(qPrintable(why));
    neverStop(*m_resolver);
    // Every echo takes a little while, as beyond loopback: the lines come one by one.
    m_resolver->onQuestion = [] { QThread::msleep(10); };
    m_window->traceTargetField->setText(QStringLiteral("far.varlo.test"));
    // A timer that fires whenever events are handled: it sees the list grow.
    QList<int> countsSeen;
    QList<Qt::CursorShape> cursors;
    QTimer watcher;
    watcher.setInterval(0);
    connect(&watcher, &QTimer::timeout, this, [&] {
        countsSeen << m_window->traceList->count();
        cursors << m_window->cursor().shape();
    });
    QTest::mouseClick(m_window->traceButton, Qt::LeftButton);
    watcher.start();
    QVERIFY(waitIdle(m_window));
    watcher.stop();

    QCOMPARE(m_window->traceList->count(), NetworkToolsWindow::mostHops);
    for (int hop = 1; hop <= NetworkToolsWindow::mostHops; ++hop) {
        const QString line = m_window->traceList->item(hop - 1)->text();
        QCOMPARE(line.left(4), QString::number(hop).leftJustified(4));
        QCOMPARE(line.mid(12, 16), QStringLiteral("127.0.0.2       "));
    }
    // Lines showed while the trace ran, not all at its end.
    const int during = int(std::count_if(countsSeen.begin(), countsSeen.end(),
                                         [](int n) { return n > 0 && n < NetworkToolsWindow::mostHops; }));
    QVERIFY2(during > 0, "no line showed before the trace ended");
    QCOMPARE(m_window->traceList->currentRow(), NetworkToolsWindow::mostHops - 1);
    cursors.removeLast(); // seen after the end
    QVERIFY(
        std::all_of(cursors.begin(), cursors.end(), [](Qt::CursorShape c) { return c == Qt::WaitCursor; }));
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
}

// Closing the window mid-trace deletes it at once; the trace stops after its current probe.
void TestNetworkToolsWindow::closingDuringATraceStopsItAndDeletesTheWindowAfterwards() {
    if (const QString why = whyNoIcmpEcho(); !why.isEmpty())
        QSKIP(qPrintable(why));
    neverStop(*m_resolver);
    std::atomic<int> questions{0};
    m_resolver->onQuestion = [&questions] {
        ++questions;
        QThread::msleep(20);
    };
    m_window->traceTargetField->setText(QStringLiteral("far.varlo.test"));
    m_window->traceButton->click();
    QTRY_VERIFY(m_window->traceList->count() >= 1);
    m_window->closeAction->trigger();
    QTRY_VERIFY(m_window.isNull());
    QVERIFY(NetworkToolsWindow::sharedWorkers().waitForDone(3000));
    const int asked = questions;
    QVERIFY2(asked < 3 * NetworkToolsWindow::mostHops, qPrintable(QString::number(asked)));
}

void TestNetworkToolsWindow::pressingTracertAgainRestartsTheTrace() {
    if (const QString why = whyNoIcmpEcho(); !why.isEmpty())
        QSKIP(qPrintable(why));
    neverStop(*m_resolver);
    m_resolver->onQuestion = [] { QThread::msleep(20); };
    m_window->traceTargetField->setText(QStringLiteral("far.varlo.test"));
    m_window->traceButton->click();
    QTRY_VERIFY(m_window->traceList->count() >= 1);
    m_resolver->answerName = nullptr; // plain answers for the second trace
    m_window->traceTargetField->setText(QStringLiteral("127.0.0.1"));
    m_window->traceButton->click();
    QVERIFY(waitIdle(m_window));
    QTest::qWait(200); // a line of the first trace would show by now

    // The second trace ended at its first hop; the first stopped instead of writing on.
    QCOMPARE(m_window->traceList->count(), 1);
    QVERIFY(m_window->traceList->item(0)->text().contains(QStringLiteral("127.0.0.1       localhost")));
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
}

// A name server that never answers: the lookup of a convert, a ping by name and a trace takes its
// time on a worker while the window takes input, and a close during it is at once.
void TestNetworkToolsWindow::silentNameServerLeavesTheWindowResponsive_data() {
    QTest::addColumn<QString>("action");
    // clang-format off
    QTest::newRow("convert") << "convert";
    QTest::newRow("ping by name") << "ping";
    QTest::newRow("trace route") << "trace";
    // clang-format on
}
void TestNetworkToolsWindow::silentNameServerLeavesTheWindowResponsive() {
    QFETCH(QString, action);
    m_resolver->onQuestion = [] { QThread::msleep(1500); }; // a lookup that waits for a time-out
    InputProbe probe;
    probe.start();
    QElapsedTimer clock;
    clock.start();
    if (action == "convert") {
        m_window->convertAddressField->setText("www.varlo.test");
        m_window->convertButton->click();
    } else if (action == "ping") {
        m_window->pingHostField->setText("www.varlo.test");
        m_window->pingButton->click();
    } else {
        m_window->traceTargetField->setText("www.varlo.test");
        m_window->traceButton->click();
    }
    QVERIFY(clock.elapsed() < 100);
    QVERIFY(m_window->isBusy());
    QTest::qWait(800);
    QVERIFY2(probe.longestWaitMs() < 100, qPrintable(QString::number(probe.longestWaitMs())));
    clock.restart();
    m_window->close();
    QTRY_VERIFY(m_window.isNull());
    QVERIFY(clock.elapsed() < 100);
    probe.stop();
    QVERIFY(m_messages->shown.isEmpty());
}

QTEST_MAIN(TestNetworkToolsWindow)
#include "tst_networktoolswindow.moc"
