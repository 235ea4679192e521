// The test flow: start, judge, next, time limit, stop, score and retry.
#include "app/KurunWindow.h"

void KurunWindow::handleBques(TMessage&) {}
void KurunWindow::handleBans(TMessage&) {}
void KurunWindow::tend(Hdc&) {}
void KurunWindow::testTick(Hdc&) {}
