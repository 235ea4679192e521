// Arithmetic of the hour and minute bars: end states, wrap-around and the carry into the hour.
#pragma once
#include "core/state.h"

#include <cstdint>

// Half of the day of an hour: 1 morning (below 12), 2 afternoon.
Plate halfOfDay(int hour);

// End state of a bar whose largest value is `top`: 1 at `top`, 2 at 0, 0 otherwise.
int16_t endState(int value, int top);

// One completed action on a bar that shows `top` - (position - 1) upside down, range 1..top+1.
// `state` is the end state of the value held before the action (brought in step first).
struct BarStep {
    int value;     // the new value, 0..top
    int16_t state; // its end state
    int carry;     // +1 wrapped up past `top` to 0, -1 wrapped down past 0 to `top`, 0 none
};
BarStep stepBar(int position, int16_t state, int top);

// The hour bar: range 1..24, hour = 24 - position.
inline BarStep stepHourBar(int position, int16_t sjist) {
    return stepBar(position, sjist, 23);
}
// The minute bar: range 1..60, minute = 60 - position.
inline BarStep stepMinuteBar(int position, int16_t sfunst) {
    return stepBar(position, sfunst, 59);
}

// Hour after a minute carry of +1 or -1, round the clock.
int carryHour(int hour, int carry);
