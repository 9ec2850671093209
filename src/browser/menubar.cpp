/*
 * Builds the menu as a list of entries whose number is their list position plus one; entries are
 * only appended, so a number stays valid. A parent is found by its key and so must be added before
 * its children. Mouse, key and trigger() all pass through the entry's QAction, whose triggered
 * signal becomes clicked(number).
 */
#include "browser/menubar.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

namespace {
// An entry that shows a key combination beside its caption without answering to it: the key belongs
// to another entry. Screen readers get the caption as the name and the combination as its key.
class ShownKeyAction : public QAction {
public:
    using QAction::QAction;

protected:
    // QAction triggers itself on a Shortcut event; taking the event here prevents that, while a
    // mouse click still triggers the entry.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut)
            return true;
        return QAction::event(event);
    }
};
} // namespace

MenuBar::MenuBar(QMenuBar* bar, QObject* parent) : QObject(parent), m_bar(bar) {}

// Null for an empty or unknown key, or one whose entry opens no menu; add() then puts a submenu,
// separator or item on the bar itself.
QMenu* MenuBar::menuOf(const QString& key) const {
    for (const Entry& entry : m_entries)
        if (!key.isEmpty() && entry.key == key && entry.menu)
            return entry.menu;
    return nullptr;
}

int MenuBar::add(const QString& parentKey, const QString& key, Kind kind, const QString& caption,
                 const QIcon& icon, const QKeySequence& shortcut, const QString& shortcutText) {
    Entry entry;
    entry.key = key;
    entry.kind = kind;
    // Taken before the append: with 6 entries present the new one is number 7.
    const int number = int(m_entries.size()) + 1;
    QMenu* parentMenu = menuOf(parentKey);
    const QString& text = caption;

    switch (kind) {
    case Kind::Title:
        entry.menu = m_bar->addMenu(text);
        entry.action = entry.menu->menuAction();
        break;
    case Kind::Submenu:
        entry.menu = parentMenu ? parentMenu->addMenu(icon, text) : m_bar->addMenu(icon, text);
        entry.action = entry.menu->menuAction();
        break;
    case Kind::Separator:
        entry.action = parentMenu ? parentMenu->addSeparator() : m_bar->addSeparator();
        break;
    case Kind::BarItem:
    case Kind::Item:
    case Kind::Check:
        if (!shortcutText.isEmpty() && parentMenu) {
            // Shown only while its menu is open, where no other entry's key is live.
            entry.action = new ShownKeyAction(icon, text, parentMenu);
            entry.action->setShortcut(QKeySequence(shortcutText));
            entry.action->setShortcutContext(Qt::WidgetShortcut);
            // addAction() takes no ownership; the menu deletes this action because it is its
            // parent.
            parentMenu->addAction(entry.action);
        } else {
            entry.action = parentMenu ? parentMenu->addAction(icon, text) : m_bar->addAction(text);
        }
        entry.action->setCheckable(kind == Kind::Check);
        if (!shortcut.isEmpty())
            entry.action->setShortcut(shortcut);
        // triggered comes after a checkable action has flipped, so a receiver that calls
        // checkState() reads the new state.
        connect(entry.action, &QAction::triggered, this, [this, number] { emit clicked(number); });
        break;
    }
    // A separator added seventh without a key is named "separator7", which keeps names distinct.
    entry.action->setObjectName(key.isEmpty() ? QStringLiteral("separator%1").arg(number) : key);
    m_entries.append(entry);
    return number;
}

int MenuBar::checkState(int number) const {
    const QAction* found = action(number);
    return found && found->isCheckable() && found->isChecked() ? 1 : 0;
}

void MenuBar::setCheckState(int number, int state) {
    // setChecked() does not emit triggered, so setting the state from code reports no click.
    if (QAction* found = action(number); found && found->isCheckable())
        found->setChecked(state != 0);
}

void MenuBar::setCaption(int number, const QString& caption) {
    if (QAction* found = action(number))
        found->setText(caption);
}

QString MenuBar::key(int number) const {
    return number >= 1 && number <= m_entries.size() ? m_entries.at(number - 1).key : QString();
}

// The first match wins, and an empty key finds the first entry added without one.
int MenuBar::number(const QString& key) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).key == key)
            return i + 1;
    return 0;
}

QAction* MenuBar::action(int number) const {
    // The 0 that number() gives for an unknown key is out of range here and yields null.
    return number >= 1 && number <= m_entries.size() ? m_entries.at(number - 1).action : nullptr;
}

void MenuBar::trigger(int number) {
    if (number < 1 || number > m_entries.size())
        return;
    const Entry& entry = m_entries.at(number - 1);
    // The kinds left over are those whose triggered signal add() connected.
    if (entry.kind == Kind::Title || entry.kind == Kind::Submenu || entry.kind == Kind::Separator)
        return;
    entry.action->trigger(); // flips a checkable action, then reports the click
}
