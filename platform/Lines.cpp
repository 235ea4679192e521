#include "platform/Lines.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <QPaintDevice>
#include <QTransform>
#include <cmath>
#include <map>
#include <tuple>
#include <type_traits>
#include <vector>

template <class Point> QRect lineDeviceBounds(const QPainter& p, Point a, Point b) {
    const QTransform t = p.deviceTransform();
    const QRectF line = t.mapRect(QRectF(QPointF(a), QPointF(b)).normalized());
    // A pen reaches half its width beyond the line (round caps included); one more pixel
    // covers rounding.
    const qreal w = p.pen().widthF();
    const qreal reach = (w <= 1 ? 1 : t.mapRect(QRectF(0, 0, w, w)).width() / 2) + 1;
    return line.adjusted(-reach, -reach, reach, reach).toAlignedRect();
}

template <class Point> void drawLineInBands(QPainter& p, Point a, Point b) {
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

namespace {

struct Run {
    int y, x, len;
};

struct LinePixels {
    QRect bounds;  // device pixels of the runs
    QRegion shape; // the same, as the boxes of the runs of each band of rows
    std::vector<Run> runs;
};

using LineKey =
    std::tuple<qreal, qreal, qreal, qreal, qreal, qreal, qreal, qreal, qreal, qreal, qreal, bool>;

// The lines' pixels by line, pen width and device transform. A handful of lines are
// inverted again and again (the second hand); the rest come and go, so the store is simply
// emptied when it is full.
std::map<LineKey, LinePixels>& store() {
    static std::map<LineKey, LinePixels> lines;
    return lines;
}
constexpr std::size_t kStoreSize = 128;

// Draws the line in bands onto a blank mask of its device box, with the device transform
// moved by whole pixels, and reads back the runs of drawn pixels. The mask has a byte a pixel,
// so empty stretches are skipped eight pixels at a time.
template <class Point> LinePixels findPixels(const QPainter& p, Point a, Point b) {
    const QRect box = lineDeviceBounds(p, a, b);
    QImage mask(box.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter q(&mask);
        q.setRenderHint(QPainter::Antialiasing, false);
        q.setWorldTransform(p.deviceTransform() * QTransform::fromTranslate(-box.left(), -box.top()));
        QPen pen = p.pen();
        pen.setColor(Qt::black);
        q.setPen(pen);
        drawLineInBands(q, a, b);
    }
    LinePixels found;
    std::vector<QRect> bands((mask.height() + kLineBand - 1) / kLineBand);
    const int width = mask.width();
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < width;) {
            if (x + 8 <= width) {
                uint64_t eight;
                std::memcpy(&eight, row + x, sizeof eight);
                if (eight == 0) {
                    x += 8;
                    continue;
                }
            }
            if (row[x] == 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && row[end] != 0) ++end;
            found.runs.push_back({y + box.top(), x + box.left(), end - x});
            bands[y / kLineBand] |= QRect(x + box.left(), y + box.top(), end - x, 1);
            x = end;
        }
    }
    for (const QRect& band : bands) {
        found.bounds |= band;
        if (!band.isEmpty()) found.shape += band;
    }
    return found;
}

} // namespace

template <class Point> QRegion invertLine(QPainter& p, Point a, Point b) {
    auto* image = dynamic_cast<QImage*>(p.device());
    const QPen pen = p.pen();
    if (!image || image->format() != QImage::Format_RGB32 || p.hasClipping() ||
        p.compositionMode() != QPainter::RasterOp_NotDestination || pen.style() != Qt::SolidLine ||
        pen.isCosmetic() || pen.widthF() <= 1 ||
        p.testRenderHint(QPainter::Antialiasing)) {
        drawLineInBands(p, a, b);
        return QRegion(lineDeviceBounds(p, a, b));
    }
    const QTransform t = p.deviceTransform();
    const LineKey key{qreal(a.x()), qreal(a.y()), qreal(b.x()), qreal(b.y()), pen.widthF(),
                      t.m11(),      t.m12(),      t.m21(),      t.m22(),      t.dx(),
                      t.dy(),       std::is_same_v<Point, QPoint>};
    auto& lines = store();
    auto it = lines.find(key);
    if (it == lines.end()) {
        if (lines.size() >= kStoreSize) lines.clear();
        it = lines.emplace(key, findPixels(p, a, b)).first;
    }
    // The painter writes straight into the image's pixels too; they are not shared while it
    // is active, so writing them here needs no detach.
    const QRect inside = image->rect();
    auto* bits = reinterpret_cast<QRgb*>(const_cast<uchar*>(image->constBits()));
    const qsizetype stride = image->bytesPerLine() / 4;
    const LinePixels& line = it->second;
    const bool within = inside.contains(line.bounds);
    for (const Run& r : line.runs) {
        int from = r.x, to = r.x + r.len;
        if (!within) {
            if (r.y < 0 || r.y >= inside.height()) continue;
            from = std::max(from, 0);
            to = std::min(to, inside.width());
        }
        QRgb* px = bits + r.y * stride;
        for (int x = from; x < to; ++x) px[x] = ~px[x] | 0xFF000000u;
    }
    return within ? line.shape : line.shape & inside;
}

template QRect lineDeviceBounds(const QPainter&, QPoint, QPoint);
template QRect lineDeviceBounds(const QPainter&, QPointF, QPointF);
template void drawLineInBands(QPainter&, QPoint, QPoint);
template void drawLineInBands(QPainter&, QPointF, QPointF);
template QRegion invertLine(QPainter&, QPoint, QPoint);
template QRegion invertLine(QPainter&, QPointF, QPointF);
