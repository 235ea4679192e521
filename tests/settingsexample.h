// A settings record unlike the defaults, for the settings-file tests; needs only the core.
#pragma once
#include "core/settingsfile.h"

// Types 0 and 2, 10 seconds, 5 minutes.
inline Settings example() {
    Settings s{};
    s.qtype[0] = s.qtype[2] = 1;
    s.sec[2] = 1;
    s.unit[1] = 1;
    return s;
}
