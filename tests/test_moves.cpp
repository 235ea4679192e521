// The moves on the window's state, without a window: what each changes and what it says it
// changed.
#include "core/barsteps.h"
#include "core/moves.h"
#include "core/wording.h"

#include <QTest>

namespace {

// "ji:fun hour:minute": the hands and the digits, each plate agreeing with its hour.
State at(const QString& times) {
    // Splitting on both blanks and colons gives four parts: "10:55 10:20" becomes 10, 55, 10, 20.
    // All four must be present, because they are read by index below.
    const QStringList t = times.split(QRegularExpression("[ :]"));
    State s;
    const int ji = t[0].toInt();
    // The plate is derived from the hour, so 0 counts as morning and 12 as afternoon. A row
    // therefore can't start with a plate that contradicts its hour, except through the 24-hour
    // letter in with().
    s.hands = {static_cast<int16_t>(ji), static_cast<int16_t>(t[1].toInt()),
               ji < 12 ? Morning : Afternoon};
    const int hour = t[2].toInt();
    s.readout.now.hour = static_cast<uint8_t>(hour);
    s.readout.now.minute = static_cast<uint8_t>(t[3].toInt());
    s.readout.go2 = hour < 12 ? Morning : Afternoon;
    return s;
}

// "ji:fun go / hour:minute go2".
QString times(const State& s) {
    // Minutes are padded to two digits and hours are not, so five past midnight reads "0:05".
    // Plates print as their numbers: 1 morning, 2 afternoon, and 0 for a read-out in the 24-hour
    // display. Expected strings have to follow this form to the letter.
    return QStringLiteral("%1:%2 %3 / %4:%5 %6")
        .arg(s.hands.ji)
        .arg(s.hands.fun, 2, 10, QChar('0'))
        .arg(int(s.hands.go))
        .arg(s.readout.now.hour)
        .arg(s.readout.now.minute, 2, 10, QChar('0'))
        .arg(int(s.readout.go2));
}

// Letters: t m b the locks, r linked, 2 the 24-hour display.
State with(const QString& before, const QString& modes) {
    State s = at(before);
    s.modes.tfix = modes.contains('t');
    s.modes.mfix = modes.contains('m');
    s.modes.bfix = modes.contains('b');
    s.modes.rendo = modes.contains('r');
    // This has to come after at(), which has already chosen morning or afternoon from the hour.
    // The 24-hour display is held in the same field as the read-out's plate, so setting it
    // replaces that choice.
    if (modes.contains('2')) s.readout.go2 = Plate24;
    return s;
}

// What a move reports when the digits take over another time: the read-out and the bar thumbs.
// HandsMoved is left out, so that rows where the hands move too have to add it themselves.
constexpr Changes kLinked = kDigitsShown | kThumbs;

// The first five columns shared by three tables. Each table adds its own columns after calling
// this, so a row gives these five values first, in this order, and then its own. QTest checks each
// value against its column's type, which is why a single flag is wrapped as Changes{...}.
void columns() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("modes");
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("after");
    QTest::addColumn<Changes>("changed");
}

// A test question `type` for qh:qm, put as question 0 of a running test.
State inTest(const QString& before, int type, int qh, int qm) {
    // Only the times come from the text. The locks and the link keep the defaults of State, so a
    // test that depends on locks sets them after this call.
    State s = at(before);
    s.quiz.test = true;
    s.quiz.qno = 0;
    // The two zeros leave the question without an added span of time; a test that needs one fills
    // in dh and dm afterwards.
    s.quiz.toi[0] = Mondai{static_cast<int16_t>(type), static_cast<int16_t>(qh),
                           static_cast<int16_t>(qm), 0, 0};
    return s;
}

} // namespace

// Each test builds a State from text, makes one move on it (or a run of ticks), and compares both
// the state left behind and the Changes returned. Checking both matters: a move that changes the
// state without reporting it, or reports something it did not do, fails. The slots ending in _data
// supply the rows for the slot of the same name.
class TestMoves : public QObject {
    Q_OBJECT
private slots:
    void handMoves_data() {
        columns();
        QTest::addColumn<QString>("move");
        // clang-format off
        QTest::newRow("minute: same") << "10:20 10:20" << "" << 20 << "10:20 1 / 10:20 1" << Changes{0} << "minute";
        QTest::newRow("minute: on") << "10:20 10:20" << "" << 35 << "10:35 1 / 10:20 1" << Changes{HandsMoved} << "minute";
        // The hand passes 12 going forward, so the hour is carried: 55 to 5 is ten minutes on, and
        // 10:55 becomes 11:05. The next row is the same way back.
        QTest::newRow("minute: past 12 on") << "10:55 10:20" << "" << 5 << "11:05 1 / 10:20 1" << Changes{HandsMoved} << "minute";
        QTest::newRow("minute: past 12 back") << "11:05 10:20" << "" << 55 << "10:55 1 / 10:20 1" << Changes{HandsMoved} << "minute";
        // The carry also crosses the half of the day: hour 11 becomes 12 and the plate goes from 1
        // to 2. The two midnight rows check the wrap between 23 and 0.
        QTest::newRow("minute: noon") << "11:58 10:20" << "" << 2 << "12:02 2 / 10:20 1" << Changes{HandsMoved} << "minute";
        QTest::newRow("minute: midnight back") << "0:05 10:20" << "" << 55 << "23:55 2 / 10:20 1" << Changes{HandsMoved} << "minute";
        QTest::newRow("minute: midnight on") << "23:50 10:20" << "" << 10 << "0:10 1 / 10:20 1" << Changes{HandsMoved} << "minute";
        QTest::newRow("minute: linked") << "10:55 10:55" << "r" << 5 << "11:05 1 / 11:05 1" << (HandsMoved | kLinked) << "minute";
        // Following the hands past noon must not end the 24-hour display: the hands' plate becomes
        // 2 while the read-out's stays 0.
        QTest::newRow("minute: linked, 24 h") << "11:55 11:55" << "r2" << 5 << "12:05 2 / 12:05 0" << (HandsMoved | kLinked) << "minute";
        // A lock on the digits beats the link, so the copy is dropped and only HandsMoved is
        // reported.
        QTest::newRow("minute: linked, digits locked") << "10:55 10:55" << "rm" << 5 << "11:05 1 / 10:55 1" << Changes{HandsMoved} << "minute";
        QTest::newRow("hour: morning") << "10:20 10:20" << "" << 3 << "3:20 1 / 10:20 1" << Changes{HandsMoved} << "hour";
        // The input is an hour on the dial, 0 to 11, and the half of the day is kept: at 22:20,
        // pointing to 3 gives 12 + 3 = 15.
        QTest::newRow("hour: afternoon") << "22:20 10:20" << "" << 3 << "15:20 2 / 10:20 1" << Changes{HandsMoved} << "hour";
        QTest::newRow("hour: same") << "15:20 10:20" << "" << 3 << "15:20 2 / 10:20 1" << Changes{0} << "hour";
        QTest::newRow("hour: linked") << "15:20 15:20" << "r" << 0 << "12:20 2 / 12:20 2" << (HandsMoved | kLinked) << "hour";
        // Twelve hours on, the hands lie the same way, so FacePlate is reported without
        // HandsMoved.
        QTest::newRow("face plate: to afternoon") << "0:20 10:20" << "" << 0 << "12:20 2 / 10:20 1" << Changes{FacePlate} << "face plate";
        QTest::newRow("face plate: to morning") << "12:20 10:20" << "" << 0 << "0:20 1 / 10:20 1" << Changes{FacePlate} << "face plate";
        QTest::newRow("read-out plate: to afternoon") << "1:00 11:20" << "" << 0 << "1:00 1 / 23:20 2" << (HourShown | HourThumb) << "read-out plate";
        QTest::newRow("read-out plate: to morning") << "1:00 12:20" << "" << 0 << "1:00 1 / 0:20 1" << (HourShown | HourThumb) << "read-out plate";
        // The 24-hour display has no half of the day to switch, so the hour stays 12 and nothing
        // is reported.
        QTest::newRow("read-out plate: 24 h") << "1:00 12:20" << "2" << 0 << "1:00 1 / 12:20 0" << Changes{0} << "read-out plate";
        QTest::newRow("→") << "15:07 10:20" << "" << 0 << "15:07 2 / 15:07 2" << kLinked << "→";
        QTest::newRow("→ 24 h") << "15:07 10:20" << "2" << 0 << "15:07 2 / 15:07 0" << kLinked << "→";
        QTest::newRow("→ buttons locked") << "15:07 10:20" << "b" << 0 << "15:07 2 / 10:20 1" << Changes{0} << "→";
        QTest::newRow("→ digits locked") << "15:07 10:20" << "m" << 0 << "15:07 2 / 10:20 1" << Changes{0} << "→";
        // This transfer only reads the hands, so their lock does not stop it. The other direction
        // writes them, and there the same lock does.
        QTest::newRow("→ hands locked") << "15:07 10:20" << "t" << 0 << "15:07 2 / 15:07 2" << kLinked << "→";
        QTest::newRow("←") << "15:07 10:20" << "" << 0 << "10:20 1 / 10:20 1" << Changes{HandsMoved} << "←";
        // The hands need a real plate even when the read-out has none, so it is worked out from
        // the hour: 22 gives 2.
        QTest::newRow("← from 24 h") << "1:07 22:20" << "2" << 0 << "22:20 2 / 22:20 0" << Changes{HandsMoved} << "←";
        QTest::newRow("← hands locked") << "15:07 10:20" << "t" << 0 << "15:07 2 / 10:20 1" << Changes{0} << "←";
        QTest::newRow("← buttons locked") << "15:07 10:20" << "b" << 0 << "15:07 2 / 10:20 1" << Changes{0} << "←";
        // Switching the display leaves the stored hour alone. Only the way it is shown changes,
        // hence HourShown without a thumb.
        QTest::newRow("24 h on") << "1:00 13:20" << "" << 1 << "1:00 1 / 13:20 0" << Changes{HourShown} << "24 h";
        QTest::newRow("24 h off") << "1:00 13:20" << "2" << 0 << "1:00 1 / 13:20 2" << Changes{HourShown} << "24 h";
        // clang-format on
    }
    void handMoves() {
        QFETCH(QString, before);
        QFETCH(QString, modes);
        QFETCH(int, input);
        QFETCH(QString, move);
        State s = with(before, modes);
        // The move column picks the function by exact text. Moves that take no argument ignore the
        // input, which is 0 in their rows.
        Changes c = 0;
        if (move == "minute") c = turnMinuteHand(s, input);
        if (move == "hour") c = pointHourHand(s, input);
        if (move == "face plate") c = switchFacePlate(s);
        if (move == "read-out plate") c = switchReadoutPlate(s);
        if (move == "→") c = transferToDigits(s);
        if (move == "←") c = transferToHands(s);
        if (move == "24 h") c = switch24(s, input != 0);
        QTEST(times(s), "after");
        QTEST(c, "changed");
    }

    void bars_data() {
        columns();
        QTest::addColumn<bool>("hourBar");
        // clang-format off
        QTest::newRow("hour up") << "1:00 10:20" << "" << 13 << "1:00 1 / 11:20 1" << Changes{HourShown} << true;
        QTest::newRow("hour reaches 23") << "1:00 22:20" << "" << 1 << "1:00 1 / 23:20 2" << Changes{HourShown} << true;
        // The same position 1 as in the row above, but the hour is already 23, so this is a push
        // past the end and wraps to 0. The thumb then has to go to the other end, which HourThumb
        // reports.
        QTest::newRow("hour 23 pushed up") << "1:00 23:20" << "" << 1 << "1:00 1 / 0:20 1" << (HourShown | HourThumb) << true;
        QTest::newRow("hour 0 pushed down") << "1:00 0:20" << "" << 24 << "1:00 1 / 23:20 2" << (HourShown | HourThumb) << true;
        // The locked hour refuses the new position, so the thumb alone is reported: the bar was
        // moved to 13 while the hour is still 10.
        QTest::newRow("hour locked") << "1:00 10:20" << "m" << 13 << "1:00 1 / 10:20 1" << Changes{HourThumb} << true;
        QTest::newRow("hour linked") << "10:20 10:20" << "r" << 13 << "11:20 1 / 11:20 1" << (HourShown | HandsMoved) << true;
        QTest::newRow("hour linked, hands locked") << "10:20 10:20" << "rt" << 13 << "10:20 1 / 11:20 1" << Changes{HourShown} << true;
        QTest::newRow("minute up") << "1:00 10:20" << "" << 39 << "1:00 1 / 10:21 1" << Changes{MinuteShown} << false;
        // A push past 59 carries into the hour, so the hour and the thumbs are reported as well.
        // The next two rows carry across midnight in both directions.
        QTest::newRow("minute 59 pushed up") << "1:00 10:59" << "" << 1 << "1:00 1 / 11:00 1" << (MinuteShown | HourShown | kThumbs) << false;
        QTest::newRow("minute 23:59 pushed up") << "1:00 23:59" << "" << 1 << "1:00 1 / 0:00 1" << (MinuteShown | HourShown | kThumbs) << false;
        QTest::newRow("minute 0:00 pushed down") << "1:00 0:00" << "" << 60 << "1:00 1 / 23:59 2" << (MinuteShown | HourShown | kThumbs) << false;
        QTest::newRow("minute locked") << "1:00 10:20" << "m" << 39 << "1:00 1 / 10:20 1" << Changes{MinuteThumb} << false;
        QTest::newRow("minute linked") << "10:59 10:59" << "r" << 1 << "11:00 1 / 11:00 1" << (MinuteShown | HourShown | kThumbs | HandsMoved) << false;
        // clang-format on
    }
    void bars() {
        QFETCH(QString, before);
        QFETCH(QString, modes);
        QFETCH(int, input);
        QFETCH(bool, hourBar);
        State s = with(before, modes);
        const Changes c = hourBar ? hourBarAction(s, input) : minuteBarAction(s, input);
        QTEST(times(s), "after");
        QTEST(c, "changed");
        // The stored end state must fit the hour after every row, including locked and wrapped
        // ones. The minute's is compared only for rows that use the minute bar.
        QCOMPARE(s.readout.sjist, endState(s.readout.now.hour, 23));
        if (!hourBar) QCOMPARE(s.readout.sfunst, endState(s.readout.now.minute, 59));
    }

    void nowToSides_data() {
        columns();
        QTest::addColumn<bool>("hands");
        QTest::addColumn<bool>("digits");
        // clang-format off
        QTest::newRow("neither") << "1:00 2:00" << "" << 0 << "1:00 1 / 2:00 1" << Changes{0} << false << false;
        QTest::newRow("hands") << "1:00 2:00" << "" << 0 << "14:35 2 / 2:00 1" << Changes{HandsMoved} << true << false;
        QTest::newRow("digits") << "1:00 2:00" << "" << 0 << "1:00 1 / 14:35 2" << kLinked << false << true;
        QTest::newRow("both") << "1:00 2:00" << "" << 0 << "14:35 2 / 14:35 2" << (HandsMoved | kLinked) << true << true;
        // Only the hands are asked for, yet the digits change too, because the link carries the
        // time over.
        QTest::newRow("linked: both") << "1:00 1:00" << "r" << 0 << "14:35 2 / 14:35 2" << (HandsMoved | kLinked) << true << false;
        // Both sides are asked for, but the locked one is passed over and the other still gets the
        // time.
        QTest::newRow("hands locked") << "1:00 2:00" << "t" << 0 << "1:00 1 / 14:35 2" << kLinked << true << true;
        QTest::newRow("digits locked, 24 h") << "1:00 2:00" << "m2" << 0 << "14:35 2 / 2:00 0" << Changes{HandsMoved} << true << true;
        // clang-format on
    }
    void nowToSides() {
        QFETCH(QString, before);
        QFETCH(QString, modes);
        QFETCH(bool, hands);
        QFETCH(bool, digits);
        State s = with(before, modes);
        const dostime_t t{14, 35, 12, 0};
        // The slot has the same name as the function under test and would hide it inside the
        // class; the leading :: reaches the function. The same holds for the other calls written
        // this way.
        const Changes c = ::nowToSides(s, t, hands, digits);
        QTEST(times(s), "after");
        QTEST(c, "changed");
    }

    // A question counted from now counts from the press, locked or not.
    void nowStartsQuestionFromNow() {
        State s = inTest("1:00 2:00", 5, 3, 4);
        setLocks(s.modes, AllLocks);
        // The return value covers only the two sides, both locked here, so it is 0 even though the
        // question's base time moves to 9:41.
        QCOMPARE(::nowToSides(s, dostime_t{9, 41, 0, 0}, true, true), Changes{0});
        QCOMPARE(s.quiz.toi[0].qh, int16_t(9));
        QCOMPARE(s.quiz.toi[0].qm, int16_t(41));
        // Type 2 is not counted from now, so its base hour of 3 has to survive the press.
        State other = inTest("1:00 2:00", 2, 3, 4);
        ::nowToSides(other, dostime_t{9, 41, 0, 0}, true, true);
        QCOMPARE(other.quiz.toi[0].qh, int16_t(3));
    }

    void putQuestion_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("qno");
        QTest::addColumn<QString>("after");
        QTest::addColumn<Changes>("changed");
        QTest::addColumn<QString>("locks");
        // clang-format off
        QTest::newRow("hands shown") << 0 << 0 << "15:40 2 / 1:00 1" << (QuestionPanel | HandsMoved) << "tb";
        QTest::newRow("digits shown") << 1 << 0 << "1:00 1 / 15:40 2" << (QuestionPanel | kLinked) << "mb";
        QTest::newRow("both set by the child") << 2 << 0 << "1:00 1 / 1:00 1" << Changes{QuestionPanel} << "";
        QTest::newRow("none before the first") << 0 << -1 << "1:00 1 / 1:00 1" << Changes{0} << "";
        // The question's time is not put on either side, and the digits are locked because only
        // the hands are to be set.
        QTest::newRow("by ear: the hands are set") << 6 << 0 << "1:00 1 / 1:00 1" << Changes{QuestionPanel} << "mb";
        // clang-format on
    }
    void putQuestion() {
        QFETCH(int, type);
        QFETCH(int, qno);
        QFETCH(QString, locks);
        State s = inTest("1:00 1:00", type, 15, 40);
        s.quiz.qno = static_cast<int16_t>(qno);
        // Starting with everything locked shows that putting a question also releases locks, even
        // when there is no current question and 0 is returned.
        setLocks(s.modes, AllLocks);
        const Changes c = ::putQuestion(s, Phrases{});
        QTEST(times(s), "after");
        QTEST(c, "changed");
        QCOMPARE(s.modes.tfix, locks.contains('t'));
        QCOMPARE(s.modes.mfix, locks.contains('m'));
        QCOMPARE(s.modes.bfix, locks.contains('b'));
        // With no current question nothing is put, so there is no text to compare.
        if (c) QCOMPARE(s.quiz.qtxt, questionText(0, s.quiz.toi[0]));
    }

    // Put at a time of day, a question counted from now counts from it (23:53 + 9 h 30 min is
    // 9:23, not 9:30); the other kinds keep their drawn base time.
    void putQuestionAtTheTimeOfDay_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("qh");
        QTest::addColumn<int>("qm");
        QTest::newRow("from now") << 5 << 23 << 53;
        QTest::newRow("from the digits") << 4 << 15 << 40;
    }
    void putQuestionAtTheTimeOfDay() {
        QFETCH(int, type);
        State s = inTest("1:00 1:00", type, 15, 40);
        s.quiz.toi[0].dh = 9;
        s.quiz.toi[0].dm = 30;
        // A base of 0:00 makes a missed replacement visible, since it would give 9:30. With 23:53
        // the sum is 33:23, which wraps to 9:23.
        if (type == 5) s.quiz.toi[0].qh = s.quiz.toi[0].qm = 0;
        ::putQuestion(s, Phrases{}, dostime_t{23, 53, 10, 0});
        QTEST(int(s.quiz.toi[0].qh), "qh");
        QTEST(int(s.quiz.toi[0].qm), "qm");
        if (type == 5) QCOMPARE(targetTime(s.quiz.toi[0]), (ClockTime{9, 23}));
        // The text has to match the question as it stands after its base time was replaced, not as
        // it was drawn.
        QCOMPARE(s.quiz.qtxt, questionText(0, s.quiz.toi[0]));
    }

    // 「ごぜん・ごごを とわない」: a side twelve hours off is right, on either side judged.
    void judgeWithoutTheHalfOfDay_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("anyHalf");
        QTest::addColumn<int>("mark");
        // The right time is 20:00 in every row, and a mark of 2 means right, 1 wrong. Type 1
        // judges the hands, so the digits at 1:00 do not count against the answer.
        QTest::newRow("hands 8:00 for ごご8時") << 1 << "8:00 1:00" << true << 2;
        QTest::newRow("the same with the plates") << 1 << "8:00 1:00" << false << 1;
        QTest::newRow("digits 8:00 for ごご8時") << 0 << "1:00 8:00" << true << 2;
        QTest::newRow("by ear: the hands alone") << 6 << "8:00 3:33" << true << 2;
        QTest::newRow("an hour off stays wrong") << 1 << "9:00 1:00" << true << 1;
    }
    void judgeWithoutTheHalfOfDay() {
        QFETCH(int, type);
        QFETCH(QString, set);
        QFETCH(bool, anyHalf);
        State s = inTest(set, type, 20, 0);
        s.course.anyHalfOfDay = anyHalf;
        ::judgeAnswer(s);
        QTEST(int(s.quiz.ques[0]), "mark");
    }

    void judgeAnswer_data() {
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("mark");
        QTest::addColumn<Changes>("changed");
        QTest::newRow("right") << "15:40 15:40" << 2 << Changes{QuestionPanel};
        // Type 2 judges both sides, and here the half of the day counts: 3:40 for 15:40 is wrong.
        // A wrong answer also reports RightTimeShown.
        QTest::newRow("hands wrong") << "3:40 15:40" << 1 << (QuestionPanel | RightTimeShown);
        QTest::newRow("digits wrong") << "15:40 15:41" << 1 << (QuestionPanel | RightTimeShown);
    }
    void judgeAnswer() {
        QFETCH(QString, set);
        State s = inTest(set, 2, 15, 40);
        // This line makes the judgement as well as checking its result, so the checks on s below
        // depend on it coming first.
        QTEST(::judgeAnswer(s), "changed");
        QTEST(int(s.quiz.ques[0]), "mark");
        QVERIFY(s.quiz.answer);
        QVERIFY(s.quiz.qon);
        QVERIFY(!s.quiz.atxt.isEmpty());
        State none = inTest(set, 2, 15, 40);
        none.quiz.qno = -1;
        QCOMPARE(::judgeAnswer(none), Changes{0});
        QVERIFY(!none.quiz.answer);
    }

    // Ticks blink the mark; with a limit the time runs out at it, the question marked wrong.
    void testTick_data() {
        QTest::addColumn<int>("qmax");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("lit");
        QTest::addColumn<Changes>("last");
        // The mark starts unlit and flips with each tick, so it is lit after 3 or 5 ticks and
        // unlit after 4.
        QTest::newRow("no limit") << 0 << 5 << true << Changes{0};
        QTest::newRow("before the limit") << 4 << 3 << true << Changes{TimeBar};
        QTest::newRow("at the limit")
            << 4 << 4 << false << (TimeBar | TimeUp | RightTimeShown | QuestionPanel);
    }
    void testTick() {
        QFETCH(int, qmax);
        QFETCH(int, ticks);
        State s = inTest("1:00 1:00", 2, 15, 40);
        s.quiz.qmax = static_cast<int16_t>(qmax);
        TestTick t;
        // Only the last tick's result is kept, so the expected changes are those of the final
        // tick, not a sum.
        for (int i = 0; i < ticks; ++i)
            t = ::testTick(s);
        QVERIFY(t.blinked);
        QTEST(t.lit, "lit");
        QTEST(t.changed, "last");
        const bool timedOut = t.changed & TimeUp;
        QCOMPARE(s.quiz.answer, timedOut);
        QCOMPARE(int(s.quiz.ques[0]), timedOut ? 1 : 0);
        // Time is counted only when there is a limit: five ticks without one leave qtime at 0.
        QCOMPARE(s.quiz.qtime, int16_t(qmax ? ticks : 0));
        if (timedOut) {
            // The tick that runs out returns an unlit mark, but judging leaves qon set in the
            // state, so the two differ here.
            QVERIFY(s.quiz.qon);
            QVERIFY(!::testTick(s).blinked); // judged: nothing blinks or runs any more
        }
    }

    void chooseEnd_data() {
        QTest::addColumn<int>("radio"); // 0 wrong again, 1 the same, 2 new
        QTest::addColumn<int>("qno");
        QTest::addColumn<Changes>("changed");
        // Repeating the wrong ones starts at the first question marked 1. The marks below begin 2,
        // 1, 2, 1, so that is index 1, not 0.
        QTest::newRow("wrong ones again") << 0 << 1 << Changes{QuestionPanel};
        QTest::newRow("the same again") << 1 << 0 << Changes{QuestionPanel};
        QTest::newRow("new ones") << 2 << 0 << (QuestionPanel | NewQuestions);
    }
    void chooseEnd() {
        QFETCH(int, radio);
        State s = inTest("1:00 1:00", 2, 15, 40);
        s.quiz.ques = {2, 1, 2, 1, 2, 2, 2, 2, 2, 2};
        // The state of a finished test: the last of ten questions, judged and with time used.
        // Whatever the choice, the answer, the mark and the time must all be cleared for the next
        // round.
        s.quiz.qno = 9;
        s.quiz.answer = true;
        s.quiz.qon = true;
        s.quiz.qtime = 7;
        s.quiz.eb.rb[radio] = 1;
        QTEST(::chooseEnd(s), "changed");
        QTEST(int(s.quiz.qno), "qno");
        QVERIFY(!s.quiz.answer);
        QVERIFY(!s.quiz.qon);
        QCOMPARE(s.quiz.qtime, int16_t(0));
    }
};

// The moves work on a plain State, so no application object or event loop is needed.
QTEST_APPLESS_MAIN(TestMoves)
#include "test_moves.moc"
