// Putting a question and wording it.
#include "core/wording.h"

#include "core/reading.h"

#include <cstdlib>

// The kinds that questionText words with offsetWords. A new offset kind must be added here as
// well, or applyOffsetSign passes it over.
bool hasOffsetKind(QuestionKind k) {
    return k == QuestionKind::OffsetFromHands || k == QuestionKind::OffsetFromDigits ||
           k == QuestionKind::OffsetFromNow;
}

void applyOffsetSign(Mondai& q) {
    // Gives the minutes the sign of the hours, so that targetTime can simply add both: dh -2 with
    // dm 30 becomes -30, 150 minutes back instead of 90. Taking abs first makes a second call
    // harmless.
    if (hasOffsetKind(kindOf(q)) && q.dh < 0) q.dm = static_cast<int16_t>(-std::abs(q.dm));
}

namespace {

// "[h 時間][m 分](まえ|ご)": parts that are zero are left out; only a negative hour part is
// before.
QString offsetWords(const Mondai& q, const Phrases& p) {
    QString s;
    if (q.dh != 0) s += QString::number(std::abs(q.dh)) + p.ji + p.kan;
    // The minutes may already be negative from applyOffsetSign; the direction is told once, by the
    // last word.
    if (q.dm != 0) s += minutesWords(std::abs(q.dm), p);
    s += q.dh < 0 ? p.mae : p.noti;
    return s;
}

} // namespace

Phrases phrasesFor(const CourseSettings& c) {
    return c.grade1Words ? grade1Phrases() : Phrases{};
}

QString minutesWords(int minutes, const Phrases& p) {
    const QString n = QString::number(minutes);
    if (!p.kanaCounters) return n + p.fun;
    // ぷん after 1, 3, 4, 6, 8 and the tens (いっぷん, じゅっぷん), ふん after 2, 5, 7, 9.
    switch (minutes % 10) {
    case 2:
    case 5:
    case 7:
    case 9:
        return n + QStringLiteral("ふん");
    default:
        return n + QStringLiteral("ぷん");
    }
}

QString questionText(int qno, const Mondai& q, const Phrases& p) {
    // Without course settings the half of the day is always named.
    return questionText(qno, q, p, false);
}

QString questionText(int qno, const Mondai& q, const CourseSettings& c) {
    return questionText(qno, q, phrasesFor(c), c.anyHalfOfDay);
}

QString byEarWords(const Mondai& q, const CourseSettings& c) {
    if (kindOf(q) != QuestionKind::ByEar) return {};
    const ClockTime t = targetTime(q);
    return timeReading(t.hour, t.minute, readingStyle(c));
}

QString questionText(int qno, const Mondai& q, const Phrases& p, bool anyHalfOfDay) {
    QString s = QStringLiteral("だい ") + QString::number(qno + 1) + QStringLiteral(" もん\n");
    switch (kindOf(q)) {
    case QuestionKind::HandsGiven:
        s += p.kurun + p.no + p.ji + p.koku + p.ni + p.moji + p.wo;
        break;
    case QuestionKind::DigitsGiven:
        s += p.moji + p.no + p.ji + p.koku + p.ni + p.kurun + p.wo;
        break;
    case QuestionKind::WordsGiven: {
        // Past the half hour the time is named as minutes to the next hour.
        const bool to = q.qm > 30;
        // The half of the day named is that of the hour counted to: 11:45 is 15 minutes before 12
        // and takes gogo, 23:45 gives 24, wrapped to 0, and takes gozen. Minute 30 itself still
        // counts as past the hour.
        int r = to ? q.qh + 1 : q.qh;
        if (r == 24) r = 0;
        if (!anyHalfOfDay) s += r < 12 ? p.gozen : p.gogo;
        s += QString::number(twelveHourNumber(r, anyHalfOfDay)) + p.ji;
        s += minutesWords(to ? 60 - q.qm : q.qm, p);
        s += to ? p.mae : p.sugi;
        s += p.ni + p.kurun + p.to + p.moji + p.wo;
        break;
    }
    case QuestionKind::OffsetFromHands:
    case QuestionKind::OffsetFromDigits: {
        // The clock named first gives the starting time, and the other one takes the answer.
        const bool hands = kindOf(q) == QuestionKind::OffsetFromHands;
        s += (hands ? p.kurun : p.moji) + p.kara + offsetWords(q, p);
        s += p.no + p.ji + p.koku + p.ni + (hands ? p.moji : p.kurun) + p.wo;
        break;
    }
    case QuestionKind::OffsetFromNow:
        s += p.ima + p.kara + offsetWords(q, p);
        s += p.no + p.ji + p.koku + p.ni + p.kurun + p.to + p.moji + p.wo;
        break;
    case QuestionKind::ByEar:
        // The time is kept out of the text; byEarWords supplies it.
        s += QStringLiteral("きいて，") + p.kurun + p.wo;
        break;
    }
    return s;
}

ClockTime targetTime(const Mondai& q) {
    // dh and dm are added for every kind, so a question without an offset needs both at 0 to give
    // qh:qm.
    int t = (q.qh * 60 + q.qm + q.dh * 60 + q.dm) % 1440;
    // The remainder keeps the sign of a negative sum: 0:10 with dh -1 gives -50, then 1390, which
    // is 23:10. One added day is enough, as the remainder is above -1440.
    if (t < 0) t += 1440;
    return {t / 60, t % 60};
}
