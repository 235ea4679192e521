/*
 * Puts a time of day into hiragana by joining entries of fixed tables. The overloads with a bool
 * wrap it in a ReadingStyle whose other choices are off, and those with a style do the work: the
 * time is the hour's part, then a space and the minutes if there are any. An hour or minute out of
 * range gives an empty string, and nothing is kept between calls.
 */
#include "core/reading.h"

namespace {

// Indexed by the hour itself, so the order must stay; hourReading adds the じ.
const char* const kHours[24] = {"れい",     "いち",         "に",         "さん",        "よ",
                                "ご",       "ろく",         "しち",       "はち",        "く",
                                "じゅう",   "じゅういち",   "じゅうに",   "じゅうさん",  "じゅうよ",
                                "じゅうご", "じゅうろく",   "じゅうしち", "じゅうはち",  "じゅうく",
                                "にじゅう", "にじゅういち", "にじゅうに", "にじゅうさん"};

// The ones place with its counter; 分 sounds ふん or ぷん after it.
const char* const kOnes[10] = {"",       "いっぷん", "にふん",   "さんぷん", "よんぷん",
                               "ごふん", "ろっぷん", "ななふん", "はっぷん", "きゅうふん"};
// The tens before a ones digit, and the whole tens (じゅう shortens to じゅっ before ぷん).
const char* const kTens[6] = {"", "じゅう", "にじゅう", "さんじゅう", "よんじゅう", "ごじゅう"};
const char* const kWholeTens[6] = {
    "", "じゅっぷん", "にじゅっぷん", "さんじゅっぷん", "よんじゅっぷん", "ごじゅっぷん"};

} // namespace

QString hourReading(int hour) {
    if (hour < 0 || hour > 23) return {};
    return QString::fromUtf8(kHours[hour]) + QStringLiteral("じ");
}

QString minuteReading(int minute) {
    if (minute <= 0 || minute > 59) return {};
    // 38 splits into 3 and 8 and reads さんじゅう with はっぷん; 30 has no ones and takes its whole word
    // from kWholeTens.
    const int tens = minute / 10, ones = minute % 10;
    if (ones == 0) return QString::fromUtf8(kWholeTens[tens]);
    return QString::fromUtf8(kTens[tens]) + QString::fromUtf8(kOnes[ones]);
}

QString hourPartReading(int hour, bool twentyFourHour) {
    return hourPartReading(hour, ReadingStyle{twentyFourHour});
}

QString timeReading(int hour, int minute, bool twentyFourHour) {
    return timeReading(hour, minute, ReadingStyle{twentyFourHour});
}

ReadingStyle readingStyle(const CourseSettings& c, bool twentyFourHour) {
    // The values go in by position, so they must follow the order of the fields in ReadingStyle.
    return {twentyFourHour, readsHan(c), c.anyHalfOfDay};
}

int twelveHourNumber(int hour, bool anyHalfOfDay) {
    // The second remainder keeps a negative hour in range: -1 gives 11.
    const int h = ((hour % 12) + 12) % 12;
    return h == 0 && anyHalfOfDay ? 12 : h;
}

QString minuteReading(int minute, const ReadingStyle& style) {
    if (minute == 30 && style.han) return QStringLiteral("はん");
    return minuteReading(minute);
}

QString hourPartReading(int hour, const ReadingStyle& style) {
    if (hour < 0 || hour > 23) return {};
    // Tested first, so a 24-hour read-out reads 12 to 23 as they stand even when the half of the
    // day is not asked.
    if (style.twentyFourHour) return hourReading(hour);
    if (style.anyHalfOfDay) return hourReading(twelveHourNumber(hour, true));
    return (hour < 12 ? QStringLiteral("ごぜん ") : QStringLiteral("ごご ")) +
           hourReading(hour % 12);
}

QString timeReading(int hour, int minute, const ReadingStyle& style) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return {};
    QString s = hourPartReading(hour, style);
    if (minute != 0) s += QLatin1Char(' ') + minuteReading(minute, style);
    return s;
}
