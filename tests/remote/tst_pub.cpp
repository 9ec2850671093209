/*
 * Opens addresses in browser windows served by a local test site and checks when the support
 * window appears, what it loads, and where the message menu leads. Addresses go in through
 * countOne, and the running count lives in the "op"/"puba" setting, which outlasts a single test
 * and so is cleared by deleting the settings file beforehand. Results are read from the fixture's
 * context, from the requests the site recorded and from the messages collected in place of real
 * boxes. Page loads are asynchronous, so checks on them poll with a time limit.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/callpoints.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "dialogs/frmopenurl.h"
#include "recordingmessages.h"
#include "remote/pub.h"
#include "settings/settings.h"

namespace {
const QString BannerPath = QStringLiteral("/browser/pub_route.html");

// One counted address, by GO or through the open-URL dialog.
void countOne(BrowserFixture& f, Navigator* w, bool viaDialog, const QString& address) {
    // A failed QVERIFY in here returns from this helper alone; the calling test goes on to its own
    // checks.
    if (viaDialog) {
        w->XP_Click(Navigator::MenuOpenUrl);
        auto* dialog = qobject_cast<frmOpenURL*>(f.context.frmOpenURL.data());
        QVERIFY(dialog);
        dialog->Text1->setText(address);
        dialog->Command1->click();
    } else {
        w->Adresse->setEditText(address);
        w->Acces->click();
    }
}
} // namespace

class TestSupportWindow : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before each test function and each data row, so thirtyOneInARow starts
    // without a stored count.
    void init() { QFile::remove(SettingsFilePath()); }

    // The 31st counted address shows the support window; the 30th does not.
    void everyThirtyFirstAddress_data() {
        QTest::addColumn<bool>("viaDialog");
        QTest::addColumn<QString>("storedCount");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("countAfter");
        // With "29" stored, one more address makes 30 and nothing is shown; with "30" stored, the
        // next is the 31st, which shows the window and sets the count back to "0".
        QTest::newRow("GO, 30th") << false << "29" << false << "30";
        QTest::newRow("GO, 31st") << false << "30" << true << "0";
        QTest::newRow("open-URL, 30th") << true << "29" << false << "30";
        QTest::newRow("open-URL, 31st") << true << "30" << true << "0";
    }
    void everyThirtyFirstAddress() {
        QFETCH(bool, viaDialog);
        QFETCH(QString, storedCount);
        QFETCH(bool, shown);
        QFETCH(QString, countAfter);
        // Stored before the fixture and its window exist, so the count is in place whenever it is
        // read.
        WriteSetting("op", "puba", storedCount);
        BrowserFixture f;
        Navigator* w = f.openWindow();
        countOne(f, w, viaDialog, f.site.root() + "/browser/");
        QCOMPARE(ReadSetting("op", "puba", ""), countAfter);
        QCOMPARE(bool(f.context.pub), shown);
        // The rows for the 30th address end here, as there is no window to inspect.
        if (!shown)
            return;
        auto* window = qobject_cast<pub*>(f.context.pub.data());
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Support Varlo Navigator"));
        QVERIFY(window->Label1->text().startsWith(
            "Thank you for using Varlo Navigator. Please click on the banner"));
        QCOMPARE(window->Label2->text(), QString("Thank you for your help."));
        // The request reaching the site and the view taking on the address are separate events, so
        // each is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor(BannerPath).size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window->pubbrw->url().toString(), f.site.root() + BannerPath, 20000);
    }

    // Thirty-one addresses in a row from a fresh count: one showing, at the last.
    void thirtyOneInARow() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        for (int i = 1; i <= 31; ++i) {
            // Odd turns use GO and even turns the dialog, which proves that both feed one count;
            // the 31st goes through GO.
            countOne(f, w, i % 2 == 0, f.site.root() + QStringLiteral("/browser/n%1/").arg(i));
            QCOMPARE(bool(f.context.pub), i == 31);
        }
        QCOMPARE(ReadSetting("op", "puba", ""), QString("0"));
    }

    // Shown again while open: brought forward, the banner is not loaded again.
    void showingAgainBringsItForward() {
        BrowserFixture f;
        ShowSupportWindow(f.context);
        // The guarded pointer turns null when the window is deleted, which the check after close()
        // relies on.
        QPointer<pub> window = qobject_cast<pub*>(f.context.pub.data());
        QVERIFY(window);
        QSignalSpy loaded(window->pubbrw, &PageView::DownloadComplete);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(f.site.requestsFor(BannerPath).size(), 1);
        // Created after the first load has completed, so a start it records can come only from the
        // second showing.
        QSignalSpy loads(window->pubbrw, &QWebEngineView::loadStarted);
        ShowSupportWindow(f.context);
        QCOMPARE(f.context.pub.data(), window.data());
        QVERIFY(window->isVisible());
        // wait() returns false on timeout, so passing takes a full second without a new load.
        QVERIFY(!loads.wait(1000));
        QCOMPARE(f.site.requestsFor(BannerPath).size(), 1);

        // Closed, it is made afresh and loads the banner again.
        window->close();
        // Polled, because the window may be deleted later from the event loop.
        QTRY_VERIFY(!window);
        ShowSupportWindow(f.context);
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor(BannerPath).size(), 2, 20000);
    }

    // The message title opens the advert address directly, in the window whose menu was used.
    void messageOpensItsAddressDirectly() {
        BrowserFixture f;
        f.context.values.MessageText = "Today's news";
        f.context.values.MessageUrl = f.site.root() + "/browser/eng/message.html";
        // The redirect page and the proxy prefix both point into the test site, so a wrong route
        // would leave a request there.
        f.context.values.AnonRedirectUrl = f.site.root() + "/browser/verif/go_on_eng_free.php?OU=";
        f.context.values.ProxyPrefix = f.site.proxyPrefix();
        Navigator* first = f.openWindow();
        // Both windows finish their first page before the menu is used, so a late start-up load
        // cannot replace the address under test.
        QVERIFY(BrowserFixture::waitForPage(first));
        Navigator* second = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(second));
        second->Option1->click(); // anonymous: still not through the proxy
        second->XP_Click(Navigator::MenuMessage);
        QTRY_COMPARE_WITH_TIMEOUT(second->Browser->url().toString(), f.context.values.MessageUrl, 20000);
        QCOMPARE(f.site.requestsFor("/browser/eng/message.html").size(), 1);
        QVERIFY(f.site.requestsFor("/browser/verif/go_on_eng_free.php").isEmpty());
        QVERIFY(first->Browser->url().toString() != f.context.values.MessageUrl);
        QVERIFY(f.messages->shown.isEmpty());
    }

    void noMessageSaysSo() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        w->XP_Click(Navigator::MenuMessage);
        // Comparing the whole list also proves that exactly one message was shown.
        QCOMPARE(f.messages->texts(), QStringList{"no new message received"});
        QCOMPARE(f.messages->shown.first().title, QString("Message..."));
        QCOMPARE(f.messages->shown.first().icon, Messages::Icon::Information);
    }
};

QTEST_MAIN(TestSupportWindow)
#include "tst_pub.moc"
