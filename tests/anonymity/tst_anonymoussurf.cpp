#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QUrlQuery>
#include <QtTest>

#include "anonymity/proxyaddressing.h"
#include "browser/addressbar.h"
#include "browser/menubar.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "core/appcontext.h"
#include "recordingmessages.h"
#include "settings/preferences.h"
#include "settings/settings.h"

namespace {
const QByteArray targetPage = "<html><head><title>Target page</title></head><body>hello</body></html>";

// Undoes the percent-encoding of the OU parameter. An address holding "q=a&b=c" comes back whole
// only if its "&" was sent as %26; a bare "&" would end the value at "q=a". A missing OU gives an
// empty string.
QString decodedOu(const SiteServer::Request& request) {
    return QUrlQuery(request.query).queryItemValue("OU", QUrl::FullyDecoded);
}
} // namespace

class TestAnonymousSurf : public QObject {
    Q_OBJECT
private:
    // The browser, started against the stand-in site, and a second stand-in as the site visited.
    struct Surf {
        BrowserFixture f;
        SiteServer target;
        Navigator* w = nullptr;
        Surf() {
            // Settings are written before runStartup() and before the window is opened, so both
            // work with the stored value.
            writeSetting("op", "paub", "False");
            f.runStartup();
            target.listen();
            target.setAnswer("/some/page.html", SiteServer::html(targetPage));
            w = f.openWindow();
        }
        // Has no scheme, as a user would type it, and two query parameters, so that lost encoding
        // on the way through the redirect page shows up as a missing "b=c".
        QString typed() const {
            return QStringLiteral("127.0.0.1:%1/some/page.html?q=a&b=c").arg(target.port());
        }
        void go(const QString& text) { BrowserFixture::typeAndGo(w, text); }
    };

private slots:
    // Qt Test calls this before each test function, so no history or setting carries over from one
    // test to the next.
    void init() {
        QFile::remove(settingsFilePath());
        QFile::remove(AppContext::historyFileName());
    }

    void anonymousGoTravelsThroughRedirectAndProxy() {
        Surf s;
        s.w->anonymousButton()->click();
        QCOMPARE(s.w->panelText(Navigator::StatusPanel::Mode), QString("Anonymous Surfing Enabled"));
        s.go(s.typed());
        QTRY_COMPARE_WITH_TIMEOUT(s.w->windowTitle(), QString("Target page"), 20000);
        // The box must show the typed text although the view itself stands at an address under the
        // proxy prefix, as checked below.
        QTRY_COMPARE_WITH_TIMEOUT(s.w->addressBar()->box()->currentText(), s.typed(), 5000);

        const auto redirects = s.f.site.requestsFor("/browser/verif/go_on_eng_free.php");
        QCOMPARE(redirects.size(), 1);
        QCOMPARE(decodedOu(redirects.first()), s.typed());
        QVERIFY(s.w->pageView()->currentAddress().startsWith(s.f.context.values().proxyPrefix));
        // The visited site hears only from the proxy.
        const auto visits = s.target.requestsFor("/some/page.html");
        QCOMPARE(visits.size(), 1);
        QCOMPARE(visits.first().query, QString("q=a&b=c"));
        // The engine's own requests carry "QtWebEngine" in their user agent, so its absence shows
        // that the page was fetched by something else. The normal mode tests check the opposite.
        QVERIFY(!visits.first().userAgent.contains("QtWebEngine"));
        QCOMPARE(s.f.context.history.navigationHistory.at(0), s.typed());
        // One GO adds one entry; the redirect and proxy addresses passed on the way add none.
        QCOMPARE(s.w->addressBar()->box()->count(), 1);
        QCOMPARE(s.w->shownDocument.title, QString("Target page"));
    }

    void anonymousGoDropsEveryHttpScheme() {
        Surf s;
        s.w->anonymousButton()->click();
        const QString typed =
            QStringLiteral("HTTP://127.0.0.1:%1/some/page.html?next=http://x").arg(s.target.port());
        s.go(typed);
        // A failed comparison returns from the test, so first() below is never called on an empty
        // list.
        QTRY_COMPARE_WITH_TIMEOUT(s.f.site.requestsFor("/browser/verif/go_on_eng_free.php").size(), 1, 20000);
        QCOMPARE(decodedOu(s.f.site.requestsFor("/browser/verif/go_on_eng_free.php").first()),
                 QStringLiteral("127.0.0.1:%1/some/page.html?next=x").arg(s.target.port()));
        // The box and the history keep what was typed.
        QCOMPARE(s.f.context.history.navigationHistory.at(0), typed);
    }

    void normalGoOpensTheTextDirectly() {
        Surf s;
        QVERIFY(s.w->normalButton()->isChecked());
        s.go(s.typed());
        QTRY_COMPARE_WITH_TIMEOUT(s.w->windowTitle(), QString("Target page"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(s.w->addressBar()->box()->currentText(), s.typed(), 5000);
        QVERIFY(s.f.site.requestsFor("/browser/verif/go_on_eng_free.php").isEmpty());
        QCOMPARE(s.target.requestsFor("/some/page.html").size(), 1);
        QVERIFY(s.target.requestsFor("/some/page.html").first().userAgent.contains("QtWebEngine"));
        QTRY_COMPARE_WITH_TIMEOUT(s.w->panelText(Navigator::StatusPanel::Progress), QString(" Complete."),
                                  5000); // the title may come first
    }

    void captionShowsBlockedPopups() {
        // Has to come before Surf, whose constructor runs the start-up and opens the window that
        // should begin with popups blocked.
        writeSetting("op", "popup", "False");
        Surf s;
        s.go(s.typed());
        QTRY_COMPARE_WITH_TIMEOUT(s.w->windowTitle(), QString("Target page  (Without Popups)"), 20000);
        // Unblocking removes the suffix at once.
        s.w->action(Navigator::Command::BlockPopups)->trigger();
        QCOMPARE(s.w->windowTitle(), QString("Target page"));
        QCOMPARE(s.w->panelText(Navigator::StatusPanel::Popups), QString("Authorize Popups"));
    }

    void switchingModeLeavesThePageInPlace() {
        Surf s;
        s.w->anonymousButton()->click();
        s.go(s.typed());
        QTRY_COMPARE_WITH_TIMEOUT(s.w->windowTitle(), QString("Target page"), 20000);
        const QString location = s.w->pageView()->currentAddress();
        // Changing the mode must not load anything: the address stays as it was, and only the next
        // GO takes the direct route.
        s.w->normalButton()->click();
        QCOMPARE(s.w->panelText(Navigator::StatusPanel::Mode), QString("Anonymous Surfing Disabled"));
        QCOMPARE(s.w->pageView()->currentAddress(), location);
        s.go(s.typed());
        // The title is already "Target page", so it can't signal the second load. The visit count
        // can: one through the proxy, then one direct.
        QTRY_COMPARE_WITH_TIMEOUT(s.target.requestsFor("/some/page.html").size(), 2, 20000);
        QVERIFY(s.target.requestsFor("/some/page.html").last().userAgent.contains("QtWebEngine"));
    }

    // 22 GOs from an empty history: the 22nd address goes to slot 0; the file reads back the same.
    void historyRingAndFile() {
        Surf s;
        for (int i = 1; i <= 22; ++i)
            s.go(QStringLiteral("127.0.0.1:%1/n%2").arg(s.target.port()).arg(i));
        const HistoryList& h = s.f.context.history;
        QCOMPARE(h.navigationHistory.at(0), QStringLiteral("127.0.0.1:%1/n22").arg(s.target.port()));
        // Slot 1 still holds the second address, so the 22nd GO overwrote only the oldest entry,
        // n1, and the ring has 21 slots.
        QCOMPARE(h.navigationHistory.at(1), QStringLiteral("127.0.0.1:%1/n2").arg(s.target.port()));
        // The drop-down list of the open window doesn't wrap with the ring: it keeps all 22
        // addresses, n1 included.
        QCOMPARE(s.w->addressBar()->box()->count(), 22);
        QTRY_COMPARE(readSetting("op", "puba", ""), QString("22"));
        // A copy, because h refers to the live list. The file is then loaded into a separate
        // HistoryList, so the match can't come from memory.
        const QStringList before = h.navigationHistory;
        s.w->close();
        HistoryList back;
        QVERIFY(back.load(AppContext::historyFileName()));
        QCOMPARE(back.navigationHistory, before);

        // A new window lists the recorded slots in its drop-down list.
        s.f.context.history.historyIndex = 3;
        // The number of entries follows historyIndex, here 3, even though all the slots were
        // filled above.
        Navigator* next = s.f.openWindow();
        QCOMPARE(next->addressBar()->box()->count(), 3);
    }

    void historyPageAndDelete() {
        Surf s;
        s.go(s.typed());
        QTRY_COMPARE_WITH_TIMEOUT(s.w->windowTitle(), QString("Target page"), 20000);
        s.target.setAnswer("/second", SiteServer::html("<title>Second</title>"));
        s.go(QStringLiteral("127.0.0.1:%1/second").arg(s.target.port()));
        QTRY_COMPARE_WITH_TIMEOUT(s.w->windowTitle(), QString("Second"), 20000);

        s.w->action(Navigator::Command::ShowHistory)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(s.w->windowTitle(), QString("Historique"), 20000);
        QCOMPARE(s.w->addressBar()->box()->currentText(), QString("History of navigation"));
        QVERIFY(QFile::exists(AppContext::historyPagePath()));
        QCOMPARE(s.w->shownDocument.title, QString("Second")); // the history page is not an ordinary page

        s.w->action(Navigator::Command::DeleteHistory)->trigger();
        QCOMPARE(s.f.messages->shown.last().text,
                 QString("Changes will take effect on the next start of Varlo Navigator"));
        QCOMPARE(s.f.messages->shown.last().title, QString("History..."));
        QCOMPARE(s.f.context.history.historyIndex, 0);
        s.w->action(Navigator::Command::ShowHistory)->trigger();
        // Read straight after the trigger without waiting, so the action has to write the page
        // before it returns.
        QFile page(AppContext::historyPagePath());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray rows = page.readAll();
        // Deleting blanks the two visited addresses but leaves their rows: two rows remain, each
        // with an empty link.
        QCOMPARE(rows.count("<tr>"), 2);
        QCOMPARE(rows.count("<a href=\"\"></a>"), 2);
    }

    // A cookie that holds markup shows as text: no script of a web site runs in our page.
    void cookiesPageShowsCookieAsText() {
        Surf s;
        s.target.setAnswer(
            "/cookie.html",
            SiteServer::html("<html><head><title>Cookie page</title><script>document.cookie = "
                             "\"evil=<img src=x onerror=document.title='pwned'>\";</script></head></html>"));
        s.go(QStringLiteral("127.0.0.1:%1/cookie.html").arg(s.target.port()));
        QTRY_COMPARE_WITH_TIMEOUT(s.w->windowTitle(), QString("Cookie page"), 20000);
        s.w->action(Navigator::Command::Cookies)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(s.w->windowTitle(), QString("Cookies"), 20000);
        QCOMPARE(s.w->addressBar()->box()->currentText(), QString("Cookies information"));
        QCOMPARE(s.w->shownDocument.title, QString("Cookie page"));
        // The stored document keeps the cookie raw; the escaping shows in the page file checked
        // next.
        QVERIFY(s.w->shownDocument.cookie.contains("<img"));
        QFile page(AppContext::cookiesPagePath());
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.readAll().contains("evil=&lt;img src=x onerror=document.title='pwned'&gt;"));
        // Gives a broken image time to fire its onerror handler. Had the markup become live, the
        // title read below would be "pwned" instead of empty.
        QTest::qWait(500);
        QCOMPARE(s.w->pageView()->readDocument().title, QString());
    }

    // Words typed in the box are a search: GO opens the engine's page for them by the road of the
    // window's mode (through the redirect page and the proxy when anonymous); the box and the history
    // keep the words.
    void wordsAreASearch_data() {
        QTest::addColumn<bool>("anonymous");
        QTest::newRow("Normal Surf") << false;
        QTest::newRow("Anonymous Surf") << true;
    }
    void wordsAreASearch() {
        QFETCH(bool, anonymous);
        Surf s;
        writeSetting("search", "engine", s.target.root() + "/search?q=%s");
        s.w->applyPreferences(Preferences::read(), false); // as the preferences window does
        s.target.setAnswer("/search", SiteServer::html("<title>Results</title>"));
        (anonymous ? s.w->anonymousButton() : s.w->normalButton())->click();
        s.go("cheap flights paris");
        QTRY_COMPARE_WITH_TIMEOUT(s.w->windowTitle(), QString("Results"), 20000);
        const auto asked = s.target.requestsFor("/search");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().query, QString("q=cheap%20flights%20paris"));
        QCOMPARE(s.f.context.history.navigationHistory.at(0), QString("cheap flights paris"));
        QCOMPARE(s.f.site.requestsFor("/browser/verif/go_on_eng_free.php").size(), anonymous ? 1 : 0);
    }
};

// Supplies main() with an application object, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAnonymousSurf)
#include "tst_anonymoussurf.moc"
