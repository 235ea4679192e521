// Setting the hands with the mouse.
#include "app/KurunWindow.h"
#include "core/moves.h"
#include "core/pointer.h"

void KurunWindow::WMLButtonDown(TMessage& msg) {
    const int x = msg.x;
    const int y = msg.y;
    yomiageAt(x, y); // the reading speaks; the press goes on as any press outside the face
    const int where = plateAt(x, y);
    if (where == 2 && s_.modes.mfix != 0) return;
    if (where != 2 && s_.modes.tfix != 0) return;
    Hdc hdc(canvas());
    if (where == 1) {
        switchFacePlate(hdc);
    } else if (where == 2) {
        const Changes c = switchReadoutPlate(s_);
        if (c & HourThumb) sji->setPosition(24 - s_.readout.now.hour);
        if (c & HourShown) showJI(hdc);
    } else if (onDial(x, y)) {
        // Qt's implicit grab stands for the capture: while the button is held, moves and the
        // release come to the client area wherever the pointer goes.
        // A press that finds a drag still on (its release was lost) keeps the cursor to go back to.
        if (s_.modes.bdown == 0) ocur = client_->cursor();
        s_.modes.bdown = 1;
        if (auto hand = svc_.pictures->cursor(QStringLiteral("HAND"))) {
            cur = *hand;
            client_->setCursor(cur);
        }
        const int w = minuteAtPointer(x, y);
        pressHands_ = s_.hands;
        if (w == s_.hands.fun) return;
        s_.hands.fun = static_cast<int16_t>(w);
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
    if (s_.modes.bdown == 0) pointYOMI(msg.x, msg.y);
    if (s_.modes.bdown == 0 || s_.modes.tfix != 0) return;
    turnMinuteHand(minuteAtPointer(msg.x, msg.y));
}

void KurunWindow::WMLButtonUp(TMessage&) {
    if (s_.modes.bdown == 0) return;
    s_.modes.bdown = 0;
    client_->setCursor(ocur);
}

void KurunWindow::WMRButtonDown(TMessage& msg) {
    if (s_.modes.tfix != 0) return;
    if (!onDial(msg.x, msg.y)) return;
    pointHourHand(hourSectorAt(msg.x, msg.y));
}

void KurunWindow::switchFacePlate(Hdc& hdc) {
    ::switchFacePlate(s_);
    showGO(hdc, s_.hands.go, layout::kHandsPlate.x, layout::kHandsPlate.y);
}

void KurunWindow::turnMinuteHand(int w) {
    if (const Changes c = ::turnMinuteHand(s_, w)) showHandsAndCopy(c);
}

void KurunWindow::pointHourHand(int sector) {
    if (const Changes c = ::pointHourHand(s_, sector)) showHandsAndCopy(c);
}

void KurunWindow::showHandsAndCopy(Changes c) {
    Hdc hdc(canvas());
    setHARI(hdc);
    if (c & kDigitsShown) {
        syncScrollBars();
        showJI(hdc);
        showFUN(hdc);
    }
}
