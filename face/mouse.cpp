// Setting the hands with the mouse.
#include "app/KurunWindow.h"

void KurunWindow::WMLButtonDown(TMessage&) {}
void KurunWindow::WMLButtonUp(TMessage&) {}
void KurunWindow::WMMouseMove(TMessage&) {}
void KurunWindow::WMRButtonDown(TMessage&) {}
