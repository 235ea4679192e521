// The records the window shares with its dialogs and its rules: the settings, the end-of-test
// choice and one question. Plain data, so that the rules need no window to work on them.
#pragma once
#include <array>
#include <cstdint>

// Settings record: the words move one to one to the settings dialog's controls.
struct TrunsferBuffer {
    uint16_t qtype[6];
    uint16_t sec[6];
    uint16_t unit[4];
    uint16_t touroku;
};

// End-of-test dialog record: states of the radio buttons 401, 402, 403.
struct EndBuffer {
    uint16_t rb[3];
};

// One question of a test.
struct Mondai {
    int16_t type, qh, qm, dh, dm;
    bool operator==(const Mondai&) const = default;
};

// Marks of the ten questions: 0 open, 1 answered wrong (or out of time), 2 answered right.
using Marks = std::array<int8_t, 10>;
