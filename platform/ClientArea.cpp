#include "platform/ClientArea.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
TMessage messageAt(const QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    TMessage m;
    m.x = static_cast<int16_t>(std::clamp(p.x(), -32768, 32767));
    m.y = static_cast<int16_t>(std::clamp(p.y(), -32768, 32767));
    return m;
}
} // namespace

ClientArea::ClientArea(QWidget* parent) : QWidget(parent), canvas_(kMinimum) {
    setMinimumSize(kMinimum);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    canvas_.setOnRelease([this] {
        if (onReleased) onReleased();
        update();
        if (renewPending_) {
            renewPending_ = false;
            renewCanvas();
        }
    });
}

void ClientArea::renewCanvas() {
    const QSize want = size().expandedTo(kMinimum);
    if (!canvas_.reset(want)) {
        renewPending_ = true;
        return;
    }
    if (onRepaint) onRepaint();
    update();
}

void ClientArea::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.drawImage(e->rect().topLeft(), canvas_.image(), e->rect());
}

void ClientArea::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (canvas_.size() != size().expandedTo(kMinimum)) renewCanvas();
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
