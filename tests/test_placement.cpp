// Placing the hands for a time, and the dial numerals shown whole wherever the hands were.
#include "core/placement.h"
#include "tests/support/World.h"

#include <QTest>

namespace {

// Loads a reference picture through a loader of its own, not the World's. If it can't be loaded
// the result is a null image, and the checks below then fail: QImage::copy with a 0 by 0 rectangle
// returns the whole canvas, which is not equal to a null image.
QImage picture(const QString& name) {
    PictureLoader loader;
    const auto pic = loader.picture(name);
    return pic ? *pic : QImage();
}

// A world whose window is shown, so that the screen shows what the views repaint.
struct Shown : World {
    Shown(int h, int m, std::function<void(World&)> before = {}) : World(h, m, 0, before) {
        show();
        QCoreApplication::processEvents();
    }
};

void moveHands(World& w, int ji, int fun) {
    w.win->stateForTests().hands.ji = static_cast<int16_t>(ji);
    w.win->stateForTests().hands.fun = static_cast<int16_t>(fun);
    w.win->followState();
}

// Pixels the screen shows otherwise than a whole repaint draws.
int seams(World& w, QRect* where = nullptr) {
    return differingPixels(w.screen(), w.freshPaint(), where);
}

} // namespace

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void hourAngle_data() {
        QTest::addColumn<int>("ji");
        QTest::addColumn<int>("fun");
        QTest::addColumn<double>("rad");
        QTest::newRow("0:00 at 12") << 0 << 0 << 0.0;
        QTest::newRow("12:00 at 12") << 12 << 0 << 0.0;
        QTest::newRow("15:30 half-way between 3 and 4") << 15 << 30 << 1.8325957146;
        QTest::newRow("3:30 like 15:30") << 3 << 30 << 1.8325957146;
        QTest::newRow("23:59 just before 12") << 23 << 59 << 11 * 0.5235987756 + 59 * 0.00872664626;
    }
    void hourAngle() {
        QFETCH(int, ji);
        QFETCH(int, fun);
        QFETCH(double, rad);
        QVERIFY(std::abs(::hourAngle(ji, fun) - rad) < 1e-12);
        QVERIFY(std::abs(minuteAngle(fun) - fun * 0.10471975512) < 1e-12);
        Shown w(10, 8);
        moveHands(w, ji, fun);
        // The hands on the screen are those a whole repaint draws at the new angles.
        QCOMPARE(seams(w), 0);
        QCOMPARE(w.canvas().pixel(hariTip(100, minuteAngle(fun))), qRgb(0, 0, 255));
        // The hour hand shows beside the minute hand, which lies over it at 12:00.
        if (fun != 0) QCOMPARE(w.canvas().pixel(hariTip(60, rad)), qRgb(255, 0, 0));
    }

    void numeralPlaces_data() {
        QTest::addColumn<int>("num");
        QTest::addColumn<QPoint>("centre");
        QTest::newRow("1") << 1 << QPoint(265, 60);
        QTest::newRow("2") << 2 << QPoint(319, 115);
        QTest::newRow("3") << 3 << QPoint(340, 190);
        QTest::newRow("4") << 4 << QPoint(319, 265);
        QTest::newRow("5") << 5 << QPoint(264, 319);
        QTest::newRow("6") << 6 << QPoint(189, 340);
        QTest::newRow("7") << 7 << QPoint(114, 319);
        QTest::newRow("8") << 8 << QPoint(60, 264);
        QTest::newRow("9") << 9 << QPoint(40, 189);
        QTest::newRow("10") << 10 << QPoint(60, 114);
        QTest::newRow("11") << 11 << QPoint(115, 60);
        QTest::newRow("12") << 12 << QPoint(190, 40);
        QTest::newRow("0 is 12") << 0 << QPoint(190, 40);
    }
    // The face shows the digit pictures with their top-left corners at the numeral's places.
    void numeralPlaces() {
        QFETCH(int, num);
        QFETCH(QPoint, centre);
        QCOMPARE(numeralCentre(num), centre);
        // Both hands on the far side of the dial.
        const int away = (num + 6) % 12;
        World w(away, away * 5);
        const int n = num == 0 ? 12 : num;
        std::vector<std::pair<int, QPoint>> parts; // digit, top-left
        if (n < 10)
            parts = {{n, centre - QPoint(7, 12)}};
        else
            parts = {{n / 10, centre - QPoint(15, 12)}, {n % 10, centre + QPoint(1, -12)}};
        const QImage img = w.canvas();
        for (const auto& [digit, at] : parts) {
            const QImage pic = picture(QStringLiteral("NUM_%1").arg(digit));
            QCOMPARE(img.copy(QRect(at, pic.size())), pic.convertToFormat(img.format()));
        }
        QVERIFY(w.boxes->calls.empty());
    }

    // The numeral the old minute hand lay over is shown whole again: from 0 (numeral 12),
    // from 2 (none), from 59 (numeral 12 again, past the wrap).
    void oldNumeralShownWhole_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("0 to 5") << 0 << 5;
        QTest::newRow("2 to 40") << 2 << 40;
        QTest::newRow("59 to 0") << 59 << 0;
        QTest::newRow("10 to 11") << 10 << 11;
    }
    void oldNumeralShownWhole() {
        QFETCH(int, from);
        QFETCH(int, to);
        Shown w(10, from);
        moveHands(w, to == 0 ? 11 : 10, to);
        QCOMPARE(seams(w), 0);
    }

    // Moving the minute hand on by one minute from anywhere leaves the face as a whole repaint
    // draws it: no seam in a numeral, no trace of the old hands.
    void everyMinuteLeavesNoSeam_data() {
        QTest::addColumn<int>("fun");
        for (int m = 0; m < 60; ++m)
            QTest::newRow(qPrintable(QStringLiteral("%1 to %2").arg(m).arg((m + 1) % 60))) << m;
    }
    void everyMinuteLeavesNoSeam() {
        QFETCH(int, fun);
        Shown w(4, fun);
        moveHands(w, fun == 59 ? 5 : 4, (fun + 1) % 60);
        QCOMPARE(seams(w), 0);
    }

    // Bigger jumps too, in both directions, and across noon.
    void jumpsLeaveNoSeam_data() {
        QTest::addColumn<int>("fromJi");
        QTest::addColumn<int>("fromFun");
        QTest::addColumn<int>("toJi");
        QTest::addColumn<int>("toFun");
        QTest::newRow("10:08 to 3:00") << 10 << 8 << 3 << 0;
        QTest::newRow("3:00 to 9:45") << 3 << 0 << 9 << 45;
        QTest::newRow("11:59 to 12:00") << 11 << 59 << 12 << 0;
        QTest::newRow("6:30 to 6:29") << 6 << 30 << 6 << 29;
        QTest::newRow("23:55 to 0:50") << 23 << 55 << 0 << 50;
    }
    void jumpsLeaveNoSeam() {
        QFETCH(int, fromJi);
        QFETCH(int, fromFun);
        QFETCH(int, toJi);
        QFETCH(int, toFun);
        Shown w(fromJi, fromFun);
        moveHands(w, toJi, toFun);
        QCOMPARE(seams(w), 0);
    }

    void followingTwiceChangesNothing() {
        Shown w(7, 23);
        moveHands(w, 7, 23);
        const QImage once = w.screen();
        moveHands(w, 7, 23);
        QCOMPARE(differingPixels(w.screen(), once), 0);
        QCOMPARE(differingPixels(once, w.freshPaint()), 0);
    }

    // The face shows the plate of the hands' half of the day.
    void theFaceShowsThePlate_data() {
        QTest::addColumn<int>("go");
        QTest::addColumn<QString>("plate");
        QTest::newRow("morning") << 1 << "GO1";
        QTest::newRow("afternoon") << 2 << "GO2";
    }
    void theFaceShowsThePlate() {
        QFETCH(int, go);
        QFETCH(QString, plate);
        Shown w(go == 1 ? 10 : 22, 8);
        moveHands(w, 10, 8);
        w.win->stateForTests().hands.go = static_cast<Plate>(go);
        w.win->followState();
        const QImage pic = picture(plate);
        QCOMPARE(w.canvas().copy(QRect(QPoint(10, 10), pic.size())),
                 pic.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(seams(w), 0);
    }

    // A picture that fails reports itself; the hands move all the same.
    void handsGoOnWhenAPictureIsMissing() {
        World w(10, 0, 0, [](World& w) { w.pictures->missing = QStringList{"GO1"}; });
        QVERIFY(!w.boxes->calls.empty());
        w.boxes->calls.clear();
        QVERIFY(w.win->faceKey(Qt::Key_PageUp));
        QCOMPARE(w.win->state().hands.fun, int16_t(5));
        QCOMPARE(w.boxes->calls.size(), size_t(1)); // the plate
        for (const BoxCall& c : w.boxes->calls) {
            QCOMPARE(c.text, QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟのﾛｰﾄﾞに失敗しました"));
            QCOMPARE(c.caption, QStringLiteral("エラー"));
        }
        QCOMPARE(w.canvas().pixel(hariTip(80, minuteAngle(5))), qRgb(0, 0, 255));
    }
};

QTEST_MAIN(TestPlacement)
#include "test_placement.moc"
