// The right answer after a wrong one: its words in the panel, its hands faintly on the face.
#include "app/KurunWindow.h"
#include "core/barsteps.h"
#include "core/mistakes.h"
#include "core/placement.h"
#include "core/rules.h"

namespace {
// Thinner and paler than the child's hands (4 and 8 pixels, pure blue and red), so that the
// child's own answer always lies on top and stays the clearer.
constexpr int16_t kMinuteWidth = 2, kHourWidth = 4;
const QRgb kMinuteColour = qRgb(150, 150, 255), kHourColour = qRgb(255, 170, 170);

hari faintMinute(int m) {
    return hari(160, kMinuteWidth, kMinuteColour, minuteAngle(m));
}
hari faintHour(int h, int m) {
    return hari(120, kHourWidth, kHourColour, hourAngle(h, m));
}
} // namespace

void KurunWindow::showKOTAE(Hdc& hdc) {
    if (s_.quiz.kji < 0) return;
    faintHour(s_.quiz.kji, s_.quiz.kfun).show(hdc);
    faintMinute(s_.quiz.kfun).show(hdc);
}

void KurunWindow::putKOTAE(Hdc& hdc, bool timedOut) {
    if (s_.quiz.qno < 0 || s_.quiz.qno > 9) return;
    const Mondai& q = s_.quiz.toi[s_.quiz.qno];
    s_.quiz.ktxt = answerText(q, phrasesOf(*this));
    const NamedMistake m = namedMistakeOf(q, {s_.hands.ji, s_.hands.fun},
                                          {s_.readout.now.hour, s_.readout.now.minute});
    s_.quiz.mtxt = timedOut ? QString() : mistakeLine(m.kind, m.inHands);
    if (!handsJudged(q.type)) return;
    const ClockTime t = targetTime(q);
    s_.quiz.kji = static_cast<int16_t>(t.hour);
    s_.quiz.kfun = static_cast<int16_t>(t.minute);
    if (s_.hands.go != Plate24 && halfOfDay(s_.quiz.kji) != s_.hands.go)
        showGO(hdc, s_.hands.go, layout::kHandsPlate.x, layout::kHandsPlate.y);
    showKOTAE(hdc);
    tan->show(hdc);
    cho->show(hdc);
}

void KurunWindow::takeKOTAE(Hdc& hdc) {
    s_.quiz.ktxt.clear();
    s_.quiz.mtxt.clear();
    if (s_.quiz.kji < 0) return;
    const double minute = minuteAngle(s_.quiz.kfun);
    faintMinute(s_.quiz.kfun).hide(hdc);
    faintHour(s_.quiz.kji, s_.quiz.kfun).hide(hdc);
    const bool plateMarked = s_.hands.go != Plate24 && halfOfDay(s_.quiz.kji) != s_.hands.go;
    s_.quiz.kji = -1;
    if (plateMarked) showGO(hdc, s_.hands.go, layout::kHandsPlate.x, layout::kHandsPlate.y);
    // White cut through the numeral under the faint minute hand, and through the child's hands.
    if (const int n = numeralUnderMinuteHand(minute)) suji(hdc, static_cast<int16_t>(n));
    tan->show(hdc);
    cho->show(hdc);
}
