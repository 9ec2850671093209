#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

// Turns the program's log ("varlo.*") on while it lives and keeps its lines, from any thread; other
// messages go where they went before.
class LogCapture {
public:
    LogCapture() {
        s_current = this;
        QLoggingCategory::setFilterRules(QStringLiteral("varlo.*=true"));
        m_previous = qInstallMessageHandler(&LogCapture::take);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        const QMutexLocker locker(&s_mutex);
        s_current = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines of one category so far.
    QStringList lines(const QString& category) const {
        const QMutexLocker locker(&s_mutex);
        return m_lines.value(category);
    }

private:
    static void take(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        {
            const QMutexLocker locker(&s_mutex);
            if (s_current && category.startsWith(QLatin1String("varlo."))) {
                s_current->m_lines[category].append(text);
                return;
            }
        }
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, text);
    }

    inline static LogCapture* s_current = nullptr;
    inline static QMutex s_mutex;
    QtMessageHandler m_previous = nullptr;
    QHash<QString, QStringList> m_lines;
};
