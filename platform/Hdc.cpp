#include "platform/Hdc.h"

#include "core/linebreak.h"
#include "platform/Lines.h"

#include "platform/PictureScaling.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr std::size_t kKeptScales = 4;
// What the pictures of the scales before the current one may take together: every recent
// scale of a screen up to about 1920 x 1080 (some 3 MiB a scale there), the current one
// alone at 4K.
constexpr qsizetype kOlderPictureBytes = 8 << 20;
} // namespace

Canvas::Canvas(QSize size, double scale, double dpr) {
    reset(size, scale, dpr);
}

Canvas::~Canvas() {
    if (painter_ && painter_->isActive()) painter_->end();
}

bool Canvas::reset(QSize size, double scale, double dpr, bool draft) {
    if (depth_ > 0) return false;
    size_ = size.expandedTo(QSize(1, 1));
    scale_ = scale > 0 ? scale : 1.0;
    dpr_ = dpr > 0 ? dpr : 1.0;
    const double k = scale_ * dpr_;
    if (k != shapesScale_) {
        shapes_.clear();
        shapesScale_ = k;
    }
    const QSize device(std::max(1, static_cast<int>(std::lround(size_.width() * k))),
                       std::max(1, static_cast<int>(std::lround(size_.height() * k))));
    // The old image's memory first goes back, for the new one to use again.
    image_ = QImage();
    image_ = QImage(device, QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr_);
    image_.fill(Qt::white);
    draft_ = draft && k != 1.0;
    // The pictures of a recent scale are kept; the oldest of four go.
    const auto same = std::find_if(devicePictures_.begin(), devicePictures_.end(),
                                   [k](const auto& e) { return e.scale == k; });
    if (same != devicePictures_.end())
        devicePictures_.splice(devicePictures_.begin(), devicePictures_, same);
    else
        devicePictures_.push_front({k, {}});
    // A scale that a drag only passed through has nothing to keep.
    devicePictures_.remove_if([this](const ScalePictures& e) {
        return e.exact.empty() && &e != &devicePictures_.front();
    });
    if (devicePictures_.size() > kKeptScales) devicePictures_.pop_back();
    return true;
}

void Canvas::sharePicturesOf(const Canvas& other) {
    // A draft draws from the other's pictures; an exact canvas reduces its own anew.
    draft_ = other.draft_ && deviceScale() != 1.0;
    if (draft_)
        devicePictures_ = other.devicePictures_;
    else
        devicePictures_.clear();
    if (devicePictures_.empty() || devicePictures_.front().scale != deviceScale())
        devicePictures_.push_front({deviceScale(), {}});
}

namespace {
template <class Pictures> qsizetype pictureBytes(const Pictures& pictures) {
    qsizetype bytes = 0;
    for (const auto& [key, picture] : pictures)
        bytes += static_cast<qsizetype>(picture.bytes());
    return bytes;
}
} // namespace

void Canvas::forgetOlderPictures() {
    if (devicePictures_.size() < 2) return;
    qsizetype older = 0;
    for (auto it = std::next(devicePictures_.begin()); it != devicePictures_.end(); ++it) {
        older += pictureBytes(it->exact);
        if (older > kOlderPictureBytes) {
            devicePictures_.erase(it, devicePictures_.end());
            return;
        }
    }
}

std::size_t Canvas::keptScales() const {
    return static_cast<std::size_t>(std::count_if(devicePictures_.begin(), devicePictures_.end(),
                                                  [](const auto& e) { return !e.exact.empty(); }));
}

Canvas::ScalePictures* Canvas::draftScale() {
    // Scales without pictures are not kept (see reset).
    return devicePictures_.size() > 1 ? &*std::next(devicePictures_.begin()) : nullptr;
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
        const QRegion touched = std::exchange(touched_, QRegion());
        if (onRelease_) onRelease_(touched);
    }
}

QFont defaultFont() {
    // Made once: every drawing surface starts with it, and a live tick opens one a second.
    static const QFont font = [] {
        QFont f;
        f.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
                       QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL Gothic")});
        f.setPixelSize(14);
        f.setStyleHint(QFont::SansSerif);
        return f;
    }();
    return font;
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

int Hdc::liveCount() {
    return liveSurfaces;
}

Pen Hdc::selectPen(const Pen& pen) {
    return std::exchange(pen_, pen);
}
Brush Hdc::selectBrush(const Brush& brush) {
    return std::exchange(brush_, brush);
}
Rop2 Hdc::setRop2(Rop2 mode) {
    return std::exchange(rop_, mode);
}
QFont Hdc::selectFont(const QFont& font) {
    return std::exchange(font_, font);
}
QColor Hdc::setTextColor(const QColor& c) {
    return std::exchange(text_, c);
}
QColor Hdc::setBkColor(const QColor& c) {
    return std::exchange(bk_, c);
}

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

void Hdc::touch(QPainter& painter, const QRect& r, int reach) {
    const QRect wide = r.adjusted(-reach, -reach, reach, reach);
    const QTransform& t = painter.deviceTransform();
    // One pixel more than the mapped rectangle covers the rounding of a scaled painter.
    const QRect device = t.type() <= QTransform::TxTranslate
                             ? wide.translated(int(t.dx()), int(t.dy()))
                             : t.mapRect(QRectF(wide)).toAlignedRect().adjusted(-1, -1, 1, 1);
    canvas_.touch(device & canvas_.image().rect());
}

QPainter& Hdc::shapePainter(int l, int t, int r, int b) {
    QPainter& painter = p();
    applyPen(painter);
    applyBrush(painter);
    touch(painter, QRect(QPoint(l, t), QPoint(r - 1, b - 1)), penReach());
    return painter;
}

void Hdc::rectangle(int l, int t, int r, int b) {
    if (r <= l || b <= t) return;
    QPainter& painter = shapePainter(l, t, r, b);
    if (pen_.null) {
        painter.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), painter.brush());
        return;
    }
    if (canvas_.exact())
        painter.drawRect(QRect(l, t, r - l - 1, b - t - 1));
    else
        painter.drawRect(centred(l, t, r, b));
}

void Hdc::roundRect(int l, int t, int r, int b, int ew, int eh) {
    if (r <= l || b <= t) return;
    QPainter& painter = shapePainter(l, t, r, b);
    if (canvas_.exact())
        painter.drawRoundedRect(QRect(l, t, r - l - 1, b - t - 1), ew / 2.0, eh / 2.0);
    else
        painter.drawRoundedRect(centred(l, t, r, b), ew / 2.0, eh / 2.0);
}

void Hdc::ellipse(int l, int t, int r, int b) {
    if (r <= l || b <= t) return;
    QPainter& painter = shapePainter(l, t, r, b);
    if (canvas_.exact()) {
        painter.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
        return;
    }
    const QRectF shape = centred(l, t, r, b);
    const QColor outline = pen_.null ? QColor(0, 0, 0) : pen_.color;
    const QColor fill = brush_.null ? QColor(0, 0, 0) : brush_.color;
    if (rop_ != Rop2::CopyPen || !KeptShapes::suits(canvas_.image(), outline, fill)) {
        painter.drawEllipse(shape);
        return;
    }
    // Wider than the pen's reach and the rounding of the scale, so that the marker colours of
    // the first drawing stay inside it.
    const int m = penReach() + 2;
    const QRect area = painter.deviceTransform()
                           .mapRect(QRectF(QRect(QPoint(l - m, t - m), QPoint(r + m, b + m))))
                           .toAlignedRect()
                           .adjusted(-2, -2, 2, 2);
    const KeptShapes::Key key{l, t, r, b, pen_.width, !pen_.null, !brush_.null};
    canvas_.shapes_.paint(
        canvas_.image(), key, area,
        [&painter, shape](const QColor& o, const QColor& f) {
            if (painter.pen().style() != Qt::NoPen) {
                QPen pen = painter.pen();
                pen.setColor(o);
                painter.setPen(pen);
            }
            if (painter.brush().style() != Qt::NoBrush) painter.setBrush(f);
            painter.drawEllipse(shape);
        },
        outline, fill);
}

void Hdc::moveTo(int x, int y) {
    pos_ = QPoint(x, y);
}

void Hdc::lineTo(int x, int y) {
    QPainter& painter = p();
    applyPen(painter);
    if (!pen_.null && canvas_.exact())
        canvas_.touch(drawLineKept(painter, pos_, QPoint(x, y)));
    else if (!pen_.null)
        canvas_.touch(
            drawLineKept(painter, QPointF(pos_) + kPixelCentre, QPointF(x, y) + kPixelCentre));
    pos_ = QPoint(x, y);
}

void Hdc::textOut(int x, int y, const QString& text) {
    QPainter& painter = p();
    painter.setFont(font_);
    painter.setPen(text_);
    painter.setBackground(bk_);
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QFontMetrics fm(font_);
    // Glyphs may overhang the advance a little.
    touch(painter,
          QRect(x, y, fm.horizontalAdvance(text), fm.height()) |
              fm.boundingRect(text).translated(x, y + fm.ascent()),
          0);
    painter.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), bk_);
    painter.drawText(QRect(x, y, fm.horizontalAdvance(text), fm.height()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.setBackgroundMode(Qt::TransparentMode);
}

void Hdc::drawTextWrapped(int l, int t, int r, int b, const QString& text) {
    if (r <= l || b <= t) return;
    QPainter& painter = p();
    const QRect rect(QPoint(l, t), QPoint(r - 1, b - 1));
    touch(painter, rect, 0);
    painter.setClipRect(rect);
    painter.setFont(font_);
    painter.setPen(text_);
    // Qt's own wrapping breaks Japanese between any two characters; the lines are ours.
    const QFontMetricsF fm(font_, painter.device());
    const QStringList lines = breakLines(
        text, rect.width(), [&fm](QStringView s) { return fm.horizontalAdvance(s.toString()); });
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, lines.join(QLatin1Char('\n')));
    painter.setClipping(false);
}

void Hdc::bitBlt(int x, int y, const QImage& picture, const QString& name,
                 const Detailed& detailed) {
    QPainter& painter = p();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect r(QPoint(x, y), picture.size());
    if (canvas_.exact()) {
        touch(painter, r, 0);
        painter.drawImage(QPoint(x, y), picture);
        return;
    }
    const double k = canvas_.deviceScale();
    const QRect d = deviceRect(r, k);
    Canvas::DevicePictures& kept = canvas_.devicePictures_.front().exact;
    const auto key = std::make_tuple(name, x, y);
    const auto it = name.isEmpty() ? kept.end() : kept.find(key);
    auto reduced = [&](double scale) {
        if (detailed) {
            QImage device = detailed(r, scale);
            if (device.size() == deviceRect(r, scale).size()) return device;
        }
        return pictureForDevice(picture, 1, r, scale);
    };
    const RunPicture* keptPicture = nullptr;
    QImage device;
    QRect at = d; // where the device picture goes
    if (it != kept.end() && it->second.size() == d.size()) {
        keptPicture = &it->second;
    } else if (Canvas::ScalePictures* from =
                   canvas_.draft_ && !name.isEmpty() ? canvas_.draftScale() : nullptr) {
        // Every picture of a draft comes from the same scale, so that the numerals repaired
        // on the face meet it seamlessly; one not drawn there yet is reduced to it (the small
        // ones are, the face is drawn at every scale).
        RunPicture& source = from->exact[key];
        if (source.size() != deviceRect(r, from->scale).size())
            source = RunPicture(reduced(from->scale));
        const DraftSampling sampling = draftSampling(source.size(), from->scale, r, k);
        at = sampling.part;
        device = source.sampled(sampling);
    } else {
        device = reduced(k);
        if (!name.isEmpty()) kept[key] = RunPicture(device);
    }
    // Copied pixel for pixel at its device place.
    canvas_.touch(at & canvas_.image().rect());
    const QTransform layout = painter.worldTransform();
    painter.setWorldTransform(QTransform::fromScale(1.0 / canvas_.dpr(), 1.0 / canvas_.dpr()));
    if (keptPicture)
        keptPicture->draw(painter, at.topLeft());
    else
        painter.drawImage(at.topLeft(), device);
    painter.setWorldTransform(layout);
}
