/*
 * Filters the client area's events and turns them into handler calls in layout pixels. Touch
 * events drive the state in finger_, which decides when the held-back press, moves and release are
 * sent; mouse events pass through and only start or stop the hold timer. Both kinds of press share
 * that timer and origin_, with fingerHold_ telling whose press is being timed. Wheel turns are
 * summed until they make whole notches.
 */
#include "widgets/PointerGestures.h"

#include "widgets/ClientArea.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>

PointerGestures::PointerGestures(ClientArea* area) : QObject(area), area_(area) {
    area_->setAttribute(Qt::WA_AcceptTouchEvents);
    area_->installEventFilter(this);
    hold_.setSingleShot(true);
    hold_.setInterval(kHoldMs);
    connect(&hold_, &QTimer::timeout, this, &PointerGestures::holdTimedOut);
}

void PointerGestures::expireHold() {
    if (hold_.isActive()) holdTimedOut();
}

bool PointerGestures::eventFilter(QObject* watched, QEvent* e) {
    if (watched != area_) return false;
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return touch(static_cast<QTouchEvent*>(e));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        mouse(e->type(), static_cast<QMouseEvent*>(e));
        return false; // the client area handles the mouse as before
    case QEvent::Wheel:
        wheel(static_cast<QWheelEvent*>(e));
        return true;
    case QEvent::Hide:
        // A press must not be reported as a hold once the area is hidden.
        hold_.stop();
        return false;
    default:
        return false;
    }
}

TMessage PointerGestures::messageAt(QPointF pos) const {
    const QPoint p = area_->layoutPixel(pos);
    TMessage m;
    m.x = static_cast<int16_t>(p.x());
    m.y = static_cast<int16_t>(p.y());
    return m;
}

void PointerGestures::send(const std::function<void(TMessage&)>& handler, QPoint at) {
    if (!handler) return;
    TMessage m;
    m.x = static_cast<int16_t>(at.x());
    m.y = static_cast<int16_t>(at.y());
    handler(m);
}

void PointerGestures::startHold(QPoint at, bool byFinger) {
    origin_ = at;
    fingerHold_ = byFinger;
    hold_.start();
}

bool PointerGestures::wandered(QPoint at) const {
    // The limit itself counts as wandering: an offset of (3, 5), about 5.8 pixels, is still, while
    // (6, 0) is not.
    return QLineF(origin_, at).length() >= kHoldSlop;
}

bool PointerGestures::touch(QTouchEvent* e) {
    if (e->type() == QEvent::TouchBegin) {
        const QEventPoint& p = e->points().constFirst();
        // A control under the finger takes the touch as the mouse it stands for.
        if (area_->childAt(p.position().toPoint())) {
            // Ignoring the touch lets Qt send mouse events in its place; returning true keeps it
            // from the area itself.
            e->ignore();
            return true;
        }
        const TMessage m = messageAt(p.position());
        fingerId_ = p.id();
        fingerAt_ = QPoint(m.x, m.y);
        finger_ = Finger::Still;
        startHold(fingerAt_, true);
        e->accept();
        return true;
    }
    e->accept();
    if (finger_ == Finger::None) return true;
    // Stays null when the event does not carry the finger whose touch began the gesture.
    const QEventPoint* p = nullptr;
    for (const QEventPoint& q : e->points())
        if (q.id() == fingerId_) p = &q;
    if (e->type() == QEvent::TouchCancel) {
        if (fingerHold_) hold_.stop();
        // Handlers that saw a press get their release at the last known point; a finger still
        // waiting has sent nothing to undo.
        if (finger_ == Finger::Dragging) send(area_->onLButtonUp, fingerAt_);
        finger_ = Finger::None;
        return true;
    }
    if (!p) return true; // only other fingers moved
    const TMessage m = messageAt(p->position());
    const QPoint at(m.x, m.y);
    const bool lifted = p->state() == QEventPoint::Released || e->type() == QEvent::TouchEnd;
    // The delayed press goes out at the origin, not at the current point. A finger down at (100,
    // 50) and next seen at (110, 50) gives a press at (100, 50), then a move to (110, 50). A spent
    // finger matches neither this test nor the next, so it stays silent until lifting resets it.
    if (finger_ == Finger::Still && (lifted || wandered(at))) {
        hold_.stop();
        finger_ = Finger::Dragging;
        send(area_->onLButtonDown, origin_);
        fingerAt_ = origin_;
    }
    if (finger_ == Finger::Dragging && at != fingerAt_) {
        fingerAt_ = at;
        send(area_->onMouseMove, at);
    }
    if (lifted) {
        if (finger_ == Finger::Dragging) send(area_->onLButtonUp, at);
        finger_ = Finger::None;
    }
    return true;
}

void PointerGestures::mouse(QEvent::Type type, QMouseEvent* e) {
    const TMessage m = messageAt(e->position());
    const QPoint at(m.x, m.y);
    if (type == QEvent::MouseButtonPress) {
        // Starting a mouse hold now would overwrite origin_ and fingerHold_, which the touch still
        // needs.
        if (finger_ != Finger::None) return; // a finger is being watched already
        if (e->button() == Qt::LeftButton && e->buttons() == Qt::LeftButton)
            startHold(at, false);
        else if (!fingerHold_)
            hold_.stop(); // another button joined in
        return;
    }
    if (fingerHold_) return;
    if (type == QEvent::MouseButtonRelease || !(e->buttons() & Qt::LeftButton) || wandered(at))
        hold_.stop();
}

void PointerGestures::wheel(QWheelEvent* e) {
    e->accept();
    int d = e->angleDelta().y();
    if (e->inverted()) d = -d;
    // A turn the other way starts afresh rather than paying back what is left of the last one.
    if ((d > 0 && wheelRest_ < 0) || (d < 0 && wheelRest_ > 0)) wheelRest_ = 0;
    wheelRest_ += d;
    const int notch = std::max(1, wheelNotch());
    // Division drops the fraction towards zero in both directions, and the rest is kept. With a
    // notch of 120, three turns of 50 give 150: one notch, with 30 left over.
    const int notches = wheelRest_ / notch;
    if (notches == 0) return;
    wheelRest_ -= notches * notch;
    TMessage m = messageAt(e->position());
    if (onWheel) onWheel(m, notches);
}

void PointerGestures::holdTimedOut() {
    // expireHold calls this while the timer is still running, and it must not fire a second time.
    hold_.stop();
    // A modal box or dialog opened meanwhile: the press no longer belongs to the window.
    if (QApplication::activeModalWidget()) {
        // Spending the finger keeps its later lift from sending a press and release.
        if (fingerHold_ && finger_ == Finger::Still) finger_ = Finger::Spent;
        return;
    }
    TMessage m;
    m.x = static_cast<int16_t>(origin_.x());
    m.y = static_cast<int16_t>(origin_.y());
    const bool taken = onHold && onHold(m);
    if (taken) ++holdsTaken_;
    // A hold not taken leaves the finger Still, so it can yet become a tap or a drag. A mouse
    // press has already reached the area, so nothing is held back for it.
    if (taken && fingerHold_ && finger_ == Finger::Still) finger_ = Finger::Spent;
}
