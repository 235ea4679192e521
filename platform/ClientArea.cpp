#include "platform/ClientArea.h"
#include "platform/Lines.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <utility>

ClientArea::ClientArea(QWidget* parent)
    : QWidget(parent), canvas_(kLayout), giveBack_(new QTimer(this)), settle_(new QTimer(this)) {
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, [this] {
        if (canvas_.draft()) renewCanvas();
    });
    giveBack_->setSingleShot(true);
    giveBack_->setInterval(1000);
    // By then a drag has rested and its draft been made exact.
    connect(giveBack_, &QTimer::timeout, this, [this] {
        if (!canvas_.draft()) canvas_.forgetOlderPictures();
    });
#ifdef __GLIBC__
    connect(giveBack_, &QTimer::timeout, this, [] { malloc_trim(0); });
    // A canvas and a window's backing store at 4K are some 30 MiB each, made anew at each step
    // of a drag of the window's edge. Taken from the heap rather than mapped afresh, the
    // memory of the last step is used again without a page fault for each of its pages (that
    // cost a step 40 ms); what is left free goes back with the trim above.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
    setMinimumSize(kMinimum);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // Only what the surfaces drew on goes to the screen: a tick repaints the second hand's
    // box, not the controls or the rest of the face.
    canvas_.setOnRelease([this](const QRegion& touched) {
        if (onReleased) onReleased();
        // Device pixels of the canvas to this widget's pixels.
        const QPointF at = origin();
        const double dpr = canvas_.dpr();
        QRegion shown;
        if (dpr == 1.0 && at == at.toPoint()) {
            // Pixel for pixel: the same boxes, moved (a hand's strip is some forty of them).
            shown = touched.translated(at.toPoint());
        } else {
            for (const QRect& r : touched)
                shown +=
                    QRectF(at + QPointF(r.topLeft()) / dpr, QSizeF(r.size()) / dpr).toAlignedRect();
        }
        if (!shown.isEmpty()) update(shown);
        if (renewPending_) {
            renewPending_ = false;
            renewCanvas();
        }
    });
}

void ClientArea::setFixedScale(std::optional<double> s) {
    fixed_ = s;
    setMinimumSize(s ? QSize(static_cast<int>(std::ceil(kLayout.width() * *s)),
                             static_cast<int>(std::ceil(kLayout.height() * *s)))
                     : kMinimum);
    if (!canvasFits()) renewCanvas();
}

double ClientArea::wantedScale() const {
    return fixed_ ? *fixed_ : fittingScale(QSizeF(size()));
}

bool ClientArea::canvasFits() const {
    return canvas_.scale() == wantedScale() && canvas_.dpr() == devicePixelRatioF();
}

QPointF ClientArea::origin() const {
    if (fixed_) return {0, 0};
    // Centred, on whole device pixels so that the canvas is copied pixel for pixel. At a
    // fractional pixel ratio the widget may end inside a device pixel that the rounded canvas
    // fills: the canvas then starts at the widget's edge, not a pixel before it.
    const double dpr = canvas_.dpr();
    const QSize device = canvas_.image().size();
    return {std::max(0.0, std::floor((width() * dpr - device.width()) / 2)) / dpr,
            std::max(0.0, std::floor((height() * dpr - device.height()) / 2)) / dpr};
}

QPointF ClientArea::toLayout(QPointF widgetPos) const {
    return (widgetPos - origin()) / canvas_.scale();
}

QPoint ClientArea::layoutPixel(QPointF widgetPos) const {
    const QPointF l = toLayout(widgetPos);
    auto clamp16 = [](double v) {
        return static_cast<int>(std::clamp(std::floor(v), -32768.0, 32767.0));
    };
    return {clamp16(l.x()), clamp16(l.y())};
}

QPoint ClientArea::toWidget(QPoint layoutPixel) const {
    const QPointF w = origin() + (QPointF(layoutPixel) + QPointF(0.5, 0.5)) * canvas_.scale();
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

void ClientArea::renewCanvas() {
    renew(false);
}

void ClientArea::renew(bool draft) {
    if (!fixed_ && !painted_) {
        renewDeferred_ = true;
        return;
    }
    if (!canvas_.reset(kLayout, wantedScale(), devicePixelRatioF(), draft)) {
        renewPending_ = true;
        return;
    }
    sinceRenew_.start();
    if (canvas_.draft()) settle_->start();
    if (onPlace) onPlace();
    if (onRepaint) onRepaint();
    update();
    giveBack_->start();
}

void ClientArea::paintEvent(QPaintEvent* e) {
    if (!painted_) {
        painted_ = true;
        if (std::exchange(renewDeferred_, false)) {
            renewCanvas();
            // The window manager's frame, put round a window shown maximized just after its
            // first paint, is no step of a drag: its scale is drawn exact at once, not as a
            // draft followed by the exact picture.
            sinceRenew_.invalidate();
        }
    }
    // Moved to a screen of another pixel ratio: made anew once the event is over.
    if (canvas_.dpr() != devicePixelRatioF() && !renewPending_)
        QTimer::singleShot(0, this, [this] {
            if (!canvasFits()) renewCanvas();
        });
    const QImage& canvas = canvas_.image();
    const QRectF shown(origin(), QSizeF(canvas.size()) / canvas_.dpr());
    // The window's ground round the layout is painted here; no canvas keeps it.
    // At a fractional place (a pixel ratio other than 1) the canvas covers the logical pixels at
    // its edges only in part: those are painted as ground first and the canvas over them, so
    // that no device pixel keeps what the screen held before.
    const QRect inner(
        QPoint(static_cast<int>(std::ceil(shown.left())), static_cast<int>(std::ceil(shown.top()))),
        QPoint(static_cast<int>(std::floor(shown.right())) - 1,
               static_cast<int>(std::floor(shown.bottom())) - 1));
    const QRegion ground = e->region() - inner;
    // The canvas is opaque RGB32 (0xffRRGGBB), which is also what an opaque pixel of a 32-bit
    // ARGB backing store holds: where the window's backing store is such an image at the
    // canvas's resolution, the rows are copied straight in. A painter with the region as its
    // clip costs ten times as much for a second hand's box, and hands a tall one to Qt's
    // thread pool.
    QBackingStore* store = backingStore();
    auto* target = store ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    const bool sameBytes =
        target && canvas.format() == QImage::Format_RGB32 &&
        (target->format() == QImage::Format_RGB32 || target->format() == QImage::Format_ARGB32 ||
         target->format() == QImage::Format_ARGB32_Premultiplied);
    if (ground.isEmpty() && sameBytes && target->devicePixelRatio() == 1.0 &&
        canvas_.dpr() == 1.0) {
        const QPoint origin = shown.topLeft().toPoint();
        const QPoint at = mapTo(window(), origin);
        const QRect inTarget = target->rect().translated(-at);
        const qsizetype bytes = canvas.depth() / 8;
        uchar* to = target->bits();
        const uchar* from = canvas.constBits();
        const qsizetype toStride = target->bytesPerLine(), fromStride = canvas.bytesPerLine();
        for (const QRect& region : e->region()) {
            const QRect r = region.translated(-origin) & canvas.rect() & inTarget;
            if (r.isEmpty()) continue;
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(to + (y + at.y()) * toStride + (r.left() + at.x()) * bytes,
                            from + y * fromStride + r.left() * bytes,
                            static_cast<size_t>(r.width() * bytes));
        }
        return;
    }
    QPainter p(this);
    for (const QRect& r : ground)
        p.fillRect(r, QColor(0, 127, 0));
    // In bands of the canvas's rows, so that Qt's raster engine copies them on this thread;
    // in device pixels, so that at a fractional pixel ratio each is a plain copy that covers
    // every pixel of its rows.
    const QRect device = QRect(QPoint(0, 0), canvas.size());
    const double dpr = canvas_.dpr();
    const QPoint deviceOrigin(qRound(shown.left() * dpr), qRound(shown.top() * dpr));
    p.setWorldTransform(QTransform::fromScale(1.0 / dpr, 1.0 / dpr));
    for (int y = 0; y < device.height(); y += kLineBand) {
        const QRect band(0, y, device.width(), std::min(kLineBand, device.height() - y));
        const QRectF at(shown.topLeft() + QPointF(band.topLeft()) / dpr, QSizeF(band.size()) / dpr);
        if (e->region().intersects(at.toAlignedRect()))
            p.drawImage(QRect(deviceOrigin + band.topLeft(), band.size()), canvas, band);
    }
}

void ClientArea::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!canvasFits())
        renew(!fixed_ && sinceRenew_.isValid() && sinceRenew_.elapsed() < kDragStepMs);
    else if (onPlace)
        onPlace(); // the same scale, in the middle of another size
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
