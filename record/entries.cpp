/*
 * Builds the entry of a judged answer and converts its values to and from the texts used for
 * showing and storing them. judgedEntry works out the target, the mistake and the seconds;
 * newTestNumber and testLabel share one layout of the test's number, so a change to one needs the
 * other. Nothing here touches a file. The only state that changes between calls is the last label
 * of testLabel, kept per thread.
 */
#include "record/entries.h"

#include <QSet>
#include <array>

AnswerEntry judgedEntry(const Mondai& q, int qno, ClockTime hands, ClockTime digits,
                        Outcome outcome, const QDateTime& put, const QDateTime& judged) {
    return judgedEntry(q, qno, hands, digits, outcome,
                       outcome == Outcome::Wrong ? mistakeOf(q, hands, digits) : Mistake::None,
                       put, judged);
}

AnswerEntry judgedEntry(const Mondai& q, int qno, ClockTime hands, ClockTime digits,
                        Outcome outcome, Mistake mistake, const QDateTime& put,
                        const QDateTime& judged) {
    AnswerEntry e;
    e.at = judged;
    e.question = qno + 1;
    e.put = q;
    e.target = targetTime(q);
    e.hands = hands;
    e.digits = digits;
    e.outcome = outcome;
    // Checked here as well, because a caller with a mistake of its own comes straight to this
    // overload.
    e.mistake = outcome == Outcome::Wrong ? mistake : Mistake::None;
    // A clock set back between the two moments would give a negative time, so it is held at 0: put
    // at 10:00:50 and judged at 10:00:20 gives 0. An invalid `put` gives 0 too.
    e.seconds = put.isValid() ? static_cast<int>(std::max<qint64>(0, put.secsTo(judged))) : 0;
    return e;
}

qint64 newTestNumber(const QDateTime& start, quint32 random) {
    // The start sits above the low 16 bits and the random part fills them, so dividing by 65536
    // gives the start back. Start 1800000000 with random part 0x3F9A makes 117964800016282.
    // Holding the start to at least 1 keeps the number above 0.
    return std::max<qint64>(start.toSecsSinceEpoch(), 1) * 65536 + (random & 0xFFFF);
}

QString testLabel(qint64 test) {
    // A test's rows come together: its label is worked out once (local time costs microseconds).
    thread_local qint64 lastTest = 0;
    thread_local QString lastLabel;
    // lastTest begins at 0 with an empty label, so a test numbered 0 must not count as already
    // worked out.
    if (test == lastTest && test != 0) return lastLabel;
    // Older files counted their tests 1, 2, 3; a number whose start is before this numbering
    // began, or too far ahead to be a date, is shown as it is.
    constexpr qint64 kFirstStart = 1735689600; // 2025-01-01
    constexpr qint64 kLastStart = 253402300799; // 9999-12-31
    // The division drops the random part. An older count such as 3 gives 0, which is below
    // kFirstStart, and is shown as "3".
    if (test / 65536 >= kFirstStart && test / 65536 <= kLastStart) {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(test / 65536);
        // The random part is padded to four hex digits, so 42 ends the label as 002A.
        lastLabel = start.toString(QStringLiteral("yyyyMMdd-HHmmss-")) +
                    QStringLiteral("%1").arg(test % 65536, 4, 16, QLatin1Char('0')).toUpper();
    } else {
        lastLabel = QString::number(test);
    }
    lastTest = test;
    return lastLabel;
}

Round roundAfter(EndChoice choice) {
    switch (choice) {
    case EndChoice::RetryWrong:
        return Round::RetryWrong;
    case EndChoice::Same:
        return Round::Same;
    case EndChoice::New:
        break;
    }
    return Round::First;
}

QString kindName(int kind) {
    // The kind's number is the index, so the order of the names matters. A number outside the
    // table is shown as digits, 7 as "7".
    static const std::array<QString, kKinds> names{QStringLiteral("はりの時刻→すうじ"),
                                                   QStringLiteral("すうじの時刻→はり"),
                                                   QStringLiteral("何分前・過ぎの時刻→両方"),
                                                   QStringLiteral("はりより前・後の時刻→すうじ"),
                                                   QStringLiteral("すうじより前・後の時刻→はり"),
                                                   QStringLiteral("今より前・後の時刻→両方"),
                                                   QStringLiteral("きいて あわせる")};
    return kind >= 0 && kind < kKinds ? names[kind] : QString::number(kind);
}

QString levelName(Level l) {
    // Units leaves the switch and shares the last return with a value outside the enum, such as
    // one cast from an unknown number. The other switches here end the same way.
    switch (l) {
    case Level::WholeHours:
        return QStringLiteral("ちょうど");
    case Level::HalfHours:
        return QStringLiteral("はん");
    case Level::Units:
        break;
    }
    return QStringLiteral("単位時間");
}

// RecordFile stores the enum's own number, which need not follow this order, so levels are to be
// compared by rank.
int levelRank(Level l) {
    switch (l) {
    case Level::WholeHours:
        return 0;
    case Level::HalfHours:
        return 1;
    case Level::Units:
        break;
    }
    return 2;
}

Level levelOfRank(int rank) {
    // Ranks outside 0 to 2 go to the nearest end: -1 gives WholeHours, 5 gives Units.
    return rank <= 0 ? Level::WholeHours : rank == 1 ? Level::HalfHours : Level::Units;
}

QString outcomeName(Outcome o) {
    switch (o) {
    case Outcome::Right:
        return QStringLiteral("正解");
    case Outcome::TimedOut:
        return QStringLiteral("時間切れ");
    case Outcome::Wrong:
        break;
    }
    return QStringLiteral("まちがい");
}

QString mistakeName(Mistake m) {
    switch (m) {
    case Mistake::HalfDay:
        return QStringLiteral("午前と午後");
    case Mistake::HandsSwapped:
        return QStringLiteral("長いはりと短いはり");
    case Mistake::HourAhead:
        return QStringLiteral("時が一つ先");
    case Mistake::HourBehind:
        return QStringLiteral("時が一つ前");
    case Mistake::MinuteAsNumeral:
        return QStringLiteral("分を文字盤の数字で");
    case Mistake::OffsetReversed:
        return QStringLiteral("前と後を逆に");
    case Mistake::None:
        break;
    }
    return {};
}

namespace {
// The position is the enum's value, and RecordFile writes these texts into its rows. Rewording one
// would make mistakeFromKey answer None for rows already written.
const std::array<QString, kMistakes> kMistakeKeys{QString(),
                                                  QStringLiteral("half-day"),
                                                  QStringLiteral("hands-swapped"),
                                                  QStringLiteral("hour-ahead"),
                                                  QStringLiteral("hour-behind"),
                                                  QStringLiteral("minute-as-numeral"),
                                                  QStringLiteral("offset-reversed")};
} // namespace

QString mistakeKey(Mistake m) {
    return kMistakeKeys[static_cast<int>(m)];
}

Mistake mistakeFromKey(const QString& key) {
    // Starts at 1 because the empty key at 0 belongs to None, which is the answer for no match
    // anyway.
    for (int i = 1; i < kMistakes; ++i)
        if (kMistakeKeys[i] == key) return static_cast<Mistake>(i);
    return Mistake::None;
}

QString roundName(Round r) {
    switch (r) {
    case Round::RetryWrong:
        return QStringLiteral("まちがいをもう一度");
    case Round::Same:
        return QStringLiteral("同じ問題をもう一度");
    case Round::First:
        break;
    }
    return QStringLiteral("1回目");
}

QString clockText(ClockTime t) {
    // Both parts are padded to two digits, so these texts sort in the order of the times.
    return QStringLiteral("%1:%2")
        .arg(t.hour, 2, 10, QLatin1Char('0'))
        .arg(t.minute, 2, 10, QLatin1Char('0'));
}

ClockTime fromClockText(const QString& s) {
    const QStringList parts = s.split(QLatin1Char(':'));
    if (parts.size() != 2) return {0, 0};
    const int h = parts[0].toInt(), m = parts[1].toInt();
    // One part out of range drops the whole time: 24:10 gives 0:00, not 0:10. Padding is not
    // required, so "7:5" is read as 07:05.
    if (h < 0 || h > 23 || m < 0 || m > 59) return {0, 0};
    return {h, m};
}

QStringList classNames(const QString& typed) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& line : typed.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return of a CR LF line end, and comes before the
        // comparison, so "Aki" and " Aki" count as one name.
        const QString name = line.trimmed();
        if (name.isEmpty() || seen.contains(name)) continue;
        // The set only answers whether a name was seen; the list keeps the typed order, with a
        // repeated name at its first place.
        seen.insert(name);
        out << name;
    }
    return out;
}
