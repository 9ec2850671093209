#include "core/engineflags.h"

#include <QByteArrayList>

namespace {
const char* const Variable = "QTWEBENGINE_CHROMIUM_FLAGS";

QByteArrayList flags() {
    return qgetenv(Variable).simplified().split(' ');
}
} // namespace

namespace EngineFlags {

bool HasFlagStartingWith(const QByteArray& prefix) {
    for (const QByteArray& flag : flags())
        if (flag.startsWith(prefix))
            return true;
    return false;
}

void Add(const QByteArray& flag) {
    QByteArrayList now = flags();
    now.removeAll(QByteArray()); // none given: one empty piece
    if (now.contains(flag))
        return;
    now.append(flag);
    qputenv(Variable, now.join(' '));
}

} // namespace EngineFlags
