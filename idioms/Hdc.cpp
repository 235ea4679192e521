/*
 * Draws in layout pixels on a borrowed QPainter. Selecting a pen, brush, raster mode, font or
 * colour only stores it; a drawing call first goes through p(), which sets the raster mode and
 * drops clipping, then puts on what it needs. The world transform set at construction carries
 * layout coordinates to the surface, and bitBlt, which replaces it off scale 1, has to put it
 * back.
 */
#include "idioms/Hdc.h"

#include "core/linebreak.h"
#include "render/PictureScaling.h"

#include <utility>

QFont defaultFont() {
    // Made once: every surface starts with it, and a live tick paints one a second.
    static const QFont font = [] {
        QFont f;
        // After the program's own, Windows' Japanese faces, for a kurun.exe without fonts\.
        f.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
                       QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL Gothic"),
                       QStringLiteral("Meiryo"), QStringLiteral("Yu Gothic"),
                       QStringLiteral("MS Gothic")});
        f.setPixelSize(14);
        f.setStyleHint(QFont::SansSerif);
        return f;
    }();
    return font;
}

namespace {
// Off scale 1, outlines and lines run through the centres of the layout pixels they name, as
// the old platform's one-pixel pen covered the pixels from left to right - 1.
const QPointF kPixelCentre(0.5, 0.5);
// The right and bottom edges are exclusive: a box from 0 to 10 gives 0.5 to 9.5, whose one-pixel
// outline covers 0 to 10.
QRectF centred(int l, int t, int r, int b) {
    return QRectF(QPointF(l, t) + kPixelCentre, QSizeF(r - l - 1, b - t - 1));
}
} // namespace

Hdc::Hdc(QPainter& painter, double scale, double dpr, QPoint origin)
    : painter_(painter), scale_(scale > 0 ? scale : 1.0), dpr_(dpr > 0 ? dpr : 1.0),
      origin_(origin), font_(defaultFont()) {
    // The origin is in device pixels, so it is divided by dpr_ and not scaled: with origin 10, dpr
    // 2 and scale 2, layout x 3 lands at 5 + 6 = 11, device pixel 22.
    layout_ = QTransform::fromTranslate(origin.x() / dpr_, origin.y() / dpr_);
    layout_.scale(scale_, scale_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setWorldTransform(layout_);
}

// Returns the pen it replaces, so that the caller can put it back.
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
    QPainter& painter = painter_;
    painter.setClipping(false);
    // Set again at each call, because bitBlt leaves the painter in Source mode.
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
    const double width = pen_.width <= 1 ? (deviceScale() <= 1.0 ? 0.0 : 1.0) : pen_.width;
    // At a deviceScale() of 0.5 a 1-pixel pen gets width 0, Qt's cosmetic pen; at 2 it gets width
    // 1 and grows with the transform.
    painter.setPen(QPen(pen_.color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void Hdc::applyBrush(QPainter& painter) const {
    painter.setBrush(brush_.null ? QBrush(Qt::NoBrush) : QBrush(brush_.color));
}

QPainter& Hdc::shapePainter() {
    QPainter& painter = p();
    applyPen(painter);
    applyBrush(painter);
    return painter;
}

void Hdc::rectangle(int l, int t, int r, int b) {
    if (r <= l || b <= t) return;
    QPainter& painter = shapePainter();
    if (pen_.null) {
        // With no outline to cover the last column and row, the fill must take the whole box; the
        // reduced size used below would leave them bare.
        painter.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), painter.brush());
        return;
    }
    // The outline reaches one pixel past the size given: a box from 0 to 10 passes 9 and covers
    // pixels 0 to 9.
    if (exact())
        painter.drawRect(QRect(l, t, r - l - 1, b - t - 1));
    else
        painter.drawRect(centred(l, t, r, b));
}

void Hdc::roundRect(int l, int t, int r, int b, int ew, int eh) {
    if (r <= l || b <= t) return;
    QPainter& painter = shapePainter();
    if (exact())
        painter.drawRoundedRect(QRect(l, t, r - l - 1, b - t - 1), ew / 2.0, eh / 2.0);
    else
        painter.drawRoundedRect(centred(l, t, r, b), ew / 2.0, eh / 2.0);
}

void Hdc::ellipse(int l, int t, int r, int b) {
    if (r <= l || b <= t) return;
    QPainter& painter = shapePainter();
    if (exact())
        painter.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
    else
        painter.drawEllipse(centred(l, t, r, b));
}

void Hdc::moveTo(int x, int y) {
    pos_ = QPoint(x, y);
}

void Hdc::lineTo(int x, int y) {
    QPainter& painter = p();
    applyPen(painter);
    if (!pen_.null && exact())
        painter.drawLine(pos_, QPoint(x, y));
    else if (!pen_.null)
        painter.drawLine(QPointF(pos_) + kPixelCentre, QPointF(x, y) + kPixelCentre);
    // Moves on even with a null pen, so the next line starts from the right point.
    pos_ = QPoint(x, y);
}

void Hdc::textOut(int x, int y, const QString& text) {
    QPainter& painter = p();
    painter.setFont(font_);
    painter.setPen(text_);
    painter.setBackground(bk_);
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QFontMetrics fm(font_);
    const QRect box(x, y, fm.horizontalAdvance(text), fm.height());
    painter.fillRect(box, bk_);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    // p() does not reset this mode; left opaque, it would paint a background behind
    // drawTextWrapped's text.
    painter.setBackgroundMode(Qt::TransparentMode);
}

void Hdc::drawTextWrapped(int l, int t, int r, int b, const QString& text) {
    if (r <= l || b <= t) return;
    QPainter& painter = p();
    const QRect rect(QPoint(l, t), QPoint(r - 1, b - 1));
    // Lines that do not fit are cut at the box's edge.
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

void Hdc::bitBlt(int x, int y, const QImage& picture, const QImage* device) {
    QPainter& painter = p();
    // Pictures ignore the selected raster mode: their pixels replace what is there, even under
    // Rop2::Not.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect r(QPoint(x, y), picture.size());
    if (exact()) {
        painter.drawImage(QPoint(x, y), picture);
        return;
    }
    const double k = deviceScale();
    const QRect d = deviceRect(r, k);
    // The caller's device picture is taken only if its size matches the device rectangle;
    // otherwise the picture is scaled here.
    const QImage made = device && device->size() == d.size() ? QImage()
                                                               : pictureForDevice(picture, 1, r, k);
    // Copied pixel for pixel at its device place.
    painter.setWorldTransform(QTransform::fromScale(1.0 / dpr_, 1.0 / dpr_));
    // One unit is now one device pixel and layout_'s translation is gone, so the origin is added
    // by hand.
    painter.drawImage(origin_ + d.topLeft(), made.isNull() ? *device : made);
    // p() leaves the transform alone, so without this later shapes would be placed in device
    // pixels.
    painter.setWorldTransform(layout_);
}
