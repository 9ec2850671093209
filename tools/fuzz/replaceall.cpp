// replaceAll on any text, search and replacement (input: text NUL search NUL replacement).
#include "anonymity/proxyaddressing.h"
#include "fuzzinput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QString> texts = fuzz::texts(data, size, 3);
    const QString result = replaceAll(texts.at(0), texts.at(1), texts.at(2));
    // Each occurrence takes at least one character, so the result is bounded.
    if (!texts.at(1).isEmpty() &&
        result.size() > texts.at(0).size() * qMax<qsizetype>(1, texts.at(2).size()) + texts.at(0).size())
        std::abort();
    if (texts.at(1).isEmpty() && result != texts.at(0))
        std::abort();
    return 0;
}
