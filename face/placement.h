// Angles of the hands and places of the dial numerals.
#pragma once
#include <QPoint>
#include <cstdint>

double minuteAngle(int fun);
double hourAngle(int ji, int fun);
// Centre of dial numeral `num` (0 stands for 12).
QPoint numeralCentre(int num);
// The numeral to repaint after the minute hand at `rad` was erased, or 0 for none (1-12).
int numeralUnderMinuteHand(double rad);
