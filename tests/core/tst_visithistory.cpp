#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "core/visithistory.h"

namespace {
// A history on path, once its database was read.
std::unique_ptr<VisitHistory> openHistory(const QString& path) {
    auto history = std::make_unique<VisitHistory>(path);
    if (!history->isLoaded()) {
        QSignalSpy loaded(history.get(), &VisitHistory::loaded);
        loaded.wait(10000);
    }
    return history;
}

QStringList addressesOf(const QList<Visit>& visits) {
    QStringList addresses;
    for (const Visit& visit : visits)
        addresses.append(visit.address);
    return addresses;
}
} // namespace

class TestVisitHistory : public QObject {
    Q_OBJECT
private slots:
    // What is recorded, retitled and deleted is what the next run reads, in the file its owner alone
    // reads.
    void keptAcrossRuns() {
        QTemporaryDir dir;
        const QString path = dir.filePath("data/visits.sqlite");
        const QDate day(2026, 12, 30);
        const qint64 morning = QDateTime(day, QTime(9, 0)).toMSecsSinceEpoch();
        {
            auto history = openHistory(path);
            QVERIFY(history->isLoaded());
            history->record("https://a.example/", "A", morning);
            history->record("https://b.example/", "", morning + 1000);
            history->noteTitle("https://b.example/", "B's title");
            history->record("https://c.example/", "C", morning + 86'400'000); // the next day
            history->record("https://d.example/", "D 'quoted'; DROP TABLE visits", morning + 2 * 86'400'000);
            history->waitForWrites();
        }
        QCOMPARE(QFileInfo(path).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadUser | QFileDevice::WriteUser);
        {
            auto history = openHistory(path);
            QCOMPARE(addressesOf(history->visits()),
                     QStringList({"https://a.example/", "https://b.example/", "https://c.example/",
                                  "https://d.example/"}));
            QCOMPARE(history->visits().at(1).title, QStringLiteral("B's title"));
            QCOMPARE(history->visits().at(3).title, QStringLiteral("D 'quoted'; DROP TABLE visits"));
            history->removeDay(day);
            history->remove(history->visits().last());
            history->waitForWrites();
        }
        {
            auto history = openHistory(path);
            QCOMPARE(addressesOf(history->visits()), QStringList{"https://c.example/"});
            history->clear();
            history->waitForWrites();
        }
        QVERIFY(openHistory(path)->visits().isEmpty());
    }

    // A page visited again and again is kept once: every visit of it shares its address and title,
    // as recorded and as read back (a long history is mostly the same pages).
    void visitsOfAPageShareItsText() {
        QTemporaryDir dir;
        const QString path = dir.filePath("visits.sqlite");
        auto sharedByAll = [](const QList<Visit>& visits) {
            for (const Visit& visit : visits)
                if (!visit.address.isSharedWith(visits.first().address) ||
                    !visit.title.isSharedWith(visits.first().title))
                    return false;
            return visits.size() == 3;
        };
        {
            auto history = openHistory(path);
            for (int i = 0; i < 3; ++i)
                history->record(QString::fromLatin1("https://news.example/"), QString::fromLatin1("News"),
                                i + 1);
            QVERIFY(sharedByAll(history->visits()));
            history->waitForWrites();
        }
        QVERIFY(sharedByAll(openHistory(path)->visits()));
    }

    // A file that is no database of ours is kept aside as it was, and the history starts anew.
    void unreadableFileKeptAside() {
        QTemporaryDir dir;
        const QString path = dir.filePath("visits.sqlite");
        QFile garbled(path);
        QVERIFY(garbled.open(QIODevice::WriteOnly));
        garbled.write(QByteArray(4096, '\x5a'));
        garbled.close();
        {
            auto history = openHistory(path);
            QVERIFY(history->isLoaded());
            QVERIFY(history->visits().isEmpty());
            history->record("https://a.example/", "A");
            history->waitForWrites();
        }
        QFile aside(path + ".unreadable");
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), QByteArray(4096, '\x5a'));
        QCOMPARE(addressesOf(openHistory(path)->visits()), QStringList{"https://a.example/"});
    }

    void suggestions_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("host first, then title word, then anywhere")
            << "fli"
            << QStringList{"https://flights.example/", "https://travel.example/paris",
                           "https://a.example/fli"};
        QTest::newRow("scheme and www. are no part of the match")
            << "https://www.flights.ex" << QStringList{"https://flights.example/"};
        QTest::newRow("letter case") << "PARIS" << QStringList{"https://travel.example/paris"};
        QTest::newRow("most visited first")
            << "news" << QStringList{"http://news.example/", "http://news.example.org/"};
        QTest::newRow("inside a word: the address only")
            << "ights" << QStringList{"https://flights.example/"};
        QTest::newRow("nothing typed") << "  " << QStringList{};
        QTest::newRow("nothing found") << "zzz" << QStringList{};
    }
    void suggestions() {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        auto history = openHistory(dir.filePath("visits.sqlite"));
        history->record("https://a.example/fli", "Elsewhere", 1000);
        history->record("https://travel.example/paris", "Cheap flights to Paris", 2000);
        history->record("https://flights.example/", "Flights", 3000);
        history->record("http://news.example.org/", "News", 4000);
        history->record("http://news.example/", "News", 5000);
        history->record("http://news.example/", "News", 6000);
        QStringList found;
        for (const AddressSuggestion& suggestion : history->suggest(typed))
            found.append(suggestion.address);
        QCOMPARE(found, expected);
    }
};

QTEST_GUILESS_MAIN(TestVisitHistory)
#include "tst_visithistory.moc"
