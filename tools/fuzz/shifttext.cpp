// The scrambler on any text, shift and direction; moving a text up and down again by the same shift
// must give it back.
#include "remote/shifttext.h"
#include "fuzzinput.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    qint32 shift;
    qint32 direction;
    std::memcpy(&shift, data, 4);
    std::memcpy(&direction, data + 4, 4);
    const QString text = QString::fromUtf8(fuzz::bytes(data + 8, size - 8));
    const QString moved = shiftText(text, shift, direction);
    isEightBit(moved);
    const QString up = shiftText(text, shift, 0);
    if (text.size() <= shiftTextMaxLength && shiftText(up, shift, 1) != text)
        std::abort();
    return 0;
}
