#pragma once

#include <QStringList>

class AppContext;

// What a later start of the program hands over opens as this program's own command line would: each
// address in a new main window (web addresses by the road of GO, in the stored mode), or one new
// window when none was given; the first of them comes to the front. One hand-off opens at most
// windowLimit windows at once and asks before it opens more, so that a long list (or another program
// writing to the socket) cannot flood the computer with windows.
class Navigator;

namespace HandOff {
constexpr int windowLimit = 20;

// A new main window, shown, opening address in place of its start page (which is not asked for).
Navigator* openWindowFor(AppContext& context, const QString& address);

void openWindows(AppContext& context, const QStringList& addresses, int limit = windowLimit);
} // namespace HandOff
