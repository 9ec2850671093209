// The shared windows opened from the main window that have no file of their own. Each is created on
// first use, kept as the single instance in the AppContext, and brought forward when asked for again.
#include "core/windowlaunchers.h"

#include "core/appcontext.h"
#include "dialogs/aboutbox.h"
#include "dialogs/sharedwindow.h"
#include "nettools/networktoolswindow.h"

void showAboutBox(AppContext& context, QWidget* from) {
    showSharedWindow<AboutBox>(context.aboutBox, [&] { return new AboutBox(context.messages(), from); });
}

void showNetworkTools(AppContext& context, QWidget*) {
    showSharedWindow<NetworkToolsWindow>(context.networkToolsWindow,
                                         [&] { return new NetworkToolsWindow(context.messages()); });
}
