#include "platform/RunPicture.h"

#include "platform/PictureScaling.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {
// Rows expanded at a time when drawn: 64 rows of a 4K face are half a MiB.
constexpr int kBandRows = 64;

// Rows of one colour each, made when first asked for: long runs are compared with them and
// copied from them, in the C library's wide loops (a face has a few colours of long runs,
// ground, white and black; its many short runs are the edges').
class SolidRows {
public:
    explicit SolidRows(int width) : width_(std::size_t(width)) {}
    const QRgb* row(QRgb c) {
        for (const auto& [colour, row] : rows_)
            if (colour == c) return row.data();
        rows_.emplace_back(c, std::vector<QRgb>(width_, c));
        return rows_.back().second.data();
    }

private:
    std::size_t width_;
    std::vector<std::pair<QRgb, std::vector<QRgb>>> rows_;
};

// Where the run of colour c that starts at x ends: a few pixels plainly, then in chunks of
// 64 and of 8 compared with a row of c.
int runEnd(const QRgb* line, int x, int w, QRgb c, SolidRows& solid) {
    constexpr int kPlain = 8;
    const int plainEnd = std::min(w, x + kPlain);
    while (x < plainEnd && line[x] == c)
        ++x;
    if (x < plainEnd || x == w) return x;
    const QRgb* row = solid.row(c);
    for (const int chunk : {64, 8})
        while (x + chunk <= w && std::memcmp(line + x, row, std::size_t(chunk) * sizeof(QRgb)) == 0)
            x += chunk;
    while (x < w && line[x] == c)
        ++x;
    return x;
}
} // namespace

RunPicture::RunPicture(const QImage& image) {
    if (image.isNull()) return;
    const QImage src = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    const int w = src.width(), h = src.height();
    const std::size_t plain = std::size_t(w) * std::size_t(h) * sizeof(QRgb);
    auto runs = std::make_shared<Runs>();
    runs->size = src.size();
    runs->rowStart.reserve(std::size_t(h) + 1);
    SolidRows solid(w);
    for (int y = 0; y < h; ++y) {
        runs->rowStart.push_back(static_cast<uint32_t>(runs->runs.size()));
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w;) {
            const QRgb c = line[x];
            const int end = runEnd(line, x + 1, w, c, solid);
            runs->runs.push_back({c, static_cast<uint32_t>(end - x)});
            x = end;
        }
        // Not worth it, as soon as the rows so far have more than a run for every eight
        // pixels (a row's worth of slack): the picture stays as it is. A picture of greys is
        // so given up after a few rows, not scanned to the end.
        if (runs->runs.size() > (std::size_t(y) + 2) * std::size_t(w) / 8 ||
            runs->runs.size() * sizeof(Run) > plain / 2) {
            image_ = src;
            return;
        }
    }
    runs->rowStart.push_back(static_cast<uint32_t>(runs->runs.size()));
    runs->runs.shrink_to_fit();
    runs_ = std::move(runs);
}

QSize RunPicture::size() const {
    return runs_ ? runs_->size : image_.size();
}

std::size_t RunPicture::bytes() const {
    if (!runs_) return image_.sizeInBytes() > 0 ? std::size_t(image_.sizeInBytes()) : 0;
    return runs_->runs.size() * sizeof(Run) + runs_->rowStart.size() * sizeof(uint32_t);
}

void RunPicture::expand(int from, int to, QImage& out) const {
    constexpr uint32_t kLong = 32;
    SolidRows solid(runs_->size.width());
    for (int y = from; y < to; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y - from));
        const Run* run = runs_->runs.data() + runs_->rowStart[std::size_t(y)];
        const Run* end = runs_->runs.data() + runs_->rowStart[std::size_t(y) + 1];
        for (; run != end; ++run) {
            if (run->length >= kLong) {
                std::memcpy(line, solid.row(run->colour), run->length * sizeof(QRgb));
            } else {
                for (uint32_t i = 0; i < run->length; ++i)
                    line[i] = run->colour;
            }
            line += run->length;
        }
    }
}

void RunPicture::draw(QPainter& painter, QPoint at) const {
    if (!runs_) {
        painter.drawImage(at, image_);
        return;
    }
    const QSize s = runs_->size;
    // One band's memory, used again for each band.
    QImage band(s.width(), std::min(kBandRows, s.height()), QImage::Format_RGB32);
    for (int top = 0; top < s.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, s.height() - top);
        expand(top, top + rows, band);
        painter.drawImage(at + QPoint(0, top), band, QRect(0, 0, s.width(), rows));
    }
}

QImage RunPicture::sampled(const DraftSampling& sampling) const {
    if (!runs_) return sampledPixels(image_, sampling);
    if (sampling.part.isEmpty() || runs_->size.isEmpty()) return {};
    QImage out(sampling.part.size(), QImage::Format_RGB32);
    const int width = out.width();
    for (int py = 0; py < out.height(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(py));
        const std::size_t y = std::size_t(sampling.ys[std::size_t(py)]);
        if (py > 0 && sampling.ys[std::size_t(py) - 1] == int(y)) {
            std::memcpy(line, out.constScanLine(py - 1), std::size_t(width) * sizeof(QRgb));
            continue;
        }
        // The columns taken rise with the device's, so each run fills the next of them that
        // fall in it.
        const Run* run = runs_->runs.data() + runs_->rowStart[y];
        const Run* end = runs_->runs.data() + runs_->rowStart[y + 1];
        const int* xs = sampling.xs.data();
        const int* px = xs;
        const int* last = xs + width;
        for (int stop = 0; run != end && px != last; ++run) {
            stop += int(run->length);
            const int* next = std::lower_bound(px, last, stop);
            std::fill(line + (px - xs), line + (next - xs), run->colour);
            px = next;
        }
    }
    return out;
}

QImage RunPicture::image() const {
    if (!runs_) return image_;
    QImage out(runs_->size, QImage::Format_RGB32);
    expand(0, runs_->size.height(), out);
    return out;
}
