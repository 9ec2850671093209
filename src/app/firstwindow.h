#pragma once

#include <functional>

class Navigator;

// The first main window of a start shows once its page is under way. Its first paint takes the
// window's thread for a good ten milliseconds (a maximised window: its bars, panels and the page
// frame), and the engine needs that thread for the first steps of the page's navigation (its request,
// the proxy script's first answer): shown at once, the window would keep the page waiting.
namespace FirstWindow {
// Shown, maximised, this long after its page's load began, at the load's end if that comes first...
constexpr int showAfterLoadStartMs = 15;
// ...and at the latest this long after the call (a page that never begins).
constexpr int showAtLatestMs = 100;

// Shows window as above, or at once when atOnce (a loading window on screen closes as it opens: never
// a moment without a window); shown runs once, right after. Nothing runs once the window is gone.
void showOnceUnderWay(Navigator* window, bool atOnce, std::function<void()> shown);
} // namespace FirstWindow
