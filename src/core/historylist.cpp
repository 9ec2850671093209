#include "core/historylist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <limits>

#include "core/wholefile.h"

HistoryList::HistoryList() {
    NavigationHistory.fill(QString(), Slots);
}

bool HistoryList::Load(const QString& path) {
    HistoryIndex = 0;
    HistoryCount = 0;
    NavigationHistory.fill(QString(), Slots);

    QFile file(path);
    m_textAtLoad.clear();
    m_recordedSinceLoad.clear();
    m_clearedSinceLoad = false;
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        file.close();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Read(file);
    m_textAtLoad = FileText();
    return true;
}

void HistoryList::Read(QIODevice& source) {
    HistoryIndex = 0;
    HistoryCount = 0;
    NavigationHistory.fill(QString(), Slots);
    // Read in blocks so that a huge or binary file costs nothing beyond the 101 lines it may give.
    QByteArray line;
    constexpr qint64 MaxLine = 64 * 1024;
    bool overlong = false;
    auto take = [&]() {
        if (!line.isEmpty() && HistoryIndex < Slots) {
            NavigationHistory[HistoryIndex] = QString::fromUtf8(line);
            ++HistoryIndex;
            ++HistoryCount;
        }
        line.clear();
        overlong = false;
    };
    char buffer[8192];
    while (HistoryIndex < Slots) {
        const qint64 got = source.read(buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (qint64 i = 0; i < got && HistoryIndex < Slots; ++i) {
            const char c = buffer[i];
            if (c == '\r' || c == '\n') {
                take();
            } else if (c != '\0' && !overlong) {
                // NUL bytes are dropped; a line longer than any address is cut, not kept whole.
                line.append(c);
                if (line.size() >= MaxLine)
                    overlong = true;
            }
        }
    }
    take();
}

void HistoryList::BeginRecord() {
    if (HistoryIndex > RingLast)
        HistoryIndex = 0;
}

void HistoryList::FinishRecord(const QString& address) {
    if (HistoryIndex >= 0 && HistoryIndex < Slots)
        NavigationHistory[HistoryIndex] = address;
    ++HistoryIndex;
    if (HistoryCount < std::numeric_limits<qint16>::max())
        ++HistoryCount;
    m_recordedSinceLoad.append(address);
}

bool HistoryList::Save(const QString& path) {
    // Held while the file is read and replaced, which takes milliseconds: the wait here is only for
    // another instance in the middle of its own save (a lock whose instance has died is taken at once),
    // and bounded; without the lock the save still happens, as before there were locks.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    lock.tryLock(500);
    m_mergedOnSave = false;
    if (!m_clearedSinceLoad) {
        QFile current(path);
        if (current.open(QIODevice::ReadOnly)) {
            HistoryList onDisk;
            onDisk.Read(current);
            if (onDisk.FileText() != m_textAtLoad) {
                // Another instance saved meanwhile: its list, then what this one recorded.
                for (const QString& address : std::as_const(m_recordedSinceLoad)) {
                    onDisk.BeginRecord();
                    onDisk.FinishRecord(address);
                }
                NavigationHistory = onDisk.NavigationHistory;
                HistoryIndex = onDisk.HistoryIndex;
                HistoryCount = onDisk.HistoryCount;
                m_mergedOnSave = true;
            }
        }
    }
    // A folder in the file's place is refused without touching it; a failed write keeps the old file.
    const QByteArray text = FileText();
    if (!WriteWholeFile(path, text, &m_lastSaveProblem))
        return false;
    m_lastSaveProblem.clear();
    m_textAtLoad = text;
    m_recordedSinceLoad.clear();
    m_clearedSinceLoad = false;
    return true;
}

bool HistoryList::TakeOverOldFile(const QString& from, const QString& to) {
    const QFileInfo old(from), current(to);
    if (!old.isFile() || old.canonicalFilePath() == current.canonicalFilePath())
        return false;
    if (current.exists() && (!current.isFile() || current.lastModified() >= old.lastModified()))
        return false;
    QDir().mkpath(current.absolutePath());
    // A rename when both are on one disk; across disks a copy that is removed once it is whole.
    if (current.exists() && !QFile::remove(to))
        return false;
    return QFile::rename(from, to);
}

HistoryList::CopySave::CopySave(const HistoryList& list)
    : m_copy(list), m_recordsAtCopy(list.m_recordedSinceLoad.size()), m_clearsAtCopy(list.m_clears) {}

bool HistoryList::CopySave::Run(const QString& path) {
    m_saved = m_copy.Save(path);
    return m_saved;
}

void HistoryList::TakeBack(const CopySave& save) {
    if (!save.m_saved) {
        // Nothing changes: what was recorded is still to be saved, and the next save tries again.
        m_lastSaveProblem = save.m_copy.m_lastSaveProblem;
        return;
    }
    m_lastSaveProblem.clear();
    m_textAtLoad = save.m_copy.m_textAtLoad;
    // Cleared while the copy was saved: the next save writes this list as it is, merging nothing.
    if (m_clears != save.m_clearsAtCopy)
        return;
    const QStringList later = m_recordedSinceLoad.mid(save.m_recordsAtCopy);
    if (save.m_copy.m_mergedOnSave) {
        // The file held another instance's entries: that list, then what was recorded since the copy.
        NavigationHistory = save.m_copy.NavigationHistory;
        HistoryIndex = save.m_copy.HistoryIndex;
        HistoryCount = save.m_copy.HistoryCount;
        for (const QString& address : later) {
            BeginRecord();
            FinishRecord(address);
        }
    }
    m_recordedSinceLoad = later;
    m_clearedSinceLoad = false;
}

QByteArray HistoryList::FileText() const {
    QByteArray text;
    const int last = qMin<int>(HistoryCount, Slots);
    for (int i = 0; i < last; ++i) {
        const QString& entry = NavigationHistory.at(i);
        if (entry.isEmpty())
            continue;
        // Line breaks inside an entry would split it into two on reading.
        QByteArray bytes = entry.toUtf8();
        bytes.replace('\r', ' ').replace('\n', ' ');
        text += bytes + "\r\r\n";
    }
    return text;
}

void HistoryList::Clear() {
    for (int i = 0; i <= HistoryIndex && i < Slots; ++i)
        NavigationHistory[i].clear();
    HistoryIndex = 0;
    m_recordedSinceLoad.clear();
    m_clearedSinceLoad = true;
    ++m_clears;
}

QString HistoryList::BuildHistoryPage() const {
    QString page =
        QStringLiteral("<html><body><div align=center><p><strong>Historique:</strong></p>"
                       "<table width=70% border=1 cellspacing=1 bordercolor=#006699 bgcolor=#CCCCCC>");
    const int last = qMin<int>(HistoryCount, Slots);
    for (int i = 0; i < last; ++i) {
        const QString entry = NavigationHistory.at(i).toHtmlEscaped();
        page += QStringLiteral("<tr><td><strong><a href=\"") + entry + QStringLiteral("\">") + entry +
                QStringLiteral("</a></strong></td></tr>");
    }
    page += QStringLiteral("</table><p><strong></strong></p></div></body></html>\r\n");
    return page;
}

QString HistoryList::BuildCookiesPage(const QString& cookie) {
    return QStringLiteral("<html><body><div align=center><p><strong>Cookies</strong></p>"
                          "<table width=80% border=0 bgcolor=#CCCCCC><tr><td>") +
           cookie.toHtmlEscaped() +
           QStringLiteral("</td></tr></table><p><strong></strong></p></div></body></html>\r\n");
}

bool HistoryList::WritePage(const QString& path, const QString& text) {
    return WriteWholeFile(path, text.toUtf8());
}
