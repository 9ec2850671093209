#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>

// The user's preferences, each in Varlo.ini under a section of its own (never among "op"'s keys).
// Reading never fails: a value that does not read (garbled, out of range, a folder that is gone)
// gives its default, and nothing is written back, so no stored value is lost.
struct Preferences {
    Q_DECLARE_TR_FUNCTIONS(Preferences)

public:
    // What a new window shows first; LastSession brings the last session's windows back at start
    // without asking (the other two ask, with a bar, when there is one to bring back).
    enum class StartPage { Default, Own, LastSession };
    // Pop-ups the user lets through: in windows of their own, or in tabs beside their opener's.
    enum class PopupsOpen { AsWindows, AsTabs };
    // The surfing mode of a window the user opens: the one used last, or always the same.
    enum class NewWindowMode { AsLastTime, Normal, Anonymous };

    StartPage startPage = StartPage::Default;
    QString ownStartPage; // an http(s) or file address, when startPage is Own
    QString searchEngine; // a web address with "%s" where the words go
    bool enterOpens = false;
    PopupsOpen popupsOpen = PopupsOpen::AsWindows;
    QString downloadFolder; // as stored; empty: the desktop's download folder
    bool askWhereToSave = true;
    QString ownProxyPrefix; // empty: the maker's proxy
    NewWindowMode newWindowMode = NewWindowMode::AsLastTime;
    bool keepAnonymousVisits = false;
    bool clearHistoryAtEnd = false;

    // The stored preferences, each one that does not read replaced by its default.
    static Preferences read();
    // Stores what differs from before (the preferences as they were read) in one replacement of the
    // settings file. Values that would not read back are refused first with why in plain words, and
    // nothing is written.
    bool write(const Preferences& before, QString* why = nullptr) const;
    // Why a value cannot be stored, in words for the user; empty when all can.
    QString problem() const;

    // The search engines offered by name; the user may also give one of their own.
    struct SearchEngine {
        QString name;
        QString address;
    };
    static QList<SearchEngine> searchEngines();
    static QString defaultSearchEngine();
    // The page a new window or tab opens with these preferences.
    QString startAddress() const;
    // The folder downloads go to: the chosen one while it is a folder, else the desktop's, else home.
    QString downloadFolderInUse() const;
    // The mode of a window the user opens, given the one stored when a window last switched.
    bool opensAnonymous(bool lastMode) const;

    bool operator==(const Preferences& other) const;
    bool operator!=(const Preferences& other) const { return !(*this == other); }

private:
    QHash<QString, QString> storedTexts() const;
};
