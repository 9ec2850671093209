// Bookmark folders as the files they are: the bookmark file of other browsers imported (files in
// the formats Firefox and Chromium write) and exported again, names from outside kept inside the
// folder, and the bookmarks window's changes, driven through the accessibility tree.
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "accessibletree.h"
#include "bookmarks/bookmarkfile.h"
#include "bookmarks/bookmarktree.h"
#include "dialogs/bookmarkswindow.h"
#include "recordingmessages.h"

namespace {
// Every bookmark under root as "path -> address", sorted.
QStringList contents(const QString& root) {
    QStringList all;
    for (const QString& file : BookmarkTree::files(root))
        all.append(file + " -> " + BookmarkFile::address(QDir(root).filePath(file)).value_or("?"));
    all.sort();
    return all;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

bool press(QWidget* window, const QString& name) {
    QWidget* button = findByName(window, name, QAccessible::Button);
    return button && pressThroughTree(button);
}
} // namespace

class TestBookmarkTree : public QObject {
    Q_OBJECT
private slots:
    void importsTheFilesOfOtherBrowsers_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("skipped");
        QTest::newRow("Firefox")
            << "firefox-format.html"
            << QStringList{"Travel & Holidays/Timetable <Paris \u2192 Lyon>.url -> "
                           "https://trains.example/timetable?from=Paris&to=Lyon",
                           "Travel & Holidays/Hotels/Rooms - Prices.url -> http://hotel.example/rooms",
                           "Bookmarks Toolbar/News.url -> https://news.example/",
                           "Bookmarks Toolbar/'Quoted' \u263A.url -> https://quotes.example/?q=\"x\"",
                           "_...url -> https://top.example/"}
            << 2;
        QTest::newRow("Chromium")
            << "chromium-format.html"
            << QStringList{"Bookmarks bar/Mail.url -> https://mail.example/",
                           "Bookmarks bar/Work/Wiki.url -> https://wiki.example/start",
                           "Bookmarks bar/Work/Notes.url -> file:///home/user/notes.txt",
                           "Other bookmarks/Mail.url -> https://mail.example/"}
            << 0;
    }
    // Folders become folders, names and addresses are read as the browsers escape them, scripts and
    // queries are left out, and a second import adds nothing.
    void importsTheFilesOfOtherBrowsers() {
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        QFETCH(int, skipped);
        const QByteArray html = fileBytes(QFINDTESTDATA("data/" + file));
        QVERIFY(!html.isEmpty());
        QTemporaryDir root;
        int left = -1;
        const BookmarkTree::Folder tree = BookmarkTree::fromHtml(html, &left);
        QCOMPARE(left, skipped);
        QString problem;
        QCOMPARE(BookmarkTree::write(root.path(), tree, &problem), int(expected.size()));
        QCOMPARE(problem, QString());
        QCOMPARE(contents(root.path()), sorted(expected));
        QCOMPARE(BookmarkTree::write(root.path(), BookmarkTree::fromHtml(html), &problem), 0);
        QCOMPARE(contents(root.path()), sorted(expected));

        // Exported, the file reads back as the same tree.
        const QByteArray exported = BookmarkTree::toHtml(BookmarkTree::read(root.path()));
        QVERIFY(exported.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
        QTemporaryDir again;
        QCOMPARE(BookmarkTree::write(again.path(), BookmarkTree::fromHtml(exported), &problem),
                 int(expected.size()));
        QCOMPARE(contents(again.path()), sorted(expected));
    }

    // Names that would leave the folder, or hide in it, stay inside and in sight.
    void namesFromOutsideStayInside_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("a path") << "../../etc/passwd"
                                << "_..-..-etc-passwd";
        QTest::newRow("dot dot") << ".."
                                 << "_..";
        QTest::newRow("hidden") << ".profile"
                                << "_.profile";
        QTest::newRow("line ends and NUL") << QString("a\r\nb") + QChar(0) + "c"
                                           << "a b-c";
        QTest::newRow("blank") << "   "
                               << "fallback.example";
        QTest::newRow("very long") << QString(400, 'x') << QString(150, 'x');
    }
    void namesFromOutsideStayInside() {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(BookmarkTree::safeName(name, "fallback.example"), safe);
        QTemporaryDir root;
        BookmarkTree::Folder tree;
        tree.folders.append({name, {}, {{name, "https://site.example/"}}});
        QCOMPARE(BookmarkTree::write(root.path(), tree), 1);
        // A folder without a name is "Folder", a bookmark without one is named by its host.
        const QString file = BookmarkTree::safeName(name, "site.example");
        QCOMPARE(contents(root.path()), QStringList{BookmarkTree::safeName(name, "Folder") + "/" + file +
                                                    ".url -> https://site.example/"});
    }

    // Rename, move, delete and new folders on the files, refused where they would lose or misplace one.
    void changesKeepEveryBookmark() {
        QTemporaryDir root;
        const QString r = root.path();
        QCOMPARE(BookmarkFile::append(r, "News", "https://news.example/"), QString());
        QCOMPARE(BookmarkFile::append(r, "Mail", "https://mail.example/"), QString());
        QString made;
        QCOMPARE(BookmarkTree::makeFolder(r, QString(), "Work", &made), QString());
        QCOMPARE(made, QString("Work"));
        QCOMPARE(BookmarkTree::makeFolder(r, QString(), "Work", &made), QString());
        QCOMPARE(made, QString("Work (2)"));

        QCOMPARE(BookmarkTree::rename(r, "News.url", "Daily news"), QString());
        QVERIFY(!BookmarkTree::rename(r, "Mail.url", "Daily news").isEmpty()); // taken
        QVERIFY(!BookmarkTree::rename(r, "Mail.url", "a/b").isEmpty());
        QVERIFY(!BookmarkTree::rename(r, "../Mail.url", "x").isEmpty());
        QCOMPARE(BookmarkTree::move(r, "Mail.url", "Work"), QString());
        QVERIFY(!BookmarkTree::move(r, "Work", "Work").isEmpty());
        QCOMPARE(BookmarkTree::move(r, "Work (2)", "Work"), QString());
        QVERIFY(!BookmarkTree::move(r, "Work", "Work/Work (2)").isEmpty()); // into itself
        QCOMPARE(BookmarkFile::append(r, "Mail", "https://other-mail.example/"), QString());
        QVERIFY(!BookmarkTree::move(r, "Mail.url", "Work").isEmpty()); // taken there
        QCOMPARE(contents(r),
                 sorted({"Daily news.url -> https://news.example/", "Mail.url -> https://other-mail.example/",
                         "Work/Mail.url -> https://mail.example/"}));

        // A folder with something else in it keeps that, and itself; its bookmarks go.
        QFile other(QDir(r).filePath("Work/Work (2)/notes.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QVERIFY(!BookmarkTree::remove(r, "Work").isEmpty());
        QVERIFY(other.exists());
        QCOMPARE(contents(r), sorted({"Daily news.url -> https://news.example/",
                                      "Mail.url -> https://other-mail.example/"}));
        QVERIFY(other.remove());
        QCOMPARE(BookmarkTree::remove(r, "Work"), QString());
        QVERIFY(!QFileInfo::exists(QDir(r).filePath("Work")));
        QCOMPARE(BookmarkTree::remove(r, ".."), QString()); // nothing there to remove: root stays
        QVERIFY(QFileInfo::exists(r));
    }

    // The window as a user meets it: import a file, rename in place, move, delete a folder after the
    // question, export; the windows' lists told after each change.
    void windowImportsArrangesAndExports() {
        QTemporaryDir root;
        RecordingMessages messages;
        ScriptedFileChooser files;
        int told = 0;
        BookmarksWindow window(root.path(), messages, files, [&told] { ++told; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        files.answers << QFINDTESTDATA("data/chromium-format.html");
        QVERIFY(press(&window, "Import a bookmark file"));
        // A button pressed through the tree clicks a moment later.
        QTRY_COMPARE(messages.texts(), QStringList{"4 bookmark(s) imported."});
        QVERIFY(told > 0);
        QVERIFY(window.itemOf("Bookmarks bar/Work/Wiki.url"));
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(window.tree());
        QVERIFY(tree && tree->role() == QAccessible::Tree);
        bool spoken = false;
        for (int i = 0; i < tree->childCount() && i < 100; ++i)
            spoken = spoken || (tree->child(i) && tree->child(i)->text(QAccessible::Name) == "Wiki");
        QVERIFY(spoken);

        // Renamed in place.
        window.itemOf("Bookmarks bar/Work/Wiki.url")->setText("Team wiki");
        QTRY_VERIFY(window.itemOf("Bookmarks bar/Work/Team wiki.url"));
        QVERIFY(QFileInfo::exists(root.filePath("Bookmarks bar/Work/Team wiki.url")));
        // Moved to the top.
        window.tree()->setCurrentIndex(window.itemOf("Bookmarks bar/Work/Team wiki.url")->index());
        auto* moveTo = qobject_cast<QComboBox*>(findByName(&window, "Move to:", QAccessible::ComboBox));
        QVERIFY(moveTo);
        moveTo->setCurrentIndex(moveTo->findData(QString()));
        QVERIFY(press(&window, "Move to the folder chosen"));
        QTRY_VERIFY(QFileInfo::exists(root.filePath("Team wiki.url")));
        // A folder deleted after its question.
        window.tree()->setCurrentIndex(window.itemOf("Other bookmarks")->index());
        messages.answers << true;
        QVERIFY(press(&window, "Delete"));
        QTRY_VERIFY(!QFileInfo::exists(root.filePath("Other bookmarks")));

        QTemporaryDir elsewhere;
        const QString exported = elsewhere.filePath("exported-bookmarks.html");
        files.answers << exported;
        QVERIFY(press(&window, "Export to a bookmark file"));
        QTRY_VERIFY(QFileInfo::exists(exported));
        const BookmarkTree::Folder back = BookmarkTree::fromHtml(fileBytes(exported));
        QCOMPARE(back.count(), 3);
        QCOMPARE(back.bookmarks.size(), 1);
        QCOMPARE(back.bookmarks.first().name, QString("Team wiki"));
    }
};

QTEST_MAIN(TestBookmarkTree)
#include "tst_bookmarktree.moc"
