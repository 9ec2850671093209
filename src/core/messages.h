#pragma once

#include <QString>

class QWidget;

// One seam for every message box of the program. Production shows QMessageBox; tests install a
// recorder so that nothing modal ever blocks them.
class Messages {
public:
    enum class Icon { None, Information, Critical };

    virtual ~Messages() = default;
    // Shows text under title with one OK button and waits until the user closes it.
    virtual void Show(QWidget* parent, const QString& text, const QString& title, Icon icon) = 0;

    // The application's own title, used by the boxes that show no title of their own.
    static QString ApplicationTitle() { return QStringLiteral("Varlo"); }
};
