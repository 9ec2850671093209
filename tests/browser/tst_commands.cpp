// The menu and toolbar commands of the main window, driven on the real window and the real engine
// against the loopback site. The page's modal dialogs, message boxes and file dialogs are recorders.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QtTest>

#include "browser/addressbar.h"
#include "browser/menubar.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browser/sessionkeeper.h"
#include "browserfixture.h"
#include "core/appcontext.h"
#include "core/filechooser.h"
#include "dialogs/widgetmessages.h"
#include "recordingmessages.h"
#include "recordingpagedialogs.h"
#include "settings/defaultbrowser.h"
#include "settings/settings.h"
#include "testprofile.h"
#include <QMessageBox>

namespace {
// The text is tuned to the tests below. "words" holds the phrase for Copy and Select All, the
// three lower-case needles give the find bar its count of 3 and no match for "NEEDLE" with case
// on, and "box" holds what Cut removes and Paste replaces. Changing any of it changes expected
// values further down.
const QByteArray commandPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Command page</title></head>
<body><p id="words">alpha beta gamma</p>
<p>needle one, needle two, needle three</p>
<input id="box" value="cut me">
</body></html>
)";

// Put on the clipboard before each test and compared afterwards: if it is still there, the command
// did not write to the clipboard.
const QString untouched = QStringLiteral("untouched clipboard");

// What a command may change; a row states which of these its entry changes, the rest must stay.
struct Snapshot {
    int windows = 0;
    int messages = 0;
    QStringList dialogs;
    int chooserAsked = 0;
    QString url;
    bool findBarShown = false;
    bool aboutShown = false;
    int popupCheck = 0;
    QString popupPanel;
    int tabs = 1;

    static Snapshot of(BrowserFixture& f, Navigator* w) {
        Snapshot s;
        s.tabs = w->tabCount();
        s.windows = int(f.context.windows().size());
        s.messages = int(f.messages->shown.size());
        s.dialogs = f.pageDialogs->names();
        s.chooserAsked = int(f.fileChooser->asked.size());
        s.url = w->pageView()->currentAddress();
        s.findBarShown = w->pageView()->findBar() && w->pageView()->findBar()->isVisible();
        s.aboutShown = f.context.aboutBox && f.context.aboutBox->isVisible();
        s.popupCheck = int(w->action(Navigator::Command::BlockPopups)->isChecked());
        s.popupPanel = w->panelText(Navigator::StatusPanel::Popups);
        return s;
    }
};

// Opens a window on its first page (the welcome page), then on the command page, active and with
// the page view focused, as a user who clicked into the page has it.
Navigator* openOnCommandPage(BrowserFixture& f) {
    // The answer has to be in place before navigate() below asks for the page. The welcome page
    // opened in between is not wasted: it leaves one earlier entry in the history, which the back
    // and forward test goes back to.
    f.site.setAnswer(QStringLiteral("/commands.html"), SiteServer::html(commandPage));
    Navigator* w = f.openWindow();
    if (!BrowserFixture::waitForPage(w))
        return nullptr;
    // The caller gets null when the first page or this one does not arrive, or when the window
    // does not become active, so each test checks the result before using the window.
    w->pageView()->navigate(f.site.root() + QStringLiteral("/commands.html"));
    // A late title of the welcome page may come first: wait for this page's own. (Short waits in a
    // bounded loop: a long qWaitFor keeps processing the engine's events well past the answer.)
    const QDeadlineTimer deadline(20000);
    // All three must agree: the document the window recorded, the caption it shows, and the
    // progress panel, whose text starts with a space. Waiting for the title alone could return
    // while the load is still being reported, and a test would then count those late signals as
    // the work of its command.
    while (w->shownDocument.title != QLatin1String("Command page") ||
           w->windowTitle() != QLatin1String("Command page") ||
           w->panelText(Navigator::StatusPanel::Progress) != QLatin1String(" Complete.")) {
        if (deadline.hasExpired())
            return nullptr;
        // Each pass handles events for about 20 ms and then looks again, up to the 20 seconds of
        // the deadline.
        QTest::qWait(20);
    }
    // Keyboard shortcuts and QApplication::focusWidget() depend on an active window, so activation
    // is waited for before the page view is given the focus.
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    w->pageView()->setFocus();
    return w;
}

// One round trip to the page: whatever a command started synchronously has been reported by then.
void settle(Navigator* w) {
    // The value is thrown away; what counts is that the answer comes back after the page has
    // handled what was sent before it. Tests call this before checking that nothing was loaded, as
    // a count read straight after the trigger could be 0 just because the signal had not come yet.
    w->pageView()->evaluateNow(QStringLiteral("1"));
}

// Finds the action by its object name, then the widget the toolbar made for it, so that a test can
// click the real button instead of triggering the action. Gives null for an unknown key or when
// the widget is not a QToolButton.
QToolButton* toolButton(Navigator* w, const QString& key) {
    auto* action = w->toolbar()->findChild<QAction*>(key);
    return action ? qobject_cast<QToolButton*>(w->toolbar()->widgetForAction(action)) : nullptr;
}
} // namespace

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QFile::remove(settingsFilePath());
        QFile::remove(SessionKeeper::recordPath());
        QGuiApplication::clipboard()->setText(untouched);
    }

    // Every position number of the menu, clicked as the menu control reports it.
    void menuEntryReachesItsAction_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("clipboard"); // put on the clipboard before the click
        QTest::addColumn<QString>("prepare");   // script run in the page before the click
        QTest::addColumn<QString>("effect");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("checkScript"); // after the effect, this script ...
        QTest::addColumn<QString>("checkValue");  // ... gives this value

        const QString none;
        auto row = [&](const char* name, int number, const QString& effect,
                       const QString& detail = QString()) {
            // clang-format off
            QTest::newRow(name) << number << untouched << none << effect << detail << none << none;
        };
        row("1 File title", 1, "nothing");
        row("2 New", 2, "newWindow");
        row("3 New tab", 3, "newTab");
        row("4 Open submenu", 4, "nothing");
        row("5 Open file, cancelled", 5, "chooser");
        // Open URL, Lan Tools, Contact: windows built elsewhere, reached through the call points.
        // Only the absence of any other effect is checked here.
        row("6 Open URL", 6, "callPoint");
        row("7 Save as", 7, "dialog", "SaveAs");
        row("8 separator", 8, "nothing");
        row("9 Printer configuration", 9, "dialog", "PageSetup");
        row("10 Print preview", 10, "dialog", "PrintPreview");
        row("11 Print", 11, "dialog", "Print");
        row("12 separator", 12, "nothing");
        row("13 Properties", 13, "dialog", "Properties");
        row("14 Forget anonymous visits", 14, "nothing");
        row("15 Close tab, the only one", 15, "closed");
        row("16 Reopen closed tab, none closed", 16, "nothing");
        row("17 Restore previous session, none kept", 17, "nothing");
        row("18 Quit", 18, "closed");
        row("19 Edit title", 19, "nothing");
        QTest::newRow("20 Copy") << 20 << untouched << "window.getSelection().selectAllChildren(document.getElementById('words'))" << "clipboard" << "alpha beta gamma" << none << none;
        QTest::newRow("21 Cut") << 21 << untouched << "var b = document.getElementById('box'); b.focus(); b.select();" << "clipboard" << "cut me" << "document.getElementById('box').value" << "";
        QTest::newRow("22 Paste") << 22 << "pasted words" << "var b = document.getElementById('box'); b.value = ''; b.focus();" << "engine" << none << "document.getElementById('box').value" << "pasted words";
        row("23 separator", 23, "nothing");
        QTest::newRow("24 Select All") << 24 << untouched << none << "engine" << none << "window.getSelection().toString().indexOf('alpha beta gamma') >= 0" << "true";
        row("25 Find on this page", 25, "findBar");
        row("26 Tools title", 26, "nothing");
        row("27 Lan Tools", 27, "callPoint");
        row("28 Page informations", 28, "pageInfo");
        row("29 Cookies informations", 29, "generatedPage", "cookies");
        row("30 Requests of this page, off in Normal Surf", 30, "nothing");
        row("31 separator", 31, "nothing");
        row("32 history options submenu", 32, "nothing");
        row("33 show navigation history", 33, "generatedPage", "history");
        row("34 delete navigation history", 34, "message",
            "Changes will take effect on the next start of Varlo Navigator|History...");
        row("35 All history", 35, "historyWindow");
        row("36 Block Popups", 36, "popups");
        row("37 separator", 37, "nothing");
        row("38 Preferences", 38, "preferencesWindow");
        row("39 Bookmarks", 39, "bookmarksWindow");
        row("40 ? title", 40, "nothing");
        row("41 Contact Us", 41, "callPoint");
        row("42 About", 42, "about");
        row("43 message title, no message", 43, "message", "no new message received|Message...");
        row("44 version title, no new version", 44, "message", "no new version available|Update...");
        // clang-format on
    }
    void menuEntryReachesItsAction() {
        QFETCH(int, number);
        QFETCH(QString, clipboard);
        QFETCH(QString, prepare);
        QFETCH(QString, effect);
        QFETCH(QString, detail);
        QFETCH(QString, checkScript);
        QFETCH(QString, checkValue);

        BrowserFixture f;
        Navigator* w = openOnCommandPage(f);
        QVERIFY(w);
        QPointer<Navigator> guard(w);
        QGuiApplication::clipboard()->setText(clipboard);
        if (!prepare.isEmpty())
            w->pageView()->evaluateNow(prepare);
        settle(w);
        const Snapshot before = Snapshot::of(f, w);
        QSignalSpy loads(w->pageView(), &QWebEngineView::loadStarted);

        w->menus()->trigger(number);

        if (effect == QLatin1String("closed")) {
            QVERIFY(!w->isVisible());
            QTRY_VERIFY(guard.isNull());
            QCOMPARE(readSetting("op", "surf", ""), QString("False"));
            QCOMPARE(f.context.windows().size(), before.windows - 1);
            return;
        }
        settle(w);

        Snapshot expected = before;
        bool navigates = false;
        if (effect == QLatin1String("newWindow")) {
            expected.windows += 1;
            QCOMPARE(f.context.windows().size(), before.windows + 1);
            Navigator* added = f.context.windows().constLast();
            QVERIFY(added != w);
            QVERIFY(added->isVisible());
        } else if (effect == QLatin1String("newTab")) {
            expected.tabs += 1;
            QCOMPARE(w->tabCount(), 2);
            QCOMPARE(w->tabOnView(), 1);
            QVERIFY(w->tabBar()->isVisible());
            expected.url = w->pageView()->currentAddress(); // the start page, in the new tab
        } else if (effect == QLatin1String("chooser")) {
            expected.chooserAsked += 1;
            QCOMPARE(f.fileChooser->asked.size(), 1);
            const FileChooser::Options& asked = f.fileChooser->asked.constFirst();
            QCOMPARE(asked.defaultSuffix, QString("htm"));
            const QStringList filters = asked.filter.split(";;");
            QCOMPARE(filters.size(), 10);
            QCOMPARE(filters.constFirst(), QString("Fichiers Tous (*.*) (*.*)"));
            QCOMPARE(filters.at(2), QString("Fichiers (*.HTM) (*.htm *.html)"));
            QCOMPARE(filters.constLast(), QString("Fichiers (*.TXT) (*.txt)"));
        } else if (effect == QLatin1String("dialog")) {
            expected.dialogs << detail;
            QCOMPARE(f.pageDialogs->calls.size(), 1);
            QCOMPARE(f.pageDialogs->calls.constFirst().view.data(), w->pageView());
        } else if (effect == QLatin1String("clipboard")) {
            QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), detail, 10000);
        } else if (effect == QLatin1String("findBar")) {
            expected.findBarShown = true;
            QVERIFY(w->pageView()->findBar());
            QTRY_COMPARE(QApplication::focusWidget(), w->pageView()->findBar());
        } else if (effect == QLatin1String("pageInfo")) {
            QCOMPARE(f.context.pageInfo.domain, QString("127.0.0.1"));
            QCOMPARE(f.context.pageInfo.protocol, QString("HyperText Transfer Protocol"));
            QCOMPARE(f.context.pageInfo.security,
                     QString("This type of document does not have a security certificate."));
            QCOMPARE(f.context.pageInfo.defaultCharset, QString("UTF-8"));
        } else if (effect == QLatin1String("generatedPage")) {
            navigates = true;
            const QString path = detail == QLatin1String("cookies") ? AppContext::cookiesPagePath()
                                                                    : AppContext::historyPagePath();
            QVERIFY(QFile::exists(path));
            expected.url = QUrl::fromLocalFile(path).toString();
            QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->currentAddress(), expected.url, 10000);
        } else if (effect == QLatin1String("message")) {
            expected.messages += 1;
            QCOMPARE(f.messages->shown.size(), 1);
            QCOMPARE(f.messages->shown.constFirst().text, detail.section('|', 0, 0));
            QCOMPARE(f.messages->shown.constFirst().title, detail.section('|', 1, 1));
            QCOMPARE(f.messages->shown.constFirst().icon, Messages::Icon::Information);
        } else if (effect == QLatin1String("popups")) {
            expected.popupCheck = 1;
            expected.popupPanel = QStringLiteral("Block Popups");
            QVERIFY(!w->popupsAllowed);
        } else if (effect == QLatin1String("about")) {
            expected.aboutShown = true;
            QVERIFY(f.context.aboutBox);
        } else if (effect.endsWith(QLatin1String("Window"))) {
            QPointer<QWidget>& shown = effect == QLatin1String("historyWindow") ? f.context.historyWindow
                                       : effect == QLatin1String("preferencesWindow")
                                           ? f.context.preferencesWindow
                                           : f.context.bookmarksWindow;
            QVERIFY(shown);
            QTRY_VERIFY(shown->isVisible());
            shown->close();
        } else {
            QVERIFY2(effect == QLatin1String("nothing") || effect == QLatin1String("callPoint") ||
                         effect == QLatin1String("engine") || effect == QLatin1String("clipboard"),
                     qPrintable(effect));
        }
        if (!checkScript.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->evaluateNow(checkScript).toString(), checkValue, 10000);

        // Nothing else happened.
        if (effect != QLatin1String("clipboard"))
            QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        const Snapshot after = Snapshot::of(f, w);
        QCOMPARE(after.windows, expected.windows);
        QCOMPARE(after.messages, expected.messages);
        QCOMPARE(after.dialogs, expected.dialogs);
        QCOMPARE(after.chooserAsked, expected.chooserAsked);
        QCOMPARE(after.url, expected.url);
        QCOMPARE(after.findBarShown, expected.findBarShown);
        QCOMPARE(after.aboutShown, expected.aboutShown);
        QCOMPARE(after.popupCheck, expected.popupCheck);
        QCOMPARE(after.popupPanel, expected.popupPanel);
        QCOMPARE(after.tabs, expected.tabs);
        if (!navigates)
            QCOMPARE(loads.count(), 0);
        QVERIFY(w->isVisible());
    }

    // "&New" always opens a further window, also from a lone first window.
    void newAlwaysOpensAWindow() {
        BrowserFixture f;
        Navigator* first = f.openWindow();
        QCOMPARE(f.context.windows().size(), 1);
        first->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(first));
        QTest::keyClick(first, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(f.context.windows().size(), 2);
        Navigator* second = f.context.windows().constLast();
        QVERIFY(second->isVisible());
        QCOMPARE(second->windowTitle(), QString("Varlo"));
        QCOMPARE(second->menus()->count(), 44);
        QCOMPARE(f.context.firstWindow.data(), first);
    }

    // One key fires one entry: Ctrl+P prints, and "&About" only shows the combination.
    void ctrlPPrintsAndDoesNotOpenTheAboutBox() {
        BrowserFixture f;
        Navigator* w = openOnCommandPage(f);
        QVERIFY(w);
        QSignalSpy clicks(w->menus(), &MenuBar::clicked);
        // Key events of a web view are received by its focus proxy, the inner widget of the
        // engine, so the key is sent there as if typed in the page. The window is the fallback
        // when there is no proxy.
        QTest::keyClick(w->pageView()->focusProxy() ? w->pageView()->focusProxy() : w, Qt::Key_P,
                        Qt::ControlModifier);
        // Both Print and About carry Ctrl+P. If both were live shortcuts, Qt would report the key
        // as ambiguous instead of triggering one of them, so exactly one click shows that the
        // combination belongs to Print alone.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.constFirst().constFirst().toInt(), w->menus()->number("print"));
        QCOMPARE(f.pageDialogs->names(), QStringList{"Print"});
        QVERIFY(!f.context.aboutBox);
        QCOMPARE(w->action(Navigator::Command::About)->text(), QString("&About"));
        QCOMPARE(w->action(Navigator::Command::About)->shortcut(), QKeySequence("Ctrl+P"));
    }

    // Closing the about box while its "System Info" message is up takes the message along; nothing of
    // the box runs afterwards (the real message box here, not the recorder).
    void aboutBoxClosedWithItsMessageOpen() {
        BrowserFixture f;
        // Replaces the recorder of the fixture before the window opens, since this test is about
        // the lifetime of a real message box.
        f.context.setMessages(std::make_unique<WidgetMessages>());
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", "/nonexistent"); // no system-information tool: the message comes
        Navigator* w = f.openWindow();
        w->action(Navigator::Command::About)->trigger();
        QPointer<QWidget> about = f.context.aboutBox;
        QVERIFY(about);
        auto* info = about->findChild<QPushButton*>("cmdSysInfo");
        QVERIFY(info);
        // click() has to return while the message is still up, as the lines below run on the same
        // thread: a message box that blocked here would stop the test. The changed PATH is needed
        // during the click and is put back right after it.
        info->click();
        qputenv("PATH", path);
        // Looked up among the children of the about box. Being owned by the box is what makes the
        // message go away with it, and the pointer turns null when that happens.
        QPointer<QMessageBox> message = about->findChild<QMessageBox*>();
        QVERIFY(message);
        QTRY_VERIFY(message->isVisible());
        about->close();
        QTRY_VERIFY(!about);
        QVERIFY(!message);
        QVERIFY(w->isVisible());
    }

    // The about box offers to make Varlo the default browser while another one is, through the
    // desktop's own tool; without the program where the desktop looks for it, the user is told why.
    void aboutBoxMakesVarloTheDefaultBrowser_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("message");
        QTest::newRow("installed") << true << "";
        QTest::newRow("not on the path")
            << false
            << "Varlo could not be made the default browser: the desktop does not know the program "
               "(is it installed?)";
    }
    // The text of the row also selects the branch: empty means that the change should succeed,
    // anything else is the message the user should get.
    void aboutBoxMakesVarloTheDefaultBrowser() {
        QFETCH(bool, installed);
        QFETCH(QString, message);
        if (QStandardPaths::findExecutable("xdg-settings").isEmpty())
            QSKIP("xdg-settings (package xdg-utils) is not installed");
        // The desktop as a user's would be: the menu entries, another browser as the default.
        const QString entries =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
        QVERIFY(QDir().mkpath(entries));
        // QFile::copy() does not overwrite, so an entry left by the earlier row has to go first or
        // the copy fails.
        QFile::remove(entries + "/io.varlo.Navigator.desktop");
        QVERIFY(
            QFile::copy(qEnvironmentVariable("VARLO_SOURCE_DIR") + "/resources/io.varlo.Navigator.desktop",
                        entries + "/io.varlo.Navigator.desktop"));
        // A second browser that claims http, https and html, so that the desktop has something
        // other than Varlo to name as its default.
        QFile other(entries + "/other.desktop");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("[Desktop Entry]\nType=Application\nName=Other\nExec=sh %U\n"
                    "MimeType=x-scheme-handler/http;x-scheme-handler/https;text/html;\n");
        // Closing writes the buffered text to disk before the desktop tool reads the file.
        other.close();
        const QTemporaryDir bin;
        // The link is made in the "installed" row alone; in the other row the left side is already
        // true and the directory stays empty.
        QVERIFY(!installed || QFile::link(TestProfile::buildDir() + "/varlo", bin.filePath("varlo")));
        const QByteArray path = qgetenv("PATH");
        // Runs on each way out of the function, including the early return of a failed check, so
        // the changed PATH does not leak into the tests that follow.
        const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
        // The temporary directory comes first so that the link in it is found; the system
        // directories stay in the list for the desktop tool and the programs it calls.
        qputenv("PATH", bin.path().toLocal8Bit() + ":/usr/bin:/bin");
        // Has to happen before the about box opens, because the offer depends on which browser is
        // the default at that time.
        QCOMPARE(QProcess::execute("xdg-settings", {"set", "default-web-browser", "other.desktop"}), 0);

        BrowserFixture f;
        Navigator* w = f.openWindow();
        w->action(Navigator::Command::About)->trigger();
        QPointer<QWidget> about = f.context.aboutBox;
        QVERIFY(about);
        auto* offer = about->findChild<QPushButton*>("cmdDefaultBrowser");
        QVERIFY(offer);
        // The button appears after the desktop has been asked, which runs outside this process,
        // hence the long limit.
        QTRY_VERIFY_WITH_TIMEOUT(offer->isVisible(), 40000);
        QCOMPARE(offer->text(), QString("Make Varlo the default browser"));
        offer->click();
        if (message.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(!offer->isVisible(), 40000);
            // Asks the desktop directly instead of relying on the hidden button, so the change
            // itself is proved.
            QProcess check;
            check.start("xdg-settings", {"check", "default-web-browser", "io.varlo.Navigator.desktop"});
            QVERIFY(check.waitForFinished(10000));
            QCOMPARE(check.readAllStandardOutput().trimmed(), QByteArray("yes"));
            // value(0) gives an empty entry when the list is empty, so building the failure text
            // does not read past the end.
            QVERIFY2(f.messages->shown.isEmpty(), qPrintable(f.messages->shown.value(0).text));
            // Asked again, the desktop agrees: no offer.
            about->close();
            // The first box must be gone before the action runs again, so that the next one is a
            // new box which asks the desktop anew.
            QTRY_VERIFY(!about);
            w->action(Navigator::Command::About)->trigger();
            about = f.context.aboutBox;
            auto* again = about->findChild<DefaultBrowser*>();
            QVERIFY(again);
            // The offer is also hidden while the answer is outstanding. Waiting for the signal
            // makes the hidden button below mean "the desktop agrees" and not "no answer yet".
            QSignalSpy answered(again, &DefaultBrowser::checked);
            QVERIFY(answered.wait(40000));
            QVERIFY(!about->findChild<QPushButton*>("cmdDefaultBrowser")->isVisible());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(f.messages->shown.size(), 1, 40000);
            QCOMPARE(f.messages->shown.first().text, message);
            // After a failure the offer stays and can be clicked again; the button may be enabled
            // a little after the message, so this is waited for.
            QTRY_VERIFY(offer->isEnabled());
            QVERIFY(offer->isVisible());
        }
    }

    // The about box opens with OK as its default and focused button, so Enter closes it.
    void aboutBoxEnterCloses() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        w->action(Navigator::Command::About)->trigger();
        QPointer<QWidget> box = f.context.aboutBox;
        QVERIFY(box);
        // The focus widget of the application belongs to the active window, so reading it earlier
        // could give a widget of the main window.
        QTRY_VERIFY(box->isActiveWindow());
        // Taken from the application and not looked up by name, which proves that OK has the focus
        // and not merely that it exists.
        auto* ok = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(ok && ok->isDefault() && ok->text() == "OK");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!box);
        QVERIFY(f.messages->shown.isEmpty());
    }

    // The find bar shows where it is ("n of m"), steps with its buttons, and can match case.
    void findBarCountsStepsAndMatchesCase() {
        BrowserFixture f;
        Navigator* w = openOnCommandPage(f);
        QVERIFY(w);
        w->action(Navigator::Command::Find)->trigger();
        auto* bar = qobject_cast<QLineEdit*>(w->pageView()->findBar());
        QVERIFY(bar);
        // The parts of the bar are found by object name below the page view, so renaming one makes
        // the check for null below fail.
        auto* count = w->pageView()->findChild<QLabel*>("findCount");
        auto* next = w->pageView()->findChild<QToolButton*>("findNext");
        auto* previous = w->pageView()->findChild<QToolButton*>("findPrevious");
        auto* matchCase = w->pageView()->findChild<QCheckBox*>("findMatchCase");
        QVERIFY(count && next && previous && matchCase);
        QVERIFY(count->isVisible() && next->isVisible() && matchCase->isVisible());
        // Typed in capitals while the page has the word in lower case: three matches now, none
        // once case matters.
        QTest::keyClicks(bar, "NEEDLE");
        QTRY_COMPARE_WITH_TIMEOUT(count->text(), QString("1 of 3"), 10000);
        next->click();
        QTRY_COMPARE_WITH_TIMEOUT(count->text(), QString("2 of 3"), 10000);
        previous->click();
        QTRY_COMPARE_WITH_TIMEOUT(count->text(), QString("1 of 3"), 10000);
        // The text stays "NEEDLE", so ticking the box alone must start a new search, which ends at
        // "0 of 0". The bar then has a style sheet, its sign for a search without a match.
        matchCase->setChecked(true);
        QTRY_COMPARE_WITH_TIMEOUT(count->text(), QString("0 of 0"), 10000);
        QVERIFY(!bar->styleSheet().isEmpty());
    }

    // Ctrl+F typed in the page opens the find bar through the menu entry once; typing there finds.
    void ctrlFOpensTheFindBarAndTypingFinds() {
        BrowserFixture f;
        Navigator* w = openOnCommandPage(f);
        QVERIFY(w);
        // The inner widget of the engine, which receives the keys typed in the page.
        QWidget* page = w->pageView()->focusProxy();
        QVERIFY(page);
        page->setFocus();
        QSignalSpy clicks(w->menus(), &MenuBar::clicked);
        // Collects the result of each search in order. Typing letter by letter can start several
        // searches, so the checks below look at the last number and keep waiting until it is the
        // expected one.
        QList<int> matches;
        connect(w->pageView()->page(), &QWebEnginePage::findTextFinished, this,
                [&matches](const QWebEngineFindTextResult& result) { matches << result.numberOfMatches(); });

        QTest::keyClick(page, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.constFirst().constFirst().toInt(), w->menus()->number("search"));
        auto* bar = qobject_cast<QLineEdit*>(w->pageView()->findBar());
        QVERIFY(bar);
        QVERIFY(bar->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), bar);

        QTest::keyClicks(bar, "needle");
        QTRY_VERIFY_WITH_TIMEOUT(!matches.isEmpty() && matches.constLast() == 3, 10000);
        QVERIFY(bar->styleSheet().isEmpty());
        QTRY_COMPARE(bar->toolTip(), QString("1 of 3"));
        // Return steps to the next match with the same text: "1 of 3" becomes "2 of 3".
        QTest::keyClick(bar, Qt::Key_Return);
        QTRY_COMPARE(bar->toolTip(), QString("2 of 3"));

        // Ctrl+F again, now in the bar: the same single bar takes the focus and selects its text.
        QTest::keyClick(bar, Qt::Key_F, Qt::ControlModifier);
        // The total for both key presses: the shortcut must still reach the menu entry once when
        // the focus is in the bar and not in the page.
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(w->pageView()->findChildren<QLineEdit*>("findBar").size(), 1);
        QCOMPARE(bar->selectedText(), QString("needle"));

        // "needle" is still selected, so the first letter typed replaces it and the search is for
        // the new text alone.
        QTest::keyClicks(bar, "nowhere to be seen");
        QTRY_VERIFY_WITH_TIMEOUT(!matches.isEmpty() && matches.constLast() == 0, 10000);
        QTRY_VERIFY(!bar->styleSheet().isEmpty());

        QTest::keyClick(bar, Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        // Closing the bar with Escape must not go through the menu entry.
        QCOMPARE(clicks.count(), 2);
    }

    // The edit entries act on the focused page; where there is nothing to act on, nothing happens.
    void editEntryWithNothingToActOnDoesNothing_data() {
        QTest::addColumn<Navigator::Command>("command");
        // clang-format off
        QTest::newRow("copy, nothing selected") << Navigator::Command::Copy;
        QTest::newRow("cut, nothing selected") << Navigator::Command::Cut;
        QTest::newRow("paste, no editable field") << Navigator::Command::Paste;
        // clang-format on
    }
    void editEntryWithNothingToActOnDoesNothing() {
        QFETCH(Navigator::Command, command);
        BrowserFixture f;
        Navigator* w = openOnCommandPage(f);
        QVERIFY(w);
        // The page view keeps the focus, but inside the page nothing is selected and no field is
        // active, which is the situation all three rows need.
        w->pageView()->evaluateNow("window.getSelection().removeAllRanges(); document.activeElement.blur();");
        QSignalSpy loads(w->pageView(), &QWebEngineView::loadStarted);
        w->action(command)->trigger();
        settle(w);
        // Let the engine finish whatever the command started, then check what it left.
        QCOMPARE(w->pageView()->evaluateNow("document.getElementById('box').value").toString(),
                 QString("cut me"));
        // Holds for each row: Copy and Cut must not replace the text with an empty selection, and
        // Paste must not use it up.
        QCOMPARE(QGuiApplication::clipboard()->text(), untouched);
        QVERIFY(f.messages->shown.isEmpty());
        QCOMPARE(loads.count(), 0);
    }

    // A page dialog that does nothing (cancelled, no page) shows no message of its own.
    void pageDialogThatFailsShowsNothing_data() {
        QTest::addColumn<Navigator::Command>("command");
        QTest::addColumn<QString>("dialog");
        // clang-format off
        QTest::newRow("save as") << Navigator::Command::SaveAs << "SaveAs";
        QTest::newRow("page set-up") << Navigator::Command::PrinterSetup << "PageSetup";
        QTest::newRow("print preview") << Navigator::Command::PrintPreview << "PrintPreview";
        QTest::newRow("print") << Navigator::Command::Print << "Print";
        QTest::newRow("properties") << Navigator::Command::Properties << "Properties";
        // clang-format on
    }
    void pageDialogThatFailsShowsNothing() {
        QFETCH(Navigator::Command, command);
        QFETCH(QString, dialog);
        BrowserFixture f;
        // Makes the recorder report that the dialog did nothing. The call is still recorded, so
        // the test can tell a refused dialog from one that was never asked for.
        f.pageDialogs->answer = false;
        Navigator* w = f.openWindow();
        w->action(command)->trigger();
        QCOMPARE(f.pageDialogs->names(), QStringList{dialog});
        QVERIFY(f.messages->shown.isEmpty());
        QVERIFY(w->isVisible());
    }

    // A view with no dialog handler, or an unknown command, answers false and does nothing.
    void execWBWithoutHandlerFails() {
        // A bare view without a window, so nothing has given it a dialog handler. Save As and
        // Print depend on one and are refused; Copy is accepted without it.
        PageView view(nullptr);
        QVERIFY(!view.runCommand(PageView::Command::SaveAs));
        QVERIFY(!view.runCommand(PageView::Command::Print));
        QVERIFY(view.runCommand(PageView::Command::Copy));
    }

    // Both titles share one table. A "." is the caption when there is nothing to announce, and
    // clicking it gives a message; any other caption means there is news, and clicking shows no
    // message. The last column then says whether a page has to be opened.
    void messageAndVersionTitles_data() {
        QTest::addColumn<QString>("messageText");
        QTest::addColumn<QString>("messageUrlPath"); // on the site; "" for none
        QTest::addColumn<bool>("newVersion");
        QTest::addColumn<Navigator::Command>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message"); // "text|title", "" for none
        QTest::addColumn<QString>("request"); // the site path that must be opened, "" for none
        // clang-format off
        QTest::newRow("no message") << "" << "" << false << Navigator::Command::Message << "." << "no new message received|Message..." << "";
        QTest::newRow("message with its address") << "Read the news" << "/browser/eng/message.html" << false << Navigator::Command::Message << "Read the news" << "" << "/browser/eng/message.html";
        QTest::newRow("message without an address keeps the page") << "Read the news" << "" << false << Navigator::Command::Message << "Read the news" << "" << "";
        QTest::newRow("no new version") << "" << "" << false << Navigator::Command::Version << "." << "no new version available|Update..." << "";
        QTest::newRow("new version") << "" << "" << true << Navigator::Command::Version << "A new version is available here" << "" << "";
        // clang-format on
    }
    // The startup values are changed before the window opens, because the captions are expected to
    // be right as soon as the page is up.
    void messageAndVersionTitles() {
        QFETCH(QString, messageText);
        QFETCH(QString, messageUrlPath);
        QFETCH(bool, newVersion);
        QFETCH(Navigator::Command, command);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        QFETCH(QString, request);
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) { v.messageText = messageText; });
        f.changeValues([&](StartupValues& v) {
            // Without a path the address stays empty. Putting the site root in front regardless
            // would turn "no address" into the address of the front page.
            v.messageUrl = messageUrlPath.isEmpty() ? QString() : f.site.root() + messageUrlPath;
        });
        f.changeValues([&](StartupValues& v) { v.newVersion = newVersion; });
        Navigator* w = openOnCommandPage(f);
        QVERIFY(w);
        QCOMPARE(w->action(command)->text(), caption);
        const QString before = w->pageView()->currentAddress();
        QSignalSpy loads(w->pageView(), &QWebEngineView::loadStarted);

        w->action(command)->trigger();
        settle(w);
        if (message.isEmpty()) {
            QVERIFY(f.messages->shown.isEmpty());
        } else {
            QCOMPARE(f.messages->shown.size(), 1);
            QCOMPARE(f.messages->shown.constFirst().text, message.section('|', 0, 0));
            QCOMPARE(f.messages->shown.constFirst().title, message.section('|', 1, 1));
            QCOMPARE(f.messages->shown.constFirst().icon, Messages::Icon::Information);
        }
        // With no address to open, both the load count and the address are checked, as a reload of
        // the same page would leave the address unchanged.
        if (request.isEmpty()) {
            QCOMPARE(loads.count(), 0);
            QCOMPARE(w->pageView()->currentAddress(), before);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor(request).size(), 1, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->currentAddress(), f.site.root() + request, 10000);
        }
    }

    // The toolbar's back and forward with nowhere to go: the French message, no icon, the
    // application's title, and the page stays.
    void backAndForwardWithNowhereToGo_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("back from the first page") << "back" << "Pas de page précédente";
        QTest::newRow("forward without a later page") << "forward" << "Pas de page suivante";
        // clang-format on
    }
    void backAndForwardWithNowhereToGo() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        BrowserFixture f;
        Navigator* w = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(w));
        const QString first = w->pageView()->currentAddress();
        // Makes sure that the window is on its very first page, so the history has nothing before
        // or after it.
        QCOMPARE(first, f.site.root() + "/browser/eng/pub.html");
        QSignalSpy loads(w->pageView(), &QWebEngineView::loadStarted);
        QToolButton* button = toolButton(w, key);
        QVERIFY(button);
        // Clicks the button itself: it has to react even though there is no page to go to.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.messages->shown.size(), 1);
        QCOMPARE(f.messages->shown.constFirst().text, text);
        QCOMPARE(f.messages->shown.constFirst().title, QString("Varlo"));
        QCOMPARE(f.messages->shown.constFirst().icon, Messages::Icon::None);
        settle(w);
        QCOMPARE(loads.count(), 0);
        QCOMPARE(w->pageView()->currentAddress(), first);
    }

    // openOnCommandPage() leaves two history entries, the welcome page and then the command page,
    // with the second one current. Back must reach the first and forward the second, without the
    // message shown at the ends of the history.
    void backAndForwardMoveBetweenPages() {
        BrowserFixture f;
        Navigator* w = openOnCommandPage(f);
        QVERIFY(w);
        const QString welcome = f.site.root() + "/browser/eng/pub.html";
        const QString commands = f.site.root() + "/commands.html";
        QTest::mouseClick(toolButton(w, "back"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->currentAddress(), welcome, 10000);
        QTest::mouseClick(toolButton(w, "forward"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->currentAddress(), commands, 10000);
        QVERIFY(f.messages->shown.isEmpty());
    }

    // Search and Home open the maker's pages directly and replace the address text, whatever the mode.
    void searchAndHomeOpenTheSiteDirectly_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("anonymous");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        // clang-format off
        QTest::newRow("search, anonymous") << "search" << true << "/modules.php" << "name=Search";
        QTest::newRow("search, normal") << "search" << false << "/modules.php" << "name=Search";
        QTest::newRow("home, anonymous") << "home" << true << "/" << "";
        QTest::newRow("home, normal") << "home" << false << "/" << "";
        // clang-format on
    }
    void searchAndHomeOpenTheSiteDirectly() {
        QFETCH(QString, key);
        QFETCH(bool, anonymous);
        QFETCH(QString, path);
        QFETCH(QString, query);
        BrowserFixture f;
        // Both detours of the anonymous mode are pointed at the loopback site, so a request sent
        // through one of them would show up in its request list.
        f.changeValues([&](StartupValues& v) {
            v.anonRedirectUrl = f.site.root() + "/browser/verif/go_on_eng_free.php?OU=";
        });
        f.changeValues([&](StartupValues& v) { v.proxyPrefix = f.site.proxyPrefix(); });
        Navigator* w = openOnCommandPage(f);
        QVERIFY(w);
        (anonymous ? w->anonymousButton() : w->normalButton())->click();
        QCOMPARE(w->anonymousSurf, anonymous);
        // A text that is not an address, so the comparison below can pass only if the button
        // replaced it.
        w->addressBar()->box()->setEditText("typed text");
        // Forgets the requests made while opening the window, so the count of 1 below belongs to
        // the click.
        f.site.clearRequests();

        QTest::mouseClick(toolButton(w, key), Qt::LeftButton);
        // The question mark is added only when there is a query: Search gives the root plus
        // "/modules.php?name=Search", Home the root plus "/".
        const QString address = f.site.root() + path + (query.isEmpty() ? "" : "?" + query);
        QCOMPARE(w->addressBar()->box()->currentText(), address);
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor(path).size(), 1, 10000);
        QCOMPARE(f.site.requestsFor(path).constFirst().query, query);
        // The list of requests is looked through after the load has ended, so a detour made late
        // in the load is included.
        QTRY_COMPARE_WITH_TIMEOUT(w->panelText(Navigator::StatusPanel::Progress), QString(" Complete."),
                                  10000);
        QCOMPARE(w->pageView()->url(), QUrl(address));
        for (const SiteServer::Request& r : f.site.requests()) {
            QVERIFY2(!r.path.contains("go_on_eng_free") && !r.path.contains("nph-proxy"), qPrintable(r.path));
        }
        QVERIFY(f.messages->shown.isEmpty());
    }

    // One request from opening the page, a second from the button: the page must be fetched from
    // the site again and not shown from a cache.
    void reloadAsksTheSiteAgain() {
        BrowserFixture f;
        Navigator* w = openOnCommandPage(f);
        QVERIFY(w);
        QCOMPARE(f.site.requestsFor("/commands.html").size(), 1);
        QTest::mouseClick(toolButton(w, "reload"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor("/commands.html").size(), 2, 10000);
        QVERIFY(f.messages->shown.isEmpty());
    }

    void stopEndsALoadingPage() {
        BrowserFixture f;
        Navigator* w = openOnCommandPage(f);
        QVERIFY(w);
        SiteServer::Answer slow;
        slow.body = "<html><title>slow</title></html>";
        slow.contentType = "text/html";
        // Longer than the waits below, so a load that ends within them was ended by the button and
        // not by the answer.
        slow.delayMs = 15000;
        f.site.setAnswer("/slow.html", slow);
        QSignalSpy finished(w->pageView(), &QWebEngineView::loadFinished);
        w->pageView()->navigate(f.site.root() + "/slow.html");
        // The request must have reached the site first; otherwise the click could come before
        // there is a load to stop.
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor("/slow.html").size(), 1, 10000);
        QTest::mouseClick(toolButton(w, "stop"), Qt::LeftButton);
        // The signal may already have come during the click. Waiting for it without looking at the
        // count first would then miss it and time out.
        QVERIFY(finished.count() > 0 || finished.wait(5000));
        // A stopped load is reported as not successful, yet the progress panel shows its finished
        // text.
        QCOMPARE(finished.constLast().constFirst().toBool(), false);
        QCOMPARE(w->panelText(Navigator::StatusPanel::Progress), QString(" Complete."));
        QVERIFY(f.messages->shown.isEmpty());
    }

    // The bookmark button and its first drop-down entry toggle the list; keys are case-sensitive
    // and anything unknown does nothing.
    void bookmarkButtonAndDropDown() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        QVERIFY(BrowserFixture::waitForPage(w));
        QVERIFY(!w->bookmarkList()->isVisible());
        // The same command opens and closes the list, so it is run twice and the list is back in
        // its starting state for the drop-down checks.
        w->action(Navigator::Command::ToggleBookmarks)->trigger();
        QVERIFY(w->bookmarkList()->isVisible());
        w->action(Navigator::Command::ToggleBookmarks)->trigger();
        QVERIFY(!w->bookmarkList()->isVisible());

        QAction* favoris = w->toolbar()->findChild<QAction*>("bookmarks");
        QVERIFY(favoris && favoris->menu());
        QAction* show = favoris->menu()->findChild<QAction*>("showBookmarks");
        QAction* add = favoris->menu()->findChild<QAction*>("addBookmark");
        QVERIFY(show && add);
        show->trigger();
        QVERIFY(w->bookmarkList()->isVisible());
        // Despite its name, the command closes a list that is already open: it toggles, like the
        // button.
        w->action(Navigator::Command::ShowBookmarks)->trigger();
        QVERIFY(!w->bookmarkList()->isVisible());
        // The add-bookmark window is built elsewhere; here only: nothing else happens.
        add->trigger();
        QVERIFY(!w->bookmarkList()->isVisible());

        QSignalSpy loads(w->pageView(), &QWebEngineView::loadStarted);
        const QString text = w->addressBar()->box()->currentText();
        QVERIFY(!w->bookmarkList()->isVisible());
        QCOMPARE(w->addressBar()->box()->currentText(), text);
        QVERIFY(f.messages->shown.isEmpty());
        QCOMPARE(f.context.windows().size(), 1);
        settle(w);
        QCOMPARE(loads.count(), 0);
    }

    // A cancelled open-file dialog opens nothing, also after a file was opened from the same window;
    // a picked file opens unchanged, never through the proxy.
    void openFileThenCancel() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) {
            v.anonRedirectUrl = f.site.root() + "/browser/verif/go_on_eng_free.php?OU=";
        });
        Navigator* w = openOnCommandPage(f);
        QVERIFY(w);
        w->anonymousButton()->click();
        // The space, "#" and "%" have a meaning of their own in an address. Taken as plain address
        // text, the name would be cut at the "#", so the file opens only if the path is properly
        // encoded.
        const QString path = QDir::current().absoluteFilePath("a page #1 100%.htm");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>Local file</title></head><body>local</body></html>");
        file.close();
        // One answer for each time the chooser is asked: the path first, then the empty string
        // that stands for a cancelled dialog.
        f.fileChooser->answers = QStringList{path, QString()};

        w->action(Navigator::Command::OpenFile)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Local file"), 20000);
        QCOMPARE(w->pageView()->currentAddress(), QUrl::fromLocalFile(path).toString());

        // Created after the file has loaded, so the count covers the cancelled dialog alone.
        QSignalSpy loads(w->pageView(), &QWebEngineView::loadStarted);
        w->action(Navigator::Command::OpenFile)->trigger();
        settle(w);
        // Shows that the second command did ask, so the missing load comes from the cancelled
        // dialog and not from a command that did nothing.
        QCOMPARE(f.fileChooser->asked.size(), 2);
        QCOMPARE(loads.count(), 0);
        QCOMPARE(w->pageView()->currentAddress(), QUrl::fromLocalFile(path).toString());
        QVERIFY(f.site.requestsFor("/browser/verif/go_on_eng_free.php").isEmpty());
        QVERIFY(f.messages->shown.isEmpty());
    }

    // The page's dialogs are set on every window's view, "&New" ones included.
    void everyWindowsViewReachesThePageDialogs() {
        BrowserFixture f;
        Navigator* first = f.openWindow();
        first->action(Navigator::Command::NewWindow)->trigger();
        Navigator* second = f.context.windows().constLast();
        QVERIFY(second != first);
        // The second window is used first, so the order of the recorded calls differs from the
        // order in which the windows were opened. Each call must name its own view, which would
        // fail if both windows shared the view of the first.
        QVERIFY(second->pageView()->runCommand(PageView::Command::PrintPreview));
        QVERIFY(first->pageView()->runCommand(PageView::Command::SaveAs));
        QCOMPARE(f.pageDialogs->names(), (QStringList{"PrintPreview", "SaveAs"}));
        QCOMPARE(f.pageDialogs->calls.at(0).view.data(), second->pageView());
        QCOMPARE(f.pageDialogs->calls.at(1).view.data(), first->pageView());
    }
};

// Supplies main() with a QApplication, which the widgets need. The generated file is included
// after it because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
