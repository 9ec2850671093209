// The shared windows opened from the main window. Each is created on first use, kept as the single
// instance in the AppContext, and brought forward when asked for again.
#include "app/callpoints.h"

#include "app/appcontext.h"
#include "browser/navigator.h"
#include "dialogs/frmabout.h"

namespace {
// Shows the window held in slot, creating it with make() when there is none.
template <typename Make>
QWidget* showShared(QPointer<QWidget>& slot, Make make) {
    if (!slot) {
        slot = make();
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}
} // namespace

void ShowAboutBox(AppContext& context, Navigator* from) {
    showShared(context.frmAbout, [&] { return new frmAbout(context.messages(), from); });
}

// Windows still to come: the commands that open them do nothing yet.
void ShowOpenUrlDialog(AppContext&, Navigator*) {}
void ShowPageInformation(AppContext&, Navigator*) {}
void ShowNetworkTools(AppContext&, Navigator*) {}
void ShowContactWindow(AppContext&, Navigator*) {}
void ShowUpdateWindow(AppContext&, Navigator*) {}
void ShowSupportWindow(AppContext&) {}
