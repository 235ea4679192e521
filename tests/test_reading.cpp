// The time in words: every hour and every minute, with the irregular readings.
#include "core/reading.h"

#include <QTest>

// clang-format off
namespace {
// Written out as a child learns them, not built from parts.
const char* const kMinuteWords[60] = {
    "",
    "いっぷん", "にふん", "さんぷん", "よんぷん", "ごふん",
    "ろっぷん", "ななふん", "はっぷん", "きゅうふん", "じゅっぷん",
    "じゅういっぷん", "じゅうにふん", "じゅうさんぷん", "じゅうよんぷん", "じゅうごふん",
    "じゅうろっぷん", "じゅうななふん", "じゅうはっぷん", "じゅうきゅうふん", "にじゅっぷん",
    "にじゅういっぷん", "にじゅうにふん", "にじゅうさんぷん", "にじゅうよんぷん", "にじゅうごふん",
    "にじゅうろっぷん", "にじゅうななふん", "にじゅうはっぷん", "にじゅうきゅうふん",
    "さんじゅっぷん",
    "さんじゅういっぷん", "さんじゅうにふん", "さんじゅうさんぷん", "さんじゅうよんぷん",
    "さんじゅうごふん", "さんじゅうろっぷん", "さんじゅうななふん", "さんじゅうはっぷん",
    "さんじゅうきゅうふん", "よんじゅっぷん",
    "よんじゅういっぷん", "よんじゅうにふん", "よんじゅうさんぷん", "よんじゅうよんぷん",
    "よんじゅうごふん", "よんじゅうろっぷん", "よんじゅうななふん", "よんじゅうはっぷん",
    "よんじゅうきゅうふん", "ごじゅっぷん",
    "ごじゅういっぷん", "ごじゅうにふん", "ごじゅうさんぷん", "ごじゅうよんぷん",
    "ごじゅうごふん", "ごじゅうろっぷん", "ごじゅうななふん", "ごじゅうはっぷん",
    "ごじゅうきゅうふん"};

const char* const kHourWords[24] = {
    "れいじ",       "いちじ",       "にじ",         "さんじ",     "よじ",       "ごじ",
    "ろくじ",       "しちじ",       "はちじ",       "くじ",       "じゅうじ",   "じゅういちじ",
    "じゅうにじ",   "じゅうさんじ", "じゅうよじ",   "じゅうごじ", "じゅうろくじ", "じゅうしちじ",
    "じゅうはちじ", "じゅうくじ",   "にじゅうじ",   "にじゅういちじ", "にじゅうにじ",
    "にじゅうさんじ"};
} // namespace
// clang-format on

class TestReading : public QObject {
    Q_OBJECT
private slots:
    void everyMinute_data() {
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("words");
        for (int m = 0; m < 60; ++m)
            QTest::addRow("%02d", m) << m << QString::fromUtf8(kMinuteWords[m]);
    }
    void everyMinute() {
        QFETCH(int, minute);
        QFETCH(QString, words);
        QCOMPARE(minuteReading(minute), words);
    }

    void everyHour_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("words");
        for (int h = 0; h < 24; ++h)
            QTest::addRow("%02d", h) << h << QString::fromUtf8(kHourWords[h]);
    }
    void everyHour() {
        QFETCH(int, hour);
        QFETCH(QString, words);
        QCOMPARE(hourReading(hour), words);
    }

    // Whole times: the half of the day first on a twelve-hour clock, midnight and noon as
    // れいじ, no minutes word on the hour; a 24-hour read-out names no half.
    void wholeTimes_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("h24");
        QTest::addColumn<QString>("words");
        QTest::newRow("10:08") << 10 << 8 << false << QStringLiteral("ごぜん じゅうじ はっぷん");
        QTest::newRow("midnight") << 0 << 0 << false << QStringLiteral("ごぜん れいじ");
        QTest::newRow("noon") << 12 << 0 << false << QStringLiteral("ごご れいじ");
        QTest::newRow("0:01") << 0 << 1 << false << QStringLiteral("ごぜん れいじ いっぷん");
        QTest::newRow("12:30") << 12 << 30 << false << QStringLiteral("ごご れいじ さんじゅっぷん");
        QTest::newRow("16:04") << 16 << 4 << false << QStringLiteral("ごご よじ よんぷん");
        QTest::newRow("19:06") << 19 << 6 << false << QStringLiteral("ごご しちじ ろっぷん");
        QTest::newRow("21:10") << 21 << 10 << false << QStringLiteral("ごご くじ じゅっぷん");
        QTest::newRow("23:59") << 23 << 59 << false
                               << QStringLiteral("ごご じゅういちじ ごじゅうきゅうふん");
        QTest::newRow("24h 14:03") << 14 << 3 << true << QStringLiteral("じゅうよじ さんぷん");
        QTest::newRow("24h 0:00") << 0 << 0 << true << QStringLiteral("れいじ");
        QTest::newRow("24h 12:00") << 12 << 0 << true << QStringLiteral("じゅうにじ");
        QTest::newRow("out of range") << 24 << 0 << false << QString();
    }
    void wholeTimes() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(bool, h24);
        QFETCH(QString, words);
        QCOMPARE(timeReading(hour, minute, h24), words);
    }

    // The readings a grade-1 class checks, in the styles of the course: the plates
    // ("ごぜん・ごご" asked or not), 30 minutes read はん or not.
    void courseReadings_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("plates");
        QTest::addColumn<bool>("han");
        QTest::addColumn<QString>("words");
        // clang-format off
        QTest::newRow("3:00") << 3 << 0 << false << false << QStringLiteral("さんじ");
        QTest::newRow("4:00, not よんじ") << 4 << 0 << false << false << QStringLiteral("よじ");
        QTest::newRow("9:00") << 9 << 0 << false << false << QStringLiteral("くじ");
        QTest::newRow("7:30 with はん") << 7 << 30 << false << true << QStringLiteral("しちじ はん");
        QTest::newRow("7:30 without はん") << 7 << 30 << false << false << QStringLiteral("しちじ さんじゅっぷん");
        QTest::newRow("19:30 with はん and plates") << 19 << 30 << true << true << QStringLiteral("ごご しちじ はん");
        QTest::newRow("noon without plates") << 12 << 0 << false << false << QStringLiteral("じゅうにじ");
        QTest::newRow("midnight without plates") << 0 << 0 << false << false << QStringLiteral("じゅうにじ");
        QTest::newRow("12:30 with はん") << 12 << 30 << false << true << QStringLiteral("じゅうにじ はん");
        QTest::newRow("noon with plates") << 12 << 0 << true << false << QStringLiteral("ごご れいじ");
        QTest::newRow("6:01") << 6 << 1 << false << false << QStringLiteral("ろくじ いっぷん");
        QTest::newRow("8:08") << 8 << 8 << false << false << QStringLiteral("はちじ はっぷん");
        QTest::newRow("2:10") << 2 << 10 << false << false << QStringLiteral("にじ じゅっぷん");
        QTest::newRow("15:15 without plates") << 15 << 15 << false << false << QStringLiteral("さんじ じゅうごふん");
        QTest::newRow("7:40 morning with plates") << 7 << 40 << true << false << QStringLiteral("ごぜん しちじ よんじゅっぷん");
        // clang-format on
    }
    void courseReadings() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(bool, plates);
        QFETCH(bool, han);
        QFETCH(QString, words);
        CourseSettings c;
        c.anyHalfOfDay = !plates;
        c.hanReading = han;
        QCOMPARE(timeReading(hour, minute, readingStyle(c)), words);
        // The level はん reads はん too.
        c.hanReading = false;
        c.level = han ? Level::HalfHours : Level::WholeHours;
        QCOMPARE(timeReading(hour, minute, readingStyle(c)), words);
        // A 24-hour read-out names no half and reads the hour as it stands.
        QCOMPARE(timeReading(hour, minute, readingStyle(c, true)).startsWith(hourReading(hour)),
                 true);
    }

    // The default style reads every time as today's functions do, and the twelve-hour number
    // is today's except noon and midnight without the plates.
    void defaultStyleIsToday() {
        for (int h = 0; h < 24; ++h) {
            QCOMPARE(twelveHourNumber(h, false), h % 12);
            QCOMPARE(twelveHourNumber(h, true), h % 12 == 0 ? 12 : h % 12);
            for (bool h24 : {false, true}) {
                QCOMPARE(hourPartReading(h, readingStyle(CourseSettings{}, h24)),
                         hourPartReading(h, h24));
                for (int m = 0; m < 60; ++m) {
                    QCOMPARE(timeReading(h, m, readingStyle(CourseSettings{}, h24)),
                             timeReading(h, m, h24));
                    QCOMPARE(minuteReading(m, ReadingStyle{h24}), minuteReading(m));
                }
            }
        }
    }

    // Every time of the day reads as its half, its hour and its minutes, and is hiragana and
    // spaces only (the voice reads hiragana; kanji it may read wrongly).
    void everyTimeOfDay() {
        for (int h = 0; h < 24; ++h)
            for (int m = 0; m < 60; ++m) {
                const QString words = timeReading(h, m);
                QString want = (h < 12 ? QStringLiteral("ごぜん ") : QStringLiteral("ごご ")) +
                               QString::fromUtf8(kHourWords[h % 12]);
                if (m != 0) want += QLatin1Char(' ') + QString::fromUtf8(kMinuteWords[m]);
                QCOMPARE(words, want);
                for (QChar c : words)
                    QVERIFY2(c == QLatin1Char(' ') ||
                                 (c.unicode() >= 0x3041 && c.unicode() <= 0x309F),
                             qPrintable(words));
            }
    }
};

QTEST_MAIN(TestReading)
#include "test_reading.moc"
