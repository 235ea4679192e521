// The hour and minute scroll bars and the 24-hour switch.
#include "app/KurunWindow.h"

void KurunWindow::handleSji(TMessage&) {}
void KurunWindow::handleSfun(TMessage&) {}
void KurunWindow::handleC24(TMessage&) {}
