/*
 * Compares a child's time with a question's target, names the error and words both the right
 * answer and a hint. Times are compared in minutes round a day of 1440, or of 720 when the half of
 * the day does not count. Questions come in without their offset sign applied; asPut does that on
 * a copy before a target is worked out. namedMistakeOf picks the side, mistakeIn names its error,
 * and mistakeLine turns kind and side into text.
 */
#include "core/mistakes.h"

#include "core/reading.h"
#include "core/rules.h"

namespace {

int minutesOfDay(ClockTime t) {
    return t.hour * 60 + t.minute;
}

ClockTime fromMinutes(int t) {
    t %= 1440;
    // The remainder of a negative number is negative in C++: -30 stays -30 and becomes 1410, which
    // is 23:30.
    if (t < 0) t += 1440;
    return {t / 60, t % 60};
}

// The question as it is put: a backward offset counts its minutes backwards too.
Mondai asPut(Mondai q) {
    applyOffsetSign(q);
    return q;
}

// The offset counted the other way from the same base.
ClockTime reversedTarget(const Mondai& q) {
    // Takes q without the sign applied, as asPut is called here. From 3:00 with 1 hour 10 minutes
    // after, the target is 4:10 and this gives 180 - 70 = 110, or 1:50.
    const Mondai r = asPut(q);
    return fromMinutes(r.qh * 60 + r.qm - r.dh * 60 - r.dm);
}

// With a zero offset both directions give the same time, so there is nothing to reverse.
bool hasOffset(const Mondai& q) {
    return hasOffsetKind(kindOf(q)) && (q.dh != 0 || q.dm != 0);
}

// The hands read the other way round: the minute hand's numeral as the hour, and the place of
// the hour hand (its numeral, or the minute mark under it) as the minutes.
bool swapped(ClockTime t, ClockTime a) {
    // A minute hand between two numerals may be read as either. For 4:38 these are 7 and 8, and
    // the hour hand gives minute 20 or, with its drift of 38 / 12 = 3, 23; so 7:20 and 8:23 both
    // count as swapped. The % 12 makes the top numeral 0, to match a.hour % 12.
    const int minuteNumeralBefore = (t.minute / 5) % 12;
    const int minuteNumeralAfter = ((t.minute + 4) / 5) % 12;
    const int hourNumeralMinute = (t.hour % 12) * 5;
    const int hourHandMinute = hourNumeralMinute + t.minute / 12;
    const int h = a.hour % 12;
    return (h == minuteNumeralBefore || h == minuteNumeralAfter) &&
           (a.minute == hourNumeralMinute || a.minute == hourHandMinute);
}

} // namespace

QString answerText(const Mondai& q, const Phrases& p) {
    return answerText(q, p, false);
}

QString answerText(const Mondai& q, const CourseSettings& c) {
    return answerText(q, phrasesFor(c), c.anyHalfOfDay);
}

QString answerText(const Mondai& q, const Phrases& p, bool anyHalfOfDay) {
    const ClockTime t = targetTime(asPut(q));
    QString s = QStringLiteral("こたえは ");
    if (!anyHalfOfDay) s += t.hour < 12 ? p.gozen : p.gogo;
    s += QString::number(twelveHourNumber(t.hour, anyHalfOfDay)) + p.ji;
    if (t.minute != 0) s += minutesWords(t.minute, p);
    return s;
}

Mistake mistakeIn(const Mondai& q, ClockTime a) {
    return mistakeIn(q, a, false);
}

Mistake mistakeIn(const Mondai& q, ClockTime a, bool anyHalfOfDay) {
    // Without the half of the day, times twelve hours apart are one time on the face.
    const int day = anyHalfOfDay ? 720 : 1440;
    auto apart = [day](ClockTime x, ClockTime y) {
        // How far x is ahead of y, 0 to day - 1. One hour behind therefore shows as day - 60.
        return ((minutesOfDay(x) - minutesOfDay(y)) % day + day) % day;
    };
    const ClockTime t = targetTime(asPut(q));
    const int diff = apart(a, t);
    if (diff == 0) return Mistake::None;
    // Must come before the fixed differences: half an hour after 3:00 is 3:30, counted back 2:30,
    // and that would otherwise be named HourBehind.
    if (hasOffset(q) && apart(a, reversedTarget(q)) == 0) return Mistake::OffsetReversed;
    if (diff == 720) return Mistake::HalfDay;
    if (diff == 60) return Mistake::HourAhead;
    if (diff == day - 60) return Mistake::HourBehind;
    const bool sameHour = anyHalfOfDay ? a.hour % 12 == t.hour % 12 : a.hour == t.hour;
    // The numeral read as minutes: for 3:10 the answer 3:02, as 10 / 5 = 2.
    if (sameHour && t.minute >= 5 && a.minute == t.minute / 5) return Mistake::MinuteAsNumeral;
    // The opposite slip, a minute mark read as a numeral: for 3:02 the answer 3:10. The limit of
    // 11 keeps the product at 55 or less.
    if (sameHour && t.minute >= 1 && t.minute <= 11 && a.minute == t.minute * 5)
        return Mistake::MinuteAsNumeral;
    if (swapped(t, a)) return Mistake::HandsSwapped;
    // None also stands for a wrong answer without a name, so it does not tell a caller that the
    // answer was right.
    return Mistake::None;
}

NamedMistake namedMistakeOf(const Mondai& q, ClockTime hands, ClockTime digits) {
    return namedMistakeOf(q, hands, digits, false);
}

NamedMistake namedMistakeOf(const Mondai& q, ClockTime hands, ClockTime digits, bool anyHalfOfDay) {
    const Mondai put = asPut(q);
    auto wrong = [&](ClockTime a) { return !sameClockTime(put, a, anyHalfOfDay); };
    if (handsJudged(kindOf(q)) && wrong(hands)) {
        // Passes q, not put, because mistakeIn applies the sign itself. A wrong hands answer
        // without a name falls through, so that the digits may still supply one.
        const Mistake m = mistakeIn(q, hands, anyHalfOfDay);
        if (m != Mistake::None) return {m, true};
    }
    if (digitsJudged(kindOf(q)) && wrong(digits))
        return {mistakeIn(q, digits, anyHalfOfDay), false};
    return {};
}

Mistake mistakeOf(const Mondai& q, ClockTime hands, ClockTime digits) {
    return namedMistakeOf(q, hands, digits).kind;
}

QString mistakeLine(Mistake m, bool setHands) {
    return mistakeLine(m, setHands, false);
}

QString mistakeLine(Mistake m, bool setHands, bool grade1) {
    // The lines are kana but for 時間, 分 and 「ご」, which the grade-1 words write their way.
    if (grade1) {
        switch (m) {
        case Mistake::HourAhead:
            return QStringLiteral(
                "1じかん おおいよ。みじかい はりは，\nまだ つぎの すうじの てまえだね。");
        case Mistake::HourBehind:
            return QStringLiteral("1じかん すくないよ。\nみじかい はりが すぎた すうじだよ。");
        case Mistake::MinuteAsNumeral:
            return QStringLiteral("ながい はりは，\nすうじ 1つで 5ふんだよ。");
        case Mistake::OffsetReversed:
            return QStringLiteral("「まえ」は じかんを もどす，\n「あと」は すすめるんだよ。");
        default:
            // HalfDay and HandsSwapped go on to the switch below, their lines being the same in
            // both wordings.
            break;
        }
    }
    switch (m) {
    case Mistake::HalfDay:
        return QStringLiteral("ごぜんと ごごが，ぎゃくだったね。");
    case Mistake::HandsSwapped:
        return setHands ? QStringLiteral("ながい はりと みじかい はりを，\nとりかえて あわせたね。")
                        : QStringLiteral("ながい はりと みじかい はりを，\nとりかえて よんだね。");
    case Mistake::HourAhead:
        return QStringLiteral(
            "1時間 おおいよ。みじかい はりは，\nまだ つぎの すうじの てまえだね。");
    case Mistake::HourBehind:
        return QStringLiteral("1時間 すくないよ。\nみじかい はりが すぎた すうじだよ。");
    case Mistake::MinuteAsNumeral:
        return QStringLiteral("ながい はりは，\nすうじ 1つで 5分だよ。");
    case Mistake::OffsetReversed:
        return QStringLiteral("「まえ」は じかんを もどす，\n「ご」は すすめるんだよ。");
    case Mistake::None:
        break;
    }
    return {};
}
