#pragma once

class AppContext;
class Navigator;
class QObject;

// What scripts/run and the benchmarks ask of a run through the environment, none of it part of the
// program's own start-up: VARLO_SCREENSHOT=FILE saves the screen once the first page has loaded;
// VARLO_BENCH_REPORT=1 prints "VARLO_LOADED" at the first page's load event (and "VARLO_WINDOW" at
// reportFirstWindowShown); VARLO_BENCH_NEW_WINDOWS=1 runs the commands read on standard input (a window,
// a tab, a tab switch: see runhooks.cpp). Called once, right after the first main window is made, before
// its page begins; owner keeps what the hooks need alive.
void installRunHooks(AppContext& context, Navigator* firstWindow, QObject* owner);
// Called once the first main window shows: VARLO_BENCH_REPORT=1 prints "VARLO_WINDOW".
void reportFirstWindowShown();
