// Putting a question and wording it.
#include "app/KurunWindow.h"

void KurunWindow::shutudai() {}
