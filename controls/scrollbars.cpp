// The hour and minute scroll bars and the 24-hour switch.
#include "app/KurunWindow.h"
#include "controls/scrollbars.h"

void KurunWindow::handleSji(TMessage&) {
    if (mfix != 0) {
        sji->setPosition(24 - now.hour);
        return;
    }
    // Another operation may have changed the hour since this bar was last used.
    sjist = endState(now.hour, 23);
    const BarStep s = stepHourBar(sji->position(), sjist);
    if (s.carry != 0) sji->setPosition(24 - s.value);
    sjist = s.state;
    now.hour = static_cast<uint8_t>(s.value);
    Hdc hdc(canvas());
    showJI(hdc);
    if (tfix == 0) rendo2(hdc);
}

void KurunWindow::handleSfun(TMessage&) {
    if (mfix != 0) {
        sfun->setPosition(60 - now.minute);
        return;
    }
    sfunst = endState(now.minute, 59);
    sjist = endState(now.hour, 23);
    const BarStep s = stepMinuteBar(sfun->position(), sfunst);
    Hdc hdc(canvas());
    if (s.carry != 0) {
        sfun->setPosition(60 - s.value);
        now.hour = static_cast<uint8_t>(carryHour(now.hour, s.carry));
        sjist = endState(now.hour, 23);
        showJI(hdc);
        sji->setPosition(24 - now.hour);
    }
    sfunst = s.state;
    now.minute = static_cast<uint8_t>(s.value);
    showFUN(hdc);
    if (tfix == 0) rendo2(hdc);
}

void KurunWindow::handleC24(TMessage&) {
    switch (c24->checkState()) {
    case Qt::Unchecked:
        go2 = halfOfDay(now.hour);
        break;
    case Qt::Checked:
        go2 = 0;
        break;
    default:
        break; // a third state would leave the display as it is
    }
    Hdc hdc(canvas());
    showJI(hdc);
}
