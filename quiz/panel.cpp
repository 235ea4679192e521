// The question panel: text, progress marks and time bar.
#include "app/KurunWindow.h"

void KurunWindow::showQUES(Hdc& hdc) {
    hdc.rectangle(395, 230, 635, 340);
    for (int i = 0; i < 10; ++i)
        hdc.ellipse(445 + 19 * i, 200, 461 + 19 * i, 216);
    showQTIMER(hdc);
}

void KurunWindow::showQTIMER(Hdc& hdc) {
    hdc.rectangle(445, 220, 635, 225);
}
