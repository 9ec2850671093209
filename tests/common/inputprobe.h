#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

// Tells whether the program takes input while something runs: every 20 ms it queues a key press for a
// line edit window of its own the way the window system does, and records how long the press waited
// until it was handled. A local event loop that holds back user input, or a blocked thread, shows as a
// long wait. The probe shows itself when started.
class InputProbe : public QLineEdit {
public:
    InputProbe() {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { post(); });
        m_clock.start();
    }
    void start() {
        show();
        post();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    // The longest time a press waited, the one still waiting included.
    qint64 longestWaitMs() const {
        qint64 longest = m_longest;
        if (m_postedAt >= 0)
            longest = std::max(longest, m_clock.elapsed() - m_postedAt);
        return longest;
    }
    int handled() const { return m_handled; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (m_postedAt >= 0)
            m_longest = std::max(m_longest, m_clock.elapsed() - m_postedAt);
        m_postedAt = -1;
        ++m_handled;
        event->accept();
    }

private:
    void post() {
        if (m_postedAt >= 0)
            return; // one press in flight at a time
        if (!windowHandle())
            return;
        m_postedAt = m_clock.elapsed();
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            windowHandle(), QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_postedAt = -1;
    qint64 m_longest = 0;
    int m_handled = 0;
};
