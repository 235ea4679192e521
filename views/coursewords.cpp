/*
 * Puts times and scores into the words the course settings ask for. timeReading() checks the
 * ranges and joins the hour and minute parts, each of which uses the course's wording or falls
 * back to the global function of the same name. spokenTime() sends a question's target time
 * through it.
 */
#include "views/coursewords.h"

#include "core/reading.h"
#include "core/wording.h"

namespace coursewords {

QString hourPartReading(int hour, bool twentyFourHour, const CourseSettings& c) {
    if (twentyFourHour || !c.anyHalfOfDay || hour < 0 || hour > 23)
        return ::hourPartReading(hour, twentyFourHour);
    // Hours 0 and 12 both leave 0 and are read as 12; 15 is read as 3.
    return ::hourReading(hour % 12 == 0 ? 12 : hour % 12);
}

QString minuteReading(int minute, const CourseSettings& c) {
    if (minute == 30 && readsHan(c)) return QStringLiteral("はん");
    return ::minuteReading(minute);
}

QString timeReading(int hour, int minute, bool twentyFourHour, const CourseSettings& c) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return {};
    QString s = hourPartReading(hour, twentyFourHour, c);
    // A full hour gets no minute part and no trailing space.
    if (minute != 0) s += QLatin1Char(' ') + minuteReading(minute, c);
    return s;
}

QString spokenTime(const Mondai& q, const CourseSettings& c) {
    const ClockTime t = targetTime(q);
    return timeReading(t.hour, t.minute, false, c);
}

QString scoreText(int score, bool grade1Words) {
    if (!grade1Words)
        return score == 10 ? QStringLiteral("おめでとう，ぜんもんせいかいです。")
                           : QStringLiteral("正かいは，%1もんでした。").arg(score);
    // Tested from the top, so 9 falls in the band from 7 and 3 gets the last words.
    const QString kind = score == 10  ? QStringLiteral("すごい！ ぜんぶ できたね。")
                         : score >= 7 ? QStringLiteral("よく できました！")
                         : score >= 4 ? QStringLiteral("その ちょうし！")
                                      : QStringLiteral("つぎは もっと できるよ。");
    return QStringLiteral("10もんの うち %1もん できたね。\n").arg(score) + kind;
}

bool isGrade1Text(const QString& text) {
    static const QString kMarks = QStringLiteral(" \n\u3000、。，．！？!?「」（）():・ー〜←→");
    // Goes by UTF-16 unit: one kanji or Latin letter fails the whole text, while an empty text
    // passes.
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        const bool hiragana = u >= 0x3041 && u <= 0x3096;
        // The half-width katakana of the button ﾃｽﾄ read as katakana.
        const bool katakana = (u >= 0x30A1 && u <= 0x30FA) || (u >= 0xFF66 && u <= 0xFF9F);
        const bool digit = (u >= '0' && u <= '9') || (u >= 0xFF10 && u <= 0xFF19);
        if (!hiragana && !katakana && !digit && !kMarks.contains(ch)) return false;
    }
    return true;
}

} // namespace coursewords
