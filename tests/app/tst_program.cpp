// The built program, started as a user starts it: its options, its start-up against the stand-in
// site, an unreachable site, a machine-wide folder it may not write, and an orderly end on SIGTERM.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QUrlQuery>
#include <QtTest>
#include <csignal>

#include "browser/sessionkeeper.h"
#include "core/appcontext.h"
#include "core/sessionrecord.h"
#include "remote/shifttext.h"
#include "settings/browserbutton.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "siteserver.h"
#include "testprofile.h"

namespace {
QString program() {
    return TestProfile::buildDir() + QStringLiteral("/varlo");
}

// Starts the program and gives it back running; the caller ends it.
void start(QProcess& process, const QStringList& arguments) {
    process.setProgram(program());
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    QVERIFY2(process.waitForStarted(10000), qPrintable(process.errorString()));
}

void terminate(QProcess& process) {
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

// The stand-in with two pages, a.html and b.html; its prefix is stored (so no "update complete!" box
// waits for a person), the mode is the one given, and the welcome page was seen already.
void serveTwoPages(SiteServer& site, bool anonymous) {
    QVERIFY(site.listen());
    writeSetting("op", "proxy", shiftText(site.proxyPrefix(), proxyShiftKey, 0));
    writeSetting("op", "surf", anonymous ? "True" : "False");
    writeSetting("op", "paub", "False");
    site.setAnswer("/a.html", SiteServer::html("<title>a</title>"));
    site.setAnswer("/b.html", SiteServer::html("<title>b</title>"));
}

QStringList registryValues() {
    QSettings registry(Registry::registryFilePath(), QSettings::IniFormat);
    QString group = BrowserButton::browserButtonKeyPath;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    registry.beginGroup(group);
    return registry.childKeys();
}
} // namespace

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QFile::remove(settingsFilePath());
        QFile::remove(Registry::registryFilePath());
    }

    void helpAndVersion() {
        QProcess help;
        // No display at all: the help text needs none.
        QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            noDisplay.remove(name);
        help.setProcessEnvironment(noDisplay);
        help.start(program(), {"--help"});
        QVERIFY(help.waitForFinished(20000));
        const QString text = QString::fromUtf8(help.readAllStandardOutput());
        QCOMPARE(help.exitCode(), 0);
        QVERIFY(text.contains("--site <URL>"));
        QVERIFY(text.contains("--online-probe <URL>"));
        QVERIFY(text.contains("--proxy-prefix <URL>"));
        QVERIFY(text.contains("reduit"));

        QProcess version;
        version.start(program(), {"--version"});
        QVERIFY(version.waitForFinished(20000));
        QVERIFY(QString::fromUtf8(version.readAllStandardOutput()).contains(QStringLiteral(VARLO_VERSION)));

        QCOMPARE(readSetting("op", "userproxy", "none"), QString("none"));
    }

    // Addresses that are not http(s) addresses, options it does not know and options without their
    // word are refused with one line and status 2 before anything starts or is stored, with a display
    // and without one.
    void badCommandLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        // clang-format off
        QTest::newRow("unknown option")        << QStringList{"--bogus"} << "Unknown option 'bogus'";
        QTest::newRow("--site, no address")    << QStringList{"--site"} << "Missing value after '--site'";
        QTest::newRow("--site, not http")      << QStringList{"--site", "ftp://example.invalid"} << "--site wants an http or https address";
        QTest::newRow("--proxy-prefix, script") << QStringList{"--proxy-prefix", "javascript:alert(1)//"} << "--proxy-prefix wants an http or https address";
        QTest::newRow("--gpu, no word")        << QStringList{"--gpu"} << "Missing value after '--gpu'";
        // clang-format on
    }
    void badCommandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            noDisplay.remove(name);
        for (const bool display : {true, false}) {
            QProcess bad;
            if (!display)
                bad.setProcessEnvironment(noDisplay);
            bad.start(program(), arguments);
            QVERIFY(bad.waitForFinished(20000));
            QCOMPARE(bad.exitStatus(), QProcess::NormalExit);
            QCOMPARE(bad.exitCode(), 2);
            const QStringList lines =
                QString::fromUtf8(bad.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith("varlo: " + said), qPrintable(lines.first()));
        }
        QCOMPARE(readSetting("op", "userproxy", "none"), QString("none"));
    }

    // Addresses on the command line, as a desktop hands over a clicked link: the first replaces the start
    // page, the second gets a window of its own, both by the road of GO (here Anonymous Surf: the
    // site's redirect page), and a word that is no address opens nothing.
    void addressesOnTheCommandLine() {
        SiteServer site;
        serveTwoPages(site, true);
        writeSetting("op", "paub", "True"); // the welcome page not seen yet
        QProcess varlo;
        start(varlo, {"--site", site.root(), "--online-probe", site.root(), site.root() + "/a.html",
                      "notaword", site.root() + "/b.html"});
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/a.html").size(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/b.html").size(), 1, 30000);
        QStringList redirected;
        for (const auto& r : site.requestsFor("/browser/verif/go_on_eng_free.php"))
            redirected << QUrlQuery(r.query).queryItemValue("OU", QUrl::FullyDecoded);
        // The two windows load side by side: either may reach the site first.
        redirected.sort();
        const QString host = site.root().mid(7);
        QCOMPARE(redirected, (QStringList{host + "/a.html", host + "/b.html"}));
        terminate(varlo);
        // The first address took the welcome page's place: it was never asked for, and it is still
        // to come at a start without an address.
        QVERIFY(site.requestsFor("/browser/eng/pub.html").isEmpty());
        QCOMPARE(readSetting("op", "paub", ""), QString("True"));
    }

    // A second start while the program runs hands its address to it and ends at once (status 0): the
    // running program opens it; --new-instance starts a program of its own. A socket left by a
    // program that was killed is replaced by the next one to start.
    void secondStartHandsOver() {
        SiteServer site;
        serveTwoPages(site, false);
        const QStringList common{"--site", site.root(), "--online-probe", site.root()};
        QProcess killed;
        start(killed, common + QStringList{site.root() + "/a.html"});
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/a.html").size(), 1, 30000);
        ::kill(pid_t(killed.processId()), SIGKILL); // its socket stays behind
        QVERIFY(killed.waitForFinished(10000));

        QProcess varlo;
        start(varlo, common + QStringList{site.root() + "/a.html"});
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/a.html").size(), 2, 30000);
        QProcess second;
        QElapsedTimer clock;
        clock.start();
        start(second, common + QStringList{site.root() + "/b.html"});
        QVERIFY(second.waitForFinished(5000));
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/b.html").size(), 1, 20000);
        QCOMPARE(varlo.state(), QProcess::Running);
        // The program that handed over never loaded the web engine (nor the widgets): the program users
        // start needs Qt's core and network libraries only, and becomes the browser when none runs.
        QProcess needed;
        needed.start("readelf", {"-d", program()});
        QVERIFY(needed.waitForFinished(10000));
        const QByteArray libraries = needed.readAllStandardOutput();
        QVERIFY2(libraries.contains("libQt6Core") && libraries.contains("libQt6Network"),
                 libraries.constData());
        for (const char* heavy : {"WebEngine", "Widgets", "Gui"})
            QVERIFY2(!libraries.contains(heavy), heavy);

        QProcess own;
        start(own, common + QStringList{"--new-instance", site.root() + "/b.html"});
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/b.html").size(), 2, 30000);
        QCOMPARE(own.state(), QProcess::Running);
        terminate(own);
        terminate(varlo);
    }

    // A navigation is in the history file a few seconds later: killed then, the program loses nothing.
    void historyOutlivesAKill() {
        SiteServer site;
        QVERIFY(site.listen());
        writeSetting("op", "proxy", shiftText(site.proxyPrefix(), proxyShiftKey, 0));
        writeSetting("op", "surf", "False");
        writeSetting("op", "paub", "False");
        QFile::remove(AppContext::historyFileName());
        site.setAnswer("/kept.html", SiteServer::html("<title>kept</title>"));
        QProcess varlo;
        start(varlo, {"--site", site.root(), "--online-probe", site.root(), site.root() + "/kept.html"});
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/kept.html").size(), 1, 30000);
        QTest::qWait(AppContext::historySaveDelayMs + 2000);
        ::kill(pid_t(varlo.processId()), SIGKILL);
        QVERIFY(varlo.waitForFinished(10000));
        QFile history(AppContext::historyFileName());
        QVERIFY(history.open(QIODevice::ReadOnly));
        QVERIFY(history.readAll().contains("/kept.html"));
    }

    // Killed with two Normal Surf windows open, the program gives them back at the next start (here
    // set to restore without asking): each address asked for again. An anonymous run leaves no window
    // in the record, even when told to end.
    void killedSessionComesBack() {
        SiteServer site;
        serveTwoPages(site, false);
        const QStringList common{"--site", site.root(), "--online-probe", site.root()};
        QFile::remove(SessionKeeper::recordPath());
        QProcess killed;
        start(killed, common + QStringList{site.root() + "/a.html", site.root() + "/b.html"});
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/a.html").size(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/b.html").size(), 1, 30000);
        auto kept = [] {
            QFile record(SessionKeeper::recordPath());
            return record.open(QIODevice::ReadOnly) ? record.readAll() : QByteArray();
        };
        QTRY_VERIFY_WITH_TIMEOUT(kept().contains("/a.html") && kept().contains("/b.html"), 20000);
        ::kill(pid_t(killed.processId()), SIGKILL);
        QVERIFY(killed.waitForFinished(10000));

        writeSetting("session", "restore", "always");
        QProcess again;
        start(again, common);
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/a.html").size(), 2, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/b.html").size(), 2, 30000);
        terminate(again);
        QVERIFY2(kept().contains("/a.html") && kept().contains("/b.html"), kept().constData());

        writeSetting("op", "surf", "True");
        writeSetting("session", "restore", "ask");
        QProcess anonymous;
        start(anonymous, common + QStringList{site.root() + "/a.html"});
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/a.html").size(), 3, 30000);
        terminate(anonymous);
        const std::optional<SessionRecord> record = SessionRecord::fromJson(kept());
        QVERIFY(record);
        QVERIFY(record->isEmpty());
    }

    // A start against the site: the eight resources in order, the welcome page, the button key, and
    // on SIGTERM the same stored choices and history file as a normal close.
    void startAndTerminate() {
        SiteServer site;
        QVERIFY(site.listen());
        // The site's prefix is known already, so no "update complete!" box waits for a person.
        writeSetting("op", "proxy", shiftText(site.proxyPrefix(), proxyShiftKey, 0));
        QProcess varlo;
        start(varlo, {"--site", site.root(), "--online-probe", site.root()});
        QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/browser/eng/pub.html").size(), 1, 30000);
        QStringList paths;
        for (const auto& r : site.requests())
            paths << r.path;
        QCOMPARE(paths.mid(0, 8),
                 (QStringList{"/browser/verif/redirecteng.txt", "/browser/verif/redirectseng.txt",
                              "/browser/verif/redirect_free.txt", "/browser/verif/redirects_free.txt",
                              "/browser/eng/version.txt", "/browser/eng/proxy.txt",
                              "/browser/eng/message.txt", "/browser/eng/pub_url.txt"}));
        terminate(varlo);
        QCOMPARE(readSetting("op", "paub", ""), QString("False"));
        QCOMPARE(readSetting("op", "surf", ""), QString("False"));
        QCOMPARE(readSetting("op", "popup", ""), QString("True"));
        QVERIFY(QFile::exists(AppContext::historyFileName()));
        QCOMPARE(registryValues().size(), 8);

        // A second start: the same eight values, and the default start page instead of the welcome page.
        site.clearRequests();
        QProcess again;
        start(again, {"--site", site.root(), "--online-probe", site.root()});
        QTRY_COMPARE_WITH_TIMEOUT(site.requests().size() >= 8, true, 30000);
        QTest::qWait(1000);
        terminate(again);
        QVERIFY(site.requestsFor("/browser/eng/pub.html").isEmpty());
        QCOMPARE(registryValues().size(), 8);
    }

    // The site cannot be reached: no fetch, and the window is up within a few seconds.
    void unreachableSite() {
        const QString nowhere = TestProfile::closedPort().toString();
        QProcess varlo;
        QElapsedTimer clock;
        clock.start();
        start(varlo, {"--site", nowhere, "--online-probe", nowhere});
        QTRY_COMPARE_WITH_TIMEOUT(readSetting("op", "paub", ""), QString("False"), 15000);
        QVERIFY(clock.elapsed() < 15000);
        terminate(varlo);
    }

    // A file where the machine-wide Varlo folder should be: the button cannot be registered, and
    // start-up goes on as usual (this binds root too).
    void unwritableMachineFolder() {
        const QString machine = qEnvironmentVariable("XDG_CONFIG_DIRS").split(':').first();
        QDir(machine + "/Varlo").removeRecursively();
        QDir().mkpath(machine);
        QFile blocker(machine + "/Varlo");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString nowhere = TestProfile::closedPort().toString();
        QProcess varlo;
        start(varlo, {"--site", nowhere, "--online-probe", nowhere});
        QTRY_COMPARE_WITH_TIMEOUT(readSetting("op", "paub", ""), QString("False"), 15000);
        terminate(varlo);
        QVERIFY(QFileInfo(machine + "/Varlo").isFile());
        QVERIFY(registryValues().isEmpty());
        QFile::remove(machine + "/Varlo");
    }

    // SIGTERM at any moment ends the program promptly and in order: during the start-up fetches (the
    // site holds one answer back) and with the "update complete!" box open over the browser.
    void terminationAtAnyMoment_data() {
        QTest::addColumn<bool>("duringFetches");
        // clang-format off
        QTest::newRow("during the start-up fetches") << true;
        QTest::newRow("with update complete! open") << false;
        // clang-format on
    }
    void terminationAtAnyMoment() {
        QFETCH(bool, duringFetches);
        SiteServer site;
        QVERIFY(site.listen());
        if (duringFetches) {
            SiteServer::Answer silent = SiteServer::text("never");
            silent.delayMs = 600000;
            site.setAnswer("/browser/eng/message.txt", silent);
        }
        // A stored prefix other than the site's: the site's one is new, and announced.
        writeSetting("op", "proxy",
                     shiftText("http://192.0.2.1/nph-proxy.cgi/000000A/http/", proxyShiftKey, 0));
        writeSetting("op", "keep", "this value");
        QProcess varlo;
        start(varlo, {"--site", site.root(), "--online-probe", site.root()});
        if (duringFetches)
            QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/browser/eng/message.txt").size(), 1, 30000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(site.requestsFor("/browser/eng/pub.html").size(), 1, 30000);
        QTest::qWait(300);
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(varlo.processId()), SIGTERM);
        QVERIFY(varlo.waitForFinished(20000));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(varlo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(varlo.exitCode(), 0);
        QCOMPARE(readSetting("op", "keep", ""), QString("this value"));
        if (!duringFetches) {
            QCOMPARE(readSetting("op", "proxy", ""), shiftText(site.proxyPrefix(), proxyShiftKey, 0));
            QCOMPARE(readSetting("op", "paub", ""), QString("False"));
        }
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
