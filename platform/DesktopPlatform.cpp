// The Linux desktop: the system's fonts, the current folder, Qt's settings store. Nothing to
// change from the defaults.
#include "platform/Platform.h"
#include "platform/Services.h"

void preparePlatform(Services&) {}

bool nestedLoopsAvailable() { return true; }
