// A bookmark file as it may be found in the bookmark folder: its bytes as BookmarkFile::Address reads
// them (in memory, so that a run costs no file), and the same text as a bookmark name.
#include "bookmarks/bookmarkfile.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::bytes(data, size);
    BookmarkFile::addressFromBytes(bytes);
    BookmarkFile::nameProblem(QString::fromUtf8(bytes));
    return 0;
}
