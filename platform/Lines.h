// Lines drawn so that Qt's raster engine fills them on the calling thread.
#pragma once
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>

// Rows (or, for a cosmetic line lying flatter than 45°, columns) of the device per band. Qt
// 6.4's raster engine hands a fill of about a hundred spans or more to its thread pool, which
// for one hand costs far more in waking and waiting for threads than the fill itself; a band
// keeps each fill below that (a wide line fills one span a row).
constexpr int kLineBand = 88;

// Each takes the ends as QPoint or QPointF, and draws them as drawLine does with that type.

// The device pixels a line from `a` to `b` in the painter's pen can touch, in device pixels.
template <class Point> QRect lineDeviceBounds(const QPainter& p, Point a, Point b);

// Draws the line from `a` to `b` with the painter's pen, exactly as drawLine does, through
// bands of at most kLineBand device rows (or columns). Without antialiasing each pixel is
// wholly in or out of the line and lies in exactly one band, so the pixels, also inverted,
// are the plain drawing's. The painter's clip is replaced and left off.
template <class Point> void drawLineInBands(QPainter& p, Point a, Point b);

// Draws the line from `a` to `b` in the painter's pen, exactly as drawLine does, with a wide
// pen on an RGB32 image without a clip, either inverting (RasterOp_NotDestination) or in an
// opaque plain colour (otherwise it draws the line in bands; a cosmetic pen's line near the
// image's edge is cut differently). The pixels of each line are found once, by drawing it band
// by band onto a mask, and kept: the second hand is inverted twice a minute at each of sixty
// angles, and the other hands are taken off where they were drawn. Returns the device pixels
// it can have touched: for a kept line, the boxes of its pixels in each quarter band of rows, so
// that a long slanting hand at a large scale sends a strip to the screen, not a square.
template <class Point> QRegion drawLineKept(QPainter& p, Point a, Point b);
