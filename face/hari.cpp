/*
 * Draws a clock hand as a line from the dial centre to the tip that its length and angle give.
 * Erasing draws the same line in white at the current angle, so hide must run before rad is
 * changed.
 */
#include "face/hari.h"

#include "core/geometry.h"

namespace {
int liveHands = 0;
}

hari::hari(int16_t length, int16_t width, QRgb color, double r)
    : len(length), wid(width), rad(r), pen{QColor(color), width, false} {
    ++liveHands;
}

hari::~hari() {
    --liveHands;
}

int hari::liveCount() {
    return liveHands;
}

void hari::show(Hdc& hdc) {
    const QPoint tip = hariTip(len, rad);
    const Selected<Pen> own(hdc, pen);
    hdc.moveTo(layout::kDialX, layout::kDialY);
    hdc.lineTo(tip.x(), tip.y());
}

void hari::hide(Hdc& hdc) {
    const Pen white{QColor(255, 255, 255), wid, false};
    const QPoint tip = hariTip(len, rad);
    const Selected<Pen> own(hdc, white);
    hdc.moveTo(layout::kDialX, layout::kDialY);
    hdc.lineTo(tip.x(), tip.y());
}

void hari::showROP2(Hdc& hdc) {
    const Selected<Rop2> invert(hdc, Rop2::Not);
    show(hdc);
}
