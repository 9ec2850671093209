// A bookmark file as it may be found in the bookmark folder: read whole by BookmarkFile::Address,
// and its lines by AddressFromLines.
#include "bookmarks/bookmarkfile.h"
#include "fuzzinput.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::Bytes(data, size);
    BookmarkFile::Address(fuzz::WriteScratchFile("bookmark.url", bytes));
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    BookmarkFile::AddressFromLines(QString::fromUtf8(bytes).split(lineEnd));
    BookmarkFile::NameProblem(QString::fromUtf8(bytes));
    return 0;
}
