#include "browser/statusclock.h"

#include <QDate>
#include <QLocale>
#include <QMetaMethod>
#include <QTime>

#include "browser/keyboardstate.h"

StatusClock::StatusClock() {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // just after the second turns, not up to 5% later
    connect(&m_timer, &QTimer::timeout, this, &StatusClock::tick);
    read();
}

void StatusClock::read() {
    m_now.time = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    m_now.date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    m_now.numLock = numLockIsOn().value_or(false);
}

void StatusClock::armForNextSecond() {
    m_timer.start(1000 - QTime::currentTime().msec() + 5);
}

void StatusClock::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&StatusClock::ticked) && !m_timer.isActive()) {
        read(); // it may have stood still while no window followed it
        armForNextSecond();
    }
}

void StatusClock::tick() {
    if (!isSignalConnected(QMetaMethod::fromSignal(&StatusClock::ticked)))
        return; // the last window has gone: sleep until one follows again
    read();
    armForNextSecond();
    emit ticked();
}
