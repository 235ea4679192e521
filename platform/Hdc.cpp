#include "platform/Hdc.h"

#include <utility>

Canvas::Canvas(QSize size) { reset(size); }

Canvas::~Canvas() {
    if (painter_ && painter_->isActive()) painter_->end();
}

bool Canvas::reset(QSize size) {
    if (depth_ > 0) return false;
    image_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image_.fill(Qt::white);
    return true;
}

QPainter* Canvas::acquire() {
    if (depth_++ == 0) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, true);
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
}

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
    // Wide pens have round ends, as the hands need; a 1-pixel pen is cosmetic.
    QPen qp(pen_.color, pen_.width <= 1 ? 0 : pen_.width, Qt::SolidLine, Qt::RoundCap,
            Qt::RoundJoin);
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
    painter.drawRect(QRect(l, t, r - l - 1, b - t - 1));
}

void Hdc::roundRect(int l, int t, int r, int b, int ew, int eh) {
    if (r <= l || b <= t) return;
    QPainter& painter = p();
    applyPen(painter);
    applyBrush(painter);
    painter.drawRoundedRect(QRect(l, t, r - l - 1, b - t - 1), ew / 2.0, eh / 2.0);
}

void Hdc::ellipse(int l, int t, int r, int b) {
    if (r <= l || b <= t) return;
    QPainter& painter = p();
    applyPen(painter);
    applyBrush(painter);
    painter.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
}

void Hdc::moveTo(int x, int y) { pos_ = QPoint(x, y); }

void Hdc::lineTo(int x, int y) {
    QPainter& painter = p();
    applyPen(painter);
    painter.drawLine(pos_, QPoint(x, y));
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

void Hdc::bitBlt(int x, int y, const QImage& picture) {
    QPainter& painter = p();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), picture);
}
