#include "browser/menubar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

MenuBar::MenuBar(QMenuBar* bar, QObject* parent) : QObject(parent), m_bar(bar) {}

QMenu* MenuBar::menuOf(const QString& key) const {
    for (const Entry& entry : m_entries)
        if (!key.isEmpty() && entry.key == key && entry.menu)
            return entry.menu;
    return nullptr;
}

int MenuBar::Add(const QString& parentKey, const QString& key, Kind kind, const QString& caption,
                 const QIcon& icon, const QKeySequence& shortcut, const QString& shortcutText) {
    Entry entry;
    entry.key = key;
    entry.kind = kind;
    const int number = int(m_entries.size()) + 1;
    QMenu* parentMenu = menuOf(parentKey);
    QString text = caption;
    if (!shortcutText.isEmpty())
        text += QLatin1Char('\t') + shortcutText;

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
        entry.action = parentMenu ? parentMenu->addAction(icon, text) : m_bar->addAction(text);
        entry.action->setCheckable(kind == Kind::Check);
        if (!shortcut.isEmpty())
            entry.action->setShortcut(shortcut);
        connect(entry.action, &QAction::triggered, this, [this, number] { emit Click(number); });
        break;
    }
    entry.action->setObjectName(key.isEmpty() ? QStringLiteral("separator%1").arg(number) : key);
    m_entries.append(entry);
    return number;
}

int MenuBar::CheckState(int number) const {
    const QAction* action = Action(number);
    return action && action->isCheckable() && action->isChecked() ? 1 : 0;
}

void MenuBar::SetCheckState(int number, int state) {
    if (QAction* action = Action(number); action && action->isCheckable())
        action->setChecked(state != 0);
}

void MenuBar::SetCaption(int number, const QString& caption) {
    if (QAction* action = Action(number))
        action->setText(caption);
}

QString MenuBar::Key(int number) const {
    return number >= 1 && number <= m_entries.size() ? m_entries.at(number - 1).key : QString();
}

int MenuBar::Number(const QString& key) const {
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).key == key)
            return i + 1;
    return 0;
}

QAction* MenuBar::Action(int number) const {
    return number >= 1 && number <= m_entries.size() ? m_entries.at(number - 1).action : nullptr;
}

void MenuBar::Trigger(int number) {
    if (number < 1 || number > m_entries.size())
        return;
    const Entry& entry = m_entries.at(number - 1);
    if (entry.kind == Kind::Title || entry.kind == Kind::Submenu || entry.kind == Kind::Separator)
        return;
    entry.action->trigger(); // flips a checkable action, then reports the click
}
