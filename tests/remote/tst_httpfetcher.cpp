#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "fetchandwait.h"
#include "remote/httpfetcher.h"
#include "siteserver.h"

// Lets Access travel through QVariant, which the data column and QFETCH in accessTypes need.
Q_DECLARE_METATYPE(HttpFetcher::Access)

namespace {

// A loopback port where nothing listens any more.
quint16 closedPort() {
    // The port number is read before probe is destroyed, and its destructor then closes the
    // listener, so connecting to that port is refused. A result of 0 means that listening failed;
    // callers check for it.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

// A loopback port that never completes a new connection: it listens with a backlog of zero and its
// one queue place is taken, so the kernel drops further connection attempts unanswered, as an
// unreachable host would.
class FullListener {
public:
    FullListener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The braces zero the structure, so sin_port is 0 and bind picks a free port; getsockname
        // below writes the chosen one back into address.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The calls run left to right and stop at the first failure. The early return leaves
        // m_full false, so port() gives 0, and the destructor still closes a descriptor that was
        // opened.
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_fd, 0) != 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // Take the queue places, a few attempts at most; the first one left waiting shows it is full.
        for (int i = 0; i < 4 && !m_full; ++i) {
            auto* filler = new QTcpSocket;
            // Nothing accepts these connections, so a filler holds its queue place for as long as
            // it is kept; deleting one early would open the port again.
            m_fillers.append(filler);
            filler->connectToHost(QHostAddress::LocalHost, m_port);
            // An attempt not connected within 300 ms is taken as the sign of a full queue and ends
            // the loop. If all four connect, m_full stays false and the port counts as unusable.
            m_full = !filler->waitForConnected(300);
        }
    }
    ~FullListener() {
        qDeleteAll(m_fillers);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Gives 0 unless the queue was seen to be full, so a test must check for 0 and skip before it
    // relies on silence from this port.
    quint16 port() const { return m_full ? m_port : 0; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    bool m_full = false;
    QList<QTcpSocket*> m_fillers;
};

} // namespace

class TestHttpFetcher : public QObject {
    Q_OBJECT
private:
    SiteServer* m_site = nullptr;

    // The path must begin with a slash, since it is appended directly to the root.
    QUrl at(const QString& path) const { return QUrl(m_site->root() + path); }

    void answer(const QString& path, const QByteArray& body, int status = 200) {
        SiteServer::Answer canned;
        canned.status = status;
        canned.body = body;
        m_site->setAnswer(path, canned);
    }

private slots:
    // Qt Test runs this before every test function and every data row, so request counts start
    // from zero and no canned answer leaks into the next row.
    void init() {
        m_site = new SiteServer(this);
        QVERIFY(m_site->listen());
    }
    void cleanup() {
        // Deleted here because the parent, the test object, lives until the end of the run and
        // would otherwise keep every server listening.
        delete m_site;
        m_site = nullptr;
    }

    void bodyIsReturnedWholeAndExact_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("one word") << QByteArray("9") << "9";
        QTest::newRow("windows line ends") << QByteArray("a\r\nb\r\n") << "a\r\nb\r\n";
        // The blanks and the line break at the end must survive; trimming anywhere on the way
        // would fail this row.
        QTest::newRow("trailing blanks and line break") << QByteArray("x  \n  ") << "x  \n  ";
        QTest::newRow("only a line break") << QByteArray("\n") << "\n";
        // Five bytes become four characters, because the last two bytes are one UTF-8 sequence.
        QTest::newRow("UTF-8 text") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("caf\xc3\xa9");
        // An empty body with status 200 still counts as ok, so empty text alone does not mean that
        // a fetch failed.
        QTest::newRow("empty body") << QByteArray() << "";
        // clang-format on
    }
    void bodyIsReturnedWholeAndExact() {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        answer("/res.txt", body);
        const HttpFetcher::Result result = fetchAndWait(HttpFetcher(), at("/res.txt"));
        QCOMPARE(result.text, expected);
        QCOMPARE(result.status, 200);
        QVERIFY(result.ok);
        QCOMPARE(m_site->requestsFor("/res.txt").size(), 1);
    }

    void builtInResource() {
        QCOMPARE(fetchAndWait(HttpFetcher(), at("/browser/eng/proxy.txt")).text, m_site->proxyPrefix());
    }

    void errorStatusGivesEmpty_data() {
        QTest::addColumn<int>("status");
        // clang-format off
        QTest::newRow("403") << 403;
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
        QTest::newRow("503") << 503;
        // clang-format on
    }
    void errorStatusGivesEmpty() {
        QFETCH(int, status);
        // The body is deliberately not empty: the text must be dropped although it arrived, while
        // the status is still reported.
        answer("/bad.txt", "an error page that must not be taken for the resource", status);
        const HttpFetcher::Result result = fetchAndWait(HttpFetcher(), at("/bad.txt"));
        QVERIFY(result.text.isEmpty());
        QCOMPARE(result.status, status);
        QVERIFY(!result.ok);
    }

    void unknownPathGivesEmpty() {
        QVERIFY(fetchAndWait(HttpFetcher(), at("/browser/eng/none.txt")).text.isEmpty());
        // The request did reach the server, so the empty text comes from its answer and not from
        // an earlier failure.
        QCOMPARE(m_site->requestsFor("/browser/eng/none.txt").size(), 1);
    }

    void bodySizeLimit_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("kept");
        // clang-format off
        QTest::newRow("exactly 1 MiB is kept") << HttpFetcher::maxBodyBytes << true;
        QTest::newRow("one byte more gives empty") << HttpFetcher::maxBodyBytes + 1 << false;
        QTest::newRow("8 MiB gives empty") << 8 * HttpFetcher::maxBodyBytes << false;
        // clang-format on
    }
    void bodySizeLimit() {
        QFETCH(qint64, size);
        QFETCH(bool, kept);
        QCOMPARE(HttpFetcher::maxBodyBytes, qint64(1024 * 1024));
        answer("/big.txt", QByteArray(size, 'v'));
        const HttpFetcher::Result result = fetchAndWait(HttpFetcher(), at("/big.txt"));
        QCOMPARE(result.ok, kept);
        // Sizes compare directly because each 'v' is one byte and decodes to one character.
        QCOMPARE(result.text.size(), kept ? size : 0);
    }

    void slowAnswerPastTheLimitGivesEmpty() {
        SiteServer::Answer slow;
        slow.body = "late";
        slow.delayMs = 3000;
        m_site->setAnswer("/slow.txt", slow);
        QElapsedTimer clock;
        clock.start();
        const QString text =
            fetchAndWait(HttpFetcher(HttpFetcher::Access::Direct, 500), at("/slow.txt")).text;
        QVERIFY(text.isEmpty());
        // The bound lies between the 500 ms limit and the 3000 ms delay, so a fetch that waited
        // for the server would fail here.
        QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        // The server is still fine for the next client, and the late answer harms no one.
        QCOMPARE(fetchAndWait(HttpFetcher(), at("/browser/eng/version.txt")).text, QString("9"));
    }

    void slowAnswerWithinTheLimitIsKept() {
        SiteServer::Answer slow;
        slow.body = "late but fine";
        slow.delayMs = 300;
        m_site->setAnswer("/slow.txt", slow);
        QCOMPARE(fetchAndWait(HttpFetcher(HttpFetcher::Access::Direct, 5000), at("/slow.txt")).text,
                 QString("late but fine"));
    }

    // Each byte arrives before the stall limit, so only the bound on the whole answer stops it.
    void tricklingAnswerIsBoundedByTheLimit() {
        SiteServer::Answer trickle;
        trickle.body = QByteArray(40, 't');
        trickle.trickle = true;
        m_site->setAnswer("/trickle.txt", trickle);
        QElapsedTimer clock;
        clock.start();
        const QString text =
            fetchAndWait(HttpFetcher(HttpFetcher::Access::Direct, 2500), at("/trickle.txt")).text;
        QVERIFY(text.isEmpty());
        // The lower bound rules out an early failure; the upper one shows that bytes still coming
        // in do not keep pushing the 2500 ms limit back.
        QVERIFY2(clock.elapsed() >= 2000 && clock.elapsed() < 6000,
                 qPrintable(QString::number(clock.elapsed())));
    }

    void tricklingAnswerWithinTheLimitIsKept() {
        SiteServer::Answer trickle;
        trickle.body = "ab";
        trickle.trickle = true;
        m_site->setAnswer("/trickle.txt", trickle);
        QCOMPARE(fetchAndWait(HttpFetcher(HttpFetcher::Access::Direct, 8000), at("/trickle.txt")).text,
                 QString("ab"));
    }

    void droppedConnectionGivesEmpty() {
        SiteServer::Answer dropped;
        dropped.closeEarly = true;
        m_site->setAnswer("/drop.txt", dropped);
        const HttpFetcher::Result result = fetchAndWait(HttpFetcher(), at("/drop.txt"));
        QVERIFY(result.text.isEmpty());
        // The connection closed before any HTTP status came, which is reported as 0.
        QCOMPARE(result.status, 0);
        // Proves that the connection was made and the request read before the drop. The exact
        // count is left open, so a repeated request passes too.
        QVERIFY(!m_site->requestsFor("/drop.txt").isEmpty());
    }

    void refusedConnectionGivesEmpty() {
        const quint16 port = closedPort();
        QVERIFY(port != 0);
        QElapsedTimer clock;
        clock.start();
        const HttpFetcher::Result result =
            fetchAndWait(HttpFetcher(), QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)));
        QVERIFY(result.text.isEmpty());
        QCOMPARE(result.status, 0);
        // A refusal has to be reported promptly instead of being waited out like silence.
        QVERIFY(clock.elapsed() < 5000);
    }

    void unusableAddressGivesEmpty_data() {
        QTest::addColumn<QUrl>("url");
        // clang-format off
        QTest::newRow("empty") << QUrl();
        // Qt's network access can read file URLs as well, so it takes a check of the scheme to
        // turn this one down.
        QTest::newRow("file") << QUrl("file:///etc/hostname");
        QTest::newRow("ftp") << QUrl("ftp://127.0.0.1/x");
        QTest::newRow("no host") << QUrl("http:///x");
        // clang-format on
    }
    void unusableAddressGivesEmpty() {
        QFETCH(QUrl, url);
        QVERIFY(fetchAndWait(HttpFetcher(), url).text.isEmpty());
    }

    // The redirect page sends the client to the proxy form, which fetches the page on loopback.
    void redirectsAreFollowed() {
        SiteServer target;
        QVERIFY(target.listen());
        target.setText("/page.txt", "through the proxy");
        const QString bare = target.root().mid(int(qstrlen("http://"))) + "/page.txt";
        // The address is percent-encoded to travel as one query value, its colon and slashes as
        // %3A and %2F; fromEncoded takes the string as already encoded and does not escape the
        // percent signs again.
        const QUrl redirect =
            QUrl::fromEncoded(m_site->root().toUtf8() +
                              "/browser/verif/go_on_eng_free.php?OU=" + QUrl::toPercentEncoding(bare));
        const HttpFetcher::Result result = fetchAndWait(HttpFetcher(), redirect);
        QCOMPARE(result.text, QString("through the proxy"));
        // The status belongs to the last answer in the chain, not to the redirect.
        QCOMPARE(result.status, 200);
        QCOMPARE(target.requestsFor("/page.txt").size(), 1);
    }

    void accessTypes_data() {
        QTest::addColumn<HttpFetcher::Access>("access");
        // clang-format off
        QTest::newRow("direct") << HttpFetcher::Access::Direct;
        QTest::newRow("system default") << HttpFetcher::Access::SystemDefault;
        // clang-format on
    }
    void accessTypes() {
        QFETCH(HttpFetcher::Access, access);
        // Read before the fetch, so that the comparison below notices a fetcher that switches the
        // proxy setting of the whole process.
        const bool processWide = QNetworkProxyFactory::usesSystemConfiguration();
        QCOMPARE(fetchAndWait(HttpFetcher(access), at("/browser/eng/version.txt")).text, QString("9"));
        // The choice belongs to this one fetch; the rest of the process keeps its own.
        QCOMPARE(QNetworkProxyFactory::usesSystemConfiguration(), processWide);
    }

    // With a proxy in the environment, "system default" goes through it and "direct" does not.
    void systemDefaultHonoursTheEnvironmentProxy() {
        SiteServer proxy;
        QVERIFY(proxy.listen());
        proxy.setText("/browser/eng/version.txt", "from the proxy");
        const QByteArray saved = qgetenv("http_proxy");
        const QByteArray savedNo = qgetenv("no_proxy");
        qputenv("http_proxy", proxy.root().toUtf8());
        qunsetenv("no_proxy");
        // A host elsewhere goes to the proxy; this machine is reached directly, as the engine does.
        const QString viaSystem = fetchAndWait(HttpFetcher(HttpFetcher::Access::SystemDefault),
                                               QUrl("http://www.varlo.example/browser/eng/version.txt"))
                                      .text;
        const QString loopbackViaSystem =
            fetchAndWait(HttpFetcher(HttpFetcher::Access::SystemDefault), at("/browser/eng/version.txt"))
                .text;
        const QString viaDirect =
            fetchAndWait(HttpFetcher(HttpFetcher::Access::Direct), at("/browser/eng/version.txt")).text;
        if (saved.isNull())
            qunsetenv("http_proxy");
        else
            qputenv("http_proxy", saved);
        if (!savedNo.isNull())
            qputenv("no_proxy", savedNo);
        QCOMPARE(viaSystem, QString("from the proxy"));
        QCOMPARE(loopbackViaSystem, QString("9"));
        QCOMPARE(viaDirect, QString("9"));
        QCOMPARE(proxy.requests().size(), 1);
    }

    // The caller never waits: Get returns at once, and the answer comes later on the event loop even
    // when it is known straight away (an unusable address).
    void getNeverBlocksTheCaller() {
        SiteServer::Answer slow;
        slow.body = "late";
        slow.delayMs = 1500;
        m_site->setAnswer("/slow.txt", slow);
        HttpFetcher fetcher;
        int answers = 0;
        QElapsedTimer clock;
        clock.start();
        fetcher.get(at("/slow.txt"), [&](const HttpFetcher::Result& result) {
            // Counted before the check, because a failing QCOMPARE leaves only this lambda; the
            // wait for two answers below can then still finish.
            ++answers;
            QCOMPARE(result.text, QString("late"));
        });
        fetcher.get(QUrl("ftp://127.0.0.1/x"), [&](const HttpFetcher::Result& result) {
            ++answers;
            QVERIFY(!result.ok);
        });
        QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
        // The event loop has not turned since the calls, so even the unusable address must still
        // be unanswered.
        QCOMPARE(answers, 0);
        // The unusable address counts as running too, until its callback has been delivered.
        QCOMPARE(fetcher.running(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(answers, 2, 10000);
        QCOMPARE(fetcher.running(), 0);
    }

    // An owner that goes away with its fetcher is never called back, whatever state the request is in.
    void destroyedFetcherDropsItsAnswers_data() {
        QTest::addColumn<QString>("path");
        // clang-format off
        QTest::newRow("waiting for the answer") << "/slow.txt";
        QTest::newRow("answer half received") << "/trickle.txt";
        QTest::newRow("unusable address") << "";
        // clang-format on
    }
    void destroyedFetcherDropsItsAnswers() {
        QFETCH(QString, path);
        SiteServer::Answer slow;
        slow.body = "late";
        slow.delayMs = 300;
        m_site->setAnswer("/slow.txt", slow);
        SiteServer::Answer trickle;
        trickle.body = "abcdef";
        trickle.trickle = true;
        m_site->setAnswer("/trickle.txt", trickle);
        // Declared outside the inner block, so a callback that wrongly came after the fetcher's
        // end would still have a valid flag to set.
        bool called = false;
        {
            HttpFetcher fetcher;
            fetcher.get(path.isEmpty() ? QUrl() : at(path),
                        [&](const HttpFetcher::Result&) { called = true; });
            // Sets the state in which the fetcher dies: 50 ms is well inside the 300 ms delay,
            // 1500 ms leaves the trickling answer under way, and without a wait the answer to the
            // empty address is still pending.
            if (!path.isEmpty())
                QTest::qWait(path == "/trickle.txt" ? 1500 : 50);
        }
        // Turns the event loop beyond the 300 ms delay, so that a callback still on its way would
        // show up.
        QTest::qWait(600);
        QVERIFY(!called);
    }

    // A deadline ends the running request there and fails later ones at once.
    void deadlineBoundsEveryRequest() {
        SiteServer::Answer silent;
        silent.body = "never";
        // A minute is far beyond the waits in this test, so only the deadline can end the request
        // in time.
        silent.delayMs = 60000;
        m_site->setAnswer("/silent.txt", silent);
        HttpFetcher fetcher;
        std::optional<HttpFetcher::Result> first;
        QElapsedTimer clock;
        clock.start();
        fetcher.get(at("/silent.txt"), [&](const HttpFetcher::Result& result) { first = result; });
        // Set after get on purpose: the deadline must also take hold of a request that is already
        // running.
        fetcher.setDeadline(QDeadlineTimer(700));
        QTRY_VERIFY_WITH_TIMEOUT(first.has_value(), 5000);
        QVERIFY(!first->ok);
        // The deadline is 700 ms; the lower bound leaves some slack for timers, and the upper one
        // shows that the request ended there.
        QVERIFY2(clock.elapsed() >= 600 && clock.elapsed() < 2000,
                 qPrintable(QString::number(clock.elapsed())));
        // Uses the same fetcher, whose deadline has passed by now; the count below shows that this
        // request never reached the server.
        const HttpFetcher::Result later = fetchAndWait(fetcher, at("/browser/eng/version.txt"));
        QVERIFY(!later.ok);
        QCOMPARE(m_site->requestsFor("/browser/eng/version.txt").size(), 0);
    }

    // A connectivity test destroyed before its answer drops its callbacks.
    void destroyedOnlineTestDropsItsAnswer() {
        FullListener full;
        if (full.port() == 0)
            QSKIP("This kernel answered every connection; no unanswered port to test with");
        bool called = false;
        {
            // The port stays silent and the event loop does not turn inside this block, so the
            // test object is destroyed with its result still open.
            OnlineTest test(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(full.port())), 300);
            test.whenKnown([&](bool) { called = true; });
        }
        // Twice the 300 ms bound, long enough for a leftover timer to fire and set the flag.
        QTest::qWait(600);
        QVERIFY(!called);
    }

    void isOnline_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("online");
        // clang-format off
        QTest::newRow("listening port") << "listening" << true;
        QTest::newRow("closed port") << "closed" << false;
        QTest::newRow("connection never answered") << "unanswered" << false;
        // clang-format on
    }
    void isOnline() {
        QFETCH(QString, kind);
        QFETCH(bool, online);
        FullListener full;
        quint16 port = m_site->port();
        if (kind == QLatin1String("closed"))
            port = closedPort();
        if (kind == QLatin1String("unanswered")) {
            port = full.port();
            if (port == 0)
                QSKIP("This kernel answered every connection; no unanswered port to test with");
        }
        QVERIFY(port != 0);
        // Started after the listener is built, since filling its queue can itself take several
        // hundred milliseconds.
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(isOnlineWait(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), 800), online);
        // Leaves slack above the 800 ms bound, yet fails if the silent port is left to the much
        // longer connection timeout of the system.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }

    // Started early, the test counts its bound from its start, not from the reading of the result;
    // an answer that came meanwhile is kept.
    void onlineTestStartedEarly_data() {
        QTest::addColumn<bool>("answered");
        // clang-format off
        QTest::newRow("never answered") << false;
        QTest::newRow("answered meanwhile") << true;
        // clang-format on
    }
    void onlineTestStartedEarly() {
        QFETCH(bool, answered);
        FullListener full;
        const quint16 port = answered ? m_site->port() : full.port();
        if (port == 0)
            QSKIP("This kernel answered every connection; no unanswered port to test with");
        QElapsedTimer clock;
        clock.start();
        // The 1500 ms begin here, not at the reading below.
        OnlineTest test(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), 1500);
        QTest::qWait(1000); // other start-up work, with the event loop turning
        QCOMPARE(onlineAndWait(test), answered);
        // After the 1000 ms wait about 500 ms remain, so silence is settled near 1500 ms. Counting
        // from the reading would take about 2500 ms and break this bound.
        QVERIFY2(clock.elapsed() < 2300, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(onlineAndWait(test), answered); // read again: the same answer, at once
    }

    void isOnlineRefusesUnusableAddresses() {
        QVERIFY(!isOnlineWait(QUrl()));
        // The scheme is fine but the host is empty, so there is nothing to connect to and the
        // answer must be offline.
        QVERIFY(!isOnlineWait(QUrl("http:///nohost")));
    }
};

QTEST_GUILESS_MAIN(TestHttpFetcher)
#include "tst_httpfetcher.moc"
