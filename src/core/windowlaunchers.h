#pragma once

class AppContext;
class Navigator;

// The windows that the menu, the toolbar and the address bar open. Each is the single shared
// instance of its kind; calling again brings it forward.
void ShowOpenUrlDialog(AppContext& context, Navigator* from);
void ShowPageInformation(AppContext& context, Navigator* from); // captures, then shows
void ShowNetworkTools(AppContext& context, Navigator* from);
void ShowContactWindow(AppContext& context, Navigator* from);
void ShowUpdateWindow(AppContext& context, Navigator* from);
void ShowSupportWindow(AppContext& context);
void ShowAddBookmarkWindow(AppContext& context);
void ShowAboutBox(AppContext& context, Navigator* from);
