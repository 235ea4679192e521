// Setting the hands with the mouse: drags, the plates, locks.
#include "core/pointer.h"
#include "tests/support/Gestures.h"
#include "tests/support/World.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {
using Path = QList<QPoint>;

// Sends mouse events to the client area and compares the hands, the digits, the mode flags and the
// painted picture with what each gesture should leave. This helper presses at the first point,
// moves through the rest and releases at the last, so a path of one point is a press without a
// move, and an empty path is not allowed. Most tests set a starting time through World, adjust the
// state by hand where a mode is needed, and then read the results back from the window. A press
// has to come before the moves, since moves count only while a drag is on.
void drag(KurunWindow& w, const Path& path) {
    QTest::mousePress(w.client(), Qt::LeftButton, {}, path.front());
    for (qsizetype i = 1; i < path.size(); ++i)
        QTest::mouseMove(w.client(), path[i]);
    QTest::mouseRelease(w.client(), Qt::LeftButton, {}, path.back());
}

// Turns a list of minute marks into points on the dial, so a row can be written as the minutes the
// pointer passes.
Path minutes(std::initializer_list<double> ms) {
    Path p;
    for (double m : ms)
        p << atMinute(m);
    return p;
}

// The hands' plate agrees with their hour, and the screen (where the window is shown) shows
// what the state says.
void checkHands(World& w) {
    QCOMPARE(w.win->state().hands.go, w.win->state().hands.ji < 12 ? 1 : 2);
    const QImage shown = w.screen();
    if (!shown.isNull()) QCOMPARE(differingPixels(shown, w.freshPaint()), 0);
}
} // namespace

class TestMouse : public QObject {
    Q_OBJECT
private slots:
    void drags_data() {
        // clang-format off
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<Path>("path");
        QTest::addColumn<QString>("hands");
        QTest::newRow("58 to 2 at 11") << 11 << 58 << minutes({58, 2}) << "12:02";
        QTest::newRow("and back") << 11 << 58 << minutes({58, 2, 58}) << "11:58";
        QTest::newRow("59 to 0 at 23") << 23 << 59 << minutes({59, 0}) << "0:00";
        QTest::newRow("0 back to 59 at midnight") << 0 << 0 << minutes({0, 59}) << "23:59";
        QTest::newRow("50 to 20 in one move") << 10 << 50 << minutes({50, 20}) << "10:20";
        QTest::newRow("a press never carries") << 11 << 58 << minutes({2}) << "11:02";
        QTest::newRow("two turns forward")
            << 1 << 0 << minutes({0, 20, 40, 59, 10, 30, 50, 5}) << "3:05";
        QTest::newRow("out of the window and back")
            << 4 << 40 << Path{atMinute(40), atMinute(50, 2000), atMinute(5, 3000), {190, 389}}
            << "5:30";
        QTest::newRow("(290, 190), on to (190, 290)")
            << 8 << 0 << Path{{290, 190}, {190, 290}} << "8:30";
        // clang-format on
    }
    void drags() {
        QFETCH(int, h);
        QFETCH(int, m);
        QFETCH(Path, path);
        World w(h, m);
        drag(*w.win, path);
        QTEST(handsOf(*w.win), "hands");
        checkHands(w);
        QCOMPARE(w.win->state().modes.bdown, 0);
        // Free mode: the digits stay.
        QCOMPARE(digitsOf(*w.win), QStringLiteral("%1:%2").arg(h).arg(m, 2, 10, QChar('0')));
    }

    void aReleaseLostToABoxEndsTheDragAtTheNextMove() {
        // The press handler shows a box (the drag cursor's picture is missing here, and the
        // hands' plate picture too); the box takes the release. The hand must not follow the
        // pointer afterwards.
        World w(3, 0, 0, [](World& world) { world.pictures->missing << "GO1"; });
        w.show();
        QTest::mousePress(w.win->client(), Qt::LeftButton, {}, atMinute(10));
        QCOMPARE(w.win->state().modes.bdown, int16_t(1));
        QCOMPARE(w.win->state().hands.fun, int16_t(10));
        // Built by hand so that the move reports no button held, which is how the window can tell
        // that the release went elsewhere.
        QMouseEvent move(QEvent::MouseMove, QPointF(atMinute(20)), QPointF(atMinute(20)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.win->client(), &move);
        QCOMPARE(w.win->state().modes.bdown, int16_t(0));
        // The move that ends the drag must not also set the hand: the minute stays at 10 and does
        // not become 20.
        QCOMPARE(w.win->state().hands.fun, int16_t(10));
    }

    void movesWithoutAPressDoNothing() {
        World w(4, 40);
        const QImage before = w.canvas();
        QTest::mouseMove(w.win->client(), atMinute(10));
        QTest::mouseRelease(w.win->client(), Qt::LeftButton, {}, atMinute(20));
        QCOMPARE(handsOf(*w.win), QStringLiteral("4:40"));
        QCOMPARE(differingPixels(w.canvas(), before), 0);
    }

    // Each left press with the linked mode forced on while the times differ, so that the
    // follow-up shows itself: rendo1 copies the hands into the digits, rendo2 the other way.
    void leftPress_data() {
        // clang-format off
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("bdown");
        QTest::addColumn<QString>("hands");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("drawn");
        // Hands 10:08, digits 5:05.
        QTest::newRow("(190, 10) on the dial") << QPoint(190, 10) << 1 << "10:00" << "10:00" << true;
        QTest::newRow("(190, 9) is outside") << QPoint(190, 9) << 0 << "10:08" << "10:08" << true;
        // The drag starts, but as the minute does not change nothing is copied or painted, and the
        // digits keep 5:05.
        QTest::newRow("the minute already shown") << atMinute(8) << 1 << "10:08" << "5:05" << false;
        QTest::newRow("hands' plate") << QPoint(30, 20) << 0 << "22:08" << "22:08" << true;
        // The digits change first and are then copied to the hands, so both show 17:05. The hands'
        // plate works in the opposite direction.
        QTest::newRow("read-out's plate") << QPoint(420, 40) << 0 << "17:05" << "17:05" << true;
        QTest::newRow("corner off the dial") << QPoint(375, 375) << 0 << "10:08" << "10:08" << true;
        // clang-format on
    }
    void leftPress() {
        QFETCH(QPoint, at);
        World w(10, 8);
        setDigits(*w.win, 5, 5);
        w.win->stateForTests().modes.rendo = 1;
        const QImage before = w.canvas();
        QTest::mousePress(w.win->client(), Qt::LeftButton, {}, at);
        QTEST(static_cast<int>(w.win->state().modes.bdown), "bdown");
        QTEST(handsOf(*w.win), "hands");
        QTEST(digitsOf(*w.win), "digits");
        // The scroll bar runs against the hour: 17 gives position 7 and 5 gives 19.
        QCOMPARE(w.win->sji->position(), 24 - w.win->state().readout.now.hour);
        QCOMPARE(w.win->state().hands.go, w.win->state().hands.ji < 12 ? 1 : 2);
        QFETCH(bool, drawn);
        // Only the rows that expect no painting are checked against the earlier picture.
        if (!drawn) QCOMPARE(differingPixels(w.canvas(), before), 0);
        QTest::mouseRelease(w.win->client(), Qt::LeftButton, {}, at);
        QCOMPARE(w.win->state().modes.bdown, 0);
        QCOMPARE(w.win->client()->cursor().shape(), Qt::ArrowCursor);
    }

    void plates() {
        World w(10, 8);
        setDigits(*w.win, 5, 5);
        const QRect face(0, 0, 382, 382);
        const QImage before = w.canvas().copy(face);
        QTest::mouseClick(w.win->client(), Qt::LeftButton, {}, {63, 39});
        QCOMPARE(handsOf(*w.win), QStringLiteral("22:08"));
        QCOMPARE(w.win->state().hands.go, 2);
        // Twelve hours on, the hands lie the same way: on the face only the plate changed.
        QRect changed;
        differingPixels(w.canvas().copy(face), before, &changed);
        QVERIFY(QRect(10, 10, 64, 40).contains(changed));
        QTest::mouseClick(w.win->client(), Qt::LeftButton, {}, {10, 10});
        QCOMPARE(handsOf(*w.win), QStringLiteral("10:08"));
        QCOMPARE(w.win->state().hands.go, 1);

        QTest::mouseClick(w.win->client(), Qt::LeftButton, {}, {453, 59});
        QCOMPARE(digitsOf(*w.win), QStringLiteral("17:05"));
        QCOMPARE(w.win->state().readout.go2, 2);
        QCOMPARE(w.win->sji->position(), 7);
        QCOMPARE(w.win->sji->notifications(), 0);
        QTest::mouseClick(w.win->client(), Qt::LeftButton, {}, {400, 30});
        QCOMPARE(digitsOf(*w.win), QStringLiteral("5:05"));
        QCOMPARE(w.win->state().readout.go2, 1);
        QCOMPARE(w.win->sji->position(), 19);
        // Just outside both boxes: no plate.
        QTest::mouseClick(w.win->client(), Qt::LeftButton, {}, {400, 29});
        QTest::mouseClick(w.win->client(), Qt::LeftButton, {}, {64, 20});
        QCOMPARE(digitsOf(*w.win), QStringLiteral("5:05"));
        QCOMPARE(handsOf(*w.win), QStringLiteral("10:08"));
    }

    void readOutPlateIn24HourDisplay() {
        World w(15, 8);
        QTest::mouseClick(w.win->c24, Qt::LeftButton);
        // Gives the hands another time than the digits, so that a copy from the digits can be
        // seen.
        setHands(*w.win, 4, 20);
        w.win->stateForTests().modes.rendo = 1;
        QTest::mouseClick(w.win->client(), Qt::LeftButton, {}, {420, 40});
        QCOMPARE(digitsOf(*w.win), QStringLiteral("15:08"));
        QCOMPARE(w.win->state().readout.go2, 0);
        QCOMPARE(handsOf(*w.win), QStringLiteral("15:08")); // rendo2 still ran
        // The hands took over an hour past noon, so their half of the day had to change with it.
        QCOMPARE(w.win->state().hands.go, 2);
    }

    void locks_data() {
        // clang-format off
        QTest::addColumn<QString>("locks");
        QTest::addColumn<QString>("hands");
        QTest::addColumn<QString>("digits");
        // Each case: a left drag on the dial to 30, a click on the hands' plate, a right click
        // on sector 5, a click on the read-out's plate. Hands 10:08, digits 5:05 at first.
        QTest::newRow("none") << "" << "17:30" << "17:05";
        QTest::newRow("hands locked") << "t" << "10:08" << "17:05";
        QTest::newRow("digits locked") << "m" << "17:30" << "5:05";
        QTest::newRow("both locked") << "tm" << "10:08" << "5:05";
        QTest::newRow("transfer lock is not the mouse's") << "b" << "17:30" << "17:05";
        // clang-format on
    }
    void locks() {
        QFETCH(QString, locks);
        World w(10, 8);
        setDigits(*w.win, 5, 5);
        // Each letter in the row turns on one lock, and the locks left out are cleared.
        w.win->stateForTests().modes.tfix = locks.contains('t');
        w.win->stateForTests().modes.mfix = locks.contains('m');
        w.win->stateForTests().modes.bfix = locks.contains('b');
        w.win->stateForTests().quiz.test = 1; // the mouse does not look at the test
        drag(*w.win, minutes({30}));
        QTest::mouseClick(w.win->client(), Qt::LeftButton, {}, {30, 20});
        QTest::mouseClick(w.win->client(), Qt::RightButton, {}, {190, 340});
        QTest::mouseClick(w.win->client(), Qt::LeftButton, {}, {420, 40});
        QTEST(handsOf(*w.win), "hands");
        QTEST(digitsOf(*w.win), "digits");
        QCOMPARE(w.win->state().modes.bdown, 0);
    }

    void rightClick_data() {
        // clang-format off
        QTest::addColumn<int>("h");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("hour");
        QTest::newRow("ray to 3") << 10 << QPoint(340, 190) << 2;
        QTest::newRow("ray to 3, afternoon") << 22 << QPoint(340, 190) << 14;
        QTest::newRow("just below the ray") << 10 << QPoint(340, 191) << 3;
        QTest::newRow("down") << 10 << QPoint(190, 340) << 5;
        QTest::newRow("left") << 10 << QPoint(40, 190) << 8;
        QTest::newRow("up") << 10 << QPoint(190, 40) << 0;
        QTest::newRow("up, afternoon") << 22 << QPoint(190, 40) << 12;
        QTest::newRow("off the dial") << 10 << QPoint(190, 9) << 10;
        QTest::newRow("the centre") << 10 << QPoint(190, 190) << 0;
        // clang-format on
    }
    void rightClick() {
        QFETCH(int, h);
        QFETCH(QPoint, at);
        World w(h, 20);
        const int go = w.win->state().hands.go;
        QTest::mouseClick(w.win->client(), Qt::RightButton, {}, at);
        QTEST(static_cast<int>(w.win->state().hands.ji), "hour");
        QCOMPARE(w.win->state().hands.fun, 20);
        QCOMPARE(w.win->state().hands.go, go); // a right click keeps the half of the day
        QCOMPARE(w.win->state().modes.bdown, 0);
        checkHands(w);
    }

    void sameHourRightClickDrawsNothing() {
        World w(5, 20);
        const QImage before = w.canvas();
        // This point lies in sector 5, the hour already shown, so the picture must stay the same
        // pixel for pixel.
        QTest::mouseClick(w.win->client(), Qt::RightButton, {}, {190, 340});
        QCOMPARE(differingPixels(w.canvas(), before), 0);
    }

    // Through the window system: the press grabs the pointer for the client area, so moves
    // and the release far outside the window still reach the drag.
    void dragLeavesTheWindow() {
        World w(4, 40);
        w.show();
        // Events go to the native window instead of the widget, so Qt's own dispatch decides who
        // receives them. That is where the grab by the pressed widget takes effect.
        QWindow* window = w.win->windowHandle();
        // The window handle expects positions relative to the whole window, so the client area's
        // offset is added to each dial point.
        const QPoint offset = w.win->client()->mapTo(w.win.get(), QPoint(0, 0));
        QTest::mousePress(window, Qt::LeftButton, {}, offset + atMinute(40));
        QCOMPARE(w.win->state().modes.bdown, 1);
        const auto expected = w.pictures->cursor(QStringLiteral("HAND"));
        // The shape is taken from the picture source, with the arrow as the fallback when it has
        // no cursor to give.
        QCOMPARE(w.win->client()->cursor().shape(), expected ? expected->shape() : Qt::ArrowCursor);
        // The moves run 50, 5, 15 from the press at 40; the step over 12 takes the hour from 4 to
        // 5.
        QTest::mouseMove(window, offset + atMinute(50, 3000));
        QTest::mouseMove(window, offset + atMinute(5, 3000));
        QTest::mouseMove(window, offset + atMinute(15, 3000));
        QCOMPARE(handsOf(*w.win), QStringLiteral("5:15"));
        QTest::mouseRelease(window, Qt::LeftButton, {}, offset + atMinute(15, 3000));
        QCOMPARE(w.win->state().modes.bdown, 0);
        QCOMPARE(w.win->client()->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(window, offset + atMinute(30));
        QCOMPARE(handsOf(*w.win), QStringLiteral("5:15"));
    }

    // The button is held on the dial while the hands get locked from the keyboard: the drag
    // moves nothing until the lock goes, and the second hand of the live clock stays whole.
    void dragHeldWhileTheHandsLock_data() {
        QTest::addColumn<bool>("live");
        QTest::newRow("live clock switched on") << true;
        QTest::newRow("a question shows its time on the hands") << false;
    }
    void dragHeldWhileTheHandsLock() {
        QFETCH(bool, live);
        World w(4, 40); // the default settings ask only questions shown on the hands
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(w.win.get()));
        QTest::mousePress(w.win->client(), Qt::LeftButton, {}, atMinute(10));
        QCOMPARE(w.win->state().modes.bdown, 1);
        // Each control locks the hands in its own way while the button is down: cmove through the
        // live clock, bques through a question.
        QAbstractButton* lock = live ? static_cast<QAbstractButton*>(w.win->cmove) : w.win->bques;
        lock->setFocus();
        // Space presses the focused button, so the lock comes from the keyboard and the held mouse
        // button is left alone.
        QTest::keyClick(w.win->windowHandle(), Qt::Key_Space);
        QCOMPARE(w.win->state().modes.tfix, 1);
        // Taken after the lock, because the live clock or the question may have put a new time on
        // the hands.
        const QString locked = handsOf(*w.win);
        QTest::mouseMove(w.win->client(), atMinute(40));
        QTest::mouseMove(w.win->client(), atMinute(5));
        QCOMPARE(handsOf(*w.win), locked);
        // Compares the canvas with a full repaint, so a hand drawn twice or wiped out in part by
        // the blocked moves would show up as differing pixels.
        QCOMPARE(differingPixels(w.canvas(), w.freshPaint()), 0);
        if (live) {
            // With the lock gone the drag that is still held works again, and the next move sets
            // minute 20 without a new press.
            QTest::keyClick(w.win->windowHandle(), Qt::Key_Space); // the live clock off again
            QCOMPARE(w.win->state().modes.tfix, 0);
            QTest::mouseMove(w.win->client(), atMinute(20));
            QCOMPARE(w.win->state().hands.fun, 20);
        }
        QTest::mouseRelease(w.win->client(), Qt::LeftButton, {}, atMinute(20));
        QCOMPARE(w.win->state().modes.bdown, 0);
        QCOMPARE(differingPixels(w.canvas(), w.freshPaint()), 0);
    }

    // Without the picture for the cursor only the pointer's look is affected: the press still
    // starts a drag, and the move still sets the minute, here 20.
    void missingHandCursorKeepsTheArrow() {
        World w(4, 40, 0, [](World& x) { x.pictures->missing << "HAND"; });
        QTest::mousePress(w.win->client(), Qt::LeftButton, {}, atMinute(10));
        QCOMPARE(w.win->state().modes.bdown, 1);
        QCOMPARE(w.win->client()->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(w.win->client(), atMinute(20));
        QTest::mouseRelease(w.win->client(), Qt::LeftButton, {}, atMinute(20));
        QCOMPARE(handsOf(*w.win), QStringLiteral("4:20"));
        QCOMPARE(w.win->client()->cursor().shape(), Qt::ArrowCursor);
    }

    void secondPressWithoutARelease() {
        // A release that never came (the pointer grabbed away) must not lose the arrow.
        World w(4, 40);
        QTest::mousePress(w.win->client(), Qt::LeftButton, {}, atMinute(10));
        // The second press comes while the drag cursor is already shown. If that cursor were
        // remembered as the one to restore, the single release below would not bring the arrow
        // back.
        QTest::mousePress(w.win->client(), Qt::LeftButton, {}, atMinute(20));
        QTest::mouseRelease(w.win->client(), Qt::LeftButton, {}, atMinute(20));
        QCOMPARE(w.win->state().modes.bdown, 0);
        QCOMPARE(w.win->client()->cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(TestMouse)
#include "test_mouse.moc"
