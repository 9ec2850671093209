#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QThread;
class VisitStore;

// One visit of a page: its address as the window shows it, its title, and when (milliseconds since
// the epoch).
struct Visit {
    QString address;
    QString title;
    qint64 when = 0;
    bool operator==(const Visit& other) const {
        return address == other.address && title == other.title && when == other.when;
    }
};

// What the address box offers for a text typed: an address and its page's title.
struct AddressSuggestion {
    QString address;
    QString title;
};

// Every visit of the pages, kept in a small SQLite database of its own (readable by the user only) and
// in memory for the windows: the history window lists them, the address box completes from them.
// The database is read and written on a thread of its own, so that recording a visit costs the
// window's thread only the memory's update; the visits are there once loaded() was sent. A database
// that cannot be read is set aside beside it (its name + ".unreadable") and a new one begins.
class VisitHistory : public QObject {
    Q_OBJECT
public:
    static constexpr const char* fileName = "visits.sqlite";

    explicit VisitHistory(const QString& databasePath, QObject* parent = nullptr);
    ~VisitHistory() override; // after every write asked for

    bool isLoaded() const { return m_loaded; }
    // Every visit, oldest first.
    const QList<Visit>& visits() const { return m_visits; }

    // A visit of address now (or at when, milliseconds since the epoch).
    void record(const QString& address, const QString& title, qint64 when = 0);
    // The title of the last visit of address, when it is the latest visit.
    void noteTitle(const QString& address, const QString& title);
    void remove(const Visit& visit);
    // The visits of one day of the computer's calendar.
    void removeDay(const QDate& day);
    void clear();

    // Up to limit addresses for typed, best first: an address whose host starts with it, then a
    // title with a word that does, then an address holding it; among equals the most visited, then
    // the latest. Case is not told apart; "http://", "https://" and "www." are not part of the match.
    QList<AddressSuggestion> suggest(const QString& typed, int limit = 8) const {
        return suggestFrom(m_index, typed, limit);
    }
    // The form in which an address is matched: lower case, without its scheme and "www.".
    static QString matchForm(const QString& address);

    // Waits until every write asked for so far is on disk (tests, benchmarks, the program's end).
    void waitForWrites();

    // Every page visited, once, with what the address box matches and ranks it by.
    struct Page {
        QString address, title;
        QString matchAddress, matchTitle; // matchForm, and the title in lower case
        int visits = 0;
        qint64 last = 0;
    };
    struct Index {
        QList<Page> pages;
        QHash<QString, int> pageOf; // address -> index in pages
        // Counts visit, which then shares its page's strings (the same text, kept once).
        void add(Visit& visit);
    };

    // The index as it is now, for suggestions made on another thread: a copy that costs nothing
    // (until the history changes while it is held).
    Index snapshot() const { return m_index; }
    static QList<AddressSuggestion> suggestFrom(const Index& index, const QString& typed, int limit = 8);

signals:
    void loaded();
    void changed();

private:
    void takeLoaded(const QList<Visit>& visits, const VisitHistory::Index& index);
    void rebuildIndex();

    QList<Visit> m_visits;
    Index m_index;
    bool m_loaded = false;
    QThread* m_thread = nullptr;
    VisitStore* m_store = nullptr;
};
