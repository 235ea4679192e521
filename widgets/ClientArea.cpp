#include "widgets/ClientArea.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {
    setMinimumSize(kMinimum);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void ClientArea::setFixedScale(std::optional<double> s) {
    fixed_ = s;
    setMinimumSize(s ? QSize(static_cast<int>(std::ceil(kLayout.width() * *s)),
                             static_cast<int>(std::ceil(kLayout.height() * *s)))
                     : kMinimum);
    follow();
}

double ClientArea::wantedScale() const {
    return fixed_ ? *fixed_ : fittingScale(QSizeF(size()));
}

QSize ClientArea::deviceSize() const {
    const double k = scale_ * devicePixelRatioF();
    return {std::max(1, static_cast<int>(std::lround(kLayout.width() * k))),
            std::max(1, static_cast<int>(std::lround(kLayout.height() * k)))};
}

QPointF ClientArea::origin() const {
    if (fixed_) return {0, 0};
    // Centred, on whole device pixels so that pictures are copied pixel for pixel. At a
    // fractional pixel ratio the widget may end inside a device pixel that the layout fills:
    // the layout then starts at the widget's edge, not a pixel before it.
    const double dpr = devicePixelRatioF();
    const QSize device = deviceSize();
    return {std::max(0.0, std::floor((width() * dpr - device.width()) / 2)) / dpr,
            std::max(0.0, std::floor((height() * dpr - device.height()) / 2)) / dpr};
}

QPointF ClientArea::toLayout(QPointF widgetPos) const {
    return (widgetPos - origin()) / scale_;
}

QPoint ClientArea::layoutPixel(QPointF widgetPos) const {
    const QPointF l = toLayout(widgetPos);
    auto clamp16 = [](double v) {
        return static_cast<int>(std::clamp(std::floor(v), -32768.0, 32767.0));
    };
    return {clamp16(l.x()), clamp16(l.y())};
}

QPoint ClientArea::toWidget(QPoint layoutPixel) const {
    const QPointF w = origin() + (QPointF(layoutPixel) + QPointF(0.5, 0.5)) * scale_;
    // The whole widget point nearest the pixel's centre that still lies in the pixel, where
    // one does (below scale 1 some layout pixels have none).
    const QPoint near(static_cast<int>(std::floor(w.x())), static_cast<int>(std::floor(w.y())));
    for (QPoint step : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1), QPoint(-1, 0),
                        QPoint(0, -1), QPoint(-1, -1)})
        if (this->layoutPixel(near + step) == layoutPixel) return near + step;
    return near;
}

TMessage ClientArea::messageAt(const QMouseEvent* e) const {
    const QPoint p = layoutPixel(e->position());
    TMessage m;
    m.x = static_cast<int16_t>(p.x());
    m.y = static_cast<int16_t>(p.y());
    return m;
}

void ClientArea::follow() {
    scale_ = wantedScale();
    dpr_ = devicePixelRatioF();
    if (onPlace) onPlace();
    update();
}

void ClientArea::paintEvent(QPaintEvent* e) {
    // A pixel ratio changed without a screen change: placed anew once the event is over.
    if (dpr_ != devicePixelRatioF())
        QTimer::singleShot(0, this, [this] {
            if (dpr_ != devicePixelRatioF()) follow();
        });
    // Only the ground: the views paint the layout's parts over it.
    QPainter p(this);
    p.fillRect(e->rect(), kGround);
}

void ClientArea::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    follow();
}

void ClientArea::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Moved to a screen of another pixel ratio: the views go on whole device pixels again.
    if (e->type() == QEvent::ScreenChangeInternal && dpr_ != devicePixelRatioF()) follow();
}

void ClientArea::mousePressEvent(QMouseEvent* e) {
    TMessage m = messageAt(e);
    if (e->button() == Qt::LeftButton) leftHeld_ = true;
    if (e->button() == Qt::LeftButton && onLButtonDown) onLButtonDown(m);
    if (e->button() == Qt::RightButton && onRButtonDown) onRButtonDown(m);
}

void ClientArea::mouseReleaseEvent(QMouseEvent* e) {
    TMessage m = messageAt(e);
    if (e->button() == Qt::LeftButton) leftHeld_ = false;
    if (e->button() == Qt::LeftButton && onLButtonUp) onLButtonUp(m);
}

void ClientArea::mouseMoveEvent(QMouseEvent* e) {
    TMessage m = messageAt(e);
    // A modal box opened inside the press handler takes the mouse, and the release goes to
    // the box: the first move without the button ends the press here, so a drag never
    // outlives the button.
    if (leftHeld_ && !(e->buttons() & Qt::LeftButton)) {
        leftHeld_ = false;
        if (onLButtonUp) onLButtonUp(m);
    }
    if (onMouseMove) onMouseMove(m);
}
