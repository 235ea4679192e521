// A picture kept as runs of one colour along its rows, for the pictures kept at a screen's
// pixels: the face at a 4K screen's scale is 15 MiB as RGB32 and a few hundred KiB as runs.
#pragma once
#include <QImage>
#include <QPoint>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
struct DraftSampling;

class RunPicture {
public:
    RunPicture() = default;
    // `image` as runs, or as it is where it has more than a run for every eight pixels or
    // runs would not take less than half its memory (a picture of many colours, or of short
    // runs).
    explicit RunPicture(const QImage& image);

    QSize size() const;
    bool isNull() const { return size().isEmpty(); }
    // Whether the picture is held as runs.
    bool runs() const { return runs_ != nullptr; }
    // The memory its pixels take.
    std::size_t bytes() const;
    // Draws it with its top-left at `at`, as painter.drawImage(at, image()) does, a band of
    // rows at a time: never the whole picture expanded at once.
    void draw(QPainter& painter, QPoint at) const;
    // The whole picture as an RGB32 image.
    QImage image() const;
    // The pixels `sampling` takes (a draft at another scale), as sampledPixels(image(), …)
    // gives them, from the runs themselves: the picture is never expanded whole.
    QImage sampled(const DraftSampling& sampling) const;

private:
    struct Run {
        QRgb colour;
        uint32_t length;
    };
    struct Runs {
        QSize size;
        std::vector<uint32_t> rowStart; // each row's first run; one more at the end
        std::vector<Run> runs;
    };
    // Rows [from, to) into `out`, from its top row on.
    void expand(int from, int to, QImage& out) const;

    QImage image_; // when not held as runs
    std::shared_ptr<const Runs> runs_;
};
