/*
 * Checks the support window, which appears at the 31st counted address, and the Message command of
 * the main window. Addresses are counted through GO or the open-URL dialog, and the count is
 * compared both in the shared context and in the stored setting. The local site's request log
 * shows whether the banner or the message page was really fetched, and how often. The settings
 * file is removed before each test, so a starting count has to be written before the fixture is
 * built.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "core/windowlaunchers.h"
#include "dialogs/openurldialog.h"
#include "dialogs/supportwindow.h"
#include "recordingmessages.h"
#include "settings/settings.h"

namespace {
const QString bannerPath = QStringLiteral("/browser/pub_route.html");

// One counted address, by GO or through the open-URL dialog.
void countOne(BrowserFixture& f, Navigator* w, bool viaDialog, const QString& address) {
    if (viaDialog) {
        w->action(Navigator::Command::OpenUrl)->trigger();
        auto* dialog = qobject_cast<OpenUrlDialog*>(f.context.openUrlDialog.data());
        // A failed check here only leaves this helper; the calling test goes on until one of its
        // own checks fails.
        QVERIFY(dialog);
        dialog->addressField->setText(address);
        dialog->okButton->click();
    } else {
        BrowserFixture::typeAndGo(w, address);
    }
}
} // namespace

class TestSupportWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test and every data row, so a count left by one row cannot shift the next.
    void init() { QFile::remove(settingsFilePath()); }

    // The 31st counted address shows the support window; the 30th does not.
    void everyThirtyFirstAddress_data() {
        QTest::addColumn<bool>("viaDialog");
        QTest::addColumn<QString>("storedCount");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("countAfter");
        // clang-format off
        QTest::newRow("GO, 30th") << false << "29" << false << "30";
        // With 30 stored, the next address is the 31st: the window shows and the count starts
        // again at 0. With 29 stored, the count only reaches 30 and nothing shows.
        QTest::newRow("GO, 31st") << false << "30" << true << "0";
        QTest::newRow("open-URL, 30th") << true << "29" << false << "30";
        QTest::newRow("open-URL, 31st") << true << "30" << true << "0";
        // clang-format on
    }
    void everyThirtyFirstAddress() {
        QFETCH(bool, viaDialog);
        QFETCH(QString, storedCount);
        QFETCH(bool, shown);
        QFETCH(QString, countAfter);
        writeSetting("op", "puba", storedCount);
        BrowserFixture f;
        Navigator* w = f.openWindow();
        countOne(f, w, viaDialog, f.site.root() + "/browser/");
        // Kept in memory at once, stored a moment later.
        QCOMPARE(f.context.navigationCount.value(), countAfter.toInt());
        // The setting is written with a delay, so it is polled, while the value in memory above is
        // compared at once.
        QTRY_COMPARE(readSetting("op", "puba", ""), countAfter);
        QCOMPARE(bool(f.context.supportWindow), shown);
        // The rows for the 30th address end here, as they have no window to look at.
        if (!shown)
            return;
        auto* window = qobject_cast<SupportWindow*>(f.context.supportWindow.data());
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Support Varlo Navigator"));
        QVERIFY(window->introLabel->text().startsWith(
            "Thank you for using Varlo Navigator. Please click on the banner"));
        QCOMPARE(window->thanksLabel->text(), QString("Thank you for your help."));
        // The request is awaited first and the view's address after it, since the view may still
        // be loading when the site has already been asked.
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor(bannerPath).size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window->bannerView->url().toString(), f.site.root() + bannerPath, 20000);
    }

    // Thirty-one addresses in a row from a fresh count: one showing, at the last.
    void thirtyOneInARow() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        for (int i = 1; i <= 31; ++i) {
            // Odd numbers go by GO and even ones through the dialog, which shows that both ways
            // feed the same count. A separate count for each would stand at 16 and 15 after the
            // last address, and no window would appear.
            countOne(f, w, i % 2 == 0, f.site.root() + QStringLiteral("/browser/n%1/").arg(i));
            QCOMPARE(bool(f.context.supportWindow), i == 31);
        }
        QTRY_COMPARE(readSetting("op", "puba", ""), QString("0"));
    }

    // Shown again while open: brought forward, the banner is not loaded again.
    void showingAgainBringsItForward() {
        BrowserFixture f;
        showSupportWindow(f.context);
        QPointer<SupportWindow> window = qobject_cast<SupportWindow*>(f.context.supportWindow.data());
        QVERIFY(window);
        QSignalSpy loaded(window->bannerView, &PageView::pageLoadFinished);
        // The first load must be over before the next spy is made; a loadStarted seen after that
        // can then only come from a second load.
        QVERIFY(loaded.wait(20000));
        QCOMPARE(f.site.requestsFor(bannerPath).size(), 1);
        QSignalSpy loads(window->bannerView, &QWebEngineView::loadStarted);
        showSupportWindow(f.context);
        QCOMPARE(f.context.supportWindow.data(), window.data());
        QVERIFY(window->isVisible());
        // Waits a full second for a load that must not start, so this test takes at least that
        // long when it passes.
        QVERIFY(!loads.wait(1000));
        QCOMPARE(f.site.requestsFor(bannerPath).size(), 1);

        // Closed, it is made afresh and loads the banner again.
        window->close();
        // Closing has to delete the window and not just hide it; the QPointer turns null when that
        // happens.
        QTRY_VERIFY(!window);
        showSupportWindow(f.context);
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor(bannerPath).size(), 2, 20000);
    }

    // The message title opens the advert address directly, in the window whose menu was used.
    void messageOpensItsAddressDirectly() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) { v.messageText = "Today's news"; });
        f.changeValues([&](StartupValues& v) { v.messageUrl = f.site.root() + "/browser/eng/message.html"; });
        // The redirect and proxy addresses both point at the local site, so a detour through the
        // redirect would appear in its request log.
        f.changeValues([&](StartupValues& v) {
            v.anonRedirectUrl = f.site.root() + "/browser/verif/go_on_eng_free.php?OU=";
        });
        f.changeValues([&](StartupValues& v) { v.proxyPrefix = f.site.proxyPrefix(); });
        Navigator* first = f.openWindow();
        // Each start page is left to finish first, so its load cannot be mixed up with the one the
        // Message command starts.
        QVERIFY(BrowserFixture::waitForPage(first));
        Navigator* second = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(second));
        second->anonymousButton()->click(); // anonymous: still not through the proxy
        second->action(Navigator::Command::Message)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(second->pageView()->url().toString(), f.context.values().messageUrl, 20000);
        QCOMPARE(f.site.requestsFor("/browser/eng/message.html").size(), 1);
        QVERIFY(f.site.requestsFor("/browser/verif/go_on_eng_free.php").isEmpty());
        // The first window must stay where it was, since the menu of the second one was used.
        QVERIFY(first->pageView()->url().toString() != f.context.values().messageUrl);
        QVERIFY(f.messages->shown.isEmpty());
    }

    // The fixture's values hold no message unless a test sets one. The notice is caught by the
    // recording messages object, so its text, title and icon can be compared.
    void noMessageSaysSo() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        w->action(Navigator::Command::Message)->trigger();
        QCOMPARE(f.messages->texts(), QStringList{"no new message received"});
        QCOMPARE(f.messages->shown.first().title, QString("Message..."));
        QCOMPARE(f.messages->shown.first().icon, Messages::Icon::Information);
    }
};

QTEST_MAIN(TestSupportWindow)
#include "tst_supportwindow.moc"
