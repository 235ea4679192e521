// Painting the whole window, the live second hand and the layout that follows the window.
#include "core/geometry.h"
#include "core/placement.h"
#include "tests/support/World.h"
#include "views/LayoutView.h"

#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <QTest>

namespace {

constexpr QRgb kGroundRgb = 0x007F00, kYellow = 0xFFFF00, kWhite = 0xFFFFFF, kBlack = 0x000000,
               kRed = 0xFF0000, kBlue = 0x0000FF;

QRgb at(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFF;
}

// Starts the live clock, whose second hand is drawn by inversion over the finished face.
void startLiveClock(World& w) {
    QTest::mouseClick(w.win->cmove, Qt::LeftButton);
    QVERIFY(w.win->state().modes.move);
}

// The same window state painted with the second hand taken out.
QImage withoutSecondHand(World& w) {
    const int16_t move = w.win->state().modes.move;
    w.win->stateForTests().modes.move = 0;
    QImage img = w.freshPaint();
    w.win->stateForTests().modes.move = move;
    w.win->followState();
    return img;
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// What the screen shows of the layout where it stands in the client area (World::screen takes
// the client area's top-left corner), the controls' places taken from the fresh picture.
QImage shownLayout(World& w) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    ClientArea* c = w.win->client();
    const double dpr = c->devicePixelRatioF();
    QImage fresh = w.freshPaint();
    fresh.setDevicePixelRatio(1);
    const QPoint origin = (c->origin() * dpr).toPoint();
    const QPoint at = c->mapTo(w.win.get(), QPoint(0, 0)) * dpr + origin;
    const QImage whole =
        w.win->windowHandle()->screen()->grabWindow(w.win->winId()).toImage();
    QImage shown = whole.copy(QRect(at, fresh.size())).convertToFormat(fresh.format());
    QPainter p(&shown);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (QWidget* child : c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || qobject_cast<LayoutView*>(child)) continue;
        const QRect r = QRect(child->geometry().topLeft() * dpr - origin,
                              child->geometry().size() * dpr)
                            .adjusted(-2, -2, 2, 2);
        p.drawImage(r.topLeft(), fresh, r);
    }
    return shown;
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
            QCOMPARE(at(img, p.x(), p.y()), kGroundRgb);
        // Yellow frames, 3 pixels wide on their edges, round the face and the read-out.
        for (QPoint p :
             {QPoint(5, 190), QPoint(375, 190), QPoint(190, 5), QPoint(190, 375), QPoint(4, 190),
              QPoint(6, 190), QPoint(391, 40), QPoint(634, 40), QPoint(500, 5), QPoint(500, 74)})
            QCOMPARE(at(img, p.x(), p.y()), kYellow);
        QCOMPARE(at(img, 395, 10), kGroundRgb); // inside the read-out frame
        QCOMPARE(at(img, 395, 70), kGroundRgb);
        // The white panel behind the controls, with its black outline.
        for (QPoint p : {QPoint(390, 79), QPoint(639, 379), QPoint(390, 379), QPoint(639, 79)})
            QCOMPARE(at(img, p.x(), p.y()), kBlack);
        QCOMPARE(at(img, 640, 200), kGroundRgb);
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
        QCOMPARE(w.canvas().size(), ClientArea::kLayout);
        w.show();
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
    }

    // However often the window is repainted, one inverted second hand shows, and switching the
    // live clock off leaves no trace of it.
    void exactlyOneSecondHand() {
        World w(10, 8, 25);
        w.show();
        startLiveClock(w);
        settle();
        QCOMPARE(int(w.win->state().tnow.second), 25);
        const QImage none = withoutSecondHand(w);
        const QImage one = w.freshPaint();
        QVERIFY(differingPixels(one, none) > 100);
        QCOMPARE(differingPixels(w.screen(), one), 0);

        w.win->client()->repaint();
        w.win->update();
        settle();
        QCOMPARE(differingPixels(w.screen(), one), 0);
        for (int i = 0; i < 3; ++i)
            w.win->repaintAll(); // whole repaints
        QCOMPARE(differingPixels(w.screen(), one), 0);
        w.win->resize(760, 520);
        settle();
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        w.win->showMinimized();
        w.win->showNormal();
        settle();
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);

        QTest::mouseClick(w.win->cmove, Qt::LeftButton);
        QVERIFY(!w.win->state().modes.move);
        QCOMPARE(differingPixels(w.freshPaint(), none), 0);
        QCOMPARE(differingPixels(w.screen(), none), 0);
    }

    // The views show the layout at the largest scale that fits the client area, painted whole
    // when the scale changes; the window's ground is round it.
    void canvasFollowsTheWindow() {
        World w(10, 8, 0, [](World& w) { w.scale.reset(); });
        w.show();
        auto inStep = [&](const char* when) {
            settle();
            const QSize client = w.win->client()->size();
            const double s = fittingScale(QSizeF(client));
            const QImage picture = w.canvas();
            if (w.win->client()->scale() != s ||
                picture.size() != QSize(qRound(645 * s), qRound(390 * s)))
                QFAIL(qPrintable(QStringLiteral("%1: picture %2x%3, client %4x%5")
                                     .arg(when)
                                     .arg(picture.width())
                                     .arg(picture.height())
                                     .arg(client.width())
                                     .arg(client.height())));
            QRect where;
            const int d = differingPixels(shownLayout(w), picture, &where);
            if (d != 0)
                QFAIL(qPrintable(QStringLiteral("%1: %2 pixels differ in (%3, %4) %5x%6 at scale %7")
                                     .arg(when)
                                     .arg(d)
                                     .arg(where.x())
                                     .arg(where.y())
                                     .arg(where.width())
                                     .arg(where.height())
                                     .arg(s)));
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
            QCOMPARE(screen.pixel(0, 0) & 0xFFFFFF, kGroundRgb & 0xFFFFFF);
            QCOMPARE(screen.pixel(screen.width() - 1, screen.height() - 1) & 0xFFFFFF,
                     kGroundRgb & 0xFFFFFF);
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
        settle();
        const QImage before = w.screen();
        w.win->showMinimized();
        settle();
        // State changed by hand while nothing is drawn: hands at 4:35 in the afternoon, and a
        // test with marks.
        w.win->stateForTests().hands.ji = 16;
        w.win->stateForTests().hands.fun = 35;
        w.win->stateForTests().hands.go = Afternoon;
        w.win->stateForTests().quiz.test = 1;
        w.win->stateForTests().quiz.ques = {2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        w.win->stateForTests().quiz.qno = 2;
        w.win->stateForTests().quiz.qtxt = QStringLiteral("いまは　なん時　なん分ですか。");
        w.win->showNormal();
        settle();
        const QImage shown = w.screen();
        QVERIFY(differingPixels(shown, before) > 0);
        QCOMPARE(differingPixels(shown, w.freshPaint()), 0);
        const Rect16 mark = layout::markRect(0);
        QCOMPARE(at(shown, mark.left + 8, mark.top + 8), 0x00FFFFu); // mark 0 correct
    }
};

QTEST_MAIN(TestPaint)
#include "test_paint.moc"
