// The rules of a test that need no window: time limit, judging, moving on, the score and the
// choice at the end.
#pragma once
#include "core/records.h"
#include "core/wording.h"

#include <array>
#include <cstdint>

// Ticks of 250 ms per question from the first time-limit entry that is set; 0 is no limit.
int16_t timeLimitTicks(const TrunsferBuffer& tb);

// Whether the hands or the digits are judged: the side that shows the given time is not.
bool handsJudged(QuestionKind k);
bool digitsJudged(QuestionKind k);

// The hands and the digits as 24-hour times, against the question's target.
bool answerRight(const Mondai& q, ClockTime hands, ClockTime digits);
// With `anyHalfOfDay` on a twelve-hour clock: a side twelve hours off the target is right.
bool answerRight(const Mondai& q, ClockTime hands, ClockTime digits, bool anyHalfOfDay);
// Whether `t` is the target of `q`, on a twelve-hour clock with `anyHalfOfDay`.
bool sameClockTime(const Mondai& q, ClockTime t, bool anyHalfOfDay);
// The mark a judged question gets.
int8_t judgedMark(bool right);

// The question after `qno`: the next one still open, skipping those answered right before a
// retry of the wrong ones. `end` when none is left; `qno` is then where the test stopped.
struct NextQuestion {
    int16_t qno;
    bool end;
};
NextQuestion nextQuestion(int16_t qno, const Marks& ques);

// Questions answered right.
int scoreOf(const Marks& ques);

// The end-of-test dialog: the choice offered for `score` (the wrong ones again, or new ones
// after a full score), a record with no choice taking the offered one, and whether the
// choice is the wrong ones again when there are none.
EndBuffer offeredEndChoice(int score);
EndBuffer withEndChoice(const EndBuffer& eb, int score);
bool nothingToRetry(const EndBuffer& eb, int score);
// After a choice of "nothing to retry": new questions are offered instead.
EndBuffer newQuestionsInstead(EndBuffer eb);

// What the chosen way on does to the marks; returns the first question to put. Only for
// new questions must the window draw a fresh set.
enum class EndChoice { RetryWrong, Same, New };
EndChoice endChoiceOf(const EndBuffer& eb);
int16_t restartMarks(EndChoice choice, Marks& ques);

// The linked mode may be switched on only while no question holds the buttons and the hands
// and the digits show the same time.
bool linkAllowed(bool buttonsLocked, ClockTime hands, ClockTime digits);
