#include "render/PictureScaling.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Device scale as a fixed-point number: one rounding of the scale, then integers only. A
// result within kSlack of a whole device pixel counts as on it, so that 350 x 1.2 is 420
// although 1.2 has no exact binary form.
constexpr int64_t kOne = int64_t(1) << 24;
constexpr int64_t kSlack = kOne >> 10;
int64_t fixedScale(double deviceScale) {
    return std::max<int64_t>(1, std::llround(deviceScale * kOne));
}

int64_t floorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The device pixel that holds layout coordinate v, and the first after the one that holds the
// last point before v.
int64_t pixelAt(int64_t v, int64_t q) {
    return floorDiv(v * q + kSlack, kOne);
}
int64_t pixelAfter(int64_t v, int64_t q) {
    return -floorDiv(-v * q + kSlack, kOne);
}

// For one axis: for each device pixel of [first, first + n), the range of source pixels
// (k per layout pixel, the picture starting at layout coordinate `at`, `len` layout pixels
// long) whose centres fall in it; an empty range takes the source pixel under its centre.
// Source pixels whose centres fall in a device pixel outside the range are left out, as that
// pixel is not this picture's.
struct Span {
    int from, to;
};
std::vector<Span> spans(int64_t at, int len, int k, int64_t first, int n, int64_t q) {
    std::vector<Span> out(static_cast<size_t>(n), Span{0, 0});
    std::vector<bool> seen(static_cast<size_t>(n), false);
    const int count = len * k;
    // Source pixels beyond the edge (read as the edge's) for the device pixels astride it.
    const int beyond = static_cast<int>(k * kOne / q) + 2;
    for (int i = -beyond; i < count + beyond; ++i) {
        // device pixel of the source centre at + (i + 1/2) / k: floor((2k at + 2i + 1) q / 2k)
        const int64_t p =
            floorDiv((2 * k * at + 2 * i + 1) * q + 2 * k * kSlack, 2 * k * kOne) - first;
        if (p < 0 || p >= n) continue;
        Span& s = out[static_cast<size_t>(p)];
        if (!seen[static_cast<size_t>(p)]) {
            s = {i, i + 1};
            seen[static_cast<size_t>(p)] = true;
        } else {
            s.to = i + 1;
        }
    }
    for (int p = 0; p < n; ++p) {
        if (seen[static_cast<size_t>(p)]) continue;
        // source pixel under the device centre (first + p + 1/2) / scale
        const int64_t i = floorDiv(((2 * (first + p) + 1) * kOne - 2 * q * at) * k, 2 * q);
        out[static_cast<size_t>(p)] = {static_cast<int>(i), static_cast<int>(i) + 1};
    }
    return out;
}

} // namespace

int pictureResolution(double deviceScale) {
    for (int k : kPictureResolutions)
        if (k >= deviceScale - 1e-9 && (k > 1 || deviceScale == 1.0)) return k;
    return std::end(kPictureResolutions)[-1];
}

QRect deviceRect(const QRect& r, double deviceScale) {
    const int64_t q = fixedScale(deviceScale);
    const int64_t x0 = pixelAt(r.x(), q), x1 = pixelAfter(int64_t(r.x()) + r.width(), q);
    const int64_t y0 = pixelAt(r.y(), q), y1 = pixelAfter(int64_t(r.y()) + r.height(), q);
    return QRect(static_cast<int>(x0), static_cast<int>(y0),
                 static_cast<int>(std::max<int64_t>(0, x1 - x0)),
                 static_cast<int>(std::max<int64_t>(0, y1 - y0)));
}

QImage pictureForDevice(const QImage& source, int resolution, const QRect& r, double deviceScale) {
    const QRect d = deviceRect(r, deviceScale);
    if (d.isEmpty() || source.isNull()) return {};
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    const int64_t q = fixedScale(deviceScale);
    const std::vector<Span> xs = spans(r.x(), r.width(), resolution, d.x(), d.width(), q);
    const std::vector<Span> ys = spans(r.y(), r.height(), resolution, d.y(), d.height(), q);
    // Sums of whole numbers do not depend on their order: each source row is first summed
    // across every device column's span, then the rows of each device row's span are added.
    // The spans of a row do not overlap (each source pixel's centre lies in one device pixel),
    // so summing each span directly reads each source pixel about once.
    const int columns = d.width();
    const int last = src.width() - 1;
    std::vector<uint32_t> across(3 * static_cast<size_t>(columns));
    std::vector<uint32_t> down(3 * static_cast<size_t>(columns));
    // The source row whose sums across are in `across`, kept for the device row that follows
    // when spans share a row (a scale just above a whole number).
    int acrossRow = INT32_MIN;
    auto sumAcross = [&](int j) {
        if (j == acrossRow) return;
        acrossRow = j;
        const auto* s =
            reinterpret_cast<const QRgb*>(src.constScanLine(std::clamp(j, 0, src.height() - 1)));
        uint32_t* sum = across.data();
        for (int px = 0; px < columns; ++px, sum += 3) {
            const Span sx = xs[static_cast<size_t>(px)];
            uint32_t r = 0, g = 0, b = 0;
            // Source columns beyond the picture's edges read the edge.
            for (int i = sx.from; i < sx.to; ++i) {
                const QRgb c = s[i < 0 ? 0 : i > last ? last : i];
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
            }
            sum[0] = r;
            sum[1] = g;
            sum[2] = b;
        }
    };
    // Rounded means by multiplying with a reciprocal, which is exact for these numbers (x n
    // below 2^32 with x, n below 2^16), where three divisions a pixel were most of the cost.
    // The reciprocals of the pixel counts a device pixel can have are made once.
    int widest = 1, tallest = 1;
    for (const Span& sx : xs)
        widest = std::max(widest, sx.to - sx.from);
    for (const Span& sy : ys)
        tallest = std::max(tallest, sy.to - sy.from);
    constexpr uint32_t kReciprocals = 4096;
    std::vector<uint64_t> reciprocal(
        std::min<size_t>(kReciprocals, size_t(widest) * size_t(tallest) + 1), 0);
    for (size_t n = 1; n < reciprocal.size(); ++n)
        reciprocal[n] = (uint64_t(1) << 32) / n + 1;
    std::vector<uint64_t> rowReciprocal(static_cast<size_t>(columns));
    std::vector<uint32_t> rowCount(static_cast<size_t>(columns));
    QImage out(d.size(), QImage::Format_RGB32);
    for (int py = 0; py < d.height(); ++py) {
        const Span sy = ys[static_cast<size_t>(py)];
        const uint32_t rows = static_cast<uint32_t>(sy.to - sy.from);
        const uint32_t* sum = across.data();
        if (rows > 1) {
            std::fill(down.begin(), down.end(), 0u);
            for (int j = sy.from; j < sy.to; ++j) {
                sumAcross(j);
                for (size_t c = 0; c < down.size(); ++c)
                    down[c] += across[c];
            }
            sum = down.data();
        } else {
            sumAcross(sy.from);
        }
        for (int px = 0; px < columns; ++px) {
            const Span sx = xs[static_cast<size_t>(px)];
            const uint32_t n = static_cast<uint32_t>(sx.to - sx.from) * rows;
            rowCount[static_cast<size_t>(px)] = n;
            rowReciprocal[static_cast<size_t>(px)] = n < reciprocal.size() ? reciprocal[n] : 0;
        }
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(py));
        for (int px = 0; px < columns; ++px) {
            const uint32_t n = rowCount[static_cast<size_t>(px)];
            const uint64_t m = rowReciprocal[static_cast<size_t>(px)];
            auto mean = [n, m](uint32_t total) {
                const uint32_t x = total + n / 2;
                return static_cast<int>(m ? (x * m) >> 32 : x / n);
            };
            const uint32_t* t = sum + 3 * size_t(px);
            line[px] = qRgb(mean(t[0]), mean(t[1]), mean(t[2]));
        }
    }
    return out;
}
