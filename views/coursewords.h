// The grade-1 path's words that the window and the views need before the core has them.
// TODO(core): replace each by the core's function (core/reading.h's style argument, the
// core's score text, isGrade1Text, the by-ear question's spoken words); until then these
// stand in with the same behaviour.
#pragma once
#include "core/course.h"
#include "core/records.h"

#include <QString>

namespace coursewords {

// The hour part and the minutes of a time, read as `c` says: no half of the day and noon and
// midnight read じゅうにじ with anyHalfOfDay (on a twelve-hour clock), 30 read はん where
// readsHan(c). With the defaults, exactly core/reading.h's words.
QString hourPartReading(int hour, bool twentyFourHour, const CourseSettings& c);
QString minuteReading(int minute, const CourseSettings& c);
QString timeReading(int hour, int minute, bool twentyFourHour, const CourseSettings& c);

// What the program says for a by-ear question: its time on a twelve-hour clock.
QString spokenTime(const Mondai& q, const CourseSettings& c);

// The score box's text after a round of ten: today's words, or with grade-1 words
// 「10もんの うち 7もん できたね。」 and a kind word that grows with the score.
QString scoreText(int score, bool grade1Words);

// Whether `text` holds only what a grade-1 child reads: hiragana, katakana, digits, spaces and
// the program's punctuation.
bool isGrade1Text(const QString& text);

// The hour the twelve-hour read-out shows for `number` (0-11): 12 for noon and midnight when
// the half of the day is not asked.
inline int readoutShownHour(int number, bool twelveHour, bool anyHalfOfDay) {
    return twelveHour && anyHalfOfDay && number == 0 ? 12 : number;
}

} // namespace coursewords
