// The live clock and the timer tick.
#include "app/KurunWindow.h"

void KurunWindow::handleCmove(TMessage&) {}

void KurunWindow::WMTimer(TMessage&) {
    Hdc hdc(canvas());
    if (test != 0) testTick(hdc);
}
