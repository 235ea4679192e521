// The time of day in words, in hiragana, as a child says it.
#pragma once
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
