#include "platform/Lines.h"

#include <QPaintDevice>
#include <QTransform>
#include <cmath>

QRect lineDeviceBounds(const QPainter& p, QPoint a, QPoint b) {
    const QTransform t = p.deviceTransform();
    const QRectF line = t.mapRect(QRectF(QPointF(a), QPointF(b)).normalized());
    // A pen reaches half its width beyond the line (round caps included); one more pixel
    // covers rounding.
    const qreal w = p.pen().widthF();
    const qreal reach = (w <= 1 ? 1 : t.mapRect(QRectF(0, 0, w, w)).width() / 2) + 1;
    return line.adjusted(-reach, -reach, reach, reach).toAlignedRect();
}

void drawLineInBands(QPainter& p, QPoint a, QPoint b) {
    const QRect box = lineDeviceBounds(p, a, b);
    // A wide pen fills one span a row; a cosmetic line lying flat gives one span a pixel, so it
    // is cut into columns instead.
    const bool columns = p.pen().widthF() <= 1 && box.width() > box.height();
    const int extent = columns ? box.width() : box.height();
    p.setClipping(false);
    if (extent <= kLineBand) {
        p.drawLine(a, b);
        return;
    }
    const QTransform world = p.worldTransform();
    // Bands are set in device pixels: undo the device's pixel ratio, which the painter
    // applies below the world transform.
    const qreal dpr = p.device() ? p.device()->devicePixelRatio() : 1.0;
    const QTransform toDevice = QTransform::fromScale(1 / dpr, 1 / dpr);
    for (int at = columns ? box.left() : box.top(); at < (columns ? box.right() : box.bottom()) + 1;
         at += kLineBand) {
        const QRect band = columns ? QRect(at, box.top(), kLineBand, box.height())
                                   : QRect(box.left(), at, box.width(), kLineBand);
        p.setWorldTransform(toDevice);
        p.setClipRect(band);
        p.setWorldTransform(world);
        p.drawLine(a, b);
    }
    p.setClipping(false);
}
