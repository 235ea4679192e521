// Where the pointer is on the clock: the minute and hour it points at, and the plates.
#pragma once
#include <cstdint>

// The minute mark nearest to the pointer's angle about the dial centre, halves going up; a
// pointer less than half a minute before 12 gives 0, never 60. The centre itself gives 0.
int minuteAtPointer(int x, int y);

// The hour sector (0-11) clockwise after the last numeral the pointer has passed.
int hourSectorAt(int x, int y);

// The hour (0-11, 0 for 12) of the dial numeral nearest the pointer's angle: each numeral
// sits on the boundary of two sectors, so a pointer on it gives its own hour, never the one
// before. The centre itself gives 0.
int nearestNumeralHour(int x, int y);

// True when (x, y) lies on the dial disc (at most 180 pixels from the centre).
bool onDial(int x, int y);

// What a left press hits: a plate, or anything else (the values are the old codes).
enum class PlateHit { None = 0, Hands = 1, Readout = 2 };
PlateHit plateAt(int x, int y);

// The hour after the minute hand moved from `fun` to `w`: it carries forward when the hand
// went clockwise past 12 (from above 45 to below 15) and back the other way; `flip` tells that
// the half of the day changed.
struct TwelveCrossing {
    int hour;
    bool flip;
};
TwelveCrossing crossTwelve(int ji, int fun, int w);
