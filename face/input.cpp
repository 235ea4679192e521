// Setting the hands without a right button or a mouse: the face's keys, the wheel, a held press.
#include "app/KurunWindow.h"
#include "app/scaling.h"
#include "core/pointer.h"

void KurunWindow::buildFaceInput() {
    // Made after the last control, so that Tab reaches it after all of them. It covers the face
    // and its frame, and draws its focus mark just outside the frame.
    const QRect faceRect(0, 0, 382, 382);
    faceStop_ = new FocusStop(faceRect, client_);
    faceStop_->setProperty(kLayoutRectProperty, faceRect); // placed at the scale with the controls
    faceStop_->onKey = [this](int key) { return faceKey(key); };
    gestures_ = new PointerGestures(client_);
    gestures_->onHold = [this](TMessage& m) { return WMHold(m); };
    gestures_->onWheel = [this](TMessage& m, int notches) { WMMouseWheel(m, notches); };
}

bool KurunWindow::faceKey(int key) {
    switch (key) {
    case Qt::Key_Right:
        stepMinuteHand(1);
        return true;
    case Qt::Key_Left:
        stepMinuteHand(-1);
        return true;
    case Qt::Key_PageUp:
        stepMinuteHand(5);
        return true;
    case Qt::Key_PageDown:
        stepMinuteHand(-5);
        return true;
    case Qt::Key_Up:
        stepHourHand(1);
        return true;
    case Qt::Key_Down:
        stepHourHand(-1);
        return true;
    case Qt::Key_Space:
        // As a click on the face's plate.
        if (s_.modes.tfix == 0) {
            Hdc hdc(canvas());
            switchFacePlate(hdc);
            rendo1(hdc);
        }
        return true;
    default:
        return false;
    }
}

void KurunWindow::stepMinuteHand(int minutes) {
    if (s_.modes.tfix != 0) return;
    turnMinuteHand(((s_.hands.fun + minutes) % 60 + 60) % 60);
}

void KurunWindow::stepHourHand(int hours) {
    if (s_.modes.tfix != 0) return;
    pointHourHand(((s_.hands.ji % 12 + hours) % 12 + 12) % 12);
}

void KurunWindow::WMMouseWheel(TMessage& msg, int notches) {
    const int step = notches > 0 ? 1 : -1;
    if (onDial(msg.x, msg.y)) {
        // Notch by notch, as a drag passes every minute on its way.
        for (int i = 0; i < std::abs(notches); ++i)
            stepMinuteHand(step);
    } else if (layout::kHourBox.contains(msg.x, msg.y)) {
        sji->clickArrow(notches);
    } else if (layout::kMinuteBox.contains(msg.x, msg.y)) {
        sfun->clickArrow(notches);
    }
}

bool KurunWindow::WMHold(TMessage& msg) {
    if (s_.modes.tfix != 0 || !onDial(msg.x, msg.y)) return false;
    if (s_.modes.bdown != 0) {
        // A held mouse press: its drag ends and the hands go back to where the press found
        // them, so that the hold stands for the right click alone, as a held finger does.
        WMLButtonUp(msg);
        if (s_.hands != pressHands_) {
            s_.hands = pressHands_;
            Hdc hdc(canvas());
            setHARI(hdc);
            rendo1(hdc);
        }
    }
    WMRButtonDown(msg);
    faceStop_->ring(QPoint(msg.x, msg.y));
    return true;
}
