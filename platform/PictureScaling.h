// Pictures at the device's resolution: the stored resolutions and the reduction to the device's
// pixels, in integer arithmetic so that every processor gets the same pixels.
#pragma once
#include <QImage>
#include <QRect>
#include <span>

// The resolutions (times the layout size) at which the pictures are stored.
inline constexpr int kPictureResolutions[] = {1, 2, 3, 4, 6};

// The smallest stored resolution at or above `deviceScale`, else the largest.
int pictureResolution(double deviceScale);

// The device pixels that lie wholly inside the layout rectangle `r`, at `deviceScale` device
// pixels per layout pixel. A device pixel astride a picture's edge is left to what lies under
// it: it shows the neighbour as well, and a picture redrawn inside another (a numeral on the
// face) must not change it.
QRect deviceRect(const QRect& r, double deviceScale);

// `source`, a picture drawn at `resolution` times the size of layout rectangle `r`, reduced (or
// enlarged) to the device pixels of deviceRect(r, deviceScale). Each device pixel is the
// average of the source pixels whose centres fall in it; a picture drawn inside another at the
// same layout place and resolution therefore gives the same pixels where it is inside.
QImage pictureForDevice(const QImage& source, int resolution, const QRect& r, double deviceScale);
