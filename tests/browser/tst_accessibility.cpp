// What a screen reader sees: every window of the program walked through its accessibility tree, in
// process. Each control a user can act on has a name; the main window is a window named by its caption;
// menu entries are named without their key text; the surfing mode follows the accessibility toggle.
#include <QAccessible>
#include <QtTest>

#include "browser/navigator.h"
#include "browserfixture.h"
#include "core/windowlaunchers.h"
#include "dialogs/widgetmessages.h"
#include "settings/settings.h"
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>

namespace {

bool isInteractive(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// Every interactive interface without a name, and every name that still carries a key text, below
// interface (depth-first, bounded). The interfaces are Qt's own internal classes, whose type
// information the sanitizer's vptr check cannot see from here: it is left out for this walk alone.
__attribute__((no_sanitize("vptr"))) void walk(QAccessibleInterface* interface, const QString& path,
                                               QStringList& faults, int depth = 0) {
    if (!interface || depth > 40)
        return;
    const QString name = interface->text(QAccessible::Name);
    const QString here = path + "/" + QString::number(int(interface->role()), 16) + ":" + name;
    if (isInteractive(interface->role()) && !interface->state().invisible) {
        if (name.trimmed().isEmpty())
            faults << "unnamed: " + here;
        if (name.contains('\t'))
            faults << "key text in the name: " + here;
    }
    for (int i = 0; i < interface->childCount() && i < 500; ++i)
        walk(interface->child(i), here, faults, depth + 1);
}

QStringList faultsOf(QWidget* window) {
    QStringList faults;
    walk(QAccessible::queryAccessibleInterface(window), window->objectName(), faults);
    return faults;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void everyWindowNamesItsControls() {
        BrowserFixture f;
        f.changeValues([&](StartupValues& v) { v.newVersion = true; });
        Navigator* w = f.openWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        showOpenUrlDialog(f.context, w);
        showNetworkTools(f.context, w);
        showContactWindow(f.context, w);
        showUpdateWindow(f.context, w);
        showAddBookmarkWindow(f.context);
        showAboutBox(f.context, w);
        showPageInformation(f.context, w);
        const QList<QWidget*> windows{w,
                                      f.context.openUrlDialog,
                                      f.context.networkToolsWindow,
                                      f.context.contactForm,
                                      f.context.updateWindow,
                                      f.context.addBookmarkWindow,
                                      f.context.aboutBox,
                                      f.context.pageInfoDialog};
        QStringList faults;
        for (QWidget* window : windows) {
            QVERIFY(window);
            faults += faultsOf(window);
        }
        // The menus' entries, opened or not.
        for (QMenu* menu : w->findChildren<QMenu*>())
            faults += faultsOf(menu);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // The main window is a window, named by its caption.
    void mainWindowIsAWindowNamedByItsCaption() {
        BrowserFixture f;
        Navigator* w = f.openWindow();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), w->windowTitle());
    }

    // The mode toggled through accessibility (not clicked) changes the status text and is stored.
    void modeFollowsTheAccessibilityToggle() {
        writeSetting("op", "surf", "False");
        BrowserFixture f;
        Navigator* w = f.openWindow();
        QAccessibleInterface* anonymous = QAccessible::queryAccessibleInterface(w->anonymousButton());
        QVERIFY(anonymous && anonymous->actionInterface());
        anonymous->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_VERIFY(w->anonymousButton()->isChecked());
        QVERIFY(w->anonymousSurf);
        QVERIFY(w->panelText(Navigator::StatusPanel::Mode) != QString("Anonymous Surfing Disabled"));
        w->close();
        QCOMPARE(readSetting("op", "surf", ""), QString("True"));
    }

    // A question of the program's (the real box, as a long hand-off asks it) reads as a dialog with
    // its text, and its Yes is pressed through the accessibility tree.
    __attribute__((no_sanitize("vptr"))) void questionIsAnsweredThroughTheTree() {
        BrowserFixture f;
        f.context.setMessages(std::make_unique<WidgetMessages>());
        Navigator* w = f.openWindow();
        QList<bool> answers;
        f.context.messages().ask(w, "4 more addresses were handed to Varlo. Open them too?", "Varlo",
                                 [&answers](bool yes) { answers.append(yes); });
        QMessageBox* box = w->findChild<QMessageBox*>();
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(box);
        QVERIFY(dialog);
        QVERIFY(faultsOf(box).isEmpty());
        QAccessibleInterface* yes = nullptr;
        bool textRead = false;
        for (int i = 0; i < dialog->childCount(); ++i) {
            QAccessibleInterface* child = dialog->child(i);
            textRead = textRead || child->text(QAccessible::Name).contains("4 more addresses");
            for (int j = 0; j < child->childCount() && !yes; ++j)
                if (child->child(j)->role() == QAccessible::PushButton &&
                    child->child(j)->text(QAccessible::Name).remove('&') == "Yes")
                    yes = child->child(j);
        }
        QVERIFY(textRead);
        QVERIFY(yes && yes->actionInterface());
        yes->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(answers, QList<bool>{true});
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
