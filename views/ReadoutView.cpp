/*
 * Keeps the digital read-out in step with the state. follow() compares hour, plate and minute with
 * those last shown and asks for a repaint of the changed parts; paintContent() reads the state
 * afresh and draws the parts that the dirty area touches. Both take the hour through
 * readoutHour(), so they agree on number and plate.
 */
#include "views/ReadoutView.h"

#include "core/barsteps.h"
#include "core/geometry.h"
#include "core/state.h"
#include "idioms/Hdc.h"
#include "views/PictureSet.h"
#include "core/reading.h"

namespace {
// The read-out's frame with its wide pen, and the ground round it.
const QRect kReadoutArea(389, 3, 248, 75);
const QRect kPlateArea(layout::kReadoutPlate.x, layout::kReadoutPlate.y, 54, 40);

// Rect16's right and bottom lie just outside the box, while QRect's corner points lie inside it:
// left 10 and right 20 become 10 to 19, a width of 10.
QRect boxOf(const Rect16& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// A read-out box blanked with a fresh surface's black outline and white fill.
void blankBox(Hdc& hdc, const Rect16& box) {
    const Selected<Pen> pen(hdc, Pen{});
    const Selected<Brush> brush(hdc, Brush{});
    const Selected<Rop2> rop(hdc, Rop2::CopyPen);
    hdc.rectangle(box);
}
} // namespace

// Any plate but Plate24 is replaced by the one worked out from the hour itself.
ReadoutHour readoutHour(int hour, int plate, bool anyHalfOfDay) {
    if (plate != Plate24) plate = halfOfDay(hour);
    if (plate == Plate24) return {hour, plate};
    return {twelveHourNumber(hour, anyHalfOfDay), plate};
}

void drawNumber(Hdc& hdc, PictureSet& pictures, int num, int x, int y) {
    auto digit = [&](int d, int cx) {
        if (d >= 0 && d <= 9) pictures.draw(hdc, QStringLiteral("NUM_%1").arg(d), cx - 7, y - 12);
    };
    // A single digit is centred with no leading zero; two stand 8 either side, so 47 at x = 100
    // puts 4 at 92 and 7 at 108.
    if (num < 10) {
        digit(num, x);
    } else {
        digit(num / 10, x - 8);
        digit(num % 10, x + 8);
    }
}

ReadoutView::ReadoutView(const State& state, PictureSet& pictures, ClientArea* area)
    : LayoutView(kReadoutArea, state, pictures, area) {
    setObjectName(QStringLiteral("readoutView"));
}

void ReadoutView::follow() {
    const ReadOut& r = state_.readout;
    const ReadoutHour h = readoutHour(r.now.hour, r.go2, state_.course.anyHalfOfDay);
    const Shown now{h.number, r.now.minute, h.plate};
    if (now == shown_) return;
    // The fields start at -1, so the first real time marks both boxes.
    const Shown was = std::exchange(shown_, now);
    if (was.hour != now.hour || was.plate != now.plate) {
        updateLayout(boxOf(layout::kHourBox));
        updateLayout(kPlateArea);
    }
    if (was.minute != now.minute) updateLayout(boxOf(layout::kMinuteBox));
}

void ReadoutView::paintContent(Hdc& hdc, const QRect& dirty) {
    const ReadOut& r = state_.readout;
    // Hour and plate are redrawn together when either is touched.
    if (dirty.intersects(boxOf(layout::kHourBox)) || dirty.intersects(kPlateArea)) {
        blankBox(hdc, layout::kHourBox);
        const ReadoutHour h = readoutHour(r.now.hour, r.go2, state_.course.anyHalfOfDay);
        pictures_.draw(hdc, QStringLiteral("GO%1").arg(h.plate), layout::kReadoutPlate.x,
                       layout::kReadoutPlate.y);
        drawNumber(hdc, pictures_, h.number, layout::kHourDigits.x, layout::kHourDigits.y);
    }
    if (dirty.intersects(boxOf(layout::kMinuteBox))) {
        blankBox(hdc, layout::kMinuteBox);
        drawNumber(hdc, pictures_, r.now.minute, layout::kMinuteDigits.x, layout::kMinuteDigits.y);
    }
}
