#pragma once

#include <QDialog>
#include <QStringList>

class Messages;
class QPushButton;

// The about box: the application's title and version, OK, a button that starts the desktop's
// system-information tool, and, when the desktop's default web browser is another one, a button that
// makes this program the default.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(Messages& messages, QWidget* parent = nullptr);

    // The system-information tools tried in order; the first one found on PATH is started.
    static QStringList systemInfoTools();
    // Starts the first tool found among candidates; false when none could be started.
    static bool startSystemInfo(const QStringList& candidates);

    void onSystemInfoClicked();

private:
    Messages& m_messages;
    QPushButton* m_makeDefault = nullptr;
};
