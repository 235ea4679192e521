// The right answer in the question's words, and which well-known mistake a wrong answer is.
#include "core/mistakes.h"
#include "core/rules.h"

#include <QTest>

// Checks, table by table, how a question's right answer is worded and which named mistake a wrong
// answer counts as. One group gives mistakeIn a single answer, another gives both the hands and
// the digits and lets the question's type decide which is judged, and the last looks at the lines
// shown to the child. The questions are built by q, and the expected times follow from the base
// time plus a signed offset, wrapped at midnight. The two declarations let the types serve as
// columns of the test tables.
Q_DECLARE_METATYPE(Mondai)
Q_DECLARE_METATYPE(Mistake)

namespace {
// Takes the type, the base time and the offset. The sign of dh gives the direction for the whole
// offset: -2 and 15 mean two hours and fifteen minutes back. The casts are needed because braces
// refuse to narrow an int silently.
Mondai q(int type, int qh, int qm, int dh = 0, int dm = 0) {
    return Mondai{static_cast<int16_t>(type), static_cast<int16_t>(qh), static_cast<int16_t>(qm),
                  static_cast<int16_t>(dh), static_cast<int16_t>(dm)};
}
} // namespace

class TestMistakes : public QObject {
    Q_OBJECT
private slots:
    void answerInTheQuestionsWords_data() {
        QTest::addColumn<Mondai>("question");
        QTest::addColumn<QString>("text");
        QTest::newRow("read the hands, 15:10")
            << q(0, 15, 10) << QStringLiteral("こたえは ごご3時10分");
        QTest::newRow("set the hands, 3:10")
            << q(1, 3, 10) << QStringLiteral("こたえは ごぜん3時10分");
        // With zero minutes the text ends at the hour, without a 分 part.
        QTest::newRow("on the hour") << q(1, 9, 0) << QStringLiteral("こたえは ごぜん9時");
        // Each half of the day counts its hours from 0, so 12:05 reads as 0時5分 of ごご and not as
        // 12時.
        QTest::newRow("noon") << q(0, 12, 5) << QStringLiteral("こたえは ごご0時5分");
        QTest::newRow("midnight") << q(0, 0, 40) << QStringLiteral("こたえは ごぜん0時40分");
        QTest::newRow("minutes to the hour, 15:40")
            << q(2, 15, 40) << QStringLiteral("こたえは ごご3時40分");
        // 0:10 less 2:15 falls before midnight and wraps to 21:55, so the half of the day changes
        // along with the hour.
        QTest::newRow("2 h 15 min before 0:10")
            << q(3, 0, 10, -2, 15) << QStringLiteral("こたえは ごご9時55分");
        // 23:50 plus 1:15 makes 25:05, which wraps to 1:05 in the morning.
        QTest::newRow("1 h 15 min after 23:50")
            << q(4, 23, 50, 1, 15) << QStringLiteral("こたえは ごぜん1時5分");
        QTest::newRow("45 min after now 11:30")
            << q(5, 11, 30, 0, 45) << QStringLiteral("こたえは ごご0時15分");
    }
    void answerInTheQuestionsWords() {
        QFETCH(Mondai, question);
        QFETCH(QString, text);
        QCOMPARE(answerText(question), text);
    }

    // One side's answer against the target; rows name the mistake a teacher would name.
    void kindOfMistake_data() {
        // The question carries the target; hour and minute are what the child answered.
        QTest::addColumn<Mondai>("question");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<Mistake>("kind");
        // 午前 and 午後 mixed up.
        QTest::newRow("p.m. set as a.m.") << q(1, 15, 20) << 3 << 20 << Mistake::HalfDay;
        QTest::newRow("a.m. set as p.m.") << q(0, 9, 5) << 21 << 5 << Mistake::HalfDay;
        // The two ends of the halves: 0:00 and 12:00 are twelve hours apart like any other such
        // pair.
        QTest::newRow("midnight as noon") << q(1, 0, 0) << 12 << 0 << Mistake::HalfDay;
        // The hands swapped: at 3:10 the minute hand is on 2, the hour hand just past 3.
        QTest::newRow("3:10 read as 2:15") << q(0, 3, 10) << 2 << 15 << Mistake::HandsSwapped;
        // The swapped hour is the numeral under the minute hand, 10 / 5 = 2, and the swapped
        // minute is the hour numeral times five, 3 * 5 = 15. The target is 15:10 and the answer
        // 2:15, so the half of the day does not matter here.
        QTest::newRow("3:10 read as 14:15") << q(0, 15, 10) << 2 << 15 << Mistake::HandsSwapped;
        QTest::newRow("8:30 read as 6:40") << q(1, 8, 30) << 6 << 40 << Mistake::HandsSwapped;
        // At the full hour the minute hand is on 12, which reads as hour 0, and the hour hand on 5
        // gives 25 minutes.
        QTest::newRow("5:00 read as 0:25") << q(0, 5, 0) << 0 << 25 << Mistake::HandsSwapped;
        // The swap can leave the hour as it was: 47 / 5 gives 9, and 9 * 5 gives 45. The small
        // difference in minutes still has to be named.
        QTest::newRow("9:47 read as 9:45") << q(0, 9, 47) << 9 << 45 << Mistake::HandsSwapped;
        // The hour one off near the hour.
        QTest::newRow("2:50 read as 3:50") << q(0, 2, 50) << 3 << 50 << Mistake::HourAhead;
        // One hour ahead is counted around midnight: 23 + 1 becomes 0.
        QTest::newRow("23:55 read as 0:55") << q(0, 23, 55) << 0 << 55 << Mistake::HourAhead;
        QTest::newRow("3:05 read as 2:05") << q(1, 3, 5) << 2 << 5 << Mistake::HourBehind;
        QTest::newRow("0:10 read as 23:10") << q(1, 0, 10) << 23 << 10 << Mistake::HourBehind;
        // The minute hand's numeral taken as its own value, both ways.
        QTest::newRow("3:10 read as 3:02") << q(0, 3, 10) << 3 << 2 << Mistake::MinuteAsNumeral;
        // The minute hand is on numeral 9, as 45 / 5 = 9, and the child took 9 for the minutes.
        QTest::newRow("4:45 read as 4:09") << q(0, 4, 45) << 4 << 9 << Mistake::MinuteAsNumeral;
        // The other direction: minute 2 was set at numeral 2, which stands for 2 * 5 = 10 minutes.
        QTest::newRow("3:02 set as 3:10") << q(1, 3, 2) << 3 << 10 << Mistake::MinuteAsNumeral;
        QTest::newRow("7:11 set as 7:55") << q(1, 7, 11) << 7 << 55 << Mistake::MinuteAsNumeral;
        // The offset the other way.
        QTest::newRow("2 h before, counted after")
            << q(3, 10, 0, -2, 0) << 12 << 0 << Mistake::OffsetReversed;
        // The target is 0:10 - 1:15 = 22:55; adding the offset instead gives 1:25. The base time,
        // not the target, is where the reversal starts.
        QTest::newRow("1 h 15 min before 0:10, counted after")
            << q(4, 0, 10, -1, 15) << 1 << 25 << Mistake::OffsetReversed;
        QTest::newRow("45 min after 8:30, counted before")
            << q(5, 8, 30, 0, 45) << 7 << 45 << Mistake::OffsetReversed;
        // Forward gives 2:00 on the next day, backward 20:00.
        QTest::newRow("3 h after 23:00, counted before")
            << q(4, 23, 0, 3, 0) << 20 << 0 << Mistake::OffsetReversed;
        // Nothing with a name.
        QTest::newRow("right") << q(0, 3, 10) << 3 << 10 << Mistake::None;
        QTest::newRow("one minute off") << q(0, 3, 10) << 3 << 11 << Mistake::None;
        QTest::newRow("far off") << q(1, 3, 10) << 7 << 37 << Mistake::None;
        // The target is 10:30. Forgetting the offset is neither the reversed offset, which would
        // be 9:30, nor another named mistake.
        QTest::newRow("an offset question answered with its base")
            << q(3, 10, 0, 0, 30) << 10 << 0 << Mistake::None;
        // With a zero offset, forward and backward both land on 10:20, so a right answer would
        // match the reversed time too and must still give None.
        QTest::newRow("no offset is no reversed offset")
            << q(2, 10, 20) << 10 << 20 << Mistake::None;
    }
    void kindOfMistake() {
        QFETCH(Mondai, question);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(Mistake, kind);
        // Leaves out the last argument, so the half of the day counts in this table.
        QCOMPARE(mistakeIn(question, ClockTime{hour, minute}), kind);
    }

    // 「ごぜん・ごごを とわない」: twelve hours off is no mistake, and the hour mistakes are
    // found across noon and midnight on the twelve-hour clock.
    void withoutTheHalfOfDay_data() {
        // The same columns as before, but the expected kinds hold for the call that ignores the
        // half of the day.
        QTest::addColumn<Mondai>("question");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<Mistake>("kind");
        // clang-format off
        QTest::newRow("8:00 for ごご8時") << q(1, 20, 0) << 8 << 0 << Mistake::None;
        QTest::newRow("noon as midnight") << q(1, 12, 0) << 0 << 0 << Mistake::None;
        // One hour past 11:30 is 12:30, which on a twelve-hour dial is the same as 0:30; this row
        // and the next therefore expect the same kind.
        QTest::newRow("11:30 read as 0:30") << q(0, 11, 30) << 0 << 30 << Mistake::HourAhead;
        QTest::newRow("11:30 read as 12:30") << q(0, 11, 30) << 12 << 30 << Mistake::HourAhead;
        // One hour before 13:05 is 12:05, the same place on the dial as 0:05.
        QTest::newRow("13:05 read as 0:05") << q(0, 13, 5) << 0 << 5 << Mistake::HourBehind;
        QTest::newRow("15:10 read as 3:02") << q(0, 15, 10) << 3 << 2 << Mistake::MinuteAsNumeral;
        // Counted the wrong way, 10:00 plus two hours is 12:00, and 0:00 matches it once the half
        // is ignored.
        QTest::newRow("2 h before 10:00, counted after, other half") << q(3, 10, 0, -2, 0) << 0 << 0 << Mistake::OffsetReversed;
        QTest::newRow("one minute off") << q(0, 15, 10) << 3 << 11 << Mistake::None;
        // clang-format on
    }
    void withoutTheHalfOfDay() {
        QFETCH(Mondai, question);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(Mistake, kind);
        QCOMPARE(mistakeIn(question, ClockTime{hour, minute}, true), kind);
        // As judged: the hands or the digits, whichever the question judges.
        const ClockTime a{hour, minute};
        // Passing one time for both sides makes the result independent of which side the type
        // judges, so it can be compared with the same expected kind.
        QCOMPARE(namedMistakeOf(question, a, a, true).kind, kind);
        // Pins the default: leaving the argument out must mean the same as false, with the half of
        // the day judged.
        QCOMPARE(namedMistakeOf(question, a, a, false).kind, namedMistakeOf(question, a, a).kind);
    }

    // Only a judged side that is wrong counts; the hands come first.
    void judgedSides_data() {
        // Only the hours vary; both sides get minute 20 below, so the minutes are right
        // throughout.
        QTest::addColumn<Mondai>("question");
        QTest::addColumn<int>("handsHour");
        QTest::addColumn<int>("digitsHour");
        QTest::addColumn<Mistake>("kind");
        // The hands are twelve hours off, but type 0 does not judge them, and the digits are
        // right.
        QTest::newRow("type 0 judges the digits only") << q(0, 15, 20) << 3 << 15 << Mistake::None;
        QTest::newRow("type 0, digits on the other half")
            << q(0, 15, 20) << 15 << 3 << Mistake::HalfDay;
        QTest::newRow("type 1 judges the hands only") << q(1, 15, 20) << 15 << 3 << Mistake::None;
        QTest::newRow("type 1, hands on the other half")
            << q(1, 15, 20) << 3 << 15 << Mistake::HalfDay;
        // Both sides have a name, one hour ahead for the hands and the wrong half for the digits;
        // the hands win.
        QTest::newRow("type 2, hands first") << q(2, 15, 20) << 16 << 3 << Mistake::HourAhead;
        // Hands three hours off have no name, so the search goes on to the digits, where 3:20 for
        // 15:20 is the wrong half.
        QTest::newRow("type 2, hands wrong without a name")
            << q(2, 15, 20) << 18 << 3 << Mistake::HalfDay;
        QTest::newRow("type 2, both right") << q(2, 15, 20) << 15 << 15 << Mistake::None;
    }
    void judgedSides() {
        QFETCH(Mondai, question);
        QFETCH(int, handsHour);
        QFETCH(int, digitsHour);
        QFETCH(Mistake, kind);
        QCOMPARE(mistakeOf(question, {handsHour, 20}, {digitsHour, 20}), kind);
    }

    // Every named mistake has a short line for children, with no kanji beyond 時間 and 分 that
    // the question texts use; None has none.
    void lines() {
        QVERIFY(mistakeLine(Mistake::None).isEmpty());
        QSet<QString> seen;
        // The kinds are listed by hand here and in the next test, so a new one has to be added to
        // both.
        for (Mistake m : {Mistake::HalfDay, Mistake::HandsSwapped, Mistake::HourAhead,
                          Mistake::HourBehind, Mistake::MinuteAsNumeral, Mistake::OffsetReversed}) {
            const QString line = mistakeLine(m);
            QVERIFY(!line.isEmpty());
            // Two kinds sharing a line would leave the child unable to tell them apart.
            QVERIFY(!seen.contains(line));
            seen.insert(line);
            QVERIFY(line.endsWith(QStringLiteral("。")));
            // The range is the main block of kanji; kana and punctuation lie outside it and pass
            // untested.
            for (QChar c : line)
                if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
                    QVERIFY2(QStringLiteral("時間分").contains(c), qPrintable(line));
        }
    }

    // A child who set the hands is told about setting them, not about reading.
    void wordingFollowsWhatTheChildDid() {
        for (Mistake m : {Mistake::HalfDay, Mistake::HandsSwapped, Mistake::HourAhead,
                          Mistake::HourBehind, Mistake::MinuteAsNumeral, Mistake::OffsetReversed})
            QVERIFY2(!mistakeLine(m, true).contains(QStringLiteral("よんだ")),
                     qPrintable(mistakeLine(m, true)));
        // The swapped hands have a line for either case: the flag picks setting when true and
        // reading when false.
        QVERIFY(mistakeLine(Mistake::HandsSwapped, true).contains(QStringLiteral("あわせた")));
        QVERIFY(mistakeLine(Mistake::HandsSwapped, false).contains(QStringLiteral("よんだ")));
        // Type 1 judges the hands, which show 2:15 for 3:10 while the digits are right, so the
        // mistake has to be reported as found in the hands.
        const NamedMistake set = namedMistakeOf(q(1, 3, 10), {2, 15}, {3, 10});
        QCOMPARE(set.kind, Mistake::HandsSwapped);
        QVERIFY(set.inHands);
        // The mirror case: type 0 judges the digits, so the same wrong time gives the same kind
        // with inHands false.
        const NamedMistake read = namedMistakeOf(q(0, 3, 10), {3, 10}, {2, 15});
        QCOMPARE(read.kind, Mistake::HandsSwapped);
        QVERIFY(!read.inHands);
    }
};

QTEST_MAIN(TestMistakes)
#include "test_mistakes.moc"
