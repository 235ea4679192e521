// The teacher's settings command.
#include "app/KurunWindow.h"

void KurunWindow::CMSettei(TMessage&) {}
