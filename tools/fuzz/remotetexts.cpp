// The text resources of the maker's site as start-up reads them: the version number, and a proxy
// prefix that is scrambled for the store and shown in addresses. Input: version NUL prefix.
#include "anonymity/proxyaddressing.h"
#include "app/startup.h"
#include "fuzzinput.h"
#include "remote/shifttext.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QString> texts = fuzz::texts(data, size, 2);
    Startup::isNewerVersion(texts.at(0), 9);
    Startup::isNewerVersion(texts.at(0), 0);
    const QString& prefix = texts.at(1);
    const QString stored = shiftText(prefix, proxyShiftKey, 0);
    if (prefix.size() <= shiftTextMaxLength && shiftText(stored, proxyShiftKey, 1) != prefix)
        std::abort();
    StartupValues values;
    values.proxyPrefix = prefix;
    makeDisplayAddress(values, makeProxyAddress(values, QStringLiteral("www.example.org/page")));
    return 0;
}
