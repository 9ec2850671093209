// The shared windows opened from the main window that have no file of their own. Each is created on
// first use, kept as the single instance in the AppContext, and brought forward when asked for again.
#include "app/callpoints.h"

#include "app/appcontext.h"
#include "browser/navigator.h"
#include "dialogs/frmabout.h"
#include "dialogs/sharedwindow.h"
#include "nettools/reseaux.h"

void ShowAboutBox(AppContext& context, Navigator* from) {
    ShowSharedWindow<frmAbout>(context.frmAbout, [&] { return new frmAbout(context.messages(), from); });
}

void ShowNetworkTools(AppContext& context, Navigator*) {
    ShowSharedWindow<Reseaux>(context.Reseaux, [&] { return new Reseaux(context.messages()); });
}
