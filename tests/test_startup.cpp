// Starting state of the main window.
#include "tests/support/World.h"

#include <QTest>

// Each test builds a World at a chosen time and reads the window as its start left it, before any
// input. The clock and the other services are set beforehand, so every expected value follows from
// the time given. The tests cover the hands and scroll bars, the pictures of the read-out, the
// idle state of free mode and the seed of the random generator.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // The bars run against the time: the hour bar stands at 24 - h and the minute bar at 60 - m,
    // so 23:59 gives 1 and 1, and 0:00 gives 24 and 60. sjist and sfunst are 1 at position 1, 2 at
    // the top position and 0 in between. go is 1 before noon and 2 from noon on.
    void startsAtTheClockTime_data() {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("sjiPos");
        QTest::addColumn<int>("sfunPos");
        QTest::addColumn<int>("sjist");
        QTest::addColumn<int>("sfunst");
        QTest::addColumn<int>("go");
        QTest::newRow("23:59") << 23 << 59 << 1 << 1 << 1 << 1 << 2;
        QTest::newRow("0:00") << 0 << 0 << 24 << 60 << 2 << 2 << 1;
        QTest::newRow("11:59") << 11 << 59 << 13 << 1 << 0 << 1 << 1;
        QTest::newRow("12:00") << 12 << 0 << 12 << 60 << 0 << 2 << 2;
    }
    void startsAtTheClockTime() {
        QFETCH(int, h);
        QFETCH(int, m);
        World w(h, m);
        QCOMPARE(w.win->state().hands.ji, h);
        QCOMPARE(w.win->state().hands.fun, m);
        QFETCH(int, sjiPos);
        QFETCH(int, sfunPos);
        QFETCH(int, sjist);
        QFETCH(int, sfunst);
        QCOMPARE(w.win->sji->position(), sjiPos);
        QCOMPARE(w.win->sfun->position(), sfunPos);
        QCOMPARE(w.win->state().readout.sjist, sjist);
        QCOMPARE(w.win->state().readout.sfunst, sfunst);
        QFETCH(int, go);
        QCOMPARE(w.win->state().hands.go, go);
        // The read-out agrees with the hands because the 24-hour display is off at the start.
        QCOMPARE(w.win->state().readout.go2, go);
        QCOMPARE(w.win->windowTitle(), QStringLiteral("ポポラン"));
        QCOMPARE(int(w.win->state().readout.now.hour), h);
        QCOMPARE(int(w.win->state().readout.now.minute), m);
    }

    // The read-out at start: its morning or afternoon picture, and the hour in 12-hour form.
    void readOutAtStart_data() {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<QStringList>("pictures");
        // The half-day picture comes first, then the hour, then the minute, without leading zeros:
        // 0:00 needs a single NUM_0 for each.
        QTest::newRow("0:00") << 0 << 0 << QStringList{"GO1", "NUM_0", "NUM_0"};
        QTest::newRow("11:59") << 11 << 59
                               << QStringList{"GO1", "NUM_1", "NUM_1", "NUM_5", "NUM_9"};
        // Noon is hour 0 of the afternoon, and 23 becomes 11 in the same way.
        QTest::newRow("12:00") << 12 << 0 << QStringList{"GO2", "NUM_0", "NUM_0"};
        QTest::newRow("23:59") << 23 << 59
                               << QStringList{"GO2", "NUM_1", "NUM_1", "NUM_5", "NUM_9"};
    }
    void readOutAtStart() {
        QFETCH(int, h);
        QFETCH(int, m);
        QFETCH(QStringList, pictures);
        World w(h, m);
        // Drops what was loaded while the window was built, so that the list holds the pictures of
        // the two calls below.
        w.pictures->loaded.clear();
        {
            Hdc dc(w.win->canvas());
            w.win->showJI(dc);
            w.win->showFUN(dc);
        }
        QCOMPARE(w.pictures->loaded, pictures);
        QCOMPARE(int(w.win->state().readout.go2), h >= 12 ? 2 : 1);
    }

    // Free mode after start: nothing runs, nothing is locked, the boxes show it.
    void startsFree() {
        World w(15, 42);
        KurunWindow& k = *w.win;
        const State& s = k.state();
        for (int16_t flag : {int16_t(s.modes.move), int16_t(s.modes.rendo), int16_t(s.quiz.test),
                             int16_t(s.quiz.answer), int16_t(s.modes.tfix), int16_t(s.modes.mfix),
                             int16_t(s.modes.bfix), int16_t(s.modes.bdown), k.tid()})
            QCOMPARE(flag, int16_t(0));
        QVERIFY(!k.byo);
        QCOMPARE(k.timers().runningCount(), 0);
        QVERIFY(!k.c24->isChecked());
        QVERIFY(!k.cmove->isChecked());
        QVERIFY(!k.crendo->isChecked());
        QVERIFY(k.ckurun->isChecked());
        QVERIFY(k.cmoji->isChecked());
        QCOMPARE(k.bques->text(), QStringLiteral("ﾃｽﾄ"));
        QCOMPARE(k.state().tb.touroku, uint16_t(0));
        // The two rectangles share their left and right edges and meet at y 300.
        QCOMPARE(k.qrect.left, int16_t(400));
        QCOMPARE(k.qrect.top, int16_t(235));
        QCOMPARE(k.qrect.right, int16_t(630));
        QCOMPARE(k.qrect.bottom, int16_t(300));
        QCOMPARE(k.arect.left, int16_t(400));
        QCOMPARE(k.arect.top, int16_t(300));
        QCOMPARE(k.arect.right, int16_t(630));
        QCOMPARE(k.arect.bottom, int16_t(335));
        // The hands: blue minute hand 160 long and 4 wide, red hour hand 120 long and 8 wide.
        QCOMPARE(k.cho->len, int16_t(160));
        QCOMPARE(k.cho->wid, int16_t(4));
        QCOMPARE(k.cho->pen.color, QColor(0, 0, 255));
        QCOMPARE(k.tan->len, int16_t(120));
        QCOMPARE(k.tan->wid, int16_t(8));
        QCOMPARE(k.tan->pen.color, QColor(255, 0, 0));
        // One minute is 6 degrees, so 42 minutes put the minute hand at 252 degrees, in radians
        // here.
        QCOMPARE(k.cho->rad, 42 * 0.10471975512);
        // 15 o'clock is 3 on the dial: 3 times 30 degrees plus 42 times half a degree makes 111
        // degrees.
        QCOMPARE(k.tan->rad, 3 * 0.5235987756 + 42 * 0.00872664626);
    }

    // The random generator is seeded from the calendar time.
    void randomSeededFromTheCalendar() {
        // The calendar is set in the callback because the seed is taken while the window starts;
        // setting it afterwards would be too late.
        World w(10, 8, 0, [](World& before) { before.clock->calendar = 1234567; });
        QCOMPARE(w.win->services().random->state(), uint32_t(1234567));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
