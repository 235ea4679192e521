#include "platform/ActionScrollBar.h"

#include "platform/FocusStop.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <cmath>
#include <cstdlib>

namespace {

// The old bar's feel in any style: a click in the shaft pages (some styles jump to the
// pointer instead), and the thumb is a square, which leaves a shaft wide enough to hit on a
// bar only 60 pixels tall.
class ScrollBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_ScrollBar_LeftClickAbsolutePosition) return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ScrollBarSliderMin && widget)
            return widget->width(); // a vertical bar's thumb as tall as the bar is wide
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* scrollBarStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new ScrollBarStyle(QApplication::style()->name());
        style->setParent(qApp); // shared by every bar, gone with the application
    }
    return style;
}

} // namespace

ActionScrollBar::ActionScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setStyle(scrollBarStyle());
    setFocusPolicy(Qt::StrongFocus); // QScrollBar refuses focus by default; these are tab stops
    setSingleStep(1);
    setPageStep(10);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int) {
        pending_ = true;
        ++actions_;
    });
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
    // Only the last button up ends the action (the bar's own press-and-hold repeats until then).
    if (e->buttons() == Qt::NoButton) finish();
}

void ActionScrollBar::keyPressEvent(QKeyEvent* e) {
    const int before = actions_;
    // The old bar's keys: arrows step, Page Up/Down page, Home and End go to the ends.
    switch (e->key()) {
    case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        triggerAction(SliderToMinimum);
        break;
    case Qt::Key_End:
        triggerAction(SliderToMaximum);
        break;
    default:
        QScrollBar::keyPressEvent(e);
        break;
    }
    if (actions_ != before) {
        heldKey_ = e->key();
        e->accept();
    }
}

void ActionScrollBar::keyReleaseEvent(QKeyEvent* e) {
    QScrollBar::keyReleaseEvent(e);
    // Auto-repeat sends releases too; only the real release of the moving key ends the action.
    if (e->isAutoRepeat() || e->key() != heldKey_) return;
    heldKey_ = 0;
    finish();
}

void ActionScrollBar::wheelEvent(QWheelEvent* e) {
    QScrollBar::wheelEvent(e);
    finish();
}

void ActionScrollBar::focusOutEvent(QFocusEvent* e) {
    QScrollBar::focusOutEvent(e);
    heldKey_ = 0;
    finish(); // a key released elsewhere still ends its action
}

void ActionScrollBar::contextMenuEvent(QContextMenuEvent* e) {
    // No "Scroll here" menu: it would move the thumb without a scroll action to notify.
    e->accept();
}

void ActionScrollBar::clickArrow(int clicks) {
    for (int i = 0; i < std::abs(clicks); ++i) {
        triggerAction(clicks > 0 ? SliderSingleStepSub : SliderSingleStepAdd);
        finish();
    }
}

void ActionScrollBar::paintEvent(QPaintEvent* e) {
    QScrollBar::paintEvent(e);
    if (!hasFocus()) return;
    // The bar is 15 layout pixels wide: the frame keeps its two pixels at every scale.
    QPainter p(this);
    drawFocusFrame(p, rect(), std::max(2, static_cast<int>(std::lround(width() * 2 / 15.0))));
}
