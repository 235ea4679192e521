// Transfer buttons "→", "←", "←今→" and the linked mode "れんどう".
#include "tests/support/Gestures.h"
#include "tests/support/World.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Sends real mouse events to the middle of the widget, so that the button's own handlers run as
// they do for a user.
void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// Sets all three locks at once: a letter that is missing from the text clears its flag, and an
// empty text clears them all. b stands for the transfer, m for the digits and t for the hands. The
// state is written directly, so no handler of the window runs.
void setLock(KurunWindow& w, const QString& locks) {
    w.stateForTests().modes.bfix = locks.contains("b") ? 1 : 0;
    w.stateForTests().modes.mfix = locks.contains("m") ? 1 : 0;
    w.stateForTests().modes.tfix = locks.contains("t") ? 1 : 0;
}

// Left press, moves, release on the client area at client coordinates.
void drag(KurunWindow& w, std::initializer_list<QPoint> path) {
    // The path needs at least one point, since the first is read unchecked. With a single point
    // the button is pressed and released in place.
    auto it = path.begin();
    QTest::mousePress(w.client(), Qt::LeftButton, {}, *it);
    QPoint last = *it;
    for (++it; it != path.end(); ++it)
        QTest::mouseMove(w.client(), last = *it);
    // The release happens at the last point reached, so it adds no movement of its own.
    QTest::mouseRelease(w.client(), Qt::LeftButton, {}, last);
}
} // namespace

// The tests bring the hands and the digits to known times, use a button, bar or drag, and then
// compare both sides, the half-day values and the scroll bars. Where nothing may happen, the
// canvas is also compared with a picture taken before the action. Locks are written straight into
// the state, while the linked mode is switched on by its box, which accepts it only when both
// sides show the same time.
class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void arrows_data() {
        // clang-format off
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("locks");
        QTest::addColumn<bool>("twentyFour");
        QTest::addColumn<QString>("hands");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("go");
        QTest::addColumn<int>("go2");
        // Hands 3:40 (morning), digits 15:05 (afternoon) before the press.
        QTest::newRow("→") << "→" << "" << false << "3:40" << "3:40" << 1 << 1;
        // The hour is copied, but go2 stays 0, the value it has throughout the 24-hour display.
        QTest::newRow("→ 24-hour display stays") << "→" << "" << true << "3:40" << "3:40" << 1 << 0;
        QTest::newRow("→ hands locked still copies") << "→" << "t" << false << "3:40" << "3:40" << 1 << 1;
        // A lock protects the side that would be written: m refuses this arrow, while t in the row
        // above does not.
        QTest::newRow("→ refused, digits locked") << "→" << "m" << false << "3:40" << "15:05" << 1 << 2;
        QTest::newRow("→ refused, transfer locked") << "→" << "b" << false << "3:40" << "15:05" << 1 << 2;
        // The half-day travels with the time, so the hands take over 2 from the afternoon digits.
        QTest::newRow("←") << "←" << "" << false << "15:05" << "15:05" << 2 << 2;
        QTest::newRow("← digits locked still copies") << "←" << "m" << false << "15:05" << "15:05" << 2 << 2;
        QTest::newRow("← refused, hands locked") << "←" << "t" << false << "3:40" << "15:05" << 1 << 2;
        QTest::newRow("← refused, transfer locked") << "←" << "b" << false << "3:40" << "15:05" << 1 << 2;
        QTest::newRow("← refused, all locked") << "←" << "bmt" << false << "3:40" << "15:05" << 1 << 2;
        // clang-format on
    }
    void arrows() {
        QFETCH(QString, button);
        QFETCH(QString, locks);
        QFETCH(bool, twentyFour);
        World w(3, 40);
        setDigits(*w.win, 15, 5);
        if (twentyFour) click(w.win->c24);
        // The locks come last, so that they bear on the arrow alone and not on the steps that
        // prepare the digits and the display.
        setLock(*w.win, locks);
        const QImage before = w.canvas();
        click(button == "→" ? w.win->bkurun : w.win->bmoji);
        QTEST(handsOf(*w.win), "hands");
        QTEST(digitsOf(*w.win), "digits");
        QTEST(static_cast<int>(w.win->state().hands.go), "go");
        QFETCH(int, go2);
        if (!twentyFour)
            QCOMPARE(w.win->state().readout.go2, go2);
        else
            QCOMPARE(w.win->state().readout.go2, 0);
        // The bars count down: digits at 3:40 put them at 21 and 20, digits at 15:05 at 9 and 55.
        QCOMPARE(w.win->sji->position(), 24 - w.win->state().readout.now.hour);
        QCOMPARE(w.win->sfun->position(), 60 - w.win->state().readout.now.minute);
        // The thumbs were moved by the program and must not report it, or the bars' handlers would
        // treat the copy as a user's change.
        QCOMPARE(w.win->sji->notifications() + w.win->sfun->notifications(), 0);
        QFETCH(QString, hands);
        QFETCH(QString, digits);
        // These are the refused rows; a refusal must not repaint anything differently.
        if (hands == "3:40" && digits == "15:05") QCOMPARE(differingPixels(w.canvas(), before), 0);
        // No hook runs: the linked mode is neither read nor changed.
        QCOMPARE(w.win->state().modes.rendo, 0);
    }

    void now_data() {
        // clang-format off
        QTest::addColumn<bool>("hari");
        QTest::addColumn<bool>("suuji");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("locks");
        QTest::addColumn<QString>("hands");
        QTest::addColumn<QString>("digits");
        // Both sides 8:20 at first; the computer's clock then reads 16:45:30.
        QTest::newRow("both boxes") << true << true << false << "" << "16:45" << "16:45";
        QTest::newRow("hands only") << true << false << false << "" << "16:45" << "8:20";
        QTest::newRow("digits only") << false << true << false << "" << "8:20" << "16:45";
        QTest::newRow("neither") << false << false << false << "" << "8:20" << "8:20";
        // In the linked mode one ticked box is enough to bring both sides to the new time.
        QTest::newRow("linked, hands box only") << true << false << true << "" << "16:45" << "16:45";
        QTest::newRow("linked, digits box only") << false << true << true << "" << "16:45" << "16:45";
        // The link alone sets nothing: with both boxes empty even linked sides keep 8:20.
        QTest::newRow("linked, neither box") << false << false << true << "" << "8:20" << "8:20";
        QTest::newRow("hands locked") << true << true << false << "t" << "8:20" << "16:45";
        QTest::newRow("digits locked") << true << true << false << "m" << "16:45" << "8:20";
        // The lock wins over the link, so the sides may differ afterwards although the mode stays
        // on.
        QTest::newRow("linked, digits locked") << true << false << true << "m" << "16:45" << "8:20";
        QTest::newRow("transfer lock does not matter") << true << true << false << "b" << "16:45" << "16:45";
        // clang-format on
    }
    void now() {
        QFETCH(bool, hari);
        QFETCH(bool, suuji);
        QFETCH(bool, linked);
        QFETCH(QString, locks);
        World w(8, 20);
        if (linked) {
            // Linking has to come first, while both sides still show 8:20; with different times
            // the box would not stay ticked.
            click(w.win->crendo);
            QCOMPARE(w.win->state().modes.rendo, 1);
        }
        // Both boxes are ticked when the window starts, so a click is needed only to clear one.
        if (!hari) click(w.win->ckurun);
        if (!suuji) click(w.win->cmoji);
        setLock(*w.win, locks);
        // The clock changes after the window was built, so 16:45 can only come from a new reading
        // at the press.
        w.clock->set(16, 45, 30);
        const QImage before = w.canvas();
        click(w.win->bnow);
        QTEST(handsOf(*w.win), "hands");
        QTEST(digitsOf(*w.win), "digits");
        // The half-day must follow the hour each side ended with: 16 gives 2, and 8 gives 1.
        QCOMPARE(w.win->state().hands.go, w.win->state().hands.ji < 12 ? 1 : 2);
        QCOMPARE(w.win->state().readout.go2, w.win->state().readout.now.hour < 12 ? 1 : 2);
        QCOMPARE(w.win->sji->position(), 24 - w.win->state().readout.now.hour);
        QCOMPARE(w.win->sfun->position(), 60 - w.win->state().readout.now.minute);
        QCOMPARE(w.win->state().modes.rendo, linked ? 1 : 0);
        if (handsOf(*w.win) == "8:20" && digitsOf(*w.win) == "8:20")
            QCOMPARE(differingPixels(w.canvas(), before), 0);
    }

    void nowMovesTheBaseOfAQuestionCountedFromNow_data() {
        // clang-format off
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("qno");
        QTest::addColumn<bool>("moved");
        QTest::newRow("type 5") << 5 << 3 << true;
        QTest::newRow("type 4") << 4 << 3 << false;
        // With qno at -1 there is no current entry, so none of the ten may change.
        QTest::newRow("before the first question") << 5 << -1 << false;
        // clang-format on
    }
    void nowMovesTheBaseOfAQuestionCountedFromNow() {
        QFETCH(int, type);
        QFETCH(int, qno);
        World w(8, 20);
        w.win->stateForTests().quiz.test = 1;
        // All ten entries start alike, so a change to the wrong one shows up as clearly as a
        // missing change.
        for (auto& q : w.win->stateForTests().quiz.toi)
            q = {static_cast<int16_t>(type), 1, 2, 3, 4};
        w.win->stateForTests().quiz.qno = static_cast<int16_t>(qno);
        setLock(*w.win, "bmt"); // stored whatever the locks say
        w.clock->set(16, 45, 30);
        click(w.win->bnow);
        QFETCH(bool, moved);
        for (int i = 0; i < 10; ++i) {
            // Only the current entry takes the new time: with qno 3, toi[3] gets 16 and 45, and
            // the other nine keep 1 and 2. dh stays 3 everywhere.
            const bool here = moved && i == qno;
            QCOMPARE(w.win->state().quiz.toi[i].qh, here ? 16 : 1);
            QCOMPARE(w.win->state().quiz.toi[i].qm, here ? 45 : 2);
            QCOMPARE(w.win->state().quiz.toi[i].dh, 3);
        }
        // With all three locks set, the press reaches the stored question but neither of the two
        // displays.
        QCOMPARE(handsOf(*w.win), QStringLiteral("8:20"));
        QCOMPARE(digitsOf(*w.win), QStringLiteral("8:20"));
    }

    void linkedBox_data() {
        // clang-format off
        QTest::addColumn<int>("hh");
        QTest::addColumn<int>("hm");
        QTest::addColumn<int>("dh");
        QTest::addColumn<int>("dm");
        QTest::addColumn<int>("bfix");
        QTest::addColumn<bool>("kept");
        QTest::newRow("3:15 and 3:15") << 3 << 15 << 3 << 15 << 0 << true;
        // The hands look the same at both times, but the comparison includes the half-day, so
        // twelve hours apart is not equal.
        QTest::newRow("3:15 and 15:15") << 3 << 15 << 15 << 15 << 0 << false;
        QTest::newRow("3:15 and 3:16") << 3 << 15 << 3 << 16 << 0 << false;
        // bfix refuses the link even though the times would allow it.
        QTest::newRow("question shown, times agree") << 3 << 15 << 3 << 15 << 1 << false;
        // clang-format on
    }
    void linkedBox() {
        QFETCH(int, hh);
        QFETCH(int, hm);
        QFETCH(int, dh);
        QFETCH(int, dm);
        World w(hh, hm);
        setDigits(*w.win, dh, dm);
        QFETCH(int, bfix);
        w.win->stateForTests().modes.bfix = static_cast<int16_t>(bfix);
        // Created before the click in order to count it. Changing the mark from the program does
        // not emit clicked, so a refused link still counts one.
        QSignalSpy clicked(w.win->crendo, &QAbstractButton::clicked);
        const QImage before = w.canvas();
        click(w.win->crendo);
        QFETCH(bool, kept);
        QCOMPARE(w.win->crendo->isChecked(), kept);
        QCOMPARE(w.win->state().modes.rendo, kept ? 1 : 0);
        QCOMPARE(clicked.count(), 1); // removing the mark does not run the handler again
        // Switching on never copies anything.
        QCOMPARE(handsOf(*w.win), QStringLiteral("%1:%2").arg(hh).arg(hm, 2, 10, QChar('0')));
        QCOMPARE(digitsOf(*w.win), QStringLiteral("%1:%2").arg(dh).arg(dm, 2, 10, QChar('0')));
        QCOMPARE(differingPixels(w.canvas(), before), 0);
        // A link that was accepted can be switched off by a second click, which must leave the
        // digits unlocked.
        if (kept) {
            click(w.win->crendo);
            QVERIFY(!w.win->crendo->isChecked());
            QCOMPARE(w.win->state().modes.rendo, 0);
            QCOMPARE(w.win->state().modes.mfix, 0);
        }
    }

    void linkedBarsMoveTheHands_data() {
        // clang-format off
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("m");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("locks");
        QTest::addColumn<QString>("hands");
        QTest::addColumn<QString>("digits");
        QTest::newRow("minute up") << 3 << 15 << "m.up" << "" << "3:16" << "3:16";
        // 3:59 plus one minute carries into the hour on both sides, not just on the bar's own
        // side.
        QTest::newRow("carry forward") << 3 << 59 << "m.up" << "" << "4:00" << "4:00";
        QTest::newRow("carry back past midnight") << 0 << 0 << "m.down" << "" << "23:59" << "23:59";
        // The hour goes from 23 to 0 and leaves the minutes at 10.
        QTest::newRow("hour wraps") << 23 << 10 << "h.pressThumb" << "" << "0:10" << "0:10";
        // A lock on the hands does not hold back the digits, which go on to 4:00 alone.
        QTest::newRow("hands locked stay") << 3 << 59 << "m.up" << "t" << "3:59" << "4:00";
        // The digits refuse the change, and so the hands have nothing to follow.
        QTest::newRow("digits locked snap back") << 3 << 59 << "m.up" << "m" << "3:59" << "3:59";
        // clang-format on
    }
    void linkedBarsMoveTheHands() {
        QFETCH(int, h);
        QFETCH(int, m);
        QFETCH(QString, gesture);
        QFETCH(QString, locks);
        World w(h, m);
        click(w.win->crendo);
        QCOMPARE(w.win->state().modes.rendo, 1);
        setLock(*w.win, locks);
        // The letter before the dot picks the bar, h for hours and anything else for minutes;
        // mid(2) then skips letter and dot, so "m.up" leaves "up".
        ActionScrollBar* bar = gesture.startsWith('h') ? w.win->sji : w.win->sfun;
        const QString g = gesture.mid(2);
        if (g == "up") clickUp(bar);
        if (g == "down") clickDown(bar);
        if (g == "pressThumb") pressThumb(bar);
        QTEST(handsOf(*w.win), "hands");
        QTEST(digitsOf(*w.win), "digits");
        QCOMPARE(w.win->state().hands.go, w.win->state().hands.ji < 12 ? 1 : 2);
    }

    void linkedHandsMoveTheDigits() {
        // Dragged from 3:59 past 12: the digits follow to 4:00 and the thumbs move.
        World w(3, 59);
        click(w.win->crendo);
        // 0.2 lies just past the top of the dial and still reads as minute 0; crossing the top
        // carries the hour from 3 to 4.
        drag(*w.win, {atMinute(59), atMinute(0.2)});
        QCOMPARE(handsOf(*w.win), QStringLiteral("4:00"));
        QCOMPARE(digitsOf(*w.win), QStringLiteral("4:00"));
        // Hour 4 puts the thumb at 24 - 4, and minute 0 puts the other at 60, the top of its
        // range.
        QCOMPARE(w.win->sji->position(), 20);
        QCOMPARE(w.win->sfun->position(), 60);
        // A right click moves the hour on both sides.
        QTest::mouseClick(w.win->client(), Qt::RightButton, {}, {190, 300});
        QCOMPARE(handsOf(*w.win), QStringLiteral("5:00"));
        QCOMPARE(digitsOf(*w.win), QStringLiteral("5:00"));
        QCOMPARE(w.win->sji->position(), 19);
    }

    void linkedTwentyFourHourDisplayStays() {
        World w(15, 40);
        click(w.win->c24);
        click(w.win->crendo);
        // The path crosses the top between 59 and 0, which takes the hour from 15 to 16.
        drag(*w.win, {atMinute(40), atMinute(50), atMinute(59), atMinute(0), atMinute(10)});
        QCOMPARE(handsOf(*w.win), QStringLiteral("16:10"));
        QCOMPARE(digitsOf(*w.win), QStringLiteral("16:10"));
        // The digits keep their 24-hour form, while the hands still record the afternoon as 2.
        QCOMPARE(w.win->state().readout.go2, 0);
        QCOMPARE(w.win->state().hands.go, 2);
    }

    void linkedDigitsLockedKeepTheirTime() {
        World w(3, 15);
        click(w.win->crendo);
        // The lock is set after linking, so the mode is on while the digits refuse changes.
        w.win->stateForTests().modes.mfix = 1;
        // A single point means a press and release without movement, which leaves the hands at
        // 3:15.
        drag(*w.win, {{290, 190}});
        QCOMPARE(handsOf(*w.win), QStringLiteral("3:15"));
        QTest::mouseClick(w.win->client(), Qt::RightButton, {}, {100, 190}); // sector 8
        QCOMPARE(handsOf(*w.win), QStringLiteral("8:15"));
        QCOMPARE(digitsOf(*w.win), QStringLiteral("3:15"));
        // The thumb belongs to the digits: it stays at 24 - 3 and does not go to 16 with the
        // hands.
        QCOMPARE(w.win->sji->position(), 21);
    }
};

QTEST_MAIN(TestTransfer)
#include "test_transfer.moc"
