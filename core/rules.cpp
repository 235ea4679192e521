// The rules of a test that need no window.
#include "core/rules.h"

#include <algorithm>

// Judges the answers of a ten-question test, finds the next question to put and decides how the
// test goes on after its end. The mark array links the steps: 0 is an open question, 1 a wrong one
// and 2 a right one. judgedMark supplies the marks, nextQuestion and scoreOf read them, and
// restartMarks reopens some or all of them. No function keeps state between calls.
int16_t timeLimitTicks(const TrunsferBuffer& tb) {
    static constexpr int16_t ticks[6] = {0, 20, 40, 80, 120, 240};
    for (int s = 0; s < 6; ++s)
        if (tb.sec[s] == 1) return ticks[s];
    return 0;
}

bool handsJudged(QuestionKind k) {
    return k != QuestionKind::HandsGiven && k != QuestionKind::OffsetFromHands;
}
bool digitsJudged(QuestionKind k) {
    // By ear the child sets the hands alone; the digits stay locked.
    return k != QuestionKind::DigitsGiven && k != QuestionKind::OffsetFromDigits &&
           k != QuestionKind::ByEar;
}

bool sameClockTime(const Mondai& q, ClockTime t, bool anyHalfOfDay) {
    const ClockTime target = targetTime(q);
    if (!anyHalfOfDay) return t == target;
    // Hours are compared modulo 12, so 15:15 matches 3:15 and 0:00 matches 12:00.
    return t.hour % 12 == target.hour % 12 && t.minute == target.minute;
}

bool answerRight(const Mondai& q, ClockTime hands, ClockTime digits) {
    return answerRight(q, hands, digits, false);
}

bool answerRight(const Mondai& q, ClockTime hands, ClockTime digits, bool anyHalfOfDay) {
    if (handsJudged(kindOf(q)) && !sameClockTime(q, hands, anyHalfOfDay)) return false;
    if (digitsJudged(kindOf(q)) && !sameClockTime(q, digits, anyHalfOfDay)) return false;
    return true;
}

int8_t judgedMark(bool right) {
    return right ? 2 : 1;
}

NextQuestion nextQuestion(int16_t qno, const Marks& ques) {
    ++qno;
    // The bound is tested first, so index 10 is never read. From 3, with mark 4 at 2 and mark 5 at
    // 0, the result is 5; the search never wraps back to earlier open questions.
    if (qno > 9 || ques[qno] != 0) {
        qno = std::min<int16_t>(qno, 9);
        while (qno < 9 && ques[qno] != 0)
            ++qno;
        if (ques[qno] != 0) return {qno, true};
    }
    return {qno, false};
}

int scoreOf(const Marks& ques) {
    return static_cast<int>(std::count(ques.begin(), ques.end(), int8_t{2}));
}

EndBuffer offeredEndChoice(int score) {
    EndBuffer eb{};
    eb.rb[score == 10 ? 2 : 0] = 1;
    return eb;
}

EndBuffer withEndChoice(const EndBuffer& eb, int score) {
    if (eb.rb[0] != 1 && eb.rb[1] != 1 && eb.rb[2] != 1) return offeredEndChoice(score);
    return eb;
}

bool nothingToRetry(const EndBuffer& eb, int score) {
    return eb.rb[0] == 1 && score == 10;
}

EndBuffer newQuestionsInstead(EndBuffer eb) {
    eb.rb[0] = 0;
    eb.rb[2] = 1;
    return eb;
}

EndChoice endChoiceOf(const EndBuffer& eb) {
    // The order decides when several entries are 1: rb[0] wins over rb[1], and New is also the
    // result when none is set.
    if (eb.rb[0] == 1) return EndChoice::RetryWrong;
    return eb.rb[1] == 1 ? EndChoice::Same : EndChoice::New;
}

int16_t restartMarks(EndChoice choice, Marks& ques) {
    if (choice == EndChoice::RetryWrong) {
        // Only the wrong questions again, under their own numbers.
        for (int8_t& m : ques)
            if (m == 1) m = 0;
        // With no open mark left this is the array's size, one past the last question, so the
        // caller must check the range before indexing.
        return static_cast<int16_t>(std::find(ques.begin(), ques.end(), int8_t{0}) - ques.begin());
    }
    ques.fill(0);
    return 0;
}

bool linkAllowed(bool buttonsLocked, ClockTime hands, ClockTime digits) {
    return !buttonsLocked && hands == digits;
}
