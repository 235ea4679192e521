// Touch, press-and-hold and the wheel on the client area, turned into the window's messages.
#pragma once
#include "idioms/Message.h"

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QTimer>
#include <functional>

class ClientArea;
class QMouseEvent;
class QTouchEvent;
class QWheelEvent;

// One finger on the client area stands for the left button, but its press is held back until
// the finger moves (a drag: the press, then the moves) or lifts (a tap: press and release at
// once), so that a finger held still can stand for a right click instead. A left mouse press
// goes on as it always did; held still, it is reported as a hold as well. Touches that begin on
// a control are left to the control.
class PointerGestures : public QObject {
    Q_OBJECT
public:
    static constexpr int kHoldMs = 500;
    // Layout pixels a press may wander and still count as held still.
    static constexpr int kHoldSlop = 6;

    explicit PointerGestures(ClientArea* area);

    // A press held still for kHoldMs, at the press point; returns whether the hold was taken.
    // A touch whose hold is taken is spent: its moves and its lifting do nothing more.
    std::function<bool(TMessage&)> onHold;
    // Whole wheel notches at the pointer, positive when turned away from the user.
    std::function<void(TMessage&, int)> onWheel;

    // How long a press must be held still (kHoldMs unless a test says otherwise).
    void setHoldDelay(int ms) { hold_.setInterval(ms); }
    bool holdPending() const { return hold_.isActive(); }
    // Ends the wait of a pending hold now, as if the time had run out (for tests).
    void expireHold();
    // Holds taken since the start.
    int holdsTaken() const { return holdsTaken_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Finger { None, Still, Dragging, Spent };
    bool touch(QTouchEvent* e);
    void mouse(QEvent::Type type, QMouseEvent* e);
    void wheel(QWheelEvent* e);
    void holdTimedOut();
    void startHold(QPoint at, bool byFinger);
    bool wandered(QPoint at) const;
    void send(const std::function<void(TMessage&)>& handler, QPoint at);
    // The message of a point of the client area: its layout pixel, as the handlers take it.
    TMessage messageAt(QPointF pos) const;

    ClientArea* area_;
    QTimer hold_;
    QPoint origin_;         // where the watched press began, in layout coordinates
    bool fingerHold_ = false; // the watched press is a finger's
    Finger finger_ = Finger::None;
    int fingerId_ = -1;
    QPoint fingerAt_; // the tracked finger's last point, in layout coordinates
    int holdsTaken_ = 0;
    int wheelRest_ = 0; // delta not yet turned into a whole notch (wheelNotch() a notch)
};
