// Drawing of the program's pictures, cursor and icons.
//
// Everything is drawn without Qt's antialiasing on an 8x larger layer and reduced here with
// integer arithmetic, so the result depends only on the drawing code and the font files.
// The pictures are also made at several times their size, for screens of more pixels; those
// are drawn from the same vectors on layers of at least twice their own size.
// Black-on-white edges get the palette's two greys; edges between other colours take the
// colour that covers most of the pixel.
#include "tools/picturemaker.h"

#include "render/facedrawing.h"
#include "render/PictureScaling.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

namespace pictures {
namespace {

constexpr int kScale = 8;

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGreen = qRgb(0, 128, 0); // around the dial and under the plates' readings
const QRgb kSilver = qRgb(192, 192, 192);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGround = qRgb(0, 127, 0); // the window's ground, behind the icon's face

const char* const kMinchoFiles[] = {"/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
                                    "/usr/share/fonts/truetype/ipafont-mincho/ipam.ttf"};
const char* const kGothicFiles[] = {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                    "/usr/share/fonts/truetype/ipafont-gothic/ipag.ttf"};

// Sub-pixels per pixel of a picture made at `resolution` times its size.
int supersampling(int resolution) {
    return drawing::supersampling(resolution);
}

// A drawing layer for a picture of w x h at `resolution` times that size, itself
// supersampling(resolution) times larger again; painters on it work in pixels of the picture
// at its own size.
class Layer {
public:
    Layer(int w, int h, QRgb ground, bool transparent = false, int resolution = 1)
        : w_(w * resolution), h_(h * resolution), k_(resolution), ss_(supersampling(resolution)),
          img_(w_ * ss_, h_ * ss_, QImage::Format_ARGB32) {
        img_.fill(transparent ? QColor(0, 0, 0, 0) : QColor(ground));
    }
    QImage& image() { return img_; }
    int width() const { return w_; }
    int height() const { return h_; }
    int sub() const { return ss_; }

    // A painter in picture pixels: no antialiasing, so every sub-pixel is one solid colour.
    std::unique_ptr<QPainter> painter() {
        auto p = std::make_unique<QPainter>(&img_);
        p->setRenderHint(QPainter::Antialiasing, false);
        p->scale(k_ * ss_, k_ * ss_);
        p->setPen(Qt::NoPen);
        return p;
    }

private:
    int w_, h_, k_, ss_;
    QImage img_;
};

// Reduces an opaque layer to the palette.
QImage reduceToPalette(Layer& layer) {
    QImage out(layer.width(), layer.height(), QImage::Format_RGB32);
    drawing::reduceToPalette(layer.image(), layer.sub(), out, 0);
    return out;
}

// Reduces a layer by averaging, alpha included (for the icons, which are not limited to the
// palette). The colour is weighted by alpha and the result kept in straight alpha, all in
// integers here: Qt's own premultiply and unpremultiply round differently with the
// processor's vector instructions.
QImage reduceByAverage(Layer& layer) {
    const QImage& hi = layer.image();
    QImage out(layer.width(), layer.height(), QImage::Format_ARGB32);
    const int n = kScale * kScale;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int a = 0, r = 0, g = 0, b = 0;
            for (int j = 0; j < kScale; ++j) {
                const auto* line = reinterpret_cast<const QRgb*>(hi.constScanLine(y * kScale + j));
                for (int i = 0; i < kScale; ++i) {
                    const QRgb c = line[x * kScale + i];
                    const int ca = qAlpha(c);
                    a += ca;
                    r += qRed(c) * ca;
                    g += qGreen(c) * ca;
                    b += qBlue(c) * ca;
                }
            }
            if (a == 0) {
                out.setPixel(x, y, qRgba(0, 0, 0, 0));
                continue;
            }
            out.setPixel(x, y,
                         qRgba((r + a / 2) / a, (g + a / 2) / a, (b + a / 2) / a, (a + n / 2) / n));
        }
    }
    return out;
}

QImage toIndexed(const QImage& rgb) {
    const QVector<QRgb> pal = palette();
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(pal);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            out.setPixel(x, y, static_cast<uint>(pal.indexOf(rgb.pixel(x, y) | 0xFF000000u)));
    return out;
}

void paste(QImage& dst, const QImage& src, int x, int y) {
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i)
            dst.setPixel(x + i, y + j, src.pixel(i, j));
}

QPainterPath capsule(QPointF a, QPointF b, double width) {
    QPainterPath line(a);
    line.lineTo(b);
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(line).simplified();
}

using drawing::disc;
using drawing::polar;

// ---------------------------------------------------------------------------------------------
// Fonts

class Fonts {
public:
    bool load(QString* error) {
        mincho_ = open(kMinchoFiles, "fonts-ipafont-mincho", error);
        if (!mincho_.isValid()) return false;
        gothic_ = open(kGothicFiles, "fonts-ipafont-gothic", error);
        return gothic_.isValid();
    }
    const QRawFont& mincho() const { return mincho_; }
    const QRawFont& gothic() const { return gothic_; }

    // Outline of `text` in font units of a 1000-pixel font, baseline at y = 0.
    static QPainterPath outline(const QRawFont& font, const QString& text) {
        QPainterPath path;
        const QList<quint32> glyphs = font.glyphIndexesForString(text);
        const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
        QPointF pen;
        for (int i = 0; i < glyphs.size(); ++i) {
            path.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
            pen += advances[i];
        }
        return path;
    }

private:
    template <size_t N>
    static QRawFont open(const char* const (&files)[N], const char* package, QString* error) {
        for (const char* f : files) {
            if (!QFileInfo::exists(QString::fromLatin1(f))) continue;
            QRawFont font(QString::fromLatin1(f), 1000, QFont::PreferNoHinting);
            if (font.isValid()) return font;
        }
        if (error)
            *error = QStringLiteral("font file %1 not found (install %2)")
                         .arg(QString::fromLatin1(files[0]), QString::fromLatin1(package));
        return {};
    }

    QRawFont mincho_, gothic_;
};

// Places `path` so that its ink box is centred on `centre` and `height` pixels tall.
QPainterPath fitHeight(const QPainterPath& path, QPointF centre, double height) {
    const QRectF b = path.boundingRect();
    const double s = height / b.height();
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

void fillBold(QPainter& p, const QPainterPath& path, QRgb colour, double bold) {
    p.setBrush(QColor(colour));
    if (bold > 0) {
        QPen pen{QColor(colour), bold, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
    p.drawPath(path);
    p.setPen(Qt::NoPen);
}

// ---------------------------------------------------------------------------------------------
// Digits: 14 x 22, black serif digits on white. All ten share one scale and one baseline.

constexpr int kDigitW = 14;
constexpr int kDigitH = 22;

std::vector<QImage> makeDigits(const Fonts& fonts, int k) {
    std::vector<QPainterPath> outlines;
    QRectF all;
    for (int d = 0; d < 10; ++d) {
        outlines.push_back(Fonts::outline(fonts.mincho(), QString::number(d)));
        all |= outlines.back().boundingRect();
    }
    const double inkHeight = 18.5;
    const double s = inkHeight / all.height();
    const double bold = 0.7;
    std::vector<QImage> digits;
    for (int d = 0; d < 10; ++d) {
        const QRectF b = outlines[d].boundingRect();
        QTransform t;
        // The numeral's place is pixel (7, 12) of the box; the ink is centred a pixel above it,
        // to keep a white row at the bottom as at the top.
        t.translate(7.5, 11.5);
        t.scale(s, s);
        t.translate(-b.center().x(), -all.center().y());
        Layer layer(kDigitW, kDigitH, kWhite, false, k);
        auto p = layer.painter();
        fillBold(*p, t.map(outlines[d]), kBlack, bold);
        p.reset();
        digits.push_back(reduceToPalette(layer));
    }
    return digits;
}

// ---------------------------------------------------------------------------------------------
// Face: 361 x 361, dial centre at the middle pixel (180, 180).

// `minuteNumerals`: with the hint of the minute numerals (BANFUN), drawn as the program draws
// it at any other scale.
QImage makeFace(const std::vector<QImage>& digits, int k, bool minuteNumerals = false) {
    const QRect whole(0, 0, drawing::kFaceSize, drawing::kFaceSize);
    QImage face = drawing::faceWithoutNumerals(whole, k);
    // The numerals are the digit pictures themselves, where the program repaints them.
    for (int num = 1; num <= 12; ++num)
        for (const drawing::Digit& d : drawing::numeralDigits(num))
            paste(face, digits[d.digit], k * d.box.x(), k * d.box.y());
    if (minuteNumerals) drawing::drawMinuteNumerals(face, whole, k);
    return face;
}

// ---------------------------------------------------------------------------------------------
// The hands' side mark: a small clock at 3:00.

QImage makeMini(int k) {
    Layer layer(60, 60, kGreen, false, k);
    const QPointF c(30, 30);
    {
        auto p = layer.painter();
        p->setBrush(QColor(kBlack));
        p->drawPath(disc(c, 28));
        p->setBrush(QColor(kWhite));
        p->drawPath(disc(c, 26));
        p->setBrush(QColor(kBlack));
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6.0;
            const double w = i % 3 == 0 ? 2.5 : 1.5;
            p->drawPath(capsule(polar(c, 21.5, a), polar(c, 24.0, a), w));
        }
        p->setBrush(QColor(kRed));
        p->drawPath(capsule(c, polar(c, 14, M_PI / 2), 4));
        p->setBrush(QColor(kBlue));
        p->drawPath(capsule(c, polar(c, 20, 0), 2));
        p->setBrush(QColor(kBlack));
        p->drawPath(disc(c, 2.5));
    }
    return reduceToPalette(layer);
}

// ---------------------------------------------------------------------------------------------
// The digits' side mark: two little read-out boxes showing 3 and 0, each with a scroll bar.

void drawLittleBar(QPainter& p, double x, double y, double w, double h) {
    p.setBrush(QColor(kBlack));
    p.drawRect(QRectF(x, y, w, h));
    p.setBrush(QColor(kSilver));
    p.drawRect(QRectF(x + 1, y + 1, w - 2, h - 2));
    // Arrow boxes and the thumb.
    p.setBrush(QColor(kBlack));
    p.drawRect(QRectF(x, y + w - 1, w, 1));
    p.drawRect(QRectF(x, y + h - w, w, 1));
    p.drawRect(QRectF(x, y + h / 2 - 3, w, 6));
    p.setBrush(QColor(kWhite));
    p.drawRect(QRectF(x + 1, y + h / 2 - 2, w - 2, 4));
    p.setBrush(QColor(kBlack));
    QPolygonF up, down;
    const double cx = x + w / 2;
    up << QPointF(cx, y + 1.5) << QPointF(x + w - 1.5, y + w - 2) << QPointF(x + 1.5, y + w - 2);
    down << QPointF(cx, y + h - 1.5) << QPointF(x + w - 1.5, y + h - w + 2)
         << QPointF(x + 1.5, y + h - w + 2);
    p.drawPolygon(up);
    p.drawPolygon(down);
}

QImage makeMoji(const std::vector<QImage>& digits, int k) {
    Layer layer(60, 60, kGreen, false, k);
    const int boxY = 16, boxH = 28, boxW = 20, barW = 7;
    const int box1 = 2, box2 = 31;
    {
        auto p = layer.painter();
        for (int x : {box1, box2}) {
            p->setBrush(QColor(kBlack));
            p->drawRect(QRectF(x, boxY, boxW, boxH));
            p->setBrush(QColor(kWhite));
            p->drawRect(QRectF(x + 1, boxY + 1, boxW - 2, boxH - 2));
            drawLittleBar(*p, x + boxW, boxY - 4, barW, boxH + 8);
        }
    }
    QImage moji = reduceToPalette(layer);
    paste(moji, digits[3], k * (box1 + (boxW - kDigitW) / 2), k * (boxY + (boxH - kDigitH) / 2));
    paste(moji, digits[0], k * (box2 + (boxW - kDigitW) / 2), k * (boxY + (boxH - kDigitH) / 2));
    return moji;
}

// ---------------------------------------------------------------------------------------------
// Morning/afternoon plates: a white box with a black border over a green strip with the reading.

QImage makePlate(const Fonts& fonts, const QString& kanji, const QString& reading, int k) {
    Layer box(54, 38, kGreen, false, k);
    {
        auto p = box.painter();
        QPainterPath frame;
        frame.addRoundedRect(QRectF(1, 1, 52, 22), 4, 4);
        p->setBrush(QColor(kBlack));
        p->drawPath(frame);
        QPainterPath inside;
        inside.addRoundedRect(QRectF(3, 3, 48, 18), 2.5, 2.5);
        p->setBrush(QColor(kWhite));
        p->drawPath(inside);
        if (!kanji.isEmpty())
            fillBold(*p, fitHeight(Fonts::outline(fonts.gothic(), kanji), QPointF(27, 12), 14),
                     kBlack, 0.45);
    }
    QImage plate = reduceToPalette(box);
    if (!reading.isEmpty()) {
        // White on green has no greys between: the reading is drawn on its own layer and
        // reduced by majority, after the box has had its greys.
        Layer strip(54, 38, kGreen, false, k);
        auto p = strip.painter();
        fillBold(*p, fitHeight(Fonts::outline(fonts.gothic(), reading), QPointF(27, 30.5), 12),
                 kWhite, 0.5);
        p.reset();
        const QImage r = reduceToPalette(strip);
        for (int y = 24 * k; y < 38 * k; ++y)
            for (int x = 0; x < 54 * k; ++x)
                plate.setPixel(x, y, r.pixel(x, y));
    }
    return plate;
}

// ---------------------------------------------------------------------------------------------
// Cursor: an open hand, white with a black outline, transparent around; hot spot (16, 16).

QImage makeHand() {
    // Four upright fingers on the pixel grid, one pixel apart, so that the outline parts them.
    QPainterPath palm;
    palm.addRoundedRect(QRectF(8, 13, 20, 15), 5, 5);
    QPainterPath hand = palm;
    const double fingerX[] = {10, 15, 20, 25};
    const double fingerTop[] = {6, 4, 5, 8};
    for (int i = 0; i < 4; ++i)
        hand = hand.united(capsule({fingerX[i], 16}, {fingerX[i], fingerTop[i] + 2}, 4));
    hand = hand.united(capsule({10.5, 23}, {4.5, 15}, 4.5)); // thumb
    hand = hand.simplified();

    // The outline lies outside the silhouette, so that it also parts the fingers.
    Layer layer(32, 32, 0, true);
    {
        auto p = layer.painter();
        p->setPen(QPen(QColor(kBlack), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p->setBrush(QColor(kBlack));
        p->drawPath(hand);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(kWhite));
        p->drawPath(hand);
    }
    // Opaque where most of the pixel is covered; black or white by the larger share.
    const QImage& hi = layer.image();
    QImage out(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            int opaque = 0, dark = 0;
            for (int j = 0; j < kScale; ++j)
                for (int i = 0; i < kScale; ++i) {
                    const QRgb c = hi.pixel(x * kScale + i, y * kScale + j);
                    if (qAlpha(c) < 128) continue;
                    ++opaque;
                    if (qRed(c) < 128) ++dark;
                }
            if (opaque * 2 < kScale * kScale)
                out.setPixel(x, y, qRgba(0, 0, 0, 0));
            else
                out.setPixel(x, y, dark * 2 >= opaque ? kBlack : kWhite);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Icon: a white clock face at 3 o'clock on the window's dark green.

// An even number of pixels near `w`, at least 2: lines of even width through the centre of an
// even-sized icon stay sharp.
double evenWidth(double w) {
    return std::max(2.0, 2.0 * std::round(w / 2.0));
}

// `maskable`: the ground fills the square and the face keeps inside the middle circle of 80 %
// that a launcher's mask (a circle, a rounded square) always leaves.
QImage makeIcon(int size, bool maskable = false) {
    const double whole = size;
    const double s = maskable ? whole * 0.8 : whole; // the face's measures follow s
    Layer layer(size, size, 0, true);
    const QPointF c(whole / 2, whole / 2);
    {
        auto p = layer.painter();
        QPainterPath ground;
        if (maskable)
            ground.addRect(QRectF(0, 0, whole, whole));
        else
            ground.addRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
        p->setBrush(QColor(kGround));
        p->drawPath(ground);
        const double rim = std::max(1.0, std::round(s * 0.035));
        const double r = std::round(s * 0.44);
        p->setBrush(QColor(kBlack));
        p->drawPath(disc(c, r));
        p->setBrush(QColor(kWhite));
        p->drawPath(disc(c, r - rim));
        if (size >= 32) {
            p->setBrush(QColor(kBlack));
            for (int i = 0; i < 12; ++i) {
                if (size < 48 && i % 3 != 0) continue;
                const double a = i * M_PI / 6.0;
                const double w = i % 3 == 0 ? evenWidth(s * 0.045) : std::max(1.0, s * 0.03);
                QPainterPath tick;
                const QPointF n(std::cos(a) * w / 2, std::sin(a) * w / 2);
                const QPointF p0 = polar(c, r - rim - std::round(s * 0.09), a);
                const QPointF p1 = polar(c, r - rim, a);
                tick.moveTo(p0 + n);
                tick.lineTo(p1 + n);
                tick.lineTo(p1 - n);
                tick.lineTo(p0 - n);
                tick.closeSubpath();
                p->drawPath(tick);
            }
        }
        p->setBrush(QColor(kRed));
        p->drawPath(capsule(c, polar(c, std::round(s * 0.23), M_PI / 2), evenWidth(s * 0.1)));
        p->setBrush(QColor(kBlue));
        p->drawPath(capsule(c, polar(c, std::round(s * 0.33), 0), evenWidth(s * 0.05)));
        if (size >= 48) {
            p->setBrush(QColor(kBlack));
            p->drawPath(disc(c, s * 0.05));
        }
    }
    return reduceByAverage(layer);
}

} // namespace

QVector<QRgb> palette() {
    return drawing::palette();
}

std::vector<Made> makeAll(QString* error) {
    Fonts fonts;
    if (!fonts.load(error)) return {};
    std::vector<Made> out;
    for (int k : kPictureResolutions) {
        // NAME.png at its own size, NAME@2x.png at twice that, and so on.
        const QString at = k == 1 ? QString() : QStringLiteral("@%1x").arg(k);
        auto path = [&at](const QString& name) {
            return QStringLiteral("pictures/%1%2.png").arg(name, at);
        };
        const std::vector<QImage> digits = makeDigits(fonts, k);
        out.push_back({path(QStringLiteral("BAN")), toIndexed(makeFace(digits, k))});
        out.push_back({path(QStringLiteral("BANFUN")), toIndexed(makeFace(digits, k, true))});
        out.push_back({path(QStringLiteral("MINI")), toIndexed(makeMini(k))});
        out.push_back({path(QStringLiteral("MOJI")), toIndexed(makeMoji(digits, k))});
        out.push_back({path(QStringLiteral("GO0")), toIndexed(makePlate(fonts, {}, {}, k))});
        out.push_back(
            {path(QStringLiteral("GO1")),
             toIndexed(makePlate(fonts, QStringLiteral("午前"), QStringLiteral("ごぜん"), k))});
        out.push_back(
            {path(QStringLiteral("GO2")),
             toIndexed(makePlate(fonts, QStringLiteral("午後"), QStringLiteral("ごご"), k))});
        for (int d = 0; d < 10; ++d)
            out.push_back({path(QStringLiteral("NUM_%1").arg(d)), toIndexed(digits[d])});
    }
    out.push_back({QStringLiteral("cursors/HAND.png"), makeHand()});
    for (int size : {16, 32, 48, 64, 128, 256})
        out.push_back({QStringLiteral("icons/kurun-%1.png").arg(size), makeIcon(size)});
    // The web app's larger icons, drawn at their size (not built into the program).
    for (int size : {192, 512})
        out.push_back({QStringLiteral("web-icons/kurun-%1.png").arg(size), makeIcon(size)});
    out.push_back({QStringLiteral("web-icons/kurun-maskable-512.png"), makeIcon(512, true)});
    return out;
}

bool writeAll(const QString& resDir, QString* error) {
    const std::vector<Made> made = makeAll(error);
    if (made.empty()) return false;
    const QDir root(resDir);
    for (const Made& m : made) {
        const QString path = root.filePath(m.path);
        if (!QDir().mkpath(QFileInfo(path).path()) || !m.image.save(path, "PNG")) {
            if (error) *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    return true;
}

} // namespace pictures
