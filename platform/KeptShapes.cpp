#include "platform/KeptShapes.h"

#include <algorithm>
#include <cstring>

namespace {
// What the area holds before the shape is drawn on it, and the shape's two colours: any three
// distinct opaque colours.
constexpr QRgb kUntouched = 0xff010203;
constexpr QRgb kOutline = 0xff040506;
constexpr QRgb kFill = 0xff070809;
// Enough for the marks and the shapes of a few other places; more are found anew.
constexpr std::size_t kMostKept = 64;
} // namespace

bool KeptShapes::suits(const QImage& image, const QColor& outline, const QColor& fill) {
    // Written directly: an image shared with a copy would be detached from its painter.
    return image.format() == QImage::Format_RGB32 && image.isDetached() && outline.alpha() == 255 &&
           fill.alpha() == 255;
}

void KeptShapes::paint(QImage& image, const Key& key, const QRect& area, const Draw& draw,
                       const QColor& outline, const QColor& fill) {
    auto it = kept_.find(key);
    if (it == kept_.end()) {
        if (kept_.size() + seen_.size() >= kMostKept) clear();
        if (seen_.insert(key).second) {
            draw(outline, fill);
            return;
        }
        seen_.erase(key);
        it = kept_.emplace(key, find(image, area & image.rect(), draw)).first;
    }
    const QRgb o = outline.rgb(), f = fill.rgb();
    for (const Span& s : it->second) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(s.y));
        std::fill_n(row + s.x, s.length, s.outline ? o : f);
    }
}

KeptShapes::Spans KeptShapes::find(QImage& image, const QRect& area, const Draw& draw) {
    Spans spans;
    if (area.isEmpty()) return spans;
    const QImage saved = image.copy(area);
    const qsizetype bytes = static_cast<qsizetype>(area.width()) * 4;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)) + area.left(), area.width(),
                    kUntouched);
    draw(QColor::fromRgb(kOutline), QColor::fromRgb(kFill));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right();) {
            const QRgb c = row[x];
            int end = x + 1;
            while (end <= area.right() && row[end] == c)
                ++end;
            if (c == kOutline || c == kFill) spans.push_back({y, x, end - x, c == kOutline});
            x = end;
        }
        std::memcpy(row + area.left(), saved.constScanLine(y - area.top()),
                    static_cast<size_t>(bytes));
    }
    return spans;
}
