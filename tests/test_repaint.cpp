// What goes to the screen after a change: only the places the change touched, never the
// controls; and the pictures are decoded once.
#include "core/geometry.h"
#include "core/placement.h"
#include "tests/support/World.h"
#include "views/LayoutView.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <cmath>

namespace {

constexpr double kSecond = 0.10471975512;

// Records the paint events of the client area, of its views and of its controls.
class PaintLog : public QObject {
public:
    explicit PaintLog(KurunWindow& w) : client_(w.client()) {
        for (QWidget* c : client_->findChildren<QWidget*>())
            c->installEventFilter(this);
        client_->installEventFilter(this);
    }
    QRegion client;       // what the client area and its views repainted, in the area's pixels
    QStringList controls; // controls that repainted, the face's keyboard stop over it included

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            const QRegion r = static_cast<QPaintEvent*>(e)->region();
            if (o == client_)
                client += r;
            else if (auto* v = qobject_cast<LayoutView*>(o))
                client += r.translated(v->pos());
            else
                controls << o->metaObject()->className();
        }
        return false;
    }

private:
    QWidget* client_;
};

// Delivers the pending repaints.
void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The box of the second hand at `second`, with its pen's reach.
QRect secondHandBox(int second) {
    const QPoint tip = hariTip(160, second * kSecond);
    return QRect(QPoint(layout::kDialX, layout::kDialY), tip).normalized().adjusted(-3, -3, 3, 3);
}

} // namespace

class TestRepaint : public QObject {
    Q_OBJECT
private slots:
    // A live tick sends the second hand's old and new places to the screen, nothing else.
    void tickRepaintsOnlyTheSecondHand_data() {
        QTest::addColumn<int>("second");
        QTest::addColumn<double>("scale");
        for (double scale : {1.0, 2.0}) {
            QTest::addRow("0 to 1, scale %g", scale) << 0 << scale;
            QTest::addRow("7 to 8, scale %g", scale) << 7 << scale;
            QTest::addRow("15 to 16, scale %g", scale) << 15 << scale;
            QTest::addRow("44 to 45, scale %g", scale) << 44 << scale;
            QTest::addRow("58 to 59, scale %g", scale) << 58 << scale;
        }
    }
    void tickRepaintsOnlyTheSecondHand() {
        QFETCH(int, second);
        QFETCH(double, scale);
        World w(10, 8, second, [scale](World& x) { x.scale = scale; });
        w.show();
        QTest::mouseClick(w.win->cmove, Qt::LeftButton);
        settle();
        // The hand's boxes in the client area's pixels (the layout stands in its top left).
        const auto shown = [scale](QRect r) {
            return QRect(r.topLeft() * scale, r.size() * scale).adjusted(-2, -2, 2, 2);
        };
        PaintLog log(*w.win);
        w.clock->advance(1);
        w.tick();
        settle();
        QCOMPARE(log.controls, QStringList());
        QVERIFY(!log.client.isEmpty());
        const QRegion hand =
            QRegion(shown(secondHandBox(second))) + shown(secondHandBox((second + 1) % 60));
        QVERIFY2((log.client - hand).isEmpty(), "the repaint reaches past the second hand");
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
    }

    // The read-out's hour shown in the 24-hour form goes to the screen as its box and plate,
    // nothing else (the time in words, which would follow it, is off; no bar moves).
    void changeRepaintsWhatItChanged() {
        World w(10, 8, 0, [](World& x) { x.preferences->reading = false; });
        w.show();
        settle();
        PaintLog log(*w.win);
        w.win->stateForTests().readout.go2 = Plate24;
        w.win->followState();
        settle();
        QCOMPARE(log.controls, QStringList());
        QVERIFY(log.client.contains(QRect(470, 20, 40, 40)));
        QVERIFY(log.client.boundingRect().width() < 200);
        QVERIFY(!log.client.intersects(QRect(10, 100, 350, 250)));
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
    }

    // A change of the course's hints on the face repaints the face (the minute numerals) or
    // the plate's box alone (the plates hidden), and the screen shows them.
    void courseRepaintsTheFace_data() {
        QTest::addColumn<bool>("numerals");
        QTest::addColumn<QRect>("within"); // what may be repainted
        QTest::newRow("minute numerals") << true << QRect(0, 0, 390, 390);
        QTest::newRow("plates hidden") << false << QRect(9, 9, 66, 42);
    }
    void courseRepaintsTheFace() {
        QFETCH(bool, numerals);
        QFETCH(QRect, within);
        World w(10, 8);
        w.show();
    // The idle panel reads the time without the half of the day when it is not asked: the
    // readings are off so that only the face is compared.
        w.win->stateForTests().modes.yomi = false;
        w.win->followState();
        settle();
        for (bool on : {true, false}) {
            PaintLog log(*w.win);
            CourseSettings& c = w.win->stateForTests().course;
            c.minuteNumerals = numerals && on;
            c.anyHalfOfDay = c.platesHidden = !numerals && on;
            w.win->followState();
            settle();
            QVERIFY(!log.client.isEmpty());
            QVERIFY(within.contains(log.client.boundingRect()));
            if (numerals) QVERIFY(log.client.contains(QRect(10, 10, 361, 361)));
            QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
        }
    }

    // The settings dialog, once closed, has the views follow the course it leaves.
    void settingsShowTheCourse() {
        World w(10, 8);
        w.show();
        settle();
        w.win->stateForTests().course.minuteNumerals = true;
        w.dialogs->scripts.push_back([](TemplateDialog& d) { d.press(IDOK); });
        w.win->performCommand(1001);
        QCOMPARE(w.dialogs->opened, QStringList{"SETDLG"});
        QCOMPARE(differingPixels(w.screen(), w.freshPaint()), 0);
    }

    // Following a state that changed nothing repaints nothing.
    void followingNoChangeRepaintsNothing() {
        World w(10, 8);
        w.show();
        settle();
        PaintLog log(*w.win);
        w.win->followState();
        settle();
        QVERIFY(log.client.isEmpty());
        QCOMPARE(log.controls, QStringList());
    }

    // A whole repaint goes to the screen whole.
    void wholeRepaintShowsEverything() {
        World w(10, 8);
        w.show();
        settle();
        PaintLog log(*w.win);
        w.win->repaintAll();
        settle();
        QVERIFY(log.client.contains(w.win->client()->rect()));
    }

    // The real loader decodes a picture once and hands out the same pixels after that.
    void picturesAreDecodedOnce() {
        PictureLoader loader;
        const auto first = loader.picture(QStringLiteral("BAN"));
        const auto again = PictureLoader().picture(QStringLiteral("BAN"));
        QVERIFY(first && again);
        QCOMPARE(again->constBits(), first->constBits());
        QCOMPARE(
            *first,
            QImage(QStringLiteral(":/res/pictures/BAN.png")).convertToFormat(QImage::Format_RGB32));
        QVERIFY(!loader.picture(QStringLiteral("NO_SUCH_PICTURE")));
    }
};

QTEST_MAIN(TestRepaint)
#include "test_repaint.moc"
