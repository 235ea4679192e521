// Touch, held presses, the face's keys and the wheel, each against the mouse action it stands for.
#include "core/pointer.h"
#include "tests/support/FaceInput.h"
#include "tests/support/Gestures.h"
#include "tests/support/World.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

namespace {
using Path = QList<QPoint>;

// A mouse action: a left drag along `path` (a click when it has one point), a right click, or
// clicks on an arrow of a scroll bar.
struct Gesture {
    // Left uses the whole path and Right only its first point, so neither may have an empty path.
    // The arrow kinds ignore the path and use bar and count instead.
    enum Kind { Left, Right, UpArrow, DownArrow } kind = Left;
    Path path;
    // Read only for the arrow kinds: perform() takes 101 as sji and any other value, the default 0
    // included, as sfun.
    int bar = 0; // 101 or 102
    // The number of arrow clicks; the direction lies in kind, so this is never negative when
    // arrow() makes the gesture.
    int count = 1;
    bool plateAfter = false; // then a click on the face's plate
};

// At least one minute is needed, because perform() reads the path's front and back. A single
// minute gives a press and a release at one point, with no move between them.
Gesture leftDrag(std::initializer_list<double> minutes) {
    Gesture g;
    for (double m : minutes)
        g.path << atMinute(m);
    return g;
}
Gesture leftClick(QPoint at) {
    return {Gesture::Left, {at}};
}
// A right click in the middle of hour sector `sector`.
Gesture rightClickSector(int sector) {
    // An hour sector spans five minutes of the dial, so 2.5 more is its middle: sector 11 is
    // clicked at 57.5 and sector 0 at 2.5, well away from the borders between hours.
    return {Gesture::Right, {atMinute(sector * 5 + 2.5)}};
}
// The same, then the plate clicked: the hour hand moved across 12.
Gesture rightClickSectorAcross12(int sector) {
    Gesture g = rightClickSector(sector);
    g.plateAfter = true;
    return g;
}
// The sign of count picks the arrow and its size the number of clicks: arrow(102, -2) is two
// clicks on the down arrow of sfun.
Gesture arrow(int bar, int count) {
    return {count > 0 ? Gesture::UpArrow : Gesture::DownArrow, {}, bar, std::abs(count)};
}

// Paths are in layout points and clientPoint() places them in the window, so one gesture serves
// windows of any scale.
void perform(KurunWindow& w, const Gesture& g) {
    switch (g.kind) {
    case Gesture::Left:
        // The last point of a drag gets a move and then the release. leftDrag({8, 9}) presses at
        // 8, moves to 9 and releases at 9.
        QTest::mousePress(w.client(), Qt::LeftButton, {}, clientPoint(w, g.path.front()));
        for (qsizetype i = 1; i < g.path.size(); ++i)
            QTest::mouseMove(w.client(), clientPoint(w, g.path[i]));
        QTest::mouseRelease(w.client(), Qt::LeftButton, {}, clientPoint(w, g.path.back()));
        break;
    case Gesture::Right:
        QTest::mouseClick(w.client(), Qt::RightButton, {}, clientPoint(w, g.path.front()));
        break;
    case Gesture::UpArrow:
    case Gesture::DownArrow:
        for (int i = 0; i < g.count; ++i) {
            ActionScrollBar* bar = g.bar == 101 ? w.sji : w.sfun;
            if (g.kind == Gesture::UpArrow)
                clickUp(bar);
            else
                clickDown(bar);
        }
        break;
    }
    // The nested gesture has plateAfter at its default of false, so the recursion ends after this
    // one click.
    if (g.plateAfter) perform(w, {Gesture::Left, {QPoint(20, 20)}});
}

// Free, linked (both sides agree and "れんどう" is checked), or with the hands or digits locked.
void prepare(KurunWindow& w, const QString& mode) {
    // "free" matches no branch and leaves the window as it was made. A misspelt mode would do the
    // same without a failure, so the names in the tables must match these exactly.
    if (mode == QLatin1String("linked")) {
        // Linking goes through the check box, as a user would do it, and needs the window's own
        // handling to set rendo. The two locks below are written straight into the state.
        w.crendo->click();
        QVERIFY(w.state().modes.rendo == 1);
    } else if (mode == QLatin1String("hands locked")) {
        setLocks(w.stateForTests().modes, HandsLock);
    } else if (mode == QLatin1String("digits locked")) {
        setLocks(w.stateForTests().modes, DigitsLock);
    }
}

// Two windows: one gets the new input, the other the mouse action it stands for.
struct Pair {
    World input, mouse;
    // `before` is handed to both worlds, so that a setting such as the scale is the same on each
    // side and compare() sees only the effect of the input.
    Pair(int h, int m, const QString& mode, const std::function<void(World&)>& before = {})
        : input(h, m, 0, before), mouse(h, m, 0, before) {
        // The input window is shown second and then waited for: it is the one whose focus and keys
        // the tests use, so it has to end up active.
        mouse.show();
        input.show();
        QVERIFY(QTest::qWaitForWindowActive(input.win.get()));
        prepare(*input.win, mode);
        prepare(*mouse.win, mode);
    }
    // Same fields and the same picture on both, and each picture what a whole repaint draws.
    void compare() {
        // The fields come before the pictures, so a difference in state is reported by its field.
        // A QCOMPARE that fails returns from compare() at once and the later ones are not reached.
        const KurunWindow& a = *input.win;
        const KurunWindow& b = *mouse.win;
        QCOMPARE(handsOf(a), handsOf(b));
        QCOMPARE(a.state().hands.go, b.state().hands.go);
        QCOMPARE(digitsOf(a), digitsOf(b));
        QCOMPARE(a.state().readout.go2, b.state().readout.go2);
        QCOMPARE(a.state().readout.sjist, b.state().readout.sjist);
        QCOMPARE(a.state().readout.sfunst, b.state().readout.sfunst);
        QCOMPARE(a.sji->position(), b.sji->position());
        QCOMPARE(a.sfun->position(), b.sfun->position());
        QCOMPARE(a.state().modes.bdown, b.state().modes.bdown);
        QCOMPARE(a.client()->cursor().shape(), b.client()->cursor().shape());
        // The first count sets the two windows against each other, the second sets the input's
        // canvas against a full repaint. Without the second, a partial repaint that left the same
        // stale pixels in both windows would pass.
        QCOMPARE(differingPixels(input.canvas(), mouse.canvas()), 0);
        QCOMPARE(differingPixels(input.canvas(), input.freshPaint()), 0);
    }
};

// The modes for every table of rows. The wheel, touch and held finger tables add "digits locked"
// to them.
const QStringList kModes{"free", "linked", "hands locked"};

// Counts the pixels of the focus mark's colour in r, which is in the pixels of the image. A count
// of 0 means that no mark shows there.
int orangeIn(const QImage& img, const QRect& r) {
    return countColour(img, r, focusMarkColour().rgb());
}
} // namespace

// Lets a Gesture travel in a QVariant, which is how addColumn and QFETCH carry a row's values. The
// macro has to stand outside every namespace and after the full definition of the type.
Q_DECLARE_METATYPE(Gesture)

class TestFaceInput : public QObject {
    Q_OBJECT
private slots:
    void tabReachesTheFaceAfterEveryControl() {
        World w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(w.win.get()));
        KurunWindow& k = *w.win;
        // sji is left out because it holds the focus at the start. The face's stop comes last, so
        // one round of Tab passes through all the controls before it.
        const QList<QWidget*> order{k.sfun,   k.c24,    k.cmove, k.crendo,    k.bmoji,
                                    k.bkurun, k.ckurun, k.bnow,  k.cmoji,     k.bques,
                                    k.bans,   k.bhelp,  k.bend,  k.faceStop()};
        QCOMPARE(QApplication::focusWidget(), k.sji);
        for (QWidget* next : order) {
            // The key goes to the window and not to a widget, so it lands on whatever has the
            // focus, and a wrong step in the order shows at the next comparison.
            QTest::keyClick(k.windowHandle(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Besides testing the way back, this takes the focus off the face, so that the click below
        // would show if it pulled the focus there.
        QTest::keyClick(k.windowHandle(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), k.bend);
        // A click on the face leaves the focus where it was.
        QTest::mouseClick(k.client(), Qt::LeftButton, {}, atMinute(20));
        QCOMPARE(QApplication::focusWidget(), k.bend);
    }

    void focusMarks() {
        World w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(w.win.get()));
        KurunWindow& k = *w.win;
        const QRect face(0, 0, 382, 382);
        const QRect hourBar = k.sji->geometry();
        const QRect minuteBar = k.sfun->geometry();
        // The grab shows the client with its focus marks, whereas w.canvas() further down is the
        // picture without them.
        auto shot = [&] { return k.client()->grab().toImage(); };
        QImage img = shot();
        // The hour bar has the focus from the start, so its mark shows before any key is pressed.
        QVERIFY(orangeIn(img, hourBar) > 0);
        saveRender(img, QStringLiteral("hour-bar-focused"));
        QCOMPARE(orangeIn(img, minuteBar), 0);
        QCOMPARE(orangeIn(img, face), 0);
        QTest::keyClick(k.windowHandle(), Qt::Key_Tab);
        img = shot();
        QCOMPARE(orangeIn(img, hourBar), 0);
        QVERIFY(orangeIn(img, minuteBar) > 0);
        k.faceStop()->setFocus(Qt::TabFocusReason);
        img = shot();
        QCOMPARE(orangeIn(img, minuteBar), 0);
        // A frame round the face's yellow frame, on the ground, never over the dial.
        QVERIFY(orangeIn(img, QRect(0, 0, 382, 3)) > 3 * 370);
        // The strip holds 3 x 382 = 1146 pixels and more than 3 x 370 = 1110 must be in the mark's
        // colour, which leaves room for at most 35 others. The rows are 379 to 381, the last of
        // the face.
        QVERIFY(orangeIn(img, QRect(0, 379, 382, 3)) > 3 * 370);
        // Columns and rows 4 to 377: everything inside the three pixel frame, less one pixel on
        // each side.
        QCOMPARE(orangeIn(img, QRect(4, 4, 374, 374)), 0);
        // The mark is drawn over the canvas, not into it.
        QCOMPARE(differingPixels(w.canvas(), w.freshPaint()), 0);
        saveRender(img, QStringLiteral("face-focused"));
    }

    void keysActAsTheMouse_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<Gesture>("gesture");
        for (const QString& mode : kModes) {
            // Every row runs once in each mode. With the hands locked the same gesture is still
            // the measure: the key must do no more than the locked mouse does.
            auto row = [&](const char* name, int key, int h, int m, const Gesture& g) {
                QTest::addRow("%s, %s", qPrintable(mode), name) << key << h << m << mode << g;
            };
            // clang-format off
            row("right", Qt::Key_Right, 10, 8, leftDrag({8, 9}));
            // The drags start at the minute shown, so the press itself changes nothing and only
            // the move counts. Here 59 to 0 carries 11:59 to 12:00.
            row("right past 12 into the afternoon", Qt::Key_Right, 11, 59, leftDrag({59, 0}));
            row("right past midnight", Qt::Key_Right, 23, 59, leftDrag({59, 0}));
            row("left back past midnight", Qt::Key_Left, 0, 0, leftDrag({0, 59}));
            row("left back past noon", Qt::Key_Left, 12, 0, leftDrag({0, 59}));
            // Page Up is five minutes: 57 + 5 = 62, which is minute 2 of the next hour.
            row("page up past 12", Qt::Key_PageUp, 10, 57, leftDrag({57, 2}));
            // Five minutes back from 3 is 58 of the hour before.
            row("page down past 12", Qt::Key_PageDown, 10, 3, leftDrag({3, 58}));
            row("page up", Qt::Key_PageUp, 10, 8, leftDrag({8, 13}));
            row("up", Qt::Key_Up, 10, 8, rightClickSector(11));
            // A right click names one of twelve sectors and not the half of the day. From 11 the
            // next hour is 12, sector 0 in the afternoon, so the plate click has to follow to
            // switch the half.
            row("up from 11 into the afternoon", Qt::Key_Up, 11, 30, rightClickSectorAcross12(0));
            row("up from 23 into the morning", Qt::Key_Up, 23, 30, rightClickSectorAcross12(0));
            // The hour before 0 is 23: sector 11, with the plate switched to the afternoon.
            row("down from 0 into the afternoon", Qt::Key_Down, 0, 20, rightClickSectorAcross12(11));
            row("down from 12 into the morning", Qt::Key_Down, 12, 20, rightClickSectorAcross12(11));
            // From 15 to 14 stays within the afternoon, so sector 14 - 12 = 2 is enough and the
            // plate is left alone.
            row("down in the afternoon", Qt::Key_Down, 15, 20, rightClickSector(2));
            row("space switches the plate", Qt::Key_Space, 10, 8, leftClick({20, 20}));
            row("space back to the morning", Qt::Key_Space, 22, 8, leftClick({20, 20}));
            // clang-format on
        }
    }
    void keysActAsTheMouse() {
        QFETCH(int, key);
        QFETCH(int, h);
        QFETCH(int, m);
        QFETCH(QString, mode);
        QFETCH(Gesture, gesture);
        Pair p(h, m, mode);
        // The face takes keys only while its stop has the focus, and a new window starts with the
        // focus on the hour bar.
        p.input.win->faceStop()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(p.input.win->windowHandle(), static_cast<Qt::Key>(key));
        perform(*p.mouse.win, gesture);
        p.compare();
        if (mode == QLatin1String("hands locked"))
            QCOMPARE(handsOf(*p.input.win), handsOf(*p.mouse.win));
    }

    void heldKeysRepeat_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<Gesture>("gesture");
        for (const QString& mode : kModes) {
            // Five steps from 56, one for the first press and four for the repeats: 57, 58, 59, 0,
            // 1. The path lists each minute, as the key passes through each.
            QTest::addRow("%s, right", qPrintable(mode))
                << int(Qt::Key_Right) << mode << leftDrag({56, 57, 58, 59, 0, 1});
            QTest::addRow("%s, page down", qPrintable(mode))
                << int(Qt::Key_PageDown) << mode << leftDrag({56, 51, 46, 41, 36, 31});
            // The empty gesture only fills the column. Its path has no points and must not reach
            // perform(); the test replays the hours with right clicks of its own.
            QTest::addRow("%s, up", qPrintable(mode)) << int(Qt::Key_Up) << mode << Gesture{};
        }
    }
    void heldKeysRepeat() {
        QFETCH(int, key);
        QFETCH(QString, mode);
        QFETCH(Gesture, gesture);
        Pair p(10, 56, mode);
        p.input.win->faceStop()->setFocus(Qt::TabFocusReason);
        const bool hours = key == Qt::Key_Up;
        // Four repeats and the press make the five steps that the minute drags have; two repeats
        // and the press make the three hour steps below.
        holdKey(*p.input.win, key, hours ? 2 : 4); // the first press and the repeats
        if (hours) {
            // 10 -> 11 -> 12 -> 1 in the afternoon: across 12 as a drag carries it
            perform(*p.mouse.win, rightClickSector(11));
            perform(*p.mouse.win, rightClickSectorAcross12(0));
            // 12 to 13 stays in the afternoon, so this step needs no click on the plate.
            perform(*p.mouse.win, rightClickSector(1));
        } else {
            perform(*p.mouse.win, gesture);
        }
        p.compare();
    }

    void wheelActsAsTheMouse_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<Gesture>("gesture");
        // The pointer rests at minute 40 while the hands show another minute. The rows expect a
        // step from the minute shown, 8 to 9, and not a jump to the place under the pointer.
        const QPoint dial = atMinute(40, 100);
        const QPoint hourBox(490, 40), minuteBox(575, 40);
        // The wheel also works the read-out's boxes, so the lock on the digits matters here as it
        // does for the arrows.
        for (const QString& mode : kModes + QStringList{"digits locked"}) {
            auto row = [&](const char* name, QPoint at, QList<int> d, int h, int m,
                           const Gesture& g) {
                QTest::addRow("%s, %s", qPrintable(mode), name) << at << d << h << m << mode << g;
            };
            // clang-format off
            row("a notch on the dial", dial, {120}, 10, 8, leftDrag({8, 9}));
            row("a notch back", dial, {-120}, 10, 8, leftDrag({8, 7}));
            // Qt gives a usual wheel notch as 120, so one event of 360 is three notches: 58 to 59,
            // 0 and 1, with the hour carried once.
            row("three notches past 12", dial, {360}, 11, 58, leftDrag({58, 59, 0, 1}));
            // Finer wheels send parts of a notch. The first 60 must be kept and made up to 120 by
            // the second, for one step in all.
            row("two halves make a notch", dial, {60, 60}, 10, 8, leftDrag({8, 9}));
            // The two halves cancel out. The path of one point marks a row whose input has to
            // change nothing.
            row("a half each way is nothing", dial, {60, -60}, 10, 8, leftDrag({8}));
            row("the hour box", hourBox, {120}, 10, 8, arrow(101, 1));
            // Two notches from 22 go through 23 to 0, as two clicks on the arrow do.
            row("the hour box wraps", hourBox, {120, 120}, 22, 8, arrow(101, 2));
            row("the hour box down", hourBox, {-120}, 0, 8, arrow(101, -1));
            // Two notches from 23:58 bring the minutes to 0, so whatever the arrow does to the
            // hour at that point, the wheel must do too.
            row("the minute box carries", minuteBox, {240}, 23, 58, arrow(102, 2));
            row("the minute box carries back", minuteBox, {-240}, 0, 1, arrow(102, -2));
            row("off the dial and the boxes", QPoint(380, 200), {120}, 10, 8, leftDrag({8}));
            // clang-format on
        }
    }
    void wheelActsAsTheMouse() {
        QFETCH(QPoint, at);
        QFETCH(QList<int>, deltas);
        QFETCH(int, h);
        QFETCH(int, m);
        QFETCH(QString, mode);
        QFETCH(Gesture, gesture);
        Pair p(h, m, mode);
        for (int d : deltas)
            wheelAt(*p.input.win, at, d);
        // Such a row performs nothing on the mouse side, so the untouched window is what the input
        // is compared with.
        if (gesture.kind == Gesture::Left && gesture.path.size() == 1) {
            // nothing to do with the mouse: the wheel must have changed nothing
        } else {
            perform(*p.mouse.win, gesture);
        }
        p.compare();
    }

    void touchActsAsTheMouse_data() {
        QTest::addColumn<Path>("path");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<QString>("mode");
        for (const QString& mode : kModes + QStringList{"digits locked"}) {
            auto row = [&](const char* name, const Path& path, int h, int m) {
                QTest::addRow("%s, %s", qPrintable(mode), name) << path << h << m << mode;
            };
            // clang-format off
            row("a tap on the dial", {atMinute(20)}, 10, 8);
            row("a tap at the minute shown", {atMinute(8)}, 10, 8);
            row("a tap off the dial", {QPoint(190, 4)}, 10, 8);
            row("a tap on the hands' plate", {QPoint(20, 20)}, 10, 8);
            row("a tap on the read-out's plate", {QPoint(420, 40)}, 10, 8);
            row("a drag past 12", {atMinute(58), atMinute(59), atMinute(1), atMinute(3)}, 11, 40);
            row("a drag back past midnight", {atMinute(2), atMinute(59), atMinute(50)}, 0, 30);
            // The path passes 0 twice, from 59 to 10 and from 50 to 5. No step is longer than 20
            // minutes, less than half a turn, so the shorter way round is always the way the
            // finger goes.
            row("two turns", {atMinute(0), atMinute(20), atMinute(40), atMinute(59), atMinute(10),
                              atMinute(30), atMinute(50), atMinute(5)}, 1, 0);
            // The two middle points lie far outside the window. The finger has to be followed
            // there as a pressed mouse is, up to the lift back inside.
            row("out of the window and back", {atMinute(40), atMinute(50, 2000),
                                               atMinute(5, 3000), QPoint(190, 389)}, 4, 40);
            // clang-format on
        }
    }
    void touchActsAsTheMouse() {
        QFETCH(Path, path);
        QFETCH(int, h);
        QFETCH(int, m);
        QFETCH(QString, mode);
        Pair p(h, m, mode);
        touchPath(*p.input.win, path);
        // A hold still pending after the lift could run out later and set the hour, long after the
        // finger has gone.
        QVERIFY(!p.input.win->gestures()->holdPending());
        perform(*p.mouse.win, {Gesture::Left, path});
        p.compare();
    }

    // Only the first finger stands for the mouse; a second one put down beside it is let be.
    void secondFingerChangesNothing() {
        Pair p(10, 8, QStringLiteral("free"));
        KurunWindow& k = *p.input.win;
        const QPoint at = atMinute(20), other = atMinute(40);
        // Each touchEvent() sends its event when the statement ends, so these are five events in a
        // row. stationary(0) keeps the first finger down in the events that concern the second.
        QTest::touchEvent(k.client(), touchScreen()).press(0, at);
        QTest::touchEvent(k.client(), touchScreen()).stationary(0).press(1, other);
        QTest::touchEvent(k.client(), touchScreen()).stationary(0).move(1, atMinute(50));
        QTest::touchEvent(k.client(), touchScreen()).stationary(0).release(1, atMinute(50));
        QTest::touchEvent(k.client(), touchScreen()).release(0, at);
        // A click at the first finger's place is all that is expected: neither the second finger's
        // press at 40 nor its move to 50 may show in the hands.
        perform(*p.mouse.win, leftClick(at));
        p.compare();
    }

    void touchOnAControlGoesToTheControl() {
        World w(10, 8);
        w.show();
        // The hands now differ from the digits, so the button's effect can be seen: the digits
        // take 4:30 and the hands stay.
        setHands(*w.win, 4, 30);
        // The touch goes to the top window, at the button's place mapped into it, so the window's
        // own routing has to find the control.
        QTest::touchEvent(w.win.get(), touchScreen())
            .press(0, w.win->bkurun->mapTo(w.win.get(), QPoint(18, 12)));
        QTest::touchEvent(w.win.get(), touchScreen())
            .release(0, w.win->bkurun->mapTo(w.win.get(), QPoint(18, 12)));
        QTRY_COMPARE(digitsOf(*w.win), QStringLiteral("4:30"));
        QCOMPARE(handsOf(*w.win), QStringLiteral("4:30"));
    }

    void heldFingerSetsTheHour_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("wander"); // where the finger is lifted, still within the slop
        QTest::addColumn<int>("h");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("taken");
        for (const QString& mode : kModes + QStringList{"digits locked"}) {
            // With the hands locked the hold still runs out but is not taken: no ring shows and
            // the hour stays. A lock on the digits does not hinder it.
            const bool t = mode != QLatin1String("hands locked");
            auto row = [&](const char* name, QPoint at, QPoint wander, int h) {
                QTest::addRow("%s, %s", qPrintable(mode), name) << at << wander << h << mode << t;
            };
            row("on 3", QPoint(340, 191), QPoint(340, 191), 10);
            row("in the afternoon", atMinute(37.5), atMinute(37.5), 15);
            row("wandering a little", atMinute(17.5), atMinute(17.5) + QPoint(3, 3), 10);
        }
        QTest::newRow("off the dial") << QPoint(190, 4) << QPoint(190, 4) << 10 << "free" << false;
    }
    void heldFingerSetsTheHour() {
        QFETCH(QPoint, at);
        QFETCH(QPoint, wander);
        QFETCH(int, h);
        QFETCH(QString, mode);
        QFETCH(bool, taken);
        Pair p(h, 20, mode);
        KurunWindow& k = *p.input.win;
        touchDown(k, at);
        if (wander != at) touchMove(k, wander);
        QVERIFY(k.gestures()->holdPending());
        // Waits for the hold's own timer to run out, where other tests call expireHold() to end it
        // at once.
        QTRY_VERIFY(!k.gestures()->holdPending());
        QCOMPARE(k.faceStop()->ringing(), taken);
        if (taken) {
            QCOMPARE(k.faceStop()->ringCentre(), at);
            // The right click goes to the place first touched. The small wander before the hold
            // ran out must not shift it.
            perform(*p.mouse.win, {Gesture::Right, {at}});
            p.compare();
            const QImage shot = k.client()->grab().toImage();
            // A square of 41 x 41 pixels with the touched point in its middle, 20 on either side.
            // The ring has to leave more than 40 pixels of its colour there.
            QVERIFY(countColour(shot, QRect(at - QPoint(20, 20), QSize(41, 41)),
                                focusMarkColour().rgb()) > 40);
            saveRender(shot, QStringLiteral("hold-taken"));
        }
        // Lifting the finger after the hold does nothing more (an untaken hold ends as a tap).
        touchMove(k, at + QPoint(0, 60));
        touchUp(k, at + QPoint(0, 60));
        // An untaken hold leaves the press an ordinary left one, so the mouse side plays the whole
        // drag. After a taken hold it plays nothing, and the comparison shows that the lift was
        // ignored.
        if (!taken) perform(*p.mouse.win, {Gesture::Left, {at, at + QPoint(0, 60)}});
        p.compare();
        QTRY_VERIFY(!k.faceStop()->ringing());
    }

    void fingerThatWandersDrags() {
        Pair p(10, 8, QStringLiteral("free"));
        KurunWindow& k = *p.input.win;
        const QPoint at = atMinute(20);
        touchDown(k, at);
        // A move of exactly kHoldSlop already ends the hold, so the last distance still allowed is
        // one pixel less. From then on bdown shows a drag under way.
        touchMove(k, at + QPoint(PointerGestures::kHoldSlop, 0));
        QVERIFY(!k.gestures()->holdPending());
        QCOMPARE(k.state().modes.bdown, 1);
        touchUp(k, at + QPoint(PointerGestures::kHoldSlop, 0));
        perform(*p.mouse.win, {Gesture::Left, {at, at + QPoint(PointerGestures::kHoldSlop, 0)}});
        p.compare();
    }

    void heldMouseSetsTheHour_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<QString>("mode");
        for (const QString& mode : kModes) {
            QTest::addRow("%s, on 3", qPrintable(mode)) << QPoint(340, 191) << 10 << 20 << mode;
            // The press is just left of 12 and the wobble takes it across, which would carry the
            // hour on from 11. A taken hold has to undo that along with the minute.
            QTest::addRow("%s, left of 12 at 11:58", qPrintable(mode))
                << atMinute(59.8, 120) << 11 << 58 << mode;
        }
    }
    void heldMouseSetsTheHour() {
        QFETCH(QPoint, at);
        QFETCH(int, h);
        QFETCH(int, m);
        QFETCH(QString, mode);
        const bool taken = mode != QLatin1String("hands locked");
        Pair p(h, m, mode);
        KurunWindow& k = *p.input.win;
        QTest::mousePress(k.client(), Qt::LeftButton, {}, at);
        // a wobble of the hand that holds the mouse, across 12 when the press is next to it
        QTest::mouseMove(k.client(), at + QPoint(3, 0));
        QVERIFY(k.gestures()->holdPending());
        QTRY_VERIFY(!k.gestures()->holdPending());
        QCOMPARE(k.faceStop()->ringing(), taken);
        if (taken) {
            // The hold stands for the right click alone: the press's minute is given back.
            perform(*p.mouse.win, {Gesture::Right, {at}});
            p.compare();
        }
        // The button is still down after the hold. Once the hold is taken, neither this move nor
        // the release may turn the hands, which the last comparison checks.
        QTest::mouseMove(k.client(), atMinute(40));
        QTest::mouseRelease(k.client(), Qt::LeftButton, {}, atMinute(40));
        // The untaken press was a drag all along, so the wobble is replayed too, as a point of its
        // own.
        if (!taken) perform(*p.mouse.win, {Gesture::Left, {at, at + QPoint(3, 0), atMinute(40)}});
        p.compare();
    }

    void mouseThatMovesDragsAsBefore() {
        Pair p(10, 8, QStringLiteral("free"));
        KurunWindow& k = *p.input.win;
        QTest::mousePress(k.client(), Qt::LeftButton, {}, atMinute(20));
        QTest::mouseMove(k.client(), atMinute(20) + QPoint(0, PointerGestures::kHoldSlop));
        QVERIFY(!k.gestures()->holdPending());
        // Outlasts the hold time by 100 ms, to show that a hold given up by moving does not run
        // out later and break into the drag.
        QTest::qWait(PointerGestures::kHoldMs + 100);
        QCOMPARE(k.state().modes.bdown, 1);
        QTest::mouseMove(k.client(), atMinute(30));
        QTest::mouseRelease(k.client(), Qt::LeftButton, {}, atMinute(30));
        QCOMPARE(handsOf(k), QStringLiteral("10:30"));
        QVERIFY(!k.faceStop()->ringing());
    }

    // The live clock locks the hands: the face's keys, the wheel, a finger and a held finger
    // leave them to the clock.
    void liveClockLocksEveryNewInput() {
        World w(10, 8);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(w.win.get()));
        KurunWindow& k = *w.win;
        k.cmove->click();
        QCOMPARE(k.state().modes.tfix, 1);
        const QString hands = handsOf(k);
        // Taken after the clock is switched on, so that the comparison at the end shows only what
        // the inputs below changed.
        const QImage before = w.canvas();
        k.faceStop()->setFocus(Qt::TabFocusReason);
        // One key of each sort: a minute, five minutes, an hour and the plate.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Space})
            QTest::keyClick(k.windowHandle(), key);
        wheelAt(k, atMinute(40, 100), 240);
        touchPath(k, {atMinute(20), atMinute(30)});
        touchDown(k, atMinute(45));
        // Ends the hold at once instead of waiting for its timer; the finger is still down at this
        // point.
        k.gestures()->expireHold();
        touchUp(k, atMinute(45));
        QCOMPARE(handsOf(k), hands);
        QCOMPARE(k.state().hands.go, 1);
        QVERIFY(!k.faceStop()->ringing());
        QCOMPARE(differingPixels(w.canvas(), before), 0);
    }

    // At other scales the same layout points act as they do at scale 1: a finger, a held
    // finger, a held mouse press and the wheel, each against the mouse.
    void atOtherScales_data() {
        QTest::addColumn<double>("s");
        QTest::addColumn<QString>("what");
        for (double s : {1.37, 2.0}) // larger windows do not fit the offscreen screen's touches
            for (const char* what : {"finger drag", "held finger", "held mouse",
                                     "wheel on the dial", "wheel on the hour box"})
                QTest::addRow("%s at %g", what, s) << s << QString::fromLatin1(what);
    }
    void atOtherScales() {
        QFETCH(double, s);
        QFETCH(QString, what);
        // The scale is set in both worlds before their windows are made. Starting at 11:58,
        // linked, the drags and the wheel on the dial pass 12 and carry the hour.
        Pair p(11, 58, QStringLiteral("linked"), [s](World& w) { w.scale = s; });
        KurunWindow& k = *p.input.win;
        const QPoint three = atMinute(17.5);
        if (what == QLatin1String("finger drag")) {
            const Path path{atMinute(58), atMinute(59), atMinute(1), atMinute(3)};
            touchPath(k, path);
            perform(*p.mouse.win, {Gesture::Left, path});
        } else if (what == QLatin1String("held finger")) {
            touchDown(k, three);
            QTRY_VERIFY(!k.gestures()->holdPending());
            QVERIFY(k.faceStop()->ringing());
            touchUp(k, three);
            perform(*p.mouse.win, {Gesture::Right, {three}});
        } else if (what == QLatin1String("held mouse")) {
            // touchPath(), touchDown() and wheelAt() are given layout points as they stand, but a
            // mouse event sent directly has to go through clientPoint() first.
            QTest::mousePress(k.client(), Qt::LeftButton, {}, clientPoint(k, three));
            QTRY_VERIFY(!k.gestures()->holdPending());
            QVERIFY(k.faceStop()->ringing());
            QTest::mouseRelease(k.client(), Qt::LeftButton, {}, clientPoint(k, three));
            perform(*p.mouse.win, {Gesture::Right, {three}});
        } else if (what == QLatin1String("wheel on the dial")) {
            // 240 is two notches, so the drag to match goes from 58 over 59 to 0.
            wheelAt(k, atMinute(40, 100), 240);
            perform(*p.mouse.win, leftDrag({58, 59, 0}));
        } else {
            wheelAt(k, {490, 40}, 120);
            perform(*p.mouse.win, arrow(101, 1));
        }
        p.compare();
    }

    // The focus marks keep their widths in layout pixels at every scale.
    void focusMarksAtEveryScale_data() {
        QTest::addColumn<double>("s");
        for (double s : {1.0, 1.37, 2.0, 2.75})
            QTest::addRow("%g", s) << s;
    }
    void focusMarksAtEveryScale() {
        QFETCH(double, s);
        World w(10, 8, 0, [s](World& x) { x.scale = s; });
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(w.win.get()));
        KurunWindow& k = *w.win;
        auto shot = [&] { return k.client()->grab().toImage(); };
        const QRect bar = k.sji->geometry();
        // The band is 2/15 of the bar's width, rounded and at least 2: a bar 15 wide has 2 and one
        // 30 wide has 4. The comparison below wants every pixel of it in the mark's colour.
        const int barBand = std::max(2, static_cast<int>(std::lround(bar.width() * 2 / 15.0)));
        QCOMPARE(orangeIn(shot(), QRect(bar.left(), bar.top(), bar.width(), barBand)),
                 bar.width() * barBand);
        k.faceStop()->setFocus(Qt::TabFocusReason);
        const QImage img = shot();
        QCOMPARE(orangeIn(img, bar), 0);
        const QRect face = k.faceStop()->geometry();
        // Three layout pixels, rounded and at least 3: 1.37 gives 4.11 and so 4, 2.75 gives 8.25
        // and so 8.
        const int band = std::max(3, static_cast<int>(std::lround(3 * s)));
        // QRect::bottom() is the last row inside the rectangle, hence the 1 added to make the
        // strip end on that row.
        QCOMPARE(orangeIn(img, QRect(face.left(), face.bottom() + 1 - band, face.width(), band)),
                 face.width() * band);
        QCOMPARE(orangeIn(img, QRect(face.left() + band, face.top() + band, face.width() - 2 * band,
                                     face.height() - 2 * band)),
                 0);
        QCOMPARE(differingPixels(w.canvas(), w.freshPaint()), 0);
    }

    void holdRefusedBehindAModalBox() {
        World w(10, 8);
        w.show();
        KurunWindow& k = *w.win;
        QTest::mousePress(k.client(), Qt::LeftButton, {}, atMinute(20));
        QMessageBox box(QMessageBox::Information, QStringLiteral("ポポラン"), QStringLiteral("…"),
                        QMessageBox::Ok, &k);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        // The box has to be the active modal widget before the hold runs out, or the refusal would
        // not be put to the test.
        QTRY_VERIFY(QApplication::activeModalWidget() == &box);
        k.gestures()->expireHold();
        QVERIFY(!k.faceStop()->ringing());
        // A mouse press sets the minute at once, so 8 has become 20. The refused hold neither sets
        // an hour nor gives that minute back.
        QCOMPARE(handsOf(k), QStringLiteral("10:20"));
        box.close();
    }

    // A ring that moves on or ends leaves nothing behind on the face.
    void ringLeavesNoTrace() {
        World w(10, 8);
        w.show();
        FocusStop* stop = w.win->faceStop();
        stop->ring(QPoint(240, 267));
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        // The second ring is asked for without waiting for the first to end, so this is the case
        // of a ring that moves on.
        stop->ring(QPoint(136, 318));
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        QTRY_VERIFY(!stop->ringing());
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
    }

    void holdRefusedOnceTheHandsLock() {
        World w(10, 8);
        w.show();
        KurunWindow& k = *w.win;
        touchDown(k, QPoint(340, 191));
        // The lock comes between the press and the end of the hold, so it has to be looked at when
        // the hold runs out and not only when the finger goes down.
        setLocks(k.stateForTests().modes, HandsLock); // a question put meanwhile locks the hands
        k.gestures()->expireHold();
        QVERIFY(!k.faceStop()->ringing());
        touchUp(k, QPoint(340, 191));
        // Still 10:08: unlike a mouse press, a finger at rest has not moved the minute yet, and by
        // the time it lifts the hands are locked.
        QCOMPARE(handsOf(k), QStringLiteral("10:08"));
    }
};

// Makes a QApplication, which the widgets need, and runs the private slots as tests, each with the
// rows of the slot that has its name and _data. The moc include below is needed because the
// Q_OBJECT class stands in a source file.
QTEST_MAIN(TestFaceInput)
#include "test_faceinput.moc"
