/*
 * Splits the text once and walks the parts two at a time.
 */
#include "core/filechooser.h"

#include <QStringList>

QString FileChooser::filterFromPairs(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // A last part without a partner is dropped: "A|*.a|B" gives three parts, and at i = 2 the test
    // 3 < 3 fails.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts.at(i) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}
