#include <QtTest>

#include "anonymity/proxyaddressing.h"
#include "anonymity/requestguard.h"
#include "anonymity/requesttally.h"

Q_DECLARE_METATYPE(RequestGuard::Verdict)
Q_DECLARE_METATYPE(RequestGuard::Reason)
Q_DECLARE_METATYPE(RequestGuard::Kind)

namespace {
const QString site = QStringLiteral("http://www.varlo.example");

StartupValues sampleValues() {
    StartupValues values;
    values.proxyPrefix = QStringLiteral("http://proxy.example.net:8080/proxy/nph-proxy.cgi/000000A/http/");
    values.redirectPlain = QStringLiteral("http://r1.example.org/cgi/nph.cgi/000000A/http/");
    values.redirectSecure = QStringLiteral("https://r1.example.org/cgi/nph.cgi/000000A/https/");
    values.redirectFreePlain = QStringLiteral("javascript:alert(1)"); // not an address: ignored
    return values;
}
} // namespace

class TestRequestGuard : public QObject {
    Q_OBJECT
private slots:
    void decide_data() {
        using V = RequestGuard::Verdict;
        using K = RequestGuard::Kind;
        const QString proxy = QStringLiteral("http://proxy.example.net:8080/proxy/nph-proxy.cgi/000000A/");
        QTest::addColumn<QString>("url");
        QTest::addColumn<RequestGuard::Kind>("kind");
        QTest::addColumn<RequestGuard::Verdict>("verdict");
        QTest::addColumn<QString>("proxied");
        // clang-format off
        QTest::newRow("page of another site") << "http://target.example.com/a?b=c" << K::Ordinary << V::ThroughProxy << proxy + "http/target.example.com/a?b=c";
        QTest::newRow("secure page goes to the https form") << "https://target.example.com/s" << K::Ordinary << V::ThroughProxy << proxy + "https/target.example.com/s";
        QTest::newRow("upper-case scheme and host") << "HTTP://TARGET.Example.com/A" << K::Ordinary << V::ThroughProxy << proxy + "http/target.example.com/A";
        QTest::newRow("port kept") << "http://127.0.0.1:9000/x" << K::Ordinary << V::ThroughProxy << proxy + "http/127.0.0.1:9000/x";
        QTest::newRow("user name and password left out") << "http://user:secret@target.example.com/p" << K::Ordinary << V::ThroughProxy << proxy + "http/target.example.com/p";
        QTest::newRow("fragment left out") << "http://target.example.com/p#top" << K::Ordinary << V::ThroughProxy << proxy + "http/target.example.com/p";
        QTest::newRow("IPv6 literal") << "http://[::1]:81/v6" << K::Ordinary << V::ThroughProxy << proxy + "http/[::1]:81/v6";
        QTest::newRow("proxy host, other port is another site") << "http://proxy.example.net/x" << K::Ordinary << V::ThroughProxy << proxy + "http/proxy.example.net/x";
        QTest::newRow("the proxy itself") << proxy + "http/target.example.com/" << K::Ordinary << V::Pass << "";
        QTest::newRow("the proxy, host in upper case") << "http://PROXY.example.net:8080/other" << K::Ordinary << V::Pass << "";
        QTest::newRow("a redirect prefix's proxy") << "http://r1.example.org/cgi/nph.cgi/000000A/http/t.example/" << K::Ordinary << V::Pass << "";
        QTest::newRow("a secure redirect prefix's proxy") << "https://r1.example.org/x" << K::Ordinary << V::Pass << "";
        QTest::newRow("the maker's site") << "http://www.varlo.example/browser/verif/go_on_eng_free.php?OU=x" << K::Ordinary << V::Pass << "";
        QTest::newRow("the maker's site, explicit default port") << "http://www.varlo.example:80/" << K::Ordinary << V::Pass << "";
        QTest::newRow("user name before a trusted host") << "http://user@www.varlo.example/" << K::Ordinary << V::Pass << "";
        QTest::newRow("trusted name as a subdomain is another site") << "http://www.varlo.example.evil.test/" << K::Ordinary << V::ThroughProxy << proxy + "http/www.varlo.example.evil.test/";
        QTest::newRow("WebSocket to another site") << "ws://target.example.com/socket" << K::Ordinary << V::Block << "";
        QTest::newRow("secure WebSocket") << "WSS://target.example.com/socket" << K::Ordinary << V::Block << "";
        QTest::newRow("WebSocket to the proxy") << "ws://proxy.example.net:8080/s" << K::Ordinary << V::Pass << "";
        QTest::newRow("ftp") << "ftp://files.example.com/a" << K::Ordinary << V::Block << "";
        QTest::newRow("unknown scheme") << "gopher://old.example.com/" << K::Ordinary << V::Block << "";
        QTest::newRow("web address without host") << "http:///path" << K::Ordinary << V::Block << "";
        QTest::newRow("service worker, even on the proxy") << proxy + "http/t.example/sw.js" << K::DetachedWorker << V::Block << "";
        QTest::newRow("local file") << "file:///home/user/history.html" << K::Ordinary << V::Pass << "";
        QTest::newRow("data") << "data:text/html,<p>x" << K::Ordinary << V::Pass << "";
        QTest::newRow("blob") << "blob:http://proxy.example.net:8080/1234" << K::Ordinary << V::Pass << "";
        QTest::newRow("about") << "about:blank" << K::Ordinary << V::Pass << "";
        // clang-format on
    }
    void decide() {
        QFETCH(QString, url);
        QFETCH(RequestGuard::Kind, kind);
        QFETCH(RequestGuard::Verdict, verdict);
        QFETCH(QString, proxied);
        const RequestGuard guard(sampleValues(), site);
        const RequestGuard::Decision decision = guard.decide(QUrl(url), kind);
        QCOMPARE(decision.verdict, verdict);
        QCOMPARE(decision.proxied.toString(QUrl::FullyEncoded), proxied);
        // What goes through the proxy is then passed: the guard never loops.
        if (verdict == RequestGuard::Verdict::ThroughProxy)
            QCOMPARE(guard.decide(decision.proxied).verdict, RequestGuard::Verdict::Pass);
        // Every block says why, in words; nothing else has a why.
        QCOMPARE(RequestGuard::whyBlocked(decision.reason).isEmpty(),
                 verdict != RequestGuard::Verdict::Block);
    }

    // What the list of a page's blocked requests says about each.
    void whyBlocked_data() {
        using R = RequestGuard::Reason;
        using K = RequestGuard::Kind;
        QTest::addColumn<QString>("url");
        QTest::addColumn<RequestGuard::Kind>("kind");
        QTest::addColumn<bool>("withProxy");
        QTest::addColumn<RequestGuard::Reason>("reason");
        // clang-format off
        QTest::newRow("WebSocket") << "wss://target.example.com/s" << K::Ordinary << true << R::WebSocket;
        QTest::newRow("ftp") << "ftp://files.example.com/a" << K::Ordinary << true << R::NoWebScheme;
        QTest::newRow("no host") << "http:///path" << K::Ordinary << true << R::NotAnAddress;
        QTest::newRow("service worker") << "http://proxy.example.net:8080/proxy/nph-proxy.cgi/000000A/http/t.example/sw.js" << K::DetachedWorker << true << R::DetachedWorker;
        QTest::newRow("no proxy prefix") << "http://target.example.com/" << K::Ordinary << false << R::NoProxy;
        // clang-format on
    }
    void whyBlocked() {
        QFETCH(QString, url);
        QFETCH(RequestGuard::Kind, kind);
        QFETCH(bool, withProxy);
        QFETCH(RequestGuard::Reason, reason);
        StartupValues values = sampleValues();
        if (!withProxy)
            values.proxyPrefix = QStringLiteral("no address");
        const RequestGuard::Decision decision = RequestGuard(values, site).decide(QUrl(url), kind);
        QCOMPARE(decision.verdict, RequestGuard::Verdict::Block);
        QCOMPARE(decision.reason, reason);
    }

    // A prefix that is not an http(s) address leaves nothing to route through: every outside web
    // request is blocked rather than sent directly.
    void withoutUsablePrefixOutsideRequestsAreBlocked() {
        StartupValues values;
        values.proxyPrefix = QStringLiteral("javascript:alert(1)//");
        const RequestGuard guard(values, site);
        QCOMPARE(guard.decide(QUrl("http://target.example.com/")).verdict, RequestGuard::Verdict::Block);
        QCOMPARE(guard.decide(QUrl(site + "/")).verdict, RequestGuard::Verdict::Pass);
    }

    // A prefix without the usual scheme segment takes the whole address after it.
    void prefixOfAnotherShape() {
        StartupValues values;
        values.proxyPrefix = QStringLiteral("http://own.example/cgi-bin/go?u=");
        const RequestGuard guard(values, site);
        QCOMPARE(guard.decide(QUrl("https://t.example/a")).proxied.toString(),
                 QString("http://own.example/cgi-bin/go?u=https://t.example/a"));
        QCOMPARE(guard.decide(QUrl("http://t.example/a")).proxied.toString(),
                 QString("http://own.example/cgi-bin/go?u=t.example/a"));
    }

    // Many requests, one rule: decisions stay the same whatever came before.
    void thousandsOfRequests() {
        const RequestGuard guard(sampleValues(), site);
        for (int i = 0; i < 5000; ++i) {
            const QUrl url(QStringLiteral("http://h%1.example/r%2").arg(i % 7).arg(i));
            const RequestGuard::Decision d = guard.decide(url);
            QCOMPARE(d.verdict, RequestGuard::Verdict::ThroughProxy);
            QVERIFY(d.proxied.toString().endsWith(QStringLiteral("/r%1").arg(i)));
        }
    }

    void webAddress_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // clang-format off
        QTest::newRow("http") << "http://proxy.example/cgi/nph-proxy.cgi/000000A/http/" << true;
        QTest::newRow("https, blanks around") << "  https://p.example/x\r\n" << true;
        QTest::newRow("upper-case scheme") << "HTTP://p.example/" << true;
        QTest::newRow("javascript") << "javascript:alert(document.cookie)//" << false;
        QTest::newRow("javascript upper case") << "JavaScript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("no host") << "http:///path" << false;
        QTest::newRow("no scheme") << "www.example.com/" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("an error page's text") << "<html><body>Not found</body></html>" << false;
        // clang-format on
    }
    void webAddress() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(isWebAddress(text), accepted);
    }

    // A page's tally: a flood keeps the latest stops and every count; a watcher hears of the first
    // change after each look only; a new page starts from zero.
    void tallyOfAPage() {
        RequestTally tally;
        int told = 0;
        tally.setChangeNotifier([&] { ++told; });
        const int flood = RequestTally::keptStops + 100;
        for (int i = 0; i < flood; ++i) {
            tally.countThroughProxy();
            tally.countRerouted(i % 2 ? "image" : "script");
            tally.countStopped({QStringLiteral("ws://t.example/%1").arg(i), "WebSocket", "why"});
        }
        QCOMPARE(told, 1);
        tally.markSeen();
        tally.countStopped({"gopher://" + QString(100000, 'a'), "other", "why"});
        QCOMPARE(told, 2);
        QCOMPARE(tally.throughProxy(), flood);
        QCOMPARE(tally.stopped(), flood + 1);
        QCOMPARE(tally.reroutedByKind(), (QMap<QString, int>{{"image", flood / 2}, {"script", flood / 2}}));
        QCOMPARE(int(tally.latestStops().size()), RequestTally::keptStops);
        QCOMPARE(tally.latestStops().front().address, QStringLiteral("ws://t.example/%1").arg(101));
        QCOMPARE(tally.latestStops().back().address.size(), RequestTally::keptAddressChars);
        QCOMPARE(tally.summary(), QStringLiteral("%1 via proxy \u00b7 %2 blocked").arg(flood).arg(flood + 1));
        QCOMPARE(tally.spokenSummary(),
                 QStringLiteral("Requests of this page: %1 through the proxy, %2 blocked")
                     .arg(flood)
                     .arg(flood + 1));
        const QString report = tally.report([](const QString& address) { return address; });
        QVERIFY(report.contains(
            QStringLiteral("Blocked or refused (the latest %1):").arg(RequestTally::keptStops)));
        QVERIFY(report.contains("WebSocket\tws://t.example/599\twhy\n"));
        QVERIFY(!report.contains("ws://t.example/100\t"));
        tally.clear();
        QCOMPARE(tally.throughProxy() + tally.stopped(), 0);
        QVERIFY(tally.latestStops().empty() && tally.reroutedByKind().isEmpty());
        QCOMPARE(tally.report([](const QString& address) { return address; }),
                 QString("Requests of this page: 0 through the proxy, 0 blocked\n"));
    }
};

QTEST_GUILESS_MAIN(TestRequestGuard)
#include "tst_requestguard.moc"
