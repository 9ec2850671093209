// What one site stores, no other site reads in Anonymous Surf: two sites on two hosts, both through
// the stand-in's proxy, in the real engine. The kinds of storage a page reaches by script, in each
// of the ways two visits could meet: one window after a navigation, two windows at once, a site's
// frame inside another site's page, and the same site after "Forget anonymous visits". The same
// pages in the same site's partition (and in Normal Surf) find what was stored, which shows the
// reading works.
#include <QAction>
#include <QFile>
#include <QRadioButton>
#include <QWebEngineProfile>
#include <QtTest>

#include "browser/navigator.h"
#include "browser/pagequestions.h"
#include "browser/pageview.h"
#include "browser/webprofiles.h"
#include "settings/settings.h"

#include "accessibletree.h"
#include "browserfixture.h"

namespace {
// Stores one mark in every kind, then says so in its title; keeps telling other windows of the site
// over a broadcast channel.
const QByteArray storePage = R"(<!doctype html><title>storing</title><script>
const mark = 'MARK42';
document.cookie = 'v=' + mark + '; path=/';
localStorage.setItem('v', mark);
sessionStorage.setItem('v', mark);
window.name = 'v:' + mark;
const channel = new BroadcastChannel('v');
setInterval(() => channel.postMessage(mark), 100);
const open = indexedDB.open('marks', 1);
open.onupgradeneeded = () => open.result.createObjectStore('s');
open.onsuccess = () => {
  const t = open.result.transaction('s', 'readwrite');
  t.objectStore('s').put(mark, 'v');
  t.oncomplete = async () => {
    if (self.caches) await (await caches.open('c')).put('/v', new Response(mark));
    document.title = 'stored';
  };
};
</script>)";

// Looks for the mark in every kind and lists where it found it: in its title, or to the page it is a
// frame of.
const QByteArray readPage = R"(<!doctype html><title>reading</title><script>
const mark = 'MARK42', found = [];
let heard = false;
new BroadcastChannel('v').onmessage = (e) => { if (e.data === mark) heard = true; };
function has(v) { return typeof v === 'string' && v.includes(mark); }
if (has(document.cookie)) found.push('cookie');
if (has(localStorage.getItem('v'))) found.push('localStorage');
if (has(sessionStorage.getItem('v'))) found.push('sessionStorage');
if (has(window.name)) found.push('window.name');
async function finish() {
  await new Promise((done) => {
    const open = indexedDB.open('marks', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('s');
    open.onsuccess = () => {
      const get = open.result.transaction('s').objectStore('s').get('v');
      get.onsuccess = () => { if (has(get.result)) found.push('IndexedDB'); done(); };
      get.onerror = done;
    };
    open.onerror = done;
  });
  if (self.caches) {
    const hit = await caches.match('/v');
    if (hit && has(await hit.text())) found.push('Cache');
  }
  await new Promise((done) => setTimeout(done, 600));
  if (heard) found.push('BroadcastChannel');
  const said = 'read:' + found.join(',');
  if (window.parent !== window) window.parent.postMessage(said, '*');
  else document.title = said;
}
finish();
</script>)";

// A page of one site with a frame of the other site's reading page; its title tells what the frame
// found.
QByteArray framingPage(const QString& readAddress) {
    return "<!doctype html><title>framing</title><script>addEventListener('message', (e) => { "
           "if (String(e.data).startsWith('read:')) document.title = e.data; });</script><iframe src='" +
           readAddress.toUtf8() + "'></iframe>";
}

QString titleOnceRead(Navigator* w) {
    if (!QTest::qWaitFor([w] { return w->pageView()->title().startsWith("read:"); }, 20000))
        return QStringLiteral("never read: ") + w->pageView()->title();
    return w->pageView()->title();
}
} // namespace

class TestIsolation : public QObject {
    Q_OBJECT
private:
    struct Sites {
        BrowserFixture f;
        SiteServer one, two;
        explicit Sites(bool anonymous) {
            writeSetting("op", "paub", "False");
            writeSetting("op", "surf", anonymous ? "True" : "False");
            f.runStartup();
            one.listen(QHostAddress("127.0.0.2"));
            two.listen(QHostAddress("127.0.0.3"));
            for (SiteServer* site : {&one, &two}) {
                site->setAnswer("/store.html", SiteServer::html(storePage));
                site->setAnswer("/read.html", SiteServer::html(readPage));
            }
            one.setAnswer("/framing.html", SiteServer::html(framingPage(two.root() + "/read.html")));
        }
        // What GO opens, typed as a user types it.
        static QString typed(const SiteServer& site, const char* path) {
            return site.root().mid(7) + QLatin1String(path);
        }
        bool store(Navigator* w, const SiteServer& site) {
            BrowserFixture::typeAndGo(w, typed(site, "/store.html"));
            return QTest::qWaitFor([w] { return w->pageView()->title() == "stored"; }, 20000);
        }
    };

private slots:
    void init() { QFile::remove(settingsFilePath()); }

    void oneSiteNeverReadsAnother_data() {
        QTest::addColumn<QString>("meeting");
        QTest::addColumn<QString>("found");
        const QString everyKind = "read:cookie,localStorage,sessionStorage,window.name,IndexedDB,Cache";
        QTest::newRow("the same site again, same window (the reading works)") << "same site" << everyKind;
        QTest::newRow("same window, after a navigation to the other site") << "same window"
                                                                           << "read:";
        QTest::newRow("another window open at the same time") << "other window"
                                                              << "read:";
        QTest::newRow("the same site in another window (the channel works)")
            << "other window, same site"
            << "read:cookie,localStorage,IndexedDB,Cache,BroadcastChannel";
        QTest::newRow("a frame of the other site inside a page") << "third party"
                                                                 << "read:";
        QTest::newRow("the same site after Forget anonymous visits") << "after forget"
                                                                     << "read:";
        QTest::newRow("Normal Surf, the same site again (as the engine keeps it)") << "normal" << everyKind;
    }
    void oneSiteNeverReadsAnother() {
        QFETCH(QString, meeting);
        QFETCH(QString, found);
        Sites s(meeting != "normal");
        Navigator* w = s.f.openWindow();
        QCOMPARE(w->anonymousSurf, meeting != "normal");
        if (meeting == "third party") {
            // The other site, visited first, stores; then its frame in this site's page reads.
            QVERIFY(s.store(w, s.two));
            BrowserFixture::typeAndGo(w, Sites::typed(s.one, "/framing.html"));
            QCOMPARE(titleOnceRead(w), found);
            return;
        }
        QVERIFY(s.store(w, s.one));
        Navigator* reader = w;
        if (meeting.startsWith("other window")) {
            reader = s.f.openWindow();
            QVERIFY(reader->anonymousSurf);
        }
        if (meeting == "after forget")
            w->action(Navigator::Command::ForgetAnonymousVisits)->trigger();
        const bool sameSite = meeting == "same site" || meeting == "after forget" || meeting == "normal" ||
                              meeting == "other window, same site";
        BrowserFixture::typeAndGo(reader, Sites::typed(sameSite ? s.one : s.two, "/read.html"));
        // The broadcast channel needs both pages open: only the other window could hear it.
        QCOMPARE(titleOnceRead(reader), found);
        if (meeting != "normal") {
            // Every site in a partition of its own; the blank one of a page showing nothing is spared.
            QVERIFY(s.f.context.profiles().anonymousPartitions() >= (sameSite ? 1 : 2));
        }
    }

    // The address row tells the road: through the stand-in's proxy (plain http), nothing is encrypted;
    // the same page opened directly is not encrypted either, and says so without the proxy.
    void indicatorTellsTheRoad() {
        Sites s(true);
        Navigator* w = s.f.openWindow();
        QVERIFY(s.store(w, s.one));
        QTRY_VERIFY(spokenConnection(w).startsWith("Through the proxy, not encrypted\n"));
        QVERIFY2(spokenConnection(w).contains("127.0.0.2") && spokenConnection(w).contains("passwords"),
                 qPrintable(spokenConnection(w)));
        w->normalButton()->click();
        BrowserFixture::typeAndGo(w, Sites::typed(s.one, "/read.html"));
        QTRY_VERIFY(spokenConnection(w).startsWith("Not encrypted\n"));
        QVERIFY(!spokenConnection(w).contains("proxy"));
    }

    // A form with a password is held before it goes over a way not encrypted to its end (through the
    // stand-in's plain http proxy, or a plain http page) and the user is asked, with the reason;
    // "Don't send" keeps it, "Send anyway" sends it and holds for the site for the rest of the run.
    void passwordFormsAsk_data() {
        QTest::addColumn<bool>("anonymous");
        QTest::newRow("Anonymous Surf, an http proxy") << true;
        QTest::newRow("Normal Surf, an http page") << false;
    }
    void passwordFormsAsk() {
        QFETCH(bool, anonymous);
        Sites s(anonymous);
        SiteServer& site = anonymous ? s.one : s.two;
        site.setAnswer("/login.html",
                       SiteServer::html("<title>login</title><form action='" + site.root().toUtf8() +
                                        "/sent'><input name='user' value='u'><input type='password' "
                                        "name='pw' id='pw'><button id='go'>Log in</button></form>"));
        site.setAnswer("/sent", SiteServer::html("<title>sent</title>"));
        Navigator* w = s.f.openWindow();
        BrowserFixture::typeAndGo(w, Sites::typed(site, "/login.html"));
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->title(), QString("login"), 20000);
        auto sendForm = [w] {
            w->pageView()->page()->runJavaScript(
                "document.getElementById('pw').value = 'secret'; document.getElementById('go').click();");
        };
        PageNotice* bar = w->pageView()->questions()->questionBar();
        sendForm();
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 10000);
        QVERIFY2(bar->text().contains("passwords too"), qPrintable(bar->text()));
        QVERIFY(clickNoticeButton(bar, "keepPassword"));
        QTest::qWait(500); // a form let go would be asked for by now
        QVERIFY(site.requestsFor("/sent").isEmpty());
        QCOMPARE(w->pageView()->title(), QString("login"));

        sendForm();
        QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 10000);
        QVERIFY(clickNoticeButton(bar, "sendPassword"));
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->title(), QString("sent"), 20000);
        QCOMPARE(site.requestsFor("/sent").size(), 1);
        QVERIFY(site.requestsFor("/sent").constFirst().query.contains("pw=secret"));
        // Asked once per site: the next one goes at once.
        BrowserFixture::typeAndGo(w, Sites::typed(site, "/login.html"));
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->title(), QString("login"), 20000);
        sendForm();
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/sent").size(), 2, 20000);
        QVERIFY(!bar->isVisible());
    }

    // Back and Forward cross from one site's partition to the other's and back, each page in its own.
    void backAndForwardCrossSites() {
        Sites s(true);
        Navigator* w = s.f.openWindow();
        QVERIFY(s.store(w, s.one));
        BrowserFixture::typeAndGo(w, Sites::typed(s.two, "/read.html"));
        QCOMPARE(titleOnceRead(w), QString("read:"));
        QWebEngineProfile* second = w->pageView()->page()->profile();
        QVERIFY(w->pageView()->goBack());
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->title(), QString("stored"), 20000);
        QVERIFY(w->pageView()->page()->profile() != second);
        QVERIFY(w->pageView()->goForward());
        QCOMPARE(titleOnceRead(w), QString("read:"));
        QCOMPARE(w->pageView()->page()->profile(), second);
        // Forgotten, the partitions left are not to come back.
        w->action(Navigator::Command::ForgetAnonymousVisits)->trigger();
        QTRY_VERIFY(!w->pageView()->goBack() || w->pageView()->page()->profile() != second);
    }

    // GO to a site left a moment ago returns to its partition, in the page the window kept of it (its
    // page process, its session storage); Back then goes to the page left for it, and on to the
    // site's first page. After Forget the same GO finds nothing of the site.
    void goingBackToASiteLeft_data() {
        QTest::addColumn<bool>("forget");
        QTest::addColumn<QString>("found");
        // Its window's name and session storage too: the window's own page of the site.
        QTest::newRow("in its kept partition")
            << false << "read:cookie,localStorage,sessionStorage,window.name,IndexedDB,Cache";
        QTest::newRow("after Forget anonymous visits") << true << "read:";
    }
    void goingBackToASiteLeft() {
        QFETCH(bool, forget);
        QFETCH(QString, found);
        Sites s(true);
        Navigator* w = s.f.openWindow();
        QVERIFY(s.store(w, s.one));
        QWebEngineProfile* first = w->pageView()->page()->profile();
        BrowserFixture::typeAndGo(w, Sites::typed(s.two, "/read.html"));
        QCOMPARE(titleOnceRead(w), QString("read:"));
        QWebEngineProfile* second = w->pageView()->page()->profile();
        if (forget)
            w->action(Navigator::Command::ForgetAnonymousVisits)->trigger();
        BrowserFixture::typeAndGo(w, Sites::typed(s.one, "/read.html"));
        QCOMPARE(titleOnceRead(w), found);
        QCOMPARE(w->pageView()->page()->profile() == first, !forget);
        if (forget) {
            // Nothing kept of the partitions forgotten: the page on view and the one made ahead.
            QTRY_VERIFY(w->pageView()->findChildren<QWebEnginePage*>().size() <= 2);
            return;
        }
        QVERIFY(w->pageView()->goBack());
        QCOMPARE(titleOnceRead(w), QString("read:"));
        QCOMPARE(w->pageView()->page()->profile(), second);
        QVERIFY(w->pageView()->goBack());
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->title(), QString("stored"), 20000);
        QCOMPARE(w->pageView()->page()->profile(), first);
        QVERIFY(!w->pageView()->goBack());
    }
};

QTEST_MAIN(TestIsolation)
#include "tst_isolation.moc"
