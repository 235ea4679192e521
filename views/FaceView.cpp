/*
 * Paints the clock face from the shared State and asks for a repaint of the parts that changed.
 * follow() condenses the state into a Shown, compares it with the last one and passes the boxes of
 * the old and the new hands to updateLayout(). paintContent() then draws from the state itself,
 * not from shown_, so follow() has to run after a change or the old picture stays. Whatever
 * paintContent() depends on must be in Shown, or have a setter that asks for its own repaint, as
 * setFaintStrong() does.
 */
#include "views/FaceView.h"

#include "core/barsteps.h"
#include "core/geometry.h"
#include "core/placement.h"
#include "core/state.h"
#include "idioms/Hdc.h"
#include "views/PictureSet.h"

namespace {
// The face's frame with its wide pen, and the ground round it.
const QRect kFaceArea(3, 3, 376, 376);
// The repaint area is fixed, while the frame in paintContent() takes the picture's own size: a
// plate picture larger than 64 by 40 needs this enlarged too.
const QRect kPlateArea(layout::kHandsPlate.x, layout::kHandsPlate.y, 64, 40);

void drawHand(Hdc& hdc, const HandLook& hand, double rad) {
    const QPoint tip = hariTip(static_cast<int16_t>(hand.length), rad);
    const Selected<Pen> own(hdc, Pen{QColor(hand.colour), hand.width, false});
    hdc.moveTo(layout::kDialX, layout::kDialY);
    hdc.lineTo(tip.x(), tip.y());
}

QString plateName(int g) {
    return QStringLiteral("GO%1").arg(g);
}

QString faceName(const State& s) {
    return s.course.minuteNumerals ? QStringLiteral("BANFUN") : QStringLiteral("BAN");
}
} // namespace

// One second is a sixtieth of a full turn in radians, so 15 gives about 1.5708, a quarter turn.
double secondAngle(int s) {
    return s * 0.10471975512;
}

// A tip left of or above the dial's centre gives a negative size, so the rectangle is normalized
// before it grows. The margin is half the pen and two pixels more: 8 / 2 + 2 = 6 for kHourHand.
QRect handBox(const HandLook& hand, double rad) {
    const QPoint tip = hariTip(static_cast<int16_t>(hand.length), rad);
    const int reach = hand.width / 2 + 2;
    return QRect(QPoint(layout::kDialX, layout::kDialY), tip)
        .normalized()
        .adjusted(-reach, -reach, reach, reach);
}

FaceView::FaceView(const State& state, PictureSet& pictures, ClientArea* area)
    : LayoutView(kFaceArea, state, pictures, area) {
    setObjectName(QStringLiteral("faceView"));
}

FaceView::Shown FaceView::fromState() const {
    const State& s = state_;
    Shown now;
    now.minute = s.hands.fun;
    now.hour = s.hands.ji;
    // Held at -1 while the live clock is off, so that a change of tnow alone asks for no repaint.
    now.second = s.modes.move ? s.tnow.second : -1;
    now.faintHour = s.quiz.kji;
    now.faintMinute = s.quiz.kji >= 0 ? s.quiz.kfun : 0;
    if (plateShown()) {
        now.plate = s.hands.go;
        // paintContent() tests the same condition: change both together, or the frame appears or
        // goes without a repaint.
        now.framed =
            s.quiz.kji >= 0 && s.hands.go != Plate24 && halfOfDay(s.quiz.kji) != s.hands.go;
    }
    now.minuteNumerals = s.course.minuteNumerals;
    return now;
}

const HandLook& FaceView::faintHour() const {
    return faintStrong_ ? kStrongFaintHourHand : kFaintHourHand;
}
const HandLook& FaceView::faintMinute() const {
    return faintStrong_ ? kStrongFaintMinuteHand : kFaintMinuteHand;
}

void FaceView::setFaintStrong(bool on) {
    if (on == faintStrong_) return;
    faintStrong_ = on;
    const Shown& s = shown_;
    if (s.faintHour >= 0) {
        // The stronger look covers the weaker one's pixels.
        updateLayout(handBox(kStrongFaintMinuteHand, minuteAngle(s.faintMinute)));
        // Both looks have the same length, so only the reach differs: 5 for the strong hour hand,
        // 4 for the weak one.
        updateLayout(handBox(kStrongFaintHourHand, hourAngle(s.faintHour, s.faintMinute)));
    }
    // The frame is drawn in the faint hour hand's colour, which has just changed.
    if (s.framed) updateLayout(kPlateArea);
}

bool FaceView::plateShown() const {
    return !(state_.course.anyHalfOfDay && state_.course.platesHidden);
}

void FaceView::follow() {
    const Shown now = fromState();
    if (now == shown_) return;
    const Shown was = std::exchange(shown_, now);
    if (was.minuteNumerals != now.minuteNumerals) {
        // Another face picture: all of it.
        updateLayout(layoutRect());
        // shown_ already holds the new values, so the differences skipped here are covered by this
        // one repaint.
        return;
    }
    // The hour hand's angle depends on the minute too, so a change of either moves both boxes.
    if (was.minute != now.minute || was.hour != now.hour) {
        // Still -1 on the first call, when there is no old hand to clear.
        if (was.minute >= 0) {
            updateLayout(handBox(kMinuteHand, minuteAngle(was.minute)));
            updateLayout(handBox(kHourHand, hourAngle(was.hour, was.minute)));
        }
        updateLayout(handBox(kMinuteHand, minuteAngle(now.minute)));
        updateLayout(handBox(kHourHand, hourAngle(now.hour, now.minute)));
    }
    if (was.second != now.second) {
        if (was.second >= 0) updateLayout(handBox(kSecondHand, secondAngle(was.second)));
        if (now.second >= 0) updateLayout(handBox(kSecondHand, secondAngle(now.second)));
    }
    if (was.faintHour != now.faintHour || was.faintMinute != now.faintMinute) {
        // The present look serves for the old hands too, since setFaintStrong() asks for its own
        // repaint when it changes.
        for (const Shown* s : {&was, &now}) {
            if (s->faintHour < 0) continue;
            updateLayout(handBox(faintMinute(), minuteAngle(s->faintMinute)));
            updateLayout(handBox(faintHour(), hourAngle(s->faintHour, s->faintMinute)));
        }
    }
    if (was.plate != now.plate || was.framed != now.framed) updateLayout(kPlateArea);
}

void FaceView::paintContent(Hdc& hdc, const QRect& dirty) {
    const State& s = state_;
    // Without its picture of the minute numerals the face is drawn without them.
    if (!pictures_.draw(hdc, faceName(s), layout::kFacePicture.x, layout::kFacePicture.y) &&
        s.course.minuteNumerals)
        pictures_.draw(hdc, QStringLiteral("BAN"), layout::kFacePicture.x, layout::kFacePicture.y);
    const Point16 plate = layout::kHandsPlate;
    // A hidden plate leaves the face's own green corner there.
    if (dirty.intersects(kPlateArea) && plateShown() &&
        pictures_.draw(hdc, plateName(s.hands.go), plate.x, plate.y)) {
        // After an answer on the wrong half of the day the faint hands lie under the child's:
        // the plate to turn is framed instead, in the faint hour hand's colour, inside its own
        // picture.
        if (s.quiz.kji >= 0 && s.hands.go != Plate24 && halfOfDay(s.quiz.kji) != s.hands.go) {
            const QSize size = pictures_.picture(plateName(s.hands.go))->size();
            const Selected<Pen> pink(hdc, Pen{QColor(faintHour().colour)});
            const Selected<Brush> hollow(hdc, Brush{QColor(), true});
            // The second rectangle lies one pixel inside the first, which thickens the frame
            // inwards.
            for (int i = 0; i < 2; ++i)
                hdc.rectangle(plate.x + i, plate.y + i, plate.x + size.width() - i,
                              plate.y + size.height() - i);
        }
    }
    if (s.quiz.kji >= 0) {
        drawHand(hdc, faintHour(), hourAngle(s.quiz.kji, s.quiz.kfun));
        drawHand(hdc, faintMinute(), minuteAngle(s.quiz.kfun));
    }
    drawHand(hdc, kHourHand, hourAngle(s.hands.ji, s.hands.fun));
    drawHand(hdc, kMinuteHand, minuteAngle(s.hands.fun));
    if (s.modes.move) {
        // Each paint starts from freshly filled ground, so the inversion is not applied twice to
        // the same pixels.
        const Selected<Rop2> invert(hdc, Rop2::Not);
        drawHand(hdc, kSecondHand, secondAngle(s.tnow.second));
    }
}
