// The rules of a test that need no window: time limit, what is judged, the score.
#pragma once
#include "app/KurunWindow.h"
#include "quiz/wording.h"

#include <array>
#include <cstdint>

// Ticks of 250 ms per question from the first time-limit entry that is set; 0 is no limit.
int16_t timeLimitTicks(const KurunWindow::TrunsferBuffer& tb);

// Whether the hands or the digits are judged: the side that shows the given time is not.
bool handsJudged(int type);
bool digitsJudged(int type);

// The hands and the digits as 24-hour times, against the question's target.
bool answerRight(const KurunWindow::Mondai& q, ClockTime hands, ClockTime digits);

// Questions answered right.
int scoreOf(const std::array<int8_t, 10>& ques);
