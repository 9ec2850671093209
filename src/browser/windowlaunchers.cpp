// The shared windows opened from the main window that have no file of their own. Each is created on
// first use, kept as the single instance in the AppContext, and brought forward when asked for again.
#include "core/windowlaunchers.h"

#include "core/appcontext.h"
#include "dialogs/aboutbox.h"
#include "dialogs/sharedwindow.h"
#include "nettools/networktoolswindow.h"

void ShowAboutBox(AppContext& context, QWidget* from) {
    ShowSharedWindow<AboutBox>(context.aboutBox, [&] { return new AboutBox(context.messages(), from); });
}

void ShowNetworkTools(AppContext& context, QWidget*) {
    ShowSharedWindow<NetworkToolsWindow>(context.networkToolsWindow,
                                         [&] { return new NetworkToolsWindow(context.messages()); });
}
