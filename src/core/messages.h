#pragma once

#include <QString>
#include <functional>

class QWidget;

// One seam for every message box of the program. Production shows QMessageBox; tests install a
// recorder so that nothing modal ever blocks them.
class Messages {
public:
    enum class Icon { None, Information, Critical };

    virtual ~Messages() = default;
    // Shows text under title with one OK button and returns at once; the box stays until the user
    // closes it. With a parent the box is modal to that window and goes when it closes: a message that
    // must outlive the window showing it (one shown just before the window closes) takes no parent.
    virtual void showMessage(QWidget* parent, const QString& text, const QString& title, Icon icon) = 0;
    // Asks text under title with Yes and No and returns at once; answered runs once the user chose
    // (true for Yes), never when the box went with its window.
    virtual void ask(QWidget* parent, const QString& text, const QString& title,
                     std::function<void(bool yes)> answered) = 0;

    // The application's own title, used by the boxes that show no title of their own.
    static QString applicationTitle() { return QStringLiteral("Varlo"); }
};
