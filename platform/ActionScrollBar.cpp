#include "platform/ActionScrollBar.h"

#include <QKeyEvent>

ActionScrollBar::ActionScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setFocusPolicy(Qt::StrongFocus); // QScrollBar refuses focus by default; these are tab stops
    setSingleStep(1);
    setPageStep(10);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int) { pending_ = true; });
    // Pressing the thumb is an action even if it is released where it was taken.
    connect(this, &QAbstractSlider::sliderPressed, this, [this] { pending_ = true; });
}

void ActionScrollBar::finish() {
    if (!pending_ || isSliderDown()) return;
    pending_ = false;
    ++notifications_;
    emit scrolled();
}

void ActionScrollBar::mouseReleaseEvent(QMouseEvent* e) {
    QScrollBar::mouseReleaseEvent(e);
    finish();
}

void ActionScrollBar::keyPressEvent(QKeyEvent* e) {
    // The old bar's keys: arrows step, Page Up/Down page, Home and End go to the ends.
    switch (e->key()) {
    case Qt::Key_Up: triggerAction(SliderSingleStepSub); break;
    case Qt::Key_Down: triggerAction(SliderSingleStepAdd); break;
    case Qt::Key_PageUp: triggerAction(SliderPageStepSub); break;
    case Qt::Key_PageDown: triggerAction(SliderPageStepAdd); break;
    case Qt::Key_Home: triggerAction(SliderToMinimum); break;
    case Qt::Key_End: triggerAction(SliderToMaximum); break;
    default: QScrollBar::keyPressEvent(e); return;
    }
    e->accept();
}

void ActionScrollBar::keyReleaseEvent(QKeyEvent* e) {
    QScrollBar::keyReleaseEvent(e);
    if (!e->isAutoRepeat()) finish();
}

void ActionScrollBar::wheelEvent(QWheelEvent* e) {
    QScrollBar::wheelEvent(e);
    finish();
}

void ActionScrollBar::focusOutEvent(QFocusEvent* e) {
    QScrollBar::focusOutEvent(e);
    finish(); // a key released elsewhere still ends its action
}
