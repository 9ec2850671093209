#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

#include "bookmarks/addbookmarkwindow.h"
#include "bookmarks/bookmarkfile.h"
#include "browser/addressbar.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "core/appcontext.h"
#include "core/twips.h"
#include "core/visithistory.h"
#include "recordingmessages.h"
#include "settings/settings.h"
#include "testprofile.h"

namespace {
// Compared whole with the recorded message, so any change of wording in the program has to be
// repeated here letter for letter.
const QString restartText = QStringLiteral("Redemarrez Varlo pour les changements prennent effet");

// init() deletes this folder recursively before each test, so whatever it points to is lost when
// the suite runs.
QString folder() {
    return AppContext::dataFolder();
}
QString bookmarkPath(const QString& fileName) {
    return folder() + QLatin1Char('/') + fileName;
}

// Replaces the content of an existing file. A failed check in here returns from this helper only:
// the test is marked as failed, but its next lines still run.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives the marker text instead of an empty array, so a comparison
// can tell a missing file from an empty one and prints the difference.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A small page of the loopback site with its own title.
QString servePage(SiteServer& site, const QString& path, const QString& title) {
    // The title goes into the markup unescaped, so it must be free of characters that mean
    // something in HTML.
    const QByteArray html =
        "<html><head><title>" + title.toUtf8() + "</title></head><body>" + title.toUtf8() + "</body></html>";
    site.setAnswer(path, SiteServer::html(html));
    return site.root() + path;
}

// Opens address in window and waits until its title event has been handled.
bool openPage(Navigator* window, const QString& address, const QString& title) {
    // The wait ends as soon as the title matches, so title must differ from the one the window
    // already shows; otherwise this returns true before the new page has loaded.
    window->pageView()->navigate(address);
    return QTest::qWaitFor([&] { return window->windowTitle() == title; }, 20000);
}

// Opens the form, or hands back the one already open, through the pointer kept in the context. The
// result is null when that pointer holds no AddBookmarkWindow; the caller does not own it.
AddBookmarkWindow* showForm(AppContext& context) {
    showAddBookmarkWindow(context);
    return qobject_cast<AddBookmarkWindow*>(context.addBookmarkWindow.data());
}

// Meant to be polled with QTRY_VERIFY. A deferred delete is a posted event that waits for its
// event loop, so it is delivered by hand here before the pointer is looked at.
bool formGone(AppContext& context) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return context.addBookmarkWindow.isNull();
}

// The item views of desktops that open items with one click.
class SingleClickStyle : public QProxyStyle {
public:
    // Changes the answer to one hint and passes the others to the base style, so the widget
    // otherwise looks and behaves as before.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        if (hint == QStyle::SH_ItemView_ActivateItemOnSingleClick)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

// A private mount namespace for this thread, with a small tmpfs over the bookmark folder; the tmpfs
// goes away with the object, also when a check fails half-way.
class SmallDisk {
public:
    // A step that fails stores its reason in m_problem and leaves m_path empty, so the object can
    // still be destroyed normally. The caller has to look at problem() before relying on the small
    // disk.
    SmallDisk() {
        if (!TestProfile::isRoot()) {
            m_problem = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        // Only this thread moves to the new namespace; every file operation of the test runs on it.
        if (unshare(CLONE_NEWNS) != 0) {
            m_problem =
                QStringLiteral("no private mount namespace: %1").arg(QString::fromLocal8Bit(strerror(errno)));
            return;
        }
        // A new namespace starts with copies of the old mounts, and shared ones still pass mount
        // events back. Making everything below the root private keeps the tmpfs from appearing
        // over the real folder for other processes.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            m_problem = QStringLiteral("cannot make the mounts private: %1")
                            .arg(QString::fromLocal8Bit(strerror(errno)));
            return;
        }
        // The mount point must exist. Files already in the folder are hidden by the tmpfs, not
        // deleted, and show again after the unmount.
        QDir().mkpath(folder());
        m_path = QFile::encodeName(folder());
        // 16k is four pages of 4096 bytes: enough for the two bookmarks of fullDisk(), and small
        // enough to be filled with a few writes.
        if (mount("tmpfs", m_path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k,mode=0700") != 0) {
            m_problem =
                QStringLiteral("cannot mount a tmpfs: %1").arg(QString::fromLocal8Bit(strerror(errno)));
            // Nothing was mounted, so the destructor must not try to detach this path.
            m_path.clear();
        }
    }
    // A lazy detach works even while a file in the folder is still open. The thread stays in its
    // private namespace afterwards; only the tmpfs is taken away.
    ~SmallDisk() {
        if (!m_path.isEmpty())
            umount2(m_path.constData(), MNT_DETACH);
    }
    // Empty means that the tmpfs is in place.
    QString problem() const { return m_problem; }

private:
    QString m_problem;
    // Encoded once for both system calls; a non-empty value after construction means there is a
    // mount to undo.
    QByteArray m_path;
};
} // namespace

class TestBookmarks : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the files of the one before.
    void init() {
        // The old settings go first and the one needed value is written afterwards; in the other
        // order the removal would take that value with it.
        QFile::remove(settingsFilePath());
        writeSetting("op", "paub", "False"); // no welcome page: the tests open their own pages
        // This removes a directory but not a plain file of the same name, which is why
        // folderThatCannotBeMadeKeepsTheWindow() deletes its blocking file itself.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
    }

    // ------------------------------------------------------------------------------------------
    // The file format

    void addressOfFile_data() {
        QTest::addColumn<QByteArray>("content"); // "<missing>": no file at all
        QTest::addColumn<QString>("expected");   // "<none>": nothing is opened
        // clang-format off
        QTest::newRow("well-formed") << QByteArray("[InternetShortcut]\r\nURL=http://127.0.0.1/a.html\r\n") << "http://127.0.0.1/a.html";
        // The first record wins. As append() adds at the end, a second bookmark under the same
        // name does not change what the file opens.
        QTest::newRow("added twice: the older address") << QByteArray("[InternetShortcut]\r\nURL=http://127.0.0.1/old\r\n[InternetShortcut]\r\nURL=http://127.0.0.1/new\r\n") << "http://127.0.0.1/old";
        QTest::newRow("https, whole") << QByteArray("[InternetShortcut]\r\nURL=https://example.org/x\r\n") << "https://example.org/x";
        // The scheme is neither turned to lower case nor checked against a list; this row and the
        // next pin that down.
        QTest::newRow("capital scheme kept") << QByteArray("[InternetShortcut]\r\nURL=HTTP://A.EXAMPLE/\r\n") << "HTTP://A.EXAMPLE/";
        QTest::newRow("any scheme") << QByteArray("[InternetShortcut]\r\nURL=ftp://files.example/f\r\n") << "ftp://files.example/f";
        QTest::newRow("line feeds only") << QByteArray("[InternetShortcut]\nURL=http://c.example/\n") << "http://c.example/";
        // A lone carriage return ends a line too, so a reader that splits at line feeds only would
        // take this file for one long line and find no address.
        QTest::newRow("carriage returns only") << QByteArray("[InternetShortcut]\rURL=http://d.example/\r") << "http://d.example/";
        QTest::newRow("no line end at the end") << QByteArray("[InternetShortcut]\r\nURL=http://e.example/") << "http://e.example/";
        // The first URL belongs to another section and has to be skipped, and the unknown keys
        // around the second are ignored. The value starts after the first equals sign, so those in
        // a=1&b=2 stay part of the address.
        QTest::newRow("another program's file") << QByteArray("[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,11\r\nURL=http://wrong.example/\r\n[InternetShortcut]\r\nIDList=\r\nURL=https://www.example.com/page?a=1&b=2\r\nIconFile=https://www.example.com/favicon.ico\r\nIconIndex=1\r\n") << "https://www.example.com/page?a=1&b=2";
        // Section and key are matched without regard to case, and the blanks around the key and
        // the value are dropped.
        QTest::newRow("section and key in other cases, blanks") << QByteArray("[internetshortcut]\r\n  url = http://f.example/ \r\n") << "http://f.example/";
        // The next section header ends the search: a URL after it must not be used as a fallback.
        QTest::newRow("a later section's URL is not this one's") << QByteArray("[InternetShortcut]\r\nIconIndex=0\r\n[Other]\r\nURL=http://g.example/\r\n") << "<none>";
        QTest::newRow("address without a section") << QByteArray("http://example.org/page\r\n") << "<none>";
        QTest::newRow("header only") << QByteArray("[InternetShortcut]\r\n") << "<none>";
        // An empty value counts as no address. The form can write such a record itself, when no
        // main window is open to take an address from.
        QTest::newRow("empty value") << QByteArray("[InternetShortcut]\r\nURL=\r\n") << "<none>";
        QTest::newRow("empty file") << QByteArray("") << "<none>";
        QTest::newRow("one character") << QByteArray("x") << "<none>";
        QTest::newRow("missing file") << QByteArray("<missing>") << "<none>";
        // clang-format on
    }
    void addressOfFile() {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        const QString path = bookmarkPath("test.url");
        // For the marker row nothing is written, and init() has emptied the folder, so test.url
        // really does not exist.
        if (content != "<missing>")
            writeBytes(path, content);
        // No address is an empty optional. An optional that held an empty string would fail the
        // rows that expect the marker.
        const std::optional<QString> address = BookmarkFile::address(path);
        QCOMPARE(address.value_or(QStringLiteral("<none>")), expected);
    }

    void nameProblem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        // clang-format off
        QTest::newRow("plain") << "News" << false;
        // The suffix is added to whatever was typed, so an empty name gives the hidden file .url.
        QTest::newRow("empty gives .url") << "" << false;
        QTest::newRow("blanks kept") << "  my site " << false;
        QTest::newRow("leading dot") << ".hidden" << false;
        // Becomes ....url, an ordinary hidden file; only exactly one or two dots are refused.
        QTest::newRow("three dots") << "..." << false;
        QTest::newRow("backslash is an ordinary character here") << "a\\b" << false;
        QTest::newRow("accents") << "café" << false;
        QTest::newRow("slash") << "a/b" << true;
        QTest::newRow("climbs out") << "../../x" << true;
        QTest::newRow("absolute") << "/etc/x" << true;
        // Put together from pieces because a plain string literal would end at the NUL and give
        // just "a".
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << true;
        // The check is on the typed name, not on the file name made from it: with the suffix this
        // would be ..url, which a file system accepts.
        QTest::newRow("dot") << "." << true;
        QTest::newRow("dot dot") << ".." << true;
        // clang-format on
    }
    // An empty text from nameProblem() means that the name is accepted. append() has to agree with
    // it: the same text for a refused name, and an empty one after a successful write.
    void nameProblem() {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        const QString problem = BookmarkFile::nameProblem(name);
        QCOMPARE(!problem.isEmpty(), refused);
        // A refused name writes nothing, anywhere.
        const QString appended = BookmarkFile::append(folder(), name, "http://127.0.0.1/");
        QCOMPARE(appended, problem);
        // Hidden entries are asked for because .url and .hidden.url start with a dot. Directories
        // count too, so a folder made for the first half of "a/b" would be noticed.
        const QStringList written =
            QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(written, refused ? QStringList() : QStringList{name + ".url"});
        if (!refused)
            QCOMPARE(readBytes(bookmarkPath(name + ".url")),
                     QByteArray("[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n"));
    }

    // Adding never rewrites: the first record stays byte for byte, the new one follows it, and
    // address() goes on returning the first.
    void appendTwiceGivesFourLines() {
        QVERIFY(BookmarkFile::append(folder(), "twice", "http://127.0.0.1/old").isEmpty());
        QVERIFY(BookmarkFile::append(folder(), "twice", "http://127.0.0.1/new").isEmpty());
        QCOMPARE(readBytes(bookmarkPath("twice.url")),
                 QByteArray("[InternetShortcut]\r\nURL=http://127.0.0.1/old\r\n"
                            "[InternetShortcut]\r\nURL=http://127.0.0.1/new\r\n"));
        QCOMPARE(BookmarkFile::address(bookmarkPath("twice.url")).value_or(QString()),
                 QString("http://127.0.0.1/old"));
    }

    void failedAppendLeavesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folderIsAFile");
        // clang-format off
        QTest::newRow("name too long") << QString(300, QLatin1Char('n')) << false;
        QTest::newRow("folder cannot be made") << "x" << true;
        // clang-format on
    }
    void failedAppendLeavesNothing() {
        QFETCH(QString, name);
        QFETCH(bool, folderIsAFile);
        QString target = folder();
        if (folderIsAFile) {
            // A plain file takes the place of the target folder, so no directory can be created
            // there and the append has to fail.
            target = folder() + "/blocked";
            writeBytes(target, "a file where the folder should be");
        }
        const QString problem = BookmarkFile::append(target, name, "http://127.0.0.1/");
        QVERIFY(!problem.isEmpty());
        // The blocking file has no .url suffix, so an empty list is the right answer for both
        // rows.
        QCOMPARE(BookmarkFile::list(folder()), QStringList());
        if (folderIsAFile)
            QCOMPARE(readBytes(target), QByteArray("a file where the folder should be"));
    }

    void listTakesUrlFilesHiddenOnesToo() {
        // Written out of order on purpose, so that the sorted result cannot come from the order of
        // creation. a.url.bak shows that the suffix has to be at the very end.
        for (const char* name : {"b.url", ".url", ".secret.url", "notes.txt", "a.url.bak", "a.url"})
            writeBytes(bookmarkPath(name), "[InternetShortcut]\r\nURL=http://127.0.0.1/\r\n");
        // A directory with a matching name is not a bookmark and must stay out of the list.
        QDir().mkpath(bookmarkPath("folder.url"));
        // Order is by character: the dot sorts before letters, and .secret.url before .url because
        // s comes before u.
        QCOMPARE(BookmarkFile::list(folder()), (QStringList{".secret.url", ".url", "a.url", "b.url"}));
    }

    // ------------------------------------------------------------------------------------------
    // The list on the main window

    void listToggleGeometryAndColour() {
        writeBytes(bookmarkPath("a.url"), "[InternetShortcut]\r\nURL=http://127.0.0.1/a\r\n");
        writeBytes(bookmarkPath(".hidden.url"), "[InternetShortcut]\r\nURL=http://127.0.0.1/h\r\n");
        writeBytes(bookmarkPath("readme.txt"), "not a bookmark");
        QVERIFY(QDir().mkpath(bookmarkPath("Travel")));
        writeBytes(bookmarkPath("Travel/b.url"), "[InternetShortcut]\r\nURL=http://127.0.0.1/b\r\n");
        BrowserFixture f;
        Navigator* w = f.openWindow();
        w->resize(900, 640);
        QVERIFY(!w->bookmarkList()->isVisible());

        w->action(Navigator::Command::ToggleBookmarks)->trigger();
        QVERIFY(w->bookmarkList()->isVisible());
        QCOMPARE(w->bookmarkList()->geometry(),
                 QRect(w->pageView()->x(), w->pageView()->y(), twips(2895), w->pageFrame()->height() - 1));
        QStringList listed;
        for (int i = 0; i < w->bookmarkList()->count(); ++i)
            listed << w->bookmarkList()->item(i)->text();
        // The folder's own bookmarks, then those of its folders.
        QCOMPARE(listed, (QStringList{".hidden.url", "a.url", "Travel/b.url"}));
        // The list's own background, where no entry is drawn.
        const QImage picture = w->bookmarkList()->grab().toImage();
        QCOMPARE(QColor(picture.pixel(picture.width() / 2, picture.height() - 8)), QColor(255, 224, 192));

        // The list follows the page area when the window changes size.
        w->resize(700, 500);
        QCOMPARE(w->bookmarkList()->height(), w->pageFrame()->height() - 1);
        QCOMPARE(w->bookmarkList()->width(), twips(2895));

        w->action(Navigator::Command::ToggleBookmarks)->trigger();
        QVERIFY(!w->bookmarkList()->isVisible());
        // The drop-down's first entry is the same toggle, and reads the folder again.
        writeBytes(bookmarkPath("c.url"), "[InternetShortcut]\r\nURL=http://127.0.0.1/c\r\n");
        w->action(Navigator::Command::ShowBookmarks)->trigger();
        QVERIFY(w->bookmarkList()->isVisible());
        QCOMPARE(w->bookmarkList()->count(), 4);
        w->action(Navigator::Command::ShowBookmarks)->trigger();
        QVERIFY(!w->bookmarkList()->isVisible());
    }

    // The rows cover the ways an entry can be opened, in both modes, because a stored address has
    // to be loaded as it stands whichever way it is chosen.
    void openingABookmarkNavigatesDirectly_data() {
        QTest::addColumn<bool>("anonymous");
        QTest::addColumn<QString>("how");
        // clang-format off
        QTest::newRow("normal mode, mouse click") << false << "mouse";
        QTest::newRow("anonymous mode, mouse click") << true << "mouse";
        QTest::newRow("normal mode, keyboard") << false << "keyboard";
        QTest::newRow("anonymous mode, arrow key selects") << true << "arrow";
        QTest::newRow("normal mode, desktop where one click activates") << false << "single-click style";
        // clang-format on
    }
    void openingABookmarkNavigatesDirectly() {
        QFETCH(bool, anonymous);
        QFETCH(QString, how);
        SingleClickStyle singleClick; // outlives the window
        BrowserFixture f;
        // The redirect address points at the loopback site, so an unwanted trip through it would
        // show up in the site's request log, which is checked at the end.
        f.changeValues([&](StartupValues& v) {
            v.anonRedirectUrl = f.site.root() + "/browser/verif/go_on_eng_free.php?OU=";
        });
        f.changeValues([&](StartupValues& v) { v.proxyPrefix = f.site.proxyPrefix(); });
        const QString page = servePage(f.site, "/bm-page.html", "Bookmarked");
        // The file has to exist before the list is opened, since opening is what reads the folder.
        writeBytes(bookmarkPath("page.url"), "[InternetShortcut]\r\nURL=" + page.toUtf8() + "\r\n");
        Navigator* w = f.openWindow();
        if (anonymous)
            w->anonymousButton()->click();
        QCOMPARE(w->anonymousSurf, anonymous);
        w->toggleBookmarks();
        QCOMPARE(w->bookmarkList()->count(), 1);
        QListWidgetItem* item = w->bookmarkList()->item(0);
        // Kept for comparison: opening a bookmark must not change the address box before the page
        // arrives.
        const QString before = w->addressBar()->box()->currentText();
        if (how == "single-click style") {
            // Such desktops report one click twice (clicked, then activated).
            w->bookmarkList()->setStyle(&singleClick);
            // From here on the row is an ordinary mouse click; only the style differs. The request
            // count at the end shows that two reports of one click still load the page once.
            how = "mouse";
        }
        if (how == "mouse") {
            // Item views take mouse events on their viewport, and visualItemRect() gives its
            // result in viewport coordinates, so both have to be used together.
            QTest::mouseClick(w->bookmarkList()->viewport(), Qt::LeftButton, {},
                              w->bookmarkList()->visualItemRect(item).center());
        } else if (how == "arrow") {
            w->bookmarkList()->setFocus();
            // With no current row, the Down key moves to row 0, which is a real change of
            // selection made by the user.
            w->bookmarkList()->setCurrentRow(-1);
            QVERIFY(w->bookmarkList()->isVisible()); // a selection made by the program opens nothing
            QTest::keyClick(w->bookmarkList(), Qt::Key_Down);
        } else {
            w->bookmarkList()->setFocus();
            // Making the item current from code must not open it; the Return key pressed after it
            // does.
            w->bookmarkList()->setCurrentItem(item);
            QTest::keyClick(w->bookmarkList(), Qt::Key_Return);
        }
        // The list goes away at once; the address box waits for the page.
        QVERIFY(!w->bookmarkList()->isVisible());
        // No event loop has run since the click or key press was handled, so this sees the state
        // right after the navigation was started.
        QCOMPARE(w->addressBar()->box()->currentText(), before);
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Bookmarked"), 20000);
        QCOMPARE(w->pageView()->url().toString(), page);
        // Exactly one request: the page was loaded, and not loaded twice.
        QCOMPARE(f.site.requestsFor("/bm-page.html").size(), 1);
        QVERIFY(f.site.requestsFor("/browser/verif/go_on_eng_free.php").isEmpty());
    }

    void bookmarkThatOpensNothing_data() {
        QTest::addColumn<QByteArray>("content");
        // clang-format off
        QTest::newRow("vanished") << QByteArray("<missing>");
        QTest::newRow("empty file") << QByteArray("");
        // The URL line stands outside any section, so it gives no address although it looks
        // complete.
        QTest::newRow("empty first line") << QByteArray("\r\nURL=http://127.0.0.1:1/\r\n");
        // clang-format on
    }
    void bookmarkThatOpensNothing() {
        QFETCH(QByteArray, content);
        writeBytes(bookmarkPath("odd.url"), content);
        BrowserFixture f;
        Navigator* w = f.openWindow();
        w->toggleBookmarks();
        QCOMPARE(w->bookmarkList()->count(), 1);
        if (content == "<missing>")
            QVERIFY(QFile::remove(bookmarkPath("odd.url")));
        // Called by file name, as the listed entry may no longer have a file. The outcome is
        // silent: no navigation and no message.
        w->openBookmark("odd.url");
        // Nothing opens, so the list stays (it goes away only after a navigation has been started).
        QVERIFY(w->bookmarkList()->isVisible());
        QVERIFY(f.messages->shown.isEmpty());
    }

    // ------------------------------------------------------------------------------------------
    // The add-bookmark window

    void formLayout() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        // The page is loaded first because the form takes over the address of the first main
        // window.
        QVERIFY(openPage(w, servePage(f.site, "/bm-a.html", "Page A"), "Page A"));
        AddBookmarkWindow* form = showForm(f.context);
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QVERIFY(!form->isModal());
        QCOMPARE(form->windowTitle(), QString("Bookmark"));
        QCOMPARE(form->size(), QSize(twips(7800), twips(1800)));
        // Equal limits mean that the window cannot be resized.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QVERIFY(!(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(form->addressLabel->text(), QString("URL:"));
        QCOMPARE(form->nameLabel->text(), QString("Bookmark name:"));
        QCOMPARE(form->okButton->text(), QString("&OK"));
        QCOMPARE(form->cancelButton->text(), QString("&Cancel"));
        QCOMPARE(form->updatingLabel->text(), QString("Updating...."));
        QVERIFY(form->updatingLabel->font().bold());
        // isHidden() tells whether the label itself was hidden, whatever the state of its parent.
        // It stays hidden until OK has written a record.
        QVERIFY(form->updatingLabel->isHidden());
        QVERIFY(!form->refreshDelay.isActive());
        QCOMPARE(form->refreshDelay.interval(), 3000);
        QCOMPARE(form->addressField->text(), f.site.root() + "/bm-a.html");
        QVERIFY(form->nameField->text().isEmpty());
        // The single shared instance.
        QCOMPARE(showForm(f.context), form);
    }

    // The one full run with the real three-second delay. The file must be complete right after OK,
    // while the message, the refresh and the closing wait for the timer.
    void addBookmarkEndToEnd() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        const QString pageA = servePage(f.site, "/bm-a.html", "Page A");
        QVERIFY(openPage(w, pageA, "Page A"));
        w->toggleBookmarks(); // open during the addition: the refresh leaves it hidden
        QCOMPARE(w->bookmarkList()->count(), 0);

        AddBookmarkWindow* form = showForm(f.context);
        QTest::keyClicks(form->nameField, "site A");
        QTest::mouseClick(form->okButton, Qt::LeftButton);
        QCOMPARE(readBytes(bookmarkPath("site A.url")),
                 "[InternetShortcut]\r\nURL=" + pageA.toUtf8() + "\r\n");
        QVERIFY(form->refreshDelay.isActive());
        QVERIFY(!form->updatingLabel->isHidden());
        QCOMPARE(form->cursor().shape(), Qt::WaitCursor);
        // The restart message belongs to the end of the delay, so nothing may have been shown yet.
        QVERIFY(f.messages->shown.isEmpty());

        // The spy is set up while the timer is running, and five seconds leave room over the three
        // of the delay.
        QSignalSpy fired(&form->refreshDelay, &QTimer::timeout);
        QVERIFY(fired.wait(5000));
        QCOMPARE(f.messages->shown.size(), 1);
        QCOMPARE(f.messages->shown.first().text, restartText);
        QCOMPARE(f.messages->shown.first().title, QString("favoris"));
        QCOMPARE(f.messages->shown.first().icon, Messages::Icon::Information);
        QTRY_VERIFY(formGone(f.context));
        QVERIFY(!w->bookmarkList()->isVisible());
        // Zero entries before and one now, without opening the list again: the refresh has read
        // the folder.
        QCOMPARE(w->bookmarkList()->count(), 1);
        QCOMPARE(w->bookmarkList()->item(0)->text(), QString("site A.url"));
    }

    // The OK button stays usable during the delay. Each click appends a record, but the two clicks
    // together lead to one timeout and one restart message.
    void secondOkDuringTheWaitAppendsAgain() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        QVERIFY(openPage(w, servePage(f.site, "/bm-a.html", "Page A"), "Page A"));
        AddBookmarkWindow* form = showForm(f.context);
        form->nameField->setText("again");
        form->okButton->click();
        form->okButton->click();
        QCOMPARE(readBytes(bookmarkPath("again.url")).count("URL="), 2);
        QSignalSpy fired(&form->refreshDelay, &QTimer::timeout);
        QVERIFY(fired.wait(5000));
        QCOMPARE(fired.size(), 1);
        QCOMPARE(f.messages->texts(), QStringList{restartText});
    }

    // Added twice under one name: four lines, and opening it goes to the older page.
    void addedTwiceOpensTheOlderAddress() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        const QString pageA = servePage(f.site, "/bm-a.html", "Page A");
        const QString pageB = servePage(f.site, "/bm-b.html", "Page B");
        for (const QString& page : {pageA, pageB}) {
            QVERIFY(openPage(w, page, page == pageA ? "Page A" : "Page B"));
            AddBookmarkWindow* form = showForm(f.context);
            // The form of the first pass is gone by now, so this is a new one that has picked up
            // the address of page B.
            QCOMPARE(form->addressField->text(), page);
            form->nameField->setText("same");
            form->okButton->click();
            form->onRefreshDelayEnded(); // the refresh now rather than in 3 s
            QTRY_VERIFY(formGone(f.context));
        }
        QCOMPARE(readBytes(bookmarkPath("same.url")), "[InternetShortcut]\r\nURL=" + pageA.toUtf8() +
                                                          "\r\n[InternetShortcut]\r\nURL=" + pageB.toUtf8() +
                                                          "\r\n");
        w->toggleBookmarks();
        // The window still shows page B here, so the title of page A can only come from opening
        // the bookmark.
        w->openBookmark("same.url");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Page A"), 20000);
    }

    void emptyNameWritesDotUrl() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        const QString page = servePage(f.site, "/bm-a.html", "Page A");
        QVERIFY(openPage(w, page, "Page A"));
        AddBookmarkWindow* form = showForm(f.context);
        form->okButton->click();
        // An empty name is no error: nothing is reported and the record goes into .url.
        QVERIFY(f.messages->shown.isEmpty());
        form->onRefreshDelayEnded();
        QCOMPARE(readBytes(bookmarkPath(".url")), "[InternetShortcut]\r\nURL=" + page.toUtf8() + "\r\n");
        w->toggleBookmarks();
        QCOMPARE(w->bookmarkList()->count(), 1);
        QCOMPARE(w->bookmarkList()->item(0)->text(), QString(".url"));
    }

    // Made in anonymous mode, a bookmark keeps the proxied address and opens through the proxy again.
    void anonymousBookmarkKeepsTheProxiedAddress() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) {
            v.anonRedirectUrl = f.site.root() + "/browser/verif/go_on_eng_free.php?OU=";
        });
        f.changeValues([&](StartupValues& v) { v.proxyPrefix = f.site.proxyPrefix(); });
        servePage(f.site, "/bm-secret.html", "Secret");
        Navigator* w = f.openWindow();
        w->anonymousButton()->click();
        // Typed without a scheme; the proxied address is the proxy prefix with exactly this text
        // after it.
        const QString typed = QStringLiteral("127.0.0.1:%1/bm-secret.html").arg(f.site.port());
        BrowserFixture::typeAndGo(w, typed);
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Secret"), 20000);
        const QString proxied = f.site.proxyPrefix() + typed;
        QCOMPARE(w->pageView()->currentAddress(), proxied);

        AddBookmarkWindow* form = showForm(f.context);
        // The form offers the address that was really loaded, not the one that was typed.
        QCOMPARE(form->addressField->text(), proxied);
        form->nameField->setText("secret");
        form->okButton->click();
        form->onRefreshDelayEnded();
        QCOMPARE(readBytes(bookmarkPath("secret.url")),
                 "[InternetShortcut]\r\nURL=" + proxied.toUtf8() + "\r\n");

        // Opened from normal mode, it still goes through the proxy, directly (no redirect page).
        w->normalButton()->click();
        // Another page comes in between, so that the title "Secret" later proves a new load rather
        // than what was left from the first visit.
        QVERIFY(openPage(w, servePage(f.site, "/bm-other.html", "Other"), "Other"));
        // The first visit went through the redirect and fetched the page, so those requests must
        // not be counted in the checks below.
        f.site.clearRequests();
        w->toggleBookmarks();
        w->openBookmark("secret.url");
        QTRY_COMPARE_WITH_TIMEOUT(w->windowTitle(), QString("Secret"), 20000);
        QCOMPARE(w->pageView()->url().toString(), proxied);
        QVERIFY(f.site.requestsFor("/browser/verif/go_on_eng_free.php").isEmpty());
        QCOMPARE(f.site.requestsFor("/bm-secret.html").size(), 1); // fetched by the proxy
    }

    // Cancel closes the form without touching the folder, and without the delay or the restart
    // message.
    void cancelWritesNothing() {
        BrowserFixture f;
        f.openWindow();
        AddBookmarkWindow* form = showForm(f.context);
        form->nameField->setText("never");
        QTest::mouseClick(form->cancelButton, Qt::LeftButton);
        QTRY_VERIFY(formGone(f.context));
        QCOMPARE(BookmarkFile::list(folder()), QStringList());
        QVERIFY(f.messages->shown.isEmpty());
    }

    void refusedNameKeepsTheWindow_data() {
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("slash") << "news/today";
        QTest::newRow("parent") << "..";
        QTest::newRow("NUL") << QString("a") + QChar(0);
        // clang-format on
    }
    void refusedNameKeepsTheWindow() {
        QFETCH(QString, name);
        BrowserFixture f;
        Navigator* w = f.openWindow();
        QVERIFY(openPage(w, servePage(f.site, "/bm-a.html", "Page A"), "Page A"));
        AddBookmarkWindow* form = showForm(f.context);
        form->nameField->setText(name);
        form->okButton->click();
        QCOMPARE(f.messages->shown.size(), 1);
        QCOMPARE(f.messages->shown.first().text, BookmarkFile::nameProblem(name));
        QCOMPARE(f.messages->shown.first().icon, Messages::Icon::Critical);
        QVERIFY(!form->refreshDelay.isActive());
        QVERIFY(form->updatingLabel->isHidden());
        QVERIFY(form->isVisible());
        QCOMPARE(form->nameField->text(), name);
        QCOMPARE(form->addressField->text(), f.site.root() + "/bm-a.html");
        // The folder is the data folder, where the window's visits are kept as well.
        QStringList written =
            QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        written.removeIf(
            [](const QString& name) { return name.startsWith(QLatin1String(VisitHistory::fileName)); });
        QCOMPARE(written, QStringList());
        QVERIFY(!QFile::exists(QDir(folder()).absoluteFilePath("../a.url")));
    }

    void folderThatCannotBeMadeKeepsTheWindow() {
        BrowserFixture f;
        f.openWindow();
        // The folder is replaced by a plain file only after the main window has been opened, so
        // the failure comes from writing the bookmark.
        QDir(folder()).removeRecursively();
        writeBytes(folder(), "a file where the bookmark folder belongs");
        AddBookmarkWindow* form = showForm(f.context);
        form->nameField->setText("kept");
        form->okButton->click();
        QCOMPARE(f.messages->shown.size(), 1);
        QCOMPARE(f.messages->shown.first().icon, Messages::Icon::Critical);
        QVERIFY(form->isVisible());
        QVERIFY(!form->refreshDelay.isActive());
        QCOMPARE(form->nameField->text(), QString("kept"));
        QCOMPARE(readBytes(folder()), QByteArray("a file where the bookmark folder belongs"));
        // Cleared away here because init() removes directories only, and its mkpath() could not
        // create the folder over this file.
        QFile::remove(folder());
    }

    // With the first main window closed, the oldest open one stands in; with none, nothing is taken.
    void firstWindowClosed() {
        BrowserFixture f;
        Navigator* first = f.openWindow();
        Navigator* second = f.openWindow();
        Navigator* third = f.openWindow();
        // Different pages in the second and third window make the address in the form tell which
        // window it was taken from.
        QVERIFY(openPage(second, servePage(f.site, "/bm-b.html", "Page B"), "Page B"));
        QVERIFY(openPage(third, servePage(f.site, "/bm-c.html", "Page C"), "Page C"));
        first->close();
        QCOMPARE(f.context.firstMainWindow(), second);
        AddBookmarkWindow* form = showForm(f.context);
        QCOMPARE(form->addressField->text(), f.site.root() + "/bm-b.html");
        form->nameField->setText("b");
        form->okButton->click();
        form->onRefreshDelayEnded();
        QTRY_VERIFY(formGone(f.context));
        // Only the window standing in for the first one is refreshed: its list has the new entry,
        // while the list of the third was never filled.
        QCOMPARE(second->bookmarkList()->count(), 1);
        QCOMPARE(third->bookmarkList()->count(), 0);

        f.closeAll();
        QCOMPARE(f.context.firstMainWindow(), nullptr);
        form = showForm(f.context);
        // Without a main window there is no address to take, yet the form still opens and OK still
        // writes.
        QVERIFY(form->addressField->text().isEmpty());
        form->nameField->setText("nothing open");
        form->okButton->click();
        form->onRefreshDelayEnded();
        // One message for each of the two additions, so the end of the delay also works with no
        // window to refresh.
        QCOMPARE(f.messages->texts(), (QStringList{restartText, restartText}));
        QTRY_VERIFY(formGone(f.context));
        QCOMPARE(readBytes(bookmarkPath("nothing open.url")), QByteArray("[InternetShortcut]\r\nURL=\r\n"));
    }

    // A full disk: the failure is reported, the window keeps what was typed, and no bookmark
    // already stored changes, also when the disk fills between the two lines of a record.
    void fullDisk() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        // Loaded before the disk is swapped, so that the form has an address to offer while the
        // folder is full.
        QVERIFY(openPage(w, servePage(f.site, "/bm-a.html", "Page A"), "Page A"));

        // Declared after the fixture, so it is destroyed first and the real folder is back before
        // the windows go away.
        SmallDisk disk;
        // Systems that do not permit the mount skip the test rather than fail it.
        if (!disk.problem().isEmpty())
            QSKIP(qPrintable(disk.problem()));
        // "keep.url" ends 20 bytes short of a page: the header line of a new record still fits, the
        // address line does not.
        QByteArray keep = "[InternetShortcut]\r\nURL=http://127.0.0.1/keep#";
        // The start of the record is 46 bytes, so 4096 - 20 - 2 - 46 gives 4028 fill characters;
        // with the line end the file has 4076 bytes. A header line of 20 bytes then ends exactly
        // at 4096, and the address line needs a new page.
        keep += QByteArray(4096 - 20 - 2 - keep.size(), 'k') + "\r\n";
        QCOMPARE(keep.size(), 4076);
        writeBytes(bookmarkPath("keep.url"), keep);
        const QByteArray other = "[InternetShortcut]\r\nURL=http://127.0.0.1/other\r\n";
        writeBytes(bookmarkPath("other.url"), other);
        {
            QFile filler(bookmarkPath("filler"));
            // Unbuffered, so each write reaches the disk and its result shows whether there was
            // room; a buffered write could report success and fail later.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'f');
            // Stops at the first block that does not fit. The limit of 16 blocks is 64 KiB, four
            // times the size of the disk.
            for (int i = 0; i < 16 && filler.write(block) == block.size(); ++i) {
            }
        }
        // Read back rather than calculated, since how many blocks fit depends on the file system.
        const QByteArray fillerBytes = readBytes(bookmarkPath("filler"));

        AddBookmarkWindow* form = showForm(f.context);
        const QString address = form->addressField->text();
        // A new file must not be left behind, while a file that already has a record must lose the
        // header line that still fitted and keep its old bytes.
        for (const QString& name : {QStringLiteral("fresh"), QStringLiteral("keep")}) {
            // Cleared on each pass, so that the count of one below belongs to this click alone.
            f.messages->shown.clear();
            form->nameField->setText(name);
            form->okButton->click();
            QCOMPARE(f.messages->shown.size(), 1);
            QCOMPARE(f.messages->shown.first().icon, Messages::Icon::Critical);
            QVERIFY2(f.messages->shown.first().text.contains(name + ".url"),
                     qPrintable(f.messages->shown.first().text));
            QVERIFY(form->isVisible());
            QVERIFY(!form->refreshDelay.isActive());
            QVERIFY(form->updatingLabel->isHidden());
            QCOMPARE(form->nameField->text(), name);
            QCOMPARE(form->addressField->text(), address);
        }
        QVERIFY(!QFile::exists(bookmarkPath("fresh.url")));
        QCOMPARE(readBytes(bookmarkPath("keep.url")), keep);
        QCOMPARE(readBytes(bookmarkPath("other.url")), other);
        QCOMPARE(readBytes(bookmarkPath("filler")), fillerBytes);

        // Room again: the same window, with what was typed, now writes.
        QVERIFY(QFile::remove(bookmarkPath("filler")));
        f.messages->shown.clear();
        // The name is still "keep" from the last pass, so the retry adds to the file whose append
        // failed before.
        form->okButton->click();
        QVERIFY(f.messages->shown.isEmpty());
        QCOMPARE(readBytes(bookmarkPath("keep.url")),
                 keep + "[InternetShortcut]\r\nURL=" + address.toUtf8() + "\r\n");
        // Cancel during the delay closes the form at once; the record written by OK stays.
        form->cancelButton->click();
        QTRY_VERIFY(formGone(f.context));
    }
};

// The tests create widgets, so the main function made here has to set up a QApplication before it
// runs the slots.
QTEST_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
