#include "platform/ClientArea.h"
#include "platform/Lines.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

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
    // Only what the surfaces drew on goes to the screen: a tick repaints the second hand's
    // box, not the controls or the rest of the face.
    canvas_.setOnRelease([this](const QRegion& touched) {
        if (!touched.isEmpty()) update(touched);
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
    // The canvas is opaque RGB32 (0xffRRGGBB), which is also what an opaque pixel of a 32-bit
    // ARGB backing store holds: where the window's backing store is such an image at the
    // canvas's resolution, the rows are copied straight in. A painter with the region as its
    // clip costs ten times as much for a second hand's box, and hands a tall one to Qt's
    // thread pool.
    const QImage& canvas = canvas_.image();
    QBackingStore* store = backingStore();
    auto* target = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    const bool sameBytes = target && canvas.format() == QImage::Format_RGB32 &&
                           (target->format() == QImage::Format_RGB32 ||
                            target->format() == QImage::Format_ARGB32 ||
                            target->format() == QImage::Format_ARGB32_Premultiplied);
    if (sameBytes && target->devicePixelRatio() == 1.0 && canvas.devicePixelRatio() == 1.0) {
        const QPoint at = mapTo(window(), QPoint(0, 0));
        const QRect inTarget = target->rect().translated(-at);
        const qsizetype bytes = canvas.depth() / 8;
        uchar* to = target->bits();
        const uchar* from = canvas.constBits();
        for (const QRect& region : e->region()) {
            const QRect r = region & canvas.rect() & inTarget;
            if (r.isEmpty()) continue;
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(to + (y + at.y()) * target->bytesPerLine() + (r.left() + at.x()) * bytes,
                            from + y * canvas.bytesPerLine() + r.left() * bytes,
                            static_cast<size_t>(r.width() * bytes));
        }
        return;
    }
    QPainter p(this);
    // In bands, so that Qt's raster engine copies them on this thread.
    for (const QRect& r : e->region())
        for (int y = r.top(); y <= r.bottom(); y += kLineBand) {
            const QRect band(r.left(), y, r.width(), std::min(kLineBand, r.bottom() + 1 - y));
            p.drawImage(band.topLeft(), canvas, band);
        }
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
