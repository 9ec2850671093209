#include <QElapsedTimer>
#include <QtTest>

#include "browser/navigator.h"
#include "browserfixture.h"
#include "inputprobe.h"
#include "settings/settings.h"

namespace {
const QString logPath = QStringLiteral("/browser/log/log_v_2_6/eng/log.php");
constexpr qint64 logDelayMs = 5000;
// A coarse timer may fire up to 5 % early.
constexpr qint64 earliestMs = logDelayMs * 95 / 100;
// What the request may lag behind its timer: the connectivity test and a busy event loop.
constexpr qint64 slackMs = 1500;
} // namespace

class TestUsageLog : public QObject {
    Q_OBJECT
private slots:
    void init() { QFile::remove(settingsFilePath()); }

    // Each main window sends one request, about five seconds after its own set-up.
    void oneRequestPerWindowFiveSecondsAfterSetUp() {
        BrowserFixture f;
        // The stand-in's clock started when it began listening, just before this one.
        QElapsedTimer clock;
        clock.start();
        QList<Navigator*> windows;
        QList<qint64> setUpFrom, setUpTo;
        for (int i = 0; i < 3; ++i) {
            // The windows are opened 1.5 s apart, so that each request can be told from the others.
            const qint64 due = i * 1500;
            QVERIFY(QTest::qWaitFor([&] { return clock.elapsed() >= due; }, 5000));
            setUpFrom.append(clock.elapsed());
            windows.append(f.openWindow());
            setUpTo.append(clock.elapsed());
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor(logPath).size(), 3, 20000);
        const auto requests = f.site.requestsFor(logPath);
        for (int i = 0; i < 3; ++i) {
            const SiteServer::Request& request = requests.at(i);
            QVERIFY2(request.msecs >= setUpFrom.at(i) + earliestMs &&
                         request.msecs <= setUpTo.at(i) + logDelayMs + slackMs,
                     qPrintable(QStringLiteral("window %1 set up at %2..%3 ms, its request at %4 ms")
                                    .arg(i + 1)
                                    .arg(setUpFrom.at(i))
                                    .arg(setUpTo.at(i))
                                    .arg(request.msecs)));
            QCOMPARE(request.method, QByteArray("GET"));
            QVERIFY(request.query.isEmpty());
            // Never again for that window.
            QVERIFY(!windows.at(i)->usageLogTimer.isActive());
        }
    }

    // A site that trickles its answer holds nothing: the browser takes input while the log request
    // runs, and closing the window drops it.
    void slowSiteLeavesTheWindowResponsive() {
        BrowserFixture f;
        SiteServer::Answer trickle = SiteServer::text("logged");
        trickle.trickle = true;
        f.site.setAnswer(logPath, trickle);
        QPointer<Navigator> window = f.openSettledWindow(); // the probe times the log, not the first page
        QVERIFY(window);
        window->usageLogTimer.setInterval(0); // the log goes out now instead of in 5 s
        window->usageLogTimer.start();
        InputProbe probe;
        probe.start();
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor(logPath).size(), 1, 5000);
        QTest::qWait(2500); // two bytes of the answer
        probe.stop();
        QVERIFY2(probe.longestWaitMs() < 100, qPrintable(QString::number(probe.longestWaitMs())));
        window->close();
        QTRY_VERIFY(!window);
    }

    // A window set up offline sends nothing, also once the site can be reached again; a window
    // set up after that sends its own.
    void offlineWindowNeverSends() {
        BrowserFixture f;
        int logRequests = 0;
        connect(&f.site, &SiteServer::requestReceived, this, [&](const SiteServer::Request& request) {
            if (request.path == logPath)
                ++logRequests;
        });
        f.context.onlineProbe = QUrl("http://127.0.0.1:1"); // nothing listens there
        Navigator* offline = f.openWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!offline->usageLogTimer.isActive(), 5000 + 5000);
        QCOMPARE(logRequests, 0);

        f.context.onlineProbe = QUrl(f.site.root());
        QVERIFY(!QTest::qWaitFor([&] { return logRequests > 0 || offline->usageLogTimer.isActive(); }, 6000));

        f.openWindow();
        QTRY_COMPARE_WITH_TIMEOUT(logRequests, 1, 5000 + 5000);
    }
};

QTEST_MAIN(TestUsageLog)
#include "tst_usagelog.moc"
