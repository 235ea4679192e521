// Arithmetic of the hour and minute bars.
#include "core/barsteps.h"

Plate halfOfDay(int hour) {
    return hour < 12 ? Morning : Afternoon;
}

int16_t endState(int value, int top) {
    if (value == top) return 1;
    if (value == 0) return 2;
    return 0;
}

BarStep stepBar(int position, int16_t state, int top) {
    const int v = top + 1 - position;
    // A value already at an end and pushed towards it again goes round to the other end.
    if (v == top && state == 1) return {0, 2, +1};
    if (v == 0 && state == 2) return {top, 1, -1};
    return {v, endState(v, top), 0};
}

int carryHour(int hour, int carry) {
    return ((hour + carry) % 24 + 24) % 24;
}
