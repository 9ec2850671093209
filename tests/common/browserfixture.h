#pragma once

#include <QPointer>
#include <memory>

#include "core/appcontext.h"
#include "siteserver.h"

class Navigator;
class RecordingMessages;
class RecordingPageDialogs;
class ScriptedFileChooser;

// A browser as a user meets it: the loopback stand-in of the maker's site, an AppContext pointed at it,
// and message boxes, file dialogs and the page's print and save dialogs answered by recorders
// instead of a person.
class BrowserFixture {
public:
    BrowserFixture();
    ~BrowserFixture();

    SiteServer site;
    AppContext context;
    RecordingMessages* messages = nullptr;       // owned by context
    ScriptedFileChooser* fileChooser = nullptr;  // owned by context
    RecordingPageDialogs* pageDialogs = nullptr; // owned by context

    // Start-up's values changed for a test, as if start-up had given them.
    template <typename Change> void changeValues(Change change) {
        StartupValues values = context.values();
        change(values);
        context.setStartupValues(values);
    }

    // Runs the whole start-up (loading window, fetches) as the program does.
    void runStartup(const QString& argumentText = QString());
    // Creates a main window (as start-up does for the first one) and shows it.
    Navigator* openWindow();
    // openWindow(), then waits (up to timeoutMs) until its first page has loaded or failed to, so that
    // what the test times next is not the engine's work on that page. Null when it did not end.
    Navigator* openSettledWindow(int timeoutMs = 30000);
    // Types text into the window's address box and presses GO, as a user does.
    static void typeAndGo(Navigator* window, const QString& text);
    // Waits until the window's page has finished loading and its title event has been handled.
    static bool waitForPage(Navigator* window, int timeoutMs = 20000);
    // Closes every open main window as a user would.
    void closeAll();
};
