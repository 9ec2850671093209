#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "bookmarks/addbookmarkwindow.h"
#include "browser/addressbar.h"
#include "browser/menubar.h"
#include "browser/menuicons.h"
#include "browser/navigator.h"
#include "browser/pagequestions.h"
#include "browser/pageview.h"
#include "browser/statusclock.h"
#include "browserfixture.h"
#include "core/appcontext.h"
#include "core/windowlaunchers.h"
#include "eventwatch.h"
#include "recordingmessages.h"
#include "settings/settings.h"

class TestNavigator : public QObject {
    Q_OBJECT
private slots:
    void init() { QFile::remove(settingsFilePath()); }

    void setUpFromStoredChoices_data() {
        QTest::addColumn<QString>("surf"); // "<missing>": key left out
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QString>("paub");
        QTest::addColumn<bool>("anonymous");
        QTest::addColumn<QString>("modePanel");
        QTest::addColumn<QString>("popupPanel");
        QTest::addColumn<int>("checkState");
        QTest::addColumn<bool>("welcomePage");
        // clang-format off
        QTest::newRow("empty store") << "<missing>" << "<missing>" << "<missing>" << false << "Anonymous Surfing Disabled" << "Authorize Popups" << 0 << true;
        QTest::newRow("anonymous, blocking, welcome seen") << "True" << "False" << "False" << true << "Anonymous Surfing Enabled" << "Blocking Popups" << 1 << false;
        QTest::newRow("popup text that does not convert blocks") << "False" << "maybe" << "False" << false << "Anonymous Surfing Disabled" << "Blocking Popups" << 1 << false;
        QTest::newRow("surf text that does not convert is normal") << "oui" << "True" << "False" << false << "Anonymous Surfing Disabled" << "Authorize Popups" << 0 << false;
        QTest::newRow("paub text that does not convert shows the welcome page") << "<missing>" << "<missing>" << "perhaps" << false << "Anonymous Surfing Disabled" << "Authorize Popups" << 0 << true;
        // clang-format on
    }
    void setUpFromStoredChoices() {
        QFETCH(QString, surf);
        QFETCH(QString, popup);
        QFETCH(QString, paub);
        QFETCH(bool, anonymous);
        QFETCH(QString, modePanel);
        QFETCH(QString, popupPanel);
        QFETCH(int, checkState);
        QFETCH(bool, welcomePage);
        const QStringList keys{"surf", "popup", "paub"};
        const QStringList values{surf, popup, paub};
        for (int i = 0; i < keys.size(); ++i)
            if (values.at(i) != QLatin1String("<missing>"))
                writeSetting("op", keys.at(i), values.at(i));

        BrowserFixture f;
        Navigator* w = f.openWindow();
        QCOMPARE(w->anonymousSurf, anonymous);
        QCOMPARE(w->anonymousButton()->isChecked(), anonymous);
        QCOMPARE(w->normalButton()->isChecked(), !anonymous);
        QCOMPARE(w->panelText(Navigator::StatusPanel::Mode), modePanel);
        QCOMPARE(w->panelText(Navigator::StatusPanel::Popups), popupPanel);
        QCOMPARE(int(w->action(Navigator::Command::BlockPopups)->isChecked()), checkState);
        QCOMPARE(w->windowTitle(), QString("Varlo"));
        QCOMPARE(w->action(Navigator::Command::Message)->text(), QString("."));
        QCOMPARE(w->action(Navigator::Command::Version)->text(), QString("."));
        QCOMPARE(w->addressBar()->box()->count(), 0);
        if (welcomePage) {
            QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor("/browser/eng/pub.html").size(), 1, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(w->panelText(Navigator::StatusPanel::Progress), QString(" Complete."),
                                      20000);
            QTRY_VERIFY_WITH_TIMEOUT(w->windowTitle() != QLatin1String("Varlo"), 20000);
            QCOMPARE(readSetting("op", "paub", ""), QString("False"));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->url().host(), QString("news.google.com"), 20000);
            QVERIFY(f.site.requestsFor("/browser/eng/pub.html").isEmpty());
        }
    }

    void welcomePageOnlyOnFirstRun() {
        {
            BrowserFixture f;
            f.openWindow();
            QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor("/browser/eng/pub.html").size(), 1, 20000);
        }
        BrowserFixture second;
        Navigator* w = second.openWindow();
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->url().toString(), QString("https://news.google.com/"),
                                  20000);
        QVERIFY(second.site.requestsFor("/browser/eng/pub.html").isEmpty());
    }

    void closeStoresTheWindowsChoices() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        w->anonymousButton()->click();
        QCOMPARE(w->panelText(Navigator::StatusPanel::Mode), QString("Anonymous Surfing Enabled"));
        w->action(Navigator::Command::BlockPopups)->trigger();
        QCOMPARE(w->panelText(Navigator::StatusPanel::Popups), QString("Block Popups"));
        w->close();
        QCOMPARE(readSetting("op", "surf", ""), QString("True"));
        QCOMPARE(readSetting("op", "popup", ""), QString("False"));
        QVERIFY(QFile::exists(AppContext::historyFileName()));
    }

    // A later window starts from what the last closed window stored, not from live choices.
    void newWindowStartsFromStoredChoices() {
        BrowserFixture f;
        Navigator* first = f.openWindow();
        first->anonymousButton()->click();
        Navigator* second = f.openWindow();
        QVERIFY(!second->anonymousSurf);
        first->close();
        Navigator* third = f.openWindow();
        QVERIFY(third->anonymousSurf);
        QVERIFY(second->normalButton()->isChecked());
    }

    // A message of the day of the largest size the site may send costs a new window nothing: the
    // menu bar shows its start, the tool tip more.
    void longMessageOfTheDay() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) { v.messageText = "News " + QString(1024 * 1024, 'n'); });
        Navigator* w = f.openWindow();
        const QAction* message = w->action(Navigator::Command::Message);
        QCOMPARE(message->text().size(), Navigator::messageTitleChars);
        QVERIFY(message->text().startsWith("News nnn"));
        QCOMPARE(message->toolTip().size(), Navigator::messageToolTipChars);
    }

    void menuIsBuiltInOrder() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) { v.messageText = "News of the day"; });
        f.changeValues([&](StartupValues& v) { v.newVersion = true; });
        Navigator* w = f.openWindow();
        QCOMPARE(w->menus()->count(), 44);
        const QStringList keys{"file",
                               "newWindow",
                               "newTab",
                               "open",
                               "openFile",
                               "openUrl",
                               "save",
                               "",
                               "printerSetup",
                               "printPreview",
                               "print",
                               "",
                               "properties",
                               "forgetAnonymous",
                               "closeTab",
                               "reopenClosedTab",
                               "restoreSession",
                               "quit",
                               "edit",
                               "copy",
                               "cut",
                               "paste",
                               "",
                               "selectall",
                               "search",
                               "tools",
                               "lanTools",
                               "pageInfo",
                               "cookieInfo",
                               "pageRequests",
                               "",
                               "historyOptions",
                               "showHistory",
                               "deleteHistory",
                               "allHistory",
                               "popups",
                               "",
                               "preferences",
                               "bookmarks",
                               "?",
                               "contact",
                               "about",
                               "message",
                               "version"};
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(w->menus()->key(i + 1), keys.at(i));
        QCOMPARE(w->action(Navigator::Command::Message)->text(), QString("News of the day"));
        QCOMPARE(w->action(Navigator::Command::Version)->text(), QString("A new version is available here"));
        QCOMPARE(w->action(Navigator::Command::Print)->shortcut(), QKeySequence("Ctrl+P"));
        // "&About" only shows Ctrl+P (it answers to it only while its menu is open); Print owns it.
        QCOMPARE(w->action(Navigator::Command::About)->text(), QString("&About"));
        QCOMPARE(w->action(Navigator::Command::NewWindow)->shortcut(), QKeySequence("Ctrl+N"));
        QVERIFY(w->action(Navigator::Command::BlockPopups)->isCheckable());
    }

    // When the user asked for it ([address] enterOpens), Enter opens what the box holds, as GO does.
    void enterOpensWhenAsked() {
        writeSetting("op", "paub", "False");
        writeSetting("address", "enterOpens", "True");
        BrowserFixture f;
        f.site.setAnswer("/entered.html", SiteServer::html("<title>entered</title>entered"));
        Navigator* w = f.openSettledWindow();
        QVERIFY(w);
        w->addressBar()->box()->lineEdit()->setFocus();
        w->addressBar()->box()->lineEdit()->clear();
        QTest::keyClicks(w->addressBar()->box()->lineEdit(), f.site.root() + "/entered.html");
        QTest::keyClick(w->addressBar()->box()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->title(), QStringLiteral("entered"), 20000);
        QVERIFY(!w->addressBar()->isFlashing());
        removeSetting("address", "enterOpens");
    }

    void enterStartsFlashingButOpensNothing() {
        writeSetting("op", "paub", "False");
        BrowserFixture f;
        Navigator* w = f.openWindow();
        // Let the start page settle: its title event would replace what is typed.
        QTRY_COMPARE_WITH_TIMEOUT(w->panelText(Navigator::StatusPanel::Progress), QString(" Complete."),
                                  20000);
        QTRY_COMPARE_WITH_TIMEOUT(w->addressBar()->box()->currentText(), QString("https://news.google.com/"),
                                  20000);
        QTest::qWait(200);
        const QUrl before = w->pageView()->url();
        w->addressBar()->box()->lineEdit()->setFocus();
        w->addressBar()->box()->lineEdit()->clear();
        QTest::keyClicks(w->addressBar()->box()->lineEdit(), "127.0.0.1:1/x");
        QVERIFY(w->addressBar()->isFlashing());
        QTest::keyClick(w->addressBar()->box()->lineEdit(), Qt::Key_Return);
        QTest::qWait(300);
        QCOMPARE(w->pageView()->url(), before);
        QCOMPARE(w->addressBar()->box()->count(), 0);
        QCOMPARE(w->addressBar()->box()->currentText(), QString("127.0.0.1:1/x"));
        // GO stops the flashing and leaves the button in the system colour.
        w->addressBar()->goButton()->click();
        QVERIFY(!w->addressBar()->isFlashing());
        QVERIFY(w->addressBar()->goButton()->styleSheet().isEmpty());
    }

    // Typed as a user types: the keys go to the box that has the focus, not to its inner line.
    void typingInTheBoxFlashesGo() {
        writeSetting("op", "paub", "False");
        BrowserFixture f;
        Navigator* w = f.openWindow();
        w->activateWindow();
        w->addressBar()->box()->setFocus();
        QVERIFY(!w->addressBar()->isFlashing());
        QTest::keyClicks(w->addressBar()->box(), "abc");
        QVERIFY(w->addressBar()->isFlashing());
        QVERIFY(w->addressBar()->box()->currentText().endsWith("abc"));
    }

    // A title that arrives while the user types leaves the box alone; GO opens what was typed, and
    // Escape gives the page's address back.
    void aTitleDoesNotOverwriteWhatIsTyped() {
        writeSetting("op", "paub", "False");
        BrowserFixture f;
        f.site.setAnswer("/typed.html", SiteServer::html("<title>typed</title>"));
        f.site.setAnswer("/other.html", SiteServer::html("<title>other</title>"));
        Navigator* w = f.openWindow();
        w->pageView()->navigate(f.site.root() + "/other.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("other"), 20000);
        const QString pageAddress = w->addressBar()->box()->currentText();
        w->addressBar()->box()->setFocus();
        w->addressBar()->box()->lineEdit()->selectAll();
        const QString typed = f.site.root() + "/typed.html";
        QTest::keyClicks(w->addressBar()->box(), typed);
        w->pageView()->page()->runJavaScript("document.title = 'retitled'");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("retitled"), 20000);
        QCOMPARE(w->addressBar()->box()->currentText(), typed);
        QTest::keyClick(w->addressBar()->box(), Qt::Key_Escape);
        QCOMPARE(w->addressBar()->box()->currentText(), pageAddress);
        QTest::keyClicks(w->addressBar()->box(), "x");
        BrowserFixture::typeAndGo(w, typed);
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("typed"), 20000);
        QCOMPARE(f.context.history.navigationHistory.at(0), typed);
    }

    // The engine names an untitled page after its address; such a name is never taken for a title.
    void addressLikeTitlesAreAskedOfTheDocument_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("mayBeAddress");
        QTest::newRow("own title") << "Page twelve"
                                   << "http://127.0.0.1:8080/twelve.html" << false;
        QTest::newRow("host and path") << "127.0.0.1:8080/twelve.html"
                                       << "http://127.0.0.1:8080/twelve.html" << true;
        QTest::newRow("with scheme") << "https://example.com/a"
                                     << "https://example.com/a" << true;
        QTest::newRow("host in capitals") << "EXAMPLE.COM/a"
                                          << "http://example.com/a" << true;
        QTest::newRow("title that names the host") << "Welcome to example.com"
                                                   << "http://example.com/" << true;
        QTest::newRow("host in Unicode") << "b\u00fccher.example/"
                                         << "http://xn--bcher-kva.example/" << true;
        QTest::newRow("unescaped path") << "example.com/a b"
                                        << "http://example.com/a%20b" << true;
        QTest::newRow("empty") << ""
                               << "http://example.com/" << true;
        QTest::newRow("file by name") << "page.html"
                                      << "file:///tmp/dir/page.html" << true;
        QTest::newRow("file with a title") << "History"
                                           << "file:///tmp/dir/page.html" << false;
        QTest::newRow("file address, unescaped") << "file:///tmp/a b.html"
                                                 << "file:///tmp/a%20b.html" << true;
        QTest::newRow("blank") << "about:blank"
                               << "about:blank" << true;
    }
    void addressLikeTitlesAreAskedOfTheDocument() {
        QFETCH(QString, title);
        QFETCH(QString, url);
        QFETCH(bool, mayBeAddress);
        // It runs at every title: silently. (Caught here alone: QTest::failOnWarning of Qt 6.4 stays in
        // force for the rest of the program and fails later tests at random.)
        static QStringList warned;
        warned.clear();
        const QtMessageHandler before = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { warned << text; });
        const bool answer = PageView::mayBeAddressTitle(title, QUrl(url));
        qInstallMessageHandler(before);
        QCOMPARE(warned, QStringList());
        QCOMPARE(answer, mayBeAddress);
    }

    // Titles in the real engine: the document's own, none (the caption is empty, not the engine's
    // name for the page), one that looks like the address, and one a script takes away after the load;
    // each page asked for while the one before is still loading.
    void captionIsTheDocumentsTitle_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("caption");
        QTest::newRow("own") << QByteArray("<title>Own title</title><p>x") << "Own title";
        QTest::newRow("untitled") << QByteArray("<p>no title") << "";
        QTest::newRow("the host") << QByteArray("<title>127.0.0.1</title>") << "127.0.0.1";
        QTest::newRow("taken away") << QByteArray("<title>first</title><script>onload = () => "
                                                  "setTimeout(() => { document.title = ''; }, 100);</script>")
                                    << "";
    }
    void captionIsTheDocumentsTitle() {
        QFETCH(QByteArray, page);
        QFETCH(QString, caption);
        writeSetting("op", "paub", "False");
        BrowserFixture f;
        // The page before is still loading (a picture that takes its time) when its title shows and
        // the next page is asked for: the engine then starts that one without a second loadStarted.
        f.site.setAnswer("/before.html", SiteServer::html("<title>before</title><img src=\"/slow.png\">"));
        SiteServer::Answer slow = SiteServer::html("");
        slow.delayMs = 3000;
        f.site.setAnswer("/slow.png", slow);
        f.site.setAnswer("/page.html", SiteServer::html(page));
        Navigator* w = f.openWindow();
        w->pageView()->navigate(f.site.root() + "/before.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("before"), 20000);
        w->pageView()->navigate(f.site.root() + "/page.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), caption, 20000);
        QTest::qWait(400); // nothing later (a late read, the engine's own name) replaces it
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(w->shownDocument.title, caption);
        QCOMPARE(w->shownDocument.url, f.site.root() + "/page.html");
    }

    // What a screen reader says for the controls that show only a picture or no label of their own.
    void controlsHaveAccessibleNames() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        auto name = [](QObject* object) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
            return face ? face->text(QAccessible::Name) : QString("<none>");
        };
        QStringList names;
        for (QAction* action : w->toolbar()->actions())
            if (!action->isSeparator() && w->toolbar()->widgetForAction(action) &&
                !qobject_cast<QRadioButton*>(w->toolbar()->widgetForAction(action)))
                names << name(w->toolbar()->widgetForAction(action));
        QCOMPARE(names, (QStringList{"Stop", "Back", "Forward", "Reload", "Search", "Home", "Bookmarks"}));
        // On Linux Qt names an editable combo box by its text and points at its label ("Url:"); the
        // line inside, where the typing happens, carries the name.
        QCOMPARE(name(w->addressBar()->box()->lineEdit()), QString("Address"));
        QCOMPARE(w->addressBar()->label()->buddy(), w->addressBar()->box());
        showAddBookmarkWindow(f.context);
        auto* add = qobject_cast<AddBookmarkWindow*>(f.context.addBookmarkWindow.data());
        QVERIFY(add);
        QCOMPARE(name(add->addressField), QString("Address"));
        QCOMPARE(name(add->nameField), QString("Name"));
        QTRY_COMPARE(QApplication::focusWidget(), add->nameField);
        add->close();
    }

    // Menu and toolbar pictures are looked up when first drawn; each draws, an unknown key has none.
    void picturesDrawWhenAsked() {
        QList<QIcon> pictures;
        for (const QString& key : menuIconKeys())
            pictures << getMenuIcon(key.toUpper());
        for (int index = 1; index <= 7; ++index)
            pictures << toolbarImage(index);
        for (const QIcon& picture : std::as_const(pictures)) {
            QVERIFY(!picture.isNull());
            const QImage drawn = picture.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
            bool anything = false;
            for (int y = 0; y < drawn.height() && !anything; ++y)
                for (int x = 0; x < drawn.width() && !anything; ++x)
                    anything = qAlpha(drawn.pixel(x, y)) > 0;
            QVERIFY2(anything, "nothing drawn");
        }
        QVERIFY(getMenuIcon("no such picture").isNull());
        QVERIFY(toolbarImage(0).isNull() && toolbarImage(8).isNull());
    }

    // The usual browser keys act on this window only.
    void keyboardShortcuts() {
        writeSetting("op", "paub", "False");
        BrowserFixture f;
        f.site.setAnswer("/one.html", SiteServer::html("<title>one</title>"));
        f.site.setAnswer("/two.html", SiteServer::html("<title>two</title>"));
        Navigator* w = f.openWindow();
        Navigator* other = f.openWindow();
        w->activateWindow();
        QTRY_VERIFY(w->isActiveWindow());
        w->pageView()->navigate(f.site.root() + "/one.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("one"), 20000);
        w->pageView()->navigate(f.site.root() + "/two.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("two"), 20000);
        w->pageView()->setFocus();

        QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), w->addressBar()->box());
        QCOMPARE(w->addressBar()->box()->lineEdit()->selectedText(), w->addressBar()->box()->currentText());

        QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("one"), 20000);
        QTest::keyClick(w, Qt::Key_Right, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("two"), 20000);
        // The title may come before the load's end; a reload is asked of a page that has loaded.
        QTRY_COMPARE_WITH_TIMEOUT(w->panelText(Navigator::StatusPanel::Progress), QString(" Complete."),
                                  20000);
        QSignalSpy reloads(w->pageView(), &QWebEngineView::loadStarted);
        QTest::keyClick(w, Qt::Key_F5);
        QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 1, 20000);

        QTest::keyClick(w, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(w->pageView()->zoomFactor() > 1.05);
        QCOMPARE(other->pageView()->zoomFactor(), 1.0);
        QTest::keyClick(w, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(w->pageView()->zoomFactor(), 1.0);

        // Escape stops a page that is still loading (its answer is held back by the site).
        SiteServer::Answer slow = SiteServer::html("<title>slow</title>");
        slow.delayMs = 3000;
        f.site.setAnswer("/slow.html", slow);
        QSignalSpy finished(w->pageView(), &QWebEngineView::loadFinished);
        w->pageView()->navigate(f.site.root() + "/slow.html");
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor("/slow.html").size(), 1, 10000);
        w->pageView()->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 2000); // stopped: long before the answer
        QVERIFY(w->windowTitle() != QString("slow"));
        QVERIFY(f.messages->shown.isEmpty());
    }

    // F11 makes the window full screen with its controls, wherever the focus is, and F11 gives back
    // the state it had.
    void f11MakesTheWindowFullScreen_data() {
        QTest::addColumn<bool>("focusInPage");
        QTest::newRow("focus in the address box") << false;
        QTest::newRow("focus in the page") << true;
    }
    void f11MakesTheWindowFullScreen() {
        QFETCH(bool, focusInPage);
        BrowserFixture f;
        f.site.setAnswer("/one.html", SiteServer::html("<title>one</title>"));
        Navigator* w = f.openWindow();
        w->setWindowState(Qt::WindowMaximized);
        w->activateWindow();
        QTRY_VERIFY(w->isActiveWindow());
        w->pageView()->navigate(f.site.root() + "/one.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("one"), 20000);
        if (focusInPage)
            w->pageView()->setFocus();
        else
            w->addressBar()->box()->setFocus();
        QTest::keyClick(focusInPage ? w->pageView()->focusProxy() : QApplication::focusWidget(), Qt::Key_F11);
        QTRY_VERIFY(w->windowState() & Qt::WindowFullScreen);
        QVERIFY(w->addressBar()->isVisible());
        QVERIFY(!w->pageView()->questions()->isFullScreen());
        QTest::keyClick(focusInPage ? w->pageView()->focusProxy() : QApplication::focusWidget(), Qt::Key_F11);
        QTRY_VERIFY(!(w->windowState() & Qt::WindowFullScreen));
        QVERIFY(w->windowState() & Qt::WindowMaximized);
    }

    // The drop-down list keeps the latest hundred addresses and never the same one twice in a row.
    void dropDownListKeepsTheLatestHundred() {
        writeSetting("op", "surf", "False");
        BrowserFixture f;
        Navigator* w = f.openWindow();
        auto go = [&](const QString& address) { BrowserFixture::typeAndGo(w, address); };
        const QString root = f.site.root();
        go(root + "/same.html");
        go(root + "/same.html");
        QCOMPARE(w->addressBar()->box()->count(), 1);
        for (int i = 1; i <= AddressBar::mostListedAddresses + 5; ++i)
            go(root + QString("/n%1.html").arg(i));
        QCOMPARE(w->addressBar()->box()->count(), AddressBar::mostListedAddresses);
        QCOMPARE(w->addressBar()->box()->itemText(0), root + "/n6.html");
        QCOMPARE(w->addressBar()->box()->itemText(AddressBar::mostListedAddresses - 1),
                 root + QString("/n%1.html").arg(AddressBar::mostListedAddresses + 5));
    }

    // Typing an address that the list holds a longer one of: GO opens what was typed, not what the
    // list would complete it to; the list offers the longer one under the box.
    void listCompletesOnlyOnAChoice() {
        writeSetting("op", "surf", "False");
        BrowserFixture f;
        f.site.setAnswer("/", SiteServer::html("<title>root</title>"));
        f.site.setAnswer("/longer.html", SiteServer::html("<title>longer</title>"));
        Navigator* w = f.openWindow();
        const QString root = f.site.root();
        BrowserFixture::typeAndGo(w, root.mid(7) + "/longer.html"); // as a user types it, no scheme
        QVERIFY(BrowserFixture::waitForPage(w));
        QComboBox* box = w->addressBar()->box();
        box->setEditText(QString());
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        box->lineEdit()->setFocus();
        QTRY_VERIFY(box->lineEdit()->hasFocus());
        QTest::keyClicks(box->lineEdit(), root.mid(7) + "/");
        QCOMPARE(box->currentText(), root.mid(7) + "/");
        QCOMPARE(box->lineEdit()->selectedText(), QString());
        QVERIFY(box->completer());
        QTRY_VERIFY(box->completer()->popup() && box->completer()->popup()->isVisible());
        QCOMPARE(box->completer()->currentCompletion(), root.mid(7) + "/longer.html");
        f.site.clearRequests();
        w->addressBar()->goButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor("/").size(), 1, 20000);
        QVERIFY(f.site.requestsFor("/longer.html").isEmpty());
    }

    // GO flashes in its two colours, each window's on its own.
    void flashingAlternates() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        Navigator* other = f.openWindow();
        QPushButton* go = w->addressBar()->goButton();
        QTest::keyClick(w->addressBar()->box()->lineEdit(), Qt::Key_A);
        QTRY_VERIFY_WITH_TIMEOUT(go->styleSheet().contains("#C0C0C0"), 2000);
        QVERIFY(w->addressBar()->goIsLit());
        QTRY_VERIFY_WITH_TIMEOUT(go->styleSheet().isEmpty(), 2000);
        QVERIFY(!w->addressBar()->goIsLit());
        QVERIFY(!other->addressBar()->isFlashing());
        QVERIFY(other->addressBar()->goButton()->styleSheet().contains("#E0E0E0"));
    }

    // Every window's clock and date come from one clock that wakes once a second, however many
    // windows are open, just after the second turns.
    void oneClockForAllWindows() {
        BrowserFixture f;
        // The clock is timed on a settled thread: while the windows load their first pages (slow in
        // the sanitizer build), any timer of the thread can be late, which says nothing of the clock.
        Navigator* windows[3] = {f.openSettledWindow(), f.openSettledWindow(), f.openSettledWindow()};
        for (Navigator* w : windows)
            QVERIFY(w);
        StatusClock& clock = f.context.statusClock();
        QStringList turnedAt;
        connect(&clock, &StatusClock::ticked, this,
                [&] { turnedAt << QTime::currentTime().toString(QStringLiteral("ss.zzz")); });
        QTest::qWait(2300); // two or three turns of the second, one tick each
        QVERIFY2(turnedAt.size() == 2 || turnedAt.size() == 3, qPrintable(turnedAt.join(' ')));
        for (const QString& at : turnedAt)
            QVERIFY2(at.mid(3).toInt() < 100, qPrintable(at)); // within 0.1 s of the second's turn
        for (Navigator* w : windows) {
            QCOMPARE(w->panelText(Navigator::StatusPanel::Time), clock.now().time);
            QCOMPARE(w->panelText(Navigator::StatusPanel::Date), clock.now().date);
        }
        QVERIFY(QTime::fromString(clock.now().time, "HH:mm").isValid());
    }

    // At the normal size of a new window and at full screen: no status panel over another, the clock
    // and date whole, GO and the address box inside the window, the mode buttons inside and clear of
    // the toolbar buttons.
    void layoutAtEverySize_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("anonymous"); // with the request indicator beside the panels
        // clang-format off
        QTest::newRow("normal window, 533 x 333") << QSize(533, 333) << false;
        QTest::newRow("normal window, Anonymous Surf") << QSize(533, 333) << true;
        QTest::newRow("between, 700 x 500") << QSize(700, 500) << false;
        QTest::newRow("800 x 600, Anonymous Surf") << QSize(800, 600) << true;
        QTest::newRow("full screen, 1280 x 800") << QSize(1280, 800) << false;
        QTest::newRow("full screen, 1280 x 800, Anonymous Surf") << QSize(1280, 800) << true;
        QTest::newRow("full screen, 1920 x 1080") << QSize(1920, 1080) << false;
        // clang-format on
    }
    void layoutAtEverySize() {
        QFETCH(QSize, size);
        QFETCH(bool, anonymous);
        BrowserFixture f;
        Navigator* w = f.openWindow();
        (anonymous ? w->anonymousButton() : w->normalButton())->click();
        w->resize(size);
        QTRY_COMPARE(w->size(), size);
        QCoreApplication::processEvents();
        const QRect window = w->rect();
        QList<QLabel*> panels;
        for (int i = 1; i <= 6; ++i)
            panels << w->statusBar()->findChild<QLabel*>(QString("panel%1").arg(i));
        w->setPanelText(Navigator::StatusPanel::Mode,
                        anonymous ? "Anonymous Surfing Enabled" : "Anonymous Surfing Disabled");
        QCoreApplication::processEvents();
        for (int i = 0; i < panels.size(); ++i) {
            QVERIFY(panels[i]);
            QVERIFY2(w->statusBar()->rect().contains(panels[i]->geometry()),
                     qPrintable(QString("panel %1 leaves the status bar").arg(i + 1)));
            for (int j = i + 1; j < panels.size(); ++j)
                QVERIFY2(!panels[i]->geometry().intersects(panels[j]->geometry()),
                         qPrintable(QString("panels %1 and %2 overlap").arg(i + 1).arg(j + 1)));
        }
        for (int i : {3, 4}) // clock and date show their whole text
            QVERIFY(panels[i]->contentsRect().width() >=
                    panels[i]->fontMetrics().horizontalAdvance(panels[i]->text()));
        // The load state, which changes twice a page, fits its panel and never lays the bar out again.
        int layouts = 0;
        EventWatch watch(w->statusBar(), QEvent::LayoutRequest, [&layouts] { ++layouts; });
        for (const char* state : {" Loading ...", " Complete."}) {
            w->setPanelText(Navigator::StatusPanel::Progress, state);
            QCoreApplication::processEvents();
            QVERIFY(panels[0]->contentsRect().width() >=
                    panels[0]->fontMetrics().horizontalAdvance(panels[0]->text()));
        }
        QCOMPARE(layouts, 0);
        // Every text of the first three panels shows whole where the window is wide enough, else
        // ends in "…" with the whole text in its tool tip and for screen readers.
        for (const auto& [panel, text] : QList<QPair<Navigator::StatusPanel, QString>>{
                 {Navigator::StatusPanel::Progress, " The page was stopped."},
                 {Navigator::StatusPanel::Progress, " The page stopped working."},
                 {Navigator::StatusPanel::Popups, "Authorize Popups"},
                 {Navigator::StatusPanel::Mode, "Anonymous Surfing Disabled"}}) {
            w->setPanelText(panel, text);
            QLabel* label = panels[int(panel)];
            QCOMPARE(w->panelText(panel), text);
            QCOMPARE(label->accessibleName(), text.trimmed());
            QVERIFY(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()));
            if (size.width() >= 1280) {
                QCOMPARE(label->text(), text);
            } else if (label->text() != text) {
                QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
                QCOMPARE(label->toolTip(), text.trimmed());
            }
        }
        auto inWindow = [&](QWidget* widget) {
            return window.contains(QRect(widget->mapTo(w, QPoint(0, 0)), widget->size()));
        };
        QVERIFY(inWindow(w->addressBar()->goButton()));
        QVERIFY(inWindow(w->addressBar()->box()));
        QVERIFY(w->addressBar()->box()->width() >= 60);
        QVERIFY(w->addressBar()->box()->geometry().right() < w->addressBar()->goButton()->geometry().left());
        // GO at the right edge at every size; the address box takes the width (at the normal size the
        // row is as it always was).
        QWidget* go = w->addressBar()->goButton();
        QCOMPARE(go->mapTo(w, QPoint(go->width(), 0)).x(), size.width() - 4);
        if (size.width() >= 1280)
            QVERIFY(w->addressBar()->box()->width() >= size.width() * 3 / 4);
        if (size.width() == 533)
            QCOMPARE(w->addressBar()->box()->geometry(), QRect(64, 8, 415, 24));
        QVERIFY(inWindow(w->anonymousButton()) && inWindow(w->normalButton()));
        // Anonymous Surf's indicator, beside the mode buttons, whole: in words where there is room.
        QToolButton* indicator = w->requestsIndicator();
        QCOMPARE(indicator->isVisible(), anonymous);
        if (anonymous) {
            QVERIFY(inWindow(indicator));
            QVERIFY(indicator->x() >
                    w->anonymousButton()->mapTo(w, QPoint(w->anonymousButton()->width(), 0)).x());
            QVERIFY(indicator->width() >= indicator->fontMetrics().horizontalAdvance(indicator->text()));
            QCOMPARE(indicator->text(),
                     size.width() >= 800 ? QString("0 via proxy \u00b7 0 blocked") : QString("0 \u00b7 0"));
        }
        for (QAction* action : w->toolbar()->actions())
            if (QWidget* button = w->toolbar()->widgetForAction(action))
                QVERIFY(!QRect(button->mapTo(w, QPoint(0, 0)), button->size())
                             .intersects(QRect(w->anonymousButton()->mapTo(w, QPoint(0, 0)),
                                               w->anonymousButton()->size())));
        // The screenshot of this size, for the README, when asked for.
        if (const QString folder = qEnvironmentVariable("VARLO_LAYOUT_SHOTS"); !folder.isEmpty())
            w->grab().save(QString("%1/window-%2x%3%4.png")
                               .arg(folder)
                               .arg(size.width())
                               .arg(size.height())
                               .arg(anonymous ? "-anonymous" : ""));
    }

    void resizeRule() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        w->resize(800, 600);
        const int status = w->statusBar()->height();
        QCOMPARE(w->pageFrame()->geometry(), QRect(1, 100, 799, 600 - status - 100));
        QCOMPARE(w->pageView()->geometry(), QRect(2, 101, 796, 600 - status - 103));
        const QRect browser = w->pageView()->geometry();
        // Too short for the page area: the last sizes that fitted stay.
        w->resize(800, 90);
        QCOMPARE(w->pageView()->geometry(), browser);
    }

    void reducedStartMinimisesOnce() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) { v.startReduced = true; });
        Navigator* w = f.openWindow();
        QVERIFY(w->minimiseTimer.isActive());
        QTRY_VERIFY(!w->minimiseTimer.isActive());
    }

    void usageLogOncePerWindowWhenOnline() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        QVERIFY(w->usageLogTimer.isActive());
        QTRY_COMPARE_WITH_TIMEOUT(f.site.requestsFor("/browser/log/log_v_2_6/eng/log.php").size(), 1, 12000);
        QVERIFY(!w->usageLogTimer.isActive());
        const auto log = f.site.requestsFor("/browser/log/log_v_2_6/eng/log.php").first();
        QVERIFY(log.query.isEmpty());
    }
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
