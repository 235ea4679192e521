// Learning from a wrong answer: the right time in the question's words, and the well-known
// mistakes of reading a clock, named for the child.
#pragma once
#include "core/wording.h"

#include <QString>

// "こたえは ごご3時10分": the target time, with the half of the day and the twelve-hour number
// as the questions write them; a time on the hour has no minutes part.
QString answerText(const Mondai& q, const Phrases& p = Phrases{});
// The same; with `anyHalfOfDay` no half of the day, and noon and midnight 12.
QString answerText(const Mondai& q, const Phrases& p, bool anyHalfOfDay);
// As the course words it ("こたえは ごご 3じ10ぷん" in the grade-1 words).
QString answerText(const Mondai& q, const CourseSettings& c);

enum class Mistake {
    None,            // right, or wrong in no way that has a name
    HalfDay,         // the right clock time on the other half of the day
    HandsSwapped,    // the hour and minute hands read the other way round
    HourAhead,       // the hour one too many (the hour hand taken for the coming hour)
    HourBehind,      // the hour one too few
    MinuteAsNumeral, // the minute hand's numeral taken as its own value (on 2: 2, not 10 minutes)
    OffsetReversed,  // "…まえ" counted forward or "…ご" counted back
};

// The named mistake in one side's answer to question `q`.
Mistake mistakeIn(const Mondai& q, ClockTime answer);
// With `anyHalfOfDay` the answer is taken on a twelve-hour clock: twelve hours off is right,
// and HalfDay is never named.
Mistake mistakeIn(const Mondai& q, ClockTime answer, bool anyHalfOfDay);

// The named mistake of a judged answer: the hands are looked at first, then the digits, each
// only where it is judged and wrong.
Mistake mistakeOf(const Mondai& q, ClockTime hands, ClockTime digits);

// The same, with the side it was found on: the hands the child set, or the digits.
struct NamedMistake {
    Mistake kind = Mistake::None;
    bool inHands = false;
};
NamedMistake namedMistakeOf(const Mondai& q, ClockTime hands, ClockTime digits);
NamedMistake namedMistakeOf(const Mondai& q, ClockTime hands, ClockTime digits, bool anyHalfOfDay);

// A short friendly line for the child, broken where a narrow panel should break it; empty for
// None. It says what the child did: set the hands (`setHands`) or read them.
QString mistakeLine(Mistake m, bool setHands = false);
// The same; in the grade-1 words with `grade1` (kana only, 「あと」 for after).
QString mistakeLine(Mistake m, bool setHands, bool grade1);
