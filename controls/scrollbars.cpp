// The hour and minute scroll bars and the 24-hour switch.
#include "controls/scrollbars.h"
#include "app/KurunWindow.h"

void KurunWindow::handleSji(TMessage&) {
    if (s_.modes.mfix != 0) {
        sji->setPosition(24 - s_.readout.now.hour);
        return;
    }
    // Another operation may have changed the hour since this bar was last used.
    s_.readout.sjist = endState(s_.readout.now.hour, 23);
    const BarStep s = stepHourBar(sji->position(), s_.readout.sjist);
    if (s.carry != 0) sji->setPosition(24 - s.value);
    s_.readout.sjist = s.state;
    s_.readout.now.hour = static_cast<uint8_t>(s.value);
    Hdc hdc(canvas());
    showJI(hdc);
    if (s_.modes.tfix == 0) rendo2(hdc);
}

void KurunWindow::handleSfun(TMessage&) {
    if (s_.modes.mfix != 0) {
        sfun->setPosition(60 - s_.readout.now.minute);
        return;
    }
    s_.readout.sfunst = endState(s_.readout.now.minute, 59);
    s_.readout.sjist = endState(s_.readout.now.hour, 23);
    const BarStep s = stepMinuteBar(sfun->position(), s_.readout.sfunst);
    Hdc hdc(canvas());
    if (s.carry != 0) {
        sfun->setPosition(60 - s.value);
        s_.readout.now.hour = static_cast<uint8_t>(carryHour(s_.readout.now.hour, s.carry));
        s_.readout.sjist = endState(s_.readout.now.hour, 23);
        showJI(hdc);
        sji->setPosition(24 - s_.readout.now.hour);
    }
    s_.readout.sfunst = s.state;
    s_.readout.now.minute = static_cast<uint8_t>(s.value);
    showFUN(hdc);
    if (s_.modes.tfix == 0) rendo2(hdc);
}

void KurunWindow::handleC24(TMessage&) {
    switch (c24->checkState()) {
    case Qt::Unchecked:
        s_.readout.go2 = halfOfDay(s_.readout.now.hour);
        break;
    case Qt::Checked:
        s_.readout.go2 = Plate24;
        break;
    default:
        break; // a third state would leave the display as it is
    }
    Hdc hdc(canvas());
    showJI(hdc);
}
