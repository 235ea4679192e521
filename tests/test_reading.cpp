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
