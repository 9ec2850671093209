// The words given on the command line.
#include "app/startup.h"
#include "fuzzinput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList words = Startup::CommandLineWords(QString::fromUtf8(fuzz::Bytes(data, size)));
    if (words.size() > 11 || (!words.isEmpty() && !words.first().isEmpty()))
        std::abort(); // slot 0 empty, then at most ten words
    Startup::WantsReducedStart(words);
    return 0;
}
