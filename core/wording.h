// Wording a question and its target time, apart from the window.
#pragma once
#include "core/course.h"
#include "core/phrases.h"
#include "core/records.h"

#include <QString>

// The kinds whose target is a given time moved by the question's offset.
bool hasOffsetKind(QuestionKind k);

// A backward offset (a kind with an offset, its hour part negative) counts its minutes
// backwards too. Idempotent, so a question put again keeps its text and its target.
void applyOffsetSign(Mondai& q);

// The header and sentence of question number `qno` + 1.
QString questionText(int qno, const Mondai& q, const Phrases& p = Phrases{});
// The same; with `anyHalfOfDay` a time in words names no half of the day and noon is 12.
QString questionText(int qno, const Mondai& q, const Phrases& p, bool anyHalfOfDay);
// The question as the course words it: its phrases and its half of the day.
QString questionText(int qno, const Mondai& q, const CourseSettings& c);

// The phrases of the course: the grade-1 words or the program's texts.
Phrases phrasesFor(const CourseSettings& c);
// A number of minutes with its counter: "10分", or in the grade-1 words "10ぷん", "15ふん".
QString minutesWords(int minutes, const Phrases& p);

// What the program says for a question asked by ear: its time read as the course reads it
// ("ごご さんじ じゅうごふん", without the half of the day when it is not asked, 「はん」 when
// 30 minutes are read so); empty for the other kinds.
QString byEarWords(const Mondai& q, const CourseSettings& c);

struct ClockTime {
    int hour;   // 0-23
    int minute; // 0-59
    bool operator==(const ClockTime&) const = default;
};

// The base time plus the offset (with its sign applied), within one day.
ClockTime targetTime(const Mondai& q);
