#include "dialogs/widgetmessages.h"

#include <QMessageBox>

void WidgetMessages::showMessage(QWidget* parent, const QString& text, const QString& title, Icon icon) {
    // On the heap and owned by its parent (or by itself): closing the parent takes the box along, and
    // no handler of the parent is left waiting inside a local event loop when that happens.
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(title);
    box->setText(text);
    box->setStandardButtons(QMessageBox::Ok);
    switch (icon) {
    case Icon::None:
        box->setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case Icon::Critical:
        box->setIcon(QMessageBox::Critical);
        break;
    }
    if (parent) {
        box->open(); // modal to its window only
    } else {
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
    }
}

void WidgetMessages::ask(QWidget* parent, const QString& text, const QString& title,
                         std::function<void(bool yes)> answered) {
    auto* box =
        new QMessageBox(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setDefaultButton(QMessageBox::No);
    QObject::connect(box, &QMessageBox::finished, box,
                     [answered = std::move(answered)](int result) { answered(result == QMessageBox::Yes); });
    box->open();
}
