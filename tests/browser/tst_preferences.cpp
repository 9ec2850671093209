// The preferences as a user meets them: a value that does not read falls back to its default and
// nothing stored is lost; the preferences window, driven through the accessibility tree, changes the
// open windows at once and what the next start shows, and refuses what would not read back; and
// downloads go straight into the chosen folder when the user asks not to be asked.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "accessibletree.h"
#include "browser/addressbar.h"
#include "browser/downloadmanager.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "core/visithistory.h"
#include "dialogs/preferenceswindow.h"
#include "recordingmessages.h"
#include "settings/preferences.h"
#include "settings/settings.h"

namespace {
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

PreferencesWindow* openPreferences(BrowserFixture& f, Navigator* w) {
    w->action(Navigator::Command::Preferences)->trigger();
    auto* window = qobject_cast<PreferencesWindow*>(f.context.preferencesWindow.data());
    if (window && !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

// Types into the line of that accessible name, found in the window's tree.
bool typeInto(QWidget* window, const QString& name, const QString& text) {
    auto* line = qobject_cast<QLineEdit*>(findByName(window, name, QAccessible::EditableText));
    if (!line || !line->isEnabled())
        return false;
    line->clear();
    QTest::keyClicks(line, text);
    return line->text() == text;
}

bool press(QWidget* window, const QString& name, QAccessible::Role role) {
    QWidget* control = findByName(window, name, role);
    return control && pressThroughTree(control);
}
} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QFile::remove(settingsFilePath());
        writeSetting("op", "paub", "False");
    }

    // Each value that does not read gives its default; the store keeps it as it was, with every other
    // value, also when another preference is written afterwards.
    void garbledValueFallsBack_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("own start page chosen, none given") << "start/page" << "own";
        QTest::newRow("own start page that is a script") << "start/address" << "javascript:alert(1)";
        QTest::newRow("search engine without %s") << "search/engine" << "https://find.example/?q=";
        QTest::newRow("search engine that is no web address") << "search/engine" << "javascript:%s";
        QTest::newRow("a yes that is no boolean") << "downloads/ask" << "perhaps";
        QTest::newRow("Enter opens, garbled") << "address/enterOpens" << "\x01\x02";
        QTest::newRow("unknown mode of a new window") << "window/newMode" << "sideways";
        QTest::newRow("unknown way to open pop-ups") << "popups/openAs" << "balloons";
        QTest::newRow("own proxy that is a file") << "proxy/own" << "file:///etc/passwd";
        QTest::newRow("restore the session, unknown") << "session/restore" << "sometimes";
        // clang-format on
    }
    void garbledValueFallsBack() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        const Preferences defaults = Preferences::read();
        QVERIFY(writeSetting("op", "surf", "True"));
        QVERIFY(writeSetting(key.section('/', 0, 0), key.section('/', 1), text));
        if (key == "start/address")
            QVERIFY(writeSetting("start", "page", "own"));
        const Preferences read = Preferences::read();
        QVERIFY(read == defaults);
        QCOMPARE(read.startAddress(), QStringLiteral("https://news.google.com"));

        Preferences changed = read;
        changed.clearHistoryAtEnd = true;
        QString why;
        QVERIFY2(changed.write(read, &why), qPrintable(why));
        QCOMPARE(readSetting(key.section('/', 0, 0), key.section('/', 1), QString()), text);
        QCOMPARE(readSetting("op", "surf", QString()), QStringLiteral("True"));
        QVERIFY(Preferences::read().clearHistoryAtEnd);
    }

    // A store that cannot be read whole gives every default and is never rewritten.
    void unreadableStoreIsLeftAlone() {
        const QByteArray garbled = "[op\nsurf=True\n[start]page=own\n\xff\xfe";
        writeBytes(settingsFilePath(), garbled);
        const Preferences read = Preferences::read();
        QCOMPARE(read.startPage, Preferences::StartPage::Default);
        QCOMPARE(read.searchEngine, Preferences::defaultSearchEngine());
        Preferences changed = read;
        changed.enterOpens = true;
        QVERIFY(!changed.write(read));
        QCOMPARE(fileBytes(settingsFilePath()), garbled);
    }

    // Chosen in the window: the open window follows at once (Enter opens, the engine's page for words),
    // and the next start opens the user's start page.
    void windowChangesOpenWindowsAndTheNextStart() {
        BrowserFixture f;
        f.site.setAnswer("/mystart.html", SiteServer::html("<title>My start</title>mine"));
        f.site.setAnswer("/find", SiteServer::html("<title>Found</title>found"));
        f.runStartup();
        Navigator* w = f.openSettledWindow();
        QVERIFY(w);
        PreferencesWindow* window = openPreferences(f, w);
        QVERIFY(window);

        const QString start = f.site.root() + "/mystart.html";
        QVERIFY(press(window, "This page:", QAccessible::RadioButton));
        QVERIFY(typeInto(window, "Start page address", start));
        auto* engines = qobject_cast<QComboBox*>(findByName(window, "Search engine:", QAccessible::ComboBox));
        QVERIFY(engines);
        engines->setCurrentIndex(engines->findText("Your own"));
        QVERIFY(typeInto(window, "Search engine address, with %s where the words go",
                         f.site.root() + "/find?q=%s"));
        QVERIFY(press(window, "Enter in the address box opens the address", QAccessible::CheckBox));
        QVERIFY(press(window, "OK", QAccessible::Button));
        QTRY_VERIFY(!f.context.preferencesWindow);
        for (const RecordingMessages::Shown& shown : f.messages->shown)
            QVERIFY2(shown.title != "Preferences", qPrintable(shown.text));
        QCOMPARE(readSetting("start", "page", QString()), QStringLiteral("own"));
        QCOMPARE(readSetting("start", "address", QString()), start);

        // At once, in the window already open: words and Enter open the user's engine.
        QLineEdit* line = w->addressBar()->box()->lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, "cheap flights");
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->url(), QUrl(f.site.root() + "/find?q=cheap%20flights"),
                                  20000);
        f.closeAll();

        // The next start: a program of its own, reading the store afresh.
        BrowserFixture next;
        next.runStartup();
        Navigator* first = next.openWindow();
        QTRY_COMPARE_WITH_TIMEOUT(first->pageView()->url().toString(), start, 20000);
        QTRY_COMPARE(first->addressBar()->text(), start.mid(7));
        QVERIFY(f.site.requestsFor("/mystart.html").size() >= 1);
    }

    // What would not read back is refused with why; nothing is stored and the window stays open.
    void windowRefusesWhatWouldNotRead() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        PreferencesWindow* window = openPreferences(f, w);
        QVERIFY(window);
        const QByteArray before = fileBytes(settingsFilePath());
        auto* engines = qobject_cast<QComboBox*>(findByName(window, "Search engine:", QAccessible::ComboBox));
        QVERIFY(engines);
        engines->setCurrentIndex(engines->findText("Your own"));
        QVERIFY(typeInto(window, "Search engine address, with %s where the words go", "find things"));
        QVERIFY(press(window, "OK", QAccessible::Button));
        QTRY_COMPARE(f.messages->shown.size(), 1);
        QVERIFY2(f.messages->shown.first().text.contains("%s where the words go"),
                 qPrintable(f.messages->shown.first().text));
        QVERIFY(window->isVisible());
        QCOMPARE(fileBytes(settingsFilePath()), before);
        window->close();
    }

    // The user's own proxy, set in the window, carries the next anonymous page of an open window;
    // cleared, the maker's proxy does again.
    void ownProxyTakesOverAtOnce() {
        BrowserFixture f;
        f.site.setAnswer("/plain.html", SiteServer::html("<title>plain</title>plain"));
        SiteServer own;
        QVERIFY(own.listen());
        f.runStartup();
        Navigator* w = f.openSettledWindow();
        QVERIFY(w);
        w->anonymousButton()->click();
        auto setOwnProxy = [&](const QString& prefix) {
            PreferencesWindow* window = openPreferences(f, w);
            QVERIFY(window);
            auto* line = qobject_cast<QLineEdit*>(
                findByName(window, "Your own proxy prefix", QAccessible::EditableText));
            QVERIFY(line);
            line->clear();
            QTest::keyClicks(line, prefix);
            QVERIFY(press(window, "OK", QAccessible::Button));
            QTRY_VERIFY(!f.context.preferencesWindow);
        };
        auto proxied = [](const SiteServer& server) {
            int count = 0;
            for (const SiteServer::Request& request : server.requests())
                count += request.path.contains("nph-proxy.cgi") && request.path.endsWith("/plain.html");
            return count;
        };

        setOwnProxy(own.proxyPrefix());
        QVERIFY(f.context.values().usesOwnProxy);
        BrowserFixture::typeAndGo(w, f.site.root() + "/plain.html");
        QTRY_COMPARE_WITH_TIMEOUT(proxied(own), 1, 20000);
        QVERIFY(f.site.requestsFor("/browser/verif/go_on_eng_free.php").isEmpty());

        setOwnProxy(QString());
        QVERIFY(!f.context.values().usesOwnProxy);
        BrowserFixture::typeAndGo(w, f.site.root() + "/plain.html");
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor("/browser/verif/go_on_eng_free.php").size(), 1, 20000);
        QCOMPARE(proxied(own), 1);
    }

    // The mode of a window the user opens: the one used last unless the preference says which.
    void newWindowMode_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("lastMode");
        QTest::addColumn<bool>("anonymous");
        QTest::newRow("as last time, last anonymous") << "last"
                                                      << "True" << true;
        QTest::newRow("as last time, last normal") << "last"
                                                   << "False" << false;
        QTest::newRow("always normal") << "normal"
                                       << "True" << false;
        QTest::newRow("always anonymous") << "anonymous"
                                          << "False" << true;
    }
    void newWindowMode() {
        QFETCH(QString, mode);
        QFETCH(QString, lastMode);
        QFETCH(bool, anonymous);
        QVERIFY(writeSetting("window", "newMode", mode));
        QVERIFY(writeSetting("op", "surf", lastMode));
        BrowserFixture f;
        Navigator* w = f.openWindow();
        QCOMPARE(w->anonymousSurf, anonymous);
        QCOMPARE(w->anonymousButton()->isChecked(), anonymous);
    }

    // Asked to, the history goes when the last window closes: every visit and the typed addresses.
    void historyClearedAtTheEnd() {
        QVERIFY(writeSetting("history", "clearAtEnd", "True"));
        BrowserFixture f;
        f.site.setAnswer("/seen.html", SiteServer::html("<title>Seen</title>seen"));
        f.runStartup();
        Navigator* w = f.openSettledWindow();
        QVERIFY(w);
        BrowserFixture::typeAndGo(w, f.site.root() + "/seen.html");
        QVERIFY(BrowserFixture::waitForPage(w));
        QTRY_VERIFY(!f.context.visits().visits().isEmpty());
        QVERIFY(!f.context.history.navigationHistory.first().isEmpty());
        f.closeAll();
        QTRY_VERIFY(f.context.visits().visits().isEmpty());
        QVERIFY(f.context.history.navigationHistory.first().isEmpty());
        QVERIFY(!fileBytes(AppContext::historyFileName()).contains("seen.html"));
    }

    // Not asked: each download goes into the chosen folder at once, under a name of its own.
    void downloadsGoStraightToTheChosenFolder() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(writeSetting("downloads", "folder", folder.path()));
        QVERIFY(writeSetting("downloads", "ask", "False"));
        BrowserFixture f;
        SiteServer::Answer file;
        file.body = "the bytes";
        file.contentType = "application/x-varlo-test";
        f.site.setAnswer("/report.bin", file);
        Navigator* w = f.openWindow();
        QSignalSpy finished(&f.context.downloads(), &DownloadManager::downloadFinished);
        for (int round = 0; round < 2; ++round) {
            w->pageView()->navigate(f.site.root() + "/report.bin");
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), round + 1, 20000);
        }
        QCOMPARE(finished.at(0).at(0).toString(), folder.filePath("report.bin"));
        QCOMPARE(finished.at(1).at(0).toString(), folder.filePath("report (2).bin"));
        QCOMPARE(fileBytes(folder.filePath("report (2).bin")), QByteArray("the bytes"));
        QVERIFY(f.fileChooser->asked.isEmpty());
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
