// The transfer buttons and the linked mode.
#include "app/KurunWindow.h"
#include "core/moves.h"
#include "core/rules.h"

// When the transfer is refused nothing is redrawn. Otherwise the bars are brought in step with the
// new read-out before the hour and minute are drawn.
void KurunWindow::handleBkurun() {
    if (!transferToDigits(s_)) return;
    syncScrollBars();
    Hdc hdc(canvas());
    showJI(hdc);
    showFUN(hdc);
}

void KurunWindow::handleBmoji() {
    if (!transferToHands(s_)) return;
    Hdc hdc(canvas());
    setHARI(hdc);
}

// The clock is read once, so both sides get the same time when both boxes are checked.
void KurunWindow::handleBnow() {
    const bool hands = ckurun->isChecked();
    const bool digits = cmoji->isChecked();
    if (!hands && !digits) return;
    const Changes c = nowToSides(s_, svc_.clock->timeOfDay(), hands, digits);
    Hdc hdc(canvas());
    if (c & HandsMoved) setHARI(hdc);
    if (c & HourShown) showDigits(hdc);
}

// Draws on the caller's surface; the live clock uses it both when it starts and on a tick that
// changes the hour or minute.
void KurunWindow::setHandsTo(Hdc& hdc, const dostime_t& t) {
    handsToTime(s_, t);
    setHARI(hdc);
}

void KurunWindow::setDigitsTo(Hdc& hdc, const dostime_t& t) {
    digitsToTime(s_, t);
    showDigits(hdc);
}

// Hour, minute and scroll bars are updated together so that the thumbs keep matching the digits.
void KurunWindow::showDigits(Hdc& hdc) {
    showJI(hdc);
    showFUN(hdc);
    syncScrollBars();
}

void KurunWindow::handleCrendo() {
    switch (crendo->checkState()) {
    case Qt::Checked:
        // setChecked does not emit clicked, so removing the mark never comes back here.
        if (linkAllowed(s_.modes.bfix != 0, {s_.hands.ji, s_.hands.fun},
                        {s_.readout.now.hour, s_.readout.now.minute})) {
            s_.modes.rendo = 1;
        } else {
            // The link is refused, so the mark the click has just set is taken off again.
            crendo->setChecked(false);
            s_.modes.rendo = 0;
        }
        break;
    case Qt::Unchecked:
        s_.modes.rendo = 0;
        if (s_.modes.move != 0)
            clearLocks(DigitsLock); // the live clock locked the digits only for the linked mode
        break;
    default:
        break;
    }
}

// Does the same redrawing as handleBkurun, but under copyHandsToDigits' own condition and on a
// surface the caller already holds.
void KurunWindow::rendo1(Hdc& hdc) {
    if (!copyHandsToDigits(s_)) return;
    syncScrollBars();
    showJI(hdc);
    showFUN(hdc);
}

void KurunWindow::rendo2(Hdc& hdc) {
    if (copyDigitsToHands(s_)) setHARI(hdc);
}
