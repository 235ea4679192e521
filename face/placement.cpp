// Moving the hands and repairing the dial numerals they cut.
#include "face/placement.h"

#include "app/KurunWindow.h"

#include <cmath>

// One minute is 6 degrees, here in radians clockwise from the 12.
double minuteAngle(int fun) {
    return fun * 0.10471975512;
}

// Hours 12 to 23 fold onto 0 to 11, and the minutes push the hand on by half a degree each: 15:30
// gives 90 + 15 = 105 degrees.
double hourAngle(int ji, int fun) {
    return (ji < 12 ? ji : ji - 12) * 0.5235987756 + fun * 0.00872664626;
}

QPoint numeralCentre(int num) {
    if (num == 0) num = 12;
    double a = num == 12 ? 0.0 : num * 0.5235987756;
    if (a > 3.14159265359) a = a - 6.28318530718;
    const int x = static_cast<int>(std::sin(a) * 150.0 + 190.0);
    const int y = static_cast<int>(190.0 - std::cos(a) * 150.0);
    return {x, y};
}

// Up to one minute past a numeral repaints that numeral, about three minutes or more past it
// repaints the next, and between them none is touched. Minute 2 gives 0, minute 4 gives 1, and
// minute 59 wraps round to 12.
int numeralUnderMinuteHand(double a) {
    const int k = static_cast<int>(a / 0.5235987756);
    double r = k * 0.5235987756;
    const double d = a - r;
    if (d > 0.10471975512 && d < 0.31415926536) return 0;
    if (d >= 0.31415926536) r = r + 0.5235987756;
    if (r > 6.28318530718) r = 0;
    const int n = static_cast<int>(r / 0.5235987756);
    return n == 0 ? 12 : n;
}

void KurunWindow::setHARI(Hdc& hdc) {
    showGO(hdc, go, 10, 10);
    const double m = minuteAngle(fun);
    const double h = hourAngle(ji, fun);
    cho->hide(hdc);
    tan->hide(hdc);
    rsuji(hdc);
    // The angles change only now, because hide and rsuji work from the old ones.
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
