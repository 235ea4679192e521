// The transfer buttons and the linked mode.
#include "app/KurunWindow.h"
#include "controls/scrollbars.h"
#include "quiz/flow.h"

void KurunWindow::handleBkurun(TMessage&) {
    if (bfix != 0 || mfix != 0) return;
    now.hour = static_cast<uint8_t>(ji);
    if (go2 != 0) go2 = go;
    now.minute = static_cast<uint8_t>(fun);
    syncScrollBars();
    Hdc hdc(canvas());
    showJI(hdc);
    showFUN(hdc);
}

void KurunWindow::handleBmoji(TMessage&) {
    if (bfix != 0 || tfix != 0) return;
    ji = now.hour;
    go = halfOfDay(ji);
    fun = now.minute;
    Hdc hdc(canvas());
    setHARI(hdc);
}

void KurunWindow::handleBnow(TMessage&) {
    int bt = ckurun->isChecked() ? 1 : 0;
    int bm = cmoji->isChecked() ? 1 : 0;
    if (bt == 0 && bm == 0) return;
    if (rendo != 0) bt = bm = 1;
    tnow = svc_.clock->timeOfDay();
    // A question counted from now counts from the last press, whatever the locks say.
    if (test != 0 && qno >= 0 && qno < static_cast<int>(toi.size()) && toi[qno].type == 5) {
        toi[qno].qh = tnow.hour;
        toi[qno].qm = tnow.minute;
    }
    Hdc hdc(canvas());
    if (bt == 1 && tfix == 0) setHandsTo(hdc, tnow);
    if (bm == 1 && mfix == 0) setDigitsTo(hdc, tnow);
}

void KurunWindow::setHandsTo(Hdc& hdc, const dostime_t& t) {
    ji = t.hour;
    go = halfOfDay(ji);
    fun = t.minute;
    setHARI(hdc);
}

void KurunWindow::setDigitsTo(Hdc& hdc, const dostime_t& t) {
    now.hour = t.hour;
    if (go2 != 0) go2 = halfOfDay(now.hour);
    now.minute = t.minute;
    showJI(hdc);
    showFUN(hdc);
    syncScrollBars();
}

void KurunWindow::handleCrendo(TMessage&) {
    switch (crendo->checkState()) {
    case Qt::Checked:
        // setChecked does not emit clicked, so removing the mark never comes back here.
        if (linkAllowed(bfix != 0, {ji, fun}, {now.hour, now.minute})) {
            rendo = 1;
        } else {
            crendo->setChecked(false);
            rendo = 0;
        }
        break;
    case Qt::Unchecked:
        rendo = 0;
        if (move != 0) clearLocks(DigitsLock); // the live clock locked the digits only for the linked mode
        break;
    default:
        break;
    }
}

void KurunWindow::rendo1(Hdc& hdc) {
    if (mfix != 0 || rendo == 0) return;
    if (go2 != 0) go2 = go;
    now.hour = static_cast<uint8_t>(ji);
    sji->setPosition(24 - ji);
    now.minute = static_cast<uint8_t>(fun);
    sfun->setPosition(60 - fun);
    showJI(hdc);
    showFUN(hdc);
}

void KurunWindow::rendo2(Hdc& hdc) {
    if (tfix != 0 || rendo == 0) return;
    // The read-out's mark, when shown, always agrees with its hour (showJI keeps it so).
    go = halfOfDay(now.hour);
    ji = now.hour;
    fun = now.minute;
    setHARI(hdc);
}
