// The time in words in the idle question panel: drawn, followed, spoken, switched.
#include "app/KurunWindow.h"
#include "core/reading.h"

#include <QAction>

namespace {
using layout::kDigitsReading;
using layout::kHandsReading;

QString handsReading(const KurunWindow& w) {
    return timeReading(w.state().hands.ji, w.state().hands.fun);
}
// go2 == 0 asks for the 24-hour wording, the same test that showYOMI hands to block, so what is
// spoken agrees with what is drawn.
QString digitsReading(const KurunWindow& w) {
    return timeReading(w.state().readout.now.hour, w.state().readout.now.minute,
                       w.state().readout.go2 == 0);
}

// A service that is still starting counts as able to speak, so a click made just after prepare()
// is not turned away.
bool speakable(KurunWindow& w) {
    const Speech& speech = *w.services().speech;
    return w.state().quiz.test == 0 && w.state().modes.yomi == 1 &&
           (speech.available() || speech.pending());
}

// The label, and beside it the hour over the minutes, so that no word is broken.
void block(Hdc& hdc, const Rect16& r, const QString& label, int hour, int minute, bool h24) {
    hdc.drawTextWrapped(r.left, r.top, layout::kReadingColumn, r.bottom, label);
    hdc.drawTextWrapped(layout::kReadingColumn, r.top, r.right, r.bottom,
                        hourPartReading(hour, h24) + QLatin1Char('\n') + minuteReading(minute));
}
} // namespace

// The area is wiped before the mode is looked at, so switching the reading off leaves an empty
// panel rather than the old words.
void KurunWindow::showYOMI(Hdc& hdc) {
    hdc.rectangle(layout::kQuestionArea);
    if (s_.modes.yomi == 0) return;
    const QColor old = hdc.setTextColor(QColor(0, 0, 0));
    block(hdc, kHandsReading, stkurun, s_.hands.ji, s_.hands.fun, false);
    block(hdc, kDigitsReading, stmoji, s_.readout.now.hour, s_.readout.now.minute,
          s_.readout.go2 == 0);
    hdc.setTextColor(old);
}

// Takes the hand cursor back as soon as nothing can be spoken, for instance when a test starts
// while the mouse rests on a reading. The drawing below is then left out during a test, whose
// question uses the same panel.
void KurunWindow::followYOMI() {
    if (overYomi_ && !speakable(*this)) {
        overYomi_ = false;
        client_->setCursor(Qt::ArrowCursor);
    }
    if (s_.quiz.test != 0 || s_.modes.yomi == 0) return;
    const std::array<int, 5> shown{s_.hands.ji, s_.hands.fun, s_.readout.now.hour,
                                   s_.readout.now.minute, s_.readout.go2 == 0 ? 1 : 0};
    if (shown == yomiShown_) return;
    // Must be stored before the canvas is opened: the nested call made by the release would
    // otherwise still see a difference and draw again without end.
    yomiShown_ = shown;
    Hdc hdc(canvas()); // its release comes back here and finds the reading drawn
    showYOMI(hdc);
}

// Pointing comes first so that a click with no mouse move before it still starts the speech
// service. Returns true only when something was given to the service to say.
bool KurunWindow::yomiageAt(int x, int y) {
    pointYOMI(x, y);
    if (!speakable(*this)) return false;
    if (kHandsReading.contains(x, y)) {
        svc_.speech->say(handsReading(*this));
        return true;
    }
    if (kDigitsReading.contains(x, y)) {
        svc_.speech->say(digitsReading(*this));
        return true;
    }
    return false;
}

void KurunWindow::pointYOMI(int x, int y) {
    const bool onReading = kHandsReading.contains(x, y) || kDigitsReading.contains(x, y);
    // The speech service is started only once a child points at a reading it could speak.
    if (onReading && s_.quiz.test == 0 && s_.modes.yomi == 1) svc_.speech->prepare();
    const bool over = onReading && speakable(*this);
    // The cursor is set only when the pointer enters or leaves a speakable reading, not on each
    // move.
    if (over == overYomi_) return;
    overYomi_ = over;
    client_->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void KurunWindow::CMYomi(TMessage&) {
    s_.modes.yomi = s_.modes.yomi == 1 ? 0 : 1;
    svc_.preferences->setReadingShown(s_.modes.yomi == 1);
    if (yomiAction_) yomiAction_->setChecked(s_.modes.yomi == 1);
    // The last of the five values is 0 or 1, so a row of -1 matches no real state and the next
    // followYOMI draws afresh.
    yomiShown_.fill(-1);
    if (s_.quiz.test == 0) {
        Hdc hdc(canvas());
        showYOMI(hdc);
    }
}

void KurunWindow::CMYomiage(TMessage&) {
    if (s_.quiz.test == 0 && s_.modes.yomi == 1) svc_.speech->prepare();
    if (!speakable(*this)) return;
    // Equal readings are spoken once. If they differ, each is named by its label, so the listener
    // can tell the hands from the digits.
    const QString hands = handsReading(*this), digits = digitsReading(*this);
    if (hands == digits)
        svc_.speech->say(hands);
    else
        svc_.speech->say(stkurun + QStringLiteral("は ") + hands + QStringLiteral("。") + stmoji +
                         QStringLiteral("は ") + digits + QStringLiteral("。"));
}
