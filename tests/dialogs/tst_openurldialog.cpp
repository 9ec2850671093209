#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "browser/addressbar.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "dialogs/openurldialog.h"
#include "settings/settings.h"

namespace {
// The values start-up would have set, pointed at the stand-in.
void setAnonymousAddresses(BrowserFixture& f) {
    f.changeValues([&](StartupValues& v) {
        v.anonRedirectUrl = f.site.root() + "/browser/verif/go_on_eng_free.php?OU=";
    });
    f.changeValues([&](StartupValues& v) { v.proxyPrefix = f.site.proxyPrefix(); });
    f.changeValues(
        [&](StartupValues& v) { v.oldProxyPrefix = f.site.root() + "/cgi-bin/proxy/v2/nph-proxy.cgi"; });
}

// The result is null when the context holds no such dialog. With the dialog already open, the same
// one comes back, which oneSharedDialog relies on.
OpenUrlDialog* openDialog(BrowserFixture& f, Navigator* from) {
    from->action(Navigator::Command::OpenUrl)->trigger();
    return qobject_cast<OpenUrlDialog*>(f.context.openUrlDialog.data());
}

// historyIndex is the slot the next entry will take, so the latest entry sits one before it: index
// 3 means slot 2. At 0 there is no earlier slot to read, hence the empty string.
QString lastRecorded(const AppContext& context) {
    const int index = context.history.historyIndex;
    return index > 0 ? context.history.navigationHistory.at(index - 1) : QString();
}

QString withRoot(QString text, const BrowserFixture& f) {
    return text.replace("{{ROOT}}", f.site.root()).replace("{{HOST}}", QUrl(f.site.root()).authority());
}
} // namespace

class TestOpenUrl : public QObject {
    Q_OBJECT
private slots:
    // The count of opened addresses lives in the settings file and would carry over from one row
    // to the next; the tests expect it to start from nothing.
    void init() { QFile::remove(settingsFilePath()); }

    void finalSlash_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened");
        // clang-format off
        QTest::newRow("empty") << "" << "/";
        // This text already ends in a slash, so nothing is added. The rule looks at the last
        // character alone, which is also why an empty text becomes "/".
        QTest::newRow("untouched default") << "http://" << "http://";
        QTest::newRow("host only") << "http://example.org" << "http://example.org/";
        QTest::newRow("file name gains one too") << "example.org/a/page.html" << "example.org/a/page.html/";
        // The slash goes to the end of the whole text and so becomes part of the query's value,
        // not of the path.
        QTest::newRow("query gains one at its end") << "example.org/?q=1" << "example.org/?q=1/";
        QTest::newRow("already there") << "example.org/a/" << "example.org/a/";
        // clang-format on
    }
    void finalSlash() {
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        QCOMPARE(OpenUrlDialog::withFinalSlash(typed), opened);
    }

    // Ok opens like GO: the address box, the history, the drop-down list and the count follow;
    // anonymous surfing goes straight to the proxy, never through the redirect page.
    void okOpensLikeGo_data() {
        QTest::addColumn<bool>("anonymous");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("requestedPath"); // as the stand-in records it, decoded
        // clang-format off
        QTest::newRow("normal, a page name gains a slash") << false << "{{ROOT}}/browser/eng/message.html" << "{{ROOT}}/browser/eng/message.html/" << "/browser/eng/message.html/";
        QTest::newRow("normal, final slash kept") << false << "{{ROOT}}/browser/" << "{{ROOT}}/browser/" << "/browser/";
        QTest::newRow("anonymous, straight to the proxy") << true << "{{ROOT}}/browser/eng/message.html" << "{{ROOT}}/browser/eng/message.html/" << "/proxy/nph-proxy.cgi/000000A/http/{{HOST}}/browser/eng/message.html/";
        // The typed text is the old prefix with the real address joined straight on. The prefix
        // must vanish from the history as well as from the request, which goes through the current
        // proxy.
        QTest::newRow("anonymous, the old proxy prefix is dropped") << true << "{{ROOT}}/cgi-bin/proxy/v2/nph-proxy.cgi{{ROOT}}/browser/" << "{{ROOT}}/browser/" << "/proxy/nph-proxy.cgi/000000A/http/{{HOST}}/browser/";
        // clang-format on
    }
    void okOpensLikeGo() {
        QFETCH(bool, anonymous);
        QFETCH(QString, typed);
        QFETCH(QString, recorded);
        QFETCH(QString, requestedPath);
        BrowserFixture f;
        setAnonymousAddresses(f);
        typed = withRoot(typed, f);
        recorded = withRoot(recorded, f);
        requestedPath = withRoot(requestedPath, f);
        Navigator* w = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(w));
        (anonymous ? w->anonymousButton() : w->normalButton())->click();
        // Read after the first page has loaded and the surfing mode is set, so that the difference
        // of 1 below belongs to the dialog alone.
        const int indexBefore = f.context.history.historyIndex;

        OpenUrlDialog* dialog = openDialog(f, w);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("Open URL"));
        QCOMPARE(dialog->addressField->text(), QString("http://"));
        QVERIFY(dialog->okButton->isDefault());
        dialog->addressField->setText(typed);
        QTest::keyClick(dialog->addressField, Qt::Key_Return); // Enter presses "Ok"

        QTRY_VERIFY(!f.context.openUrlDialog);
        QCOMPARE(w->addressBar()->box()->currentText(), recorded);
        // New addresses are added at the end of the drop-down list, so the last item is the one to
        // compare.
        QCOMPARE(w->addressBar()->box()->itemText(w->addressBar()->box()->count() - 1), recorded);
        QCOMPARE(f.context.history.historyIndex, indexBefore + 1);
        QCOMPARE(lastRecorded(f.context), recorded);
        // The settings file was removed before this row, so one opening makes the count 1.
        QTRY_COMPARE(readSetting("op", "puba", ""), QString("1"));
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor(requestedPath).size(), 1, 20000);
        QVERIFY(f.site.requestsFor("/browser/verif/go_on_eng_free.php").isEmpty());

        // The next opening starts again from "http://".
        QCOMPARE(openDialog(f, w)->addressField->text(), QString("http://"));
    }

    void untouchedDefault_data() {
        QTest::addColumn<bool>("anonymous");
        // clang-format off
        QTest::newRow("anonymous: the proxy prefix alone") << true;
        QTest::newRow("normal: http:// itself") << false;
        // clang-format on
    }
    void untouchedDefault() {
        QFETCH(bool, anonymous);
        BrowserFixture f;
        setAnonymousAddresses(f);
        Navigator* w = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(w));
        (anonymous ? w->anonymousButton() : w->normalButton())->click();
        openDialog(f, w)->okButton->click();
        QCOMPARE(lastRecorded(f.context), QString("http://"));
        QCOMPARE(w->addressBar()->box()->itemText(w->addressBar()->box()->count() - 1), QString("http://"));
        if (anonymous)
            QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor("/proxy/nph-proxy.cgi/000000A/http/").size(), 1,
                                      20000);
    }

    void actsOnTheFirstMainWindow() {
        BrowserFixture f;
        setAnonymousAddresses(f);
        Navigator* first = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(first));
        Navigator* second = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(second));
        // Kept for comparison: the dialog is opened from the second window, yet that window's
        // text, list and page must stay as they were.
        const QString secondText = second->addressBar()->box()->currentText();
        const QString address = f.site.root() + "/browser/eng/message.html/";

        OpenUrlDialog* dialog = openDialog(f, second);
        dialog->addressField->setText(address);
        dialog->okButton->click();

        QCOMPARE(first->addressBar()->box()->itemText(first->addressBar()->box()->count() - 1), address);
        QCOMPARE(lastRecorded(f.context), address);
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor("/browser/eng/message.html/").size(), 1, 20000);
        // The request alone would not tell which window loaded the page; the first window's own
        // URL does.
        QTRY_COMPARE_WITH_TIMEOUT(first->pageView()->url().toString(), address, 20000);
        QCOMPARE(second->addressBar()->box()->count(), 0);
        QCOMPARE(second->addressBar()->box()->currentText(), secondText);
        QVERIFY(second->pageView()->url().toString() != address);
    }

    // With the first window gone, the oldest one still open takes its place.
    void firstWindowClosedActsOnTheOldestOpen() {
        BrowserFixture f;
        Navigator* first = f.openWindow();
        Navigator* second = f.openWindow();
        Navigator* third = f.openWindow();
        first->close();
        // Deletion of a closed window is deferred to the event loop. Delivering it here makes
        // firstWindow null before the dialog looks for a window to act on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f.context.firstWindow);
        const QString address = f.site.root() + "/browser/";
        OpenUrlDialog* dialog = openDialog(f, third);
        dialog->addressField->setText(address);
        dialog->okButton->click();
        // The dialog was opened from the third window, but the second is now the oldest one open,
        // so the address belongs in its list.
        QCOMPARE(second->addressBar()->box()->itemText(second->addressBar()->box()->count() - 1), address);
        QCOMPARE(third->addressBar()->box()->count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(second->pageView()->url().toString(), address, 20000);
    }

    void cancelDoesNothing_data() {
        QTest::addColumn<bool>("escape");
        // clang-format off
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Esc key") << true;
        // clang-format on
    }
    void cancelDoesNothing() {
        QFETCH(bool, escape);
        BrowserFixture f;
        Navigator* w = f.openWindow();
        const QString before = w->addressBar()->box()->currentText();
        OpenUrlDialog* dialog = openDialog(f, w);
        // An address that would open if accepted, so the unchanged box, list and history show that
        // cancelling discards it.
        dialog->addressField->setText(f.site.root() + "/browser/");
        if (escape)
            QTest::keyClick(dialog->addressField, Qt::Key_Escape);
        else
            dialog->cancelButton->click();
        QTRY_VERIFY(!f.context.openUrlDialog);
        QCOMPARE(w->addressBar()->box()->currentText(), before);
        QCOMPARE(w->addressBar()->box()->count(), 0);
        QCOMPARE(f.context.history.historyIndex, 0);
        // The fallback "none" comes back because the count was never written; a stored 0 would
        // fail here.
        QCOMPARE(readSetting("op", "puba", "none"), QString("none"));
    }

    void oneSharedDialog() {
        BrowserFixture f;
        Navigator* first = f.openWindow();
        Navigator* second = f.openWindow();
        OpenUrlDialog* dialog = openDialog(f, first);
        dialog->addressField->setText("kept");
        // Asking from another window must give the same object, with the text typed earlier still
        // in it.
        QCOMPARE(openDialog(f, second), dialog);
        QCOMPARE(dialog->addressField->text(), QString("kept"));
    }
};

QTEST_MAIN(TestOpenUrl)
#include "tst_openurldialog.moc"
