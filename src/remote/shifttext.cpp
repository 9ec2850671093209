#include "remote/shifttext.h"

QString shiftText(const QString& text, qint32 shift, qint32 direction) {
    if (direction != 0 && direction != 1)
        return QString();
    if (text.size() > shiftTextMaxLength)
        return QString();
    const qint64 step = direction == 0 ? qint64(shift) : -qint64(shift);
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        qint64 code = qint64(c.unicode()) + step;
        // Codes that leave the 16-bit range wrap like the platform's; the caller checks isEightBit.
        result.append(QChar(char16_t(quint16(code & 0xFFFF))));
    }
    return result;
}

bool isEightBit(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 255)
            return false;
    return true;
}
