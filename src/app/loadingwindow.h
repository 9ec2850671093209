#pragma once

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "app/startupsequence.h"

class AppContext;
class QLabel;

// The loading window: shows start-up (StartupSequence) while it prepares the process-wide values and
// fetches the remote resources; closed before the first main window opens. Everything it waits for is
// asynchronous: the window paints, blinks and can be closed throughout, and the whole wait for the
// maker's site is bounded by startupBudgetMs.
class LoadingWindow : public QWidget {
    Q_OBJECT
public:
    explicit LoadingWindow(AppContext& context, QWidget* parent = nullptr);
    ~LoadingWindow() override;

    // The most start-up waits for the maker's site, connectivity test and fetches together; what has
    // not come by then counts as the empty text, as when offline.
    static constexpr int startupBudgetMs = StartupSequence::budgetMs;

    // Starts the whole start-up, steps 1 to 11, and returns at once; finished() tells when the values
    // are ready and the loading window has closed again. Destroying the window drops the rest.
    void start(const QString& argumentText);

    // The progress text, made at first use (the window shows only when start-up takes a while).
    QLabel* statusLabel();
    QTimer blinkTimer; // 500 ms: blinks the progress text
    int labelBlinkState = 1;

    void onBlinkTimer();

signals:
    // The progress text changed (also seen by tests, which cannot watch a label repaint).
    void progress(const QString& text);
    // Start-up is over: every value is in place; the window closes right after. A slot must not
    // delete the window (deleteLater is fine).
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setLabel(const QString& text);
    void setLabelColour(const QColor& colour);
    void finish();

    AppContext& m_context;
    StartupSequence* m_sequence = nullptr;
    QLabel* m_statusLabel = nullptr;
    QString m_statusText = tr("Loading...");
    QColor m_labelColour = Qt::black;
};
