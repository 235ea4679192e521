// One clock hand: where its tip lies, and drawing, erasing and inverting it.
#include "face/hari.h"
#include "tests/support/World.h"

#include <QTest>

namespace {

// A canvas with a ground that is neither white nor any hand's colour, with a pattern so that
// an inversion that lands on the wrong pixels shows.
void fillPattern(Canvas& canvas) {
    QImage& img = canvas.image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, (x / 7 + y / 5) % 2 ? qRgb(0, 128, 0) : qRgb(200, 180, 40));
}

} // namespace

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

    // The line drawn reaches the computed tip and starts at the dial centre.
    void showDrawsFromTheCentreToTheTip() {
        Canvas canvas(QSize(400, 400));
        hari h(160, 4, qRgb(0, 0, 255), 15 * 0.10471975512);
        {
            Hdc dc(canvas);
            h.show(dc);
        }
        const QImage& img = canvas.image();
        QCOMPARE(img.pixel(190, 190), qRgb(0, 0, 255));
        QCOMPARE(img.pixel(270, 190), qRgb(0, 0, 255));
        QCOMPARE(img.pixel(349, 190), qRgb(0, 0, 255));
        QCOMPARE(img.pixel(190, 150), qRgb(255, 255, 255));
        QCOMPARE(img.pixel(360, 190), qRgb(255, 255, 255));
    }

    void hands_data() {
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("wid");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<double>("rad");
        QTest::newRow("minute hand at 0") << 160 << 4 << qRgb(0, 0, 255) << 0.0;
        QTest::newRow("minute hand at 7") << 160 << 4 << qRgb(0, 0, 255) << 7 * 0.10471975512;
        QTest::newRow("minute hand at 44") << 160 << 4 << qRgb(0, 0, 255) << 44 * 0.10471975512;
        QTest::newRow("hour hand at 3:30") << 120 << 8 << qRgb(255, 0, 0) << 1.8325957146;
        QTest::newRow("hour hand at 10:50")
            << 120 << 8 << qRgb(255, 0, 0) << 10 * 0.5235987756 + 50 * 0.00872664626;
        QTest::newRow("second hand at 23") << 160 << 2 << qRgb(0, 0, 0) << 23 * 0.10471975512;
    }

    // Erasing leaves white wherever the hand was drawn and nothing else changed.
    void hands() {
        QFETCH(int, len);
        QFETCH(int, wid);
        QFETCH(QRgb, colour);
        QFETCH(double, rad);
        Canvas canvas(QSize(400, 400));
        fillPattern(canvas);
        const QImage before = canvas.image().copy();
        hari h(static_cast<int16_t>(len), static_cast<int16_t>(wid), colour, rad);
        {
            Hdc dc(canvas);
            h.show(dc);
        }
        const QImage shown = canvas.image().copy();
        {
            Hdc dc(canvas);
            h.hide(dc);
            QCOMPARE(dc.pen(), Pen{}); // the surface's pen is given back
        }
        const QImage& after = canvas.image();
        int drawn = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x) {
                const bool onLine = shown.pixel(x, y) != before.pixel(x, y);
                drawn += onLine;
                if (onLine)
                    QCOMPARE(after.pixel(x, y), qRgb(255, 255, 255));
                else
                    QCOMPARE(after.pixel(x, y), before.pixel(x, y));
            }
        QVERIFY(drawn >= len * wid / 2);
    }

    // Inverting twice at the same angle gives back every pixel; once leaves a visible hand.
    void showROP2Twice() {
        QFETCH(int, len);
        QFETCH(int, wid);
        QFETCH(QRgb, colour);
        QFETCH(double, rad);
        World w(10, 8);
        Canvas& canvas = w.win->canvas();
        const QImage before = canvas.image().copy();
        hari h(static_cast<int16_t>(len), static_cast<int16_t>(wid), colour, rad);
        {
            Hdc dc(canvas);
            h.showROP2(dc);
            QCOMPARE(dc.rop2(), Rop2::CopyPen); // the raster mode is given back
        }
        QVERIFY(differingPixels(canvas.image(), before) >= len * wid / 2);
        {
            Hdc dc(canvas);
            h.showROP2(dc);
        }
        QCOMPARE(differingPixels(canvas.image(), before), 0);
    }
    void showROP2Twice_data() { hands_data(); }

    // show draws in the surface's raster mode: in inversion, whatever the pen's colour.
    void showFollowsTheRasterMode() {
        Canvas canvas(QSize(400, 400));
        hari h(160, 2, qRgb(0, 0, 255), 0.0);
        {
            Hdc dc(canvas);
            dc.setRop2(Rop2::Not);
            h.show(dc);
        }
        QCOMPARE(canvas.image().pixel(190, 100), qRgb(0, 0, 0)); // white inverted
    }
};

QTEST_MAIN(TestHands)
#include "test_hands.moc"
