// The clock's hands: where a hand's tip lies, and how the face draws the hands.
#include "core/geometry.h"
#include "core/placement.h"
#include "tests/support/Gestures.h"
#include "tests/support/World.h"
#include "views/FaceView.h"

#include <QTest>

class TestHands : public QObject {
    Q_OBJECT
private slots:
    void tip_data() {
        QTest::addColumn<int>("len");
        QTest::addColumn<double>("rad");
        QTest::addColumn<QPoint>("tip");
        const double minute = 0.10471975512, hour = 0.5235987756;
        QTest::newRow("minute hand at 0") << 160 << 0.0 << QPoint(190, 30);
        QTest::newRow("minute hand at 15") << 160 << 15 * minute << QPoint(350, 190);
        QTest::newRow("minute hand at 30") << 160 << 30 * minute << QPoint(190, 350);
        QTest::newRow("minute hand at 45, folded") << 160 << 45 * minute << QPoint(30, 190);
        QTest::newRow("minute hand at 10") << 160 << 10 * minute << QPoint(328, 110);
        // 269.99999... truncates to 269 and is far from the axis, so it stays.
        QTest::newRow("minute hand at 40 truncates") << 160 << 40 * minute << QPoint(51, 269);
        QTest::newRow("hour hand at 3:00") << 120 << 3 * hour << QPoint(310, 190);
        QTest::newRow("hour hand at twelve hours, folded")
            << 120 << 6.2831853072 << QPoint(190, 70);
        QTest::newRow("hour hand at 7:30")
            << 120 << 7 * hour + 30 * 0.00872664626 << QPoint(105, 274);
        // Tips within one pixel of an axis snap onto it; two pixels away they do not.
        QTest::newRow("x = 191 snaps") << 160 << 0.009375 << QPoint(190, 30);
        QTest::newRow("x = 189 snaps") << 160 << 6.28318530718 - 0.003 << QPoint(190, 30);
        QTest::newRow("x = 188 stays") << 160 << 6.28318530718 - 0.0125 << QPoint(188, 30);
    }
    void tip() {
        QFETCH(int, len);
        QFETCH(double, rad);
        QFETCH(QPoint, tip);
        QCOMPARE(hariTip(static_cast<int16_t>(len), rad), tip);
    }

    // Each hand is drawn in its colour from the dial centre to its computed tip, the minute
    // hand over the hour hand.
    void handsReachTheirTips_data() {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::newRow("3:15") << 3 << 15;
        QTest::newRow("7:44") << 7 << 44;
        QTest::newRow("22:07") << 22 << 7;
    }
    void handsReachTheirTips() {
        QFETCH(int, h);
        QFETCH(int, m);
        World w;
        setHands(*w.win, h, m);
        const QImage img = w.canvas();
        const QPoint c(layout::kDialX, layout::kDialY);
        const QPoint minuteTip = hariTip(kMinuteHand.length, minuteAngle(m));
        const QPoint hourTip = hariTip(kHourHand.length, hourAngle(h, m));
        QCOMPARE(img.pixel(c), kMinuteHand.colour);
        QCOMPARE(img.pixel(c + (minuteTip - c) * 9 / 10), kMinuteHand.colour);
        // Two thirds along the hour hand, away from the minute hand.
        QCOMPARE(img.pixel(c + (hourTip - c) * 2 / 3), kHourHand.colour);
    }

    // The live clock's second hand inverts the finished face: every pixel it covers is the
    // face's own inverted, and no other pixel changes.
    // The teacher's choice draws the faint right-answer hands darker and wider, repainted at
    // once; off, they are what they were.
    void faintHandsStrongerWhenChosen_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("3") << 3.0;
    }
    void faintHandsStrongerWhenChosen() {
        QFETCH(double, scale);
        World w(10, 8, 0, [scale](World& x) { x.scale = scale; });
        w.show();
        w.win->stateForTests().quiz.test = 1;
        w.win->stateForTests().quiz.answer = 1;
        w.win->stateForTests().quiz.kji = 9;
        w.win->stateForTests().quiz.kfun = 20;
        w.win->followState();
        const QImage off = w.canvas();
        w.win->performCommand(1021);
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        const QImage on = w.canvas();
        saveRender(on, QStringLiteral("faint_strong_x%1").arg(scale));
        const QRect face(QPoint(0, 0), QSize(int(381 * scale), int(381 * scale)));
        struct Pair {
            HandLook faint, strong;
        };
        for (const Pair& p : {Pair{kFaintMinuteHand, kStrongFaintMinuteHand},
                              Pair{kFaintHourHand, kStrongFaintHourHand}}) {
            const int faint = countColour(off, face, p.faint.colour & 0xFFFFFF);
            QVERIFY(faint > 0);
            QCOMPARE(countColour(off, face, p.strong.colour & 0xFFFFFF), 0);
            QCOMPARE(countColour(on, face, p.faint.colour & 0xFFFFFF), 0);
            QVERIFY2(countColour(on, face, p.strong.colour & 0xFFFFFF) > faint * 5 / 4,
                     qPrintable(QString::number(faint)));
        }
        QRect changed;
        QVERIFY(differingPixels(off, on, &changed) > 0);
        QVERIFY(face.contains(changed));
        w.win->performCommand(1021);
        QCOMPARE(differingPixels(w.screen(), off), 0);
    }

    void secondHandInvertsTheFace() {
        World w(10, 8, 23);
        const QImage before = w.canvas();
        w.win->stateForTests().modes.move = true;
        w.win->stateForTests().tnow = w.clock->t;
        w.win->followState();
        const QImage after = w.canvas();
        int inverted = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                const QRgb a = before.pixel(x, y), b = after.pixel(x, y);
                if (a == b) continue;
                QCOMPARE(b, qRgb(255 - qRed(a), 255 - qGreen(a), 255 - qBlue(a)));
                ++inverted;
            }
        QVERIFY(inverted >= kSecondHand.length * kSecondHand.width / 2);
        const QPoint tip = hariTip(kSecondHand.length, secondAngle(23));
        QVERIFY(after.pixel(tip) != before.pixel(tip));
    }
};

QTEST_MAIN(TestHands)
#include "test_hands.moc"
