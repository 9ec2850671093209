/*
 * Treats one environment variable as a space-separated flag list: each call parses it afresh, and
 * the adding calls write it back only when something changed.
 */
#include "core/engineflags.h"

#include <QByteArrayList>

namespace {
const char* const variable = "QTWEBENGINE_CHROMIUM_FLAGS";

// The flags given, without the one empty piece that "none given" splits into.
QByteArrayList flags() {
    QByteArrayList given = qgetenv(variable).simplified().split(' ');
    given.removeAll(QByteArray());
    return given;
}

void store(const QByteArrayList& flags) {
    qputenv(variable, flags.join(' '));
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
    if (now.contains(flag))
        return;
    now.append(flag);
    store(now);
}

void addToList(const QByteArray& flag, const QByteArray& item) {
    // The '=' keeps a longer flag name with the same beginning from matching.
    const QByteArray prefix = flag + '=';
    QByteArrayList now = flags();
    for (QByteArray& given : now) {
        if (!given.startsWith(prefix))
            continue;
        QByteArrayList items = given.mid(prefix.size()).split(',');
        if (!items.contains(item)) {
            // An empty list, "--x=", splits into one empty item; kept, it would make "--x=,A"
            // instead of "--x=A".
            items.removeAll(QByteArray());
            items.append(item);
            given = prefix + items.join(',');
            // given refers into now, so the merged flag is stored in its old place.
            store(now);
        }
        return;
    }
    now.append(prefix + item);
    store(now);
}

} // namespace EngineFlags
