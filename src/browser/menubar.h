#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

// The run-time-built menu: entries are added in order and numbered 1, 2, 3 ...; a click is reported
// by that number; check entries flip their state before the click is reported.
class MenuBar : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        Title,   // a title on the bar that opens a menu
        BarItem, // a title on the bar that is clicked like an entry
        Item,    // an ordinary entry
        Submenu, // an entry that opens a submenu
        Check,   // an entry with a check mark
        Separator,
    };

    explicit MenuBar(QMenuBar* bar, QObject* parent = nullptr);

    // Adds one entry under parentKey (empty for the bar) and gives its position number.
    // shortcutText is shown beside the caption; shortcut is the key that actually triggers it (they
    // differ where one combination is shown on two entries but may only fire one).
    int add(const QString& parentKey, const QString& key, Kind kind, const QString& caption,
            const QIcon& icon = QIcon(), const QKeySequence& shortcut = QKeySequence(),
            const QString& shortcutText = QString());

    int count() const { return int(m_entries.size()); }
    // 0 unchecked, 1 checked; 0 for anything that is not a check entry.
    int checkState(int number) const;
    void setCheckState(int number, int state);
    void setCaption(int number, const QString& caption);
    QString key(int number) const;
    int number(const QString& key) const; // 0 when no entry has that key
    QAction* action(int number) const;

    // Acts as a click of the user on entry number (flips a check entry first). Titles, submenus and
    // separators report nothing, as with the mouse.
    void trigger(int number);

signals:
    void clicked(int number);

private:
    struct Entry {
        QString key;
        Kind kind;
        QAction* action = nullptr;
        QMenu* menu = nullptr;
    };
    QMenu* menuOf(const QString& key) const;

    QMenuBar* m_bar;
    QList<Entry> m_entries;
};
