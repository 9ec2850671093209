#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// The process-wide list of addresses opened from the address bar and the open-URL dialog, shared by
// every main window, and its file "historique.his" (each entry as: text, CR, CR LF).
class HistoryList {
public:
    static constexpr int slotCount = 101;
    // Recorded addresses cycle through slots 0..ringLast (21 places).
    static constexpr int ringLast = 20;
    static constexpr QLatin1StringView fileName{"historique.his"};

    HistoryList();

    QStringList navigationHistory; // always Slots texts
    int historyIndex = 0;
    qint16 historyCount = 0;

    // Creates the file when missing, then reads at most Slots non-empty lines (a line ends at CR
    // or CR LF; a lone LF ends one too). Gives false when the file could be neither read nor created;
    // the list is then empty.
    bool load(const QString& path);
    // The same reading from any source (the file, or bytes in memory).
    void read(QIODevice& source);

    // The two halves of recording: the caller runs beginRecord before it opens the address and
    // finishRecord after.
    void beginRecord();
    void finishRecord(const QString& address);

    // Rewrites the file from slots 0..historyCount-1, leaving out empty ones. Gives false on failure.
    // When another instance has saved the file since this one loaded it, its entries are kept: this
    // session's records are replayed onto the file's list by the ring's rules, and that is written
    // (and becomes this list). A lock file next to it keeps two saves from crossing.
    bool save(const QString& path);
    // Why the last save failed, in plain words; empty after a save that worked.
    QString lastSaveProblem() const { return m_lastSaveProblem; }
    // Older versions kept the file in the folder the program was started from. Moves the one at `from`
    // to `to` unless a newer one is there already (then nothing moves). Gives true when it moved.
    static bool takeOverOldFile(const QString& from, const QString& to);

    // A save of a copy, so that the slow part (reading the other instance's file, writing and syncing
    // ours) runs off the window's thread: made from the list, run anywhere, then handed back to the
    // list with takeBack, which keeps whatever was recorded or cleared while it ran.
    class CopySave;
    void takeBack(const CopySave& save);

    // What Save writes: each entry followed by CR, CR LF.
    QByteArray fileText() const;

    // Empties slots 0..historyIndex and sets historyIndex to 0; historyCount is kept.
    void clear();

    // The generated pages, one line followed by CR LF. Entries and cookie text are HTML-escaped.
    QString buildHistoryPage() const;
    static QString buildCookiesPage(const QString& cookie);

    // Writes a generated page whole (UTF-8), replacing an older file. Gives false on failure.
    static bool writePage(const QString& path, const QString& text);

private:
    QString m_lastSaveProblem;
    QByteArray m_textAtLoad;         // fileText() as loaded or last saved
    QStringList m_recordedSinceLoad; // this session's records since then, in order
    bool m_clearedSinceLoad = false; // then the file is written as this list says, merging nothing
    bool m_mergedOnSave = false;     // the last save took in another instance's entries
    int m_clears = 0;
};

class HistoryList::CopySave {
public:
    explicit CopySave(const HistoryList& list);
    bool run(const QString& path);

private:
    friend class HistoryList;
    HistoryList m_copy;
    qsizetype m_recordsAtCopy;
    int m_clearsAtCopy;
    bool m_saved = false;
};
