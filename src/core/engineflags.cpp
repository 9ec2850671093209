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
    const QByteArray now = qgetenv(Variable).simplified();
    if (now.split(' ').contains(flag))
        return;
    qputenv(Variable, now.isEmpty() ? flag : now + ' ' + flag);
}

} // namespace EngineFlags
