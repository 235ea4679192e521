#include "platform/Hdc.h"

#include "platform/PictureScaling.h"

#include <cmath>
#include <utility>

Canvas::Canvas(QSize size, double scale, double dpr) { reset(size, scale, dpr); }

Canvas::~Canvas() {
    if (painter_ && painter_->isActive()) painter_->end();
}

bool Canvas::reset(QSize size, double scale, double dpr) {
    if (depth_ > 0) return false;
    size_ = size.expandedTo(QSize(1, 1));
    scale_ = scale > 0 ? scale : 1.0;
    dpr_ = dpr > 0 ? dpr : 1.0;
    const double k = scale_ * dpr_;
    const QSize device(std::max(1, static_cast<int>(std::lround(size_.width() * k))),
                       std::max(1, static_cast<int>(std::lround(size_.height() * k))));
    image_ = QImage(device, QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr_);
    image_.fill(Qt::white);
    devicePictures_.clear();
    return true;
}

QPainter* Canvas::acquire() {
    if (depth_++ == 0) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, true);
        // The image's pixel ratio is the painter's own; the layout's scale comes on top.
        if (scale_ != 1.0) painter_->scale(scale_, scale_);
    }
    return painter_.get();
}

void Canvas::release() {
    if (--depth_ == 0) {
        painter_->end();
        painter_.reset();
        if (onRelease_) onRelease_();
    }
}

QFont defaultFont() {
    QFont f;
    f.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
                   QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL Gothic")});
    f.setPixelSize(14);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

namespace {
int liveSurfaces = 0;

// Off scale 1, outlines and lines run through the centres of the layout pixels they name, as
// the old platform's one-pixel pen covered the pixels from left to right - 1.
const QPointF kPixelCentre(0.5, 0.5);
QRectF centred(int l, int t, int r, int b) {
    return QRectF(QPointF(l, t) + kPixelCentre, QSizeF(r - l - 1, b - t - 1));
}
} // namespace

Hdc::Hdc(Canvas& canvas) : canvas_(canvas), painter_(canvas.acquire()), font_(defaultFont()) {
    ++liveSurfaces;
}

Hdc::~Hdc() {
    canvas_.release();
    --liveSurfaces;
}

int Hdc::liveCount() { return liveSurfaces; }

Pen Hdc::selectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush Hdc::selectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
Rop2 Hdc::setRop2(Rop2 mode) { return std::exchange(rop_, mode); }
QFont Hdc::selectFont(const QFont& font) { return std::exchange(font_, font); }
QColor Hdc::setTextColor(const QColor& c) { return std::exchange(text_, c); }
QColor Hdc::setBkColor(const QColor& c) { return std::exchange(bk_, c); }

QPainter& Hdc::p() {
    QPainter& painter = *painter_;
    painter.setClipping(false);
    painter.setCompositionMode(rop_ == Rop2::Not ? QPainter::RasterOp_NotDestination
                                                 : QPainter::CompositionMode_SourceOver);
    return painter;
}

void Hdc::applyPen(QPainter& painter) const {
    if (pen_.null) {
        painter.setPen(Qt::NoPen);
        return;
    }
    // Wide pens have round ends, as the hands need; a 1-pixel pen is one layout pixel wide,
    // and never thinner than one device pixel (cosmetic).
    const double width = pen_.width <= 1 ? (canvas_.deviceScale() <= 1.0 ? 0.0 : 1.0) : pen_.width;
    QPen qp(pen_.color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(qp);
}

void Hdc::applyBrush(QPainter& painter) const {
    painter.setBrush(brush_.null ? QBrush(Qt::NoBrush) : QBrush(brush_.color));
}

void Hdc::rectangle(int l, int t, int r, int b) {
    if (r <= l || b <= t) return;
    QPainter& painter = p();
    applyPen(painter);
    applyBrush(painter);
    if (pen_.null) {
        painter.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)),
                         brush_.null ? QBrush(Qt::NoBrush) : QBrush(brush_.color));
        return;
    }
    if (canvas_.exact())
        painter.drawRect(QRect(l, t, r - l - 1, b - t - 1));
    else
        painter.drawRect(centred(l, t, r, b));
}

void Hdc::roundRect(int l, int t, int r, int b, int ew, int eh) {
    if (r <= l || b <= t) return;
    QPainter& painter = p();
    applyPen(painter);
    applyBrush(painter);
    if (canvas_.exact())
        painter.drawRoundedRect(QRect(l, t, r - l - 1, b - t - 1), ew / 2.0, eh / 2.0);
    else
        painter.drawRoundedRect(centred(l, t, r, b), ew / 2.0, eh / 2.0);
}

void Hdc::ellipse(int l, int t, int r, int b) {
    if (r <= l || b <= t) return;
    QPainter& painter = p();
    applyPen(painter);
    applyBrush(painter);
    if (canvas_.exact())
        painter.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
    else
        painter.drawEllipse(centred(l, t, r, b));
}

void Hdc::moveTo(int x, int y) { pos_ = QPoint(x, y); }

void Hdc::lineTo(int x, int y) {
    QPainter& painter = p();
    applyPen(painter);
    if (canvas_.exact())
        painter.drawLine(pos_, QPoint(x, y));
    else
        painter.drawLine(QPointF(pos_) + kPixelCentre, QPointF(x, y) + kPixelCentre);
    pos_ = QPoint(x, y);
}

void Hdc::textOut(int x, int y, const QString& text) {
    QPainter& painter = p();
    painter.setFont(font_);
    painter.setPen(text_);
    painter.setBackground(bk_);
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QFontMetrics fm(font_);
    painter.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), bk_);
    painter.drawText(QRect(x, y, fm.horizontalAdvance(text), fm.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.setBackgroundMode(Qt::TransparentMode);
}

void Hdc::drawTextWrapped(int l, int t, int r, int b, const QString& text) {
    if (r <= l || b <= t) return;
    QPainter& painter = p();
    const QRect rect(QPoint(l, t), QPoint(r - 1, b - 1));
    painter.setClipRect(rect);
    painter.setFont(font_);
    painter.setPen(text_);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    painter.setClipping(false);
}

void Hdc::bitBlt(int x, int y, const QImage& picture, const QString& name,
                 const Detailed& detailed) {
    QPainter& painter = p();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (canvas_.exact()) {
        painter.drawImage(QPoint(x, y), picture);
        return;
    }
    const QRect r(QPoint(x, y), picture.size());
    const double k = canvas_.deviceScale();
    auto& cache = canvas_.devicePictures_;
    const auto key = std::make_tuple(name, x, y);
    auto it = name.isEmpty() ? cache.end() : cache.find(key);
    QImage device;
    if (it != cache.end() && it->second.size() == deviceRect(r, k).size()) {
        device = it->second;
    } else {
        const int resolution = pictureResolution(k);
        std::optional<QImage> source;
        if (detailed && resolution > 1) source = detailed(resolution);
        if (source && source->size() == picture.size() * resolution)
            device = pictureForDevice(*source, resolution, r, k);
        else
            device = pictureForDevice(picture, 1, r, k);
        if (!name.isEmpty()) cache[key] = device;
    }
    // Copied pixel for pixel at its device place.
    const QRect d = deviceRect(r, k);
    const QTransform layout = painter.worldTransform();
    painter.setWorldTransform(QTransform::fromScale(1.0 / canvas_.dpr(), 1.0 / canvas_.dpr()));
    painter.drawImage(d.topLeft(), device);
    painter.setWorldTransform(layout);
}
