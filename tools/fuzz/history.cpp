// The history file as it may be found on disk: anything at all, read as HistoryList::Load reads it
// (from memory, so that a run costs no file), then turned back into file text and the history page.
#include "core/historylist.h"
#include "fuzzinput.h"

#include <QBuffer>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes = fuzz::bytes(data, size);
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    HistoryList list;
    list.read(source);
    if (list.navigationHistory.size() != HistoryList::slotCount || list.historyCount < 0 ||
        list.historyCount > HistoryList::slotCount)
        std::abort(); // the ring must keep its shape whatever the file held
    list.buildHistoryPage();
    list.beginRecord();
    list.finishRecord(QStringLiteral("http://www.example.org/"));
    list.fileText();
    return 0;
}
