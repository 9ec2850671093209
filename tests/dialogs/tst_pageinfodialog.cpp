/*
 * Drives the page information dialog through the real menu command and checks what it shows for
 * pages served by a local test site. Each test builds its own BrowserFixture, loads pages with
 * showAndWait, then calls showInfos, which triggers the command and hands back the dialog kept in
 * the shared context. That order matters, because the values are read when the command runs. The
 * dialog's lifetime is covered too: it survives Ok and goes away once the last main window has
 * closed.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "dialogs/pageinfodialog.h"

namespace {
const QString notSecure = QStringLiteral("This type of document does not have a security certificate.");

SiteServer::Answer page(const QByteArray& body) {
    SiteServer::Answer answer;
    answer.contentType = "text/html; charset=utf-8";
    answer.body = body;
    return answer;
}

// "/from.html" sends the page on to "/to.html", which so gets "/from.html" as its referrer.
void addPages(SiteServer& site) {
    site.setAnswer("/from.html", page("<html><head><title>From</title>"
                                      "<script>location.href = '/to.html';</script></head></html>"));
    site.setAnswer("/to.html", page("<html><head><meta charset='utf-8'><title>To</title></head>"
                                    "<body>arrived</body></html>"));
    site.setAnswer("/other.html", page("<html><head><title>Other</title></head><body>other</body></html>"));
}

// Polls until both the window's shownDocument and the page view's own document carry the title, or
// gives up with false after 20 seconds. With "/from.html" the title to wait for is "To", since
// "From" belongs to the page that redirects. Pass a title that differs from the page already
// shown, or the first check can succeed before the new page arrives.
bool showAndWait(Navigator* w, const QString& address, const QString& title) {
    w->pageView()->navigate(address);
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (w->shownDocument.title == title && w->pageView()->document().title == title)
            return true;
        // Runs the event loop between checks; without it the load could not make progress and the
        // titles would not change.
        QTest::qWait(20);
    }
    return false;
}

// Reads the context straight after the trigger, so the command has to create or refresh the dialog
// before it returns. The cast gives null when there is no dialog.
PageInfoDialog* showInfos(BrowserFixture& f, Navigator* from) {
    from->action(Navigator::Command::PageInfo)->trigger();
    return qobject_cast<PageInfoDialog*>(f.context.pageInfoDialog.data());
}

// The order is charset, domain, protocol, origin, security. The expected lists below follow it,
// and so do the values put into pageInfo in ownPageKeepsTheOlderValues.
QStringList boxes(const PageInfoDialog* d) {
    return {d->charsetField->text(), d->domainField->text(), d->protocolField->text(), d->originField->text(),
            d->securityField->text()};
}
} // namespace

class TestPageInformation : public QObject {
    Q_OBJECT
private slots:
    void showsTheFiveValues() {
        BrowserFixture f;
        addPages(f.site);
        Navigator* w = f.openWindow();
        QVERIFY(showAndWait(w, f.site.root() + "/from.html", "To"));
        PageInfoDialog* dialog = showInfos(f, w);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("Page informations:"));
        // The charset is expected in capitals although the page declares it as "utf-8", and the
        // domain comes without the port.
        QCOMPARE(boxes(dialog), QStringList({"UTF-8", "127.0.0.1", "HyperText Transfer Protocol",
                                             f.site.root() + "/from.html", notSecure}));
        QCOMPARE(f.context.pageInfo.domain, QString("127.0.0.1"));
        QCOMPARE(f.context.pageInfo.referrer, f.site.root() + "/from.html");
        // Every field shows its whole text.
        for (QLineEdit* box : {dialog->charsetField, dialog->domainField, dialog->protocolField,
                               dialog->originField, dialog->securityField})
            QVERIFY2(box->contentsRect().width() >= box->fontMetrics().horizontalAdvance(box->text()),
                     qPrintable(box->objectName()));
    }

    // "&Ok" hides the dialog but keeps it; the next showing reads the new page.
    void okHidesAndTheNextShowingReadsAgain() {
        BrowserFixture f;
        addPages(f.site);
        Navigator* w = f.openWindow();
        QVERIFY(showAndWait(w, f.site.root() + "/other.html", "Other"));
        QPointer<PageInfoDialog> dialog = showInfos(f, w);
        QCOMPARE(dialog->domainField->text(), QString("127.0.0.1"));
        // The page was opened by address and not from another page, so it has no referrer.
        QCOMPARE(dialog->originField->text(), QString());
        dialog->okButton->click();
        QVERIFY(!dialog->isVisible());
        // Delivers any pending deleteLater now. Without this, a dialog already marked for deletion
        // would still look alive in the check that follows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog);

        const QString other = QStringLiteral("http://localhost:%1/from.html").arg(f.site.port());
        QVERIFY(showAndWait(w, other, "To"));
        QCOMPARE(showInfos(f, w), dialog.data());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->domainField->text(), QString("localhost"));
        QCOMPARE(dialog->originField->text(), other);

        // Asked again while visible: refreshed in place.
        dialog->domainField->setText("typed over");
        QCOMPARE(showInfos(f, w), dialog.data());
        QCOMPARE(dialog->domainField->text(), QString("localhost"));
    }

    // A page reached through the proxy belongs to the proxy's host, not to the visited site.
    void proxiedPageShowsTheProxysDomain() {
        BrowserFixture f;
        addPages(f.site);
        Navigator* w = f.openWindow();
        const QString visited = QStringLiteral("localhost:%1/other.html").arg(f.site.port());
        QVERIFY(showAndWait(w, f.site.proxyPrefix() + visited, "Other"));
        QCOMPARE(showInfos(f, w)->domainField->text(), QString("127.0.0.1"));
    }

    // The window whose menu was used is the one read.
    void readsTheWindowWhoseMenuWasUsed() {
        BrowserFixture f;
        addPages(f.site);
        Navigator* first = f.openWindow();
        Navigator* second = f.openWindow();
        QVERIFY(showAndWait(first, f.site.root() + "/other.html", "Other"));
        QVERIFY(showAndWait(second, QStringLiteral("http://localhost:%1/other.html").arg(f.site.port()),
                            "Other"));
        // The second window is asked first and the first one last, so neither the order of opening
        // nor the latest load can explain both answers.
        QCOMPARE(showInfos(f, second)->domainField->text(), QString("localhost"));
        QCOMPARE(showInfos(f, first)->domainField->text(), QString("127.0.0.1"));
    }

    // Our own generated pages are not the window's document: the older values stay.
    void ownPageKeepsTheOlderValues() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(w));
        // Values that no served page would give, so finding them in the boxes proves that nothing
        // was read from the history page.
        f.context.pageInfo = {"older charset", "older.example", "older protocol", "older referrer",
                              "older security"};
        QSignalSpy loaded(w->pageView(), &PageView::pageLoadFinished);
        w->showHistoryPage();
        // Both conditions are needed: the address can change to the local file before the page has
        // finished loading.
        QTRY_VERIFY_WITH_TIMEOUT(w->pageView()->url().isLocalFile() && loaded.count() > 0, 20000);
        PageInfoDialog* dialog = showInfos(f, w);
        QCOMPARE(boxes(dialog), QStringList({"older charset", "older.example", "older protocol",
                                             "older referrer", "older security"}));
    }

    void closesWithTheLastMainWindow_data() {
        QTest::addColumn<bool>("hiddenFirst");
        // clang-format off
        QTest::newRow("visible") << false;
        QTest::newRow("hidden with Ok") << true;
        // clang-format on
    }
    // The dialog is opened from the first window, yet closing that one and the second must leave
    // it alone, because the third is still open. Only closing the third deletes it, also when Ok
    // had hidden it before.
    void closesWithTheLastMainWindow() {
        QFETCH(bool, hiddenFirst);
        BrowserFixture f;
        Navigator* first = f.openWindow();
        Navigator* second = f.openWindow();
        QPointer<PageInfoDialog> dialog = showInfos(f, first);
        if (hiddenFirst)
            dialog->okButton->click();
        // A window opened after the dialog counts too.
        Navigator* third = f.openWindow();
        first->close();
        second->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog);
        QCOMPARE(dialog->isVisible(), !hiddenFirst);
        third->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!dialog);
        // The context's own pointer must be empty as well, so that a later command does not meet a
        // deleted dialog.
        QVERIFY(!f.context.pageInfoDialog);
    }
};

QTEST_MAIN(TestPageInformation)
#include "tst_pageinfodialog.moc"
