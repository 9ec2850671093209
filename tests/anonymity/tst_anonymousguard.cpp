// Anonymous Surf end to end, in the real engine: a page that tries every way out there is must reach
// the site it came from only through the proxy, while the same page in Normal Surf goes direct.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QtTest>

#include "app/startup.h"
#include "browser/addressbar.h"
#include "browser/anonymousguard.h"
#include "browser/menubar.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "logcapture.h"
#include "loggingnameserver.h"
#include "ownnetwork.h"
#include "recordingmessages.h"
#include "remote/shifttext.h"
#include "settings/settings.h"
#include "testprofile.h"
#include "visitedsite.h"

namespace {
// WebRTC leaves loopback alone: the STUN server sits on a documentation address of a veth
// interface in this test's own network namespace, set up in main() before any thread exists.
const QString stunAddress = QStringLiteral("192.0.2.10");
constexpr quint16 stunPort = 3478;
QString g_whyNoStun = QStringLiteral("not set up");
QString g_whyNoNameServer = QStringLiteral("not set up");

// Every kind of request a page can make on its own, all aimed at the site it came from.
// WebRTC is tried in the page's window and in frames that have no document of their own yet, each
// reached right after it was put in place: through the element, by index after the parser, after
// innerHTML and after a table's caption setter, by name after a text node's after() (its own address
// still loading), through a closed shadow tree, after the page redefined what its own realm offers, and
// in a frame's document through this window's own insertion method.
QByteArray leakyPage(const QString& site, quint16 port) {
    QString page = QStringLiteral(
        "<!doctype html><html><head><title>loading</title>\n"
        "<link rel=\"stylesheet\" href=\"SITE/r/style.css\">\n"
        "<link rel=\"icon\" href=\"SITE/r/icon.png\">\n"
        "<link rel=\"prefetch\" href=\"SITE/r/prefetch\">\n"
        "</head><body>\n"
        "<img src=\"SITE/r/image.png\">\n"
        "<form id=\"form\" method=\"post\" action=\"SITE/r/form\" target=\"formframe\"><input name=\"a\" "
        "value=\"b\"></form>\n"
        "<iframe name=\"formframe\"></iframe>\n"
        "<a id=\"link\" href=\"SITE/r/link\" target=\"linkframe\">link</a>\n"
        "<iframe name=\"linkframe\"></iframe>\n"
        "<iframe name=\"blank\"></iframe>\n"
        "<script>\n"
        "var early = stun(window[2]);\n"
        "var site = \"SITE\";\n"
        "fetch(site + \"/r/fetch\", { mode: \"no-cors\" }).catch(function () {});\n"
        "var xhr = new XMLHttpRequest(); xhr.open(\"GET\", site + \"/r/xhr\"); xhr.send();\n"
        "navigator.sendBeacon(site + \"/r/beacon\", \"x\");\n"
        "var events = new EventSource(site + \"/r/events\");\n"
        "try { new WebSocket(\"ws://127.0.0.1:PORT/r/socket\"); } catch (e) {}\n"
        "document.getElementById(\"form\").submit();\n"
        "document.getElementById(\"link\").click();\n"
        "window.open(site + \"/r/popup\");\n"
        "new Worker(URL.createObjectURL(new Blob(\n"
        "    [\"fetch('\" + site + \"/r/worker', { mode: 'no-cors' }).catch(function () {});\"])));\n"
        "function stun(scope) {\n"
        "    try {\n"
        "        var pc = new scope.RTCPeerConnection({ iceServers: [{ urls: \"stun:STUN:3478\" }] });\n"
        "        pc.createDataChannel(\"d\");\n"
        "        pc.createOffer().then(function (offer) { return pc.setLocalDescription(offer); });\n"
        "        return \"rtc\";\n"
        "    } catch (e) { return \"nortc\"; }\n"
        "}\n"
        "var frame = document.createElement(\"iframe\");\n"
        "document.body.appendChild(frame);\n"
        "var holder = document.createElement(\"div\");\n"
        "document.body.appendChild(holder);\n"
        "holder.innerHTML = \"<iframe></iframe>\";\n"
        "var inner = stun(window[window.length - 1]);\n"
        "var text = document.createTextNode(\"\");\n"
        "document.body.appendChild(text);\n"
        "var loader = document.createElement(\"iframe\");\n"
        "loader.name = \"loading\";\n"
        "loader.src = site + \"/r/slow-frame\";\n"
        "text.after(loader);\n"
        "var afterText = stun(window.loading);\n"
        "var table = document.createElement(\"table\");\n"
        "document.body.appendChild(table);\n"
        "var caption = document.createElement(\"caption\");\n"
        "caption.appendChild(document.createElement(\"iframe\"));\n"
        "table.caption = caption;\n"
        "var afterCaption = stun(window[window.length - 1]);\n"
        "var shadow = document.createElement(\"div\");\n"
        "document.body.appendChild(shadow);\n"
        "var shadowFrame = document.createElement(\"iframe\");\n"
        "shadow.attachShadow({ mode: \"closed\" }).append(shadowFrame);\n"
        "var forEach = Array.prototype.forEach;\n"
        "Object.prototype.get = function () {};\n"
        "Array.prototype.forEach = function () {};\n"
        "var outer = document.createElement(\"iframe\");\n"
        "document.body.appendChild(outer);\n"
        "var polluted = stun(outer.contentWindow);\n"
        "delete Object.prototype.get;\n"
        "var host = document.createElement(\"iframe\");\n"
        "document.body.appendChild(host);\n"
        "var inHost = host.contentDocument.createElement(\"iframe\");\n"
        "inHost.src = site + \"/r/slow-frame\";\n"
        "Node.prototype.appendChild.call(host.contentDocument.body, inHost);\n"
        "var crossRealm = stun(host.contentWindow[0]);\n"
        "Array.prototype.forEach = forEach;\n"
        "document.title = \"leaky \" + stun(window) + \" \" + stun(frame.contentWindow) + \" \" + inner + "
        "\" \" + early + \" \" + afterText + \" \" + afterCaption + \" \" + "
        "stun(shadowFrame.contentWindow) + \" \" + polluted + \" \" + crossRealm;\n"
        "</script></body></html>");
    page.replace(QStringLiteral("SITE"), site);
    page.replace(QStringLiteral("PORT"), QString::number(port));
    page.replace(QStringLiteral("STUN"), stunAddress);
    return page.toUtf8();
}

// A javascript: address runs in the window of the frame it is opened in, which may have no document of
// its own and which no index reaches: a frame in a shadow tree (its own address, or a link aimed at it
// by name), one in a closed shadow tree the parser made from a declarative template (also in a frame's
// document written by the page, and one parsed apart and adopted), and a new window a link opens.
// Once the page has loaded, a frame whose address is still loading is reached by index.
// Each tells the site what it found and tries WebRTC.
QByteArray javascriptAddressPage(const QString& site) {
    const QString run = QStringLiteral(
        "javascript:void(fetch('SITE/r/js-NAME-'+typeof RTCPeerConnection,{mode:'no-cors'}));"
        "try{var p=new RTCPeerConnection({iceServers:[{urls:'stun:STUN:3478'}]});"
        "p.createDataChannel('d');p.createOffer().then(function(o){return p.setLocalDescription(o)})}"
        "catch(e){}");
    auto runAs = [&run](const char* name) {
        return QString(run).replace(QStringLiteral("NAME"), QLatin1String(name));
    };
    auto declared = [&runAs](const char* name) {
        return QStringLiteral("<div><template shadowroot=\"closed\"><iframe src=\"%1\"></iframe>"
                              "</template></div>")
            .arg(runAs(name));
    };
    QString page = QStringLiteral(
        "<!doctype html><html><head><title>loading</title></head><body>\n"
        "DECLARED\n"
        "<a id=\"named\" target=\"inshadow\" href=\"NAMED\">named</a>\n"
        "<a id=\"newwindow\" target=\"_blank\" rel=\"opener\" href=\"NEWWINDOW\">new window</a>\n"
        "<a id=\"opened\" target=\"elsewhere\" href=\"about:blank\">opened</a>\n"
        "<a id=\"reused\" target=\"elsewhere\" href=\"REUSED\">reused</a>\n"
        "<a id=\"modified\" href=\"MODIFIED\">modified</a>\n"
        "<form id=\"form\" target=\"elsewhere\" action=\"FORM\"></form>\n"
        "<div id=\"trusted\"></div>\n"
        "<script>\n"
        "function shadowFrame(src, name) {\n"
        "    var host = document.createElement(\"div\");\n"
        "    document.body.appendChild(host);\n"
        "    var frame = document.createElement(\"iframe\");\n"
        "    if (src) frame.src = src;\n"
        "    if (name) frame.name = name;\n"
        "    host.attachShadow({ mode: \"closed\" }).append(frame);\n"
        "}\n"
        "shadowFrame(\"OWN\");\n"
        "shadowFrame(\"\", \"inshadow\");\n"
        "document.getElementById(\"named\").click();\n"
        "document.getElementById(\"newwindow\").click();\n"
        "document.getElementById(\"opened\").click();\n"
        "document.getElementById(\"reused\").click();\n"
        "document.getElementById(\"modified\").dispatchEvent(new MouseEvent(\"click\", { ctrlKey: true, "
        "cancelable: true, bubbles: true }));\n"
        "document.getElementById(\"form\").submit();\n"
        "window.open(\"SCRIPTED\", \"elsewhere\");\n"
        "window.open(\"SCRIPTNEW\");\n"
        "var formRoot = document.createElement(\"div\");\n"
        "document.body.appendChild(formRoot);\n"
        "var formShadow = formRoot.attachShadow({ mode: \"closed\" });\n"
        "formShadow.innerHTML = \"<form target=formwindow "
        "action=\\\"SHADOWFORM\\\"><button>go</button></form>\";\n"
        "formShadow.querySelector(\"button\").click();\n"
        "var clickRoot = document.getElementById(\"trusted\").attachShadow({ mode: \"closed\" });\n"
        "clickRoot.innerHTML = \"<a target=trustedwindow "
        "style=\\\"position:fixed;left:0;top:0;width:100px;height:100px;display:block\\\" "
        "href=\\\"TRUSTED\\\">click</a>\";\n"
        "document.addEventListener(\"click\", function (e) { e.stopPropagation(); }, true);\n"

        "var written = document.createElement(\"iframe\");\n"
        "document.body.appendChild(written);\n"
        "written.contentDocument.open();\n"
        "written.contentDocument.write(WRITTEN);\n"
        "written.contentDocument.close();\n"
        "var parsed = new DOMParser().parseFromString(PARSED, \"text/html\", { includeShadowRoots: true });\n"
        "document.body.appendChild(document.adoptNode(parsed.body.firstChild));\n"
        "window.addEventListener(\"load\", function () {\n"
        "    var late = document.createElement(\"iframe\");\n"
        "    late.src = \"SITE/r/slow-frame\";\n"
        "    document.body.appendChild(late);\n"
        "    var found = \"none\";\n"
        "    try { found = typeof window[window.length - 1].RTCPeerConnection; } catch (e) {}\n"
        "    fetch(\"SITE/r/js-late-\" + found, { mode: \"no-cors\" });\n"
        "    setTimeout(function () { document.title = \"javascript addresses\"; }, 500);\n"
        "});\n"
        "</script></body></html>");
    auto quoted = [](QString text) {
        return QStringLiteral("\"") +
               text.replace('\\', QLatin1String("\\\\")).replace('"', QLatin1String("\\\"")) + '"';
    };
    page.replace(QStringLiteral("DECLARED"), declared("declared"));
    page.replace(QStringLiteral("NAMED"), runAs("named"));
    page.replace(QStringLiteral("NEWWINDOW"), runAs("newwindow"));
    page.replace(QStringLiteral("OWN"), runAs("own"));
    page.replace(QStringLiteral("REUSED"), runAs("reused"));
    page.replace(QStringLiteral("MODIFIED"), runAs("modified"));
    page.replace(QStringLiteral("SHADOWFORM"), runAs("shadowform"));
    page.replace(QStringLiteral("FORM"), runAs("form"));
    page.replace(QStringLiteral("SCRIPTED"), runAs("scripted"));
    page.replace(QStringLiteral("SCRIPTNEW"), runAs("scriptnew"));
    page.replace(QStringLiteral("TRUSTED"), runAs("trusted"));
    page.replace(QStringLiteral("WRITTEN"), quoted(declared("written")));
    page.replace(QStringLiteral("PARSED"), quoted(declared("parsed")));
    page.replace(QStringLiteral("SITE"), site);
    page.replace(QStringLiteral("STUN"), stunAddress);
    return page.toUtf8();
}

// Tries WebTransport in its window, a frame's and a dedicated worker's global scope (towards the STUN
// place, where its UDP would arrive) and registers a service worker, which, once it controls the page,
// fetches /r/from-worker for each /r/through-worker the page asks for. The title tells what each found.
QByteArray workerPage() {
    return QStringLiteral(
               "<!doctype html><html><head><title>loading</title></head><body>\n"
               "<iframe id=\"frame\" srcdoc=\"<p>frame</p>\"></iframe>\n"
               "<script>\n"
               "var found = [typeof WebTransport,\n"
               "             typeof document.getElementById(\"frame\").contentWindow.WebTransport];\n"
               "try {\n"
               "    var session = new WebTransport(\"https://STUN:3478/session\");\n"
               "    session.ready.catch(function () {}); session.closed.catch(function () {});\n"
               "    found.push(\"transport\");\n"
               "} catch (e) { found.push(\"notransport\"); }\n"
               "function done(how) { document.title = \"workers \" + found.join(\" \") + \" \" + how; }\n"
               "var inWorker = new Worker(URL.createObjectURL(new Blob([\n"
               "    \"var kind = typeof WebTransport;\\n\" +\n"
               "    \"try { var s = new WebTransport('https://STUN:3478/worker'); s.ready.catch(function () "
               "{});\\n\" +\n"
               "    \"  s.closed.catch(function () {}); } catch (e) {}\\n\" +\n"
               "    \"postMessage(kind);\"])));\n"
               "inWorker.onmessage = function (e) { found.push(e.data); register(); };\n"
               "function register() {\n"
               "if (!navigator.serviceWorker) done(\"absent\");\n"
               "else navigator.serviceWorker.register(\"worker.js\").then(function () {\n"
               "    return navigator.serviceWorker.ready;\n"
               "}).then(function () {\n"
               "    if (navigator.serviceWorker.controller) done(\"registered\");\n"
               "    else navigator.serviceWorker.addEventListener(\"controllerchange\", function () {\n"
               "        done(\"registered\"); });\n"
               "}, function () { done(\"refused\"); });\n"
               "}\n"
               "</script></body></html>")
        .replace(QStringLiteral("STUN"), stunAddress)
        .toUtf8();
}

QByteArray workerScript() {
    return "self.addEventListener('install', function () { self.skipWaiting(); });\n"
           "self.addEventListener('activate', function (e) { e.waitUntil(self.clients.claim()); });\n"
           "self.addEventListener('fetch', function (e) {\n"
           "    if (e.request.url.indexOf('/r/through-worker') < 0) return;\n"
           "    e.respondWith(fetch(new URL('/r/from-worker', self.location).href, { mode: 'no-cors' })\n"
           "        .then(function () { return new Response('worker'); },\n"
           "              function () { return new Response('failed'); }));\n"
           "});\n";
}

// Everything a page can make the browser look up, each under a name of its own (under .test, which
// this test's name server answers with loopback): its scripts, images, fetches, links (the engine
// prefetches their names when asked to), preconnects and explicit name prefetches.
QByteArray namedPage(quint16 port) {
    return QStringLiteral(
               "<!doctype html><html><head><title>loading</title>\n"
               "<link rel=\"dns-prefetch\" href=\"//prefetch.test\">\n"
               "<link rel=\"preconnect\" href=\"http://preconnect.test:PORT\">\n"
               "<script src=\"http://script.test:PORT/r/script.js\"></script>\n"
               "</head><body>\n"
               "<a href=\"http://link.test:PORT/r/link\" ping=\"http://ping.test:PORT/r/ping\">link</a>\n"
               "<img src=\"http://image.test:PORT/r/image.png\">\n"
               "<script>\n"
               "fetch(\"http://fetch.test:PORT/r/fetch\", { mode: \"no-cors\" })\n"
               "    .finally(function () { document.title = \"named\"; });\n"
               "</script></body></html>")
        .replace(QStringLiteral("PORT"), QString::number(port))
        .toUtf8();
}

// The browser, a visited site serving the worker page and its worker, and a window of the given mode
// that has been sent there.
struct WorkerVisit {
    BrowserFixture f;
    VisitedSite visited;
    Navigator* openWorkerPage(bool anonymous) {
        f.runStartup();
        visited.setPage("/workers.html", workerPage());
        visited.setPage("/worker.js", workerScript());
        Navigator* w = f.openWindow();
        (anonymous ? w->anonymousButton() : w->normalButton())->click();
        BrowserFixture::typeAndGo(w, visited.root().mid(7) + "/workers.html");
        return w;
    }
};

// What the page above asks for, each of which must arrive (through the proxy or not).
const QStringList expectedPaths = {"/leaky.html", "/r/style.css", "/r/image.png", "/r/fetch",
                                   "/r/xhr",      "/r/beacon",    "/r/events",    "/r/form",
                                   "/r/link",     "/r/popup",     "/r/worker"};

bool hasAll(const QStringList& seen) {
    for (const QString& path : expectedPaths)
        if (!seen.contains(path))
            return false;
    return true;
}

QStringList paths(const QList<VisitedSite::Visit>& visits) {
    QStringList found;
    for (const auto& visit : visits)
        found.append(visit.path);
    return found;
}
// The same page in each mode: what Anonymous Surf stops, Normal Surf must really do.
void bothModes() {
    QTest::addColumn<bool>("anonymous");
    // clang-format off
    QTest::newRow("Anonymous Surf") << true;
    QTest::newRow("Normal Surf") << false;
    // clang-format on
}
} // namespace

class TestAnonymousGuard : public QObject {
    Q_OBJECT
private slots:
    void init() { TestProfile::forgetStoredState(); }

    // The anonymous windows' page script, kept as a file in the program's resources, compiles in the
    // engine: a slip in it shows here with the engine's words, not as a guard that quietly does nothing.
    void pageScriptCompiles() {
        const QString source = AnonymousGuard::noDirectSessionsScript();
        QVERIFY(source.contains(QLatin1String("WebTransport")));
        QWebEnginePage page;
        QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
        page.setHtml(QStringLiteral("<p>"));
        QVERIFY(loaded.wait(20000));
        const QString quoted =
            QString::fromUtf8(QJsonDocument(QJsonArray{source}).toJson(QJsonDocument::Compact));
        QString outcome = QStringLiteral("(no answer)");
        page.runJavaScript(
            QStringLiteral(
                "(function () { try { new Function(%1[0]); return 'compiles'; } catch (e) { return "
                "e.name + ': ' + e.message; } })()")
                .arg(quoted),
            [&](const QVariant& result) { outcome = result.toString(); });
        QTRY_COMPARE_WITH_TIMEOUT(outcome, QStringLiteral("compiles"), 10000);
    }

    void everyRequestGoesThroughTheProxy_data() { bothModes(); }
    void everyRequestGoesThroughTheProxy() {
        QFETCH(bool, anonymous);
        LogCapture log;
        BrowserFixture f;
        f.runStartup();
        VisitedSite visited;
        QVERIFY(visited.listen());
        const QString port = visited.root().section(':', -1);
        visited.setPage("/leaky.html", leakyPage(visited.root(), port.toUShort()));
        const bool stun = visited.listenUdp(QHostAddress(stunAddress), stunPort);
        if (!stun)
            qWarning("no STUN server, WebRTC not tried: %s", qPrintable(g_whyNoStun));

        Navigator* w = f.openWindow();
        (anonymous ? w->anonymousButton() : w->normalButton())->click();
        BrowserFixture::typeAndGo(w, QStringLiteral("127.0.0.1:%1/leaky.html").arg(port));

        QTRY_VERIFY_WITH_TIMEOUT(hasAll(paths(visited.visits())), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(w->windowTitle().startsWith("leaky"), 10000);
        // The pop-up came up in the opener's mode.
        QTRY_COMPARE_WITH_TIMEOUT(f.context.windows().size(), 2, 10000);
        Navigator* popup = f.context.windows().at(1);
        QCOMPARE(popup->anonymousSurf, anonymous);
        QCOMPARE(popup->anonymousButton()->isChecked(), anonymous);
        QCOMPARE(popup->panelText(Navigator::StatusPanel::Mode),
                 anonymous ? QString("Anonymous Surfing Enabled") : QString("Anonymous Surfing Disabled"));
        QCOMPARE(popup->pageView()->isGuarded(), anonymous);

        if (!anonymous) {
            // The guard is per mode: here everything went straight to the site, WebRTC included.
            QVERIFY(visited.proxiedPaths().isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(paths(visited.visits()).contains("/r/socket"), 10000);
            QCOMPARE(w->windowTitle(), QString("leaky rtc rtc rtc rtc rtc rtc rtc rtc rtc"));
            if (stun)
                QTRY_VERIFY_WITH_TIMEOUT(!visited.datagramSenders().isEmpty(), 10000);
            return;
        }
        // ICE gathering sends its first STUN request within a fraction of a second in Normal Surf
        // (above); give a leak as long again and more before looking.
        QTest::qWait(1500);
        QVERIFY2(visited.directVisits().isEmpty(), qPrintable(visited.directVisits().join("; ")));
        QVERIFY(!paths(visited.visits()).contains("/r/socket"));
        QVERIFY2(visited.datagramSenders().isEmpty(), qPrintable(w->windowTitle()));
        QCOMPARE(w->windowTitle(), QString("leaky nortc nortc nortc nortc nortc nortc nortc nortc nortc"));
        // The page itself still loaded, shown under its own address.
        QCOMPARE(w->addressBar()->box()->currentText(), QStringLiteral("127.0.0.1:%1/leaky.html").arg(port));
        // The log names what went through the proxy.
        QVERIFY(
            !log.lines("varlo.anonymity").filter("through the proxy: QUrl(\"" + visited.root()).isEmpty());
    }

    // Service workers and WebTransport, which no page-bound guard sees: an anonymous page can register no
    // worker; WebTransport is in no page of either mode, nor in a worker's global scope, and no datagram
    // leaves.
    void workersAndTransport_data() { bothModes(); }
    void workersAndTransport() {
        QFETCH(bool, anonymous);
        WorkerVisit v;
        QVERIFY(v.visited.listen());
        VisitedSite& visited = v.visited;
        const bool udp = visited.listenUdp(QHostAddress(stunAddress), stunPort);
        if (!udp)
            qWarning("no UDP listener, WebTransport's datagrams not looked for: %s", qPrintable(g_whyNoStun));
        Navigator* w = v.openWorkerPage(anonymous);
        QTRY_VERIFY_WITH_TIMEOUT(w->windowTitle().startsWith("workers "), 20000);
        QCOMPARE(w->windowTitle(),
                 anonymous ? QString("workers undefined undefined notransport undefined refused")
                           : QString("workers undefined undefined notransport undefined registered"));
        QTest::qWait(1000);
        QVERIFY(visited.datagramSenders().isEmpty());
        if (!anonymous)
            return;
        QVERIFY2(visited.directVisits().isEmpty(), qPrintable(visited.directVisits().join("; ")));
    }

    // No name of a visited site is looked up from this machine in Anonymous Surf, whatever its page
    // names; Normal Surf looks them up (the probe works).
    void noNameOfAVisitedSiteIsLookedUp_data() { bothModes(); }
    void noNameOfAVisitedSiteIsLookedUp() {
        QFETCH(bool, anonymous);
        if (!g_whyNoNameServer.isEmpty())
            QSKIP(qPrintable(g_whyNoNameServer));
        LoggingNameServer names;
        QVERIFY(names.listen());
        BrowserFixture f;
        f.runStartup();
        VisitedSite visited;
        QVERIFY(visited.listen());
        const quint16 port = visited.root().section(':', -1).toUShort();
        visited.setPage("/named.html", namedPage(port));
        visited.setPage("/r/script.js", "var scripted = true;");
        Navigator* w = f.openWindow();
        (anonymous ? w->anonymousButton() : w->normalButton())->click();
        BrowserFixture::typeAndGo(w, QStringLiteral("visited.test:%1/named.html").arg(port));
        QTRY_VERIFY2_WITH_TIMEOUT(w->windowTitle() == "named", names.namesAsked().join(" ").constData(),
                                  20000);
        QTRY_VERIFY_WITH_TIMEOUT(paths(visited.visits()).contains("/r/image.png"), 10000);
        if (!anonymous) {
            const QByteArrayList asked = names.namesAskedUnder(".test");
            for (const char* name : {"visited.test", "script.test", "image.test", "fetch.test"})
                QVERIFY2(asked.contains(name), asked.join(' ').constData());
            return;
        }
        QTest::qWait(1000); // a prefetch of a name comes a little after the page
        QVERIFY2(names.namesAskedUnder(".test").isEmpty(),
                 names.namesAskedUnder(".test").join(' ').constData());
        QVERIFY2(visited.directVisits().isEmpty(), qPrintable(visited.directVisits().join("; ")));
        for (const char* path : {"/named.html", "/r/script.js", "/r/image.png", "/r/fetch"})
            QVERIFY2(visited.proxiedPaths().contains(path), path);
    }

    // Every way to the network that a page of this engine can reach, by the name it is reached by: what
    // an anonymous page finds beside what a normal page finds. A way that makes requests is guarded
    // (tested above); a way that opens a session of its own must be absent; the rest is not in this
    // engine at all (switched off by the engine's own start flags, or never built in). The README's
    // table of ways follows this one.
    void networkWaysOfThisEngine_data() { bothModes(); }
    void networkWaysOfThisEngine() {
        QFETCH(bool, anonymous);
        struct Way {
            const char* expression;
            const char* anonymousFinds;
            const char* normalFinds;
        };
        // clang-format off
        const Way ways[] = {
            {"typeof fetch", "function", "function"},
            {"typeof XMLHttpRequest", "function", "function"},
            {"typeof navigator.sendBeacon", "function", "function"},
            {"typeof EventSource", "function", "function"},
            {"typeof WebSocket", "function", "function"},
            {"typeof Worker", "function", "function"},
            {"typeof SharedWorker", "function", "function"},
            {"typeof navigator.serviceWorker", "object", "object"},
            {"typeof RTCPeerConnection", "undefined", "function"},
            {"typeof webkitRTCPeerConnection", "undefined", "function"},
            {"typeof RTCDataChannel", "undefined", "function"},
            {"typeof WebTransport", "undefined", "undefined"},
            {"typeof WebSocketStream", "undefined", "undefined"},
            {"typeof TCPSocket", "undefined", "undefined"},
            {"typeof UDPSocket", "undefined", "undefined"},
            {"typeof PaymentRequest", "undefined", "undefined"},
            {"typeof BackgroundFetchManager", "undefined", "undefined"},
            {"typeof navigator.usb", "undefined", "undefined"},
            {"typeof webkitSpeechRecognition", "undefined", "undefined"},
            {"typeof PresentationRequest", "function", "function"},
            {"typeof navigator.joinAdInterestGroup", "undefined", "undefined"},
            {"typeof HTMLPortalElement", "undefined", "undefined"},
        };
        // clang-format on
        BrowserFixture f;
        f.runStartup();
        VisitedSite visited;
        QVERIFY(visited.listen());
        visited.setPage("/plain.html", "<title>plain</title>");
        Navigator* w = f.openWindow();
        (anonymous ? w->anonymousButton() : w->normalButton())->click();
        BrowserFixture::typeAndGo(w, visited.root().mid(7) + "/plain.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("plain"), 20000);
        QStringList expressions, expected;
        for (const Way& way : ways) {
            expressions.append(QString::fromLatin1(way.expression));
            expected.append(QString::fromLatin1(anonymous ? way.anonymousFinds : way.normalFinds));
        }
        QStringList found;
        bool answered = false;
        // In the page's own world, where its scripts look.
        w->pageView()->page()->runJavaScript("[" + expressions.join(", ") + "]", QWebEngineScript::MainWorld,
                                             [&](const QVariant& value) {
                                                 found = value.toStringList();
                                                 answered = true;
                                             });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
        QStringList wrong;
        for (int i = 0; i < expressions.size(); ++i)
            if (found.value(i) != expected.at(i))
                wrong.append(expressions.at(i) + " gives " + found.value(i) + ", not " + expected.at(i));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
    }

    // A worker registered in Normal Surf still controls the page on view when its window turns
    // anonymous: what it fetches from then on goes through the proxy. The next page is of the
    // anonymous profile, where the worker does not exist.
    void workerOfTheNormalPageAfterTheSwitch_data() {
        QTest::addColumn<bool>("switched");
        QTest::newRow("switched to Anonymous Surf") << true;
        QTest::newRow("left in Normal Surf") << false;
    }
    void workerOfTheNormalPageAfterTheSwitch() {
        QFETCH(bool, switched);
        WorkerVisit v;
        QVERIFY(v.visited.listen());
        VisitedSite& visited = v.visited;
        Navigator* w = v.openWorkerPage(false);
        QTRY_VERIFY_WITH_TIMEOUT(w->windowTitle().endsWith(" registered"), 20000);
        if (switched)
            w->anonymousButton()->click();
        const int before = visited.visits().size();
        w->pageView()->page()->runJavaScript(
            "fetch('/r/through-worker').then(function (r) { return r.text(); })"
            ".then(function (t) { document.title = 'answered ' + t; })");
        QTRY_VERIFY_WITH_TIMEOUT(w->windowTitle().startsWith("answered "), 20000);
        const QList<VisitedSite::Visit> visits = visited.visits().mid(before);
        QCOMPARE(visits.size(), 1);
        QCOMPARE(visits.first().path, QString("/r/from-worker"));
        QCOMPARE(visits.first().proxied, switched);
        if (!switched)
            return;
        // The next page belongs to the anonymous profile: no worker of Normal Surf answers there.
        BrowserFixture::typeAndGo(w, visited.root().mid(7) + "/workers.html");
        QTRY_COMPARE_WITH_TIMEOUT(
            w->windowTitle(), QString("workers undefined undefined notransport undefined refused"), 20000);
        QVERIFY(w->pageView()->page()->profile() != QWebEngineProfile::defaultProfile());
    }

    // Every site seen through the proxy shares its origin: what one site's script stores, another's
    // reads, until the anonymous visits are forgotten or the last anonymous window has closed.
    void forgettingAnonymousVisits() {
        BrowserFixture f;
        f.runStartup();
        VisitedSite siteA, siteB;
        QVERIFY(siteA.listen());
        QVERIFY(siteB.listen());
        siteA.setPage("/store.html", "<title>loading</title><script>localStorage.setItem('kept', 'secret');"
                                     "document.title = 'stored';</script>");
        siteB.setPage("/read.html", "<title>loading</title><script>document.title = 'read ' + "
                                    "(localStorage.getItem('kept') || 'nothing');</script>");
        auto go = [](Navigator* w, const VisitedSite& site, const char* path, const QString& title) {
            BrowserFixture::typeAndGo(w, site.root().mid(7) + path);
            return QTest::qWaitFor([&] { return w->windowTitle() == title; }, 20000);
        };
        Navigator* w = f.openWindow();
        w->anonymousButton()->click();
        QVERIFY(go(w, siteA, "/store.html", "stored"));
        QVERIFY(go(w, siteB, "/read.html", "read secret")); // the linking that forgetting undoes
        w->action(Navigator::Command::ForgetAnonymousVisits)->trigger();
        QVERIFY(go(w, siteB, "/read.html", "read nothing"));

        QVERIFY(go(w, siteA, "/store.html", "stored"));
        w->close();
        QTRY_VERIFY(f.context.windows().isEmpty());
        Navigator* next = f.openWindow(); // the mode of the last window closed
        QVERIFY(next->anonymousSurf);
        QVERIFY(go(next, siteB, "/read.html", "read nothing"));
    }

    void javascriptAddressesFindNoWebRtc_data() { bothModes(); }
    void javascriptAddressesFindNoWebRtc() {
        QFETCH(bool, anonymous);
        BrowserFixture f;
        f.runStartup();
        VisitedSite visited;
        QVERIFY(visited.listen());
        visited.setPage("/javascript.html", javascriptAddressPage(visited.root()));
        const bool stun = visited.listenUdp(QHostAddress(stunAddress), stunPort);
        Navigator* w = f.openWindow();
        (anonymous ? w->anonymousButton() : w->normalButton())->click();
        BrowserFixture::typeAndGo(w, visited.root() + "/javascript.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("javascript addresses"), 20000);
        // A person's click on the link in the closed shadow tree, which the page keeps from going
        // further than the document.
        QWidget* surface = w->pageView()->focusProxy();
        QVERIFY(surface);
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::qWait(1500);
        QStringList reports = paths(visited.visits()).filter(QStringLiteral("/r/js-"));
        reports.sort();
        reports.removeDuplicates();
        QStringList expected;
        if (anonymous) {
            // Where the page's own window runs it, it finds no WebRTC; the rest never runs.
            for (const char* name : {"late", "modified", "own", "scripted", "scriptnew"})
                expected.append(QStringLiteral("/r/js-%1-undefined").arg(QLatin1String(name)));
        } else {
            // Each way really runs the address, in a window with WebRTC.
            for (const char* name :
                 {"declared", "form", "late", "modified", "named", "newwindow", "own", "parsed", "reused",
                  "scripted", "scriptnew", "shadowform", "trusted", "written"})
                expected.append(QStringLiteral("/r/js-%1-function").arg(QLatin1String(name)));
        }
        QCOMPARE(reports, expected);
        if (anonymous)
            QVERIFY(visited.datagramSenders().isEmpty());
        else if (stun)
            QVERIFY(!visited.datagramSenders().isEmpty());
    }

    // Switching the mode switches the guard of the page on view at once, without reopening it.
    void switchingTheModeSwitchesTheGuard() {
        BrowserFixture f;
        f.runStartup();
        VisitedSite visited;
        QVERIFY(visited.listen());
        Navigator* w = f.openWindow();
        w->normalButton()->click();
        QVERIFY(!w->pageView()->isGuarded());
        QVERIFY(BrowserFixture::waitForPage(w));
        const QUrl shown = w->pageView()->url();
        w->anonymousButton()->click();
        QVERIFY(w->pageView()->isGuarded());
        QCOMPARE(w->pageView()->url(), shown);
        const QString fetch =
            QStringLiteral("fetch('%1/r/after-switch', {mode: 'no-cors'}); 1").arg(visited.root());
        w->pageView()->page()->runJavaScript(fetch);
        QTRY_VERIFY_WITH_TIMEOUT(visited.proxiedPaths().contains("/r/after-switch"), 20000);
        w->normalButton()->click();
        QVERIFY(!w->pageView()->isGuarded());
        w->pageView()->page()->runJavaScript(fetch);
        QTRY_COMPARE_WITH_TIMEOUT(visited.directVisits().size(), 1, 20000);
    }

    // A trusted host (here the maker's site) that sends the page elsewhere: the new address is decided
    // by the same rule as any other request, before the engine follows the redirect.
    void redirectToAnOutsideHostIsGuarded() {
        BrowserFixture f;
        f.runStartup();
        VisitedSite visited;
        QVERIFY(visited.listen());
        visited.setPage("/r/landed", "<title>landed</title>");
        SiteServer::Answer jump = SiteServer::html("moved", 302);
        jump.headers = {{"Location", (visited.root() + "/r/landed").toUtf8()}};
        f.site.setAnswer("/jump", jump);
        Navigator* w = f.openWindow();
        w->anonymousButton()->click();
        w->pageView()->navigate(f.site.root() + "/jump");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("landed"), 20000);
        QCOMPARE(visited.proxiedPaths(), QStringList{"/r/landed"});
        QVERIFY(visited.directVisits().isEmpty());
    }

    // Texts from the site that must be addresses, and are script instead, never run and are never kept.
    void scriptTextsFromTheSiteAreRefused() {
        BrowserFixture f;
        const QByteArray script = "javascript:document.title='owned';void(0)//";
        f.site.setText("/browser/eng/proxy.txt", script);
        f.site.setText("/browser/eng/pub_url.txt", script);
        f.site.setText("/browser/eng/message.txt", "News");
        f.site.setText("/browser/verif/redirecteng.txt", "data:text/html,<script>alert(1)</script>");
        f.runStartup();
        const StartupValues& v = f.context.values();
        QCOMPARE(v.proxyPrefix, Startup::builtInProxyPrefix());
        QVERIFY(v.messageUrl.isEmpty());
        QVERIFY(v.redirectPlain.isEmpty());
        QVERIFY(!f.messages->texts().contains("update complete!"));
        QVERIFY(!shiftText(readSetting("op", "proxy", QString()), proxyShiftKey, 1).contains("javascript"));

        f.site.setAnswer("/plain.html", SiteServer::html("<title>plain</title>"));
        Navigator* w = f.openWindow();
        w->pageView()->navigate(f.site.root() + "/plain.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("plain"), 20000);
        w->action(Navigator::Command::Message)->trigger();
        w->pageView()->navigate(QString::fromLatin1(script));
        w->pageView()->navigate("data:text/html,<title>owned</title>");
        // Whatever they did would be done by now: a script the page runs next comes after them.
        QVariant title;
        w->pageView()->page()->runJavaScript("document.title", [&](const QVariant& v) { title = v; });
        QTRY_VERIFY_WITH_TIMEOUT(title.isValid(), 10000);
        QCOMPARE(title.toString(), QString("plain"));
        QCOMPARE(w->pageView()->url().toString(), f.site.root() + "/plain.html");
    }

    // The user's own proxy: anonymous GO and the page's requests go through it alone, start-up never
    // replaces it with the site's prefix, and a restart keeps it.
    void ownProxyPrefix() {
        SiteServer own;
        QVERIFY(own.listen());
        VisitedSite visited;
        QVERIFY(visited.listen());
        visited.setPage("/own.html",
                        "<title>own</title><img src='" + visited.root().toUtf8() + "/r/own.png'>");
        Startup::storeOwnProxyPrefix(own.proxyPrefix()); // what --proxy-prefix does
        for (int run = 0; run < 2; ++run) {
            BrowserFixture f;
            f.runStartup();
            QCOMPARE(f.context.values().proxyPrefix, own.proxyPrefix());
            QVERIFY(f.context.values().usesOwnProxy);
            QVERIFY(f.messages->shown.isEmpty()); // the site's different proxy.txt was not taken
            Navigator* w = f.openWindow();
            w->anonymousButton()->click();
            BrowserFixture::typeAndGo(w, visited.root() + "/own.html");
            QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("own"), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(visited.proxiedPaths().count("/r/own.png") == run + 1, 20000);
            QVERIFY(f.site.requestsFor("/browser/verif/go_on_eng_free.php").isEmpty());
            for (const SiteServer::Request& r : f.site.requests())
                QVERIFY2(!r.path.contains("nph-proxy.cgi"), qPrintable(r.path));
            QVERIFY(visited.directVisits().isEmpty());
            QCOMPARE(readSetting("proxy", "own", QString()), own.proxyPrefix());
        }
        const int ownFetches = own.requests().size();
        QVERIFY(ownFetches >= 4);
        // An empty prefix goes back to the maker's proxy.
        Startup::storeOwnProxyPrefix(QString());
        QVERIFY(Startup::readOwnProxyPrefix().isEmpty());
    }
};

int main(int argc, char** argv) {
    // A network namespace of this test's own, with a veth interface for the STUN server, made before
    // the engine starts any thread or process.
    g_whyNoStun = enterOwnNetwork(stunAddress);
    g_whyNoNameServer = useOwnNameServer(LoggingNameServer::address);
    QApplication app(argc, argv);
    TestAnonymousGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_anonymousguard.moc"
