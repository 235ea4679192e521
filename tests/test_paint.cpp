// Painting the whole window, the live second hand and the canvas that follows the window.
#include "core/placement.h"
#include "tests/support/World.h"

#include <QTest>

namespace {

constexpr QRgb kGround = 0x007F00, kYellow = 0xFFFF00, kWhite = 0xFFFFFF, kBlack = 0x000000,
               kRed = 0xFF0000, kBlue = 0x0000FF;

QRgb at(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFF;
}

// Starts the second hand as the live clock does: made at its angle, then drawn by inversion.
void startSecondHand(KurunWindow& win, double angle) {
    win.stateForTests().modes.move = 1;
    win.byo = std::make_unique<hari>(160, 2, qRgb(0, 0, 0), angle);
    Hdc dc(win.canvas());
    win.byo->showROP2(dc);
}

// The same window state painted with the second hand taken out.
QImage withoutSecondHand(World& w) {
    const int16_t move = w.win->state().modes.move;
    w.win->stateForTests().modes.move = 0;
    QImage img = w.freshPaint();
    w.win->stateForTests().modes.move = move;
    return img;
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class TestPaint : public QObject {
    Q_OBJECT
private slots:
    void freeStatePicture() {
        World w(12, 0);
        const QImage img = w.freshPaint();

        // Ground, outside everything.
        for (QPoint p : {QPoint(0, 0), QPoint(380, 385), QPoint(642, 100), QPoint(2, 380)})
            QCOMPARE(at(img, p.x(), p.y()), kGround);
        // Yellow frames, 3 pixels wide on their edges, round the face and the read-out.
        for (QPoint p :
             {QPoint(5, 190), QPoint(375, 190), QPoint(190, 5), QPoint(190, 375), QPoint(4, 190),
              QPoint(6, 190), QPoint(391, 40), QPoint(634, 40), QPoint(500, 5), QPoint(500, 74)})
            QCOMPARE(at(img, p.x(), p.y()), kYellow);
        QCOMPARE(at(img, 395, 10), kGround); // inside the read-out frame
        QCOMPARE(at(img, 395, 70), kGround);
        // The white panel behind the controls, with its black outline.
        for (QPoint p : {QPoint(390, 79), QPoint(639, 379), QPoint(390, 379), QPoint(639, 79)})
            QCOMPARE(at(img, p.x(), p.y()), kBlack);
        QCOMPARE(at(img, 640, 200), kGround);
        QCOMPARE(at(img, 392, 81), kWhite);
        QCOMPARE(at(img, 637, 377), kWhite);
        // "時" and "分" in white on dark green, right of the scroll bars (smoothed text, so
        // light pixels rather than exact white).
        for (QRect r : {QRect(527, 40, 14, 14), QRect(612, 40, 14, 14)}) {
            int light = 0, other = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QRgb c = img.pixel(x, y);
                    if (qRed(c) > 180 && qGreen(c) > 180 && qBlue(c) > 180)
                        ++light;
                    else if (qRed(c) != qBlue(c) || qGreen(c) < qRed(c))
                        ++other; // not green-grey
                }
            QVERIFY(light > 5);
            QCOMPARE(other, 0);
        }
        // At 12:00 both hands point up: the blue minute hand lies over the red hour hand.
        QCOMPARE(at(img, 190, 100), kBlue);
        QCOMPARE(at(img, 193, 100), kRed);
        QCOMPARE(at(img, 190, 50), kBlue);
        QVERIFY(at(img, 193, 60) != kRed); // the hour hand is shorter
    }

    // The constructor's paint and the paint of the test fixture draw one picture.
    void startPaintIsTheWholePaint_data() {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::newRow("3:00") << 3 << 0;
        QTest::newRow("10:08") << 10 << 8;
        QTest::newRow("23:59") << 23 << 59;
    }
    void startPaintIsTheWholePaint() {
        QFETCH(int, h);
        QFETCH(int, m);
        World w(h, m);
        QCOMPARE(differingPixels(w.canvas(), w.freshPaint()), 0);
        QVERIFY(w.win->client()->canvasFits());
        QCOMPARE(w.win->canvas().image().size(), ClientArea::kLayout);
    }

    // However often the window is repainted, one inverted second hand shows, and inverting it
    // once more at the same angle (as the live clock does to move it) leaves no trace.
    void exactlyOneSecondHand() {
        World w(10, 8);
        w.show();
        startSecondHand(*w.win, 25 * 0.10471975512);
        const QImage none = withoutSecondHand(w);
        const QImage one = w.freshPaint();
        QVERIFY(differingPixels(one, none) > 100);
        QCOMPARE(differingPixels(w.canvas(), one), 0);

        w.win->client()->repaint(); // uncovered: the screen copies the canvas
        w.win->update();
        settle();
        QCOMPARE(differingPixels(w.canvas(), one), 0);
        for (int i = 0; i < 3; ++i)
            w.win->repaintAll(); // whole repaints
        QCOMPARE(differingPixels(w.canvas(), one), 0);
        w.win->resize(760, 520);
        settle();
        QCOMPARE(differingPixels(w.canvas(), w.freshPaint()), 0);
        w.win->showMinimized();
        w.win->showNormal();
        settle();
        QCOMPARE(differingPixels(w.canvas(), w.freshPaint()), 0);

        {
            Hdc dc(w.win->canvas());
            w.win->byo->showROP2(dc);
        }
        QCOMPARE(differingPixels(w.canvas(), withoutSecondHand(w)), 0);
    }

    // The canvas always holds the layout at the largest scale that fits the client area and is
    // painted whole when it is made anew; the window's ground is round it.
    void canvasFollowsTheWindow() {
        World w(10, 8, 0, [](World& w) { w.scale.reset(); });
        w.show();
        auto inStep = [&](const char* when) {
            settle();
            const QSize client = w.win->client()->size();
            const double s = fittingScale(QSizeF(client));
            if (!w.win->client()->canvasFits() || w.win->client()->scale() != s ||
                w.win->canvas().image().size() != QSize(qRound(645 * s), qRound(390 * s)))
                QFAIL(qPrintable(QStringLiteral("%1: canvas %2x%3, client %4x%5")
                                     .arg(when)
                                     .arg(w.win->canvas().image().width())
                                     .arg(w.win->canvas().image().height())
                                     .arg(client.width())
                                     .arg(client.height())));
            const int d = differingPixels(w.canvas(), w.freshPaint());
            if (d != 0) QFAIL(qPrintable(QStringLiteral("%1: %2 pixels differ").arg(when).arg(d)));
        };
        inStep("shown");
        QVERIFY(!QTest::currentTestFailed());
        w.win->resize(900, 650);
        inStep("larger");
        QVERIFY(!QTest::currentTestFailed());
        {
            const QImage screen = w.win->client()->grab().toImage();
            const QPointF o = w.win->client()->origin();
            // Another shape than the layout's: in the middle, on the ground.
            QVERIFY((o.x() > 0) != (o.y() > 0));
            QCOMPARE(screen.pixel(0, 0) & 0xFFFFFF, kGround & 0xFFFFFF);
            QCOMPARE(screen.pixel(screen.width() - 1, screen.height() - 1) & 0xFFFFFF,
                     kGround & 0xFFFFFF);
        }
        w.win->resize(200, 150);
        inStep("smaller than the layout");
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(w.win->client()->width() >= ClientArea::kMinimum.width());
        w.win->showMaximized();
        inStep("maximized");
        QVERIFY(!QTest::currentTestFailed());
        w.win->showNormal();
        inStep("restored");
    }

    // Restored after being minimized, the window is drawn whole from the state of that moment.
    void restoreDrawsThePresentState() {
        World w(10, 8);
        w.show();
        w.win->showMinimized();
        settle();
        // State changed by hand while nothing is drawn: hands at 4:35 in the afternoon, and a
        // test with marks.
        w.win->stateForTests().hands.ji = 16;
        w.win->stateForTests().hands.fun = 35;
        w.win->stateForTests().hands.go = Afternoon;
        w.win->cho->rad = minuteAngle(35);
        w.win->tan->rad = hourAngle(16, 35);
        w.win->stateForTests().quiz.test = 1;
        w.win->stateForTests().quiz.ques = {2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        w.win->stateForTests().quiz.qno = 2;
        w.win->stateForTests().quiz.qtxt = QStringLiteral("いまは　なん時　なん分ですか。");
        const QImage before = w.canvas();
        w.win->showNormal();
        settle();
        QVERIFY(differingPixels(w.canvas(), before) > 0);
        QCOMPARE(differingPixels(w.canvas(), w.freshPaint()), 0);
        const Rect16 mark = layout::markRect(0);
        QCOMPARE(at(w.canvas(), mark.left + 8, mark.top + 8), 0x00FFFFu); // mark 0 correct
    }
};

QTEST_MAIN(TestPaint)
#include "test_paint.moc"
