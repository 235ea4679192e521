// Wording a question and its target time.
#include "core/wording.h"
#include "tests/questions.h"

#include <QTest>

// Checks the exact sentence that questionText() gives for a question and the time that
// targetTime() works out for it. Both tests are driven by tables; the second calls
// applyOffsetSign() first, since the drawn offset has its sign only on the hours. No window is
// involved.
class TestWording : public QObject {
    Q_OBJECT
private slots:
    // The question number counts from 0 and is shown one higher, so 9 reads as 10.
    void wording_data() {
        QTest::addColumn<int>("qno");
        QTest::addColumn<Mondai>("q");
        QTest::addColumn<QString>("text");
        QTest::newRow("type 0") << 0 << m(0, 7, 20)
                                << "だい 1 もん\nはりの時こくに，すうじを合わせなさい。";
        QTest::newRow("type 1") << 1 << m(1, 7, 20)
                                << "だい 2 もん\nすうじの時こくに，はりを合わせなさい。";
        // Past the half hour the time is told from the next hour: 60 - 40 = 20 minutes before
        // 16:00, which is 4 p.m.
        QTest::newRow("type 2, 15:40")
            << 1 << m(2, 15, 40) << "だい 2 もん\nごご4時20分まえに，はりとすうじを合わせなさい。";
        // The next hour also decides between morning and afternoon: 11:45 is 15 minutes before
        // p.m. hour 0.
        QTest::newRow("type 2, 11:45")
            << 2 << m(2, 11, 45) << "だい 3 もん\nごご0時15分まえに，はりとすうじを合わせなさい。";
        // The next hour wraps from 24 to a.m. hour 0.
        QTest::newRow("type 2, 23:50")
            << 3 << m(2, 23, 50)
            << "だい 4 もん\nごぜん0時10分まえに，はりとすうじを合わせなさい。";
        QTest::newRow("type 2, half past is past")
            << 4 << m(2, 9, 30) << "だい 5 もん\nごぜん9時30分すぎに，はりとすうじを合わせなさい。";
        QTest::newRow("type 2, 12:05 is p.m. hour 0")
            << 4 << m(2, 12, 5) << "だい 5 もん\nごご0時5分すぎに，はりとすうじを合わせなさい。";
        QTest::newRow("type 3, -2 h 15 min")
            << 5 << m(3, 0, 10, -2, 15)
            << "だい 6 もん\nはりから2時間15分まえの時こくに，すうじを合わせなさい。";
        QTest::newRow("type 3, -2 h 15 min with its sign applied")
            << 5 << m(3, 0, 10, -2, -15)
            << "だい 6 もん\nはりから2時間15分まえの時こくに，すうじを合わせなさい。";
        // A part of the offset that is zero is left out: here the minutes, in the next row the
        // hours.
        QTest::newRow("type 4, +3 h 0 min")
            << 6 << m(4, 8, 0, 3, 0)
            << "だい 7 もん\nすうじから3時間ごの時こくに，はりを合わせなさい。";
        QTest::newRow("type 5, 0 h 45 min")
            << 7 << m(5, 0, 0, 0, 45)
            << "だい 8 もん\n今から45分ごの時こくに，はりとすうじを合わせなさい。";
        // Zero hours cannot carry a minus sign, so such an offset counts forward.
        QTest::newRow("type 3, 0 h 30 min is after")
            << 8 << m(3, 5, 0, 0, 30)
            << "だい 9 もん\nはりから30分ごの時こくに，すうじを合わせなさい。";
        QTest::newRow("question 10, longest text")
            << 9 << m(5, 0, 0, -11, 59)
            << "だい 10 もん\n今から11時間59分まえの時こくに，はりとすうじを合わせなさい。";
        QTest::newRow("question 10, type 0")
            << 9 << m(0, 0, 0) << "だい 10 もん\nはりの時こくに，すうじを合わせなさい。";
    }
    void wording() {
        QFETCH(int, qno);
        QFETCH(Mondai, q);
        QFETCH(QString, text);
        QCOMPARE(questionText(qno, q), text);
    }

    void target_data() {
        QTest::addColumn<Mondai>("q");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("min");
        // Times wrap around midnight. In minutes: 10 - 135 = -125, plus 1440 is 1315, which is
        // 21:55.
        QTest::newRow("0:10 - 2 h 15 min") << m(3, 0, 10, -2, 15) << 21 << 55;
        QTest::newRow("23:50 + 1 h 15 min") << m(3, 23, 50, 1, 15) << 1 << 5;
        QTest::newRow("23:59 + 0 h 1 min") << m(4, 23, 59, 0, 1) << 0 << 0;
        QTest::newRow("0:00 - 11 h 59 min") << m(5, 0, 0, -11, 59) << 12 << 1;
        QTest::newRow("12:30 - 1 h 30 min") << m(4, 12, 30, -1, 30) << 11 << 0;
        QTest::newRow("type 5, never set: from 0:00") << m(5, 0, 0, 1, 0) << 1 << 0;
        QTest::newRow("type 0 is its base") << m(0, 15, 20) << 15 << 20;
        QTest::newRow("type 2 is its base") << m(2, 11, 45) << 11 << 45;
    }
    // Questions as drawn (offset minutes positive), with the sign applied as putting does.
    void target() {
        QFETCH(Mondai, q);
        QFETCH(int, h);
        QFETCH(int, min);
        applyOffsetSign(q);
        QCOMPARE(targetTime(q), (ClockTime{h, min}));
        // A second call must leave the offset alone. If it flipped the minutes back, -2 h and +15
        // min from 0:10 would give 22:25 instead of 21:55.
        applyOffsetSign(q); // a question put again
        QCOMPARE(targetTime(q), (ClockTime{h, min}));
    }
};

// Creates only a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestWording)
#include "test_wording.moc"
