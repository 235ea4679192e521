// Starting state of the main window.
#include "core/geometry.h"
#include "core/placement.h"
#include "tests/support/World.h"
#include "views/FaceView.h"

#include <QTest>

// Checks what the main window holds and draws straight after it is built. Each test makes its own
// World at a chosen time and looks at the window before any input, so whatever it finds was put
// there by start-up. Two tests are driven by tables: Qt Test runs the slot with the _data suffix
// first, then the test itself once for each row. State is compared field by field, the drawn
// canvas by copied areas and single pixels. No data is shared between the tests.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void startsAtTheClockTime_data() {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("sjiPos");
        QTest::addColumn<int>("sfunPos");
        QTest::addColumn<int>("sjist");
        QTest::addColumn<int>("sfunst");
        QTest::addColumn<int>("go");
        // The positions run against the clock as 24 - h and 60 - m: 23:59 gives 1 and 1, 0:00
        // gives 24 and 60. The two st columns are 1 at the highest value (hour 23, minute 59), 2
        // at zero and 0 in between, so 11:59 has 0 and 1. The go column is 1 before noon and 2
        // from 12:00.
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
        QCOMPARE(w.win->state().readout.go2, go);
        QCOMPARE(w.win->windowTitle(), QStringLiteral("ポポラン"));
        // The stored time keeps the 24-hour value: 23 stays 23 here, although the digits drawn for
        // it are 11.
        QCOMPARE(int(w.win->state().readout.now.hour), h);
        QCOMPARE(int(w.win->state().readout.now.minute), m);
    }

    // The read-out at start: its morning or afternoon picture, and the hour in 12-hour form.
    void readOutAtStart_data() {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QStringList>("hourDigits");
        QTest::addColumn<QStringList>("minuteDigits");
        QTest::newRow("0:00") << 0 << 0 << "GO1" << QStringList{"NUM_0"} << QStringList{"NUM_0"};
        QTest::newRow("11:59") << 11 << 59 << "GO1" << QStringList{"NUM_1", "NUM_1"}
                               << QStringList{"NUM_5", "NUM_9"};
        // The hour digits are h modulo 12, so noon shows 0 and only the plate tells it from
        // midnight. Zero takes a single digit, without a leading one.
        QTest::newRow("12:00") << 12 << 0 << "GO2" << QStringList{"NUM_0"} << QStringList{"NUM_0"};
        QTest::newRow("23:59") << 23 << 59 << "GO2" << QStringList{"NUM_1", "NUM_1"}
                               << QStringList{"NUM_5", "NUM_9"};
    }
    void readOutAtStart() {
        QFETCH(int, h);
        QFETCH(int, m);
        QFETCH(QString, plate);
        QFETCH(QStringList, hourDigits);
        QFETCH(QStringList, minuteDigits);
        World w(h, m);
        const QImage shown = w.canvas();
        PictureLoader loader;
        // A failed QVERIFY2 returns from the lambda only: a picture that did not load is not
        // dereferenced, and the ones after it are still checked.
        auto shows = [&](const QString& name, QPoint at) {
            const std::optional<QImage> pic = loader.picture(name);
            QVERIFY2(pic, qPrintable(name));
            // QImage equality also compares the pixel format, so the picture is first converted to
            // the canvas's format.
            QVERIFY2(shown.copy(QRect(at, pic->size())) == pic->convertToFormat(shown.format()),
                     qPrintable(name));
        };
        shows(plate, QPoint(layout::kReadoutPlate.x, layout::kReadoutPlate.y));
        // Each number centred on its box: one digit at the centre, two either side of it.
        auto number = [&](const QStringList& digits, Point16 centre) {
            const QList<int> xs =
                digits.size() == 1 ? QList<int>{centre.x} : QList<int>{centre.x - 8, centre.x + 8};
            // A picture's top left corner lies 7 left of and 12 above its digit's centre. Two
            // centres are 16 apart, so the pictures of a two-digit number start at centre.x - 15
            // and centre.x + 1.
            for (int i = 0; i < digits.size(); ++i)
                shows(digits[i], QPoint(xs[i] - 7, centre.y - 12));
        };
        number(hourDigits, layout::kHourDigits);
        number(minuteDigits, layout::kMinuteDigits);
        QVERIFY(w.boxes->calls.empty());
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
        QCOMPARE(k.timers().runningCount(), 0);
        QVERIFY(!k.c24->isChecked());
        QVERIFY(!k.cmove->isChecked());
        QVERIFY(!k.crendo->isChecked());
        QVERIFY(k.ckurun->isChecked());
        QVERIFY(k.cmoji->isChecked());
        QCOMPARE(k.bques->text(), QStringLiteral("ﾃｽﾄ"));
        QCOMPARE(k.state().tb.touroku, uint16_t(0));
        QCOMPARE(layout::kQuestionText.left, int16_t(400));
        QCOMPARE(layout::kQuestionText.top, int16_t(235));
        QCOMPARE(layout::kQuestionText.right, int16_t(630));
        QCOMPARE(layout::kQuestionText.bottom, int16_t(300));
        QCOMPARE(layout::kAnswerText.left, int16_t(400));
        QCOMPARE(layout::kAnswerText.top, int16_t(300));
        QCOMPARE(layout::kAnswerText.right, int16_t(630));
        QCOMPARE(layout::kAnswerText.bottom, int16_t(335));
        // The hands: blue minute hand 160 long and 4 wide, red hour hand 120 long and 8 wide.
        QCOMPARE(kMinuteHand.length, 160);
        QCOMPARE(kMinuteHand.width, 4);
        QCOMPARE(kMinuteHand.colour, qRgb(0, 0, 255));
        QCOMPARE(kHourHand.length, 120);
        QCOMPARE(kHourHand.width, 8);
        QCOMPARE(kHourHand.colour, qRgb(255, 0, 0));
        // The minute hand turns 6 degrees (0.1047 radians) a minute, so 42 minutes give 252
        // degrees.
        QCOMPARE(minuteAngle(k.state().hands.fun), 42 * 0.10471975512);
        // Hour 15 counts as 3 on the face, and the hand creeps on half a degree a minute: 3 * 30 +
        // 42 * 0.5 = 111 degrees.
        QCOMPARE(hourAngle(k.state().hands.ji, k.state().hands.fun),
                 3 * 0.5235987756 + 42 * 0.00872664626);
        // Both are on the face, at those angles, and no second hand.
        const QImage shown = w.canvas();
        // The distances stay inside the hands' lengths: 100 and 155 of 160 for the minute hand, 80
        // of 120 for the hour hand.
        QCOMPARE(shown.pixel(hariTip(100, 42 * 0.10471975512)), qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(hariTip(155, 42 * 0.10471975512)), qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(hariTip(80, 3 * 0.5235987756 + 42 * 0.00872664626)), qRgb(255, 0, 0));
        // At 15:42 neither hand points to angle 0, so a white pixel there means nothing else is
        // drawn at the top.
        QCOMPARE(shown.pixel(hariTip(100, 0.0)), qRgb(255, 255, 255));
    }

    // The random generator is seeded from the calendar time.
    void randomSeededFromTheCalendar() {
        // The calendar value has to be in place before the window seeds its generator, hence the
        // callback instead of an assignment after construction.
        World w(10, 8, 0, [](World& before) { before.clock->calendar = 1234567; });
        QCOMPARE(w.win->services().random->state(), uint32_t(1234567));
    }
};

// The window needs an application object, which this macro creates before it runs the slots.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
