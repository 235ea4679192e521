/*
 * Draws a clock face without its numerals in sixteen fixed colours, and works out where the
 * numerals' digits go. faceWithoutNumerals paints the shapes enlarged into a layer, one band of
 * device rows at a time, and reduceToPalette turns each square of sub-pixels into one pixel of the
 * result. numeralDigits gives the digit boxes, which drawFace also uses to lay white ground at
 * scales other than 1.
 */
#include "pictures/drawing.h"

#include "platform/PictureScaling.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <climits>
#include <cmath>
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

bool isGrey(QRgb c) {
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
}

QRgb nearestGrey(int v) {
    // The limits lie halfway between neighbouring greys, and a tie goes to the lighter: 63 gives
    // black, 64 gives grey 128, 223 gives 192 and 224 gives white.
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
        // Strictly less, so of two equally near colours the one earlier in palette() wins.
        if (d < bestD) {
            bestD = d;
            best = p;
        }
    }
    return best;
}

// Centre of dial numeral `num` on the face, computed as the program places its numerals.
QPoint numeralCentre(int num) {
    double a = num == 12 ? 0.0 : num * 0.5235987756;
    if (a > 3.14159265359) a = a - 6.28318530718;
    // The casts drop the fraction before the shift by 10. For 12 the angle is 0, so (190, 40)
    // becomes (180, 30).
    return QPoint(static_cast<int>(std::sin(a) * 150.0 + 190.0),
                  static_cast<int>(190.0 - std::cos(a) * 150.0)) -
           QPoint(10, 10);
}

// The face's shapes, in its own pixels.
void drawFace(QPainter& p, bool numeralGround) {
    const QPointF c(180.5, 180.5);
    p.setBrush(QColor(kBlack));
    p.drawPath(disc(c, 180.5));
    p.setBrush(QColor(kWhite));
    p.drawPath(disc(c, 176.5));
    p.setBrush(QColor(kBlack));
    for (int i = 0; i < 60; ++i) {
        const double a = i * 6.0 * M_PI / 180.0;
        const bool hour = i % 5 == 0;
        const double from = hour ? 169.5 : 172.5;
        const double width = hour ? 5.0 : 2.0;
        QPainterPath bar;
        // Half the bar's width, at right angles to the spoke that polar() follows for the same
        // angle.
        const QPointF n(std::cos(a) * width / 2, std::sin(a) * width / 2);
        // The outer end at 178 runs 1.5 pixels into the black ring, which begins at 176.5, so no
        // white gap shows between them.
        const QPointF p0 = polar(c, from, a), p1 = polar(c, 178.0, a);
        bar.moveTo(p0 + n);
        bar.lineTo(p1 + n);
        bar.lineTo(p1 - n);
        bar.lineTo(p0 - n);
        bar.closeSubpath();
        p.drawPath(bar);
    }
    if (numeralGround) {
        p.setBrush(QColor(kWhite));
        for (int num = 1; num <= 12; ++num) {
            QRect box;
            for (const Digit& d : numeralDigits(num))
                box |= d.box;
            // Drawn after the bars, so that the white covers any bar end reaching into a numeral's
            // box.
            p.drawRect(box.adjusted(-2, -2, 2, 2));
        }
    }
}

} // namespace

QPainterPath disc(QPointF c, double r) {
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

// The angle is in radians, clockwise from 12 o'clock, since y grows downwards: a quarter turn
// gives the point r to the right of c.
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
    // At least 8 sub-pixels per face pixel, and never fewer than 2 per device pixel: scale 1 gives
    // 8, 1.5 gives 6, 4 and above give 2. The small subtraction keeps rounding noise from lifting
    // a whole quotient to the next number. The scale must be above zero.
    return std::max(2, static_cast<int>(std::ceil(8.0 / deviceScale - 1e-9)));
}

void reduceToPalette(const QImage& hi, int ss, QImage& out, int outY) {
    // The layer may be taller than what is left of the result; the surplus rows are dropped. Both
    // images must hold 32-bit pixels, as the rows are read and written as QRgb.
    const int rows = std::min(hi.height() / ss, out.height() - outY);
    const int columns = std::min(hi.width() / ss, out.width());
    // The reduction of a pixel of one colour throughout, for the last such colour seen.
    QRgb lastSolid = 0, lastReduced = 0;
    bool anySolid = false;
    std::vector<const QRgb*> sub(static_cast<size_t>(ss));
    for (int y = 0; y < rows; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(outY + y));
        for (int j = 0; j < ss; ++j)
            sub[size_t(j)] = reinterpret_cast<const QRgb*>(hi.constScanLine(y * ss + j));
        for (int x = 0; x < columns; ++x) {
            const int at = x * ss;
            const QRgb first = sub[0][at] | 0xFF000000u;
            bool solid = true;
            if (ss == 2) {
                // The common case off scale 1, in a few instructions.
                const QRgb b = sub[0][at + 1], c = sub[1][at], d = sub[1][at + 1];
                // The mask leaves out alpha, which was forced to opaque in the first sub-pixel
                // only.
                solid = (((first ^ b) | (first ^ c) | (first ^ d)) & 0x00FFFFFFu) == 0;
            } else {
                for (int j = 0; j < ss && solid; ++j)
                    for (int i = 0; i < ss; ++i)
                        if ((sub[size_t(j)][at + i] | 0xFF000000u) != first) {
                            solid = false;
                            break;
                        }
            }
            if (solid) {
                if (!anySolid || first != lastSolid) {
                    anySolid = true;
                    lastSolid = first;
                    lastReduced =
                        isGrey(first) ? nearestGrey(qRed(first)) : nearestInPalette(first);
                }
                line[x] = lastReduced;
                continue;
            }
            std::map<QRgb, int> count;
            bool grey = true;
            int sum = 0;
            for (int j = 0; j < ss; ++j) {
                for (int i = 0; i < ss; ++i) {
                    const QRgb c = sub[size_t(j)][at + i] | 0xFF000000u;
                    ++count[c];
                    grey = grey && isGrey(c);
                    sum += qRed(c);
                }
            }
            if (grey) {
                // In a grey the three channels are equal, so the red sum is enough. Half black and
                // half white at 8 by 8 gives 32 * 255 / 64 = 127, hence grey 128.
                line[x] = nearestGrey(sum / (ss * ss));
            } else {
                // std::map orders by colour, so ties always go the same way.
                auto best = count.begin();
                for (auto it = count.begin(); it != count.end(); ++it)
                    if (it->second > best->second) best = it;
                // With a colour present the most frequent sub-pixel wins, as an average could be a
                // shade found in none of them.
                line[x] = nearestInPalette(best->first);
            }
        }
    }
}

std::vector<Digit> numeralDigits(int num) {
    const QPoint at = numeralCentre(num);
    if (num < 10) return {{num, QRect(at.x() - 7, at.y() - 12, 14, 22)}};
    // Two boxes 16 pixels apart, on either side of the centre: for 12 they start at x 165 and 181,
    // both at y 18.
    return {{num / 10, QRect(at.x() - 8 - 7, at.y() - 12, 14, 22)},
            {num % 10, QRect(at.x() + 8 - 7, at.y() - 12, 14, 22)}};
}

QImage faceWithoutNumerals(const QRect& r, double deviceScale) {
    const QRect d = deviceRect(r, deviceScale);
    if (d.isEmpty()) return {};
    const int ss = supersampling(deviceScale);
    QImage out(d.size(), QImage::Format_RGB32);
    // One layer serves all bands, which bounds its memory however tall the face is. A face 100
    // rows high takes two passes, of 64 and 36 rows.
    QImage layer(d.width() * ss, std::min(kBandRows, d.height()) * ss, QImage::Format_ARGB32);
    for (int top = 0; top < d.height(); top += kBandRows) {
        layer.fill(QColor(kGreen));
        {
            // The painter lives in its own block so that it has ended before the layer is read.
            QPainter p(&layer);
            // Without antialiasing each sub-pixel keeps a plain shape colour, which the counting
            // in reduceToPalette relies on.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            // Sub-pixels of this band, from the face's own pixels.
            p.scale(ss, ss);
            // Points pass through these calls from the last to the first: moved to r, scaled to
            // device pixels, shifted so that this band's top row is 0, then enlarged by ss.
            p.translate(-d.x(), -(d.y() + top));
            p.scale(deviceScale, deviceScale);
            p.translate(r.x(), r.y());
            drawFace(p, deviceScale != 1.0);
        }
        reduceToPalette(layer, ss, out, top);
    }
    return out;
}

} // namespace drawing
