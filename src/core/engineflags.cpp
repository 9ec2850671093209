#include "core/engineflags.h"

#include <QByteArrayList>

namespace {
const char* const variable = "QTWEBENGINE_CHROMIUM_FLAGS";

QByteArrayList flags() {
    return qgetenv(variable).simplified().split(' ');
}
} // namespace

namespace EngineFlags {

bool hasFlagStartingWith(const QByteArray& prefix) {
    for (const QByteArray& flag : flags())
        if (flag.startsWith(prefix))
            return true;
    return false;
}

void add(const QByteArray& flag) {
    QByteArrayList now = flags();
    now.removeAll(QByteArray()); // none given: one empty piece
    if (now.contains(flag))
        return;
    now.append(flag);
    qputenv(variable, now.join(' '));
}

void addToList(const QByteArray& flag, const QByteArray& item) {
    const QByteArray prefix = flag + '=';
    QByteArrayList now = flags();
    now.removeAll(QByteArray());
    for (QByteArray& given : now) {
        if (!given.startsWith(prefix))
            continue;
        QByteArrayList items = given.mid(prefix.size()).split(',');
        if (!items.contains(item)) {
            items.removeAll(QByteArray());
            items.append(item);
            given = prefix + items.join(',');
            qputenv(variable, now.join(' '));
        }
        return;
    }
    now.append(prefix + item);
    qputenv(variable, now.join(' '));
}

} // namespace EngineFlags
