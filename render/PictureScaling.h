// Pictures at the device's resolution: the stored resolutions and the reduction to the device's
// pixels, in integer arithmetic so that every processor gets the same pixels.
#pragma once
#include <QImage>
#include <QRect>

// The resolutions (times the layout size) at which the pictures are stored.
inline constexpr int kPictureResolutions[] = {1, 2, 3, 4, 6};

// The smallest stored resolution at or above `deviceScale`, else the largest; off scale 1
// never the picture's own size, whose pictures keep no margin round the numerals (below).
int pictureResolution(double deviceScale);

// The device pixels that the layout rectangle `r` touches, at `deviceScale` device pixels per
// layout pixel.
QRect deviceRect(const QRect& r, double deviceScale);

// `source`, a picture drawn at `resolution` times the size of layout rectangle `r`, reduced (or
// enlarged) to the device pixels of deviceRect(r, deviceScale). Each device pixel is the
// average of the source pixels whose centres fall in it, the picture's edge taken on outwards
// for a device pixel astride it. A picture drawn inside another at the same layout place and
// resolution therefore gives the same pixels wherever the other is, near the inner picture,
// the colour of its edge (the face is white round each numeral, as the numerals' edges are).
QImage pictureForDevice(const QImage& source, int resolution, const QRect& r, double deviceScale);
