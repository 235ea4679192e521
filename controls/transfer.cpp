// The transfer buttons and the linked mode.
#include "app/KurunWindow.h"

void KurunWindow::handleBkurun(TMessage&) {}
void KurunWindow::handleBmoji(TMessage&) {}
void KurunWindow::handleBnow(TMessage&) {}
void KurunWindow::handleCrendo(TMessage&) {}
void KurunWindow::rendo1(Hdc&) {}
void KurunWindow::rendo2(Hdc&) {}
