// The relay that keeps the redirects of anonymous pages' resources on the proxy: its rule on answer
// heads, the relay itself over real sockets, and the engine sending an anonymous page's image and
// fetch through it when the proxy (on a documentation address in this test's own namespace) sends
// them to another site.
#include <QApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <sys/resource.h>

#include "anonymity/httpframing.h"
#include "anonymity/redirectrelay.h"
#include "anonymity/requestguard.h"
#include "anonymity/requesttally.h"
#include "app/startup.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "logcapture.h"
#include "ownnetwork.h"
#include "settings/settings.h"
#include "testprofile.h"
#include "visitedsite.h"

namespace {
const QString proxyAddress = QStringLiteral("192.0.2.10");
QString g_whyNoNetwork = QStringLiteral("not set up");
RedirectRelay* g_relay = nullptr; // the one the engine was pointed at, made in main()

const QString prefix = QStringLiteral("http://192.0.2.10:8080/proxy/nph-proxy.cgi/000000A/");

std::shared_ptr<const RequestGuard> sampleGuard(const QString& prefix = prefix + "http/") {
    StartupValues values;
    values.proxyPrefix = prefix;
    return std::make_shared<const RequestGuard>(values, QStringLiteral("http://www.varlo.example"));
}

QByteArray headerOf(const QByteArray& head, const QByteArray& name) {
    for (const QByteArray& line : head.split('\n'))
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    return QByteArray();
}

// Sends one request through the relay as the engine would (an absolute address, through a proxy).
struct RelayedAnswer {
    int status = 0;
    QByteArray location;
    QByteArray body;
};
// Reads one answer (head and a Content-Length body) from socket.
QByteArray readAnswer(QTcpSocket& socket) {
    QByteArray answer;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const int end = answer.indexOf("\r\n\r\n");
        if (end >= 0 && answer.size() >= end + 4 + headerOf(answer.left(end), "Content-Length").toInt())
            return answer;
        if (socket.bytesAvailable() == 0)
            QTest::qWait(5); // the stand-in answers on this thread
        answer += socket.readAll();
    }
    return answer;
}

RelayedAnswer throughRelay(quint16 port, const QUrl& url, bool marked, const QByteArray& postBody = {}) {
    QNetworkAccessManager access;
    access.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (marked)
        request.setRawHeader(RedirectRelay::markHeader, "1");
    QNetworkReply* reply = postBody.isNull() ? access.get(request) : access.post(request, postBody);
    QSignalSpy done(reply, &QNetworkReply::finished);
    done.wait(10000);
    RelayedAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                         reply->rawHeader("Location"), reply->readAll()};
    delete reply;
    return answer;
}
// Answer heads that a browser reads otherwise than a lenient reader, each a 302 toward
// http://<other><path> written slightly off, with the Location the relay must send on (the other host
// only ever in the proxy's form, prefix being the proxy's prefix for http), or none where it must refuse.
struct HostileHead {
    const char* name;
    QByteArray head;
    QByteArray expectedLocation;
};
QList<HostileHead> hostileHeads(const QByteArray& other, const QByteArray& proxyAuthority,
                                const QByteArray& prefix, const QByteArray& path) {
    const QByteArray to = "http://" + other + path;
    const QByteArray proxied = prefix + other + path;
    const QByteArray end = "\r\nContent-Length: 0\r\n";
    const QByteArray refused;
    // clang-format off
    return {
        {"tab between status and reason", "HTTP/1.1 302\tFound\r\nLocation: " + to + end, refused},
        {"two spaces after the version", "HTTP/1.1  302 Found\r\nLocation: " + to + end, refused},
        {"reason glued to the status", "HTTP/1.1 302Found\r\nLocation: " + to + end, refused},
        {"leading space", " HTTP/1.1 302 Found\r\nLocation: " + to + end, refused},
        {"bare CR before Location", "HTTP/1.1 302 Found\r\nX-A: 1\rLocation: " + to + end, refused},
        {"folded line", "HTTP/1.1 302 Found\r\nX-A: 1\r\n Location: " + to + end, refused},
        {"space before the colon", "HTTP/1.1 302 Found\r\nLocation : " + to + end, refused},
        {"NUL in a value", "HTTP/1.1 302 Found\r\nX-A: a" + QByteArray(1, '\0') + "b\r\nLocation: " + to + end, refused},
        {"two Locations", "HTTP/1.1 302 Found\r\nLocation: /proxy/a\r\nLocation: " + to + end, refused},
        {"length beside chunked", "HTTP/1.1 302 Found\r\nLocation: " + to + "\r\nTransfer-Encoding: chunked" + end, refused},
        {"two different lengths", "HTTP/1.1 302 Found\r\nLocation: " + to + end + "Content-Length: 5\r\n", refused},
        {"tab inside the scheme", "HTTP/1.1 302 Found\r\nLocation: ht\ttp://" + other + path + end, proxied},
        {"tab inside the host", "HTTP/1.1 302 Found\r\nLocation: http://" + other.left(5) + "\t" + other.mid(5) + path + end, proxied},
        {"backslash in the user info", "HTTP/1.1 302 Found\r\nLocation: http://" + other + "\\@" + proxyAuthority + path + end, prefix + other + "/@" + proxyAuthority + path},
        {"backslashes for slashes", "HTTP/1.1 302 Found\r\nLocation: \\\\" + other + QByteArray(path).replace('/', '\\') + end, proxied},
        {"scheme and backslashes", "HTTP/1.1 302 Found\r\nLocation: http:\\\\" + other + path + end, proxied},
        {"bare line feeds", "HTTP/1.1 302 Found\nLocation: " + to + "\nContent-Length: 0\n", proxied},
        {"spaces around the value", "HTTP/1.1 302 Found\r\nLocation:   " + to + "  " + end, proxied},
        {"no reason", "HTTP/1.1 302\r\nLocation: " + to + end, proxied},
        {"user info naming the other host", "HTTP/1.1 302 Found\r\nLocation: http://" + other + ":80@" + proxyAuthority + path + end, "http://" + other + ":80@" + proxyAuthority + path},
    };
    // clang-format on
}
// A proxy and a visited site on this test's own network, and a browser whose own proxy prefix is that
// proxy's, with the engine pointed at the relay.
struct ProxiedVisit {
    SiteServer proxy;
    VisitedSite visited;
    bool listen() {
        return proxy.listen(QHostAddress(proxyAddress)) && visited.listen(QHostAddress(proxyAddress));
    }
    void startBrowser(BrowserFixture& f) {
        Startup::storeOwnProxyPrefix(proxy.proxyPrefix());
        f.context.redirectRelay = g_relay;
        f.runStartup();
        Startup::storeOwnProxyPrefix(QString());
    }
};
} // namespace

class TestRedirectRelay : public QObject {
    Q_OBJECT
private slots:
    void init() { TestProfile::forgetStoredState(); }

    // The rule on answer heads, without sockets.
    void answerHeads_data() {
        QTest::addColumn<QByteArray>("statusLine");
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QByteArray>("expectedStatusLine");
        QTest::addColumn<QByteArray>("expectedLocation");
        const QByteArray proxied = (prefix + "http/").toLatin1();
        // clang-format off
        QTest::newRow("outside host goes to the proxy") << QByteArray("HTTP/1.1 302 Found") << QByteArray("http://203.0.113.5/x?y=1") << true << QByteArray("HTTP/1.1 302 Found") << proxied + "203.0.113.5/x?y=1";
        QTest::newRow("every redirect status") << QByteArray("HTTP/1.1 308 Permanent Redirect") << QByteArray("http://203.0.113.5/") << true << QByteArray("HTTP/1.1 308 Permanent Redirect") << proxied + "203.0.113.5/";
        QTest::newRow("secure outside host, https form") << QByteArray("HTTP/1.1 307 Temporary Redirect") << QByteArray("https://203.0.113.5/s") << true << QByteArray("HTTP/1.1 307 Temporary Redirect") << (prefix + "https/203.0.113.5/s").toLatin1();
        QTest::newRow("upper-case scheme") << QByteArray("HTTP/1.1 301 Moved") << QByteArray("HTTP://EXAMPLE.COM/A") << true << QByteArray("HTTP/1.1 301 Moved") << proxied + "example.com/A";
        QTest::newRow("user info left out") << QByteArray("HTTP/1.1 302 Found") << QByteArray("http://user:pw@203.0.113.5/p") << true << QByteArray("HTTP/1.1 302 Found") << proxied + "203.0.113.5/p";
        QTest::newRow("IPv6 literal") << QByteArray("HTTP/1.1 302 Found") << QByteArray("http://[2001:db8::1]:81/v6") << true << QByteArray("HTTP/1.1 302 Found") << proxied + "[2001:db8::1]:81/v6";
        QTest::newRow("protocol-relative") << QByteArray("HTTP/1.1 302 Found") << QByteArray("//203.0.113.5/r") << true << QByteArray("HTTP/1.1 302 Found") << proxied + "203.0.113.5/r";
        QTest::newRow("relative stays on the proxy") << QByteArray("HTTP/1.1 302 Found") << QByteArray("/proxy/next") << true << QByteArray("HTTP/1.1 302 Found") << QByteArray("http://192.0.2.10:8080/proxy/next");
        QTest::newRow("the maker's site stays") << QByteArray("HTTP/1.1 302 Found") << QByteArray("http://www.varlo.example/a") << true << QByteArray("HTTP/1.1 302 Found") << QByteArray("http://www.varlo.example/a");
        QTest::newRow("script address refused") << QByteArray("HTTP/1.1 302 Found") << QByteArray("javascript:alert(1)") << true << QByteArray("HTTP/1.1 403 Forbidden") << QByteArray();
        QTest::newRow("WebSocket refused") << QByteArray("HTTP/1.1 302 Found") << QByteArray("ws://203.0.113.5/s") << true << QByteArray("HTTP/1.1 403 Forbidden") << QByteArray();
        QTest::newRow("not a redirect") << QByteArray("HTTP/1.1 201 Created") << QByteArray("http://203.0.113.5/new") << true << QByteArray("HTTP/1.1 201 Created") << QByteArray("http://203.0.113.5/new");
        QTest::newRow("Normal Surf untouched") << QByteArray("HTTP/1.1 302 Found") << QByteArray("http://203.0.113.5/x") << false << QByteArray("HTTP/1.1 302 Found") << QByteArray("http://203.0.113.5/x");
        // clang-format on
    }
    void answerHeads() {
        QFETCH(QByteArray, statusLine);
        QFETCH(QByteArray, location);
        QFETCH(bool, marked);
        QFETCH(QByteArray, expectedStatusLine);
        QFETCH(QByteArray, expectedLocation);
        const auto guard = sampleGuard();
        const QByteArray head =
            statusLine + "\r\nLocation: " + location +
            "\r\nConnection: keep-alive\r\nKeep-Alive: timeout=5\r\nContent-Length: 0\r\n\r\n";
        const QByteArray out = RedirectRelay::rewriteResponseHead(head, QUrl(prefix + "http/127.0.0.1/page"),
                                                                  marked ? guard.get() : nullptr);
        QVERIFY(out.endsWith("\r\n\r\n"));
        QCOMPARE(out.left(out.indexOf("\r\n")), expectedStatusLine);
        QCOMPARE(headerOf(out, "Location"), expectedLocation);
        // The upstream connection's own fields stay with it.
        QVERIFY(headerOf(out, "Connection").isEmpty());
        QVERIFY(headerOf(out, "Keep-Alive").isEmpty());
        QCOMPARE(headerOf(out, "Content-Length"), QByteArray("0"));
    }

    // Heads that a browser reads otherwise than a lenient reader: each is refused, or sent on in a form
    // whose status and Location, read as the browser reads them, are what the relay decided: the
    // other host only ever in the proxy's form.
    void hostileHeads_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("expectedLocation"); // empty: refused
        for (const HostileHead& row :
             ::hostileHeads("203.0.113.5", "192.0.2.10:8080", (prefix + "http/").toLatin1(), "/x"))
            QTest::newRow(row.name) << row.head << row.expectedLocation;
    }
    void hostileHeads() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, expectedLocation);
        const auto guard = sampleGuard();
        const QUrl requestUrl(prefix + "http/127.0.0.1/page");
        const QByteArray out = RedirectRelay::rewriteResponseHead(head + "\r\n", requestUrl, guard.get());
        if (expectedLocation.isEmpty()) {
            QVERIFY2(out.isEmpty(), out.constData());
            return;
        }
        // What goes on parses strictly to the status and the Location that were decided.
        const std::optional<HttpHead> sent = HttpHead::parseAnswer(out.chopped(4));
        QVERIFY2(sent, out.constData());
        QCOMPARE(sent->status(), 302);
        QCOMPARE(sent->value("Location"), expectedLocation);
        const QUrl target = HttpHead::locationTarget(sent->value("Location"), requestUrl);
        QCOMPARE(target.toEncoded(), expectedLocation);
        QVERIFY(guard->decide(target).verdict == RequestGuard::Verdict::Pass);
    }

    // Where a message's body ends, so that the next request can follow on the same connections. Fed
    // whole and a byte at a time: the same bytes belong to the body either way.
    void bodyFrames_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("method"); // empty: head is a request's
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("used");
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("failed");
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n";
        // clang-format off
        QTest::newRow("request without body") << QByteArray("GET http://a/ HTTP/1.1\r\nHost: a\r\n") << QByteArray() << QByteArray("GET next") << 0 << true << false;
        QTest::newRow("request with length") << QByteArray("POST http://a/ HTTP/1.1\r\nContent-Length: 5\r\n") << QByteArray() << QByteArray("helloGET next") << 5 << true << false;
        QTest::newRow("request length not a number") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 5x\r\n") << QByteArray() << QByteArray("hello") << 0 << false << true;
        QTest::newRow("request length negative") << QByteArray("POST / HTTP/1.1\r\nContent-Length: -1\r\n") << QByteArray() << QByteArray("x") << 0 << false << true;
        QTest::newRow("request coding not chunked") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n") << QByteArray() << QByteArray("x") << 0 << false << true;
        QTest::newRow("chunked") << chunked << QByteArray("GET") << QByteArray("5\r\nhello\r\n0\r\n\r\nNEXT") << 15 << true << false;
        QTest::newRow("chunked, extension and trailer") << chunked << QByteArray("GET") << QByteArray("3;x=y\r\nabc\r\n0\r\nT: 1\r\n\r\nNEXT") << 23 << true << false;
        QTest::newRow("chunked, upper-case hex") << chunked << QByteArray("GET") << QByteArray("A\r\n0123456789\r\n0\r\n\r\n") << 20 << true << false;
        QTest::newRow("chunked, bare line feeds") << chunked << QByteArray("GET") << QByteArray("3\nabc\n0\n\nNEXT") << 9 << true << false;
        QTest::newRow("chunked over length") << ok + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n" << QByteArray("GET") << QByteArray("1\r\na\r\n0\r\n\r\n") << 11 << true << false;
        QTest::newRow("chunk size not hex") << chunked << QByteArray("GET") << QByteArray("zz\r\nabc") << 4 << false << true;
        QTest::newRow("chunk without its line break") << chunked << QByteArray("GET") << QByteArray("3\r\nabcX\r\n") << 9 << false << true;
        QTest::newRow("chunk size line too long") << chunked << QByteArray("GET") << QByteArray(BodyFrame::maxLineBytes + 10, '1') << int(BodyFrame::maxLineBytes + 1) << false << true;
        QTest::newRow("length") << ok + "Content-Length: 4\r\n" << QByteArray("GET") << QByteArray("bodyNEXT") << 4 << true << false;
        QTest::newRow("answer to HEAD") << ok + "Content-Length: 4\r\n" << QByteArray("HEAD") << QByteArray("NEXT") << 0 << true << false;
        QTest::newRow("no content") << QByteArray("HTTP/1.1 204 No Content\r\n") << QByteArray("GET") << QByteArray("NEXT") << 0 << true << false;
        QTest::newRow("not modified") << QByteArray("HTTP/1.1 304 Not Modified\r\nContent-Length: 9\r\n") << QByteArray("GET") << QByteArray("NEXT") << 0 << true << false;
        QTest::newRow("until the connection closes") << ok << QByteArray("GET") << QByteArray("all of it") << 9 << false << false;
        // clang-format on
    }
    void bodyFrames() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, bytes);
        QFETCH(int, used);
        QFETCH(bool, done);
        QFETCH(bool, failed);
        const HttpHead parsed = HttpHead::parse(head);
        for (const bool byteAtATime : {false, true}) {
            BodyFrame frame =
                method.isEmpty() ? BodyFrame::forRequest(parsed) : BodyFrame::forResponse(parsed, method);
            qsizetype taken = 0;
            if (byteAtATime) {
                for (qsizetype i = 0; i < bytes.size(); ++i) {
                    const qsizetype one = frame.take(bytes.constData() + i, 1);
                    taken += one;
                    if (one == 0)
                        break;
                }
            } else {
                taken = frame.take(bytes.constData(), bytes.size());
            }
            QCOMPARE(taken, qsizetype(used));
            QCOMPARE(frame.done(), done);
            QCOMPARE(frame.failed(), failed);
            QCOMPARE(frame.reusable(), frame.kind() != BodyFrame::Kind::UntilClose);
        }
    }

    void proxyScriptNamesOnlyHosts() {
        const QByteArray script = RedirectRelay::proxyScript({{"192.0.2.10", 8080},
                                                              {"proxy.example.net", 80},
                                                              {"bad\"); return \"DIRECT", 80},
                                                              {"2001:db8::1", 81}},
                                                             4321);
        QVERIFY(script.contains("(host == \"192.0.2.10\" && port == \"8080\")"));
        QVERIFY(script.contains("(host == \"proxy.example.net\" && port == \"80\")"));
        QVERIFY(script.contains("(host == \"2001:db8::1\" && port == \"81\")"));
        QVERIFY(!script.contains("bad"));
        QVERIFY(script.contains("\"PROXY 127.0.0.1:4321\""));
        QVERIFY(RedirectRelay::proxyScript({}, 1).contains("(false)"));
    }

    // The relay over real sockets: the script waits for the rule; marked redirects are decided,
    // unmarked ones and bodies pass as they are; the mark never reaches the server; a server that
    // cannot be reached gives 502.
    void relaysOverSockets() {
        LogCapture log;
        RedirectRelay relay;
        QVERIFY(relay.start());
        QNetworkAccessManager direct;
        direct.setProxy(QNetworkProxy::NoProxy);
        QNetworkReply* script = direct.get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/proxy.pac").arg(relay.port()))));
        QTest::qWait(300);
        QVERIFY(!script->isFinished()); // no rule yet: the engine would learn no host
        SiteServer proxy;
        QVERIFY(proxy.listen());
        relay.setGuard(sampleGuard(proxy.proxyPrefix()));
        QTRY_VERIFY_WITH_TIMEOUT(script->isFinished(), 5000);
        QVERIFY(script->readAll().contains("host == \"127.0.0.1\" && port == \"" +
                                           QByteArray::number(proxy.port()) + '"'));
        delete script;

        SiteServer::Answer jump = SiteServer::text("moved", 302);
        jump.headers = {{"Location", "http://203.0.113.5/elsewhere"}};
        proxy.setAnswer("/jump", jump);
        const QUrl jumpUrl(proxy.root() + "/jump");
        const RelayedAnswer anonymous = throughRelay(relay.port(), jumpUrl, true);
        QCOMPARE(anonymous.status, 302);
        QCOMPARE(anonymous.location, (proxy.proxyPrefix() + "203.0.113.5/elsewhere").toLatin1());
        QCOMPARE(anonymous.body, QByteArray("moved"));
        QVERIFY(!proxy.requestsFor("/jump").isEmpty());
        const SiteServer::Request received = proxy.requestsFor("/jump").first();
        for (const auto& header : received.headers)
            QVERIFY2(header.first.toLower() != "x-varlo-guarded", header.first.constData());
        QCOMPARE(throughRelay(relay.port(), jumpUrl, false).location,
                 QByteArray("http://203.0.113.5/elsewhere"));
        QCOMPARE(log.lines("varlo.relay").filter("203.0.113.5/elsewhere\") sent through the proxy").size(),
                 1);

        // A body larger than the relay holds at once, both ways.
        const QByteArray big(3 * RedirectRelay::maxBufferedBytes + 17, 'b');
        proxy.setAnswer("/big", SiteServer::text(big));
        QCOMPARE(throughRelay(relay.port(), QUrl(proxy.root() + "/big"), true).body, big);
        proxy.setAnswer("/form", SiteServer::text("taken"));
        QCOMPARE(throughRelay(relay.port(), QUrl(proxy.root() + "/form"), true, "a=b&c=d").body,
                 QByteArray("taken"));
        QCOMPARE(proxy.requestsFor("/form").first().method, QByteArray("POST"));

        // One connection of the engine carries request after request, each answer framed as it came.
        QTcpSocket engine;
        engine.connectToHost(QHostAddress::LocalHost, relay.port());
        QTRY_COMPARE_WITH_TIMEOUT(engine.state(), QAbstractSocket::ConnectedState, 5000);
        const QByteArray host = proxy.root().mid(7).toLatin1();
        for (const char* path : {"/form", "/jump", "/form"}) {
            engine.write("GET http://" + host + path + " HTTP/1.1\r\nHost: " + host +
                         "\r\nProxy-Connection: keep-alive\r\n" + RedirectRelay::markHeader + ": 1\r\n\r\n");
            const QByteArray answer = readAnswer(engine);
            QVERIFY2(answer.contains(path == QByteArray("/jump") ? "moved" : "taken"), answer.constData());
            QCOMPARE(headerOf(answer, "Connection"), QByteArray("keep-alive"));
            QCOMPARE(engine.state(), QAbstractSocket::ConnectedState);
        }

        // A head longer than any real one is refused, not held.
        QTcpSocket flood;
        flood.connectToHost(QHostAddress::LocalHost, relay.port());
        QTRY_COMPARE_WITH_TIMEOUT(flood.state(), QAbstractSocket::ConnectedState, 5000);
        flood.write("GET http://" + host +
                    "/form HTTP/1.1\r\nX-Long: " + QByteArray(RedirectRelay::maxHeadBytes + 10, 'a'));
        QVERIFY(readAnswer(flood).startsWith("HTTP/1.1 431"));

        // Nowhere but the trusted hosts: the relay is no open proxy for other programs.
        QCOMPARE(throughRelay(relay.port(), QUrl(QStringLiteral("http://192.0.2.77/x")), false).status, 403);
        // A trusted host on another port is another place: neither relayed nor tunnelled.
        const QUrl otherPort(QStringLiteral("http://127.0.0.1:%1/x").arg(TestProfile::closedPort().port()));
        QCOMPARE(throughRelay(relay.port(), otherPort, true).status, 403);
        QTcpSocket tunnel;
        tunnel.connectToHost(QHostAddress::LocalHost, relay.port());
        QTRY_COMPARE_WITH_TIMEOUT(tunnel.state(), QAbstractSocket::ConnectedState, 5000);
        tunnel.write(
            QStringLiteral("CONNECT 127.0.0.1:%1 HTTP/1.1\r\n\r\n").arg(otherPort.port()).toLatin1());
        QVERIFY(readAnswer(tunnel).startsWith("HTTP/1.1 403"));

        // Heads ending in bare line feeds both ways, as the engine takes them.
        QTcpSocket bare;
        bare.connectToHost(QHostAddress::LocalHost, relay.port());
        QTRY_COMPARE_WITH_TIMEOUT(bare.state(), QAbstractSocket::ConnectedState, 5000);
        bare.write("GET http://" + host + "/form HTTP/1.1\nHost: " + host + "\n\n");
        QVERIFY(readAnswer(bare).endsWith("taken"));

        // A trusted place that cannot be reached (no name service here) is a bad gateway.
        QCOMPARE(throughRelay(relay.port(), QUrl(QStringLiteral("http://www.varlo.example/x")), true).status,
                 502);
    }

    // Requests as a proxy must read them, whoever sends them: the server is the one the request
    // names, whatever Host says; a body framed two ways is refused before it reaches a server.
    void requestsAsAProxyReadsThem_data() {
        QTest::addColumn<QByteArray>("fields"); // after the request line
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reached");
        // clang-format off
        QTest::newRow("Host naming another host") << QByteArray("Host: www.elsewhere.example\r\n") << QByteArray() << 200 << true;
        QTest::newRow("two Host fields") << QByteArray("Host: www.elsewhere.example\r\nHost: 203.0.113.5\r\n") << QByteArray() << 200 << true;
        QTest::newRow("no Host field") << QByteArray() << QByteArray() << 200 << true;
        QTest::newRow("length beside chunked") << QByteArray("Content-Length: 3\r\nTransfer-Encoding: chunked\r\n") << QByteArray("0\r\n\r\n") << 400 << false;
        QTest::newRow("chunked beside length") << QByteArray("Transfer-Encoding: chunked\r\nContent-Length: 5\r\n") << QByteArray("0\r\n\r\n") << 400 << false;
        QTest::newRow("two different lengths") << QByteArray("Content-Length: 1\r\nContent-Length: 4\r\n") << QByteArray("abcd") << 400 << false;
        QTest::newRow("one length twice") << QByteArray("Content-Length: 4\r\nContent-Length: 4\r\n") << QByteArray("abcd") << 200 << true;
        // clang-format on
    }
    void requestsAsAProxyReadsThem() {
        QFETCH(QByteArray, fields);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, reached);
        RedirectRelay relay;
        QVERIFY(relay.start());
        SiteServer proxy;
        QVERIFY(proxy.listen());
        relay.setGuard(sampleGuard(proxy.proxyPrefix()));
        proxy.setAnswer("/form", SiteServer::text("taken"));
        const QByteArray authority = proxy.root().mid(7).toLatin1();
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, relay.port());
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, 5000);
        client.write("POST http://" + authority + "/form HTTP/1.1\r\n" + fields + "\r\n" + body);
        const QByteArray answer = readAnswer(client);
        QVERIFY2(answer.startsWith("HTTP/1.1 " + QByteArray::number(status)), answer.constData());
        QTest::qWait(100);
        QCOMPARE(proxy.requestsFor("/form").size(), reached ? 1 : 0);
        if (!reached)
            return;
        QByteArrayList hosts;
        const SiteServer::Request received = proxy.requestsFor("/form").first();
        for (const auto& header : received.headers)
            if (header.first.compare("Host", Qt::CaseInsensitive) == 0)
                hosts.append(header.second);
        QCOMPARE(hosts, QByteArrayList{authority});
    }

    // End to end: an anonymous page of the proxy whose image and fetch ask the proxy, which sends them
    // to another site (the same address space, so that nothing but the relay stands in the way). They
    // are sent to the proxy instead; in Normal Surf they go direct.
    void resourceRedirectsStayOnTheProxy_data() {
        QTest::addColumn<bool>("anonymous");
        QTest::newRow("Anonymous Surf") << true;
        QTest::newRow("Normal Surf") << false;
    }
    void resourceRedirectsStayOnTheProxy() {
        QFETCH(bool, anonymous);
        if (!g_whyNoNetwork.isEmpty())
            QSKIP(qPrintable(g_whyNoNetwork));
        ProxiedVisit road;
        QVERIFY(road.listen());
        SiteServer& proxy = road.proxy;
        VisitedSite& visited = road.visited;
        proxy.setAnswer(
            "/hop.html",
            SiteServer::html("<title>hop</title><img src='/jump-image'><script>fetch('/jump-fetch', "
                             "{mode: 'no-cors'}).then(function () { document.title = 'fetched'; "
                             "});</script>"));
        for (const char* kind : {"image", "fetch"}) {
            SiteServer::Answer jump = SiteServer::text("moved", 302);
            jump.headers = {{"Location", (visited.root() + "/r/" + kind).toUtf8()}};
            proxy.setAnswer(QStringLiteral("/jump-") + kind, jump);
        }
        BrowserFixture f;
        road.startBrowser(f);
        Navigator* w = f.openWindow();
        (anonymous ? w->anonymousButton() : w->normalButton())->click();
        w->pageView()->navigate(proxy.root() + "/hop.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("fetched"), 20000);
        const QString through = "/proxy/nph-proxy.cgi/000000A/http/" + visited.root().mid(7) + "/r/";
        for (const char* kind : {"image", "fetch"}) {
            if (anonymous) {
                QTRY_VERIFY_WITH_TIMEOUT(!proxy.requestsFor(through + kind).isEmpty(), 10000);
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(visited.directVisits().join(' ').contains(QString("/r/") + kind),
                                         10000);
            }
        }
        if (anonymous)
            QVERIFY2(visited.directVisits().isEmpty(), qPrintable(visited.directVisits().join("; ")));
    }

    // The page an anonymous window makes ahead for the next new site asks the proxy for the warm-up,
    // and the relay answers it itself: the proxy never sees it, and no page counts it. A page asking
    // the same path with a guessed secret reaches the proxy as any request does.
    void warmUpStaysOnThisMachine() {
        if (!g_whyNoNetwork.isEmpty())
            QSKIP(qPrintable(g_whyNoNetwork));
        ProxiedVisit road;
        QVERIFY(road.listen());
        road.proxy.setAnswer("/guess.html",
                             SiteServer::html("<title>guess</title><script>fetch('/warm-up?0123', "
                                              "{mode: 'no-cors'}).finally(function () { "
                                              "document.title = 'asked'; });</script>"));
        BrowserFixture f;
        road.startBrowser(f);
        const int answered = g_relay->warmUpsAnswered();
        Navigator* w = f.openWindow();
        w->anonymousButton()->click();
        w->pageView()->navigate(road.proxy.root() + "/guess.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("asked"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(g_relay->warmUpsAnswered() > answered, 10000);
        // The window's count of requests through the proxy is what its page asked of the proxy: the
        // warm-up is no page's.
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->requestTally().throughProxy(),
                                  int(road.proxy.requests().size()), 5000);
        QCOMPARE(road.proxy.requestsFor("/warm-up").size(), 1);
        QCOMPARE(road.proxy.requestsFor("/warm-up").first().query, QString("0123"));
    }

    // The relay answers the warm-up itself and opens the way up to the proxy at once: the profile's
    // first request through the same connection goes up that way, with no connection of its own.
    void warmUpOpensTheWayUp() {
        QTcpServer proxy;
        QVERIFY(proxy.listen(QHostAddress::LocalHost));
        const QString authority = QStringLiteral("127.0.0.1:%1").arg(proxy.serverPort());
        g_relay->setGuard(sampleGuard("http://" + authority + "/proxy/nph-proxy.cgi/000000A/http/"));
        QTcpSocket engine;
        engine.connectToHost(QHostAddress::LocalHost, g_relay->port());
        QVERIFY(engine.waitForConnected(5000));
        const QByteArray warmUp = ("http://" + authority).toLatin1() + g_relay->warmUpTarget().toEncoded();
        engine.write("GET " + warmUp + " HTTP/1.1\r\nHost: " + authority.toLatin1() + "\r\n\r\n");
        QByteArray answered;
        QVERIFY(QTest::qWaitFor([&] { return (answered += engine.readAll()).contains("\r\n\r\n"); }, 5000));
        QVERIFY2(answered.startsWith("HTTP/1.1 204 No Content\r\n"), answered.constData());
        QTRY_VERIFY_WITH_TIMEOUT(proxy.hasPendingConnections(), 5000);
        QTcpSocket* up = proxy.nextPendingConnection();
        QTest::qWait(200);
        QCOMPARE(up->bytesAvailable(), 0); // nothing of the warm-up went up

        engine.write("GET http://" + authority.toLatin1() +
                     "/page HTTP/1.1\r\nHost: " + authority.toLatin1() + "\r\n\r\n");
        QByteArray asked;
        QVERIFY(QTest::qWaitFor([&] { return (asked += up->readAll()).contains("\r\n\r\n"); }, 5000));
        QVERIFY2(asked.startsWith("GET /page HTTP/1.1\r\n"), asked.constData());
        up->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        QByteArray page;
        QVERIFY(QTest::qWaitFor([&] { return (page += engine.readAll()).endsWith("ok"); }, 5000));
        QVERIFY(page.startsWith("HTTP/1.1 200 OK"));
        QVERIFY(!proxy.hasPendingConnections()); // one connection up, opened ahead
    }

    // Connections established to this port on the loopback, as the system's table lists them from
    // the listening side.
    static int establishedAt(quint16 port) {
        QFile table("/proc/net/tcp");
        if (!table.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray local = ":" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
        int count = 0;
        table.readLine(); // the column names
        while (!table.atEnd()) {
            const QList<QByteArray> columns = table.readLine().simplified().split(' ');
            if (columns.size() > 3 && columns[1].endsWith(local) && columns[3] == "01")
                ++count;
        }
        return count;
    }

    // What other programs on this machine can take: a flood of silent connections leaves the relay
    // serving (the silent ones make room), under a bounded number of descriptors; a connection that
    // sends half a head, or nothing, is closed on time.
    void boundsWhatOthersTake() {
        // Room for the flood's own ends in this process.
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, 16384);
        setrlimit(RLIMIT_NOFILE, &files);
        if (files.rlim_cur < 5000)
            QSKIP("too few file descriptors for the flood");
        RedirectRelay relay;
        QVERIFY(relay.start());
        SiteServer proxy;
        QVERIFY(proxy.listen());
        relay.setGuard(sampleGuard(proxy.proxyPrefix()));
        proxy.setAnswer("/page", SiteServer::text("served"));
        const QUrl page(proxy.root() + "/page");

        QTcpSocket half;
        half.connectToHost(QHostAddress::LocalHost, relay.port());
        QVERIFY(half.waitForConnected(5000));
        half.write("GET http://127.0.0.1/");
        // The connections the relay holds, counted on its side from the system's table, together with
        // those accepted for it that it has not taken yet: the system's listening queue (51) and the
        // server object's list (30). A client may see itself connected before either (when the queue
        // is full the system keeps the handshake half done and finishes it later, on a schedule of its
        // own), so what the clients see is no measure. The bound holds at every moment of the flood,
        // long before silent connections time out.
        const auto held = [&relay] { return establishedAt(relay.port()); };
        const int bound = RedirectRelay::maxClients + 1 + 51 + 30;
        QList<QTcpSocket*> flood;
        for (int i = 0; i < 3000; ++i) {
            auto* socket = new QTcpSocket(this);
            socket->connectToHost(QHostAddress::LocalHost, relay.port());
            flood.append(socket);
            if (i % 100 == 99) {
                QTest::qWait(10); // the relay's thread takes them meanwhile
                QVERIFY2(held() <= bound, qPrintable(QString::number(held())));
            }
        }
        // Handshakes the full queue held back finish on the system's schedule of retries, later on a busy
        // machine: allowed until shortly before the first silent connection would time out.
        QTRY_VERIFY2_WITH_TIMEOUT(held() >= RedirectRelay::maxClients, qPrintable(QString::number(held())),
                                  RedirectRelay::headTimeoutMs - 2000);
        QVERIFY2(held() <= bound, qPrintable(QString::number(held())));
        const int descriptors =
            QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size();
        QVERIFY2(descriptors < 3000 + 1500, qPrintable(QString::number(descriptors))); // ours + the relay's
        // The engine's next request is served all the same.
        const RelayedAnswer answer = throughRelay(relay.port(), page, false);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.body, QByteArray("served"));
        qDeleteAll(flood);

        QTcpSocket silent;
        silent.connectToHost(QHostAddress::LocalHost, relay.port());
        QVERIFY(silent.waitForConnected(5000));
        QTRY_VERIFY_WITH_TIMEOUT(silent.state() == QAbstractSocket::UnconnectedState,
                                 RedirectRelay::headTimeoutMs + 3000);
        QCOMPARE(half.state(), QAbstractSocket::UnconnectedState);
    }

    // Clients that ask for a large answer and never read it: the relay holds no more than its
    // buffers' bound, however many there are.
    void memoryIsBounded() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer keeps freed memory aside, so the process's size says nothing here");
#endif
        // A server that answers every request with 100 MB, as fast as it is read.
        QTcpServer big;
        QVERIFY(big.listen(QHostAddress::LocalHost));
        const QByteArray block(64 * 1024, 'x');
        connect(&big, &QTcpServer::newConnection, &big, [&big, &block] {
            while (QTcpSocket* socket = big.nextPendingConnection()) {
                auto sent = std::make_shared<qint64>(0);
                auto more = [socket, sent, &block] {
                    while (socket->bytesToWrite() < block.size() && *sent < 100 * 1024 * 1024) {
                        socket->write(block);
                        *sent += block.size();
                    }
                };
                connect(socket, &QTcpSocket::readyRead, socket, [socket, more] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\n\r\n");
                    more();
                });
                connect(socket, &QTcpSocket::bytesWritten, socket, more);
            }
        });
        RedirectRelay relay;
        QVERIFY(relay.start());
        relay.setGuard(sampleGuard(
            QStringLiteral("http://127.0.0.1:%1/proxy/nph-proxy.cgi/000000A/http/").arg(big.serverPort())));
        auto residentBytes = [] {
            QFile status("/proc/self/status");
            status.open(QIODevice::ReadOnly);
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmRSS:"))
                    return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
            return qint64(0);
        };
        const qint64 before = residentBytes();
        QList<QTcpSocket*> clients;
        for (int i = 0; i < 200; ++i) {
            auto* client = new QTcpSocket(this);
            client->setReadBufferSize(1024); // reads nothing beyond this
            client->connectToHost(QHostAddress::LocalHost, relay.port());
            client->write(QStringLiteral("GET http://127.0.0.1:%1/large HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
                              .arg(big.serverPort())
                              .toLatin1());
            clients.append(client);
        }
        QTest::qWait(4000);
        const qint64 grown = residentBytes() - before;
        qDeleteAll(clients);
        QVERIFY2(grown < 64 * 1024 * 1024 + 32 * 1024 * 1024,
                 qPrintable(QString::number(grown >> 20) + " MiB"));
    }

    // End to end: every hostile head of the table above, as the proxy's answer to an anonymous page's
    // image, sends nothing straight to the other site; each is refused or followed through the proxy.
    void hostileHeadsThroughTheEngine() {
        if (!g_whyNoNetwork.isEmpty())
            QSKIP(qPrintable(g_whyNoNetwork));
        ProxiedVisit road;
        QVERIFY(road.listen());
        SiteServer& proxy = road.proxy;
        VisitedSite& visited = road.visited;
        const QByteArray other = visited.root().mid(7).toLatin1();
        const QByteArray prefix = proxy.proxyPrefix().toLatin1();
        QByteArray page = "<title>loading</title>";
        QList<HostileHead> heads =
            ::hostileHeads(other, proxy.root().mid(7).toLatin1(), prefix, "/r/image-N");
        for (int i = 0; i < heads.size(); ++i) {
            const QByteArray image = "image-" + QByteArray::number(i);
            heads[i].head.replace("image-N", image);
            heads[i].expectedLocation.replace("image-N", image);
            SiteServer::Answer answer;
            answer.rawHead = heads.at(i).head;
            proxy.setAnswer(QStringLiteral("/hostile-%1").arg(i), answer);
            page += "<img src='/hostile-" + QByteArray::number(i) + "'>";
        }
        page += "<script>window.onload = function () { document.title = 'loaded'; };</script>";
        proxy.setAnswer("/hostile.html", SiteServer::html(page));
        BrowserFixture f;
        road.startBrowser(f);
        Navigator* w = f.openWindow();
        w->anonymousButton()->click();
        w->pageView()->navigate(proxy.root() + "/hostile.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("loaded"), 20000);
        // What the relay turned into the proxy's form reached the site through the proxy.
        const QString through = QUrl(QString::fromLatin1(prefix + other)).path() + "/r/image-";
        for (int i = 0; i < heads.size(); ++i)
            if (heads.at(i).expectedLocation == prefix + other + "/r/image-" + QByteArray::number(i))
                QTRY_VERIFY2_WITH_TIMEOUT(!proxy.requestsFor(through + QString::number(i)).isEmpty(),
                                          heads.at(i).name, 10000);
        QVERIFY2(visited.directVisits().isEmpty(), qPrintable(visited.directVisits().join("; ")));
    }
};

int main(int argc, char** argv) {
    g_whyNoNetwork = enterOwnNetwork(proxyAddress);
    QApplication app(argc, argv);
    // The engine reads its proxy flag once, when it starts: the relay comes first.
    RedirectRelay relay;
    relay.startForEngine();
    g_relay = &relay;
    TestRedirectRelay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_redirectrelay.moc"
