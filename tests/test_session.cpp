// A whole test on the session alone, without a window: starting it, answering right and wrong,
// running out of time, the round's end and its score, the end choices, and stopping.
#include "core/geometry.h"
#include "core/mistakes.h"
#include "core/problems.h"
#include "core/rules.h"
#include "core/session.h"
#include "core/texts.h"
#include "core/wording.h"
#include "tests/questions.h"

#include <QTest>

Q_DECLARE_METATYPE(Marks)
Q_DECLARE_METATYPE(EndBuffer)
Q_DECLARE_METATYPE(Mistake)
Q_DECLARE_METATYPE(Level)

namespace {

const QString kRight = QStringLiteral("正かい，よくできました。");
const QString kWrong = QStringLiteral("ざんねん，まちがいをたしかめよう。");
const QString kTimeUp = QStringLiteral("時間切れ，ざんねんでした。");

// `types` enabled; `sec` and `unit` are the indices of the time limit and the unit.
TrunsferBuffer settings(const QList<int>& types, int sec = 0, int unit = 2) {
    TrunsferBuffer tb{};
    for (int t : types)
        tb.qtype[t] = 1;
    tb.sec[sec] = 1;
    tb.unit[unit] = 1;
    return tb;
}

// The time of day the questions are put at: a question counted from now then counts from 0:00.
constexpr dostime_t kMidnight{0, 0, 0, 0};

// A session started at 9:30 with these settings.
void begin(Session& s, const TrunsferBuffer& tb) {
    s.start(dostime_t{9, 30, 0, 0}, tb, true);
}

Marks marks(const char* m) {
    Marks out{};
    for (int i = 0; i < 10; ++i)
        out[i] = static_cast<int8_t>(m[i] - '0');
    return out;
}

std::array<Mondai, 10> asPut(std::array<Mondai, 10> set) {
    for (Mondai& q : set)
        applyOffsetSign(q);
    return set;
}

// The locks a put question sets: the side that shows its time, with the buttons.
QString locksOf(const Modes& m) {
    return QString(m.tfix ? "t" : "") + (m.mfix ? "m" : "") + (m.bfix ? "b" : "");
}
QString locksFor(int type) {
    if (type == 0 || type == 3) return QStringLiteral("tb");
    if (type == 1 || type == 4) return QStringLiteral("mb");
    return {};
}

// The judged sides of the present question set to `t`, as the child's moves leave them.
void answerWith(Session& s, ClockTime t) {
    State& st = s.stateForTests();
    const Mondai& q = st.quiz.toi[st.quiz.qno];
    if (handsJudged(kindOf(q))) {
        st.hands.ji = static_cast<int16_t>(t.hour);
        st.hands.fun = static_cast<int16_t>(t.minute);
        st.hands.go = t.hour < 12 ? Morning : Afternoon;
    }
    if (digitsJudged(kindOf(q))) {
        st.readout.now.hour = static_cast<uint8_t>(t.hour);
        st.readout.now.minute = static_cast<uint8_t>(t.minute);
        st.readout.go2 = t.hour < 12 ? Morning : Afternoon;
    }
}
// Right, or one minute off (a mistake with no name).
void answerPresent(Session& s, bool right) {
    const TestRun& q = s.state().quiz;
    ClockTime t = targetTime(q.toi[q.qno]);
    if (!right) t.minute = (t.minute + 1) % 60;
    answerWith(s, t);
}

// Puts `q` as question 2 the way the test does: question 1 answered, then つぎ.
void putAsSecond(Session& s, const Mondai& q) {
    s.stateForTests().quiz.toi[1] = q;
    answerPresent(s, true);
    s.answer();
    s.next(kMidnight);
}

bool has(Changes c, Changes flags) {
    return (c & flags) == flags;
}

} // namespace

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void startTest_data() {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("sec");
        QTest::addColumn<int>("unit");
        QTest::addColumn<uint>("seed");
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("qmax");
        QTest::newRow("hands shown, no limit")
            << QList<int>{0} << 0 << 2 << 1u << false << false << 0;
        QTest::newRow("digits shown, 5 s") << QList<int>{1} << 1 << 1 << 7u << false << false << 20;
        QTest::newRow("both set, 60 s, live clock")
            << QList<int>{2} << 5 << 0 << 42u << true << false << 240;
        QTest::newRow("from the hands, 20 s, linked")
            << QList<int>{3} << 3 << 3 << 9u << false << true << 80;
        QTest::newRow("all types, 10 s, live and linked")
            << QList<int>{0, 1, 2, 3, 4, 5} << 2 << 2 << 1234u << true << true << 40;
    }
    // ﾃｽﾄ: ten fresh questions from the settings and the generator, the first one put and locked,
    // the time limit read, and the live clock and the linked mode gone.
    void startTest() {
        QFETCH(QList<int>, types);
        QFETCH(int, sec);
        QFETCH(int, unit);
        QFETCH(uint, seed);
        QFETCH(bool, live);
        QFETCH(bool, linked);
        const TrunsferBuffer tb = settings(types, sec, unit);
        Session s;
        begin(s, tb);
        if (linked) QVERIFY(s.link(true));
        if (live) QVERIFY(s.startLive(dostime_t{9, 31, 0, 0}, nullptr));
        Random random;
        random.randomize(seed);
        Random expectedRandom = random;
        std::array<Mondai, 10> expected = drawProblemSet(tb, expectedRandom);
        applyOffsetSign(expected[0]); // the first is put

        const TestStep step = s.startTest(random, kMidnight);
        const State& st = s.state();
        QVERIFY(step.put);
        QVERIFY(step.timerOn);
        QVERIFY(!step.judged);
        QVERIFY(!step.ended);
        QVERIFY(!step.timerOff);
        QVERIFY(has(step.changed, QuestionPanel | TimeBar));
        QCOMPARE(bool(step.changed & SecondHand), live);
        QCOMPARE(random.state(), expectedRandom.state());
        QVERIFY(st.quiz.toi == expected);
        QVERIFY(st.quiz.test);
        QVERIFY(!st.quiz.answer);
        QCOMPARE(st.quiz.qno, int16_t{0});
        QCOMPARE(st.quiz.qtime, int16_t{0});
        QTEST(int(st.quiz.qmax), "qmax");
        QCOMPARE(st.quiz.ques, Marks{});
        QCOMPARE(st.quiz.qtxt, questionText(0, expected[0]));
        QVERIFY(st.quiz.ktxt.isEmpty());
        QCOMPARE(st.quiz.kji, int16_t{-1});

        // The side that shows the question's time holds it, locked with the buttons.
        const Mondai& q = expected[0];
        QCOMPARE(locksOf(st.modes), locksFor(q.type));
        if (q.type == 0 || q.type == 3) {
            QVERIFY(has(step.changed, HandsMoved));
            QCOMPARE(st.hands.ji, q.qh);
            QCOMPARE(st.hands.fun, q.qm);
            QCOMPARE(st.hands.go, q.qh < 12 ? Morning : Afternoon);
        } else if (q.type == 1 || q.type == 4) {
            QVERIFY(has(step.changed, kDigitsShown | kThumbs));
            QCOMPARE(int(st.readout.now.hour), int(q.qh));
            QCOMPARE(int(st.readout.now.minute), int(q.qm));
        }
        QVERIFY(!st.modes.move);
        QVERIFY(!st.modes.rendo);

        // No live clock while the test runs; a question that holds the buttons refuses the
        // linked mode, even with both sides at one time.
        Changes untouched = 0xdead;
        QVERIFY(!s.startLive(dostime_t{9, 32, 0, 0}, &untouched));
        QCOMPARE(untouched, Changes{0xdead});
        QVERIFY(!st.modes.move);
        QCOMPARE(locksOf(st.modes), locksFor(q.type));
        if (st.modes.bfix) {
            s.stateForTests().readout.now.hour = static_cast<uint8_t>(st.hands.ji);
            s.stateForTests().readout.now.minute = static_cast<uint8_t>(st.hands.fun);
            QVERIFY(!s.link(true));
        }
        QCOMPARE(s.liveTick(dostime_t{9, 33, 0, 0}), Changes{0});
    }

    void answering_data() {
        QTest::addColumn<Mondai>("question");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("right");
        QTest::addColumn<Mistake>("kind");
        QTest::addColumn<bool>("inHands");
        // clang-format off
        QTest::newRow("read the hands, right") << m(0, 15, 10) << 15 << 10 << true << Mistake::None << false;
        QTest::newRow("set both, right") << m(2, 11, 45) << 11 << 45 << true << Mistake::None << false;
        QTest::newRow("read the hands, one minute off") << m(0, 15, 10) << 15 << 11 << false << Mistake::None << false;
        QTest::newRow("read the hands, other half") << m(0, 15, 10) << 3 << 10 << false << Mistake::HalfDay << false;
        QTest::newRow("set the hands, swapped") << m(1, 3, 10) << 2 << 15 << false << Mistake::HandsSwapped << true;
        QTest::newRow("to the hour, hour ahead") << m(2, 2, 50) << 3 << 50 << false << Mistake::HourAhead << true;
        QTest::newRow("before the hands, reversed") << m(3, 10, 0, -2, 0) << 12 << 0 << false << Mistake::OffsetReversed << false;
        QTest::newRow("after the digits, numeral") << m(4, 3, 0, 0, 10) << 3 << 2 << false << Mistake::MinuteAsNumeral << true;
        QTest::newRow("after now, far off") << m(5, 0, 0, 1, 0) << 7 << 37 << false << Mistake::None << false;
        // clang-format on
    }
    // 答え judges once: the mark, the verdict with its named mistake, and after a mistake the
    // right time in words and (where the hands were set) faintly, until つぎ takes it.
    void answering() {
        QFETCH(Mondai, question);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(bool, right);
        QFETCH(Mistake, kind);
        QFETCH(bool, inHands);
        Session s;
        begin(s, settings({0}, 1));
        Random random;
        s.startTest(random, kMidnight);
        putAsSecond(s, question);
        const State& st = s.state();
        QCOMPARE(st.quiz.qno, int16_t{1});
        QCOMPARE(locksOf(st.modes), locksFor(question.type));
        QCOMPARE(st.quiz.qtxt, questionText(1, st.quiz.toi[1]));
        const Mondai put = st.quiz.toi[1];
        const ClockTime target = targetTime(put);
        answerWith(s, {hour, minute});

        const TestStep step = s.answer();
        QVERIFY(step.judged);
        QVERIFY(step.timerOff);
        QVERIFY(!step.timerOn);
        QVERIFY(!step.put);
        QVERIFY(!step.ended);
        QVERIFY(has(step.changed, QuestionPanel | MarkBlink));
        QCOMPARE(bool(step.changed & RightTimeShown), !right);
        QVERIFY(st.quiz.answer);
        QVERIFY(st.quiz.qon);
        QCOMPARE(st.quiz.ques[1], int8_t(right ? 2 : 1));
        QCOMPARE(st.quiz.atxt, right ? kRight : kWrong);
        const Verdict verdict = s.verdict();
        QCOMPARE(verdict.right, right);
        QVERIFY(!verdict.timedOut);
        QCOMPARE(verdict.mistake.kind, kind);
        if (kind != Mistake::None) QCOMPARE(verdict.mistake.inHands, inHands);
        // The given side stays locked while the verdict shows.
        QCOMPARE(locksOf(st.modes), locksFor(question.type));

        const bool faint = !right && handsJudged(kindOf(question));
        QCOMPARE(st.quiz.ktxt, right ? QString() : answerText(put));
        QCOMPARE(st.quiz.mtxt, right ? QString() : mistakeLine(kind, inHands));
        QCOMPARE(st.quiz.kji, int16_t(faint ? target.hour : -1));
        if (faint) {
            QCOMPARE(int(st.quiz.kfun), target.minute);
            QVERIFY(has(step.changed, FaintHands));
        }

        // The verdict stands: the ticks leave a judged question alone, moving the hands
        // afterwards judges nothing again.
        answerWith(s, target);
        bool blinked = true;
        const TestStep late = s.tick(&blinked);
        QVERIFY(!blinked);
        QCOMPARE(late.changed, Changes{0});
        QVERIFY(!late.judged);
        QCOMPARE(st.quiz.qtime, int16_t{0});
        QCOMPARE(s.verdict().right, right);
        QCOMPARE(s.verdict().mistake.kind, kind);
        QCOMPARE(st.quiz.ques[1], int8_t(right ? 2 : 1));

        // つぎ takes the right answer away and puts question 3.
        const TestStep next = s.next(kMidnight);
        QVERIFY(next.put);
        QVERIFY(next.timerOn);
        QVERIFY(!next.judged);
        QVERIFY(!next.ended);
        QVERIFY(has(next.changed, QuestionPanel | TimeBar));
        QCOMPARE(bool(next.changed & FaintHands), faint);
        QVERIFY(st.quiz.ktxt.isEmpty());
        QVERIFY(st.quiz.mtxt.isEmpty());
        QCOMPARE(st.quiz.kji, int16_t{-1});
        QCOMPARE(st.quiz.qno, int16_t{2});
        QVERIFY(!st.quiz.answer);
        QVERIFY(!st.quiz.qon);
        QCOMPARE(st.quiz.qtime, int16_t{0});
        QCOMPARE(st.quiz.qtxt, questionText(2, st.quiz.toi[2]));
        QCOMPARE(locksOf(st.modes), locksFor(st.quiz.toi[2].type));
    }

    void timeOut_data() {
        QTest::addColumn<int>("sec");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<Mondai>("question");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        // The child's sides stand at a mistake with a name: a time-out names none.
        QTest::newRow("5 s, setting the hands") << 1 << 20 << m(1, 15, 10) << 3 << 10;
        QTest::newRow("10 s, reading the hands") << 2 << 40 << m(0, 15, 10) << 3 << 10;
        QTest::newRow("30 s, counted from now") << 4 << 120 << m(5, 0, 0, -1, 30) << 23 << 30;
    }
    // With a limit, the tick blinks the mark and runs the time bar; the last tick judges the
    // question out of time, and the ticks after it do nothing.
    void timeOut() {
        QFETCH(int, sec);
        QFETCH(int, ticks);
        QFETCH(Mondai, question);
        QFETCH(int, hour);
        QFETCH(int, minute);
        Session s;
        begin(s, settings({0}, sec));
        Random random;
        s.startTest(random, kMidnight);
        QCOMPARE(int(s.state().quiz.qmax), ticks);
        s.tick();
        s.tick(); // question 1 has run a little: question 2 starts its own time
        putAsSecond(s, question);
        const State& st = s.state();
        QCOMPARE(st.quiz.qtime, int16_t{0});
        answerWith(s, {hour, minute});
        for (int i = 1; i < ticks; ++i) {
            bool blinked = false;
            const TestStep t = s.tick(&blinked);
            QVERIFY(blinked);
            QCOMPARE(t.changed, Changes{MarkBlink | TimeBar});
            QVERIFY(!t.judged);
            QCOMPARE(st.quiz.qon, i % 2 == 1);
        }
        QCOMPARE(int(st.quiz.qtime), ticks - 1);
        QVERIFY(!st.quiz.answer);
        QCOMPARE(st.quiz.ques[1], int8_t{0});

        const TestStep up = s.tick();
        QVERIFY(up.judged);
        QVERIFY(up.timerOff);
        QVERIFY(!up.timerOn);
        QVERIFY(!up.ended);
        QVERIFY(has(up.changed, TimeUp | RightTimeShown | QuestionPanel | MarkBlink | TimeBar));
        QVERIFY(s.verdict().timedOut);
        QVERIFY(!s.verdict().right);
        QCOMPARE(s.verdict().mistake.kind, Mistake::None);
        QCOMPARE(int(st.quiz.qtime), ticks);
        QVERIFY(st.quiz.answer);
        QCOMPARE(st.quiz.ques[1], int8_t{1});
        QCOMPARE(st.quiz.atxt, kTimeUp);
        QCOMPARE(st.quiz.ktxt, answerText(st.quiz.toi[1]));
        QVERIFY(st.quiz.mtxt.isEmpty());
        const bool faint = handsJudged(kindOf(question));
        QCOMPARE(st.quiz.kji, int16_t(faint ? targetTime(st.quiz.toi[1]).hour : -1));
        if (faint) QVERIFY(has(up.changed, FaintHands));

        bool blinked = true;
        const TestStep after = s.tick(&blinked);
        QVERIFY(!blinked);
        QCOMPARE(after.changed, Changes{0});
        QVERIFY(!after.judged);
        QCOMPARE(int(st.quiz.qtime), ticks);

        const TestStep next = s.next(kMidnight);
        QVERIFY(next.put);
        QCOMPARE(st.quiz.qno, int16_t{2});
        QCOMPARE(st.quiz.qtime, int16_t{0});
        QVERIFY(st.quiz.ktxt.isEmpty());
        QCOMPARE(st.quiz.kji, int16_t{-1});
    }

    // Without a limit the mark blinks and nothing runs out.
    void noTimeLimit() {
        Session s;
        begin(s, settings({2}, 0));
        Random random;
        s.startTest(random, kMidnight);
        for (int i = 0; i < 500; ++i) {
            bool blinked = false;
            const TestStep t = s.tick(&blinked);
            QVERIFY(blinked);
            QCOMPARE(t.changed, Changes{MarkBlink});
            QVERIFY(!t.judged);
        }
        QCOMPARE(s.state().quiz.qtime, int16_t{0});
        QVERIFY(!s.state().quiz.answer);
        QCOMPARE(s.state().quiz.ques[0], int8_t{0});
    }

    void tenthEndsTheRound_data() {
        QTest::addColumn<QList<int>>("wrong");
        QTest::addColumn<bool>("lastTimesOut");
        QTest::addColumn<Marks>("ques");
        QTest::addColumn<int>("score");
        QTest::newRow("all right") << QList<int>{} << false << marks("2222222222") << 10;
        QTest::newRow("two wrong") << QList<int>{2, 5} << false << marks("2212212222") << 8;
        QTest::newRow("all wrong")
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << false << marks("1111111111") << 0;
        QTest::newRow("the tenth times out") << QList<int>{} << true << marks("2222222221") << 9;
    }
    // Ten questions in turn; the tenth judged (or out of time) ends the round with its score.
    void tenthEndsTheRound() {
        QFETCH(QList<int>, wrong);
        QFETCH(bool, lastTimesOut);
        QFETCH(Marks, ques);
        Session s;
        begin(s, settings({0, 1, 2, 3, 4, 5}, 1));
        Random random;
        random.randomize(77);
        s.startTest(random, kMidnight);
        const State& st = s.state();
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(int(st.quiz.qno), i);
            QCOMPARE(st.quiz.qtxt, questionText(i, st.quiz.toi[i]));
            TestStep step;
            if (i == 9 && lastTimesOut) {
                for (int t = 0; t < 20; ++t)
                    step = s.tick();
                QVERIFY(s.verdict().timedOut);
            } else {
                answerPresent(s, !wrong.contains(i));
                step = s.answer();
                QCOMPARE(s.verdict().right, !wrong.contains(i));
            }
            QVERIFY(step.judged);
            QCOMPARE(step.ended, i == 9);
            if (i == 9) break;
            const TestStep next = s.next(kMidnight);
            QVERIFY(next.put);
            QVERIFY(!next.ended);
        }
        QCOMPARE(st.quiz.ques, ques);
        QTEST(s.score(), "score");
        QVERIFY(st.quiz.test); // the end dialog decides what follows
        QVERIFY(st.quiz.answer);
    }

    void continueTest_data() {
        QTest::addColumn<QList<int>>("wrong");
        QTest::addColumn<EndBuffer>("choice");
        QTest::addColumn<Marks>("ques");
        QTest::addColumn<bool>("fresh");
        const EndBuffer retry{{1, 0, 0}}, same{{0, 1, 0}}, fresh{{0, 0, 1}};
        // clang-format off
        QTest::newRow("the wrong ones only") << QList<int>{2, 5} << retry << marks("2202202222") << false;
        QTest::newRow("the wrong ones, as offered") << QList<int>{0, 9} << offeredEndChoice(8) << marks("0222222220") << false;
        QTest::newRow("all again") << QList<int>{4} << same << marks("0000000000") << false;
        QTest::newRow("new questions") << QList<int>{4, 9} << fresh << marks("0000000000") << true;
        QTest::newRow("new questions, as offered") << QList<int>{} << offeredEndChoice(10) << marks("0000000000") << true;
        // clang-format on
    }
    // The end choice taken: the marks as it says, fresh questions only when asked for, the
    // first open question put, and the round runs on to its end.
    void continueTest() {
        QFETCH(QList<int>, wrong);
        QFETCH(EndBuffer, choice);
        QFETCH(Marks, ques);
        QFETCH(bool, fresh);
        const TrunsferBuffer tb = settings({0, 1, 2, 3, 4, 5}, 2);
        Session s;
        begin(s, tb);
        Random random;
        random.randomize(5);
        s.startTest(random, kMidnight);
        const State& st = s.state();
        for (int i = 0; i < 10; ++i) {
            answerPresent(s, !wrong.contains(i));
            if (s.answer().ended) break;
            s.next(kMidnight);
        }
        QCOMPARE(s.score(), 10 - int(wrong.size()));
        const std::array<Mondai, 10> before = asPut(st.quiz.toi);
        Random expectedRandom = random;
        std::array<Mondai, 10> expected = fresh ? drawProblemSet(tb, expectedRandom) : before;

        s.setEndChoice(choice);
        const TestStep step = s.continueTest(random, kMidnight);
        QVERIFY(step.put);
        QVERIFY(step.timerOn);
        QVERIFY(!step.judged);
        QVERIFY(!step.ended);
        QVERIFY(has(step.changed, QuestionPanel | TimeBar));
        QCOMPARE(bool(step.changed & NewQuestions), fresh);
        QCOMPARE(random.state(), expectedRandom.state());
        QCOMPARE(st.quiz.ques, ques);
        QVERIFY(st.quiz.test);
        QVERIFY(!st.quiz.answer);
        QCOMPARE(st.quiz.qtime, int16_t{0});
        QCOMPARE(int(st.quiz.qmax), 40);
        QVERIFY(st.quiz.ktxt.isEmpty());
        QVERIFY(st.quiz.mtxt.isEmpty());
        QCOMPARE(st.quiz.kji, int16_t{-1});
        const int first = int(std::find(ques.begin(), ques.end(), int8_t{0}) - ques.begin());
        QCOMPARE(int(st.quiz.qno), first);
        applyOffsetSign(expected[first]);
        QVERIFY(st.quiz.toi == expected);
        QCOMPARE(st.quiz.qtxt, questionText(first, st.quiz.toi[first]));
        QCOMPARE(locksOf(st.modes), locksFor(st.quiz.toi[first].type));

        // Only the open questions are put, each under its own number, and the last one ends
        // the round, now with every question right.
        QList<int> asked, open;
        for (int i = 0; i < 10; ++i)
            if (ques[i] == 0) open << i;
        for (int n = 0; n < 10; ++n) {
            asked << st.quiz.qno;
            answerPresent(s, true);
            TestStep t = s.answer();
            QVERIFY(t.judged);
            if (!t.ended) t = s.next(kMidnight);
            if (t.ended) break;
            QVERIFY(t.put);
        }
        QCOMPARE(asked, open);
        QCOMPARE(s.score(), 10);
    }

    void stopTest_data() {
        QTest::addColumn<int>("answered"); // questions answered before the stop
        QTest::addColumn<bool>("lastWrong");
        QTest::newRow("waiting for the answer") << 3 << false;
        QTest::newRow("after a wrong answer") << 4 << true;
        QTest::newRow("at the end of the round") << 10 << true;
    }
    // やめ: the test stops, every lock comes off with the right answer shown, the live clock may
    // run again, and the next test starts afresh.
    void stopTest() {
        QFETCH(int, answered);
        QFETCH(bool, lastWrong);
        const TrunsferBuffer tb = settings({1}, 1); // the hands are set: a mistake shows them
        Session s;
        begin(s, tb);
        Random random;
        random.randomize(3);
        s.startTest(random, kMidnight);
        const State& st = s.state();
        for (int i = 0; i < answered; ++i) {
            if (i > 0) s.next(kMidnight);
            answerPresent(s, !(lastWrong && i == answered - 1));
            QCOMPARE(s.answer().ended, i == 9);
        }
        if (!lastWrong) s.next(kMidnight);
        QCOMPARE(st.quiz.kji >= 0, lastWrong);
        QVERIFY(st.modes.tfix || st.modes.mfix || st.modes.bfix);

        const Changes c = s.stopTest();
        QVERIFY(has(c, QuestionPanel | TimeBar | MarkBlink));
        QCOMPARE(bool(c & FaintHands), lastWrong);
        QVERIFY(!st.quiz.test);
        QCOMPARE(locksOf(st.modes), QString());
        QVERIFY(st.quiz.ktxt.isEmpty());
        QVERIFY(st.quiz.mtxt.isEmpty());
        QCOMPARE(st.quiz.kji, int16_t{-1});

        // The live clock may run again, and a new test takes it off.
        QVERIFY(s.startLive(dostime_t{10, 5, 0, 0}, nullptr));
        QVERIFY(st.modes.move);
        Random expectedRandom = random;
        std::array<Mondai, 10> expected = drawProblemSet(tb, expectedRandom);
        applyOffsetSign(expected[0]);
        const TestStep again = s.startTest(random, kMidnight);
        QVERIFY(again.put);
        QVERIFY(has(again.changed, SecondHand));
        QVERIFY(!st.modes.move);
        QVERIFY(st.quiz.test);
        QCOMPARE(st.quiz.qno, int16_t{0});
        QCOMPARE(st.quiz.ques, Marks{});
        QVERIFY(st.quiz.toi == expected);
        QCOMPARE(locksOf(st.modes), QStringLiteral("mb"));
    }

    void stepUp_data() {
        QTest::addColumn<Level>("level");
        QTest::addColumn<int>("run");
        QTest::addColumn<QList<int>>("wrong"); // of the first test's questions
        QTest::addColumn<bool>("firstOffers");
        QTest::addColumn<bool>("secondOffers"); // after a second test all right
        // clang-format off
        QTest::newRow("ちょうど, ten right") << Level::WholeHours << 10 << QList<int>{} << true << true;
        QTest::newRow("はん, ten right") << Level::HalfHours << 10 << QList<int>{} << true << true;
        QTest::newRow("a wrong one breaks the run") << Level::WholeHours << 10 << QList<int>{2} << false << true;
        QTest::newRow("the last wrong") << Level::WholeHours << 10 << QList<int>{9} << false << true;
        QTest::newRow("a run over two tests") << Level::HalfHours << 15 << QList<int>{} << false << true;
        QTest::newRow("a shorter run") << Level::WholeHours << 3 << QList<int>{6} << true << true;
        QTest::newRow("the units: never") << Level::Units << 10 << QList<int>{} << false << false;
        QTest::newRow("run 0: never") << Level::WholeHours << 0 << QList<int>{} << false << false;
        // clang-format on
    }
    // Right answers in a row at ちょうど or はん, over tests: the end of a round offers the next
    // level once the run is long enough; taking it moves the level on and starts a new run.
    void stepUp() {
        QFETCH(Level, level);
        QFETCH(int, run);
        QFETCH(QList<int>, wrong);
        CourseSettings c;
        c.level = level;
        c.stepUpRun = static_cast<int16_t>(run);
        Session s;
        begin(s, settings({0, 1, 2, 3, 4, 5}, 2));
        s.setCourse(c);
        Random random;
        random.randomize(21);
        s.startTest(random, dostime_t{23, 53, 0, 0});
        const State& st = s.state();
        // A round answered as told: whether its end offered the step up; a question off the
        // level, or an offer before the end, fails it.
        auto round = [&](const QList<int>& wrongOnes, bool* offered) {
            for (int i = 0; i < 10; ++i) {
                const Mondai& q = st.quiz.toi[st.quiz.qno];
                const int step = level == Level::WholeHours ? 60 : 30;
                if (level != Level::Units && (q.qm % step != 0 || q.dm % step != 0)) return false;
                answerPresent(s, !wrongOnes.contains(i));
                const TestStep judged = s.answer();
                if (judged.ended != (i == 9)) return false;
                if (judged.ended) {
                    *offered = judged.stepUpOffered;
                    return true;
                }
                if (judged.stepUpOffered || s.next(kMidnight).stepUpOffered) return false;
            }
            return false;
        };
        bool offered = false;
        QVERIFY(round(wrong, &offered));
        QTEST(offered, "firstOffers");
        s.setEndChoice(EndBuffer{{0, 0, 1}});
        s.continueTest(random, kMidnight);
        QVERIFY(round({}, &offered));
        QTEST(offered, "secondOffers");
        if (level == Level::Units) return;
        QCOMPARE(s.acceptStepUp(), Changes{QuestionPanel});
        QCOMPARE(st.course.level, nextLevel(level));
        QCOMPARE(s.rightInARow(), 0);
    }

    // The run starts again at a time-out, a change of level and a new child's name; a change
    // of anything else keeps it.
    void stepUpRunResets() {
        CourseSettings c;
        c.level = Level::WholeHours;
        Session s;
        begin(s, settings({0}, 1));
        s.setCourse(c);
        Random random;
        s.startTest(random, kMidnight);
        for (int i = 0; i < 3; ++i) {
            answerPresent(s, true);
            s.answer();
            s.next(kMidnight);
        }
        QCOMPARE(s.rightInARow(), 3);
        c.grade1Words = true;
        s.setCourse(c);
        QCOMPARE(s.rightInARow(), 3);
        for (int t = 0; t < 20; ++t)
            s.tick();
        QVERIFY(s.verdict().timedOut);
        QCOMPARE(s.rightInARow(), 0);
        s.next(kMidnight);
        answerPresent(s, true);
        s.answer();
        QCOMPARE(s.rightInARow(), 1);
        s.resetStepUpRun();
        QCOMPARE(s.rightInARow(), 0);
        answerPresent(s, true);
        s.next(kMidnight);
        answerPresent(s, true);
        s.answer();
        QCOMPARE(s.rightInARow(), 1);
        c.level = Level::HalfHours;
        s.setCourse(c);
        QCOMPARE(s.rightInARow(), 0);
        // At the last level the offer changes nothing.
        c.level = Level::Units;
        s.setCourse(c);
        QCOMPARE(s.acceptStepUp(), Changes{0});
        QCOMPARE(s.state().course.level, Level::Units);
    }

    // A question counted from now counts from the time of day it is put, each one its own;
    // ←今→ during it still sets it again.
    void fromNowCountsFromThePutting() {
        Session s;
        begin(s, settings({5}, 0));
        Random random;
        random.randomize(8);
        s.startTest(random, dostime_t{23, 53, 0, 0});
        const State& st = s.state();
        QCOMPARE(int(st.quiz.toi[0].qh), 23);
        QCOMPARE(int(st.quiz.toi[0].qm), 53);
        QCOMPARE(st.quiz.toi[1].qh, int16_t{0}); // not yet put
        answerPresent(s, true);
        QVERIFY(s.answer().judged);
        QVERIFY(s.verdict().right);
        s.next(dostime_t{23, 55, 0, 0});
        QCOMPARE(int(st.quiz.toi[1].qm), 55);
        s.now(dostime_t{0, 2, 0, 0}, true, false);
        QCOMPARE(int(st.quiz.toi[1].qh), 0);
        QCOMPARE(int(st.quiz.toi[1].qm), 2);
    }

    // The grade-1 words and the half of the day not asked, through a whole test: hands set on
    // the other half are right, every text the child meets is kana, and the faint right hands
    // lie on the child's own half.
    void grade1WithoutTheHalfOfDay() {
        CourseSettings c;
        c.grade1Words = c.anyHalfOfDay = true;
        c.level = Level::HalfHours;
        Session s;
        begin(s, settings({1, 2, 4}, 1));
        s.setCourse(c);
        Random random;
        random.randomize(4);
        s.startTest(random, kMidnight);
        const State& st = s.state();
        for (int i = 0; i < 10; ++i) {
            QVERIFY2(isGrade1Text(st.quiz.qtxt), qPrintable(st.quiz.qtxt));
            ClockTime t = targetTime(st.quiz.toi[i]);
            t.hour = (t.hour + 12) % 24; // the other half of the day
            if (i % 2 == 1) t.minute = (t.minute + 1) % 60;
            answerWith(s, t);
            const TestStep step = s.answer();
            QCOMPARE(s.verdict().right, i % 2 == 0);
            QVERIFY(s.verdict().mistake.kind != Mistake::HalfDay);
            for (const QString& text : {st.quiz.atxt, st.quiz.ktxt, st.quiz.mtxt})
                QVERIFY2(isGrade1Text(text), qPrintable(text));
            if (st.quiz.kji >= 0) QCOMPARE(st.quiz.kji >= 12, st.hands.ji >= 12);
            if (step.ended) break;
            s.next(kMidnight);
        }
        QCOMPARE(s.score(), 5);
    }

    // The nearest-numeral hint: a right click just before a numeral takes that numeral's hour,
    // not the sector's; without the hint, the sector's.
    void nearestNumeral_data() {
        QTest::addColumn<bool>("hint");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("hour");
        // clang-format off
        QTest::newRow("just before 3, sector") << false << layout::kDialX + 150 << layout::kDialY - 3 << 2;
        QTest::newRow("just before 3, hint") << true << layout::kDialX + 150 << layout::kDialY - 3 << 3;
        QTest::newRow("just after 3, hint") << true << layout::kDialX + 150 << layout::kDialY + 3 << 3;
        QTest::newRow("just before 12, hint") << true << layout::kDialX - 3 << layout::kDialY - 150 << 0;
        QTest::newRow("on the 4, hint") << true << layout::kDialX + 130 << layout::kDialY + 75 << 4;
        // clang-format on
    }
    void nearestNumeral() {
        QFETCH(bool, hint);
        QFETCH(int, x);
        QFETCH(int, y);
        CourseSettings c;
        c.nearestNumeral = hint;
        Session s;
        begin(s, settings({0}));
        s.setCourse(c);
        s.pointHourAt(x, y);
        QTEST(int(s.state().hands.ji), "hour");
    }

    // With the half of the day not asked and the plates hidden, the hands' plate switches
    // nothing, by a press or by its key; shown, it switches as always.
    void hiddenPlatesSwitchNothing_data() {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("hidden") << true;
        QTest::newRow("shown") << false;
    }
    void hiddenPlatesSwitchNothing() {
        QFETCH(bool, hidden);
        CourseSettings c;
        c.anyHalfOfDay = true;
        c.platesHidden = hidden;
        Session s;
        begin(s, settings({0}));
        s.setCourse(c);
        const Press p = s.press(layout::kHandsPlateHit.left + 2, layout::kHandsPlateHit.top + 2);
        QCOMPARE(p.changed == 0, hidden);
        QCOMPARE(int(s.state().hands.ji), hidden ? 9 : 21);
        QCOMPARE(s.switchPlateByKey() == 0, hidden);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "test_session.moc"
