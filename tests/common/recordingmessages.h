#pragma once

#include <QList>
#include <QString>

#include "dialogs/messages.h"

// Stands in for the message boxes in tests: records every box instead of showing it, so nothing
// modal ever blocks a test and each test can read what the user would have seen.
class RecordingMessages : public Messages {
public:
    struct Box {
        QString text;
        QString title;
        Icon icon = Icon::None;
    };

    void Show(QWidget* parent, const QString& text, const QString& title, Icon icon) override;

    QList<Box> boxes;
};
