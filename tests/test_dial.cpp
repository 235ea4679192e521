// Where things are on the dial: the minute and the hour under the pointer, crossing 12, and
// the numeral under the minute hand.
#include "core/placement.h"
#include "core/pointer.h"
#include "tests/dial.h"

#include <QTest>

// Checks the dial's geometry with tables of points, minutes and angles, one pair of slots for each
// function. Points are in dial coordinates, with the centre at (190, 190) and y growing downwards;
// minutes and sectors run clockwise from straight up. The rows sit mostly on or next to a
// boundary, since that is where a changed comparison or rounding shows.
class TestDial : public QObject {
    Q_OBJECT
private slots:
    void minuteAtPointer_data() {
        // clang-format off
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("minute");
        QTest::newRow("straight up") << QPoint(190, 10) << 0;
        QTest::newRow("straight right") << QPoint(350, 190) << 15;
        QTest::newRow("straight down") << QPoint(190, 350) << 30;
        QTest::newRow("straight left") << QPoint(30, 190) << 45;
        // The centre has no direction, so the answer there is a convention: minute 0.
        QTest::newRow("the centre") << QPoint(190, 190) << 0;
        // One pixel left at 160 up is about 0.06 of a minute before 12, so 59.94, which rounds to
        // 60 and must come out as 0.
        QTest::newRow("a pixel left of 12") << QPoint(189, 30) << 0;
        QTest::newRow("7.4 rounds down") << atMinute(7.4, 1000) << 7;
        QTest::newRow("7.6 rounds up") << atMinute(7.6, 1000) << 8;
        QTest::newRow("59.4 stays 59") << atMinute(59.4, 1000) << 59;
        QTest::newRow("59.6 is 0, never 60") << atMinute(59.6, 1000) << 0;
        QTest::newRow("far outside, captured") << QPoint(-2000, 190) << 45;
        // clang-format on
    }
    void minuteAtPointer() {
        QFETCH(QPoint, at);
        QTEST(::minuteAtPointer(at.x(), at.y()), "minute");
    }

    void hourSectorAt_data() {
        // clang-format off
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("sector");
        // A ray belongs to the sector before it: straight right is still 2, and one pixel lower is
        // 3. Straight up is the exception, giving 0 and not 11.
        QTest::newRow("on the ray to 3") << QPoint(340, 190) << 2;
        QTest::newRow("just below that ray") << QPoint(340, 191) << 3;
        QTest::newRow("straight down") << QPoint(190, 340) << 5;
        QTest::newRow("straight left") << QPoint(40, 190) << 8;
        QTest::newRow("straight up") << QPoint(190, 40) << 0;
        QTest::newRow("just left of 12") << QPoint(189, 40) << 11;
        // clang-format on
    }
    void hourSectorAt() {
        QFETCH(QPoint, at);
        QTEST(::hourSectorAt(at.x(), at.y()), "sector");
    }

    void crossTwelve_data() {
        // clang-format off
        QTest::addColumn<int>("ji");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("hour");
        QTest::addColumn<bool>("flip");
        QTest::newRow("11 past 12 clockwise") << 11 << 58 << 2 << 12 << true;
        QTest::newRow("12 back past 12") << 12 << 2 << 58 << 11 << true;
        QTest::newRow("23 to midnight") << 23 << 59 << 0 << 0 << true;
        QTest::newRow("midnight back") << 0 << 0 << 59 << 23 << true;
        // A forward crossing needs a start above 45 and an end below 15, both exclusive: 46 to 14
        // counts, while a start at 45 or an end at 15 leaves the hour alone. The flip is expected
        // when the hour passes between 11 and 12 or between 23 and 0, not from 5 to 6.
        QTest::newRow("5 forward") << 5 << 46 << 14 << 6 << false;
        QTest::newRow("from 45 is no crossing") << 5 << 45 << 0 << 5 << false;
        QTest::newRow("to 15 is no crossing") << 5 << 50 << 15 << 5 << false;
        QTest::newRow("50 to 20 in one jump") << 10 << 50 << 20 << 10 << false;
        QTest::newRow("from 15 back is no crossing") << 5 << 15 << 59 << 5 << false;
        // clang-format on
    }
    void crossTwelve() {
        QFETCH(int, ji);
        QFETCH(int, from);
        QFETCH(int, to);
        const TwelveCrossing c = ::crossTwelve(ji, from, to);
        QTEST(c.hour, "hour");
        QTEST(c.flip, "flip");
    }

    void numeralUnderMinuteHand_data() {
        QTest::addColumn<int>("fun");
        QTest::addColumn<int>("num");
        QTest::newRow("0 on 12") << 0 << 12;
        // A numeral counts as covered within one minute either side of it, and 0 means none is.
        // Numeral 2 stands at minute 10, so 9, 10 and 11 give 2, while 7 and 12 are clear.
        QTest::newRow("1 next to 12") << 1 << 12;
        QTest::newRow("2 clear") << 2 << 0;
        QTest::newRow("4 next to 1") << 4 << 1;
        QTest::newRow("7 clear") << 7 << 0;
        QTest::newRow("9 next to 2") << 9 << 2;
        QTest::newRow("10 on 2") << 10 << 2;
        QTest::newRow("11 next to 2") << 11 << 2;
        QTest::newRow("12 clear") << 12 << 0;
        QTest::newRow("29 next to 6") << 29 << 6;
        QTest::newRow("31 next to 6") << 31 << 6;
        QTest::newRow("57 clear") << 57 << 0;
        QTest::newRow("59 wraps to 12") << 59 << 12;
    }
    void numeralUnderMinuteHand() {
        QFETCH(int, fun);
        QFETCH(int, num);
        // The function takes the hand's angle in radians; the factor is 2π/60, one minute's turn,
        // so the angle isn't exact and the result must bear a tiny rounding error.
        QCOMPARE(::numeralUnderMinuteHand(fun * 0.10471975512), num);
    }
};

QTEST_GUILESS_MAIN(TestDial)
#include "test_dial.moc"
