// Where the pointer is on the clock.
#include "core/pointer.h"
#include "core/geometry.h"

#include <cmath>

namespace {
// A sixtieth of a full turn in radians; kHour is a twelfth of it.
constexpr double kMinute = 0.10471975512;
constexpr double kHour = 0.5235987756;
constexpr double kHalfMinute = 0.05235987756;
constexpr double kTwoPi = 6.28318530718;

// Clockwise from 12 o'clock, in [0, 2pi).
double pointerAngle(int x, int y) {
    const double dx = x - layout::kDialX;
    const double dy = y - layout::kDialY;
    if (dx == 0.0 && dy == 0.0) return 0.0; // atan2(0, -0) would say pi
    // Screen y grows downwards, hence -dy, and passing dx first measures from 12 o'clock: a
    // pointer straight to the right gives a quarter turn, minute 15.
    double t = std::atan2(dx, -dy);
    if (t < 0) t = t + kTwoPi;
    return t;
}
} // namespace

int minuteAtPointer(int x, int y) {
    double t = pointerAngle(x, y);
    if (kTwoPi - t < kHalfMinute) t = 0;
    const double q = t / kMinute;
    double w = std::floor(q);
    if (q - w >= 0.5) w = w + 1;
    return static_cast<int>(w) % 60;
}

int hourSectorAt(int x, int y) {
    // An angle just short of a full turn may round up to 12 in the division, so the sector is
    // capped at 11.
    const int h = static_cast<int>(pointerAngle(x, y) / kHour);
    return h > 11 ? 11 : h;
}

int nearestNumeralHour(int x, int y) {
    // Adding a half moves the borders midway between numerals: 11.6 sectors round to 12, which
    // wraps to 0.
    return static_cast<int>(std::floor(pointerAngle(x, y) / kHour + 0.5)) % 12;
}

bool onDial(int x, int y) {
    const double dx = layout::kDialX - x;
    const double dy = layout::kDialY - y;
    return std::sqrt(dx * dx + dy * dy) <= layout::kDialRadius;
}

PlateHit plateAt(int x, int y) {
    // The hands' plate is tested first and would win where the two areas overlap.
    if (layout::kHandsPlateHit.contains(x, y)) return PlateHit::Hands;
    if (layout::kReadoutPlateHit.contains(x, y)) return PlateHit::Readout;
    return PlateHit::None;
}

TwelveCrossing crossTwelve(int ji, int fun, int w) {
    bool c = false;
    // The margins of 15 minutes tell a crossing from a long jump: 58 to 2 carries, 40 to 10 does
    // not. The half flips on reaching 12 or 0 forwards, and 11 or 23 backwards.
    if (fun > 45 && w < 15) {
        ji = ji + 1;
        if (ji == 24) {
            ji = 0;
            c = true;
        }
        if (ji == 12) c = true;
    } else if (fun < 15 && w > 45) {
        ji = ji - 1;
        if (ji == -1) {
            ji = 23;
            c = true;
        }
        if (ji == 11) c = true;
    }
    return {ji, c};
}
