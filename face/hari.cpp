#include "face/hari.h"

#include <cmath>
#include <cstdlib>

QPoint hariTip(int16_t len, double rad) {
    double a = rad;
    if (a > 3.14159265359) a = a - 6.28318530718;
    int x = static_cast<int>(len * std::sin(a) + 190.0);
    int y = static_cast<int>(190.0 - len * std::cos(a));
    if (std::abs(190 - x) < 2) x = 190;
    if (std::abs(190 - y) < 2) y = 190;
    return {x, y};
}

namespace {
int liveHands = 0;
}

hari::hari(int16_t length, int16_t width, QRgb color, double r)
    : len(length), wid(width), rad(r), pen{QColor(color), width, false} {
    ++liveHands;
}

hari::~hari() { --liveHands; }

int hari::liveCount() { return liveHands; }

void hari::show(Hdc& hdc) {
    const QPoint tip = hariTip(len, rad);
    const Pen old = hdc.selectPen(pen);
    hdc.moveTo(kDialX, kDialY);
    hdc.lineTo(tip.x(), tip.y());
    hdc.selectPen(old);
}

void hari::hide(Hdc& hdc) {
    const Pen white{QColor(255, 255, 255), wid, false};
    const QPoint tip = hariTip(len, rad);
    const Pen old = hdc.selectPen(white);
    hdc.moveTo(kDialX, kDialY);
    hdc.lineTo(tip.x(), tip.y());
    hdc.selectPen(old);
}

void hari::showROP2(Hdc& hdc) {
    const Rop2 old = hdc.setRop2(Rop2::Not);
    show(hdc);
    hdc.setRop2(old);
}
