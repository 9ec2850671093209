#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// What the last three panels of every status bar show: the time, the date and Num Lock. One clock
// for all windows, read once just after each second turns: however many windows are open, the
// program wakes once a second for them (and not at all while none follows the clock).
class StatusClock : public QObject {
    Q_OBJECT
public:
    struct Reading {
        QString time; // HH:mm
        QString date; // the locale's short date
        bool numLock = false;
    };

    StatusClock();
    // The latest reading; ticked() tells when it changes.
    const Reading& now() const { return m_now; }

signals:
    // A new reading is in Now().
    void ticked();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void tick();
    void read();
    void armForNextSecond();

    Reading m_now;
    QTimer m_timer;
};
