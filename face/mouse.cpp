// Setting the hands with the mouse.
#include "face/mouse.h"

#include "app/KurunWindow.h"

#include <cmath>

namespace {
constexpr double kMinute = 0.10471975512;
constexpr double kHour = 0.5235987756;
constexpr double kHalfMinute = 0.05235987756;
constexpr double kTwoPi = 6.28318530718;

// Clockwise from 12 o'clock, in [0, 2pi).
double pointerAngle(int x, int y) {
    const double dx = x - kDialX;
    const double dy = y - kDialY;
    if (dx == 0.0 && dy == 0.0) return 0.0; // atan2(0, -0) would say pi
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
    const int h = static_cast<int>(pointerAngle(x, y) / kHour);
    return h > 11 ? 11 : h;
}

bool onDial(int x, int y) {
    const double dx = kDialX - x;
    const double dy = kDialY - y;
    return std::sqrt(dx * dx + dy * dy) <= 180.0;
}

int plateAt(int x, int y) {
    if (x >= 10 && x <= 63 && y >= 10 && y <= 39) return 1;
    if (x >= 400 && x <= 453 && y >= 30 && y <= 59) return 2;
    return 0;
}

TwelveCrossing crossTwelve(int ji, int fun, int w) {
    bool c = false;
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

void KurunWindow::WMLButtonDown(TMessage& msg) {
    const int x = msg.x;
    const int y = msg.y;
    const int where = plateAt(x, y);
    if (where == 2 && mfix != 0) return;
    if (where != 2 && tfix != 0) return;
    Hdc hdc(canvas());
    if (where == 1) {
        switchFacePlate(hdc);
    } else if (where == 2) {
        if (go2 != 0) {
            if (now.hour < 12) {
                go2 = 2;
                now.hour = static_cast<uint8_t>(now.hour + 12);
            } else {
                go2 = 1;
                now.hour = static_cast<uint8_t>(now.hour - 12);
            }
            sji->setPosition(24 - now.hour);
            showJI(hdc);
        }
    } else if (onDial(x, y)) {
        // Qt's implicit grab stands for the capture: while the button is held, moves and the
        // release come to the client area wherever the pointer goes.
        // A press that finds a drag still on (its release was lost) keeps the cursor to go back to.
        if (bdown == 0) ocur = client_->cursor();
        bdown = 1;
        if (auto hand = svc_.pictures->cursor(QStringLiteral("HAND"))) {
            cur = *hand;
            client_->setCursor(cur);
        }
        const int w = minuteAtPointer(x, y);
        pressHands_ = {ji, fun, go};
        if (w == fun) return;
        fun = static_cast<int16_t>(w);
        setHARI(hdc);
    }
    if (where == 2)
        rendo2(hdc);
    else
        rendo1(hdc);
}

void KurunWindow::WMMouseMove(TMessage& msg) {
    // A drag held while the hands got locked (the live clock or a question switched on from the
    // keyboard) must not move them: the lock means no change by the mouse.
    if (bdown == 0 || tfix != 0) return;
    turnMinuteHand(minuteAtPointer(msg.x, msg.y));
}

void KurunWindow::WMLButtonUp(TMessage&) {
    if (bdown == 0) return;
    bdown = 0;
    client_->setCursor(ocur);
}

void KurunWindow::WMRButtonDown(TMessage& msg) {
    if (tfix != 0) return;
    if (!onDial(msg.x, msg.y)) return;
    pointHourHand(hourSectorAt(msg.x, msg.y));
}

void KurunWindow::switchFacePlate(Hdc& hdc) {
    // Twelve hours apart the hour hand lies the same way: only the plate changes.
    if (ji < 12) {
        go = 2;
        ji = static_cast<int16_t>(ji + 12);
    } else {
        go = 1;
        ji = static_cast<int16_t>(ji - 12);
    }
    showGO(hdc, go, 10, 10);
}

void KurunWindow::turnMinuteHand(int w) {
    if (w == fun) return;
    const TwelveCrossing c = crossTwelve(ji, fun, w);
    ji = static_cast<int16_t>(c.hour);
    fun = static_cast<int16_t>(w);
    if (c.flip) go = go == 1 ? 2 : 1;
    Hdc hdc(canvas());
    setHARI(hdc);
    rendo1(hdc);
}

void KurunWindow::pointHourHand(int sector) {
    int h = sector;
    if (go == 2) h = h + 12;
    if (h == ji) return;
    ji = static_cast<int16_t>(h);
    Hdc hdc(canvas());
    setHARI(hdc);
    rendo1(hdc);
}
