#include "core/visithistory.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "core/wholefile.h"

Q_LOGGING_CATEGORY(lcVisits, "varlo.visits", QtWarningMsg)

// The database's side, on the history's own thread: every call is queued there in order.
class VisitStore : public QObject {
    Q_OBJECT
public:
    explicit VisitStore(QString path) : m_path(std::move(path)) {}
    ~VisitStore() override {
        commit();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
    }

public slots:
    void open() {
        QList<Visit> visits;
        if (!openDatabase()) {
            // Not a database of ours: kept aside, and a new one.
            const QString aside = m_path + QStringLiteral(".unreadable");
            QFile::remove(aside);
            m_db.close();
            if (QFile::rename(m_path, aside))
                qCWarning(lcVisits) << "the visit history could not be read; kept as" << aside;
            if (!openDatabase())
                qCWarning(lcVisits) << "the visit history cannot be kept:" << m_db.lastError().text();
        }
        QSqlQuery all(m_db);
        all.setForwardOnly(true);
        if (all.exec(QStringLiteral("SELECT address, title, time FROM visits ORDER BY time, rowid")))
            while (all.next())
                visits.append({all.value(0).toString(), all.value(1).toString(), all.value(2).toLongLong()});
        // The index is made here too: a long history costs the window's thread nothing at start.
        VisitHistory::Index index;
        for (Visit& visit : visits)
            index.add(visit);
        emit opened(visits, index);
    }
    void insert(const Visit& visit) {
        run(QStringLiteral("INSERT INTO visits (address, title, time) VALUES (?, ?, ?)"),
            {visit.address, visit.title, visit.when});
    }
    void retitle(const Visit& visit) {
        run(QStringLiteral("UPDATE visits SET title = ? WHERE address = ? AND time = ?"),
            {visit.title, visit.address, visit.when});
    }
    void removeOne(const Visit& visit) {
        run(QStringLiteral("DELETE FROM visits WHERE address = ? AND time = ?"), {visit.address, visit.when});
    }
    void removeBetween(qint64 from, qint64 to) {
        run(QStringLiteral("DELETE FROM visits WHERE time >= ? AND time < ?"), {from, to});
    }
    void removeAll() { run(QStringLiteral("DELETE FROM visits"), {}); }
    // Ends the transaction open now, if any: what was asked before is on disk.
    void commit() {
        if (m_inTransaction && !m_db.commit())
            qCWarning(lcVisits) << "the visit history was not saved:" << m_db.lastError().text();
        m_inTransaction = false;
    }

signals:
    void opened(const QList<Visit>& visits, const VisitHistory::Index& index);

private:
    bool openDatabase() {
        makePrivateFolder(QFileInfo(m_path).absolutePath());
        // Made readable by its owner alone before SQLite writes a byte (its journals take the same).
        QFile file(m_path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.close();
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!m_db.isValid())
            m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        m_db.setDatabaseName(m_path);
        if (!m_db.open())
            return false;
        QSqlQuery schema(m_db);
        // A journal beside the file, and no wait for the disk at every commit: a crash may lose the
        // last visits, never the file.
        schema.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        schema.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        return schema.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS visits (address TEXT NOT NULL, "
                                          "title TEXT NOT NULL DEFAULT '', time INTEGER NOT NULL)")) &&
               schema.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS visits_by_time ON visits (time)")) &&
               schema.exec(QStringLiteral("SELECT count(*) FROM visits"));
    }
    // The writes asked for together (a burst of visits) go in one transaction, committed once the
    // thread has nothing more queued.
    void run(const QString& statement, const QVariantList& values) {
        if (!m_inTransaction && m_db.transaction()) {
            m_inTransaction = true;
            QTimer::singleShot(0, this, &VisitStore::commit);
        }
        QSqlQuery query(m_db);
        query.prepare(statement);
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (!query.exec())
            qCWarning(lcVisits) << "the visit history was not changed:" << query.lastError().text();
    }

    bool m_inTransaction = false;
    QString m_path;
    QString m_connection = QStringLiteral("visits-%1").arg(quintptr(this));
    QSqlDatabase m_db;
};

VisitHistory::VisitHistory(const QString& databasePath, QObject* parent) : QObject(parent) {
    qRegisterMetaType<Visit>();
    qRegisterMetaType<QList<Visit>>();
    qRegisterMetaType<VisitHistory::Index>();
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("visit history"));
    m_store = new VisitStore(databasePath);
    m_store->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_store, &QObject::deleteLater);
    connect(m_store, &VisitStore::opened, this, &VisitHistory::takeLoaded);
    m_thread->start(QThread::LowPriority);
    QMetaObject::invokeMethod(m_store, &VisitStore::open, Qt::QueuedConnection);
}

VisitHistory::~VisitHistory() {
    m_thread->quit(); // after the writes already queued
    m_thread->wait();
}

void VisitHistory::takeLoaded(const QList<Visit>& visits, const Index& index) {
    // What was recorded before the database was read comes after what it held.
    const QList<Visit> early = std::exchange(m_visits, visits);
    m_index = index;
    for (Visit visit : early) {
        m_index.add(visit);
        m_visits.append(visit);
    }
    m_loaded = true;
    emit loaded();
    emit changed();
}

void VisitHistory::record(const QString& address, const QString& title, qint64 when) {
    Visit visit{address, title, when ? when : QDateTime::currentMSecsSinceEpoch()};
    m_index.add(visit);
    m_visits.append(visit);
    QMetaObject::invokeMethod(
        m_store, [store = m_store, visit] { store->insert(visit); }, Qt::QueuedConnection);
    emit changed();
}

void VisitHistory::noteTitle(const QString& address, const QString& title) {
    if (m_visits.isEmpty() || m_visits.last().address != address || m_visits.last().title == title)
        return;
    Visit& last = m_visits.last();
    last.title = title;
    if (const auto page = m_index.pageOf.constFind(address); page != m_index.pageOf.constEnd()) {
        m_index.pages[*page].title = title;
        m_index.pages[*page].matchTitle = title.toLower();
    }
    QMetaObject::invokeMethod(
        m_store, [store = m_store, visit = last] { store->retitle(visit); }, Qt::QueuedConnection);
    emit changed();
}

void VisitHistory::remove(const Visit& chosen) {
    const Visit visit = chosen; // chosen may be one of the visits about to go
    m_visits.removeIf(
        [&visit](const Visit& v) { return v.address == visit.address && v.when == visit.when; });
    rebuildIndex();
    QMetaObject::invokeMethod(
        m_store, [store = m_store, visit] { store->removeOne(visit); }, Qt::QueuedConnection);
    emit changed();
}

void VisitHistory::removeDay(const QDate& day) {
    const qint64 from = day.startOfDay().toMSecsSinceEpoch();
    const qint64 to = day.addDays(1).startOfDay().toMSecsSinceEpoch();
    m_visits.removeIf([from, to](const Visit& v) { return v.when >= from && v.when < to; });
    rebuildIndex();
    QMetaObject::invokeMethod(
        m_store, [store = m_store, from, to] { store->removeBetween(from, to); }, Qt::QueuedConnection);
    emit changed();
}

void VisitHistory::clear() {
    m_visits.clear();
    rebuildIndex();
    QMetaObject::invokeMethod(
        m_store, [store = m_store] { store->removeAll(); }, Qt::QueuedConnection);
    emit changed();
}

void VisitHistory::waitForWrites() {
    QMetaObject::invokeMethod(m_store, &VisitStore::commit, Qt::BlockingQueuedConnection);
}

QString VisitHistory::matchForm(const QString& address) {
    QString form = address.toLower();
    for (const QLatin1String prefix : {QLatin1String("https://"), QLatin1String("http://")})
        if (form.startsWith(prefix)) {
            form.remove(0, prefix.size());
            break;
        }
    if (form.startsWith(QLatin1String("www.")))
        form.remove(0, 4);
    return form;
}

void VisitHistory::rebuildIndex() {
    m_index = Index();
    for (Visit& visit : m_visits)
        m_index.add(visit);
}

void VisitHistory::Index::add(Visit& visit) {
    auto found = pageOf.constFind(visit.address);
    if (found == pageOf.constEnd()) {
        found = pageOf.insert(visit.address, int(pages.size()));
        pages.append({visit.address, QString(), matchForm(visit.address), QString(), 0, 0});
    }
    Page& page = pages[*found];
    ++page.visits;
    if (visit.when >= page.last) {
        page.last = visit.when;
        if ((!visit.title.isEmpty() || page.title.isEmpty()) && visit.title != page.title) {
            page.title = visit.title;
            page.matchTitle = visit.title.toLower();
        }
    }
    // The visit keeps its page's strings where they are the same: one copy of an address, and of a
    // title, however often the page is visited.
    visit.address = page.address;
    if (!visit.title.isEmpty() && visit.title == page.title)
        visit.title = page.title;
}

QList<AddressSuggestion> VisitHistory::suggestFrom(const Index& index, const QString& typed, int limit) {
    const QString wanted = matchForm(typed.trimmed());
    if (wanted.isEmpty() || limit <= 0)
        return {};
    const QString wordStart = QLatin1Char(' ') + wanted;
    struct Found {
        int rank;
        const Page* page;
    };
    auto better = [](const Found& a, const Found& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.page->visits != b.page->visits)
            return a.page->visits > b.page->visits;
        return a.page->last > b.page->last;
    };
    QList<Found> best; // sorted, at most limit
    best.reserve(limit + 1);
    for (const Page& page : index.pages) {
        int rank;
        if (page.matchAddress.startsWith(wanted))
            rank = 0;
        else if (page.matchTitle.startsWith(wanted) || page.matchTitle.contains(wordStart))
            rank = 1;
        else if (page.matchAddress.contains(wanted))
            rank = 2;
        else
            continue;
        const Found found{rank, &page};
        if (best.size() == limit && !better(found, best.last()))
            continue;
        best.insert(std::upper_bound(best.begin(), best.end(), found, better), found);
        if (best.size() > limit)
            best.removeLast();
    }
    QList<AddressSuggestion> suggestions;
    for (const Found& found : std::as_const(best))
        suggestions.append({found.page->address, found.page->title});
    return suggestions;
}

#include "visithistory.moc"
