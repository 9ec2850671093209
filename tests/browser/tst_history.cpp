// The visit history as a user meets it in the real engine: pages visited in Normal Surf are kept with
// their titles (anonymous ones are not, by default), the address box offers them while one types,
// by title too, without ever filling itself, and the history window finds and deletes them; all read
// and pressed through the accessibility tree, as a screen reader does.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "accessibletree.h"
#include "bookmarks/bookmarkfile.h"
#include "browser/addressbar.h"
#include "browser/navigator.h"
#include "browser/pageview.h"
#include "browserfixture.h"
#include "core/appcontext.h"
#include "core/visithistory.h"
#include "dialogs/historywindow.h"
#include "recordingmessages.h"
#include "settings/settings.h"

namespace {
// The names a screen reader reads for the rows of a list or table.
__attribute__((no_sanitize("vptr"))) QStringList spokenRows(QAbstractItemView* view) {
    QStringList names;
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(view);
    for (int i = 0; spoken && i < spoken->childCount() && i < 200; ++i)
        if (QAccessibleInterface* child = spoken->child(i))
            if (child->role() == QAccessible::ListItem || child->role() == QAccessible::Cell)
                names.append(child->text(QAccessible::Name));
    return names;
}

bool visited(AppContext& context, const QString& address, const QString& title) {
    for (const Visit& visit : context.visits().visits())
        if (visit.address == address && visit.title == title)
            return true;
    return false;
}

QString allVisits(AppContext& context) {
    QStringList all;
    for (const Visit& visit : context.visits().visits())
        all.append(visit.address + " | " + visit.title);
    return all.join('\n');
}
} // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        writeSetting("op", "paub", "False");
        writeSetting("op", "surf", "False");
        f.site.setAnswer("/flights.html", SiteServer::html("<title>Cheap flights to Paris</title>flights"));
        f.site.setAnswer("/other.html", SiteServer::html("<title>Other</title>other"));
        f.site.setAnswer("/secret.html", SiteServer::html("<title>Secret</title>secret"));
        f.runStartup();
        w = f.openSettledWindow();
        QVERIFY(w);
        for (const char* path : {"/flights.html", "/other.html"}) {
            BrowserFixture::typeAndGo(w, f.site.root() + path);
            QVERIFY(BrowserFixture::waitForPage(w));
        }
        QTRY_VERIFY2(visited(f.context, shown("/flights.html"), "Cheap flights to Paris"),
                     qPrintable(allVisits(f.context)));
        QTRY_VERIFY2(visited(f.context, shown("/other.html"), "Other"), qPrintable(allVisits(f.context)));
    }

    // Words of a title find the page; the box keeps what was typed until a choice.
    void completesByTitle() {
        QLineEdit* line = w->addressBar()->box()->lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, "flights");
        QAbstractItemView* list = w->addressBar()->suggestions()->popup();
        QTRY_VERIFY(list->isVisible());
        const QStringList rows = spokenRows(list);
        QVERIFY2(rows.size() == 1 && rows.first().startsWith("Cheap flights to Paris") &&
                     rows.first().endsWith(shown("/flights.html")),
                 qPrintable(rows.join('\n')));
        QCOMPARE(w->addressBar()->text(), QStringLiteral("flights"));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(w->addressBar()->text(), shown("/flights.html"));
        QTest::keyClick(list, Qt::Key_Escape);
    }

    // A bookmark is offered by a word of its name, with its name as the title.
    void completesFromBookmarks() {
        QCOMPARE(BookmarkFile::append(AppContext::dataFolder(), "Holiday planning", shown("/other.html")),
                 QString());
        QLineEdit* line = w->addressBar()->box()->lineEdit();
        line->setFocus();
        line->clear();
        QTest::keyClicks(line, "plan");
        QAbstractItemView* list = w->addressBar()->suggestions()->popup();
        QTRY_VERIFY(list->isVisible());
        // Read in the list's rows themselves: the offscreen accessibility tree gives no name to the
        // rows of a list shown a second time.
        QTRY_COMPARE(list->model()->index(0, 0).data().toString(),
                     QStringLiteral("Holiday planning \u2014 ") + shown("/other.html"));
        QCOMPARE(w->addressBar()->text(), QStringLiteral("plan"));
        list->hide();
    }

    // A page of an anonymous window is not kept, unless the user said so.
    void anonymousVisitsAreNotKept() {
        const int before = int(f.context.visits().visits().size());
        w->anonymousButton()->click();
        BrowserFixture::typeAndGo(w, f.site.root() + "/secret.html");
        QTRY_COMPARE_WITH_TIMEOUT(w->pageView()->title(), QStringLiteral("Secret"), 20000);
        QTest::qWait(300);
        QCOMPARE(int(f.context.visits().visits().size()), before);
        w->normalButton()->click();
    }

    void historyWindowSearchesAndDeletes() {
        w->action(Navigator::Command::AllHistory)->trigger();
        auto* window = qobject_cast<HistoryWindow*>(f.context.historyWindow.data());
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QTest::keyClicks(window->searchBox(), "cheap");
        QTRY_COMPARE(window->model()->rowCount(), 1);
        QVERIFY2(spokenRows(window->table()).contains("Cheap flights to Paris"),
                 qPrintable(spokenRows(window->table()).join('\n')));
        window->table()->selectRow(0);
        auto* remove = window->findChild<QPushButton*>();
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("&Delete"))
                remove = button;
        QVERIFY(pressThroughTree(remove));
        QTRY_COMPARE(window->model()->rowCount(), 0);
        QVERIFY(!visited(f.context, shown("/flights.html"), "Cheap flights to Paris"));
        QVERIFY(visited(f.context, shown("/other.html"), "Other"));
        window->close();
    }

private:
    // A page's address as the window shows it (and the history keeps it).
    QString shown(const char* path) const { return f.site.root().mid(7) + QLatin1String(path); }
    BrowserFixture f;
    Navigator* w = nullptr;
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
