// Drawing the ten questions of a test.
#include "core/problems.h"

#include <QTest>
#include <set>

namespace {

// Starts from an all-zero record and sets one flag for each wanted type and one for the unit. unit
// is an index, not minutes: 0 to 3 stand for 1, 5, 10 and 30. Neither index is checked.
TrunsferBuffer settingsWith(std::initializer_list<int> types, int unit) {
    TrunsferBuffer tb{};
    for (int t : types)
        tb.qtype[t] = 1;
    tb.sec[0] = 1;
    tb.unit[unit] = 1;
    return tb;
}

// Empty when the question is one that `unit` allows, else what is wrong with it.
QString fault(const Mondai& q, int unit) {
    // The highest minute on the unit, since 60 divides evenly by each unit used: 50 for 10, 30 for
    // 30.
    const int last = 60 - unit;
    auto onUnit = [unit, last](int m, int first) {
        return m >= first && m <= last && m % unit == 0;
    };
    if (q.type == 5) {
        if (q.qh != 0 || q.qm != 0) return "type 5 has a base time";
    } else {
        if (q.qh < 0 || q.qh > 23) return "base hour out of range";
        // Type 2 never falls on the full hour, so its minutes start at one unit; with a unit of 30
        // only 30 is left.
        if (!onUnit(q.qm, q.type == 2 ? unit : 0)) return "base minute off the unit";
    }
    if (q.type <= 2) {
        if (q.dh != 0 || q.dm != 0) return "offset where none belongs";
    } else {
        if (q.dh < -11 || q.dh > 11) return "hour offset beyond 11";
        // This holds for a question as drawn, where dm is not negative even if dh is. shutudai
        // later turns -2 and 15 into -2 and -15, which would be refused here.
        if (!onUnit(q.dm, 0)) return "offset minutes off the unit";
        if (q.dh == 0 && q.dm == 0) return "zero offset";
    }
    return {};
}

QString describe(const Mondai& q) {
    return QStringLiteral("type %1 %2:%3 %4h%5m")
        .arg(q.type)
        .arg(q.qh)
        .arg(q.qm)
        .arg(q.dh)
        .arg(q.dm);
}

} // namespace

Q_DECLARE_METATYPE(Level)

class TestProblems : public QObject {
    Q_OBJECT
private slots:
    void setsKeepToTheSettings_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("unit");
        static const char* units[] = {"1 min", "5 min", "10 min", "30 min"};
        for (int t = 0; t < 6; ++t)
            for (int u = 0; u < 4; ++u)
                QTest::addRow("type %d, %s", t, units[u]) << t << u;
    }
    // Over many seeds: every question has the one enabled type, its values lie in the ranges
    // of the unit, and no set asks a question twice.
    void setsKeepToTheSettings() {
        QFETCH(int, type);
        QFETCH(int, unit);
        const auto tb = settingsWith({type}, unit);
        const int minutes = unitMinutes(tb);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE(minutes, (std::array{1, 5, 10, 30}[unit]));
        Random rng;
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            // The product wraps modulo 2^32, and as the factor is odd, the 400 seeds stay
            // distinct.
            rng.randomize(seed * 2654435761u);
            const auto set = drawProblemSet(tb, rng);
            for (int i = 0; i < 10; ++i) {
                QCOMPARE(set[i].type, type);
                const QString f = fault(set[i], minutes);
                if (!f.isEmpty())
                    QFAIL(qPrintable(QStringLiteral("seed %1, question %2 (%3): %4")
                                         .arg(seed)
                                         .arg(i)
                                         .arg(describe(set[i]), f)));
                // Ten different questions are possible even in the narrowest case: type 2 with a
                // unit of 30 still has 24, one for each hour.
                for (int j = 0; j < i; ++j)
                    if (set[i] == set[j])
                        QFAIL(qPrintable(QStringLiteral("seed %1: questions %2 and %3 equal (%4)")
                                             .arg(seed)
                                             .arg(j)
                                             .arg(i)
                                             .arg(describe(set[i]))));
            }
        }
    }

    // The draws reach both ends of every range, so no range is one short.
    void drawsCoverTheirRanges() {
        // The fixed seed makes the 30,000 questions the same on every run. A set holds each value
        // once and in order, so a size of 24 with ends 0 and 23 proves that every hour came up.
        Random rng;
        rng.randomize(99);
        std::set<int> baseHours, type2Minutes, offsetHours, offsetMinutes;
        bool zeroHourWithMinutes = false;
        const auto tb = settingsWith({2, 3}, 0);
        for (int n = 0; n < 3000; ++n)
            for (const Mondai& q : drawProblemSet(tb, rng)) {
                baseHours.insert(q.qh);
                // Type 3 may have a base minute of 0, so its minutes must stay out of this set,
                // which has to run from 1 to 59.
                if (q.type == 2) type2Minutes.insert(q.qm);
                if (q.type == 3) {
                    offsetHours.insert(q.dh);
                    offsetMinutes.insert(q.dm);
                    // An hour offset of 0 is allowed as long as minutes go with it; this catches a
                    // draw that leaves out 0 hours altogether.
                    zeroHourWithMinutes |= q.dh == 0 && q.dm != 0;
                }
            }
        QCOMPARE(baseHours.size(), 24u);
        QCOMPARE(*baseHours.begin(), 0);
        QCOMPARE(*baseHours.rbegin(), 23);
        QCOMPARE(type2Minutes.size(), 59u);
        QCOMPARE(*type2Minutes.begin(), 1);
        QCOMPARE(*type2Minutes.rbegin(), 59);
        QCOMPARE(offsetHours.size(), 23u);
        QCOMPARE(*offsetHours.begin(), -11);
        QCOMPARE(*offsetHours.rbegin(), 11);
        QCOMPARE(offsetMinutes.size(), 60u);
        QVERIFY(zeroHourWithMinutes);
    }

    void mixedTypesComeFromTheEnabledOnes() {
        const auto tb = settingsWith({1, 3, 5}, 1);
        Random rng;
        rng.randomize(7);
        std::set<int> seen;
        for (int n = 0; n < 200; ++n)
            for (const Mondai& q : drawProblemSet(tb, rng)) {
                QVERIFY2(q.type == 1 || q.type == 3 || q.type == 5, qPrintable(describe(q)));
                // The 5 is in minutes and must match unit index 1 in the settings above.
                QVERIFY(fault(q, 5).isEmpty());
                seen.insert(q.type);
            }
        // With the check on q.type above, three distinct values mean that each enabled type was
        // drawn.
        QCOMPARE(seen.size(), 3u);
    }

    // At Level::Units without ByEar the course draws exactly what the settings alone draw,
    // draw for draw, so that seeds recorded before the course keep their questions.
    void unitsDrawAsTheSettingsAlone() {
        for (int u = 0; u < 4; ++u)
            for (uint32_t seed = 1; seed <= 50; ++seed) {
                const auto tb = settingsWith({0, 1, 2, 3, 4, 5}, u);
                Random a, b;
                a.randomize(seed * 7919u);
                b = a;
                QVERIFY(drawProblemSet(tb, CourseSettings{}, a) == drawProblemSet(tb, b));
                QCOMPARE(a.state(), b.state());
            }
    }

    void levels_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<Level>("level");
        for (int t = 0; t < 6; ++t) {
            QTest::addRow("type %d, ちょうど", t) << t << Level::WholeHours;
            QTest::addRow("type %d, はん", t) << t << Level::HalfHours;
        }
    }
    // ちょうど: every time and offset on the hour; はん: on the hour or the half hour. A time in
    // words cannot be on the hour: at ちょうど it is given on the digits, at はん it is 30分すぎ.
    // A time from now would start at the time of day: it counts from the digits instead.
    void levels() {
        QFETCH(int, type);
        QFETCH(Level, level);
        CourseSettings c;
        c.level = level;
        const int unit = level == Level::WholeHours ? 60 : 30;
        const auto tb = settingsWith({type}, 0); // the unit of the settings is not used
        int expectedType = static_cast<int>(kindAtLevel(static_cast<QuestionKind>(type), level));
        if (type == 2) QCOMPARE(expectedType, level == Level::WholeHours ? 1 : 2);
        if (type == 5) QCOMPARE(expectedType, 4);
        std::set<int> minutes;
        Random rng;
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            rng.randomize(seed * 2654435761u);
            const auto set = drawProblemSet(tb, c, rng);
            for (int i = 0; i < 10; ++i) {
                const Mondai& q = set[i];
                QCOMPARE(int(q.type), expectedType);
                QVERIFY2(q.qm % unit == 0 && q.dm % unit == 0, qPrintable(describe(q)));
                if (q.type == 2) QCOMPARE(q.qm, int16_t{30});
                QVERIFY2(fault(q, unit == 60 ? 30 : unit).isEmpty(), qPrintable(describe(q)));
                minutes.insert(q.qm);
                for (int j = 0; j < i; ++j)
                    QVERIFY(!(set[i] == set[j]));
            }
        }
        if (level == Level::HalfHours && type != 2) QCOMPARE(minutes.size(), 2u);
    }

    // ByEar is one of the kinds when the course asks it, after the settings' own.
    void byEarIsAKindWhenAsked() {
        CourseSettings c;
        c.byEar = true;
        const auto tb = settingsWith({1, 3}, 1);
        QVERIFY(enabledKinds(tb, c) ==
                (std::vector<QuestionKind>{QuestionKind::DigitsGiven, QuestionKind::OffsetFromHands,
                                           QuestionKind::ByEar}));
        QVERIFY(enabledKinds(tb, CourseSettings{}) == enabledKinds(tb));
        QVERIFY(enabledKinds(TrunsferBuffer{}, c) ==
                std::vector<QuestionKind>{QuestionKind::ByEar});
        Random rng;
        rng.randomize(11);
        std::set<int> seen;
        for (int n = 0; n < 100; ++n)
            for (const Mondai& q : drawProblemSet(tb, c, rng)) {
                seen.insert(q.type);
                if (q.type == 6) {
                    QVERIFY(q.qm % 5 == 0 && q.qh >= 0 && q.qh < 24);
                    QVERIFY(q.dh == 0 && q.dm == 0);
                }
            }
        QCOMPARE(seen, (std::set<int>{1, 3, 6}));
    }

    // A record no dialog can produce still gives a usable set: type 0 in 10-minute steps.
    void emptySettingsFallBackToTheDefaults() {
        Random rng;
        rng.randomize(3);
        for (const Mondai& q : drawProblemSet(TrunsferBuffer{}, rng)) {
            QCOMPARE(q.type, 0);
            QVERIFY(fault(q, 10).isEmpty());
        }
    }
};

// Only numbers are drawn and checked here, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestProblems)
#include "test_problems.moc"
