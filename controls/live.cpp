// The live clock and the timer tick.
#include "app/KurunWindow.h"
#include "core/barsteps.h"

namespace {
constexpr double kSecond = 0.10471975512;

// The window whose live step is drawing now. A message box opened inside the step runs a
// nested loop in which the next tick can arrive; that tick must not invert the second hand
// a second time while it is off the screen.
const KurunWindow* liveStepOf = nullptr;
} // namespace

void KurunWindow::handleCmove() {
    if (cmove->isChecked()) {
        if (s_.quiz.test != 0) {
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
        s_.modes.move = 1;
        s_.tnow = svc_.clock->timeOfDay();
        setHandsTo(hdc, s_.tnow);
        setLocks(HandsLock);
        if (s_.modes.rendo != 0) {
            setLocks(DigitsLock);
            setDigitsTo(hdc, s_.tnow);
        }
        byo = std::make_unique<hari>(160, 2, qRgb(0, 0, 0), s_.tnow.second * kSecond);
        byo->showROP2(hdc);
    } else {
        // Nothing to stop unless the live clock runs: the timer may be the test's.
        if (s_.modes.move == 0) return;
        stopLiveTimer();
        s_.modes.move = 0;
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
    if (s_.modes.move != 0 && byo && liveStepOf != this) {
        const KurunWindow* outer = liveStepOf;
        liveStepOf = this;
        // The second hand comes off before the other hands move and goes on after them, so
        // the pixels under it are restored exactly. It shows the second read now, so a late,
        // merged or skipped tick makes it jump, never drift.
        s_.tnow = svc_.clock->timeOfDay();
        byo->showROP2(hdc);
        if (s_.tnow.hour != s_.hands.ji || s_.tnow.minute != s_.hands.fun) {
            setHandsTo(hdc, s_.tnow);
            if (s_.modes.rendo != 0) setDigitsTo(hdc, s_.tnow);
        }
        byo->rad = s_.tnow.second * kSecond;
        byo->showROP2(hdc);
        liveStepOf = outer;
    }
    if (s_.quiz.test != 0) testTick(hdc);
}
