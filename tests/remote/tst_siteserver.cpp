/*
 * Tests the local web site that stands in for the real servers, both as an object in this process
 * and as the varlo-site program. Each test gets a fresh SiteServer from init, sends it plain
 * requests through get, and compares the answer with what the server recorded. The proxy tests add
 * a second SiteServer as the target, so that both sides of a forwarded request can be inspected.
 * Canned answers set on either server produce the errors, delays and dropped connections that the
 * built-in pages do not.
 */
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QtTest>
#include <csignal>

#include "siteserver.h"
#include "testprofile.h"

namespace {

// Copies of what the tests need from a reply, so the reply can be deleted before they look at it.
// A status of 0 means that no HTTP status arrived.
struct Got {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QByteArray location;
    QByteArray setCookie;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// One plain GET that neither follows redirects nor hides error statuses, waited for with a bound.
Got get(const QUrl& url, const QByteArray& userAgent = "VarloTestClient/1.0") {
    QNetworkAccessManager manager;
    // Keeps requests to loopback from being sent through a proxy configured on the machine.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    // With redirects followed, the tests would see the final page and never the 302 or its
    // Location.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    // A stalled transfer is aborted after 20 seconds, sooner than the 25 second wait below, so it
    // ends as an error in the reply.
    request.setTransferTimeout(20000);
    QNetworkReply* reply = manager.get(request);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that has already finished sends no further signal, and waiting for one would use up
    // the full 25 seconds. The wait runs the event loop, which also lets a server living in this
    // thread answer.
    if (!reply->isFinished())
        finished.wait(25000);
    Got got;
    got.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    got.body = reply->readAll();
    got.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // The raw header keeps percent escapes exactly as sent, which the redirect tests compare
    // character by character.
    got.location = reply->rawHeader("Location");
    got.setCookie = reply->rawHeader("Set-Cookie");
    got.error = reply->error();
    delete reply;
    return got;
}

// The address the browser opens for the redirect form: the OU value encoded as a query value.
QUrl redirectAddress(const SiteServer& site, const QString& address) {
    // Encoding the whole address keeps its own separators inside the one OU value: s?q=a&b=c is
    // sent as s%3Fq%3Da%26b%3Dc. fromEncoded then takes the escapes as they are and does not
    // encode them again.
    return QUrl::fromEncoded(site.root().toUtf8() +
                             "/browser/verif/go_on_eng_free.php?OU=" + QUrl::toPercentEncoding(address));
}

// Gives empty text when there is no title. The dot does not match a line break, so the title must
// stand on one line.
QString titleOf(const QByteArray& html) {
    static const QRegularExpression title(QStringLiteral("<title>(.*)</title>"));
    return title.match(QString::fromUtf8(html)).captured(1);
}

} // namespace

class TestSiteServer : public QObject {
    Q_OBJECT
private:
    // Made anew for each test and each data row, so recorded requests and canned answers do not
    // carry over.
    SiteServer* m_site = nullptr;
    QString m_root;

private slots:
    void init() {
        m_site = new SiteServer(this);
        QVERIFY(m_site->listen());
        // Read after listen() because root() is empty until the server is listening; the port in
        // it can differ from run to run.
        m_root = m_site->root();
    }
    void cleanup() {
        delete m_site;
        m_site = nullptr;
    }

    void listensOnLoopbackOnly() {
        QVERIFY(m_root.startsWith(QLatin1String("http://127.0.0.1:")));
        QCOMPARE(m_root, QStringLiteral("http://127.0.0.1:%1").arg(m_site->port()));
        QVERIFY(!m_site->listen()); // already listening
        SiteServer other;
        // A refused address returns false and leaves root() empty, and the same object can still
        // listen on a permitted one afterwards.
        QVERIFY(!other.listen(QHostAddress::Any));
        QVERIFY(!other.listen(QHostAddress(QStringLiteral("192.0.2.1"))));
        QVERIFY(other.root().isEmpty());
        QVERIFY(other.listen(QHostAddress(QStringLiteral("127.0.0.2"))));
        QVERIFY(other.root().startsWith(QLatin1String("http://127.0.0.2:")));
    }

    void startUpResources_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // SITE stands for the root
        const QString plain = QStringLiteral("SITE/proxy/nph-proxy.cgi/000000A/http/");
        const QString secure = QStringLiteral("SITE/proxy/nph-proxy.cgi/000000A/https/");
        // clang-format off
        QTest::newRow("redirecteng") << "/browser/verif/redirecteng.txt" << plain;
        QTest::newRow("redirectseng") << "/browser/verif/redirectseng.txt" << secure;
        QTest::newRow("redirect_free") << "/browser/verif/redirect_free.txt" << plain;
        QTest::newRow("redirects_free") << "/browser/verif/redirects_free.txt" << secure;
        QTest::newRow("version") << "/browser/eng/version.txt" << "9";
        QTest::newRow("proxy") << "/browser/eng/proxy.txt" << plain;
        QTest::newRow("message") << "/browser/eng/message.txt" << "Varlo news";
        QTest::newRow("pub_url") << "/browser/eng/pub_url.txt" << "SITE/browser/eng/message.html";
        QTest::newRow("log") << "/browser/log/log_v_2_6/eng/log.php" << "ok";
        // Asked without a query here; requestsRecordedInOrder sends the same path with a filled-in
        // form.
        QTest::newRow("contact") << "/faq/index.php" << "saved";
        // clang-format on
    }
    void startUpResources() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        const Got got = get(QUrl(m_root + path));
        QCOMPARE(got.status, 200);
        // replace() changes its string in place, so it works on a copy of the fetched value.
        QCOMPARE(QString::fromUtf8(got.body), QString(expected).replace(QLatin1String("SITE"), m_root));
        // A {{SITE}} mark left in the body would mean that the server had not put its own root in.
        QVERIFY(!got.body.contains("{{SITE}}"));
        // The .php rows are left out, as their type is not checked here.
        if (path.endsWith(QLatin1String(".txt")))
            QVERIFY(got.contentType.startsWith("text/plain"));
    }

    void pages_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // clang-format off
        QTest::newRow("site root") << "/" << "Varlo - anonymous surfing";
        QTest::newRow("welcome") << "/browser/eng/pub.html" << "Welcome to Varlo Navigator";
        QTest::newRow("banner") << "/browser/pub_route.html" << "Support Varlo";
        QTest::newRow("advert") << "/browser/eng/message.html" << "Varlo news";
        QTest::newRow("search") << "/modules.php?name=Search" << "Varlo Search";
        // clang-format on
    }
    void pages() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        const Got got = get(QUrl(m_root + path));
        QCOMPARE(got.status, 200);
        // Compared by its start, so that a charset may follow the type.
        QVERIFY(got.contentType.startsWith("text/html"));
        QCOMPARE(titleOf(got.body), title);
        QVERIFY(!got.body.contains("{{SITE}}"));
    }

    void newFunctionsAndDownload() {
        const Got functions = get(QUrl(m_root + "/browser/eng/fonctions.txt"));
        QCOMPARE(functions.status, 200);
        QVERIFY(functions.body.contains('\n'));
        const Got zip = get(QUrl(m_root + "/browser/Varlo_eng.zip"));
        QCOMPARE(zip.status, 200);
        QCOMPARE(zip.contentType, QByteArray("application/zip"));
        // Zip archives that hold files begin with these four bytes, so an error page sent under
        // the right type would still fail.
        QVERIFY(zip.body.startsWith("PK\x03\x04"));
    }

    void requestsRecordedInOrder() {
        // Connected before the first request, so the number of signals can be compared with the
        // number of stored requests.
        QSignalSpy received(m_site, &SiteServer::requestReceived);
        // Holds an escaped space, at sign and line break, to show that the query is recorded as
        // sent and not decoded.
        const QByteArray contact = "action=savequestion&username=Ann%20Lee&usermail=ann%40example.org"
                                   "&rubrik=1&content=line%20one%0D%0Aline%20two";
        get(QUrl(m_root + "/browser/eng/version.txt"));
        get(QUrl::fromEncoded(m_root.toUtf8() + "/faq/index.php?" + contact));
        get(QUrl(m_root + "/modules.php?name=Search"), "Other/2.0");

        const QList<SiteServer::Request> seen = m_site->requests();
        QCOMPARE(seen.size(), 3);
        QCOMPARE(received.size(), 3);
        // Order numbers start at 1, not 0.
        QCOMPARE(seen[0].order, 1);
        QCOMPARE(seen[1].order, 2);
        QCOMPARE(seen[2].order, 3);
        QCOMPARE(seen[0].path, QString("/browser/eng/version.txt"));
        QVERIFY(seen[0].query.isEmpty());
        QCOMPARE(seen[1].path, QString("/faq/index.php"));
        QCOMPARE(seen[1].query, QString::fromLatin1(contact));
        QCOMPARE(seen[2].path, QString("/modules.php"));
        QCOMPARE(seen[2].query, QString("name=Search"));
        QCOMPARE(seen[0].method, QByteArray("GET"));
        QCOMPARE(seen[0].userAgent, QByteArray("VarloTestClient/1.0"));
        QCOMPARE(seen[2].userAgent, QByteArray("Other/2.0"));
        // Equal times are allowed because quick requests can fall in the same millisecond.
        QVERIFY(seen[0].msecs <= seen[1].msecs && seen[1].msecs <= seen[2].msecs);
        QCOMPARE(received[1].at(0).value<SiteServer::Request>().path, QString("/faq/index.php"));

        // Matched by path alone; the query that came with this request is not part of the lookup.
        QCOMPARE(m_site->requestsFor("/faq/index.php").size(), 1);
        m_site->clearRequests();
        QVERIFY(m_site->requests().isEmpty());
    }

    void decodedPathIsRecorded() {
        get(QUrl::fromEncoded(m_root.toUtf8() + "/some%20folder/caf%C3%A9.html"));
        QCOMPARE(m_site->requests().size(), 1);
        // The path is stored decoded, unlike the query: %20 becomes a space, and the bytes C3 A9
        // become one accented letter.
        QCOMPARE(m_site->requests()[0].path, QString::fromUtf8("/some folder/caf\xc3\xa9.html"));
    }

    void unknownPathIsRecordedAnd404_data() {
        QTest::addColumn<QString>("path");
        // clang-format off
        QTest::newRow("missing file") << "/browser/eng/nothing.txt";
        // A folder gets no listing and no default page, although the site root does have a page.
        QTest::newRow("folder without index") << "/browser/";
        QTest::newRow("resource file itself") << "/site.qrc";
        // clang-format on
    }
    void unknownPathIsRecordedAnd404() {
        QFETCH(QString, path);
        const Got got = get(QUrl(m_root + path));
        QCOMPARE(got.status, 404);
        // Requests are recorded even when nothing is found, so a test can tell a missing page from
        // one that was never asked for.
        QCOMPARE(m_site->requestsFor(path).size(), 1);
    }

    void redirectPage_data() {
        QTest::addColumn<QString>("typed");    // the bare address the browser puts in OU
        QTest::addColumn<QString>("expected"); // PREFIX and SECURE stand for the proxy prefixes
        // clang-format off
        QTest::newRow("host and path") << "www.example.com/page.html" << "PREFIXwww.example.com/page.html";
        QTest::newRow("own query kept") << "www.example.com/s?q=a&b=c" << "PREFIXwww.example.com/s?q=a&b=c";
        QTest::newRow("fragment kept") << "www.example.com/p#part" << "PREFIXwww.example.com/p#part";
        // Form decoding would turn a plus into a space. Here it travels as %2B and must come back
        // as a plus.
        QTest::newRow("plus stays a plus") << "www.example.com/a+b?x=1+2" << "PREFIXwww.example.com/a+b?x=1+2";
        QTest::newRow("percent sign") << "www.example.com/100%" << "PREFIXwww.example.com/100%";
        // This is sent as a%2520b, and a single decoding gives a%20b back.
        QTest::newRow("escape decoded only once") << "www.example.com/a%20b" << "PREFIXwww.example.com/a%20b";
        // A Location header cannot carry raw spaces, so they are escaped again in both path and
        // query.
        QTest::newRow("spaces") << "www.example.com/a b?q=x y" << "PREFIXwww.example.com/a%20b?q=x%20y";
        QTest::newRow("all at once") << "h.example/p q?a=1&b=2+3%#f" << "PREFIXh.example/p%20q?a=1&b=2+3%#f";
        QTest::newRow("non-ASCII") << QString::fromUtf8("www.example.com/caf\xc3\xa9") << "PREFIXwww.example.com/caf%C3%A9";
        // The scheme is removed from the address and selects the secure prefix; addresses without
        // one get the plain prefix.
        QTest::newRow("secure page") << "https://www.example.com/x" << "SECUREwww.example.com/x";
        // An OU that is present but empty still redirects, to the bare prefix. Leaving OU out
        // altogether is an error, as redirectPageWithoutAddress checks.
        QTest::newRow("empty address") << "" << "PREFIX";
        // clang-format on
    }
    void redirectPage() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        // The prefixes contain the port of this run's server, so they can be filled in only here
        // and not in the table.
        expected.replace(QLatin1String("PREFIX"), m_site->proxyPrefix());
        expected.replace(QLatin1String("SECURE"), m_site->secureProxyPrefix());
        const Got got = get(redirectAddress(*m_site, typed));
        QCOMPARE(got.status, 302);
        QCOMPARE(QString::fromLatin1(got.location), expected);
        const QList<SiteServer::Request> seen = m_site->requestsFor("/browser/verif/go_on_eng_free.php");
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen[0].query.startsWith(QLatin1String("OU=")));
    }

    void redirectPageWithoutAddress() {
        const Got got = get(QUrl(m_root + "/browser/verif/go_on_eng_free.php"));
        QCOMPARE(got.status, 400);
    }

    void proxyFetchesLoopbackTarget() {
        SiteServer target;
        QVERIFY(target.listen());
        const QString hostPort = target.root().mid(int(qstrlen("http://")));
        const Got direct = get(QUrl(target.root() + "/browser/eng/pub.html"));
        // Drops the direct request made for comparison, so that what the target records from here
        // on comes from the proxy.
        target.clearRequests();

        const Got got = get(QUrl(m_site->proxyPrefix() + hostPort + "/browser/eng/pub.html"));
        QCOMPARE(got.status, 200);
        // The page must arrive through the proxy byte for byte, without rewriting.
        QCOMPARE(got.body, direct.body);
        QCOMPARE(titleOf(got.body), QString("Welcome to Varlo Navigator"));
        QVERIFY(got.contentType.startsWith("text/html"));

        // The target sees the proxy's own request, not the browser's.
        const QList<SiteServer::Request> seen = target.requests();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].path, QString("/browser/eng/pub.html"));
        QVERIFY(!seen[0].userAgent.isEmpty());
        QVERIFY(seen[0].userAgent != QByteArray("VarloTestClient/1.0"));
        // The proxying server records the browser's request once, under the full proxy path; its
        // own request to the target shows up only there.
        QCOMPARE(m_site->requests().size(), 1);
        QCOMPARE(m_site->requests()[0].path,
                 "/proxy/nph-proxy.cgi/000000A/http/" + hostPort + "/browser/eng/pub.html");
    }

    void proxyPassesQueryStatusAndCookies() {
        SiteServer target;
        QVERIFY(target.listen());
        const QString hostPort = target.root().mid(int(qstrlen("http://")));
        SiteServer::Answer answer;
        answer.status = 404;
        answer.body = "gone";
        answer.headers = {{"Set-Cookie", "visit=1; Path=/"}};
        target.setAnswer("/gone.html", answer);

        // Anything may come before the proxy path, as on a real host with an account folder.
        const Got got = get(QUrl::fromEncoded(m_root.toUtf8() + "/account/proxy/nph-proxy.cgi/000000A/http/" +
                                              hostPort.toUtf8() + "/gone.html?q=a%26b&c=d"));
        // An error status from the target is passed on as it is. The proxy's own 502 is kept for a
        // target it cannot fetch from.
        QCOMPARE(got.status, 404);
        QCOMPARE(got.body, QByteArray("gone"));
        QCOMPARE(got.setCookie, QByteArray("visit=1; Path=/"));
        QCOMPARE(target.requests().size(), 1);
        // The escape must survive: decoded, q=a%26b&c=d would read q=a&b&c=d and mean something
        // else.
        QCOMPARE(target.requests()[0].query, QString("q=a%26b&c=d"));
    }

    void proxyRewritesRedirectsIntoProxyForm() {
        SiteServer target;
        QVERIFY(target.listen());
        const QString hostPort = target.root().mid(int(qstrlen("http://")));
        SiteServer::Answer moved;
        moved.status = 302;
        // The path has no host, so the proxy has to complete it with the target's host before
        // adding its prefix.
        moved.headers = {{"Location", "/browser/eng/pub.html"}};
        target.setAnswer("/old.html", moved);

        const Got got = get(QUrl(m_site->proxyPrefix() + hostPort + "/old.html"));
        // The proxy hands the redirect back and does not follow it. Passed on unchanged, the path
        // would lead the browser to the proxy's own site instead of the target.
        QCOMPARE(got.status, 302);
        QCOMPARE(QString::fromLatin1(got.location),
                 m_site->proxyPrefix() + hostPort + "/browser/eng/pub.html");
    }

    void proxyRefusesOtherHosts_data() {
        QTest::addColumn<QString>("address");
        // clang-format off
        QTest::newRow("documentation address") << "192.0.2.1/index.html";
        QTest::newRow("name") << "www.example.com/";
        // Catches a check that looks only at the start of the host name.
        QTest::newRow("name that starts like loopback") << "127.0.0.1.example.com/";
        QTest::newRow("IPv6 documentation address") << "[2001:db8::1]/";
        // The any address is not loopback, although some systems connect it to the local machine.
        QTest::newRow("any address") << "0.0.0.0:80/";
        // clang-format on
    }
    void proxyRefusesOtherHosts() {
        QFETCH(QString, address);
        const Got got = get(QUrl(m_site->proxyPrefix() + address));
        QCOMPARE(got.status, 403);
        // The single request is the client's own, recorded although it was refused.
        QCOMPARE(m_site->requests().size(), 1); // and nothing else was asked of anyone
    }

    void proxyBoundsTheBody_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("status");
        // clang-format off
        QTest::newRow("at the limit") << SiteServer::proxyMaxBodyBytes << 200;
        // One byte too many turns the whole answer into a 502; the body is not cut to the limit.
        QTest::newRow("over the limit") << SiteServer::proxyMaxBodyBytes + 1 << 502;
        // clang-format on
    }
    void proxyBoundsTheBody() {
        QFETCH(qint64, size);
        QFETCH(int, status);
        SiteServer target;
        QVERIFY(target.listen());
        SiteServer::Answer big;
        big.body = QByteArray(size, 'b');
        big.contentType = "application/octet-stream";
        target.setAnswer("/big.bin", big);
        const Got got =
            get(QUrl(m_site->proxyPrefix() + target.root().mid(int(qstrlen("http://"))) + "/big.bin"));
        QCOMPARE(got.status, status);
        // On 502 the body is the proxy's own, so its size says nothing about the target's.
        if (status == 200)
            QCOMPARE(got.body.size(), size);
    }

    void proxyAnswersWhenTargetIsDown() {
        // The probe takes a free port and releases it at the end of its block, which leaves a port
        // number where most likely nobody is listening.
        quint16 closedPort = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            closedPort = probe.serverPort();
        }
        const Got got = get(QUrl(m_site->proxyPrefix() + QStringLiteral("127.0.0.1:%1/").arg(closedPort)));
        // Not 403: the address is permitted, but nothing answers there.
        QCOMPARE(got.status, 502);
    }

    // A client that gives up while the proxy still waits for the target leaves the server healthy.
    void clientLeavingWhileProxyFetches() {
        SiteServer target;
        QVERIFY(target.listen());
        const QString hostPort = target.root().mid(int(qstrlen("http://")));
        SiteServer::Answer slow;
        slow.body = "late";
        // Leaves time to abort the client while the proxy is still waiting for its answer.
        slow.delayMs = 800;
        target.setAnswer("/slow.html", slow);

        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        QNetworkReply* reply =
            manager.get(QNetworkRequest(QUrl(m_site->proxyPrefix() + hostPort + "/slow.html")));
        // Once the target has the request, the proxy is known to be waiting, so the abort below
        // comes at the intended moment.
        QTRY_COMPARE_WITH_TIMEOUT(target.requests().size(), 1, 10000);
        reply->abort();
        delete reply;
        // The target's late answer reaches a proxy whose client is gone, while the next client,
        // asking the same slow page, is served in full.
        QCOMPARE(get(QUrl(m_site->proxyPrefix() + hostPort + "/slow.html")).body, QByteArray("late"));
        // One request from the abandoned client and one from the second, so the second answer was
        // fetched and not reused.
        QCOMPARE(target.requests().size(), 2);
    }

    void loopbackHosts_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("loopback");
        // clang-format off
        QTest::newRow("localhost") << "localhost" << true;
        // Host names are compared without regard to case.
        QTest::newRow("LOCALHOST") << "LOCALHOST" << true;
        QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
        QTest::newRow("127.200.3.4") << "127.200.3.4" << true;
        QTest::newRow("::1") << "::1" << true;
        // Brackets are how an IPv6 host is written in an address, so both forms must be
        // recognised.
        QTest::newRow("[::1]") << "[::1]" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("0.0.0.0") << "0.0.0.0" << false;
        // The first address past the 127 range.
        QTest::newRow("128.0.0.1") << "128.0.0.1" << false;
        QTest::newRow("192.0.2.1") << "192.0.2.1" << false;
        QTest::newRow("localhost.example") << "localhost.example" << false;
        // clang-format on
    }
    void loopbackHosts() {
        QFETCH(QString, host);
        QFETCH(bool, loopback);
        QCOMPARE(SiteServer::isLoopbackHost(host), loopback);
    }

    void cannedAnswers() {
        // A canned text takes the place of the built-in resource, and {{SITE}} in it is filled in
        // as well. The line break at the end must be kept.
        m_site->setText("/browser/eng/proxy.txt", "{{SITE}}/other/nph-proxy.cgi/000000A/http/\r\n");
        Got got = get(QUrl(m_root + "/browser/eng/proxy.txt"));
        QCOMPARE(got.body, m_root.toUtf8() + "/other/nph-proxy.cgi/000000A/http/\r\n");

        SiteServer::Answer failing;
        failing.status = 500;
        failing.body = "broken";
        m_site->setAnswer("/browser/eng/version.txt", failing);
        got = get(QUrl(m_root + "/browser/eng/version.txt"));
        QCOMPARE(got.status, 500);
        QCOMPARE(got.body, QByteArray("broken"));

        SiteServer::Answer odd;
        odd.status = 299;
        m_site->setAnswer("/odd", odd);
        // The server answers 500 for the canned status 299 and does not send that code on.
        QCOMPARE(get(QUrl(m_root + "/odd")).status, 500);

        m_site->removeAnswer("/browser/eng/version.txt");
        // Removing one canned answer brings the built-in text back for that path, while the one
        // for proxy.txt stays until clearAnswers.
        QCOMPARE(get(QUrl(m_root + "/browser/eng/version.txt")).body, QByteArray("9"));
        m_site->clearAnswers();
        QCOMPARE(get(QUrl(m_root + "/browser/eng/proxy.txt")).body, m_site->proxyPrefix().toUtf8());
    }

    void delayedAnswer() {
        SiteServer::Answer slow;
        slow.body = "late";
        slow.delayMs = 400;
        m_site->setAnswer("/slow", slow);
        QElapsedTimer clock;
        clock.start();
        const Got got = get(QUrl(m_root + "/slow"));
        QCOMPARE(got.body, QByteArray("late"));
        // Slightly less than the 400 ms asked for, because timers may fire a little early.
        QVERIFY(clock.elapsed() >= 350);
    }

    void droppedConnection() {
        SiteServer::Answer dropped;
        dropped.closeEarly = true;
        m_site->setAnswer("/drop", dropped);
        const Got got = get(QUrl(m_root + "/drop"));
        // The connection closed before a status line came, so the status attribute is missing and
        // converts to 0.
        QCOMPARE(got.status, 0);
        QVERIFY(got.error != QNetworkReply::NoError);
        // Checks for at least one request and not exactly one, since a client may send it again
        // after a dropped connection.
        QVERIFY(!m_site->requestsFor("/drop").isEmpty());
    }

    // The program: prints its address, serves, and ends cleanly on SIGTERM.
    void programStartsAndStops() {
        QProcess program;
        program.start(TestProfile::buildDir() + "/varlo-site", {"--log"});
        QVERIFY(program.waitForStarted(10000));
        // The address line is printed once the program is up, so the test polls for it before
        // asking anything.
        QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), 10000);
        const QByteArray line = program.readLine().trimmed();
        QVERIFY2(line.startsWith("VARLO_SITE http://127.0.0.1:"), line.constData());
        // What follows the marker is the root, including a port the test could not know
        // beforehand.
        const QString root = QString::fromLatin1(line.mid(int(qstrlen("VARLO_SITE "))));
        QCOMPARE(get(QUrl(root + "/browser/eng/version.txt")).body, QByteArray("9"));
        // With --log, requests are written to standard output too, after the address line already
        // read.
        QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine(), 10000);
        QVERIFY(program.readLine().contains("GET /browser/eng/version.txt"));
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(10000));
        // A process killed by the signal itself would be reported as a crash, so this proves that
        // SIGTERM was handled.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void programRefusesOtherAddresses_data() {
        QTest::addColumn<QStringList>("arguments");
        // clang-format off
        QTest::newRow("documentation address") << QStringList{"--host", "192.0.2.1"};
        QTest::newRow("any address") << QStringList{"--host", "0.0.0.0"};
        QTest::newRow("not an address") << QStringList{"--host", "nowhere"};
        // Ports end at 65535, so this must be refused and not wrapped to a smaller number.
        QTest::newRow("port out of range") << QStringList{"--port", "70000"};
        // clang-format on
    }
    void programRefusesOtherAddresses() {
        QFETCH(QStringList, arguments);
        QProcess program;
        program.start(TestProfile::buildDir() + "/varlo-site", arguments);
        QVERIFY(program.waitForFinished(10000));
        // Bad arguments end the program with code 2 and a message on standard error. The
        // VARLO_SITE line must not appear, since a reader would take it as the sign that the site
        // is up.
        QCOMPARE(program.exitCode(), 2);
        QVERIFY(!program.readAllStandardError().isEmpty());
        QVERIFY(!program.readAllStandardOutput().contains("VARLO_SITE"));
    }
};

// No widgets are used, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestSiteServer)
#include "tst_siteserver.moc"
