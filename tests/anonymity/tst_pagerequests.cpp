// What an anonymous window shows of its page's requests, end to end in the real engine against the
// loopback stand-in: the counts on the status bar's indicator and for screen readers, the list of what
// was blocked or refused, a new navigation starting from zero, Normal Surf showing nothing, and the
// counts of a page that floods the guard with requests.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "anonymity/requesttally.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "dialogs/pagerequestswindow.h"
#include "testprofile.h"
#include "visitedsite.h"

namespace {
// A page of the visited site with five parts there (a style sheet, a script, three images), which the
// guard sends through the proxy, a WebSocket to another place and a WebRTC attempt, which it stops.
// Its icon is in the page, so that the engine asks for none.
QByteArray countedPage(const QString& site, quint16 otherPort) {
    return QStringLiteral(
               "<!doctype html><html><head><title>loading</title><link rel=\"icon\" href=\"data:,\">\n"
               "<link rel=\"stylesheet\" href=\"SITE/r/a.css\"><script src=\"SITE/r/a.js\"></script>\n"
               "</head><body><img src=\"SITE/r/1.png\"><img src=\"SITE/r/2.png\"><img src=\"SITE/r/3.png\">\n"
               "<script>\n"
               "try { new WebSocket(\"ws://127.0.0.1:OTHER/socket\"); } catch (e) {}\n"
               "try { new RTCPeerConnection({ iceServers: [] }); } catch (e) {}\n"
               "window.addEventListener(\"load\", function () { document.title = \"counted\"; });\n"
               "</script></body></html>")
        .replace(QStringLiteral("SITE"), site)
        .replace(QStringLiteral("OTHER"), QString::number(otherPort))
        .toUtf8();
}

// Two images of the visited site, nothing stopped.
QByteArray plainPage(const QString& site) {
    return QStringLiteral("<!doctype html><html><head><title>plain</title><link rel=\"icon\" href=\"data:,\">"
                          "</head><body><img src=\"SITE/r/4.png\"><img src=\"SITE/r/5.png\"></body></html>")
        .replace(QStringLiteral("SITE"), site)
        .toUtf8();
}

// Asks the visited site for count addresses in one loop, all at once; the title tells when every
// answer has come.
QByteArray floodPage(const QString& site, int count) {
    return QStringLiteral(
               "<!doctype html><html><head><title>loading</title><link rel=\"icon\" href=\"data:,\">"
               "</head><body><script>\n"
               "var asks = [];\n"
               "for (var i = 0; i < COUNT; ++i)\n"
               "    asks.push(fetch(\"SITE/r/flood-\" + i, { mode: \"no-cors\" }).catch(function () {}));\n"
               "Promise.all(asks).then(function () { document.title = \"flooded\"; });\n"
               "</script></body></html>")
        .replace(QStringLiteral("SITE"), site)
        .replace(QStringLiteral("COUNT"), QString::number(count))
        .toUtf8();
}

Navigator* anonymousWindow(BrowserFixture& f) {
    Navigator* w = f.openWindow();
    w->anonymousButton()->click();
    return w;
}

// The README's pictures of a window with the indicator, when asked for (VARLO_LAYOUT_SHOTS=folder).
void shoot(QWidget* window, const QString& name) {
    if (const QString folder = qEnvironmentVariable("VARLO_LAYOUT_SHOTS"); !folder.isEmpty())
        window->grab().save(QStringLiteral("%1/%2.png").arg(folder, name));
}

QStringList column(const QTreeWidget* list, int index) {
    QStringList found;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        found << list->topLevelItem(i)->text(index);
    return found;
}
} // namespace

class TestPageRequests : public QObject {
    Q_OBJECT
private slots:
    void init() { TestProfile::forgetStoredState(); }

    // Two anonymous windows at once, each counting its own page; the list names what was stopped; the
    // next navigation starts from zero.
    void anonymousWindowsCountTheirPages() {
        BrowserFixture f;
        f.runStartup();
        VisitedSite visited;
        QVERIFY(visited.listen());
        VisitedSite other; // the WebSocket's place, which nothing may reach
        QVERIFY(other.listen());
        const quint16 otherPort = other.root().section(':', -1).toUShort();
        visited.setPage("/counted.html", countedPage(visited.root(), otherPort));
        visited.setPage("/plain.html", plainPage(visited.root()));
        visited.setPage("/r/a.js", "var a = 1;");

        Navigator* first = anonymousWindow(f);
        Navigator* second = anonymousWindow(f);
        QToolButton* indicator = first->requestsIndicator();
        QVERIFY(indicator->isVisible());
        BrowserFixture::typeAndGo(first, visited.root() + "/counted.html");
        BrowserFixture::typeAndGo(second, visited.root() + "/plain.html");
        QTRY_COMPARE_WITH_TIMEOUT(first->windowTitle(), QString("counted"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(second->windowTitle(), QString("plain"), 20000);

        // The redirect page, the proxied page and its five parts; the WebSocket and WebRTC. The window
        // of the normal size shows the short form; a wider one says it in words.
        QTRY_COMPARE_WITH_TIMEOUT(indicator->text(), QString("7 \u00b7 2"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(second->requestsIndicator()->text(), QString("4 \u00b7 0"), 5000);
        QCOMPARE(indicator->accessibleName(),
                 QString("Requests of this page: 7 through the proxy, 2 blocked"));
        QCOMPARE(first->size(), QSize(533, 333));
        shoot(first, "requests-533x333");
        first->resize(1280, 800);
        QTRY_COMPARE_WITH_TIMEOUT(indicator->text(), QString("7 via proxy \u00b7 2 blocked"), 5000);
        shoot(first, "requests-1280x800");
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(indicator);
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), indicator->accessibleName());
        QVERIFY(other.visits().isEmpty());
        const RequestTally& tally = first->pageView()->requestTally();
        QCOMPARE(tally.reroutedByKind(),
                 (QMap<QString, int>{{"image", 3}, {"script", 1}, {"style sheet", 1}}));

        // A click on the indicator lists the two, newest first, with why.
        indicator->click();
        PageRequestsWindow* list = first->pageRequestsWindow();
        QVERIFY(list && list->isVisible());
        shoot(list, "requests-list");
        QCOMPARE(list->stopList()->topLevelItemCount(), 2);
        const QStringList kinds = column(list->stopList(), 0);
        QCOMPARE(QSet<QString>(kinds.begin(), kinds.end()), (QSet<QString>{"WebSocket", "WebRTC"}));
        const QStringList addresses = column(list->stopList(), 1);
        QVERIFY2(addresses.contains(QStringLiteral("ws://127.0.0.1:%1/socket").arg(otherPort)),
                 qPrintable(addresses.join(' ')));
        // The refused session's page is shown as the address box shows it, not by the proxy's address.
        QVERIFY2(addresses.contains(visited.root().mid(7) + "/counted.html"),
                 qPrintable(addresses.join(" ")));
        for (const QString& why : column(list->stopList(), 2))
            QVERIFY(!why.isEmpty());
        QVERIFY(list->reroutedLabel()->text().contains("3 image"));
        list->copyButton()->click();
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY2(copied.startsWith("Requests of this page: 7 through the proxy, 2 blocked\n"),
                 qPrintable(copied));
        QVERIFY(copied.contains(QStringLiteral("WebSocket\tws://127.0.0.1:%1/socket\t").arg(otherPort)));
        QVERIFY(copied.contains("3\timage\n"));
        // The Tools menu's entry opens the same list.
        list->close();
        QVERIFY(first->action(Navigator::Command::PageRequests)->isEnabled());
        first->action(Navigator::Command::PageRequests)->trigger();
        QVERIFY(first->pageRequestsWindow() && first->pageRequestsWindow()->isVisible());

        // The next page counts from zero, and the open list follows it.
        BrowserFixture::typeAndGo(first, visited.root() + "/plain.html");
        QTRY_COMPARE_WITH_TIMEOUT(first->windowTitle(), QString("plain"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(indicator->text(), QString("4 via proxy \u00b7 0 blocked"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(first->pageRequestsWindow()->stopList()->topLevelItemCount(), 0, 5000);
        QCOMPARE(first->pageRequestsWindow()->summaryLabel()->text(),
                 QString("Requests of this page: 4 through the proxy, 0 blocked"));

        // Normal Surf shows nothing, and the list goes with Anonymous Surf.
        first->normalButton()->click();
        QVERIFY(!indicator->isVisible());
        QVERIFY(!first->action(Navigator::Command::PageRequests)->isEnabled());
        QVERIFY(!first->pageRequestsWindow() || !first->pageRequestsWindow()->isVisible());
    }

    // A page of a Normal Surf window counts nothing and shows no indicator.
    void normalSurfShowsNothing() {
        BrowserFixture f;
        f.runStartup();
        VisitedSite visited;
        QVERIFY(visited.listen());
        visited.setPage("/plain.html", plainPage(visited.root()));
        Navigator* w = f.openWindow();
        w->normalButton()->click();
        BrowserFixture::typeAndGo(w, visited.root() + "/plain.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("plain"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(paths(visited).size(), 3, 5000);
        QVERIFY(!w->requestsIndicator()->isVisible());
        QCOMPARE(w->pageView()->requestTally().throughProxy(), 0);
        QCOMPARE(w->pageView()->requestTally().stopped(), 0);
        QVERIFY(!w->action(Navigator::Command::PageRequests)->isEnabled());
    }

    // Ten thousand requests of one page, asked for in one loop: every one is counted, once.
    void aFloodIsCountedRight() {
        constexpr int count = 10000;
        BrowserFixture f;
        f.runStartup();
        VisitedSite visited;
        QVERIFY(visited.listen());
        visited.setPage("/flood.html", floodPage(visited.root(), count));
        Navigator* w = anonymousWindow(f);
        BrowserFixture::typeAndGo(w, visited.root() + "/flood.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("flooded"), 240000);
        const RequestTally& tally = w->pageView()->requestTally();
        QCOMPARE(tally.reroutedByKind().value("fetch"), count);
        QCOMPARE(tally.throughProxy(), count + 2); // and the redirect page and the page itself
        QCOMPARE(tally.stopped(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(
            w->requestsIndicator()->accessibleName(),
            QStringLiteral("Requests of this page: %1 through the proxy, 0 blocked").arg(count + 2), 5000);
    }

private:
    static QStringList paths(const VisitedSite& site) {
        QStringList found;
        for (const VisitedSite::Visit& visit : site.visits())
            found << visit.path;
        return found;
    }
};

QTEST_MAIN(TestPageRequests)
#include "tst_pagerequests.moc"
