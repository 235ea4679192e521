// The transfer buttons and the linked mode.
#include "app/KurunWindow.h"
#include "controls/scrollbars.h"
#include "quiz/flow.h"

void KurunWindow::handleBkurun(TMessage&) {
    if (s_.modes.bfix != 0 || s_.modes.mfix != 0) return;
    s_.readout.now.hour = static_cast<uint8_t>(s_.hands.ji);
    if (s_.readout.go2 != 0) s_.readout.go2 = s_.hands.go;
    s_.readout.now.minute = static_cast<uint8_t>(s_.hands.fun);
    syncScrollBars();
    Hdc hdc(canvas());
    showJI(hdc);
    showFUN(hdc);
}

void KurunWindow::handleBmoji(TMessage&) {
    if (s_.modes.bfix != 0 || s_.modes.tfix != 0) return;
    s_.hands.ji = s_.readout.now.hour;
    s_.hands.go = halfOfDay(s_.hands.ji);
    s_.hands.fun = s_.readout.now.minute;
    Hdc hdc(canvas());
    setHARI(hdc);
}

void KurunWindow::handleBnow(TMessage&) {
    int bt = ckurun->isChecked() ? 1 : 0;
    int bm = cmoji->isChecked() ? 1 : 0;
    if (bt == 0 && bm == 0) return;
    if (s_.modes.rendo != 0) bt = bm = 1;
    s_.tnow = svc_.clock->timeOfDay();
    // A question counted from now counts from the last press, whatever the locks say.
    if (s_.quiz.test != 0 && s_.quiz.qno >= 0 &&
        s_.quiz.qno < static_cast<int>(s_.quiz.toi.size()) && s_.quiz.toi[s_.quiz.qno].type == 5) {
        s_.quiz.toi[s_.quiz.qno].qh = s_.tnow.hour;
        s_.quiz.toi[s_.quiz.qno].qm = s_.tnow.minute;
    }
    Hdc hdc(canvas());
    if (bt == 1 && s_.modes.tfix == 0) setHandsTo(hdc, s_.tnow);
    if (bm == 1 && s_.modes.mfix == 0) setDigitsTo(hdc, s_.tnow);
}

void KurunWindow::setHandsTo(Hdc& hdc, const dostime_t& t) {
    s_.hands.ji = t.hour;
    s_.hands.go = halfOfDay(s_.hands.ji);
    s_.hands.fun = t.minute;
    setHARI(hdc);
}

void KurunWindow::setDigitsTo(Hdc& hdc, const dostime_t& t) {
    s_.readout.now.hour = t.hour;
    if (s_.readout.go2 != 0) s_.readout.go2 = halfOfDay(s_.readout.now.hour);
    s_.readout.now.minute = t.minute;
    showJI(hdc);
    showFUN(hdc);
    syncScrollBars();
}

void KurunWindow::handleCrendo(TMessage&) {
    switch (crendo->checkState()) {
    case Qt::Checked:
        // setChecked does not emit clicked, so removing the mark never comes back here.
        if (linkAllowed(s_.modes.bfix != 0, {s_.hands.ji, s_.hands.fun},
                        {s_.readout.now.hour, s_.readout.now.minute})) {
            s_.modes.rendo = 1;
        } else {
            crendo->setChecked(false);
            s_.modes.rendo = 0;
        }
        break;
    case Qt::Unchecked:
        s_.modes.rendo = 0;
        if (s_.modes.move != 0)
            clearLocks(DigitsLock); // the live clock locked the digits only for the linked mode
        break;
    default:
        break;
    }
}

void KurunWindow::rendo1(Hdc& hdc) {
    if (s_.modes.mfix != 0 || s_.modes.rendo == 0) return;
    if (s_.readout.go2 != 0) s_.readout.go2 = s_.hands.go;
    s_.readout.now.hour = static_cast<uint8_t>(s_.hands.ji);
    sji->setPosition(24 - s_.hands.ji);
    s_.readout.now.minute = static_cast<uint8_t>(s_.hands.fun);
    sfun->setPosition(60 - s_.hands.fun);
    showJI(hdc);
    showFUN(hdc);
}

void KurunWindow::rendo2(Hdc& hdc) {
    if (s_.modes.tfix != 0 || s_.modes.rendo == 0) return;
    // The read-out's mark, when shown, always agrees with its hour (showJI keeps it so).
    s_.hands.go = halfOfDay(s_.readout.now.hour);
    s_.hands.ji = s_.readout.now.hour;
    s_.hands.fun = s_.readout.now.minute;
    setHARI(hdc);
}
