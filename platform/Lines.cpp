#include "platform/Lines.h"

#include <QImage>
#include <QPaintDevice>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// Rows of the device per box of a kept line's shape: the boxes of a slanting line hold some
// three times its pixels, not ten times as a band's box would, at a 4K screen's scale, for the
// screen to be sent; more of them would cost more in rectangles than they save in pixels.
constexpr int kShapeRows = kLineBand / 4;

// Four pixels in one vector register (GCC's and Clang's vector extension).
typedef std::uint32_t FourPixels __attribute__((vector_size(16)));

struct Run {
    int y, x, len;
};

struct LinePixels {
    QRect bounds;  // device pixels of the runs
    QRegion shape; // the same, as boxes of the runs of kShapeRows rows or more
    std::vector<Run> runs;
    std::uint64_t used = 0; // when last drawn
};

using LineKey =
    std::tuple<qreal, qreal, qreal, qreal, qreal, qreal, qreal, qreal, qreal, qreal, qreal, bool>;

// The lines' pixels by line, pen width and device transform. A handful of lines are drawn
// again and again (the second hand at its sixty places, each twice a minute; the other hands
// taken off where they were drawn); the rest come and go.
struct Store {
    std::map<LineKey, LinePixels> lines;
    std::uint64_t uses = 0;
    // Lets go of the lines not drawn lately, or of all if every one was.
    void forgetOld() {
        const std::size_t before = lines.size();
        std::erase_if(lines, [this](const auto& e) { return e.second.used + kRecentUses < uses; });
        if (lines.size() == before) lines.clear();
    }
    // More than a minute of the live clock: 120 uses of the second hand and a few of the
    // others, so that its sixty places stay while other lines come and go.
    static constexpr std::uint64_t kRecentUses = 150;
};
Store& store() {
    static Store kept;
    return kept;
}
// At most some 10 KiB each for a hand across a 4K screen.
constexpr std::size_t kStoreSize = 192;

// The columns of device row `y` that a line from `a` to `b` (device points) with a pen `reach`
// device pixels wide on each side can fill: a pixel is filled only if its centre lies within
// the pen's half width of the line (its round caps included), so the centres within `reach`
// of the points of the line within `reach` of the row's centre hold them all.
std::pair<int, int> rowColumns(QPointF a, QPointF b, int y, qreal reach) {
    const qreal cy = y + 0.5;
    qreal from = 0, to = 1;
    const qreal dy = b.y() - a.y();
    if (std::abs(dy) < 1e-9) {
        if (std::abs(a.y() - cy) > reach) return {1, 0};
    } else {
        from = (cy - reach - a.y()) / dy;
        to = (cy + reach - a.y()) / dy;
        if (from > to) std::swap(from, to);
        from = std::max<qreal>(from, 0);
        to = std::min<qreal>(to, 1);
        if (from > to) return {1, 0};
    }
    const qreal x0 = a.x() + from * (b.x() - a.x()), x1 = a.x() + to * (b.x() - a.x());
    return {static_cast<int>(std::floor(std::min(x0, x1) - reach - 0.5)),
            static_cast<int>(std::ceil(std::max(x0, x1) + reach))};
}

// Draws the line band by band onto a blank mask as wide as its device box and one band high,
// with the device transform moved by whole pixels, and reads back the runs of drawn pixels.
// The mask being the band, the raster engine fills only the band's rows, each band below the
// thread pool's threshold, and it leaves the caps of the other bands unflattened (a curve wholly
// outside the device becomes its chord, which changes no pixel inside it). Only the columns each
// row can hold are read.
template <class Point> LinePixels findPixels(const QPainter& p, Point a, Point b) {
    const QRect box = lineDeviceBounds(p, a, b);
    const QTransform t = p.deviceTransform();
    const qreal w = p.pen().widthF();
    // Half the pen, flattening and fixed-point rounding included, with room to spare.
    const qreal reach = t.mapRect(QRectF(0, 0, w, w)).width() / 2 + 2;
    const QPointF da = t.map(QPointF(a)), db = t.map(QPointF(b));
    QImage mask(box.width(), std::min(kLineBand, box.height()), QImage::Format_Alpha8);
    // Blank once: each band's columns are blanked again as they are read.
    mask.fill(0);
    uchar* const bits = mask.bits();
    const qsizetype stride = mask.bytesPerLine();
    QPen pen = p.pen();
    pen.setColor(Qt::black);
    // One painter for every band: only its transform moves.
    QPainter q(&mask);
    q.setRenderHint(QPainter::Antialiasing, false);
    q.setPen(pen);
    LinePixels found;
    std::vector<QRect> boxes;
    for (int top = box.top(); top <= box.bottom(); top += kLineBand) {
        q.setWorldTransform(t * QTransform::fromTranslate(-box.left(), -top));
        q.drawLine(a, b);
        int left = INT_MAX, right = INT_MIN, first = INT_MAX, last = INT_MIN;
        const auto addBox = [&] {
            if (left > right) return;
            const QRect part(QPoint(left, first), QPoint(right, last));
            found.bounds |= part;
            // A box that adds little to the one above joins it: a steep hand goes to the screen
            // as one strip, a slanting one as many small boxes.
            const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
            if (!boxes.empty() && boxes.back().bottom() + 1 == part.top() &&
                4 * area(boxes.back() | part) <= 5 * (area(boxes.back()) + area(part)))
                boxes.back() |= part;
            else
                boxes.push_back(part);
            left = first = INT_MAX;
            right = last = INT_MIN;
        };
        const int rows = std::min(top + mask.height(), box.bottom() + 1);
        for (int y = top; y < rows; ++y) {
            if ((y - top) % kShapeRows == 0) addBox();
            auto [from, to] = rowColumns(da, db, y, reach);
            from = std::max(from, box.left()) - box.left();
            to = std::min(to, box.right()) - box.left();
            uchar* row = bits + (y - top) * stride;
            for (int x = from; x <= to;) {
                if (row[x] == 0) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end <= to && row[end] != 0)
                    ++end;
                found.runs.push_back({y, x + box.left(), end - x});
                left = std::min(left, x + box.left());
                right = std::max(right, end - 1 + box.left());
                first = std::min(first, y);
                last = std::max(last, y);
                x = end;
            }
            if (from <= to) std::memset(row + from, 0, static_cast<size_t>(to - from + 1));
        }
        addBox();
    }
    for (const QRect& r : boxes)
        found.shape += r;
    return found;
}

} // namespace

template <class Point> QRegion drawLineKept(QPainter& p, Point a, Point b) {
    auto* image = dynamic_cast<QImage*>(p.device());
    const QPen pen = p.pen();
    const bool invert = p.compositionMode() == QPainter::RasterOp_NotDestination;
    // An opaque plain colour (one of 8-bit red, green and blue, which QColor compares by its
    // model too), drawn over or in place of the pixels, sets each pixel it covers.
    const bool opaque = (p.compositionMode() == QPainter::CompositionMode_SourceOver ||
                         p.compositionMode() == QPainter::CompositionMode_Source) &&
                        QColor::fromRgba(pen.color().rgba()) == pen.color() &&
                        pen.color().alpha() == 255 && p.opacity() == 1.0;
    if (!image || image->format() != QImage::Format_RGB32 || p.hasClipping() ||
        !(invert || opaque) || pen.style() != Qt::SolidLine ||
        pen.brush().style() != Qt::SolidPattern || pen.isCosmetic() || pen.widthF() <= 1 ||
        p.testRenderHint(QPainter::Antialiasing) ||
        (!invert && lineDeviceBounds(p, a, b).height() <= kLineBand)) {
        // A line in a colour within one band is drawn in one fill, cheaper than finding it.
        drawLineInBands(p, a, b);
        return QRegion(lineDeviceBounds(p, a, b));
    }
    const QTransform t = p.deviceTransform();
    const LineKey key{qreal(a.x()), qreal(a.y()), qreal(b.x()), qreal(b.y()),
                      pen.widthF(), t.m11(),      t.m12(),      t.m21(),
                      t.m22(),      t.dx(),       t.dy(),       std::is_same_v<Point, QPoint>};
    Store& kept = store();
    auto it = kept.lines.find(key);
    if (it == kept.lines.end()) {
        if (kept.lines.size() >= kStoreSize) kept.forgetOld();
        it = kept.lines.emplace(key, findPixels(p, a, b)).first;
    }
    it->second.used = ++kept.uses;
    // The painter writes straight into the image's pixels too; they are not shared while it
    // is active, so writing them here needs no detach.
    const QRect inside = image->rect();
    auto* bits = reinterpret_cast<QRgb*>(const_cast<uchar*>(image->constBits()));
    const qsizetype stride = image->bytesPerLine() / 4;
    const LinePixels& line = it->second;
    const bool within = inside.contains(line.bounds);
    const QRgb colour = pen.color().rgb() | 0xFF000000u;
    for (const Run& r : line.runs) {
        int from = r.x, to = r.x + r.len;
        if (!within) {
            if (r.y < 0 || r.y >= inside.height()) continue;
            from = std::max(from, 0);
            to = std::min(to, inside.width());
            if (from >= to) continue;
        }
        QRgb* row = bits + r.y * stride;
        if (!invert) {
            std::fill(row + from, row + to, colour);
            continue;
        }
        // Four pixels at a time: a long hand at a large scale inverts some ten thousand.
        auto* px = reinterpret_cast<uchar*>(row + from);
        int n = to - from;
        for (; n >= 4; n -= 4, px += sizeof(FourPixels)) {
            FourPixels four;
            std::memcpy(&four, px, sizeof four);
            four = ~four | 0xFF000000u;
            std::memcpy(px, &four, sizeof four);
        }
        for (; n > 0; --n, px += sizeof(QRgb)) {
            QRgb one;
            std::memcpy(&one, px, sizeof one);
            one = ~one | 0xFF000000u;
            std::memcpy(px, &one, sizeof one);
        }
    }
    return within ? line.shape : line.shape & inside;
}

template QRect lineDeviceBounds(const QPainter&, QPoint, QPoint);
template QRect lineDeviceBounds(const QPainter&, QPointF, QPointF);
template void drawLineInBands(QPainter&, QPoint, QPoint);
template void drawLineInBands(QPainter&, QPointF, QPointF);
template QRegion drawLineKept(QPainter&, QPoint, QPoint);
template QRegion drawLineKept(QPainter&, QPointF, QPointF);
