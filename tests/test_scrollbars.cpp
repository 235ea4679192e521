// The hour and minute bars in the window: locks, one notification per action; the 24-hour switch.
#include "core/barsteps.h"
#include "tests/support/Gestures.h"
#include "tests/support/World.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QTimer>

namespace {

// A window that is really shown and, if the desktop allows it, active. Mouse gestures work without
// the activation, key gestures need it, so the result of the wait is kept instead of being checked
// here, where a test macro could not stop the test.
struct Shown : World {
    Shown(int h, int m) : World(h, m) {
        show();
        win->activateWindow();
        active = QTest::qWaitForWindowActive(win.get());
    }
    // False when the window did not become active within the wait. perform() checks it before it
    // sends a key.
    bool active = false;
    // A key as the user types it: to the window, which gives it to the focused control.
    void key(Qt::Key k) { QTest::keyClick(win->windowHandle(), k); }
};

// Just the letter 'h' picks the hour bar; every other letter gives the minute bar, so a mistyped
// prefix drives the minutes instead of failing.
ActionScrollBar* barOf(KurunWindow& w, QChar which) {
    return which == 'h' ? w.sji : w.sfun;
}

// Runs one named gesture: "h.up" is the hour bar's up arrow, "m.End" the minute bar's End key.
void perform(Shown& w, const QString& step) {
    ActionScrollBar* bar = barOf(*w.win, step.at(0));
    // Skips the bar's letter and the dot: "h.pageUp" gives "pageUp". The spelling decides the
    // device: "pageUp" clicks the shaft, "PgUp" presses the key.
    const QString g = step.mid(2);
    // The mouse gestures return one by one; whatever falls through to the end is taken for a key
    // name.
    if (g == "up") return clickUp(bar);
    if (g == "down") return clickDown(bar);
    if (g == "pageUp") return clickPageUp(bar);
    // The shaft below the thumb. It raises the position by a page, which lowers the hour or
    // minute.
    if (g == "pageDown")
        return QTest::mouseClick(bar, Qt::LeftButton, {},
                                 barPoint(bar, QStyle::SC_ScrollBarAddPage));
    if (g == "thumbTop") return dragThumb(bar, 0);
    // Goes by way of the lower end before coming back to the top, so the thumb has moved even if
    // it ends where it began.
    if (g == "thumbAwayAndTop") return dragThumb(bar, 0, bar->height() - 1);
    if (g == "thumbBottom") return dragThumb(bar, bar->height() - 1);
    if (g == "pressThumb") return pressThumb(bar);
    QVERIFY(w.active);
    bar->setFocus();
    // Focus may arrive late, and a key sent before it would go to some other control.
    QVERIFY(QTest::qWaitFor([&] { return QApplication::focusWidget() == bar; }));
    const std::map<QString, Qt::Key> keys = {{"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},
                                             {"PgUp", Qt::Key_PageUp}, {"PgDn", Qt::Key_PageDown},
                                             {"Home", Qt::Key_Home},   {"End", Qt::Key_End}};
    // A misspelt gesture fails here with its step as the message; without this check keys.at()
    // would throw.
    QVERIFY2(keys.count(g), qPrintable(step));
    w.key(keys.at(g));
}

// Puts the read-out and both thumbs into one string, so that one comparison covers them together.
// The minute is padded to two digits: 9:09 in the morning reads "9:09 15/51 go2=1".
QString stateOf(const KurunWindow& w) {
    return QStringLiteral("%1:%2 %3/%4 go2=%5")
        .arg(w.state().readout.now.hour)
        .arg(w.state().readout.now.minute, 2, 10, QChar('0'))
        .arg(w.sji->position())
        .arg(w.sfun->position())
        .arg(w.state().readout.go2);
}

} // namespace

// The bars run against the values: the hour bar stands at 24 - hour (1 to 24) and the minute bar
// at 60 - minute (1 to 60), so the top is 23 or 59 and the bottom is 0. An action that reaches an
// end stops there; one that ends on an end where the value already stood wraps round, and a minute
// wrap carries into the hour. go2 is 1 for the morning, 2 for the afternoon and 0 for the 24-hour
// display.
class TestScrollBars : public QObject {
    Q_OBJECT
private slots:
    // Each step is one real scroll action, "gesture -> state after it"; after each, the bar
    // that was used has notified exactly once and the other not at all.
    void actions_data() {
        // clang-format off
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<QStringList>("script");
        // From 22 the first step just reaches the top (position 1). The second cannot move the
        // thumb, and that is what makes it wrap to 0, at position 24. The third is an ordinary
        // step again.
        QTest::newRow("hour 22 up up up") << 22 << 10 << QStringList{
            "h.up -> 23:10 1/50 go2=2",
            "h.up -> 0:10 24/50 go2=1",
            "h.up -> 1:10 23/50 go2=1"};
        QTest::newRow("hour 0 down") << 0 << 10 << QStringList{
            "h.down -> 23:10 1/50 go2=2"};
        // The minute wrap carries past midnight, 23:59 to 0:00, and moves the hour thumb as well.
        // The hour wrap after it leaves the minute alone.
        QTest::newRow("23:59 minute up, hour down") << 23 << 59 << QStringList{
            "m.up -> 0:00 24/60 go2=1",
            "h.down -> 23:00 1/60 go2=2"};
        QTest::newRow("0:00 minute down") << 0 << 0 << QStringList{
            "m.down -> 23:59 1/1 go2=2"};
        // The carry from the minute bar has to turn go2 over too, here and in the next row.
        QTest::newRow("11:59 minute up: afternoon") << 11 << 59 << QStringList{
            "m.up -> 12:00 12/60 go2=2"};
        QTest::newRow("12:00 minute down: morning") << 12 << 0 << QStringList{
            "m.down -> 11:59 13/1 go2=1"};
        // Hour 20 stands at 4; a page of 10 would pass the top, so it stops at 1, which is 23.
        // Only the next page, starting from the top, wraps.
        QTest::newRow("hour 20 page up clamps, then wraps") << 20 << 5 << QStringList{
            "h.pageUp -> 23:05 1/55 go2=2",
            "h.PgUp -> 0:05 24/55 go2=1"};
        QTest::newRow("shaft pages by 10") << 12 << 30 << QStringList{
            "h.pageDown -> 2:30 22/30 go2=1",
            "h.pageUp -> 12:30 12/30 go2=2",
            "m.pageUp -> 12:40 12/20 go2=2",
            "m.pageDown -> 12:30 12/30 go2=2"};
        // Arriving at the top from elsewhere is no wrap, however far the thumb came.
        QTest::newRow("thumb to the top from 10") << 10 << 0 << QStringList{
            "h.thumbTop -> 23:00 1/60 go2=2"};
        // What counts is the value before the action and the place where it ends, not the way
        // between: 23 at the start and the top at the end give 0.
        QTest::newRow("thumb away and back to the top from 23") << 23 << 0 << QStringList{
            "h.thumbAwayAndTop -> 0:00 24/60 go2=1"};
        // Pressing and releasing the thumb without moving it is an action too. On an end it wraps,
        // so a second press at the bottom undoes the first.
        QTest::newRow("thumb pressed at the top with 23") << 23 << 20 << QStringList{
            "h.pressThumb -> 0:20 24/40 go2=1",
            "h.pressThumb -> 23:20 1/40 go2=2"};
        // The drag stops at minute 0. The press then starts from 0 and wraps to 59, taking an hour
        // off.
        QTest::newRow("minute thumb to the bottom, then again") << 7 << 30 << QStringList{
            "m.thumbBottom -> 7:00 17/60 go2=1",
            "m.pressThumb -> 6:59 18/1 go2=1"};
        QTest::newRow("arrow keys") << 22 << 1 << QStringList{
            "h.Up -> 23:01 1/59 go2=2",
            "h.Up -> 0:01 24/59 go2=1",
            "h.Down -> 23:01 1/59 go2=2",
            "m.Down -> 23:00 1/60 go2=2",
            "m.Down -> 22:59 2/1 go2=2"};
        // Home goes to the top, the largest hour, and End to the bottom. Repeating either one
        // wraps, and the wrap lands on the opposite end, so each following key starts from an end.
        QTest::newRow("Home, End and the page keys") << 5 << 30 << QStringList{
            "h.Home -> 23:30 1/30 go2=2",
            "h.Home -> 0:30 24/30 go2=1",
            "h.End -> 23:30 1/30 go2=2",
            "h.End -> 0:30 24/30 go2=1",
            "m.PgDn -> 0:20 24/40 go2=1"};
        // clang-format on
    }
    // Plays the script in one window, so each step starts from the state the one before it left.
    void actions() {
        QFETCH(int, h);
        QFETCH(int, m);
        QFETCH(QStringList, script);
        Shown w(h, m);
        for (const QString& line : script) {
            const QString step = line.section(" -> ", 0, 0);
            ActionScrollBar* used = barOf(*w.win, step.at(0));
            ActionScrollBar* other = used == w.win->sji ? w.win->sfun : w.win->sji;
            // The counters run on through the whole script, so each step is measured against the
            // count just before it.
            const int usedBefore = used->notifications();
            const int otherBefore = other->notifications();
            perform(w, step);
            QCOMPARE(stateOf(*w.win), line.section(" -> ", 1));
            QCOMPARE(used->notifications(), usedBefore + 1);
            // A carry moves the other bar's thumb from the program, and that must not count as an
            // action of that bar.
            QCOMPARE(other->notifications(), otherBefore);
            // The end states always describe the value held now.
            QCOMPARE(w.win->state().readout.sjist, endState(w.win->state().readout.now.hour, 23));
            QCOMPARE(w.win->state().readout.sfunst,
                     endState(w.win->state().readout.now.minute, 59));
        }
        // Free mode: the hands never follow the bars.
        QCOMPARE(w.win->state().hands.ji, h);
        QCOMPARE(w.win->state().hands.fun, m);
    }

    void anotherPartsChangeIsTakenIntoAccount() {
        // The bars saw 23 last; "→" then puts 10:00 into the read-out.
        Shown w(23, 0);
        // The click copies the hands into the read-out. The minute hand still stands at 0, so
        // 10:00 arrives without either bar being touched.
        w.win->stateForTests().hands.ji = 10;
        w.win->stateForTests().hands.go = Morning;
        QTest::mouseClick(w.win->bkurun, Qt::LeftButton);
        QCOMPARE(stateOf(*w.win), QStringLiteral("10:00 14/60 go2=1"));
        QCOMPARE(w.win->sji->notifications(), 0); // setting the thumb is no scroll action
        // If the bar still went by the 23 it saw last, ending at the top would look like a second
        // push and wrap to 0. Starting from 10 it has to give 23.
        perform(w, "h.thumbTop");
        QCOMPARE(stateOf(*w.win), QStringLiteral("23:00 1/60 go2=2"));
    }

    void lockedDigitsSnapBack_data() {
        // clang-format off
        QTest::addColumn<QString>("step");
        // All rows start at 23:59, with both thumbs at the top, so some gestures would move the
        // value and others would wrap it. The lock has to undo both kinds.
        QTest::newRow("hour up") << "h.up";
        QTest::newRow("hour up at the top") << "h.pressThumb";
        QTest::newRow("hour thumb to the bottom") << "h.thumbBottom";
        QTest::newRow("hour page down") << "h.pageDown";
        QTest::newRow("minute down") << "m.down";
        QTest::newRow("minute up past 59") << "m.up";
        QTest::newRow("minute End key") << "m.End";
        // clang-format on
    }
    void lockedDigitsSnapBack() {
        QFETCH(QString, step);
        Shown w(23, 59);
        // Set after the window is up, so the bars already stand at 23:59 when the lock begins.
        w.win->stateForTests().modes.mfix = 1;
        const QString before = stateOf(*w.win);
        const QImage canvas = w.canvas();
        const int sjist = w.win->state().readout.sjist, sfunst = w.win->state().readout.sfunst;
        perform(w, step);
        QCOMPARE(stateOf(*w.win), before);
        QCOMPARE(w.win->state().readout.sjist, sjist);
        QCOMPARE(w.win->state().readout.sfunst, sfunst);
        QCOMPARE(differingPixels(w.canvas(), canvas), 0); // nothing drawn
        // The action was still reported once; the lock refuses its effect, not the notification.
        QCOMPARE(barOf(*w.win, step.at(0))->notifications(), 1);
    }

    void heldArrowNotifiesOnceAtTheRelease() {
        Shown w(5, 0);
        ActionScrollBar* bar = w.win->sji;
        // Pressed without a release, so that the bar's own repeat does the stepping. Hour 5 starts
        // at 19, and the wait below asks for at least three steps up.
        QTest::mousePress(bar, Qt::LeftButton, {}, barPoint(bar, QStyle::SC_ScrollBarSubLine));
        // The bar repeats on its own while the button is held.
        QTRY_VERIFY_WITH_TIMEOUT(bar->position() <= 19 - 3, 10000);
        QCOMPARE(bar->notifications(), 0);
        // The thumb has moved on, but the read-out follows only at the release.
        QCOMPARE(w.win->state().readout.now.hour, 5);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, barPoint(bar, QStyle::SC_ScrollBarSubLine));
        QCOMPARE(bar->notifications(), 1);
        // How many repeats came depends on timing, so the hour is checked against the final thumb
        // and not against a fixed number.
        QCOMPARE(w.win->state().readout.now.hour, 24 - bar->position());
    }

    void heldKeyNotifiesOnceAtTheRelease() {
        Shown w(5, 0);
        ActionScrollBar* bar = w.win->sfun;
        bar->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), bar);
        // The first press is not marked as a repeat. The pairs in the loop are, on the release as
        // well as the press, so those releases must not be taken for the end of the action.
        QKeyEvent first(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(bar, &first);
        for (int i = 0; i < 4; ++i) {
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(bar, &up);
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(bar, &down);
        }
        // Another key coming and going does not end the held one's action.
        QTest::keyClick(w.win->windowHandle(), Qt::Key_Shift);
        QCOMPARE(bar->notifications(), 0);
        QCOMPARE(bar->position(), 60); // 0 already: the repeats pushed against the end
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
        QCOMPARE(bar->notifications(), 1);
        // One action against the end: one wrap, not five.
        QCOMPARE(stateOf(*w.win), QStringLiteral("4:59 20/1 go2=1"));
    }

    void programPositionIsNoAction() {
        Shown w(9, 9);
        // Neither value fits 9:09 (15 and 51), so a bar that notified, or a window that followed
        // it, would show at once.
        w.win->sji->setPosition(3);
        w.win->sfun->setPosition(1);
        QCOMPARE(w.win->sji->notifications(), 0);
        QCOMPARE(w.win->sfun->notifications(), 0);
        QCOMPARE(w.win->state().readout.now.hour, 9);
        // The next real action reads the thumb where it stands.
        clickDown(w.win->sji);
        // The step goes from 3 to 4, and 24 - 4 is 20. Counting from the hour still shown, 9,
        // would have given 8.
        QCOMPARE(w.win->state().readout.now.hour, 20);
    }

    void wheelIsOneAction() {
        Shown w(9, 9);
        ActionScrollBar* bar = w.win->sji;
        const QPoint at = barPoint(bar, QStyle::SC_ScrollBarSlider);
        // 120 is one notch of an ordinary wheel, turned away from the user.
        QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
        QCOMPARE(bar->notifications(), 1);
        // How far one notch scrolls is a desktop setting, so the hour is compared with the thumb
        // and then only has to differ from 9.
        QCOMPARE(w.win->state().readout.now.hour, 24 - bar->position());
        QVERIFY(w.win->state().readout.now.hour != 9);
    }

    void noContextMenu() {
        Shown w(9, 9);
        bool popped = false;
        // Should a menu open, close it again so that the test goes on and fails.
        QTimer::singleShot(0, [&] {
            // A menu may run its own event loop inside sendEvent(), and then nothing after that
            // call runs until it closes. The timer still fires in that loop and can close it.
            if (QWidget* p = QApplication::activePopupWidget()) {
                popped = true;
                p->close();
            }
        });
        const QPoint at = barPoint(w.win->sji, QStyle::SC_ScrollBarSlider);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, w.win->sji->mapToGlobal(at));
        QApplication::sendEvent(w.win->sji, &e);
        // Without a menu the timer has not fired yet; this lets it run while popped still exists.
        QApplication::processEvents();
        QVERIFY(!popped);
        QCOMPARE(w.win->sji->position(), 15);
    }

    void switch24_data() {
        // clang-format off
        QTest::addColumn<int>("h");
        QTest::addColumn<QString>("lock");
        QTest::addColumn<int>("checkedGo2");
        QTest::addColumn<int>("uncheckedGo2");
        // Unticking has to work the half of the day out again from the hour: 0 is morning and 12
        // is afternoon, the two hours easiest to get wrong.
        QTest::newRow("15:30") << 15 << "" << 0 << 2;
        QTest::newRow("0:30") << 0 << "" << 0 << 1;
        QTest::newRow("12:30") << 12 << "" << 0 << 2;
        QTest::newRow("15:30 with the digits locked") << 15 << "mfix" << 0 << 2;
        QTest::newRow("15:30 with the hands locked") << 15 << "tfix" << 0 << 2;
        QTest::newRow("15:30 in a test") << 15 << "test" << 0 << 2;
        // clang-format on
    }
    void switch24() {
        QFETCH(int, h);
        QFETCH(QString, lock);
        Shown w(h, 30);
        // The switch is a matter of display, so none of these three states may block it.
        if (lock == "mfix") w.win->stateForTests().modes.mfix = 1;
        if (lock == "tfix") w.win->stateForTests().modes.tfix = 1;
        if (lock == "test") w.win->stateForTests().quiz.test = 1;
        QTest::mouseClick(w.win->c24, Qt::LeftButton);
        QVERIFY(w.win->c24->isChecked());
        QTEST(static_cast<int>(w.win->state().readout.go2), "checkedGo2");
        QTest::mouseClick(w.win->c24, Qt::LeftButton);
        QTEST(static_cast<int>(w.win->state().readout.go2), "uncheckedGo2");
        // Only the display changes, never the time.
        QCOMPARE(w.win->state().readout.now.hour, h);
        QCOMPARE(w.win->state().readout.now.minute, 30);
        // The bar keeps its place too: it counts 24 hours whichever display is chosen.
        QCOMPARE(w.win->sji->position(), 24 - h);
    }

    // Crosses noon in both directions, where go2 would change between 1 and 2 if a bar action set
    // it from the hour.
    void twentyFourHourDisplayStaysThroughTheBars() {
        Shown w(11, 59);
        QTest::mouseClick(w.win->c24, Qt::LeftButton);
        perform(w, "m.up");
        QCOMPARE(stateOf(*w.win), QStringLiteral("12:00 12/60 go2=0"));
        perform(w, "h.down");
        QCOMPARE(stateOf(*w.win), QStringLiteral("11:00 13/60 go2=0"));
    }
};

QTEST_MAIN(TestScrollBars)
#include "test_scrollbars.moc"
