// One clock hand turning about the dial centre.
#pragma once
#include "core/placement.h"
#include "platform/Hdc.h"

#include <QPoint>
#include <QRgb>
#include <cstdint>

class hari {
public:
    hari(int16_t length, int16_t width, QRgb color, double r);
    ~hari();
    hari(const hari&) = delete;
    hari& operator=(const hari&) = delete;
    // Hands alive in the process, to check that none leak.
    static int liveCount();

    void show(Hdc& hdc);     // in the surface's current raster mode
    void hide(Hdc& hdc);     // over-draws in white
    void showROP2(Hdc& hdc); // inverts; a second call at the same angle restores

    int16_t len;
    int16_t wid;
    double rad;
    Pen pen;
};
