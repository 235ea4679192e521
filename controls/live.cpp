// The live clock and the timer tick.
#include "app/KurunWindow.h"
#include "controls/scrollbars.h"

namespace {
constexpr double kSecond = 0.10471975512;

// The window whose live step is drawing now. A message box opened inside the step runs a
// nested loop in which the next tick can arrive; that tick must not invert the second hand
// a second time while it is off the screen.
const KurunWindow* liveStepOf = nullptr;
} // namespace

void KurunWindow::handleCmove(TMessage&) {
    if (cmove->isChecked()) {
        if (test != 0) {
            cmove->setChecked(false);
            return;
        }
        Hdc hdc(canvas());
        if (byo) {
            // Already running (its box was unchecked behind its back): take the old hand off.
            byo->showROP2(hdc);
            byo.reset();
        }
        startLiveTimer();
        move = 1;
        tnow = svc_.clock->timeOfDay();
        setHandsTo(hdc, tnow);
        setLocks(HandsLock);
        if (rendo != 0) {
            setLocks(DigitsLock);
            setDigitsTo(hdc, tnow);
        }
        byo = std::make_unique<hari>(160, 2, qRgb(0, 0, 0), tnow.second * kSecond);
        byo->showROP2(hdc);
    } else {
        // Nothing to stop unless the live clock runs: the timer may be the test's.
        if (move == 0) return;
        stopLiveTimer();
        move = 0;
        clearLocks(HandsLock | DigitsLock);
        if (byo) {
            Hdc hdc(canvas());
            byo->showROP2(hdc);
        }
        byo.reset();
    }
}

void KurunWindow::WMTimer(TMessage&) {
    Hdc hdc(canvas());
    if (move != 0 && byo && liveStepOf != this) {
        const KurunWindow* outer = liveStepOf;
        liveStepOf = this;
        // The second hand comes off before the other hands move and goes on after them, so
        // the pixels under it are restored exactly. It shows the second read now, so a late,
        // merged or skipped tick makes it jump, never drift.
        tnow = svc_.clock->timeOfDay();
        byo->showROP2(hdc);
        if (tnow.hour != ji || tnow.minute != fun) {
            setHandsTo(hdc, tnow);
            if (rendo != 0) setDigitsTo(hdc, tnow);
        }
        byo->rad = tnow.second * kSecond;
        byo->showROP2(hdc);
        liveStepOf = outer;
    }
    if (test != 0) testTick(hdc);
}
