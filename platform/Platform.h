// What differs by platform before the window is made: the fonts the program brings, the folder
// it keeps the teacher's file in and the store of its own choices.
#pragma once

struct Services;

// Called first, before the application object: false, having said why on stderr, when the
// program cannot start here (no display to open its window on).
bool prepareStart(int argc, char** argv);

// Called once, after the application object exists and before the window is made.
void preparePlatform(Services& services);

// Whether a modal dialog can run a loop of its own (exec) that returns with its answer. The
// browser has none: a dialog there is opened and answers later.
bool nestedLoopsAvailable();

// How much of a wheel event's angle delta is one notch: Qt's 120 eighths of a degree, or what
// the browser's own wheel gives (its deltas in pixels or lines, which Qt passes on as they are).
int wheelNotch();
