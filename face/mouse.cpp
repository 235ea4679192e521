// Setting the hands with the mouse.
#include "app/KurunWindow.h"
#include "face/mouse.h"

void KurunWindow::WMLButtonDown(TMessage& msg) {
    const int x = msg.x;
    const int y = msg.y;
    yomiageAt(x, y); // the reading speaks; the press goes on as any press outside the face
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
    if (bdown == 0) pointYOMI(msg.x, msg.y);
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
    showGO(hdc, go, layout::kHandsPlate.x, layout::kHandsPlate.y);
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
