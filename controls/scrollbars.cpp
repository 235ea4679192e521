// The hour and minute scroll bars and the 24-hour switch.
#include "controls/scrollbars.h"

#include "app/KurunWindow.h"

int16_t halfOfDay(int hour) {
    return hour < 12 ? 1 : 2;
}

int16_t endState(int value, int top) {
    if (value == top) return 1;
    if (value == 0) return 2;
    return 0;
}

BarStep stepBar(int position, int16_t state, int top) {
    const int v = top + 1 - position;
    // A value already at an end and pushed towards it again goes round to the other end.
    if (v == top && state == 1) return {0, 2, +1};
    if (v == 0 && state == 2) return {top, 1, -1};
    return {v, endState(v, top), 0};
}

int carryHour(int hour, int carry) {
    return ((hour + carry) % 24 + 24) % 24;
}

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
