#include "render/facedrawing.h"

#include "render/PictureScaling.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

namespace drawing {
namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGreen = qRgb(0, 128, 0); // around the dial
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kGray = qRgb(128, 128, 128);

// Device rows of the face drawn at a time.
constexpr int kBandRows = 64;

// The dial's centre, the black rim's edges and where the hour marks begin (the innermost
// black), in the face's pixels.
const QPointF kCentre(180.5, 180.5);
constexpr double kRim = 180.5;
constexpr double kRimInside = 176.5;
constexpr double kInnerMarks = 169.5;
// Within kInnerMarks less this margin the face is white, on the rim within it black, beyond
// kRim plus it the ground: a layout pixel, at least eight sub-pixels at any scale, far more
// than the rasterizer's rounding.
constexpr double kFlatMargin = 1.0;

bool isGrey(QRgb c) {
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
}

QRgb nearestGrey(int v) {
    if (v < 64) return kBlack;
    if (v < 160) return kGray;
    if (v < 224) return kSilver;
    return kWhite;
}

QRgb nearestInPalette(QRgb c) {
    static const QVector<QRgb> colours = palette();
    QRgb best = kBlack;
    int bestD = INT32_MAX;
    for (QRgb p : colours) {
        const int dr = qRed(c) - qRed(p), dg = qGreen(c) - qGreen(p), db = qBlue(c) - qBlue(p);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = p;
        }
    }
    return best;
}

// The palette colour of a pixel of one colour throughout, kept for the last colour asked.
class SolidReduction {
public:
    QRgb operator()(QRgb c) {
        if (!any_ || c != colour_) {
            any_ = true;
            colour_ = c;
            reduced_ = isGrey(c) ? nearestGrey(qRed(c)) : nearestInPalette(c);
        }
        return reduced_;
    }

private:
    bool any_ = false;
    QRgb colour_ = 0, reduced_ = 0;
};

constexpr QRgb kOpaque = 0xFF000000u;

// The palette colour of a pixel whose sub-pixels (ss x ss from column `at` of the rows `sub`)
// are not all one colour: black-on-white edges get a grey of their mean, other edges the
// colour that covers most of the pixel, ties going to the lowest colour value.
struct Tally {
    QRgb colour;
    int count;
};
QRgb mixedReduction(const QRgb* const* sub, int at, int ss, std::vector<Tally>& tally) {
    tally.clear();
    bool grey = true;
    int sum = 0;
    for (int j = 0; j < ss; ++j) {
        for (int i = 0; i < ss; ++i) {
            const QRgb c = sub[j][at + i] | kOpaque;
            grey = grey && isGrey(c);
            sum += qRed(c);
            auto t = tally.begin();
            while (t != tally.end() && t->colour != c)
                ++t;
            if (t == tally.end())
                tally.push_back({c, 1});
            else
                ++t->count;
        }
    }
    if (grey) return nearestGrey(sum / (ss * ss));
    auto best = tally.begin();
    for (auto t = tally.begin(); t != tally.end(); ++t)
        if (t->count > best->count || (t->count == best->count && t->colour < best->colour))
            best = t;
    return nearestInPalette(best->colour);
}

// Reduces rows of a layer drawn at `ss` sub-pixels per pixel, a span of a row at a time.
class Reducer {
public:
    Reducer(const QImage& layer, int ss) : layer_(layer), ss_(ss), sub_(static_cast<size_t>(ss)) {
        tally_.reserve(static_cast<size_t>(ss * ss));
    }
    // The palette colour of a pixel of one colour `c` throughout.
    QRgb solid(QRgb c) { return solid_(c | kOpaque); }
    // Pixels [from, to) of row `y` of the layer into `line`.
    void reduce(int y, int from, int to, QRgb* line);

private:
    const QImage& layer_;
    const int ss_;
    std::vector<const QRgb*> sub_;
    std::vector<Tally> tally_;
    SolidReduction solid_;
    int row_ = -1;
};

void Reducer::reduce(int y, int from, int to, QRgb* line) {
    const int ss = ss_;
    if (y != row_) {
        row_ = y;
        for (int j = 0; j < ss; ++j)
            sub_[size_t(j)] = reinterpret_cast<const QRgb*>(layer_.constScanLine(y * ss + j));
    }
    const QRgb* const* sub = sub_.data();
    // Runs of one colour, most of any picture, are found with whole-word comparisons.
    auto isSolid = [&](int x, QRgb first) {
        const int at = x * ss;
        if (ss == 2) {
            // The common case off scale 1: two pairs of sub-pixels, a word each.
            const uint64_t pair = first | (uint64_t(first) << 32);
            constexpr uint64_t kColour = 0x00FFFFFF00FFFFFFull;
            uint64_t a, b;
            std::memcpy(&a, sub[0] + at, sizeof a);
            std::memcpy(&b, sub[1] + at, sizeof b);
            return (((a ^ pair) | (b ^ pair)) & kColour) == 0;
        }
        for (int j = 0; j < ss; ++j)
            for (int i = 0; i < ss; ++i)
                if ((sub[j][at + i] | kOpaque) != first) return false;
        return true;
    };
    int x = from;
    while (x < to) {
        const QRgb first = sub[0][x * ss] | kOpaque;
        if (!isSolid(x, first)) {
            line[x] = mixedReduction(sub, x * ss, ss, tally_);
            ++x;
            continue;
        }
        const QRgb reduced = solid_(first);
        line[x++] = reduced;
        while (x < to && isSolid(x, first))
            line[x++] = reduced;
    }
}

// Centre of dial numeral `num` on the face, computed as the program places its numerals.
QPoint numeralCentre(int num) {
    double a = num == 12 ? 0.0 : num * 0.5235987756;
    if (a > 3.14159265359) a = a - 6.28318530718;
    return QPoint(static_cast<int>(std::sin(a) * 150.0 + 190.0),
                  static_cast<int>(190.0 - std::cos(a) * 150.0)) -
           QPoint(10, 10);
}

// The sixty marks round the dial, in the face's pixels.
std::vector<QPainterPath> marks() {
    std::vector<QPainterPath> out;
    for (int i = 0; i < 60; ++i) {
        const double a = i * 6.0 * M_PI / 180.0;
        const bool hour = i % 5 == 0;
        const double from = hour ? kInnerMarks : 172.5;
        const double width = hour ? 5.0 : 2.0;
        QPainterPath bar;
        const QPointF n(std::cos(a) * width / 2, std::sin(a) * width / 2);
        const QPointF p0 = polar(kCentre, from, a), p1 = polar(kCentre, 178.0, a);
        bar.moveTo(p0 + n);
        bar.lineTo(p1 + n);
        bar.lineTo(p1 - n);
        bar.lineTo(p0 - n);
        bar.closeSubpath();
        out.push_back(bar);
    }
    return out;
}

// The face's shapes, in its own pixels; those wholly outside `visible` (the part being drawn,
// with a margin) are left out, as they would draw nothing.
void drawFace(QPainter& p, const std::vector<QPainterPath>& marks, const QRectF& visible,
              bool numeralGround) {
    const QPointF c = kCentre;
    p.setBrush(QColor(kBlack));
    p.drawPath(disc(c, kRim));
    p.setBrush(QColor(kWhite));
    p.drawPath(disc(c, kRimInside));
    p.setBrush(QColor(kBlack));
    for (const QPainterPath& bar : marks)
        if (bar.controlPointRect().intersects(visible)) p.drawPath(bar);
    if (numeralGround) {
        p.setBrush(QColor(kWhite));
        for (int num = 1; num <= 12; ++num) {
            QRect box;
            for (const Digit& d : numeralDigits(num))
                box |= d.box;
            box.adjust(-2, -2, 2, 2);
            if (QRectF(box).intersects(visible)) p.drawRect(box);
        }
    }
}

// A device row of the face (layout rectangle `r`, device rectangle `d` at scale `k`) in
// spans: those whose pixels are known without looking at their sub-pixels (the ground, the
// dial's white, the rim's black), most of the face, and between them those to reduce, where
// `colour` is 0. Spans from left to right, covering the row.
struct Span {
    int from, to;
    QRgb colour;
};
void rowSpans(const QRect& r, const QRect& d, double k, int row, std::vector<Span>& spans) {
    spans.clear();
    const int n = d.width();
    // The row's extent in the face's pixels, from the dial's centre.
    const double y0 = (d.y() + row) / k - r.y() - kCentre.y();
    const double y1 = (d.y() + row + 1) / k - r.y() - kCentre.y();
    const double nearest = y0 <= 0 && y1 >= 0 ? 0 : std::min(std::abs(y0), std::abs(y1));
    const double farthest = std::max(std::abs(y0), std::abs(y1));
    // The device columns (from d's left) whose pixels lie wholly within the ring of radii
    // [inner, outer] about the centre (inner 0: the disc), on each side from the centre.
    int at = 0;
    auto add = [&](int from, int to, QRgb colour) {
        from = std::clamp(from, at, n);
        to = std::clamp(to, from, n);
        if (from > at) spans.push_back({at, from, 0});
        if (to > from) spans.push_back({from, to, colour});
        at = to;
    };
    auto column = [&](double x) { return (x + kCentre.x() + r.x()) * k - d.x(); };
    auto halfWidth = [](double radius, double dy) {
        return dy < radius ? std::sqrt(radius * radius - dy * dy) : -1.0;
    };
    const double ground = halfWidth(kRim + kFlatMargin, nearest);
    if (ground < 0) {
        spans.push_back({0, n, kGreen});
        return;
    }
    // Left to right: ground, rim, white, rim, ground; a ring's half lies between its outer
    // half-width at the farthest y and its inner one at the nearest.
    const double rimOut = halfWidth(kRim - kFlatMargin, farthest);
    const double rimIn = halfWidth(kRimInside + kFlatMargin, nearest);
    const double white = halfWidth(kInnerMarks - kFlatMargin, farthest);
    add(0, static_cast<int>(std::floor(column(-ground))), kGreen);
    if (rimOut >= 0)
        add(static_cast<int>(std::ceil(column(-rimOut))),
            static_cast<int>(std::floor(column(rimIn >= 0 ? -rimIn : 0))), kBlack);
    if (white >= 0)
        add(static_cast<int>(std::ceil(column(-white))),
            static_cast<int>(std::floor(column(white))), kWhite);
    if (rimOut >= 0)
        add(static_cast<int>(std::ceil(column(rimIn >= 0 ? rimIn : 0))),
            static_cast<int>(std::floor(column(rimOut))), kBlack);
    add(static_cast<int>(std::ceil(column(ground))), n, kGreen);
    if (at < n) spans.push_back({at, n, 0});
}

// The minute numerals' digits: centre lines stroked with round ends, in the face's pixels.
// An ink box of kDigitW x kDigitH a digit, kDigitGap between the two of a numeral.
constexpr double kDigitH = 12.0;
constexpr double kDigitW = 7.0;
constexpr double kDigitGap = 1.5;
constexpr double kDigitStroke = 2.0;
// A numeral's centre lies on its minute's ray, this far from the dial's centre, where the hour
// hand (120 long) does not reach over it, or nearer where it would come within kNumeralClear
// pixels of an hour numeral's box.
constexpr double kMinuteNumeralRadius = 127.0;
constexpr int kNumeralClear = 3;

// The centre line of digit `digit` (0-5, the digits of 5 ... 55) in the ink box at (x, y).
QPainterPath digitLine(int digit, double x, double y) {
    const double a = kDigitStroke / 2;
    const double l = x + a, r = x + kDigitW - a, t = y + a, b = y + kDigitH - a;
    const double w = r - l, mid = (l + r) / 2;
    QPainterPath p;
    switch (digit) {
    case 0:
        p.addEllipse(QRectF(l, t, w, b - t));
        break;
    case 1: {
        const double stem = mid + w * 0.12;
        p.moveTo(l + w * 0.12, t + (b - t) * 0.2);
        p.lineTo(stem, t);
        p.lineTo(stem, b);
        break;
    }
    case 2: {
        const QRectF bowl(l, t, w, w);
        p.arcMoveTo(bowl, 165);
        p.arcTo(bowl, 165, -200);
        p.lineTo(l, b);
        p.lineTo(r, b);
        break;
    }
    case 3: {
        const double upper = w * 0.46, lower = w * 0.5;
        const QRectF top(mid - upper, t, 2 * upper, 2 * upper);
        const QRectF bottom(mid - lower, b - 2 * lower, 2 * lower, 2 * lower);
        p.arcMoveTo(top, 155);
        p.arcTo(top, 155, -245);
        p.arcTo(bottom, 90, -300);
        break;
    }
    case 4: {
        const double stem = l + w * 0.72, bar = t + (b - t) * 0.68;
        p.moveTo(stem, b);
        p.lineTo(stem, t);
        p.lineTo(l, bar);
        p.lineTo(r, bar);
        break;
    }
    case 5: {
        const double radius = w * 0.52;
        const QRectF bowl(mid - radius, b - 2 * radius, 2 * radius, 2 * radius);
        p.moveTo(r, t);
        p.lineTo(l + w * 0.06, t);
        p.lineTo(l, t + (b - t) * 0.45);
        p.arcTo(bowl, 125, -280);
        break;
    }
    default:
        break;
    }
    return p;
}

// The top-left corner of minute numeral `minute`'s ink, on whole pixels of the face so that
// its upright strokes keep one width at scale 1.
QPointF minuteNumeralInk(int minute) {
    const double width = minute < 10 ? kDigitW : 2 * kDigitW + kDigitGap;
    std::vector<QRect> hours;
    for (int num = 1; num <= 12; ++num)
        for (const Digit& d : numeralDigits(num))
            hours.push_back(d.box.adjusted(-kNumeralClear, -kNumeralClear, kNumeralClear,
                                           kNumeralClear));
    QPointF at;
    for (double radius = kMinuteNumeralRadius; radius > 0; radius -= 0.5) {
        const QPointF c = polar(kCentre, radius, minute * M_PI / 30.0);
        at = QPointF(std::round(c.x() - width / 2), std::round(c.y() - kDigitH / 2));
        const QRectF ink(at, QSizeF(width, kDigitH));
        if (std::none_of(hours.begin(), hours.end(),
                         [&ink](const QRect& h) { return QRectF(h).intersects(ink); }))
            break;
    }
    return at;
}

} // namespace

QRect minuteNumeralBox(int minute) {
    const double width = minute < 10 ? kDigitW : 2 * kDigitW + kDigitGap;
    const QPointF at = minuteNumeralInk(minute);
    return QRect(QPoint(static_cast<int>(std::floor(at.x())) - 1,
                        static_cast<int>(std::floor(at.y())) - 1),
                 QPoint(static_cast<int>(std::ceil(at.x() + width)),
                        static_cast<int>(std::ceil(at.y() + kDigitH))));
}

QPainterPath minuteNumeralShape(int minute) {
    const QPointF at = minuteNumeralInk(minute);
    QPainterPath lines;
    if (minute >= 10) lines.addPath(digitLine(minute / 10, at.x(), at.y()));
    const double units = minute >= 10 ? at.x() + kDigitW + kDigitGap : at.x();
    lines.addPath(digitLine(minute % 10, units, at.y()));
    QPainterPathStroker stroker;
    stroker.setWidth(kDigitStroke);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // Curves followed to a fiftieth of a face pixel: smooth at a 4K screen's scale too.
    stroker.setCurveThreshold(0.02);
    return stroker.createStroke(lines).simplified();
}

void drawMinuteNumerals(QImage& face, const QRect& r, double deviceScale) {
    const QRect fd = deviceRect(r, deviceScale);
    const int ss = supersampling(deviceScale);
    for (int minute = 5; minute < 60; minute += 5) {
        const QRect d = deviceRect(minuteNumeralBox(minute).translated(r.topLeft()), deviceScale);
        QImage layer(d.width() * ss, d.height() * ss, QImage::Format_ARGB32);
        layer.fill(QColor(kWhite));
        {
            QPainter p(&layer);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            p.scale(ss, ss);
            p.translate(-d.x(), -d.y());
            p.scale(deviceScale, deviceScale);
            p.translate(r.x(), r.y());
            p.setBrush(QColor(kMinuteNumeralColour));
            p.drawPath(minuteNumeralShape(minute));
        }
        QImage ink(d.size(), QImage::Format_RGB32);
        reduceToPalette(layer, ss, ink, 0);
        const QPoint at = d.topLeft() - fd.topLeft();
        for (int y = 0; y < ink.height(); ++y) {
            if (at.y() + y < 0 || at.y() + y >= face.height()) continue;
            const auto* from = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(face.scanLine(at.y() + y));
            for (int x = 0; x < ink.width(); ++x)
                if (at.x() + x >= 0 && at.x() + x < face.width()) to[at.x() + x] = from[x];
        }
    }
}

QPainterPath disc(QPointF c, double r) {
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

QPointF polar(QPointF c, double r, double a) {
    return {c.x() + r * std::sin(a), c.y() - r * std::cos(a)};
}

QVector<QRgb> palette() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

int supersampling(double deviceScale) {
    return std::max(2, static_cast<int>(std::ceil(8.0 / deviceScale - 1e-9)));
}

void reduceToPalette(const QImage& hi, int ss, QImage& out, int outY) {
    const int rows = std::min(hi.height() / ss, out.height() - outY);
    const int columns = std::min(hi.width() / ss, out.width());
    Reducer reducer(hi, ss);
    for (int y = 0; y < rows; ++y)
        reducer.reduce(y, 0, columns, reinterpret_cast<QRgb*>(out.scanLine(outY + y)));
}

std::vector<Digit> numeralDigits(int num) {
    const QPoint at = numeralCentre(num);
    if (num < 10) return {{num, QRect(at.x() - 7, at.y() - 12, 14, 22)}};
    return {{num / 10, QRect(at.x() - 8 - 7, at.y() - 12, 14, 22)},
            {num % 10, QRect(at.x() + 8 - 7, at.y() - 12, 14, 22)}};
}

QImage faceWithoutNumerals(const QRect& r, double deviceScale, bool everyPixel) {
    const QRect d = deviceRect(r, deviceScale);
    if (d.isEmpty()) return {};
    const int ss = supersampling(deviceScale);
    QImage out(d.size(), QImage::Format_RGB32);
    QImage layer(d.width() * ss, std::min(kBandRows, d.height()) * ss, QImage::Format_ARGB32);
    const std::vector<QPainterPath> bars = marks();
    std::vector<Span> spans;
    std::map<QRgb, std::vector<QRgb>> solidRows;
    for (int top = 0; top < d.height(); top += kBandRows) {
        layer.fill(QColor(kGreen));
        {
            QPainter p(&layer);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            // Sub-pixels of this band, from the face's own pixels.
            p.scale(ss, ss);
            p.translate(-d.x(), -(d.y() + top));
            p.scale(deviceScale, deviceScale);
            p.translate(r.x(), r.y());
            // The band's rows in the face's pixels, and a pixel more each way.
            const double from = (d.y() + top) / deviceScale - r.y();
            const double to = (d.y() + top + kBandRows) / deviceScale - r.y();
            const QRectF visible = everyPixel
                                       ? QRectF(-1e6, -1e6, 2e6, 2e6)
                                       : QRectF(-1.0, from - 1.0, kFaceSize + 2.0, to - from + 2.0);
            drawFace(p, bars, visible, deviceScale != 1.0);
        }
        Reducer reducer(layer, ss);
        const int rows = std::min(kBandRows, d.height() - top);
        for (int y = 0; y < rows; ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(top + y));
            if (everyPixel)
                spans.assign(1, Span{0, d.width(), 0});
            else
                rowSpans(r, d, deviceScale, top + y, spans);
            for (const Span& s : spans) {
                if (s.colour == 0) {
                    reducer.reduce(y, s.from, s.to, line);
                    continue;
                }
                // Copied from a row of the colour: a plain loop here cost more than the rest.
                std::vector<QRgb>& solid = solidRows[s.colour];
                if (solid.empty()) solid.assign(size_t(d.width()), reducer.solid(s.colour));
                std::memcpy(line + s.from, solid.data(), size_t(s.to - s.from) * sizeof(QRgb));
            }
        }
    }
    return out;
}

} // namespace drawing
