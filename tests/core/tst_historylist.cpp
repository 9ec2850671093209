#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "core/historylist.h"

namespace {
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestHistoryList : public QObject {
    Q_OBJECT
private slots:
    void init() { QFile::remove("historique.his"); }

    void loadReadsNonEmptyLines_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("entries");
        // clang-format off
        QTest::newRow("written by the program") << QByteArray("a\r\r\nb\r\r\n") << QStringList{"a", "b"};
        QTest::newRow("blank lines between") << QByteArray("a\r\n\r\n\r\nb\r\nc") << QStringList{"a", "b", "c"};
        QTest::newRow("only CRs") << QByteArray("a\rb\r\rc\r") << QStringList{"a", "b", "c"};
        QTest::newRow("mixed line ends") << QByteArray("a\nb\r\nc\rd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("NUL bytes are dropped") << QByteArray("a\0b\r\n", 5) << QStringList{"ab"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("UTF-8 text") << QByteArray("caf\xc3\xa9.example\r\n") << QStringList{QString::fromUtf8("café.example")};
        // clang-format on
    }
    void loadReadsNonEmptyLines() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, entries);
        writeFile("historique.his", content);
        HistoryList h;
        QVERIFY(h.load("historique.his"));
        QCOMPARE(h.historyIndex, entries.size());
        QCOMPARE(int(h.historyCount), entries.size());
        QCOMPARE(h.navigationHistory.mid(0, entries.size()), entries);
        QCOMPARE(h.navigationHistory.size(), HistoryList::slotCount);
    }

    void loadCreatesAMissingFile() {
        HistoryList h;
        QVERIFY(h.load("historique.his"));
        QVERIFY(QFile::exists("historique.his"));
        QCOMPARE(h.historyIndex, 0);
    }

    // Thousands of lines and very long lines: the first 101 entries load, cut to a sane length.
    void loadIsBounded() {
        QByteArray content;
        for (int i = 0; i < 5000; ++i)
            content += "site" + QByteArray::number(i) + ".example\r\n";
        content.prepend(QByteArray(200 * 1024, 'x') + "\r\n");
        writeFile("historique.his", content);
        HistoryList h;
        QVERIFY(h.load("historique.his"));
        QCOMPARE(h.historyIndex, 101);
        QCOMPARE(int(h.historyCount), 101);
        QCOMPARE(h.navigationHistory.at(0).size(), 64 * 1024);
        QCOMPARE(h.navigationHistory.at(100), QString("site99.example"));
        // The next save writes a well-formed file that reads back the same.
        QVERIFY(h.save("historique.his"));
        HistoryList again;
        QVERIFY(again.load("historique.his"));
        QCOMPARE(again.navigationHistory, h.navigationHistory);
    }

    void saveWritesTheRecordFormat() {
        HistoryList h;
        h.load("historique.his");
        for (const char* address : {"a.example", "b.example", "a.example"}) {
            h.beginRecord();
            h.finishRecord(QString::fromLatin1(address));
        }
        h.beginRecord();
        h.finishRecord(QString()); // an empty entry is recorded but not written
        QVERIFY(h.save("historique.his"));
        QCOMPARE(readFile("historique.his"), QByteArray("a.example\r\r\nb.example\r\r\na.example\r\r\n"));
        HistoryList back;
        back.load("historique.his");
        QCOMPARE(back.navigationHistory.mid(0, 3), (QStringList{"a.example", "b.example", "a.example"}));
    }

    // Two instances on one file, each recording its own address, closed in either order: the file
    // ends with the old entries and both new ones; an instance that saves twice adds only its news.
    void twoInstancesKeepEachOthersEntries_data() {
        QTest::addColumn<bool>("firstClosesFirst");
        // clang-format off
        QTest::newRow("first instance closes first") << true;
        QTest::newRow("second instance closes first") << false;
        // clang-format on
    }
    void twoInstancesKeepEachOthersEntries() {
        QFETCH(bool, firstClosesFirst);
        writeFile("historique.his", "old.example\r\r\n");
        HistoryList first, second;
        QVERIFY(first.load("historique.his"));
        QVERIFY(second.load("historique.his"));
        first.beginRecord();
        first.finishRecord("first.example");
        second.beginRecord();
        second.finishRecord("second.example");
        HistoryList& early = firstClosesFirst ? first : second;
        HistoryList& late = firstClosesFirst ? second : first;
        QVERIFY(early.save("historique.his"));
        QVERIFY(late.save("historique.his"));
        const QByteArray mine = firstClosesFirst ? "second.example" : "first.example";
        const QByteArray theirs = firstClosesFirst ? "first.example" : "second.example";
        QCOMPARE(readFile("historique.his"), "old.example\r\r\n" + theirs + "\r\r\n" + mine + "\r\r\n");
        // The late one goes on from the merged list; its next save adds one entry, not two.
        late.beginRecord();
        late.finishRecord("again.example");
        QVERIFY(late.save("historique.his"));
        QVERIFY(readFile("historique.his").endsWith(mine + "\r\r\nagain.example\r\r\n"));
        QCOMPARE(readFile("historique.his").count("\r\r\n"), 4);
        QVERIFY(!QFile::exists("historique.his.lock"));
    }

    // "Delete history" in one instance writes its own (emptied) list, whatever the other saved.
    void clearedListIsWrittenAsItIs() {
        writeFile("historique.his", "old.example\r\r\n");
        HistoryList clearing, other;
        QVERIFY(clearing.load("historique.his"));
        QVERIFY(other.load("historique.his"));
        other.beginRecord();
        other.finishRecord("other.example");
        QVERIFY(other.save("historique.his"));
        clearing.clear();
        QVERIFY(clearing.save("historique.his"));
        QCOMPARE(readFile("historique.his"), QByteArray());
    }

    void ringOfTwentyOneSlots() {
        HistoryList h;
        for (int i = 1; i <= 22; ++i) {
            h.beginRecord();
            h.finishRecord(QStringLiteral("n%1").arg(i));
        }
        QCOMPARE(h.navigationHistory.at(0), QString("n22"));
        QCOMPARE(h.navigationHistory.at(20), QString("n21"));
        QCOMPARE(h.historyIndex, 1);
        QCOMPARE(int(h.historyCount), 22);
        // The page lists slots in order and only the first historyCount of them.
        const QString page = h.buildHistoryPage();
        QVERIFY(page.indexOf(">n22<") < page.indexOf(">n2<"));
        QCOMPARE(page.count("<tr>"), 22);
    }

    void clearKeepsRowsWithEmptyLinks() {
        HistoryList h;
        for (int i = 1; i <= 3; ++i) {
            h.beginRecord();
            h.finishRecord(QStringLiteral("n%1").arg(i));
        }
        h.clear();
        QCOMPARE(h.historyIndex, 0);
        QCOMPARE(int(h.historyCount), 3);
        const QString page = h.buildHistoryPage();
        QCOMPARE(page.count("<tr><td><strong><a href=\"\"></a></strong></td></tr>"), 3);
        QVERIFY(h.save("historique.his"));
        QCOMPARE(readFile("historique.his"), QByteArray());
    }

    void pagesEscapeWhatTheyShow() {
        HistoryList h;
        h.beginRecord();
        h.finishRecord("x.example/?a=1&b=\"><script>alert(1)</script>");
        const QString page = h.buildHistoryPage();
        QVERIFY(!page.contains("<script>"));
        QVERIFY(page.contains("href=\"x.example/?a=1&amp;b=&quot;&gt;&lt;script&gt;"));
        QVERIFY(
            page.startsWith("<html><body><div align=center><p><strong>Historique:</strong></p>"
                            "<table width=70% border=1 cellspacing=1 bordercolor=#006699 bgcolor=#CCCCCC>"));
        QVERIFY(page.endsWith("</table><p><strong></strong></p></div></body></html>\r\n"));

        const QString cookies = HistoryList::buildCookiesPage("a=<img src=x onerror=alert(1)>");
        QCOMPARE(cookies, QString("<html><body><div align=center><p><strong>Cookies</strong></p>"
                                  "<table width=80% border=0 bgcolor=#CCCCCC><tr><td>"
                                  "a=&lt;img src=x onerror=alert(1)&gt;"
                                  "</td></tr></table><p><strong></strong></p></div></body></html>\r\n"));
        QCOMPARE(HistoryList::buildCookiesPage(QString()).count("<td></td>"), 1);
    }

    // A save of a copy (the one that runs off the window's thread) while the list goes on: what was
    // recorded or cleared meanwhile is kept and goes into the next save; a failed one changes nothing.
    void copySaveKeepsWhatCameMeanwhile_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QByteArray>("fileAfterCopy");
        QTest::addColumn<QByteArray>("fileAfterNextSave");
        const QByteArray old = "old.example\r\r\n", a = "a.example\r\r\n", b = "b.example\r\r\n";
        const QByteArray other = "other.example\r\r\n";
        // clang-format off
        QTest::newRow("recorded")              << "record" << old + a << old + a + b;
        QTest::newRow("other instance saved")  << "other"  << old + other + a << old + other + a + b;
        QTest::newRow("cleared")               << "clear"  << old + a << QByteArray();
        QTest::newRow("copy could not save")   << "fail"   << old << old + a + b;
        // clang-format on
    }
    void copySaveKeepsWhatCameMeanwhile() {
        QFETCH(QString, meanwhile);
        QFETCH(QByteArray, fileAfterCopy);
        QFETCH(QByteArray, fileAfterNextSave);
        writeFile("historique.his", "old.example\r\r\n");
        HistoryList h;
        QVERIFY(h.load("historique.his"));
        h.beginRecord();
        h.finishRecord("a.example");
        if (meanwhile == "other") {
            HistoryList instance;
            QVERIFY(instance.load("historique.his"));
            instance.beginRecord();
            instance.finishRecord("other.example");
            QVERIFY(instance.save("historique.his"));
        }
        HistoryList::CopySave save(h);
        if (meanwhile == "clear") {
            h.clear();
        } else {
            h.beginRecord();
            h.finishRecord("b.example");
        }
        // A folder in the file's place makes the copy's save fail.
        QDir().mkdir("blocked.his");
        QCOMPARE(save.run(meanwhile == "fail" ? "blocked.his" : "historique.his"), meanwhile != "fail");
        QDir().rmdir("blocked.his");
        h.takeBack(save);
        QCOMPARE(h.lastSaveProblem().isEmpty(), meanwhile != "fail");
        QCOMPARE(readFile("historique.his"), fileAfterCopy);
        QVERIFY(h.save("historique.his"));
        QCOMPARE(readFile("historique.his"), fileAfterNextSave);
        // Nothing is recorded twice by a further save.
        QVERIFY(h.save("historique.his"));
        QCOMPARE(readFile("historique.his"), fileAfterNextSave);
    }

    // The file an older version kept in the working folder moves to the data folder, unless a newer
    // one is there already; a file is never copied, and never overwrites a newer one.
    void oldFileIsTakenOverOnce_data() {
        QTest::addColumn<QByteArray>("old");     // in the working folder; empty: none
        QTest::addColumn<QByteArray>("current"); // in the data folder; empty: none
        QTest::addColumn<int>("currentAgeSecs"); // how much older the current one is than the old one
        QTest::addColumn<bool>("moved");
        // clang-format off
        QTest::newRow("only the old one")       << QByteArray("old.example\r\r\n") << QByteArray()              << 0    << true;
        QTest::newRow("an older current one")   << QByteArray("old.example\r\r\n") << QByteArray("cur\r\r\n") << 3600 << true;
        QTest::newRow("a newer current one")    << QByteArray("old.example\r\r\n") << QByteArray("cur\r\r\n") << -60  << false;
        QTest::newRow("no old one")             << QByteArray()                     << QByteArray("cur\r\r\n") << 0    << false;
        // clang-format on
    }
    void oldFileIsTakenOverOnce() {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, current);
        QFETCH(int, currentAgeSecs);
        QFETCH(bool, moved);
        QTemporaryDir data;
        const QString to = data.filePath("Varlo/historique.his");
        if (!old.isEmpty())
            writeFile("historique.his", old);
        if (!current.isEmpty()) {
            QDir().mkpath(data.filePath("Varlo"));
            writeFile(to, current);
            QFile file(to);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QFileInfo("historique.his").exists()
                                         ? QFileInfo("historique.his").lastModified().addSecs(-currentAgeSecs)
                                         : QDateTime::currentDateTime(),
                                     QFileDevice::FileModificationTime));
        }
        QCOMPARE(HistoryList::takeOverOldFile("historique.his", to), moved);
        QCOMPARE(readFile(to), moved ? old : current);
        QCOMPARE(QFile::exists("historique.his"), !moved && !old.isEmpty());
        // Once moved, a second call finds nothing to take.
        QVERIFY(!HistoryList::takeOverOldFile("historique.his", to));
        QCOMPARE(readFile(to), moved ? old : current);
    }

    // A folder where the file should be: nothing is written, nothing crashes, the folder stays.
    void unwritablePlaces() {
        QDir().mkdir("historique.his");
        HistoryList h;
        QVERIFY(!h.load("historique.his"));
        QCOMPARE(h.historyIndex, 0);
        h.beginRecord();
        h.finishRecord("a.example");
        QVERIFY(!h.save("historique.his"));
        QVERIFY(QFileInfo("historique.his").isDir());
        QDir().rmdir("historique.his");
        QDir().mkpath("pages/history.html");
        QVERIFY(!HistoryList::writePage("pages/history.html", "x"));
    }
};

QTEST_GUILESS_MAIN(TestHistoryList)
#include "tst_historylist.moc"
