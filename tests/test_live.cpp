// The live clock: start, ticks (late, merged, skipped, clock jumps), linked mode, stop, repaints.
#include "core/placement.h"
#include "tests/support/Gestures.h"
#include "tests/support/World.h"
#include "views/FaceView.h"

#include <QPainter>
#include <QTest>

namespace {


// The program's pictures where they exist, otherwise plain stand-ins that make a consistent
// face: a white dial whose numerals are the stand-in digits, so that a whole repaint can be
// compared pixel for pixel with what the handlers drew.
class StandInPictures : public FakePictures {
public:
    std::optional<QImage> picture(const QString& name) override {
        if (auto real = FakePictures::picture(name)) return real;
        if (missing.contains(name)) return std::nullopt;
        return standIn(name);
    }

    static QImage digit(int n) {
        QImage img(14, 22, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.fillRect(4, 4, 6, 14, Qt::black);
        p.fillRect(5, 5 + n, 4, 2, Qt::white); // each digit a little different
        return img;
    }

    static QImage standIn(const QString& name) {
        if (name.startsWith("NUM_")) return digit(name.mid(4).toInt());
        if (name == "BAN") {
            QImage img(361, 361, QImage::Format_RGB32);
            img.fill(QColor(0, 128, 0));
            QPainter p(&img);
            p.setPen(Qt::black);
            p.setBrush(Qt::white);
            p.drawEllipse(QPoint(180, 180), 179, 179);
            for (int num = 1; num <= 12; ++num) {
                const QPoint c = numeralCentre(num) - QPoint(10, 10);
                if (num < 10) {
                    p.drawImage(c.x() - 7, c.y() - 12, digit(num));
                } else {
                    p.drawImage(c.x() - 8 - 7, c.y() - 12, digit(num / 10));
                    p.drawImage(c.x() + 8 - 7, c.y() - 12, digit(num % 10));
                }
            }
            return img;
        }
        if (name.startsWith("GO")) {
            QImage img(54, 38, QImage::Format_RGB32);
            img.fill(QColor(0, 128, 0));
            QPainter p(&img);
            p.setPen(Qt::black);
            p.setBrush(Qt::white);
            p.drawRect(0, 0, 53, 27);
            p.fillRect(10, 8, 10 * name.mid(2).toInt() + 4, 10, Qt::black);
            return img;
        }
        QImage img(60, 60, QImage::Format_RGB32);
        img.fill(name == "MINI" ? QColor(0, 0, 200) : QColor(200, 0, 0));
        return img;
    }
};

struct LiveWorld : World {
    LiveWorld(int h, int m, int s = 0)
        : World(h, m, s, [](World& w) { w.pictures = std::make_shared<StandInPictures>(); }) {}

    void toggleLive() { QTest::mouseClick(win->cmove, Qt::LeftButton); }
    void step(const QString& s) {
        if (s.startsWith('+')) {
            clock->advance(s.mid(1).toInt());
        } else {
            const QStringList t = s.mid(1).split(':');
            clock->set(t[0].toInt(), t[1].toInt(), t[2].toInt());
        }
        tick();
    }
};

// What the screen shows (where the window is shown) is what a whole repaint draws, and the
// second hand is on it exactly while the live clock runs, at the second last read.
// `skip` is a place left out of the comparison (a picture that failed to load).
void checkPicture(LiveWorld& w, QRect skip = {}) {
    QImage screen = w.screen(), fresh = w.freshPaint();
    if (!screen.isNull()) {
        if (!skip.isNull()) {
            QPainter(&screen).fillRect(skip, Qt::magenta);
            QPainter(&fresh).fillRect(skip, Qt::magenta);
        }
        QCOMPARE(differingPixels(screen, fresh), 0);
    }
    if (!w.win->state().modes.move) return;
    w.win->stateForTests().modes.move = 0;
    const QImage without = w.freshPaint();
    w.win->stateForTests().modes.move = 1;
    QRect inverted;
    QVERIFY(differingPixels(fresh, without, &inverted) > 0);
    QVERIFY(inverted.contains(hariTip(160, secondAngle(w.win->state().tnow.second))));
    QVERIFY(inverted.contains(QPoint(190, 190)));
}

} // namespace

class TestLive : public QObject {
    Q_OBJECT
private slots:
    void start() {
        LiveWorld w(7, 0);
        w.clock->set(10, 8, 30);
        w.toggleLive();
        QCOMPARE(w.win->state().modes.move, 1);
        QCOMPARE(w.win->tid(), 1);
        QVERIFY(w.win->timers().isRunning(1));
        QCOMPARE(w.win->timers().interval(1), 1000);
        QCOMPARE(handsOf(*w.win), QStringLiteral("10:08"));
        QCOMPARE(w.win->state().hands.go, 1);
        QCOMPARE(w.win->state().modes.tfix, 1);
        QCOMPARE(w.win->state().modes.mfix, 0);
        QVERIFY(w.win->state().modes.move);
        QCOMPARE(w.win->state().tnow.second, 30);             // pointing at 6
        QCOMPARE(digitsOf(*w.win), QStringLiteral("7:00")); // not linked: the digits stay
        checkPicture(w);
        // The hands are locked: dragging and right clicks do nothing.
        QTest::mousePress(w.win->client(), Qt::LeftButton, {}, atMinute(30));
        QTest::mouseMove(w.win->client(), atMinute(40));
        QTest::mouseRelease(w.win->client(), Qt::LeftButton, {}, atMinute(40));
        QTest::mouseClick(w.win->client(), Qt::RightButton, {}, {190, 340});
        QTest::mouseClick(w.win->bmoji, Qt::LeftButton);
        QCOMPARE(handsOf(*w.win), QStringLiteral("10:08"));
        checkPicture(w);
    }

    // Steps: "+n" moves the computer's clock on by n seconds, "=h:m:s" sets it; each is
    // followed by one timer message.
    void ticks_data() {
        // clang-format off
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("hands");
        QTest::addColumn<int>("go");
        QTest::newRow("tick at 10:09:00") << "10:08:30" << QStringList{"+30"} << "10:09" << 1;
        QTest::newRow("every second") << "10:08:55" << QStringList(10, "+1") << "10:09" << 1;
        QTest::newRow("late and skipped ticks") << "10:08:30" << QStringList{"+1", "+7", "+2", "+25"} << "10:09" << 1;
        QTest::newRow("two ticks in one second") << "10:08:30" << QStringList{"+1", "+0", "+0"} << "10:08" << 1;
        QTest::newRow("noon") << "11:59:58" << QStringList{"+1", "+1"} << "12:00" << 2;
        QTest::newRow("midnight") << "23:59:59" << QStringList{"+1"} << "0:00" << 1;
        QTest::newRow("clock put back") << "10:08:30" << QStringList{"+1", "=9:15:10", "+1"} << "9:15" << 1;
        QTest::newRow("clock put on") << "10:08:30" << QStringList{"=17:45:50", "+1"} << "17:45" << 2;
        QTest::newRow("back by a second over a minute") << "10:09:00" << QStringList{"+0", "=10:08:59"} << "10:08" << 1;
        QTest::newRow("three minutes of ticks") << "10:08:30" << QStringList(180, "+1") << "10:11" << 1;
        // clang-format on
    }
    void ticks() {
        QFETCH(QString, from);
        QFETCH(QStringList, steps);
        const QStringList t = from.split(':');
        LiveWorld w(8, 0);
        w.clock->set(t[0].toInt(), t[1].toInt(), t[2].toInt());
        w.toggleLive();
        for (const QString& s : steps) {
            w.step(s);
            if (s == steps.back() || steps.size() < 20) checkPicture(w);
        }
        QTEST(handsOf(*w.win), "hands");
        QTEST(static_cast<int>(w.win->state().hands.go), "go");
        QCOMPARE(w.win->state().tnow.second, w.clock->t.second);
        QCOMPARE(digitsOf(*w.win), QStringLiteral("8:00"));
    }

    void repaintsKeepOneSecondHand() {
        LiveWorld w(8, 0);
        w.show();
        w.clock->set(10, 8, 30);
        w.toggleLive();
        for (int i = 0; i < 3; ++i) {
            w.win->repaintAll(); // every view painted whole
            checkPicture(w);
            w.step("+20");
            checkPicture(w);
        }
        w.win->showMinimized();
        w.win->showNormal();
        QTest::qWait(0);
        w.step("+1");
        checkPicture(w);
    }

    void linked() {
        LiveWorld w(8, 0);
        QTest::mouseClick(w.win->crendo, Qt::LeftButton);
        QCOMPARE(w.win->state().modes.rendo, 1);
        w.clock->set(10, 8, 30);
        w.toggleLive();
        QCOMPARE(digitsOf(*w.win), QStringLiteral("10:08"));
        QCOMPARE(w.win->sji->position(), 14);
        QCOMPARE(w.win->sfun->position(), 52);
        QCOMPARE(w.win->state().modes.mfix, 1);
        QCOMPARE(w.win->state().modes.tfix, 1);
        checkPicture(w);
        // Both bars and "→" are locked.
        clickUp(w.win->sji);
        clickDown(w.win->sfun);
        QTest::mouseClick(w.win->bkurun, Qt::LeftButton);
        QCOMPARE(digitsOf(*w.win), QStringLiteral("10:08"));
        QCOMPARE(w.win->sji->position(), 14);
        QCOMPARE(w.win->sfun->position(), 52);
        // The digits follow the minute.
        w.step("+30");
        QCOMPARE(handsOf(*w.win), QStringLiteral("10:09"));
        QCOMPARE(digitsOf(*w.win), QStringLiteral("10:09"));
        QCOMPARE(w.win->sfun->position(), 51);
        checkPicture(w);
        // Unchecking "れんどう" frees the digits while the clock runs on.
        QTest::mouseClick(w.win->crendo, Qt::LeftButton);
        QCOMPARE(w.win->state().modes.rendo, 0);
        QCOMPARE(w.win->state().modes.mfix, 0);
        QCOMPARE(w.win->state().modes.tfix, 1);
        QCOMPARE(w.win->state().modes.move, 1);
        clickUp(w.win->sfun);
        clickUp(w.win->sfun);
        QCOMPARE(digitsOf(*w.win), QStringLiteral("10:11"));
        QCOMPARE(handsOf(*w.win), QStringLiteral("10:09")); // the hands stay locked
        w.step("+60");
        QCOMPARE(handsOf(*w.win), QStringLiteral("10:10"));
        QCOMPARE(digitsOf(*w.win), QStringLiteral("10:11")); // where the child put them
        checkPicture(w);
    }

    void linkedWhileRunningFollowsWithoutLocking() {
        LiveWorld w(8, 0);
        w.clock->set(8, 0, 10);
        w.toggleLive();
        QTest::mouseClick(w.win->crendo, Qt::LeftButton); // 8:00 on both sides
        QCOMPARE(w.win->state().modes.rendo, 1);
        QCOMPARE(w.win->state().modes.mfix, 0);
        w.step("+50");
        QCOMPARE(digitsOf(*w.win), QStringLiteral("8:01"));
        clickUp(w.win->sji); // the digits may still be set; the hands do not follow
        QCOMPARE(digitsOf(*w.win), QStringLiteral("9:01"));
        QCOMPARE(handsOf(*w.win), QStringLiteral("8:01"));
    }

    void stop() {
        LiveWorld w(8, 0);
        w.clock->set(10, 8, 30);
        QTest::mouseClick(w.win->crendo, Qt::LeftButton);
        w.win->stateForTests().modes.rendo = 1;
        w.toggleLive();
        w.step("+40");
        w.toggleLive();
        QCOMPARE(w.win->state().modes.move, 0);
        QCOMPARE(w.win->tid(), 0);
        QCOMPARE(w.win->timers().runningCount(), 0);
        QCOMPARE(w.win->state().modes.tfix, 0);
        QCOMPARE(w.win->state().modes.mfix, 0);
        QVERIFY(!w.win->state().modes.move);
        checkPicture(w); // the second hand is gone
        w.step("+120");
        QCOMPARE(handsOf(*w.win), QStringLiteral("10:09")); // the last time shown
        // The hands can be dragged again.
        QTest::mousePress(w.win->client(), Qt::LeftButton, {}, atMinute(30));
        QTest::mouseRelease(w.win->client(), Qt::LeftButton, {}, atMinute(30));
        QCOMPARE(handsOf(*w.win), QStringLiteral("10:30"));
        // And started again, with one second hand.
        w.toggleLive();
        checkPicture(w);
        QCOMPARE(handsOf(*w.win), QStringLiteral("10:11"));
    }

    void refusedDuringATest() {
        LiveWorld w(8, 0);
        w.win->stateForTests().quiz.test = 1;
        w.win->startTestTimer();
        const QImage before = w.canvas();
        w.toggleLive();
        QVERIFY(!w.win->cmove->isChecked());
        QCOMPARE(w.win->state().modes.move, 0);
        QVERIFY(!w.win->state().modes.move);
        QCOMPARE(w.win->state().modes.tfix, 0);
        QCOMPARE(handsOf(*w.win), QStringLiteral("8:00"));
        QCOMPARE(differingPixels(w.canvas(), before), 0);
        // The test's timer is left alone, also by a stray uncheck of the box.
        w.win->cmove->setChecked(true);
        w.toggleLive();
        QCOMPARE(w.win->tid(), 2);
        QVERIFY(w.win->timers().isRunning(2));
        QCOMPARE(w.win->timers().runningCount(), 1);
    }

    void withoutATimerTheClockStandsStill() {
        LiveWorld w(8, 0);
        w.win->timers().setAvailable(false);
        w.clock->set(10, 8, 30);
        w.toggleLive();
        QCOMPARE(w.win->state().modes.move, 1);
        QCOMPARE(w.win->tid(), 0);
        QCOMPARE(w.win->timers().runningCount(), 0);
        checkPicture(w);
        w.toggleLive();
        QCOMPARE(w.win->state().modes.move, 0);
        checkPicture(w);
    }

    void tickInsideAMessageBoxOfTheTick() {
        // A picture that fails while the hands move opens a message box; its loop lets the
        // next tick in, which must leave the second hand to the tick that took it off.
        LiveWorld w(8, 0);
        w.clock->set(11, 59, 58);
        w.toggleLive();
        w.pictures->missing << "GO2";
        int nested = 0;
        w.boxes->onShow = [&](const BoxCall&) {
            if (nested++ < 3) {
                w.clock->advance(1);
                w.tick();
            }
        };
        w.step("+2"); // 12:00:00: the afternoon plate is missing
        QVERIFY(nested > 0);
        w.boxes->onShow = {};
        QCOMPARE(handsOf(*w.win), QStringLiteral("12:00"));
        const QRect plate(10, 10, 54, 38);
        checkPicture(w, plate);
        w.step("+1");
        checkPicture(w, plate);
    }

    void closingWhileRunning() {
        LiveWorld w(8, 0);
        w.toggleLive();
        w.win->close();
        QCOMPARE(w.win->tid(), 0);
        QCOMPARE(w.win->timers().runningCount(), 0);
        w.win.reset(); // the second hand goes with the window
    }
};

QTEST_MAIN(TestLive)
#include "test_live.moc"
