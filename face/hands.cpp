// Moving the hands and repairing the dial numerals they cut.
#include "app/KurunWindow.h"
#include "core/placement.h"

void KurunWindow::setHARI(Hdc& hdc) {
    showGO(hdc, s_.hands.go, layout::kHandsPlate.x, layout::kHandsPlate.y);
    const double m = minuteAngle(s_.hands.fun);
    const double h = hourAngle(s_.hands.ji, s_.hands.fun);
    cho->hide(hdc);
    tan->hide(hdc);
    rsuji(hdc);
    cho->rad = m;
    tan->rad = h;
    showKOTAE(hdc); // the white of the old hands may have cut the faint ones
    tan->show(hdc);
    cho->show(hdc);
}

void KurunWindow::suji(Hdc& hdc, int16_t num) {
    if (num == 0) num = 12;
    const QPoint c = numeralCentre(num);
    showSU(hdc, num, static_cast<int16_t>(c.x()), static_cast<int16_t>(c.y()));
}

void KurunWindow::rsuji(Hdc& hdc) {
    const int n = numeralUnderMinuteHand(cho->rad);
    if (n != 0) suji(hdc, static_cast<int16_t>(n));
}
