// Placing the hands for a time, and repairing the dial numerals that an erased hand cut.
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

// Writes the time into the window's state first, because setHARI takes the new angles from there.
// go stays as it was, and the ranges are not checked here.
void moveHands(World& w, int ji, int fun) {
    w.win->stateForTests().hands.ji = static_cast<int16_t>(ji);
    w.win->stateForTests().hands.fun = static_cast<int16_t>(fun);
    Hdc dc(w.win->canvas());
    w.win->setHARI(dc);
}

} // namespace

// The repaint tests start a World at one time, move its hands and compare the canvas with
// freshPaint pixel by pixel. A move redraws only some numerals, so 0 differing pixels means the
// old hands were erased without damage.
class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void hourAngle_data() {
        QTest::addColumn<int>("ji");
        QTest::addColumn<int>("fun");
        QTest::addColumn<double>("rad");
        QTest::newRow("0:00 at 12") << 0 << 0 << 0.0;
        QTest::newRow("12:00 at 12") << 12 << 0 << 0.0;
        // 15 counts as 3 on the dial: 3 × 0.5235987756 for the hour plus 30 × 0.00872664626 for
        // the minutes gives 1.8325957146.
        QTest::newRow("15:30 half-way between 3 and 4") << 15 << 30 << 1.8325957146;
        QTest::newRow("3:30 like 15:30") << 3 << 30 << 1.8325957146;
        QTest::newRow("23:59 just before 12") << 23 << 59 << 11 * 0.5235987756 + 59 * 0.00872664626;
    }
    void hourAngle() {
        QFETCH(int, ji);
        QFETCH(int, fun);
        QFETCH(double, rad);
        World w(10, 8);
        moveHands(w, ji, fun);
        // The tolerance is tighter than the rounding of the constants: 11 × 0.5235987756 is
        // already about 2e-11 away from 11π/6. The window must therefore use these same rounded
        // steps, and changing it to exact π would fail here.
        QVERIFY(std::abs(w.win->tan->rad - rad) < 1e-12);
        QVERIFY(std::abs(w.win->cho->rad - fun * 0.10471975512) < 1e-12);
        // The hands on the canvas are those a whole repaint draws at the new angles.
        QCOMPARE(differingPixels(w.canvas(), w.freshPaint()), 0);
    }

    void numeralPlaces_data() {
        QTest::addColumn<int>("num");
        QTest::addColumn<QPoint>("centre");
        // The places fit a circle of radius 150 about (190, 190) with fractions dropped: for 2, x
        // is 190 + 129.9 = 319.9, kept as 319. Some whole values come out one lower, such as 264
        // for 5 and 189 for 6, so rounding to nearest would not match.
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
    // suji draws the digit pictures with their top-left corners at the numeral's places.
    void numeralPlaces() {
        QFETCH(int, num);
        QFETCH(QPoint, centre);
        QCOMPARE(numeralCentre(num), centre);
        World w(10, 8);
        // A plain green ground replaces the painted face, so that each pixel suji touches can be
        // told apart.
        w.win->canvas().image().fill(qRgb(0, 127, 0));
        {
            Hdc dc(w.win->canvas());
            w.win->suji(dc, static_cast<int16_t>(num));
        }
        const int n = num == 0 ? 12 : num;
        std::vector<std::pair<int, QPoint>> parts; // digit, top-left
        // A two-digit numeral sets its digits 16 pixels apart: 12 at (190, 40) has its 1 at (175,
        // 28) and its 2 at (191, 28).
        if (n < 10)
            parts = {{n, centre - QPoint(7, 12)}};
        else
            parts = {{n / 10, centre - QPoint(15, 12)}, {n % 10, centre + QPoint(1, -12)}};
        const QImage img = w.canvas();
        QRect all;
        for (const auto& [digit, at] : parts) {
            const QImage pic = picture(QStringLiteral("NUM_%1").arg(digit));
            QCOMPARE(img.copy(QRect(at, pic.size())), pic);
            all |= QRect(at, pic.size());
        }
        QRect changed;
        differingPixels(
            img,
            [&] {
                QImage g(img.size(), QImage::Format_RGB32);
                g.fill(qRgb(0, 127, 0));
                return g;
            }(),
            &changed);
        QVERIFY(all.contains(changed));
        QVERIFY(w.boxes->calls.empty());
    }

    // rsuji repaints from the old minute angle: from 0 (numeral 12), from 2 (none), from 59
    // (numeral 12 again, past the wrap).
    void rsujiRepaintsTheOldNumeral_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("pictures");
        // Five minutes make one numeral, so an old hand at 10 cuts the 2. Only the old angle
        // counts: in the next row the new minute 40 points at the 8, yet no digit is loaded.
        QTest::newRow("0 to 5") << 0 << 5 << QStringList{"NUM_1", "NUM_2"};
        QTest::newRow("2 to 40") << 2 << 40 << QStringList{};
        QTest::newRow("59 to 0") << 59 << 0 << QStringList{"NUM_1", "NUM_2"};
        QTest::newRow("10 to 11") << 10 << 11 << QStringList{"NUM_2"};
    }
    void rsujiRepaintsTheOldNumeral() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, pictures);
        World w(10, from);
        // Forgets what was loaded while the World was set up, so that only the move is measured.
        w.pictures->loaded.clear();
        // Going from 59 to 0 also takes the hour on, from 10:59 to 11:00.
        moveHands(w, to == 0 ? 11 : 10, to);
        QStringList digits;
        // setHARI loads the plate too, so only the digits are kept, in loading order.
        for (const QString& n : std::as_const(w.pictures->loaded))
            if (n.startsWith(QStringLiteral("NUM_"))) digits << n;
        QCOMPARE(digits, pictures);
        QCOMPARE(differingPixels(w.canvas(), w.freshPaint()), 0);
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
        World w(4, fun);
        moveHands(w, fun == 59 ? 5 : 4, (fun + 1) % 60);
        QRect where;
        QCOMPARE(differingPixels(w.canvas(), w.freshPaint(), &where), 0);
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
        World w(fromJi, fromFun);
        moveHands(w, toJi, toFun);
        QCOMPARE(differingPixels(w.canvas(), w.freshPaint()), 0);
    }

    void setHARITwiceChangesNothing() {
        World w(7, 23);
        moveHands(w, 7, 23);
        const QImage once = w.canvas();
        moveHands(w, 7, 23);
        QCOMPARE(differingPixels(w.canvas(), once), 0);
        QCOMPARE(differingPixels(once, w.freshPaint()), 0);
    }

    // The plate for go is redrawn on every call, whether go changed or not.
    void setHARIDrawsThePlate_data() {
        QTest::addColumn<int>("go");
        QTest::addColumn<QString>("plate");
        QTest::newRow("morning") << 1 << "GO1";
        QTest::newRow("afternoon") << 2 << "GO2";
    }
    void setHARIDrawsThePlate() {
        QFETCH(int, go);
        QFETCH(QString, plate);
        World w(10, 8);
        w.win->canvas().image().fill(qRgb(0, 127, 0));
        // The plate follows go and not the hour: the afternoon row expects GO2 although the hands
        // stand at 10:08.
        w.win->stateForTests().hands.go = static_cast<Plate>(go);
        moveHands(w, 10, 8);
        const QImage pic = picture(plate);
        QCOMPARE(w.canvas().copy(QRect(QPoint(10, 10), pic.size())), pic);
    }

    // A picture that fails reports itself; the hands move all the same.
    void setHARIGoesOnWhenAPictureIsMissing() {
        World w(10, 0);
        // Set only after the World is built, so that the failures come from the move. The old
        // minute hand at 0 makes the 12 due for repair, which needs both digits.
        w.pictures->missing = QStringList{"GO1", "NUM_1", "NUM_2"};
        moveHands(w, 10, 20);
        QCOMPARE(w.boxes->calls.size(), size_t(3)); // the plate and the two digits of 12
        for (const BoxCall& c : w.boxes->calls) {
            QCOMPARE(c.text, QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟのﾛｰﾄﾞに失敗しました"));
            QCOMPARE(c.caption, QStringLiteral("エラー"));
        }
        QCOMPARE(w.win->cho->rad, 20 * 0.10471975512);
        // A blue pixel on the minute hand's new line shows that drawing went on after the failed
        // loads.
        QCOMPARE(w.canvas().pixel(hariTip(80, w.win->cho->rad)), qRgb(0, 0, 255));
    }
};

QTEST_MAIN(TestPlacement)
#include "test_placement.moc"
