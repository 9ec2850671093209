#pragma once

#include "core/messages.h"

// Shows each message in a QMessageBox.
class WidgetMessages : public Messages {
public:
    void showMessage(QWidget* parent, const QString& text, const QString& title, Icon icon) override;
    void ask(QWidget* parent, const QString& text, const QString& title,
             std::function<void(bool yes)> answered) override;
};
