// The vector drawing of the clock face, shared by the picture generator (tools/) and the
// program, which draws the face itself at any device scale off scale 1.
#pragma once
#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QVector>
#include <vector>

namespace drawing {

// The sixteen colours the pictures may use.
QVector<QRgb> palette();

// Sub-pixels per device pixel when drawing at `deviceScale` device pixels per layout pixel: at
// least 8 per layout pixel, at least 2 per device pixel.
int supersampling(double deviceScale);

// Reduces rows of an opaque layer drawn at `ss` sub-pixels per pixel to the palette, into
// `out` from row `outY` on (as many rows as the layer holds): black-on-white edges get the
// palette's two greys, edges between other colours the colour that covers most of the pixel.
void reduceToPalette(const QImage& layer, int ss, QImage& out, int outY);

// A disc of radius r about c, and the point at radius r and angle a (radians clockwise from 12
// o'clock) about c.
QPainterPath disc(QPointF c, double r);
QPointF polar(QPointF c, double r, double a);

// The face is 361 x 361 layout pixels; a numeral's digits are 14 x 22 boxes on it.
inline constexpr int kFaceSize = 361;
struct Digit {
    int digit;
    QRect box; // on the face, in its own pixels
};
// The digits of dial numeral `num` (1-12) and their boxes.
std::vector<Digit> numeralDigits(int num);

// The face without its numerals, reduced to the palette, for the device pixels that layout
// rectangle `r` (the face's place, 361 x 361) covers at `deviceScale` (deviceRect). Off scale
// 1 it is white two pixels round each numeral's box, so that a numeral's picture at any scale
// meets the same white on the face. Drawn in bands, so that the layer of sub-pixels stays
// small at any scale. Only the rim and the marks are reduced from their sub-pixels, the rest
// known from the geometry; `everyPixel` reduces every pixel, the plain way, for checks.
QImage faceWithoutNumerals(const QRect& r, double deviceScale, bool everyPixel = false);

// The hint of the minute numerals 5, 10 ... 55: small upright digits of even strokes, in the
// minute hand's blue, each just inside the hour numeral of its place, where neither the hour
// numerals (with the white round them) nor the hands' hub crowd them.
inline constexpr QRgb kMinuteNumeralColour = 0xFF0000FFu;
// The box on the face (its own pixels) of minute numeral `minute` (5, 10 ... 55): its ink
// and a pixel round it, all of it white on the face without the hint.
QRect minuteNumeralBox(int minute);
// Its shape, in the face's pixels.
QPainterPath minuteNumeralShape(int minute);
// Draws the minute numerals onto `face`, the face for the device pixels of layout rectangle
// `r` at `deviceScale` (as faceWithoutNumerals makes it, numerals included or not): each from
// its shape on a layer of sub-pixels, reduced to the palette as the face is.
void drawMinuteNumerals(QImage& face, const QRect& r, double deviceScale);

} // namespace drawing
