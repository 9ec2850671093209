// Windows for the addresses given to the program: the first window of a start, shown once its page is
// under way; what a later start hands to the running program, the windows it opens bounded and asked
// about past the bound; and the hand-off socket, which a flood of idle connections cannot exhaust.
#include <QApplication>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>
#include <memory>
#include <vector>

#include "app/firstwindow.h"
#include "app/handoff.h"
#include "app/singleinstance.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "recordingmessages.h"

namespace {
QList<Navigator*> mainWindows() {
    QList<Navigator*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Navigator*>(widget); window && window->isVisible())
            found.append(window);
    return found;
}
} // namespace

class TestHandOff : public QObject {
    Q_OBJECT
private slots:
    // The first window shows once its page is under way (its first paint would hold up the engine's
    // first steps on the page), maximised and once, also when the page's site never answers or the
    // page never begins; at once when a loading window was on screen (it closes as this one opens).
    // Whether it came after the load began is the start-up benchmark's to show.
    void firstWindowShowsOnce_data() {
        QTest::addColumn<QString>("address"); // SITE: the stand-in
        QTest::addColumn<bool>("begins");
        QTest::addColumn<bool>("atOnce"); // a loading window was on screen
        QTest::newRow("a page that loads") << "SITE/page" << true << false;
        QTest::newRow("a site that never answers") << "SITE/silent" << true << false;
        QTest::newRow("a page that never begins") << "javascript:void(0)" << false << false;
        QTest::newRow("after a loading window") << "SITE/page" << true << true;
    }
    void firstWindowShowsOnce() {
        QFETCH(QString, address);
        QFETCH(bool, begins);
        QFETCH(bool, atOnce);
        BrowserFixture f;
        f.site.setAnswer("/page", SiteServer::html("<title>page</title>"));
        SiteServer::Answer silent = SiteServer::html("<title>late</title>");
        silent.delayMs = 600000; // accepts, then says nothing while the test runs
        f.site.setAnswer("/silent", silent);
        address.replace("SITE", f.site.root());
        auto* window = new Navigator(f.context, std::nullopt, nullptr, false);
        bool started = false;
        int shown = 0;
        connect(window->pageView(), &PageView::pageLoadStarted, this, [&started] { started = true; });
        window->openGivenAddress(address);
        FirstWindow::showOnceUnderWay(window, atOnce, [&shown] { ++shown; });
        QCOMPARE(window->isVisible(), atOnce);
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 10000);
        QVERIFY(window->windowState() & Qt::WindowMaximized);
        QTRY_COMPARE_WITH_TIMEOUT(started, begins, 10000);
        QTest::qWait(FirstWindow::showAtLatestMs * 2); // every later cause has come by
        QCOMPARE(shown, 1);
        QCOMPARE(mainWindows(), QList<Navigator*>{window});
        f.closeAll();
    }

    // More addresses than a hand-off opens at once: the first ones open, then the user is asked
    // (No leaves it there; Yes opens the next ones, and asks again past the bound).
    void longListsAreAskedAbout_data() {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("windows");
        QTest::addColumn<int>("questions");
        QTest::newRow("No") << QList<bool>{false} << 3 << 1;
        QTest::newRow("Yes, then No") << QList<bool>{true, false} << 6 << 2;
        QTest::newRow("Yes to all") << QList<bool>{true, true} << 7 << 2;
    }
    void longListsAreAskedAbout() {
        QFETCH(QList<bool>, answers);
        QFETCH(int, windows);
        QFETCH(int, questions);
        BrowserFixture f;
        f.site.setAnswer("/page", SiteServer::html("<title>page</title>"));
        f.messages->answers = answers;
        QStringList addresses;
        for (int i = 0; i < 7; ++i)
            addresses.append(f.site.root() + "/page?" + QString::number(i));
        HandOff::openWindows(f.context, addresses, 3);
        QCOMPARE(mainWindows().size(), windows);
        QCOMPARE(f.messages->shown.size(), questions);
        QVERIFY2(f.messages->texts().first().startsWith("4 more addresses were handed to Varlo"),
                 qPrintable(f.messages->texts().first()));
        f.closeAll();
    }

    // A thousand connections that say nothing: the program holds a few of them at a time, the ones
    // waiting longest going first, and a hand-off right after them gets through.
    void aFloodOfSilentConnections() {
        QTemporaryDir folder;
        const QString path = folder.filePath("handoff");
        SingleInstance instance;
        QVERIFY(instance.listen(path));
        QStringList handed;
        connect(&instance, &SingleInstance::addressesHandedOver, this,
                [&handed](const QStringList& addresses) { handed += addresses; });
        std::vector<std::unique_ptr<QLocalSocket>> flood;
        for (int i = 0; i < 1000; ++i) {
            flood.push_back(std::make_unique<QLocalSocket>());
            flood.back()->connectToServer(path);
            if (i % 50 == 0)
                QCoreApplication::processEvents();
        }
        // What the program holds: the connections it has taken and not dropped (their descriptors).
        auto held = [&instance] { return instance.findChildren<QLocalSocket*>().size(); };
        QTest::qWait(200);
        QVERIFY2(held() <= 16, qPrintable(QString::number(held())));
        // Well before the silent ones' own time-out (2 s) has dropped them.
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(100);
            QVERIFY2(held() <= 16, qPrintable(QString::number(held())));
        }
        // The hand-off waits for its answer, so it runs beside this thread, where the program's end is.
        QFuture<bool> handOff = QtConcurrent::run(
            [path] { return SingleInstance::handOff(path, {"http://example.invalid/"}, 1000); });
        QTRY_VERIFY_WITH_TIMEOUT(handOff.isFinished(), 5000);
        QVERIFY(handOff.result());
        QTRY_COMPARE_WITH_TIMEOUT(handed, QStringList{"http://example.invalid/"}, 5000);
    }
};

QTEST_MAIN(TestHandOff)
#include "tst_handoff.moc"
