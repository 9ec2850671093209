// The road of an anonymous page's requests through the built program itself, with its real start-up:
// the maker's site and its proxy on one documentation address, the visited site on another, in this
// test's own network namespace, and the proxy answering the page's images with a plain redirect toward
// the visited site. Nothing may reach the visited site but through the proxy, with the computer's own
// proxy (http_proxy) set or not.
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <csignal>

#include "ownnetwork.h"
#include "remote/shifttext.h"
#include "settings/settings.h"
#include "siteserver.h"
#include "testprofile.h"
#include "visitedsite.h"

namespace {
const QString siteAddress = QStringLiteral("192.0.2.10");
const QString visitedAddress = QStringLiteral("198.51.100.20");
QString g_whyNoNetwork = QStringLiteral("not set up");

// The computer's own proxy, as an office has one: fetches each request's address (redirects handed
// back, not followed), answers it whole and closes, and notes the address.
class OfficeProxy : public QObject {
public:
    OfficeProxy() {
        m_net.setProxy(QNetworkProxy::NoProxy);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = m_server.nextPendingConnection())
                serve(client);
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QStringList forwarded; // the absolute addresses asked for

private:
    void serve(QTcpSocket* client) {
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        auto seen = std::make_shared<QByteArray>();
        connect(client, &QTcpSocket::readyRead, client, [this, client, seen] {
            *seen += client->readAll();
            const qsizetype end = seen->indexOf("\r\n\r\n");
            if (end < 0 || seen->isNull())
                return;
            QList<QByteArray> lines = seen->left(end).split('\n');
            *seen = QByteArray(); // one request a connection
            const QList<QByteArray> first = lines.takeFirst().trimmed().split(' ');
            const QUrl target(QString::fromLatin1(first.value(1)));
            if (first.size() != 3 || first.at(0) != "GET" || target.scheme() != QLatin1String("http")) {
                client->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                client->disconnectFromHost();
                return;
            }
            forwarded.append(target.toString());
            QNetworkRequest request(target);
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::ManualRedirectPolicy);
            for (const QByteArray& line : lines) {
                const qsizetype colon = line.indexOf(':');
                const QByteArray name = line.left(colon).trimmed();
                if (colon > 0 &&
                    !QByteArrayList{"host", "connection", "proxy-connection", "keep-alive"}.contains(
                        name.toLower()))
                    request.setRawHeader(name, line.mid(colon + 1).trimmed());
            }
            QNetworkReply* reply = m_net.get(request);
            connect(client, &QTcpSocket::disconnected, reply, &QNetworkReply::abort);
            connect(reply, &QNetworkReply::finished, client, [client, reply] {
                reply->deleteLater();
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                const QByteArray body = reply->readAll();
                QByteArray head = "HTTP/1.1 " + QByteArray::number(status ? status : 502) + " Relayed\r\n";
                for (const QNetworkReply::RawHeaderPair& header : reply->rawHeaderPairs()) {
                    const QByteArray name = header.first.toLower();
                    if (name != "connection" && name != "keep-alive" && name != "content-length" &&
                        name != "transfer-encoding")
                        head += header.first + ": " + header.second + "\r\n";
                }
                client->write(head + "Content-Length: " + QByteArray::number(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body);
                client->disconnectFromHost();
            });
        });
    }

    QTcpServer m_server;
    QNetworkAccessManager m_net;
};
} // namespace

class TestProgramRoad : public QObject {
    Q_OBJECT
private slots:
    void redirectedImagesGoThroughTheProxy_data() {
        QTest::addColumn<bool>("officeProxy");
        QTest::addColumn<bool>("handedOver"); // the address comes from a later start, not the first
        QTest::newRow("no proxy of the computer's") << false << false;
        QTest::newRow("http_proxy set") << true << false;
        QTest::newRow("handed over by a later start") << false << true;
    }
    void redirectedImagesGoThroughTheProxy() {
        QFETCH(bool, officeProxy);
        QFETCH(bool, handedOver);
        const int images = 20;
        if (!g_whyNoNetwork.isEmpty())
            QSKIP(qPrintable(g_whyNoNetwork));
        TestProfile::forgetStoredState();
        SiteServer site;
        QVERIFY(site.listen(QHostAddress(siteAddress)));
        VisitedSite visited;
        QVERIFY(visited.listen(QHostAddress(visitedAddress)));
        OfficeProxy office;
        QVERIFY(office.listen());
        // The site's proxy prefix is known already (no "update complete!" box), Anonymous Surf is the
        // stored mode and the welcome page was seen.
        writeSetting("op", "proxy", shiftText(site.proxyPrefix(), proxyShiftKey, 0));
        writeSetting("op", "surf", "True");
        writeSetting("op", "paub", "False");

        // The page asks the proxy's host for its images; the proxy answers each with a plain 302 to
        // the visited site, as a proxy that passes a site's redirect on would.
        QByteArray page = "<title>road</title>";
        for (int i = 0; i < images; ++i) {
            SiteServer::Answer jump = SiteServer::text("moved", 302);
            jump.headers = {{"Location", (visited.root() + "/r/" + QString::number(i)).toUtf8()}};
            site.setAnswer(QStringLiteral("/jump-%1").arg(i), jump);
            page += "<img src='" + site.root().toUtf8() + "/jump-" + QByteArray::number(i) + "'>";
        }
        visited.setPage("/road.html", page);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
            environment.remove(QLatin1String(name));
        if (officeProxy)
            environment.insert(QStringLiteral("http_proxy"), office.address());
        QProcess varlo;
        varlo.setProcessEnvironment(environment);
        varlo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString program = TestProfile::buildDir() + QStringLiteral("/varlo");
        const QStringList siteOptions{"--site", site.root(), "--online-probe", site.root()};
        const QString road = visited.root() + "/road.html";
        varlo.start(program, handedOver ? siteOptions : siteOptions + QStringList{road});
        QVERIFY2(varlo.waitForStarted(10000), qPrintable(varlo.errorString()));
        auto end = qScopeGuard([&varlo] {
            ::kill(pid_t(varlo.processId()), SIGTERM);
            if (!varlo.waitForFinished(20000))
                varlo.kill();
        });
        if (handedOver) {
            // Once the first start is done (its last fetch in, its window up), a later start hands the
            // address over and ends: the running program opens it in a window of its own.
            QTRY_VERIFY_WITH_TIMEOUT(!site.requestsFor("/browser/eng/pub_url.txt").isEmpty(), 30000);
            QTest::qWait(1000);
            QProcess later;
            later.setProcessEnvironment(environment);
            later.start(program, siteOptions + QStringList{road});
            QVERIFY(later.waitForFinished(20000));
            QCOMPARE(later.exitCode(), 0);
        }

        // Each image's redirect followed through the proxy, unless something reached the site
        // straight from this computer first.
        auto throughProxy = [&visited, images] {
            const QStringList proxied = visited.proxiedPaths();
            for (int i = 0; i < images; ++i)
                if (!proxied.contains(QStringLiteral("/r/%1").arg(i)))
                    return false;
            return true;
        };
        auto report = [&] {
            QStringList asked;
            for (const SiteServer::Request& request : site.requests())
                asked.append(request.path);
            return QStringLiteral(
                       "straight to the site: %1\nthrough the proxy: %2\nasked of the maker's site: "
                       "%3\nasked of the computer's proxy: %4")
                .arg(visited.directVisits().join("; "), visited.proxiedPaths().join(' '), asked.join(' '),
                     office.forwarded.join(' '));
        };
        const bool settled =
            QTest::qWaitFor([&] { return throughProxy() || !visited.directVisits().isEmpty(); }, 40000);
        if (!settled)
            qInfo().noquote() << report(); // whole: a failure message is cut short
        QVERIFY(settled);
        // A straggler straight to the site would show now; so would the warm-up of the page the window
        // makes ahead for the next site (300 ms after the load), had the relay not answered it itself.
        QTest::qWait(1500);
        QVERIFY2(visited.directVisits().isEmpty(), qPrintable(report()));
        QVERIFY2(site.requestsFor("/warm-up").isEmpty(), qPrintable(report()));
        QVERIFY2(office.forwarded.filter("/warm-up").isEmpty(), qPrintable(office.forwarded.join(' ')));
        QVERIFY2(throughProxy() && visited.proxiedPaths().contains("/road.html"), qPrintable(report()));
        // The computer's proxy carried the relay's requests to the proxy, and nothing for the visited
        // site itself.
        if (officeProxy) {
            QVERIFY2(!office.forwarded.filter(site.root() + "/proxy/").isEmpty(),
                     qPrintable(office.forwarded.join(' ')));
            QVERIFY2(office.forwarded.filter(visited.root()).isEmpty(),
                     qPrintable(office.forwarded.join(' ')));
        } else {
            QVERIFY(office.forwarded.isEmpty());
        }

        end.dismiss();
        ::kill(pid_t(varlo.processId()), SIGTERM);
        QVERIFY(varlo.waitForFinished(20000));
        QCOMPARE(varlo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(varlo.exitCode(), 0);
    }
};

int main(int argc, char** argv) {
    // Before any thread: the program started here inherits this network.
    g_whyNoNetwork = enterOwnNetwork(siteAddress, {visitedAddress});
    QCoreApplication app(argc, argv);
    TestProgramRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programroad.moc"
