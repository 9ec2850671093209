// The words given on the command line.
#include "app/startup.h"
#include "fuzzinput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList words = Startup::commandLineWords(QString::fromUtf8(fuzz::bytes(data, size)));
    if (words.size() > 11 || (!words.isEmpty() && !words.first().isEmpty()))
        std::abort(); // slot 0 empty, then at most ten words
    Startup::wantsReducedStart(words);
    return 0;
}
