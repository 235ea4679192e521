// Angles of the hands, their tips and the places of the dial numerals.
#pragma once
#include <QPoint>
#include <cstdint>

double minuteAngle(int fun);
double hourAngle(int ji, int fun);
// Centre of dial numeral `num` (0 stands for 12).
QPoint numeralCentre(int num);
// The numeral to repaint after the minute hand at `rad` was erased, or 0 for none (1-12).
int numeralUnderMinuteHand(double rad);

// Tip of a hand of length `len` at angle `rad` (clockwise from 12 o'clock), with folding,
// truncation and snapping to the axes.
QPoint hariTip(int16_t len, double rad);
