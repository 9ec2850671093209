#pragma once

class AppContext;
class QWidget;

// The windows that the menu, the toolbar and the address bar open. Each is the single shared
// instance of its kind; calling again brings it forward.
void ShowOpenUrlDialog(AppContext& context, QWidget* from);
void ShowPageInformation(AppContext& context, QWidget* from); // what the context captured
void ShowNetworkTools(AppContext& context, QWidget* from);
void ShowContactWindow(AppContext& context, QWidget* from);
void ShowUpdateWindow(AppContext& context, QWidget* from);
void ShowSupportWindow(AppContext& context);
void ShowAddBookmarkWindow(AppContext& context);
void ShowAboutBox(AppContext& context, QWidget* from);
