// What differs by platform before the window is made: the fonts the program brings, the folder
// it keeps the teacher's file in and the store of its own choices.
#pragma once

struct Services;

// Called once, after the application object exists and before the window is made.
void preparePlatform(Services& services);

// Whether a modal dialog can run a loop of its own (exec) that returns with its answer. The
// browser has none: a dialog there is opened and answers later.
bool nestedLoopsAvailable();
