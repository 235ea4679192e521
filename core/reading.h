// The time of day in words, in hiragana, as a child says it.
#pragma once
#include "core/course.h"

#include <QString>

// The hour 0-23 read as it stands: "れいじ", "よじ", "しちじ", "くじ", "じゅうよじ", ...
// Midnight and noon on a twelve-hour clock are "れいじ", as the read-out and the question texts
// write them 0時.
QString hourReading(int hour);

// The minutes 1-59: "いっぷん", "にふん", "さんぷん", "よんぷん", "じゅっぷん", ...; 0 has no
// word (a time on the hour is read by its hour alone).
QString minuteReading(int minute);

// "ごぜん じゅうじ" on a twelve-hour clock, "じゅうじ" on a 24-hour read-out: the time's words
// before its minutes.
QString hourPartReading(int hour, bool twentyFourHour = false);

// "ごぜん じゅうじ はっぷん". On a twelve-hour clock the half of the day comes first and the
// hour is read 0-11; on a 24-hour read-out the hour is read 0-23 with no half named.
QString timeReading(int hour, int minute, bool twentyFourHour = false);

// How a time is read beyond today's two ways (the twelve-hour clock with its half of the day,
// the 24-hour read-out).
struct ReadingStyle {
    bool twentyFourHour = false; // the hour 0-23 as it stands, no half of the day
    bool han = false;            // 30 minutes read 「はん」
    bool anyHalfOfDay = false; // the twelve-hour clock without ごぜん・ごご: noon is じゅうにじ
};
// The style the course's choices give, on a 24-hour read-out or not.
ReadingStyle readingStyle(const CourseSettings& c, bool twentyFourHour = false);

// The twelve-hour number of `hour` 0-23: 0-11, as the read-out and the question texts write
// it today; 12 for noon and midnight when the half of the day is not asked.
int twelveHourNumber(int hour, bool anyHalfOfDay);

// The same readings in a style; a default style reads as the functions above.
QString minuteReading(int minute, const ReadingStyle& style);
QString hourPartReading(int hour, const ReadingStyle& style);
QString timeReading(int hour, int minute, const ReadingStyle& style);
