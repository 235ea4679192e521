// Real input on the main window's controls: scroll-bar parts, the thumb, the client area.
#pragma once
#include "app/KurunWindow.h"
#include "core/barsteps.h"
#include "tests/dial.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <cmath>

// The rectangle of one part of a vertical bar, as its style lays it out now.
inline QRect barPart(ActionScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = Qt::Vertical;
    opt.state &= ~QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

inline QPoint barPoint(ActionScrollBar* bar, QStyle::SubControl part) {
    return barPart(bar, part).center();
}

// One click on the up arrow (towards the largest value), the down arrow, or the shaft.
inline void clickUp(ActionScrollBar* bar) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, barPoint(bar, QStyle::SC_ScrollBarSubLine));
}
inline void clickDown(ActionScrollBar* bar) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, barPoint(bar, QStyle::SC_ScrollBarAddLine));
}
inline void clickPageUp(ActionScrollBar* bar) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, barPoint(bar, QStyle::SC_ScrollBarSubPage));
}

// Takes the thumb and brings it to bar y-coordinate `y` in one drag (via `via` when given).
inline void dragThumb(ActionScrollBar* bar, int y, std::optional<int> via = std::nullopt) {
    const QPoint from = barPoint(bar, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    if (via) QTest::mouseMove(bar, QPoint(from.x(), *via));
    QTest::mouseMove(bar, QPoint(from.x(), y));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(from.x(), y));
}

inline void pressThumb(ActionScrollBar* bar) {
    const QPoint at = barPoint(bar, QStyle::SC_ScrollBarSlider);
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
}

// Puts the hands or the digits at a time as another operation of the program would, drawn.
inline void setHands(KurunWindow& w, int h, int m) {
    w.stateForTests().hands.ji = static_cast<int16_t>(h);
    w.stateForTests().hands.fun = static_cast<int16_t>(m);
    w.stateForTests().hands.go = h < 12 ? Morning : Afternoon;
    w.followState();
}
inline void setDigits(KurunWindow& w, int h, int m) {
    w.stateForTests().readout.now.hour = static_cast<uint8_t>(h);
    w.stateForTests().readout.now.minute = static_cast<uint8_t>(m);
    // The plate, where shown, agrees with the hour, as every move that sets the hour keeps it.
    if (w.state().readout.go2 != Plate24) w.stateForTests().readout.go2 = halfOfDay(h);
    w.followState(kDigitsShown | kThumbs);
}

// "hh:mm" of each side, for short comparisons.
inline QString handsOf(const KurunWindow& w) {
    return QStringLiteral("%1:%2")
        .arg(w.state().hands.ji)
        .arg(w.state().hands.fun, 2, 10, QChar('0'));
}
inline QString digitsOf(const KurunWindow& w) {
    return QStringLiteral("%1:%2")
        .arg(w.state().readout.now.hour)
        .arg(w.state().readout.now.minute, 2, 10, QChar('0'));
}
