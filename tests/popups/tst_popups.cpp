#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QWebEnginePage>
#include <QtTest>

#include "browser/addressbar.h"
#include "browser/menubar.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "core/twips.h"
#include "recordingmessages.h"
#include "settings/settings.h"

namespace {
const QByteArray openerPage = R"(<html><head><title>Opener</title></head><body>
<p><a id="link" href="/popup-target.html" target="_blank" style="display:block;width:300px;height:60px">a new window</a></p>
</body></html>)";

// A page that opens its pop-up by itself as soon as it loads, the classic unasked-for window.
const QByteArray selfOpeningPage = R"(<html><head><title>Opener</title>
<script>window.open("/popup-target.html", "_blank", "width=300,height=200");</script></head><body>ad</body></html>)";

const QByteArray targetPage = R"(<html><head><title>Target</title></head><body>requested page</body></html>)";
const QByteArray otherPage = R"(<html><head><title>Other</title></head><body>other</body></html>)";

bool waitForTitle(Navigator* window, const QString& title) {
    return QTest::qWaitFor([&] { return window->windowTitle() == title; }, 20000);
}

// Runs script in the page and waits for its answer, so that everything it started has reached the
// engine by the time this returns.
QVariant runScript(Navigator* window, const QString& script) {
    QVariant answer;
    bool answered = false;
    window->pageView()->page()->runJavaScript(script, [&](const QVariant& value) {
        answer = value;
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        qWarning("the page gave no answer to %s", qPrintable(script));
    return answer;
}

// Asks for a new window the way a page does: by script, by a script click on a target=_blank link,
// by a real mouse click on that link, or by itself while loading.
void askForWindow(Navigator* window, const QString& how) {
    if (how == QLatin1String("script")) {
        runScript(window, QStringLiteral("window.open('/popup-target.html'); true"));
    } else if (how == QLatin1String("link by script")) {
        runScript(window, QStringLiteral("document.getElementById('link').click(); true"));
    } else if (how == QLatin1String("mouse on link")) {
        const QVariantList box =
            runScript(window, QStringLiteral("(function(){var r=document.getElementById('link')"
                                             ".getBoundingClientRect();"
                                             "return [r.left + r.width/2, r.top + r.height/2];})()"))
                .toList();
        QVERIFY(box.size() == 2);
        QWidget* surface = window->pageView()->focusProxy();
        QVERIFY(surface);
        const QPoint at(int(box.at(0).toDouble()), int(box.at(1).toDouble()));
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    }
    // "on load": the page has done it already.
}
} // namespace

class TestPopups : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QFile::remove(settingsFilePath());
        writeSetting("op", "paub", "False");
    }

    void newWindowRequest_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("blocked");
        // clang-format off
        for (const char* how : {"script", "link by script", "mouse on link", "on load"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, blocked").arg(how))) << QString(how) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, allowed").arg(how))) << QString(how) << false;
        }
        // clang-format on
    }
    void newWindowRequest() {
        QFETCH(QString, how);
        QFETCH(bool, blocked);
        if (blocked)
            writeSetting("op", "popup", "False");
        BrowserFixture f;
        f.site.setAnswer("/popup-opener.html",
                         SiteServer::html(how == "on load" ? selfOpeningPage : openerPage));
        f.site.setAnswer("/popup-target.html", SiteServer::html(targetPage));
        Navigator* opener = f.openWindow();
        QCOMPARE(int(opener->action(Navigator::Command::BlockPopups)->isChecked()), blocked ? 1 : 0);

        int asked = 0;
        connect(
            opener->pageView(), &PageView::newWindowRequested, this, [&asked](NewWindowRequest*) { ++asked; },
            Qt::DirectConnection);
        const QString openerAddress = f.site.root() + "/popup-opener.html";
        opener->pageView()->navigate(openerAddress);
        const QString openerTitle =
            blocked ? QStringLiteral("Opener  (Without Popups)") : QStringLiteral("Opener");
        QVERIFY(waitForTitle(opener, openerTitle));
        askForWindow(opener, how);
        QTRY_COMPARE_WITH_TIMEOUT(asked, 1, 20000);

        if (blocked) {
            // Refused: no window, no message, and the page that asked stays as it was.
            QCOMPARE(f.context.windows().size(), 1);
            runScript(opener, QStringLiteral("1"));
            QCOMPARE(f.context.windows().size(), 1);
            QCOMPARE(opener->pageView()->url().toString(), openerAddress);
            QCOMPARE(opener->windowTitle(), openerTitle);
            QVERIFY(f.messages->shown.isEmpty());
            QVERIFY(f.site.requestsFor("/popup-target.html").isEmpty());
            return;
        }

        // Let through: a further main window of normal size, with its own controls, shows the page.
        QCOMPARE(f.context.windows().size(), 2);
        Navigator* popup = f.context.windows().at(1);
        QVERIFY(popup != opener);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->windowState(), Qt::WindowNoState);
        QCOMPARE(popup->size(), QSize(twips(8000), twips(5000)));
        QCOMPARE(popup->menus()->count(), int(44));
        QVERIFY(popup->toolbar() && popup->toolbar()->isVisible());
        QVERIFY(popup->addressBar()->box() && popup->addressBar()->box()->isVisible());
        QVERIFY(popup->toolbar() != opener->toolbar());
        QCOMPARE(popup->panelText(Navigator::StatusPanel::Popups), QString("Authorize Popups"));
        QVERIFY(waitForTitle(popup, "Target"));
        QCOMPARE(popup->pageView()->url().toString(), f.site.root() + "/popup-target.html");
        QCOMPARE(popup->addressBar()->box()->currentText(),
                 QStringLiteral("127.0.0.1:%1/popup-target.html").arg(f.site.port()));
        QCOMPARE(opener->pageView()->url().toString(), openerAddress);
        QVERIFY(f.context.firstWindow == opener);
        QVERIFY(f.messages->shown.isEmpty());
    }

    // When the user prefers tabs, a pop-up let through comes up in a tab beside its opener's, on view,
    // and no window is made for it.
    void popupLetThroughAsATabWhenPreferred() {
        writeSetting("popups", "openAs", "tabs");
        BrowserFixture f;
        f.site.setAnswer("/popup-opener.html", SiteServer::html(selfOpeningPage));
        f.site.setAnswer("/popup-target.html", SiteServer::html(targetPage));
        Navigator* opener = f.openWindow();
        const QString openerAddress = f.site.root() + "/popup-opener.html";
        opener->pageView()->navigate(openerAddress);
        QTRY_COMPARE_WITH_TIMEOUT(opener->tabCount(), 2, 20000);
        QCOMPARE(opener->tabOnView(), 1);
        QVERIFY(waitForTitle(opener, "Target"));
        QCOMPARE(opener->pageView()->url().toString(), f.site.root() + "/popup-target.html");
        QCOMPARE(opener->tabPage(0)->url().toString(), openerAddress);
        QCOMPARE(f.context.windows().size(), 1);
    }

    // The pop-up window starts from the stored choice, not from the window that opened it.
    void popupWindowStartsFromTheStoredChoice() {
        writeSetting("op", "popup", "False");
        BrowserFixture f;
        f.site.setAnswer("/popup-opener.html", SiteServer::html(openerPage));
        f.site.setAnswer("/popup-target.html", SiteServer::html(targetPage));
        Navigator* opener = f.openWindow();
        opener->action(Navigator::Command::BlockPopups)->trigger(); // allows them in this window only
        QVERIFY(opener->popupsAllowed);
        opener->pageView()->navigate(f.site.root() + "/popup-opener.html");
        QVERIFY(waitForTitle(opener, "Opener"));
        askForWindow(opener, "script");
        QTRY_COMPARE_WITH_TIMEOUT(f.context.windows().size(), 2, 20000);
        Navigator* popup = f.context.windows().at(1);
        QVERIFY(!popup->popupsAllowed);
        QCOMPARE(int(popup->action(Navigator::Command::BlockPopups)->isChecked()), 1);
        QCOMPARE(popup->panelText(Navigator::StatusPanel::Popups), QString("Blocking Popups"));
        QVERIFY(waitForTitle(popup, "Target  (Without Popups)"));
        QCOMPARE(readSetting("op", "popup", ""), QString("False"));
    }

    // Pop-ups are often closed the moment they appear: the window goes while its page view is still
    // waiting for the engine to describe the document it has just loaded.
    void popupClosedAsItsPageArrives() {
        BrowserFixture f;
        f.site.setAnswer("/popup-opener.html", SiteServer::html(openerPage));
        f.site.setAnswer("/popup-target.html", SiteServer::html(targetPage));
        Navigator* opener = f.openWindow();
        opener->pageView()->navigate(f.site.root() + "/popup-opener.html");
        QVERIFY(waitForTitle(opener, "Opener"));
        askForWindow(opener, "script");
        QTRY_COMPARE_WITH_TIMEOUT(f.context.windows().size(), 2, 20000);
        QPointer<Navigator> popup = f.context.windows().at(1);
        bool closed = false;
        // Runs after the page view's own handler, which has just asked the page about its document.
        connect(popup->pageView(), &QWebEngineView::loadFinished, this, [&] {
            if (popup && !closed && popup->pageView()->url().path() == QLatin1String("/popup-target.html")) {
                closed = true;
                popup->close(); // deleted as soon as control is back in the event loop
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(closed, 20000);
        QTRY_VERIFY(popup.isNull());
        QCOMPARE(f.context.windows().size(), 1);
        // The opener is unharmed and still answers.
        QCOMPARE(runScript(opener, "document.title").toString(), QString("Opener"));
    }

    void switchTextsAndCaption() {
        BrowserFixture f;
        f.site.setAnswer("/one.html", SiteServer::html(targetPage));
        f.site.setAnswer("/two.html", SiteServer::html(otherPage));
        Navigator* w = f.openWindow();
        QCOMPARE(w->panelText(Navigator::StatusPanel::Popups), QString("Authorize Popups"));
        w->pageView()->navigate(f.site.root() + "/one.html");
        QVERIFY(waitForTitle(w, "Target"));

        // Blocking on: the panel changes at once, the caption at the next title.
        w->action(Navigator::Command::BlockPopups)->trigger();
        QCOMPARE(int(w->action(Navigator::Command::BlockPopups)->isChecked()), 1);
        QVERIFY(!w->popupsAllowed);
        QCOMPARE(w->panelText(Navigator::StatusPanel::Popups), QString("Block Popups"));
        QCOMPARE(w->windowTitle(), QString("Target"));
        w->pageView()->navigate(f.site.root() + "/two.html");
        QVERIFY(waitForTitle(w, "Other  (Without Popups)"));

        // Blocking off: the suffix goes at once.
        w->action(Navigator::Command::BlockPopups)->trigger();
        QCOMPARE(int(w->action(Navigator::Command::BlockPopups)->isChecked()), 0);
        QVERIFY(w->popupsAllowed);
        QCOMPARE(w->panelText(Navigator::StatusPanel::Popups), QString("Authorize Popups"));
        QCOMPARE(w->windowTitle(), QString("Other"));

        // Through the real menu entry as well.
        w->action(Navigator::Command::BlockPopups)->trigger();
        QCOMPARE(w->panelText(Navigator::StatusPanel::Popups), QString("Block Popups"));
        QVERIFY(!w->popupsAllowed);
    }

    void suffixRemovedWhateverItsCase() {
        writeSetting("op", "popup", "False");
        BrowserFixture f;
        Navigator* w = f.openWindow();
        w->setWindowTitle("News  (WITHOUT popups) and more  (Without Popups)");
        w->action(Navigator::Command::BlockPopups)->trigger();
        QCOMPARE(w->windowTitle(), QString("News and more"));
    }

    // Each window keeps its own state; only closing stores it, and the last window closed decides.
    void perWindowStateStoredAtClose_data() {
        QTest::addColumn<bool>("blockingClosesLast");
        // clang-format off
        QTest::newRow("blocking window closed last") << true;
        QTest::newRow("allowing window closed last") << false;
        // clang-format on
    }
    void perWindowStateStoredAtClose() {
        QFETCH(bool, blockingClosesLast);
        BrowserFixture f;
        Navigator* blocking = f.openWindow();
        Navigator* allowing = f.openWindow();
        blocking->action(Navigator::Command::BlockPopups)->trigger();
        QVERIFY(!blocking->popupsAllowed);
        QVERIFY(allowing->popupsAllowed);
        QCOMPARE(int(allowing->action(Navigator::Command::BlockPopups)->isChecked()), 0);
        QCOMPARE(allowing->panelText(Navigator::StatusPanel::Popups), QString("Authorize Popups"));
        QCOMPARE(readSetting("op", "popup", "<missing>"), QString("<missing>"));

        // A window opened now starts from the store, not from either open window.
        Navigator* later = f.openWindow();
        QVERIFY(later->popupsAllowed);
        later->close();
        QCOMPARE(readSetting("op", "popup", "<missing>"), QString("True"));

        Navigator* first = blockingClosesLast ? allowing : blocking;
        Navigator* last = blockingClosesLast ? blocking : allowing;
        first->close();
        last->close();
        QCOMPARE(readSetting("op", "popup", ""), blockingClosesLast ? QString("False") : QString("True"));

        // The next start follows it.
        Navigator* next = f.openWindow();
        QCOMPARE(next->popupsAllowed, !blockingClosesLast);
        QCOMPARE(next->panelText(Navigator::StatusPanel::Popups),
                 blockingClosesLast ? QString("Blocking Popups") : QString("Authorize Popups"));
    }
};

QTEST_MAIN(TestPopups)
#include "tst_popups.moc"
