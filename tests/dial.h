// Points of the dial for tables of cases; needs only the core.
#pragma once
#include <QPoint>
#include <cmath>

// The client point at minute `m` of the dial, `r` pixels from the centre.
inline QPoint atMinute(double m, double r = 150) {
    const double a = m * 0.10471975512;
    return {static_cast<int>(std::lround(190 + r * std::sin(a))),
            static_cast<int>(std::lround(190 - r * std::cos(a)))};
}
