#include "core/historylist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <limits>

#include "core/wholefile.h"

HistoryList::HistoryList() {
    navigationHistory.fill(QString(), slotCount);
}

bool HistoryList::load(const QString& path) {
    historyIndex = 0;
    historyCount = 0;
    navigationHistory.fill(QString(), slotCount);

    QFile file(path);
    m_textAtLoad.clear();
    m_recordedSinceLoad.clear();
    m_clearedSinceLoad = false;
    if (!file.exists()) {
        makePrivateFolder(QFileInfo(path).absolutePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.close();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly))
        return false;
    read(file);
    m_textAtLoad = fileText();
    return true;
}

void HistoryList::read(QIODevice& source) {
    historyIndex = 0;
    historyCount = 0;
    navigationHistory.fill(QString(), slotCount);
    // Read in blocks so that a huge or binary file costs nothing beyond the 101 lines it may give.
    QByteArray line;
    constexpr qint64 maxLine = 64 * 1024;
    bool overlong = false;
    auto take = [&]() {
        if (!line.isEmpty() && historyIndex < slotCount) {
            navigationHistory[historyIndex] = QString::fromUtf8(line);
            ++historyIndex;
            ++historyCount;
        }
        line.clear();
        overlong = false;
    };
    char buffer[8192];
    while (historyIndex < slotCount) {
        const qint64 got = source.read(buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (qint64 i = 0; i < got && historyIndex < slotCount; ++i) {
            const char c = buffer[i];
            if (c == '\r' || c == '\n') {
                take();
            } else if (c != '\0' && !overlong) {
                // NUL bytes are dropped; a line longer than any address is cut, not kept whole.
                line.append(c);
                if (line.size() >= maxLine)
                    overlong = true;
            }
        }
    }
    take();
}

void HistoryList::beginRecord() {
    if (historyIndex > ringLast)
        historyIndex = 0;
}

void HistoryList::finishRecord(const QString& address) {
    if (historyIndex >= 0 && historyIndex < slotCount)
        navigationHistory[historyIndex] = address;
    ++historyIndex;
    if (historyCount < std::numeric_limits<qint16>::max())
        ++historyCount;
    m_recordedSinceLoad.append(address);
}

bool HistoryList::save(const QString& path) {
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
            onDisk.read(current);
            if (onDisk.fileText() != m_textAtLoad) {
                // Another instance saved meanwhile: its list, then what this one recorded.
                for (const QString& address : std::as_const(m_recordedSinceLoad)) {
                    onDisk.beginRecord();
                    onDisk.finishRecord(address);
                }
                navigationHistory = onDisk.navigationHistory;
                historyIndex = onDisk.historyIndex;
                historyCount = onDisk.historyCount;
                m_mergedOnSave = true;
            }
        }
    }
    // A folder in the file's place is refused without touching it; a failed write keeps the old file.
    const QByteArray text = fileText();
    if (!writeWholeFile(path, text, &m_lastSaveProblem))
        return false;
    m_lastSaveProblem.clear();
    m_textAtLoad = text;
    m_recordedSinceLoad.clear();
    m_clearedSinceLoad = false;
    return true;
}

bool HistoryList::takeOverOldFile(const QString& from, const QString& to) {
    const QFileInfo old(from), current(to);
    if (!old.isFile() || old.canonicalFilePath() == current.canonicalFilePath())
        return false;
    if (current.exists() && (!current.isFile() || current.lastModified() >= old.lastModified()))
        return false;
    makePrivateFolder(current.absolutePath());
    // A rename when both are on one disk; across disks a copy that is removed once it is whole.
    if (current.exists() && !QFile::remove(to))
        return false;
    return QFile::rename(from, to);
}

HistoryList::CopySave::CopySave(const HistoryList& list)
    : m_copy(list), m_recordsAtCopy(list.m_recordedSinceLoad.size()), m_clearsAtCopy(list.m_clears) {}

bool HistoryList::CopySave::run(const QString& path) {
    m_saved = m_copy.save(path);
    return m_saved;
}

void HistoryList::takeBack(const CopySave& save) {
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
        navigationHistory = save.m_copy.navigationHistory;
        historyIndex = save.m_copy.historyIndex;
        historyCount = save.m_copy.historyCount;
        for (const QString& address : later) {
            beginRecord();
            finishRecord(address);
        }
    }
    m_recordedSinceLoad = later;
    m_clearedSinceLoad = false;
}

QByteArray HistoryList::fileText() const {
    QByteArray text;
    const int last = qMin<int>(historyCount, slotCount);
    for (int i = 0; i < last; ++i) {
        const QString& entry = navigationHistory.at(i);
        if (entry.isEmpty())
            continue;
        // Line breaks inside an entry would split it into two on reading.
        QByteArray bytes = entry.toUtf8();
        bytes.replace('\r', ' ').replace('\n', ' ');
        text += bytes + "\r\r\n";
    }
    return text;
}

void HistoryList::clear() {
    for (int i = 0; i <= historyIndex && i < slotCount; ++i)
        navigationHistory[i].clear();
    historyIndex = 0;
    m_recordedSinceLoad.clear();
    m_clearedSinceLoad = true;
    ++m_clears;
}

QString HistoryList::buildHistoryPage() const {
    QString page =
        QStringLiteral("<html><body><div align=center><p><strong>") +
        QCoreApplication::translate("HistoryList", "Historique:").toHtmlEscaped() +
        QStringLiteral("</strong></p>"
                       "<table width=70% border=1 cellspacing=1 bordercolor=#006699 bgcolor=#CCCCCC>");
    const int last = qMin<int>(historyCount, slotCount);
    for (int i = 0; i < last; ++i) {
        const QString entry = navigationHistory.at(i).toHtmlEscaped();
        page += QStringLiteral("<tr><td><strong><a href=\"") + entry + QStringLiteral("\">") + entry +
                QStringLiteral("</a></strong></td></tr>");
    }
    page += QStringLiteral("</table><p><strong></strong></p></div></body></html>\r\n");
    return page;
}

QString HistoryList::buildCookiesPage(const QString& cookie) {
    return QStringLiteral("<html><body><div align=center><p><strong>Cookies</strong></p>"
                          "<table width=80% border=0 bgcolor=#CCCCCC><tr><td>") +
           cookie.toHtmlEscaped() +
           QStringLiteral("</td></tr></table><p><strong></strong></p></div></body></html>\r\n");
}

bool HistoryList::writePage(const QString& path, const QString& text) {
    return writeWholeFile(path, text.toUtf8());
}
