#pragma once

class AppContext;
class QWidget;

// The windows that the menu, the toolbar and the address bar open. Each is the single shared
// instance of its kind; calling again brings it forward.
void showOpenUrlDialog(AppContext& context, QWidget* from);
void showPageInformation(AppContext& context, QWidget* from); // what the context captured
void showNetworkTools(AppContext& context, QWidget* from);
void showContactWindow(AppContext& context, QWidget* from);
void showUpdateWindow(AppContext& context, QWidget* from);
void showSupportWindow(AppContext& context);
void showAddBookmarkWindow(AppContext& context);
void showAboutBox(AppContext& context, QWidget* from);
