// The decisions of a test as plain functions over the records: moving on, the end-of-test
// choice and the linked mode. Runs without a window.
#include "core/rules.h"

#include <QTest>

// Checks the rule functions by table: a _data slot fills rows, and the slot of the same name runs
// once per row, fetching columns by name and type. Marks and EndChoice are registered as metatypes
// so that they can be columns. Marks are written as digit strings, one per question, which marks()
// turns into the array the rules take. No state passes from one test to another.
Q_DECLARE_METATYPE(Marks)
Q_DECLARE_METATYPE(EndChoice)

namespace {
// Reads exactly ten characters without looking for the string's end, so a shorter literal would be
// read out of bounds.
Marks marks(const char* m) {
    Marks out{};
    for (int i = 0; i < 10; ++i)
        out[i] = static_cast<int8_t>(m[i] - '0');
    return out;
}
} // namespace

class TestRules : public QObject {
    Q_OBJECT
private slots:
    void nextQuestion_data() {
        QTest::addColumn<int>("qno");
        QTest::addColumn<Marks>("ques");
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("end");
        QTest::newRow("first") << -1 << marks("0000000000") << 0 << false;
        QTest::newRow("on") << 3 << marks("2121000000") << 4 << false;
        // From question 0, marks 1 and 2 are already 2 (right), so the first one still open is 3.
        QTest::newRow("retry skips the right ones") << 0 << marks("0220202222") << 3 << false;
        QTest::newRow("retry skips to the last") << 5 << marks("2222202220") << 9 << false;
        // Question 5 is still open but lies behind 6; the search only goes forward, so the test
        // ends and the number stays at 9.
        QTest::newRow("nothing left") << 6 << marks("2222202222") << 9 << true;
        QTest::newRow("past the last") << 9 << marks("0000000002") << 9 << true;
    }
    void nextQuestion() {
        QFETCH(int, qno);
        QFETCH(Marks, ques);
        QFETCH(int, next);
        QFETCH(bool, end);
        // The :: is needed: inside the class the slot's own name hides the free function.
        const NextQuestion n = ::nextQuestion(static_cast<int16_t>(qno), ques);
        QCOMPARE(n.qno, next);
        QCOMPARE(n.end, end);
    }

    void judging() {
        const Mondai q{2, 10, 20, 0, 0};
        QVERIFY(answerRight(q, {10, 20}, {10, 20}));
        QVERIFY(!answerRight(q, {10, 20}, {22, 20}));
        // 22:20 and 10:20 are twelve hours apart, so they match with the flag set; the next line's
        // minute 21 still fails.
        QVERIFY(answerRight(q, {22, 20}, {10, 20}, true)); // the half of the day not asked
        QVERIFY(!answerRight(q, {22, 21}, {10, 20}, true));
        // By ear the hands alone are judged.
        QVERIFY(handsJudged(QuestionKind::ByEar));
        QVERIFY(!digitsJudged(QuestionKind::ByEar));
        const Mondai byEar{6, 15, 15, 0, 0};
        QVERIFY(answerRight(byEar, {15, 15}, {1, 2}));
        QVERIFY(!answerRight(byEar, {3, 15}, {15, 15}));
        QCOMPARE(judgedMark(true), int8_t{2});
        QCOMPARE(judgedMark(false), int8_t{1});
    }

    void endChoice_data() {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("offered");
        QTest::newRow("some wrong") << 7 << 0;
        QTest::newRow("none right") << 0 << 0;
        QTest::newRow("all right") << 10 << 2;
    }
    void endChoice() {
        QFETCH(int, score);
        QFETCH(int, offered);
        const EndBuffer eb = offeredEndChoice(score);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(eb.rb[i], uint16_t(i == offered ? 1 : 0));
        // With no button set the offered choice is filled in; a choice already made, as in same
        // below, is kept.
        const EndBuffer none{};
        QCOMPARE(withEndChoice(none, score).rb[offered], uint16_t(1));
        const EndBuffer same{{0, 1, 0}};
        QCOMPARE(withEndChoice(same, score).rb[1], uint16_t(1));
        const EndBuffer retry{{1, 0, 0}};
        // Retrying the wrong ones is empty only at a full score of 10; the choice then becomes
        // New.
        QCOMPARE(nothingToRetry(retry, score), score == 10);
        const EndBuffer instead = newQuestionsInstead(retry);
        QCOMPARE(endChoiceOf(instead), EndChoice::New);
    }

    void restart_data() {
        QTest::addColumn<EndChoice>("choice");
        QTest::addColumn<Marks>("before");
        QTest::addColumn<Marks>("after");
        QTest::addColumn<int>("first");
        // The 1s at 2, 4 and 6 are cleared to 0, the 2s stay, and the first cleared question, 2,
        // is returned.
        QTest::newRow("wrong again")
            << EndChoice::RetryWrong << marks("2212121222") << marks("2202020222") << 2;
        QTest::newRow("same") << EndChoice::Same << marks("2212121222") << marks("0000000000") << 0;
        QTest::newRow("new") << EndChoice::New << marks("2222222222") << marks("0000000000") << 0;
    }
    void restart() {
        QFETCH(EndChoice, choice);
        QFETCH(Marks, before);
        QFETCH(Marks, after);
        QFETCH(int, first);
        // Rewrites before in place, so the comparison with after must follow this call.
        QCOMPARE(restartMarks(choice, before), first);
        QVERIFY(before == after);
    }

    void endChoiceOfTheRecord() {
        QCOMPARE(endChoiceOf(EndBuffer{{1, 0, 0}}), EndChoice::RetryWrong);
        QCOMPARE(endChoiceOf(EndBuffer{{0, 1, 0}}), EndChoice::Same);
        QCOMPARE(endChoiceOf(EndBuffer{{0, 0, 1}}), EndChoice::New);
    }

    void linkMode_data() {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("digitsMinute");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("same time") << false << 20 << true;
        QTest::newRow("other time") << false << 21 << false;
        QTest::newRow("buttons held") << true << 20 << false;
    }
    void linkMode() {
        QFETCH(bool, locked);
        QFETCH(int, digitsMinute);
        QFETCH(bool, allowed);
        // The hands stand at 10:20; linking needs the digits to show the same time and the buttons
        // not to be held.
        QCOMPARE(linkAllowed(locked, {10, 20}, {10, digitsMinute}), allowed);
    }
};

QTEST_GUILESS_MAIN(TestRules)
#include "test_rules.moc"
