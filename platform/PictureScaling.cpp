#include "platform/PictureScaling.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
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
    struct Sum {
        uint32_t red = 0, green = 0, blue = 0;
    };
    const int columns = d.width();
    std::vector<Sum> across(static_cast<size_t>(columns));
    std::vector<Sum> down(static_cast<size_t>(columns));
    // The source rows' sums across, kept for the device row that follows when spans share a
    // row (a scale just above a whole number) and made anew otherwise.
    int acrossRow = INT32_MIN;
    auto sumAcross = [&](int j) {
        if (j == acrossRow) return;
        acrossRow = j;
        const auto* s = reinterpret_cast<const QRgb*>(
            src.constScanLine(std::clamp(j, 0, src.height() - 1)));
        const int last = src.width() - 1;
        for (int px = 0; px < columns; ++px) {
            const Span sx = xs[static_cast<size_t>(px)];
            Sum sum;
            for (int i = sx.from; i < sx.to; ++i) {
                const QRgb c = s[i < 0 ? 0 : i > last ? last : i];
                sum.red += qRed(c);
                sum.green += qGreen(c);
                sum.blue += qBlue(c);
            }
            across[static_cast<size_t>(px)] = sum;
        }
    };
    // Rounded means by multiplying with a reciprocal, which is exact for these numbers (x n
    // below 2^32 with x, n below 2^16), where three divisions a pixel were most of the cost.
    std::vector<uint64_t> reciprocal;
    auto mean = [&reciprocal](uint32_t sum, uint32_t n) {
        const uint32_t x = sum + n / 2;
        if (n >= 4096) return static_cast<int>(x / n);
        if (reciprocal.size() <= n) reciprocal.resize(n + 1, 0);
        uint64_t& m = reciprocal[n];
        if (m == 0) m = (uint64_t(1) << 32) / n + 1;
        return static_cast<int>((x * m) >> 32);
    };
    QImage out(d.size(), QImage::Format_RGB32);
    for (int py = 0; py < d.height(); ++py) {
        const Span sy = ys[static_cast<size_t>(py)];
        std::fill(down.begin(), down.end(), Sum{});
        for (int j = sy.from; j < sy.to; ++j) {
            sumAcross(j);
            for (int px = 0; px < columns; ++px) {
                down[static_cast<size_t>(px)].red += across[static_cast<size_t>(px)].red;
                down[static_cast<size_t>(px)].green += across[static_cast<size_t>(px)].green;
                down[static_cast<size_t>(px)].blue += across[static_cast<size_t>(px)].blue;
            }
        }
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(py));
        for (int px = 0; px < columns; ++px) {
            const Span sx = xs[static_cast<size_t>(px)];
            const Sum& sum = down[static_cast<size_t>(px)];
            const uint32_t n = static_cast<uint32_t>((sx.to - sx.from) * (sy.to - sy.from));
            line[px] = qRgb(mean(sum.red, n), mean(sum.green, n), mean(sum.blue, n));
        }
    }
    return out;
}
