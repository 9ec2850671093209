// The computer's own proxy (http_proxy and the like): its rules as the program reads them, and, end to
// end in this test's own network namespace, pages in Normal Surf and the relay's requests to the
// trusted hosts going through it, with its login asked of the user.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "anonymity/redirectrelay.h"
#include "anonymity/systemproxy.h"
#include "app/startup.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "ownnetwork.h"
#include "recordingpagedialogs.h"
#include "testprofile.h"
#include "visitedsite.h"

namespace {
const QString ownAddress = QStringLiteral("192.0.2.10");
QString g_whyNoNetwork = QStringLiteral("not set up");
RedirectRelay* g_relay = nullptr;

// The computer's proxy: reads each request head, notes its first line and headers, and answers it
// itself (a page naming what was asked, or 407 while it wants a login it has not got).
class ProxyStandIn : public QObject {
public:
    ProxyStandIn() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            }
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    quint16 port() const { return m_server.serverPort(); }

    QByteArray login; // "user:password" wanted, or none
    QByteArray realm = "Office";
    QByteArrayList requests; // first lines
    QByteArrayList heads;    // whole heads

private:
    void read(QTcpSocket* socket) {
        QByteArray& seen = m_pending[socket];
        seen += socket->readAll();
        const qsizetype end = seen.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = seen.left(end);
        seen.clear();
        requests.append(head.left(head.indexOf("\r\n")));
        heads.append(head);
        if (!login.isEmpty() && !head.contains("Proxy-Authorization: Basic " + login.toBase64())) {
            const QByteArray body = "<title>proxy login refused</title>";
            socket->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic "
                          "realm=\"" +
                          realm + "\"\r\nContent-Type: text/html\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
            return;
        }
        const QByteArray body =
            "<title>via proxy</title>" + QString::fromLatin1(requests.last()).toHtmlEscaped().toLatin1();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
ProxyStandIn* g_proxy = nullptr;
} // namespace

class TestSystemProxy : public QObject {
    Q_OBJECT
private slots:
    void init() {
        TestProfile::forgetStoredState();
        g_proxy->login.clear();
        g_proxy->requests.clear();
        g_proxy->heads.clear();
    }

    // What the variables say, as the program reads them.
    void environment_data() {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expected"); // host:port, or empty: direct
        // clang-format off
        QTest::newRow("http") << QStringList{"http_proxy=http://proxy.example:3128"} << "http" << "site.example" << "proxy.example:3128";
        QTest::newRow("upper case") << QStringList{"HTTP_PROXY=proxy.example:3128"} << "http" << "site.example" << "proxy.example:3128";
        QTest::newRow("no port") << QStringList{"http_proxy=http://proxy.example/"} << "http" << "site.example" << "proxy.example:80";
        QTest::newRow("https has its own") << QStringList{"http_proxy=http://a.example:1", "https_proxy=http://b.example:2"} << "https" << "site.example" << "b.example:2";
        QTest::newRow("https unset") << QStringList{"http_proxy=http://a.example:1"} << "https" << "site.example" << "";
        QTest::newRow("bypassed name") << QStringList{"http_proxy=http://a.example:1", "no_proxy=site.example"} << "http" << "www.site.example" << "";
        QTest::newRow("bypassed sub-domains only") << QStringList{"http_proxy=http://a.example:1", "no_proxy=.site.example"} << "http" << "site.example" << "a.example:1";
        QTest::newRow("bypass all") << QStringList{"http_proxy=http://a.example:1", "no_proxy=*"} << "http" << "site.example" << "";
        QTest::newRow("loopback") << QStringList{"http_proxy=http://a.example:1"} << "http" << "127.0.0.1" << "";
        QTest::newRow("socks left alone") << QStringList{"http_proxy=socks5://a.example:1"} << "http" << "site.example" << "";
        QTest::newRow("script in the name") << QStringList{"http_proxy=http://a.example\";alert(1);\":1"} << "http" << "site.example" << "";
        // clang-format on
    }
    void environment() {
        QFETCH(QStringList, variables);
        QFETCH(QString, scheme);
        QFETCH(QString, host);
        QFETCH(QString, expected);
        QProcessEnvironment environment;
        for (const QString& variable : variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        const SystemProxy proxy = SystemProxy::fromEnvironment(environment);
        const SystemProxy::Place place = proxy.placeFor(scheme, host);
        QCOMPARE(place.isSet() ? QStringLiteral("%1:%2").arg(place.host).arg(place.port) : QString(),
                 expected);
        QVERIFY(!proxy.scriptRules().contains("alert"));
    }

    // A page in Normal Surf on a host of this network goes through the computer's proxy, never direct.
    void pagesGoThroughIt() {
        if (!g_whyNoNetwork.isEmpty())
            QSKIP(qPrintable(g_whyNoNetwork));
        VisitedSite visited;
        QVERIFY(visited.listen(QHostAddress(ownAddress)));
        BrowserFixture f;
        f.context.redirectRelay = g_relay;
        f.runStartup();
        Navigator* w = f.openWindow();
        w->normalButton()->click();
        w->pageView()->navigate(visited.root() + "/page.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->title(), QString("via proxy"), 20000);
        QVERIFY(g_proxy->requests.contains("GET " + visited.root().toLatin1() + "/page.html HTTP/1.1"));
        QVERIFY(visited.visits().isEmpty());
    }

    // A proxy that wants a login: the user is asked (naming the proxy), and Cancel ends without a loop.
    void loginForTheProxy_data() {
        QTest::addColumn<bool>("given");
        // Cancelled first: once a login worked, the engine sends it to that proxy unasked.
        QTest::newRow("cancelled") << false;
        QTest::newRow("login given") << true;
    }
    void loginForTheProxy() {
        QFETCH(bool, given);
        if (!g_whyNoNetwork.isEmpty())
            QSKIP(qPrintable(g_whyNoNetwork));
        g_proxy->login = "bob:office words";
        BrowserFixture f;
        f.context.redirectRelay = g_relay;
        f.runStartup();
        if (given)
            f.pageDialogs->loginAnswers.append(Login{QStringLiteral("bob"), QStringLiteral("office words")});
        Navigator* w = f.openWindow();
        w->normalButton()->click();
        w->pageView()->navigate(QStringLiteral("http://%1:81/office.html").arg(ownAddress));
        const QString expected = given ? QStringLiteral("via proxy") : QStringLiteral("proxy login refused");
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->title(), expected, 20000);
        QTest::qWait(500);
        QCOMPARE(f.pageDialogs->loginQuestions.size(), 1);
        QVERIFY(f.pageDialogs->loginQuestions.first().proxy);
        QVERIFY2(f.pageDialogs->loginQuestions.first().host.contains("127.0.0.1"),
                 qPrintable(f.pageDialogs->loginQuestions.first().host));
        QCOMPARE(f.pageDialogs->loginQuestions.first().realm, QString::fromLatin1(g_proxy->realm));
        const auto forThePage =
            std::count_if(g_proxy->requests.cbegin(), g_proxy->requests.cend(),
                          [](const QByteArray& line) { return line.contains("office.html"); });
        QVERIFY(forThePage <= 2);
    }

    // The relay reaches a trusted host (a proxy prefix on this network) through the computer's proxy,
    // in the form a proxy reads, without the guard's mark.
    void theRelayGoesThroughIt() {
        if (!g_whyNoNetwork.isEmpty())
            QSKIP(qPrintable(g_whyNoNetwork));
        const QString prefix =
            QStringLiteral("http://%1:8080/proxy/nph-proxy.cgi/000000A/http/").arg(ownAddress);
        Startup::storeOwnProxyPrefix(prefix);
        BrowserFixture f;
        f.context.redirectRelay = g_relay;
        f.runStartup();
        Startup::storeOwnProxyPrefix(QString());
        Navigator* w = f.openWindow();
        w->anonymousButton()->click();
        BrowserFixture::typeAndGo(w, QStringLiteral("visited.test/x"));
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->title(), QString("via proxy"), 20000);
        QVERIFY2(g_proxy->requests.contains("GET " + prefix.toLatin1() + "visited.test/x HTTP/1.1"),
                 g_proxy->requests.join('\n').constData());
        for (const QByteArray& head : g_proxy->heads)
            QVERIFY(!head.contains(RedirectRelay::markHeader));
    }
};

int main(int argc, char** argv) {
    g_whyNoNetwork = enterOwnNetwork(ownAddress);
    QApplication app(argc, argv);
    ProxyStandIn proxy;
    if (!proxy.listen())
        return 1;
    g_proxy = &proxy;
    // The computer's proxy as its users set it, read the way the program reads it at start.
    qputenv("http_proxy", QByteArray("http://127.0.0.1:") + QByteArray::number(proxy.port()));
    RedirectRelay relay;
    relay.setSystemProxy(SystemProxy::ofThisSystem());
    relay.startForEngine();
    g_relay = &relay;
    TestSystemProxy test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_systemproxy.moc"
