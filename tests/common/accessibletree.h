#pragma once

// Reaching the program's controls as a screen reader does, through the accessibility tree.
#include <QAccessible>
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "browser/addressbar.h"
#include "browser/navigator.h"
#include "browser/pagenotice.h"

// The interface of object below interface in an accessibility tree (depth-first, bounded). The
// interfaces are Qt's own internal classes, whose type information the sanitizer's vptr check cannot
// see from here: it is left out for this walk alone.
inline __attribute__((no_sanitize("vptr"))) QAccessibleInterface*
findAccessible(QAccessibleInterface* interface, QObject* object, int depth = 0) {
    if (!interface || depth > 40)
        return nullptr;
    if (interface->object() == object)
        return interface;
    for (int i = 0; i < interface->childCount() && i < 500; ++i)
        if (QAccessibleInterface* found = findAccessible(interface->child(i), object, depth + 1))
            return found;
    return nullptr;
}

// Presses a button (a check box, a radio button) as a screen reader does: through its window's tree,
// where it must be focusable and named. False when it is not reachable so.
inline __attribute__((no_sanitize("vptr"))) bool pressThroughTree(QWidget* button) {
    QAccessibleInterface* spoken =
        findAccessible(QAccessible::queryAccessibleInterface(button->window()), button);
    if (!spoken || !spoken->actionInterface() || !spoken->state().focusable ||
        spoken->text(QAccessible::Name).isEmpty())
        return false;
    const QStringList actions = spoken->actionInterface()->actionNames();
    spoken->actionInterface()->doAction(actions.contains(QAccessibleActionInterface::toggleAction())
                                            ? QAccessibleActionInterface::toggleAction()
                                            : QAccessibleActionInterface::pressAction());
    return true;
}

// The control of that accessible name, or labelled so, (and role) in the window's tree, as a screen
// reader finds it.
inline __attribute__((no_sanitize("vptr"))) QWidget* findByName(QWidget* window, const QString& name,
                                                                QAccessible::Role role, int depth = 0,
                                                                QAccessibleInterface* from = nullptr) {
    QAccessibleInterface* interface = from ? from : QAccessible::queryAccessibleInterface(window);
    if (!interface || depth > 40)
        return nullptr;
    if (interface->role() == role) {
        bool named = interface->text(QAccessible::Name) == name;
        // A list box is named by the label beside it (the name of a closed one is its current entry).
        const auto labels = interface->relations(QAccessible::Label);
        for (const auto& label : labels)
            named = named || label.first->text(QAccessible::Name) == name;
        if (named)
            return qobject_cast<QWidget*>(interface->object());
    }
    for (int i = 0; i < interface->childCount() && i < 500; ++i)
        if (QWidget* found = findByName(window, name, role, depth + 1, interface->child(i)))
            return found;
    return nullptr;
}

// Presses the notice's button of that object name as a screen reader does: through its window's
// accessibility tree, where the notice is an alert named by its heading. False when the notice or the
// button is not reachable there in time.
inline __attribute__((no_sanitize("vptr"))) bool clickNoticeButton(PageNotice* notice, const QString& name,
                                                                   int timeoutMs = 10000) {
    QAccessibleInterface* button = nullptr;
    const bool reached = QTest::qWaitFor(
        [&] {
            if (!notice->isVisible())
                return false;
            QAccessibleInterface* alert =
                findAccessible(QAccessible::queryAccessibleInterface(notice->window()), notice);
            if (!alert || alert->role() != QAccessible::AlertMessage ||
                alert->text(QAccessible::Name).isEmpty())
                return false;
            for (int i = 0; i < alert->childCount(); ++i) {
                QAccessibleInterface* child = alert->child(i);
                if (child && child->role() == QAccessible::PushButton && child->object() &&
                    child->object()->objectName() == name && !child->text(QAccessible::Name).isEmpty())
                    button = child;
            }
            return button != nullptr;
        },
        timeoutMs);
    if (!reached || !button->actionInterface())
        return false;
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// The connection indicator of the window's address row as a screen reader reads it: its name, a
// newline, its description; empty while it is not shown.
inline __attribute__((no_sanitize("vptr"))) QString spokenConnection(Navigator* w) {
    QLineEdit* line = w->addressBar()->box()->lineEdit();
    for (QToolButton* button : line->findChildren<QToolButton*>()) {
        if (button->defaultAction() != w->addressBar()->connectionIndicator() || !button->isVisible())
            continue;
        QAccessibleInterface* spoken = findAccessible(QAccessible::queryAccessibleInterface(w), button);
        if (!spoken)
            return QStringLiteral("not in the accessibility tree");
        return spoken->text(QAccessible::Name) + QLatin1Char('\n') + spoken->text(QAccessible::Description);
    }
    return QString();
}
