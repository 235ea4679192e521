#include "widgets/FocusStop.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

QColor focusMarkColour() {
    return QColor(255, 128, 0); // orange: plain on the green ground, the grey bars and the dial
}

void drawFocusFrame(QPainter& p, const QRect& r, int width) {
    // Filled bands, not a wide pen, so that the frame covers the same pixels at every scale.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(focusMarkColour());
    p.drawRect(r.left(), r.top(), r.width(), width);
    p.drawRect(r.left(), r.bottom() + 1 - width, r.width(), width);
    p.drawRect(r.left(), r.top(), width, r.height());
    p.drawRect(r.right() + 1 - width, r.top(), width, r.height());
    p.restore();
}

FocusStop::FocusStop(const QRect& layoutRect, QWidget* parent)
    : QWidget(parent), layoutRect_(layoutRect) {
    setGeometry(layoutRect);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus); // reached with Tab only: a click keeps the focus where it was
    ringTimer_.setSingleShot(true);
    ringTimer_.setInterval(kRingMs);
    connect(&ringTimer_, &QTimer::timeout, this, [this] {
        eraseRing();
        updateMask();
    });
    updateMask();
}

double FocusStop::scale() const {
    return layoutRect_.width() > 0 ? double(width()) / layoutRect_.width() : 1.0;
}

int FocusStop::band() const { return std::max(3, static_cast<int>(std::lround(3 * scale()))); }

QPointF FocusStop::ringPoint() const { return QPointF(ringAt_ - layoutRect_.topLeft()) * scale(); }

QRect FocusStop::ringBox() const {
    const double s = scale();
    const QPointF c = ringPoint();
    const double reach = (16 + 1.5) * s + 2; // radius, half the pen, and rounding
    return QRectF(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach).toAlignedRect();
}

void FocusStop::updateMask() {
    const QRect all = rect();
    QRegion drawn = QRegion(all) - all.adjusted(band(), band(), -band(), -band());
    if (ringing()) drawn += ringBox() & all;
    setMask(drawn);
}

void FocusStop::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    updateMask();
}

void FocusStop::eraseRing() {
    // Qt clips a masked widget's pending repaint to its mask as it is when painting, so the
    // place the ring leaves is repainted from beneath: what lies under it draws it again.
    QWidget* parent = parentWidget();
    if (!parent) return;
    const QRect box = ringBox().translated(pos());
    parent->update(box);
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != this && w->isVisible() && w->geometry().intersects(box))
            w->update(box.translated(-w->pos()));
}

void FocusStop::ring(QPoint at) {
    eraseRing(); // where a ring still shows
    ringAt_ = at;
    ringTimer_.start();
    updateMask();
    update();
}

void FocusStop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double s = scale();
    if (hasFocus()) drawFocusFrame(p, rect(), band());
    if (ringing()) {
        p.setPen(QPen(focusMarkColour(), 3 * s));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ringPoint(), 16 * s, 16 * s);
    }
}

void FocusStop::keyPressEvent(QKeyEvent* e) {
    // Shortcuts with Ctrl, Alt or Meta belong to the window.
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && onKey && onKey(e->key())) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
