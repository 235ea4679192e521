// The hour and minute scroll bars and the 24-hour switch.
#include "app/KurunWindow.h"
#include "core/moves.h"

void KurunWindow::handleSji() {
    const Changes c = hourBarAction(s_, sji->position());
    if (c & HourThumb) sji->setPosition(24 - s_.readout.now.hour);
    if (!(c & HourShown)) return; // the digits are locked: the thumb went back
    Hdc hdc(canvas());
    showJI(hdc);
    if (c & HandsMoved) setHARI(hdc);
}

void KurunWindow::handleSfun() {
    const Changes c = minuteBarAction(s_, sfun->position());
    if (!(c & MinuteShown)) { // the digits are locked: the thumb goes back
        sfun->setPosition(60 - s_.readout.now.minute);
        return;
    }
    Hdc hdc(canvas());
    if (c & HourShown) { // wrapped round, with a carry into the hour
        sfun->setPosition(60 - s_.readout.now.minute);
        showJI(hdc);
        sji->setPosition(24 - s_.readout.now.hour);
    }
    showFUN(hdc);
    if (c & HandsMoved) setHARI(hdc);
}

void KurunWindow::handleC24() {
    // A third state would leave the display as it is.
    const Qt::CheckState state = c24->checkState();
    if (state != Qt::PartiallyChecked) switch24(s_, state == Qt::Checked);
    Hdc hdc(canvas());
    showJI(hdc);
}
