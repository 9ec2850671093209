#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QtTest>
#include <sys/stat.h>

#include "core/appcontext.h"
#include "testprofile.h"

#include "app/loadingwindow.h"
#include "app/startup.h"
#include "app/startupsequence.h"
#include "bookmarks/bookmarkfile.h"
#include "core/historylist.h"

#include "accessibletree.h"
#include "browserfixture.h"
#include "eventwatch.h"
#include "inputprobe.h"
#include "logcapture.h"
#include "recordingmessages.h"
#include "remote/shifttext.h"
#include "settings/settings.h"
#include <QLabel>

namespace {
// Order matters beyond the comparison with the requests: the slow-site test answers the first
// entry properly and slows down the other seven, then expects only the value of that first entry
// to be filled.
const QStringList startupPaths = {"/browser/verif/redirecteng.txt",   "/browser/verif/redirectseng.txt",
                                  "/browser/verif/redirect_free.txt", "/browser/verif/redirects_free.txt",
                                  "/browser/eng/version.txt",         "/browser/eng/proxy.txt",
                                  "/browser/eng/message.txt",         "/browser/eng/pub_url.txt"};

// Keeps the order of arrival and any repeats, so comparing the result with startupPaths also fails
// on an extra or doubled request. A test that tolerates repeats has to remove them itself.
QStringList paths(const QList<SiteServer::Request>& requests) {
    QStringList all;
    for (const auto& r : requests)
        all << r.path;
    return all;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Four of the eleven words survive, in the order given. Web addresses pass whatever the case
    // of their scheme and stay as typed, a file address stays as it is, and a bare word counts
    // only when it names an existing file, which then becomes an absolute path.
    void addressesToOpen() {
        // Created empty in the working directory, since page.html and missing.html differ only in
        // that one of them exists.
        QFile file("page.html");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString here = QFileInfo("page.html").absoluteFilePath();
        const QStringList words = {"reduit",
                                   "http://a.example/x",
                                   "HTTPS://b.example/",
                                   "file:///tmp/c.html",
                                   "page.html",
                                   "missing.html",
                                   "www.example.com",
                                   "javascript:alert(1)",
                                   "data:text/html,x",
                                   "ftp://d.example/",
                                   ""};
        QCOMPARE(Startup::addressesToOpen(words),
                 (QStringList{"http://a.example/x", "HTTPS://b.example/", "file:///tmp/c.html", here}));
    }

    // Qt Test calls this before each test function and again before each data row, but not between
    // the fixtures inside one function. A prefix stored by one fixture is therefore still there
    // for the next one in the same test.
    void init() { QFile::remove(settingsFilePath()); }

    // Each expected list starts with an empty word, even for an empty text; the words of the text
    // follow from index 1.
    void commandLineWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("reduced");
        // clang-format off
        QTest::newRow("empty") << "" << QStringList{""} << false;
        QTest::newRow("alone") << "reduit" << QStringList{"", "reduit"} << true;
        QTest::newRow("among others") << "a reduit b" << QStringList{"", "a", "reduit", "b"} << true;
        // A run of spaces and tabs is one separator, and blanks at either end add no empty words.
        QTest::newRow("spaces and tabs") << "  a \t\t b  " << QStringList{"", "a", "b"} << false;
        QTest::newRow("capitals") << "REDUIT" << QStringList{"", "REDUIT"} << false;
        QTest::newRow("capital initial") << "Reduit" << QStringList{"", "Reduit"} << false;
        QTest::newRow("leading slash") << "/reduit" << QStringList{"", "/reduit"} << false;
        // This row and the next mark the limit: ten words are kept after the empty one. As the
        // tenth word, "reduit" sits at index 10 and is found; as the eleventh it is cut from the
        // list, so the reduced start is not asked for.
        QTest::newRow("tenth word") << "1 2 3 4 5 6 7 8 9 reduit" << QStringList{"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "reduit"} << true;
        QTest::newRow("eleventh word is not looked at") << "1 2 3 4 5 6 7 8 9 10 reduit" << QStringList{"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << false;
        // clang-format on
    }
    void commandLineWords() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QFETCH(bool, reduced);
        const QStringList got = Startup::commandLineWords(text);
        QCOMPARE(got, words);
        // Works on the list just split, not on the raw text. The list is compared first, so a
        // splitting error is reported as such and not as a wrong flag.
        QCOMPARE(Startup::wantsReducedStart(got), reduced);
    }

    // The texts are measured against 9. The fraction counts, so 9.1 is newer, while 9 itself is
    // not, and a text that is no number gives the same result as 0.
    void versionRule_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("newer");
        // clang-format off
        QTest::newRow("10") << "10" << true;
        QTest::newRow("9.5") << "9.5" << true;
        QTest::newRow("9.1") << "9.1" << true;
        QTest::newRow("9") << "9" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("trailing line break") << "10\r\n" << true;
        QTest::newRow("words") << "ten" << false;
        QTest::newRow("binary") << QString::fromLatin1("\x01\x02\xff") << false;
        // clang-format on
    }
    void versionRule() {
        QFETCH(QString, text);
        QFETCH(bool, newer);
        QCOMPARE(Startup::isNewerVersion(text, 9), newer);
    }

    void storedProxyPrefix_data() {
        QTest::addColumn<QString>("stored"); // "<missing>" leaves the key out
        QTest::addColumn<QString>("expected");
        const QString builtIn = Startup::builtInProxyPrefix();
        // clang-format off
        QTest::newRow("nothing stored") << "<missing>" << builtIn;
        // The settings hold the prefix in shifted form, so the reader has to undo the shift to
        // give back the plain address expected here.
        QTest::newRow("stored prefix") << shiftText("http://p.example/proxy/nph-proxy.cgi/000000A/http/", proxyShiftKey, 0) << "http://p.example/proxy/nph-proxy.cgi/000000A/http/";
        // This character lies above 0xFF. Such a text is dropped for the built-in prefix as a
        // whole; no part of it is used.
        QTest::newRow("damaged: beyond 8 bits") << QString(QChar(0x4e2d)) << builtIn;
        QTest::newRow("damaged: too long") << QString(20001, QLatin1Char('a')) << builtIn;
        // clang-format on
    }
    void storedProxyPrefix() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // For the marker nothing is written, and since init() removed the file the key is really
        // absent, not merely empty.
        if (stored != QLatin1String("<missing>"))
            writeSetting("op", "proxy", stored);
        QCOMPARE(Startup::readStoredProxyPrefix(), expected);
    }

    // The loading window's label blinks red and black, starting with red, every 500 ms. Its texts,
    // made when it shows, are in its accessibility tree, as a screen reader reads them.
    void labelBlinks() {
        BrowserFixture f;
        LoadingWindow loading(f.context);
        QCOMPARE(loading.blinkTimer.interval(), 500);
        QVERIFY(loading.blinkTimer.isActive());
        QCOMPARE(loading.windowTitle(), QString("Loading..."));
        loading.show();
        QWidget* spoken = findByName(&loading, "Loading...", QAccessible::StaticText);
        QVERIFY(findByName(&loading, "Varlo Navigator", QAccessible::StaticText));
        QCOMPARE(spoken, loading.statusLabel());
        QCOMPARE(loading.statusLabel()->text(), QString("Loading..."));
        QCOMPARE(loading.statusLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));
        for (const QColor colour : {Qt::red, Qt::black, Qt::red}) {
            loading.onBlinkTimer();
            QCOMPARE(loading.statusLabel()->palette().color(QPalette::WindowText), colour);
        }
    }

    // The eight resources, in order, and the values they fill; the log tells what came and what it
    // decided.
    void fetchesTheEightResourcesInOrder() {
        LogCapture log;
        BrowserFixture f;
        f.site.setText("/browser/eng/message.txt", "Hello from the site");
        f.site.setText("/browser/eng/version.txt", "10");
        f.runStartup();
        QCOMPARE(paths(f.site.requests()), startupPaths);
        const StartupValues& v = f.context.values();
        QCOMPARE(v.redirectPlain, f.site.root() + "/proxy/nph-proxy.cgi/000000A/http/");
        QCOMPARE(v.redirectSecure, f.site.root() + "/proxy/nph-proxy.cgi/000000A/https/");
        QCOMPARE(v.messageText, QString("Hello from the site"));
        QVERIFY(v.newVersion);
        QCOMPARE(v.anonRedirectUrl, f.site.root() + "/browser/verif/go_on_eng_free.php?OU=");
        QVERIFY(QFile::exists(AppContext::historyFileName()));
        const QStringList logged = log.lines("varlo.startup");
        QCOMPARE(logged.filter("fetched").size(), 8);
        // "Hello from the site" has 19 characters, so the logged length must match the text set
        // above.
        QCOMPARE(logged.filter("fetched /browser/eng/message.txt : 19 characters").size(), 1);
        QCOMPARE(logged.filter("new version: true").size(), 1);
    }

    // Start-up without any window: its steps in order, and the values reach the context only at
    // the end, in one piece, with the guard made from them.
    void sequenceRunsWithoutAWindow() {
        BrowserFixture f;
        f.site.setText("/browser/eng/message.txt", "");
        StartupSequence sequence(f.context);
        QStringList steps;
        // Runs at each step, so the check on the context is repeated throughout start-up. A
        // QVERIFY that fails in here returns from the lambda only, but still marks the test as
        // failed.
        connect(&sequence, &StartupSequence::step, this, [&](const QString& label) {
            steps.append(label);
            QVERIFY(f.context.values().redirectPlain.isEmpty()); // nothing is handed over early
        });
        QSignalSpy finished(&sequence, &StartupSequence::finished);
        sequence.start(QString());
        QVERIFY(finished.wait(StartupSequence::budgetMs + 5000));
        QCOMPARE(steps, (QStringList{"checking for new version", "downloading connection informations...",
                                     "downloading menus", "done."}));
        QVERIFY(sequence.isFinished());
        QCOMPARE(f.context.values().redirectPlain, f.site.root() + "/proxy/nph-proxy.cgi/000000A/http/");
        QVERIFY(f.context.values().messageText.isEmpty()); // the menu bar shows "." for it
        QCOMPARE(f.context.requestGuard(), f.context.requestGuard());
        // The list includes hidden top-level widgets, so even a window that was created and never
        // shown would fail this.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // The connection test and the fetches run on a thread of their own: they are done while the
    // window's thread is held up (by the engine starting, in the program), and their answers are
    // taken in order once it is free. The site is a process of its own here, so that it can answer.
    void fetchesGoOnWhileTheWindowsThreadIsBusy() {
        QProcess site;
        site.start(TestProfile::buildDir() + "/varlo-site", {"--log"});
        QVERIFY(site.waitForStarted(10000));
        QVERIFY(site.waitForReadyRead(10000));
        const QByteArray banner = site.readLine().trimmed();
        QVERIFY2(banner.startsWith("VARLO_SITE http://127.0.0.1:"), banner.constData());
        // The banner is "VARLO_SITE " followed by the address; skipping those 11 characters leaves
        // the URL. The line was trimmed before, so no line break ends up in it.
        const QUrl root(QString::fromLatin1(banner.mid(int(qstrlen("VARLO_SITE ")))));
        AppContext context;
        context.setMessages(std::make_unique<RecordingMessages>());
        context.site = SiteAddress(root);
        context.onlineProbe = root;
        LoadingWindow loading(context);
        QStringList labels;
        connect(&loading, &LoadingWindow::progress, this, [&](const QString& text) { labels << text; });
        QSignalSpy done(&loading, &LoadingWindow::finished);
        loading.start(QString());
        QThread::msleep(1500); // busy: no event of this thread is handled
        QByteArray log;
        // Waiting on the process reads its log without running this thread's event loop, so the
        // thread still counts as busy. The loop ends at eight requests, or once three seconds pass
        // without output.
        while (log.count("GET /browser/") < startupPaths.size() && site.waitForReadyRead(3000))
            log += site.readAll();
        for (const QString& path : startupPaths)
            QVERIFY2(log.contains("GET " + path.toLatin1()), qPrintable(path));
        QThread::msleep(1000); // the last answers travel back to the fetch thread and are posted here
        // The site has been asked for everything, yet nothing has been reported here: progress and
        // the end arrive only through this thread's event loop, which first runs in done.wait()
        // below.
        QVERIFY(labels.isEmpty() && done.isEmpty());
        bool shown = false;
        // Records a showing when it happens, because a window shown briefly and hidden again would
        // leave isVisible() false at the end.
        EventWatch watch(&loading, QEvent::Show, [&] { shown = true; });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(done.wait(5000));
        QVERIFY2(clock.elapsed() < 3000, "the answers were all there"); // no fetch left to wait for
        // Start-up was complete when the loop first ran: the loading window never showed.
        QVERIFY(!shown && !loading.isVisible());
        QCOMPARE(labels, (QStringList{"checking for new version", "downloading connection informations...",
                                      "downloading menus", "done."}));
        QVERIFY(context.values().redirectPlain.startsWith(root.toString()));
        QVERIFY(!context.values().messageText.isEmpty());
        site.kill();
        site.waitForFinished(5000);
    }

    // Three start-ups share one settings file: the first stores the site's prefix and announces
    // it, the second is given the same prefix and stays silent, the third gets it in capitals and
    // announces again.
    void newProxyPrefixIsStoredScrambledAndAnnouncedOnce() {
        BrowserFixture f;
        const QString remote = f.site.root() + "/proxy/nph-proxy.cgi/000000A/http/";
        f.runStartup();
        QCOMPARE(f.context.values().proxyPrefix, remote);
        QCOMPARE(f.messages->texts(), QStringList{"update complete!"});
        QCOMPARE(f.messages->shown.first().title, QString("..."));
        const QString stored = readSetting("op", "proxy", "");
        QCOMPARE(stored, shiftText(remote, proxyShiftKey, 0));
        QVERIFY(stored != remote);

        BrowserFixture again;
        // This fixture has a site of its own, so it is told to hand out the first site's prefix;
        // only then does the answer equal what is stored.
        again.site.setText("/browser/eng/proxy.txt", remote.toUtf8());
        again.runStartup();
        QCOMPARE(again.context.values().proxyPrefix, remote);
        QVERIFY(again.messages->shown.isEmpty());

        // A prefix that differs only in letter case is a new one.
        BrowserFixture upper;
        upper.site.setText("/browser/eng/proxy.txt", remote.toUpper().toUtf8());
        upper.runStartup();
        QCOMPARE(upper.context.values().proxyPrefix, remote.toUpper());
        QCOMPARE(upper.messages->texts(), QStringList{"update complete!"});
    }

    // Error pages, empty and huge answers never become values.
    void badAnswersGiveEmptyValues() {
        BrowserFixture f;
        // The body is not empty, so it would pass for a prefix if the status were ignored.
        f.site.setAnswer("/browser/eng/proxy.txt", SiteServer::text("Internal error page", 500));
        f.site.setAnswer("/browser/eng/message.txt", SiteServer::text("Not found", 404));
        f.site.setText("/browser/eng/pub_url.txt", QByteArray(2 * 1024 * 1024, 'x'));
        f.site.setText("/browser/eng/version.txt", "");
        f.site.setAnswer("/browser/verif/redirecteng.txt", SiteServer::dropped());
        f.runStartup();
        const StartupValues& v = f.context.values();
        // The proxy prefix is the exception among the failed values: it falls back to the built-in
        // one instead of staying empty. That fallback is not written to the settings, as the last
        // check shows.
        QCOMPARE(v.proxyPrefix, Startup::builtInProxyPrefix());
        QVERIFY(v.messageText.isEmpty());
        QVERIFY(v.messageUrl.isEmpty());
        QVERIFY(v.redirectPlain.isEmpty());
        QVERIFY(!v.newVersion);
        QVERIFY(f.messages->shown.isEmpty());
        QCOMPARE(readSetting("op", "proxy", "<none>"), QString("<none>"));
    }

    void offlineStartFetchesNothing() {
        BrowserFixture f;
        // Only the probe's address is closed; the site itself is up and would answer. That it gets
        // no request shows that the connection test alone decides whether anything is fetched.
        f.context.onlineProbe = TestProfile::closedPort();
        QElapsedTimer clock;
        clock.start();
        f.runStartup();
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(f.site.requests().isEmpty());
        const StartupValues& v = f.context.values();
        QCOMPARE(v.versionText, QString("0"));
        QCOMPARE(v.proxyPrefix, Startup::builtInProxyPrefix());
        QVERIFY(!v.newVersion);
        QVERIFY(v.messageText.isEmpty());
        QCOMPARE(readSetting("op", "proxy", "<none>"), QString("<none>"));
    }

    // The settings, the history and the bookmarks are the user's alone: what an older version left
    // readable by everyone is mended at start (a link in there is neither followed nor changed), and
    // what is made later is made so, with the usual umask.
    void ownFilesAreTheUsersAlone() {
        const mode_t umaskBefore = ::umask(022);
        const auto restoreUmask = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
        const QString data = AppContext::dataFolder();
        const QString config = QFileInfo(settingsFilePath()).absolutePath();
        const QFile::Permissions open =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        const QFile::Permissions openFolder = open | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
        const QFile::Permissions ownerFolder = owner | QFile::ExeOwner;
        // Qt reports the owner's bits twice, as the owner's and as this user's.
        auto rights = [](const QString& path) {
            return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        };

        QDir().mkpath(data + "/older");
        QVERIFY(writeSetting("op", "keep", "me"));
        const QStringList files{settingsFilePath(), AppContext::historyFileName(), data + "/old.url",
                                data + "/older/deep.url"};
        for (const QString& path : files) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.close();
            QVERIFY(QFile::setPermissions(path, open));
        }
        for (const QString& folder : {data, data + "/older", config})
            QVERIFY(QFile::setPermissions(folder, openFolder));
        QTemporaryDir outside;
        const QString theirs = outside.filePath("theirs");
        QFile target(theirs);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.close();
        QVERIFY(QFile::setPermissions(theirs, open));
        QVERIFY(QFile::link(theirs, data + "/link"));

        {
            BrowserFixture f;
            f.context.onlineProbe = TestProfile::closedPort();
            f.runStartup();
        }
        for (const QString& path : files)
            QCOMPARE(rights(path), owner);
        for (const QString& folder : {data, data + "/older", config})
            QCOMPARE(rights(folder), ownerFolder);
        QCOMPARE(rights(theirs), open);
        QCOMPARE(readSetting("op", "keep", ""), QString("me"));

        // Made anew: folders, a bookmark (the whole-file writer), an empty history file.
        QVERIFY(QDir(data).removeRecursively());
        QVERIFY(BookmarkFile::append(data + "/made", "fresh", "http://example.invalid/").isEmpty());
        HistoryList history;
        QVERIFY(history.load(data + "/made/" + HistoryList::fileName));
        QCOMPARE(rights(data), ownerFolder);
        QCOMPARE(rights(data + "/made"), ownerFolder);
        QCOMPARE(rights(data + "/made/fresh.url"), owner);
        QCOMPARE(rights(data + "/made/" + HistoryList::fileName), owner);
    }

    // A site that stops answering in the middle of start-up: each fetch gives up, start-up goes on.
    void siteThatVanishesMidway() {
        BrowserFixture f;
        f.site.setAnswer("/browser/verif/redirect_free.txt", SiteServer::dropped());
        f.site.setAnswer("/browser/eng/version.txt", SiteServer::dropped());
        f.site.setAnswer("/browser/eng/proxy.txt", SiteServer::dropped());
        f.runStartup("reduit");
        // Qt's network stack sends a GET once more when the connection closed without an answer.
        QStringList asked = paths(f.site.requests());
        // Keeps the first occurrence of each path, so the order is still checked although a
        // dropped request may appear twice.
        asked.removeDuplicates();
        QCOMPARE(asked, startupPaths);
        QVERIFY(f.context.values().startReduced);
        QCOMPARE(f.context.values().proxyPrefix, Startup::builtInProxyPrefix());
        QVERIFY(!f.context.values().redirectPlain.isEmpty());
    }

    // A site that trickles, stalls after the headers or never answers holds start-up for the budget at
    // most; what came by then is kept, the rest is empty as when offline, and input is taken throughout.
    void slowSiteIsBoundedByTheBudget_data() {
        QTest::addColumn<QString>("kind");
        // clang-format off
        QTest::newRow("trickles one byte a second") << "trickle";
        QTest::newRow("stalls after the headers") << "stall";
        QTest::newRow("accepts and never answers") << "silent";
        // clang-format on
    }
    void slowSiteIsBoundedByTheBudget() {
        QFETCH(QString, kind);
        BrowserFixture f;
        f.site.setText(startupPaths.first(), (f.site.root() + "/proxy/nph-proxy.cgi/000000A/http/").toUtf8());
        // Each row turns on one kind of slowness. At one byte a second these 200 bytes would take
        // 200 seconds, and the silent row holds its answer back for ten minutes.
        SiteServer::Answer slow = SiteServer::text(QByteArray(200, 'x'));
        slow.trickle = kind == "trickle";
        slow.stallAfterHeaders = kind == "stall";
        slow.delayMs = kind == "silent" ? 600000 : 0;
        for (const QString& path : startupPaths.mid(1))
            f.site.setAnswer(path, slow);

        InputProbe probe;
        probe.start();
        LoadingWindow loading(f.context);
        QSignalSpy done(&loading, &LoadingWindow::finished);
        QElapsedTimer clock;
        clock.start();
        loading.start(QString());
        QVERIFY(done.wait(LoadingWindow::startupBudgetMs + 5000));
        const qint64 took = clock.elapsed();
        probe.stop();
        // The lower bound shows that start-up really waited for the slow answers. The upper bound
        // shows that the budget covers all fetches together, since a budget for each of the seven
        // slow ones would add up to far more.
        QVERIFY2(took >= LoadingWindow::startupBudgetMs - 500 && took < LoadingWindow::startupBudgetMs + 1500,
                 qPrintable(QString::number(took)));
        // Without a minimum number of handled inputs, the limit on the longest wait could be met
        // by a probe that hardly ran.
        QVERIFY2(probe.handled() > 100, qPrintable(QString::number(probe.handled())));
        QVERIFY2(probe.longestWaitMs() < 100, qPrintable(QString::number(probe.longestWaitMs())));
        const StartupValues& v = f.context.values();
        QCOMPARE(v.redirectPlain, f.site.root() + "/proxy/nph-proxy.cgi/000000A/http/");
        QVERIFY(v.redirectSecure.isEmpty());
        QVERIFY(v.messageText.isEmpty());
        QCOMPARE(v.proxyPrefix, Startup::builtInProxyPrefix());
        QVERIFY(!v.newVersion);
        QVERIFY(f.messages->shown.isEmpty());
    }
};

// Builds a QApplication, which the loading window and its label need; a GUI-less main would not do
// here.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
