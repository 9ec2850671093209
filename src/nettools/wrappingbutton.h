#pragma once

#include <QPushButton>

// A push button whose caption wraps onto several lines when the button is too narrow for it, as
// the classic tall, narrow buttons of the tool windows expect.
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
