#include "widgets/ActionScrollBar.h"

#include "widgets/FocusStop.h"
#include "widgets/Scale.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The old bar's feel in any style: a click in the shaft pages (some styles jump to the
// pointer instead), and the thumb is a square, which leaves a shaft wide enough to hit on a
// bar only 60 pixels tall.
class ScrollBarStyle : public ScaledStyle {
public:
    using ScaledStyle::ScaledStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_ScrollBar_LeftClickAbsolutePosition) return 0;
        return ScaledStyle::styleHint(hint, option, widget, ret);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ScrollBarSliderMin && widget)
            return widget->width(); // a vertical bar's thumb as tall as the bar is wide
        return ScaledStyle::pixelMetric(metric, option, widget);
    }
    // The base style's arrows keep their own small size in buttons of any size: enlarged,
    // they are drawn over it (a larger triangle about the same centre covers the small one).
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        ScaledStyle::drawComplexControl(control, option, painter, widget);
        if (control != CC_ScrollBar || scale() < 1.25) return;
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar) return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(option->palette.buttonText());
        for (SubControl part : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
            const QRectF r = subControlRect(control, option, part, widget);
            const double w = std::min(r.width(), r.height()) * 0.5, h = w * 0.5;
            const QPointF c = r.center();
            const double dir = part == SC_ScrollBarSubLine ? -1 : 1; // up, down
            painter->drawPolygon(QPolygonF{c + QPointF(0, dir * h / 2),
                                           c + QPointF(-w / 2, -dir * h / 2),
                                           c + QPointF(w / 2, -dir * h / 2)});
        }
        painter->restore();
    }
};

} // namespace

ActionScrollBar::ActionScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    style_ = new ScrollBarStyle;
    style_->setParent(this);
    setStyle(style_);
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

void ActionScrollBar::setScale(double s) {
    if (style_->scale() == s) return;
    style_->setScale(s);
    update();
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
