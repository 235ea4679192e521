// Drawing the ten questions of a test.
#include "app/KurunWindow.h"

void KurunWindow::shutudai2() {}
