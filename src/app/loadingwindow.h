#pragma once

#include <QTimer>
#include <QWidget>

class AppContext;
class QLabel;

// The loading window: shown while start-up prepares the process-wide values and fetches the remote
// resources; closed before the first main window opens.
class LoadingWindow : public QWidget {
    Q_OBJECT
public:
    explicit LoadingWindow(AppContext& context, QWidget* parent = nullptr);

    // The whole start-up, steps 1 to 11: gives when the loading window has closed again.
    void run(const QString& argumentText);

    QLabel* statusLabel = nullptr;
    QTimer blinkTimer; // 500 ms: blinks statusLabel
    int labelBlinkState = 1;

    void onBlinkTimer();

signals:
    // The progress text changed (also seen by tests, which cannot watch a label repaint).
    void progress(const QString& text);

private:
    void setLabel(const QString& text);
    void yieldOnce();

    AppContext& m_context;
};
