// Angles of the hands, their tips and the places of the dial numerals.
#include "core/placement.h"

#include "core/geometry.h"

#include <cmath>
#include <cstdlib>

double minuteAngle(int fun) {
    return fun * 0.10471975512;
}

double hourAngle(int ji, int fun) {
    // The hour hand creeps with the minutes: 15:30 gives 3 x 30 + 15 = 105 degrees, in radians.
    return (ji < 12 ? ji : ji - 12) * 0.5235987756 + fun * 0.00872664626;
}

QPoint numeralCentre(int num) {
    if (num == 0) num = 12;
    double a = num == 12 ? 0.0 : num * 0.5235987756;
    if (a > 3.14159265359) a = a - 6.28318530718;
    const int x = static_cast<int>(std::sin(a) * layout::kNumeralRadius + layout::kDialX);
    const int y = static_cast<int>(layout::kDialY - std::cos(a) * layout::kNumeralRadius);
    return {x, y};
}

// Splits the angle into the numeral passed and the rest. Up to one minute past, that numeral is
// returned; from three minutes on, the next one; between them none. Minute 17 gives 0, minute 19
// gives 4, and minute 59 runs past the full turn and gives 12.
int numeralUnderMinuteHand(double a) {
    const int k = static_cast<int>(a / 0.5235987756);
    double r = k * 0.5235987756;
    const double d = a - r;
    if (d > 0.10471975512 && d < 0.31415926536) return 0;
    if (d >= 0.31415926536) r = r + 0.5235987756;
    if (r > 6.28318530718) r = 0;
    const int n = static_cast<int>(r / 0.5235987756);
    return n == 0 ? 12 : n;
}

QPoint hariTip(int16_t len, double rad) {
    double a = rad;
    if (a > 3.14159265359) a = a - 6.28318530718;
    int x = static_cast<int>(len * std::sin(a) + layout::kDialX);
    int y = static_cast<int>(layout::kDialY - len * std::cos(a));
    // Truncation can leave a tip one pixel off the axis, which would make an upright or level hand
    // slant.
    if (std::abs(layout::kDialX - x) < 2) x = layout::kDialX;
    if (std::abs(layout::kDialY - y) < 2) y = layout::kDialY;
    return {x, y};
}
