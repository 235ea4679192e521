// Time of day as the program reads it from the computer's clock.
#pragma once
#include <cstdint>

struct dostime_t {
    uint8_t hour = 0;    // 0-23
    uint8_t minute = 0;  // 0-59
    uint8_t second = 0;  // 0-59
    uint8_t hsecond = 0; // 0-99
};
