// The history file as it may be found on disk: anything at all, read as HistoryList::Load reads it
// (from memory, so that a run costs no file), then turned back into file text and the history page.
#include "core/historylist.h"
#include "fuzzinput.h"

#include <QBuffer>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes = fuzz::Bytes(data, size);
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    HistoryList list;
    list.Read(source);
    if (list.NavigationHistory.size() != HistoryList::Slots || list.HistoryCount < 0 ||
        list.HistoryCount > HistoryList::Slots)
        std::abort(); // the ring must keep its shape whatever the file held
    list.BuildHistoryPage();
    list.BeginRecord();
    list.FinishRecord(QStringLiteral("http://www.example.org/"));
    list.FileText();
    return 0;
}
