// The history file as it may be found on disk: anything at all, read by HistoryList::Load and then
// written back and shown as the history page.
#include "core/historylist.h"
#include "fuzzinput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteScratchFile("historique.his", fuzz::Bytes(data, size));
    HistoryList list;
    if (!list.Load(path))
        return 0;
    if (list.NavigationHistory.size() != HistoryList::Slots || list.HistoryCount < 0 ||
        list.HistoryCount > HistoryList::Slots)
        std::abort(); // the ring must keep its shape whatever the file held
    list.BuildHistoryPage();
    list.BeginRecord();
    list.FinishRecord(QStringLiteral("http://www.example.org/"));
    list.Save(path + QStringLiteral(".saved"));
    return 0;
}
