// The right answer after a wrong one: its words in the panel, its hands faintly on the face.
#include "app/KurunWindow.h"
#include "controls/scrollbars.h"
#include "face/placement.h"
#include "quiz/flow.h"
#include "quiz/mistakes.h"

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
    if (kji < 0) return;
    faintHour(kji, kfun).show(hdc);
    faintMinute(kfun).show(hdc);
}

void KurunWindow::putKOTAE(Hdc& hdc, bool timedOut) {
    if (qno < 0 || qno > 9) return;
    const Mondai& q = toi[qno];
    ktxt = answerText(q, phrasesOf(*this));
    const NamedMistake m = namedMistakeOf(q, {ji, fun}, {now.hour, now.minute});
    mtxt = timedOut ? QString() : mistakeLine(m.kind, m.inHands);
    if (!handsJudged(q.type)) return;
    const ClockTime t = targetTime(q);
    kji = static_cast<int16_t>(t.hour);
    kfun = static_cast<int16_t>(t.minute);
    if (go != 0 && halfOfDay(kji) != go)
        showGO(hdc, go, layout::kHandsPlate.x, layout::kHandsPlate.y);
    showKOTAE(hdc);
    tan->show(hdc);
    cho->show(hdc);
}

void KurunWindow::takeKOTAE(Hdc& hdc) {
    ktxt.clear();
    mtxt.clear();
    if (kji < 0) return;
    const double minute = minuteAngle(kfun);
    faintMinute(kfun).hide(hdc);
    faintHour(kji, kfun).hide(hdc);
    const bool plateMarked = go != 0 && halfOfDay(kji) != go;
    kji = -1;
    if (plateMarked) showGO(hdc, go, layout::kHandsPlate.x, layout::kHandsPlate.y);
    // White cut through the numeral under the faint minute hand, and through the child's hands.
    if (const int n = numeralUnderMinuteHand(minute)) suji(hdc, static_cast<int16_t>(n));
    tan->show(hdc);
    cho->show(hdc);
}
