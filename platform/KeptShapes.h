// Shapes drawn off scale 1, kept as the device pixels their outline and fill cover.
#pragma once
#include <QImage>
#include <QRect>
#include <compare>
#include <functional>
#include <map>
#include <set>
#include <vector>

// Qt strokes a wide outline through its path stroker, which at 4K costs more than the rest of
// a whole repaint for the question panel's ten marks. The pixels a shape covers are found once,
// by letting Qt draw it in marker colours on the image itself, so that every later drawing of
// it has exactly Qt's pixels and is only a fill of spans. For opaque colours on an RGB32 image:
// without antialiasing which pixels a fill or a stroke covers does not depend on its colour.
class KeptShapes {
public:
    // A shape in layout pixels with its pen's width, and whether it has an outline and a fill.
    struct Key {
        int l, t, r, b;
        int penWidth;
        bool outline, fill;
        auto operator<=>(const Key&) const = default;
    };
    using Draw = std::function<void(const QColor& outline, const QColor& fill)>;

    // Whether the shape of `key` can be drawn from spans on `image` in these colours.
    static bool suits(const QImage& image, const QColor& outline, const QColor& fill);
    // Draws the shape of `key` in the two colours. The first time it only runs `draw` with
    // them, as a shape drawn once (the whole window at a new scale) gains nothing from being
    // kept; the second time its spans are found within `area` (device pixels that hold the
    // whole shape) by running `draw` in marker colours; from then on it is drawn from them.
    void paint(QImage& image, const Key& key, const QRect& area, const Draw& draw,
               const QColor& outline, const QColor& fill);
    void clear() {
        kept_.clear();
        seen_.clear();
    }

private:
    struct Span {
        int y, x, length;
        bool outline;
    };
    using Spans = std::vector<Span>;
    static Spans find(QImage& image, const QRect& area, const Draw& draw);
    std::map<Key, Spans> kept_;
    std::set<Key> seen_;
};
