// The texts the child meets in the grade-1 words: the questions of every kind, the verdicts, the
// right time, the named mistakes and the score, each checked against the grade-1 characters;
// and with the grade-1 words off, every text exactly as the program writes it without them.
#include "core/mistakes.h"
#include "core/reading.h"
#include "core/texts.h"
#include "core/wording.h"
#include "tests/questions.h"

#include <QTest>

namespace {

// Both loops over the mistakes use this list, so a kind is covered only if it stands here. None is
// included: its line has to pass the same checks as the others.
const Mistake kMistakes[] = {Mistake::None,          Mistake::HalfDay,    Mistake::HandsSwapped,
                             Mistake::HourAhead,     Mistake::HourBehind, Mistake::MinuteAsNumeral,
                             Mistake::OffsetReversed};

// Questions of every kind over the day: every hour, minutes across the hour, offsets of both
// signs and with either part zero.
QList<Mondai> manyQuestions() {
    // The list holds 6840 questions: 312 for each of types 0, 1 and 6 (24 hours by 13 minutes),
    // 288 for type 2, and 1872 for each of types 3 to 5, which take six offsets per time.
    QList<Mondai> out;
    for (int type = 0; type <= 6; ++type)
        for (int h = 0; h < 24; ++h)
            for (int mi : {0, 1, 2, 5, 9, 10, 15, 29, 30, 31, 45, 58, 59}) {
                // Type 2 is worded as minutes past or before an hour, so the full hour is left out
                // for it.
                if (type == 2 && mi == 0) continue;
                // Only types 3 to 5 carry an offset. Added to late or early times, pairs such as
                // 11:59 and -11:01 also lead across noon and midnight.
                if (type >= 3 && type <= 5)
                    for (const auto& [dh, dm] :
                         {std::pair{1, 0}, {-1, 0}, {0, 5}, {-3, 30}, {11, 59}, {-11, 1}})
                        out << m(type, h, mi, dh, dm);
                else
                    out << m(type, h, mi);
            }
    return out;
}

// The fields not set here keep the course's defaults, so the tests differ from the plain wording
// in these two settings only.
CourseSettings grade1(bool anyHalf) {
    CourseSettings c;
    c.grade1Words = true;
    c.anyHalfOfDay = anyHalf;
    return c;
}

} // namespace

// Checks the texts from two sides. Broad loops over manyQuestions show that no character falls
// outside the grade-1 set and that the default settings change nothing; small tables then pin the
// exact wording of chosen cases. Both are needed, as the character check says nothing about the
// meaning of a text. The slots only call functions on values they build themselves, so they can
// run in any order.
class TestTexts : public QObject {
    Q_OBJECT
private slots:
    void grade1Characters_data() {
        // The row literals are plain char strings, which Qt Test reads as UTF-8 when it stores
        // them in a QString column.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("grade1");
        QTest::newRow("hiragana, spaces") << "はりの じこくに，すうじを あわせなさい。" << true;
        QTest::newRow("katakana, half-width, ー") << "テスト ﾃｽﾄ レベル ｰ" << true;
        QTest::newRow("digits, line break") << "だい 10 もん\n３じ" << true;
        QTest::newRow("punctuation") << "「まえ」・「あと」、！？→←" << true;
        // An empty text passes, since it holds no character outside the set.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("kanji 時") << "3時" << false;
        QTest::newRow("kanji 今") << "今から" << false;
        QTest::newRow("latin") << "OK" << false;
        QTest::newRow("ASCII comma") << "はい, いいえ" << false;
        // The line break is the exception among control characters here: it passes in a row above,
        // while a tab does not.
        QTest::newRow("tab") << "は\tり" << false;
    }
    void grade1Characters() {
        QFETCH(QString, text);
        QFETCH(bool, grade1);
        QCOMPARE(isGrade1Text(text), grade1);
    }

    // Every text of the core in the grade-1 words passes the grade-1 characters, with the
    // half of the day asked or not.
    void everyGrade1TextIsKana() {
        const QList<Mondai> questions = manyQuestions();
        for (bool anyHalf : {false, true}) {
            const CourseSettings c = grade1(anyHalf);
            for (int i = 0; i < questions.size(); ++i) {
                const Mondai& q = questions[i];
                // The index counts from 0 and the text shows it plus one, so i % 10 keeps the
                // shown numbers from 1 to 10. The words by ear are empty for a type 1 question,
                // and an empty text passes the check.
                const QString texts[] = {questionText(i % 10, q, c), answerText(q, c),
                                         byEarWords(q, c)};
                for (const QString& t : texts)
                    QVERIFY2(isGrade1Text(t), qPrintable(t));
            }
            for (Mistake mk : kMistakes)
                for (bool setHands : {false, true})
                    QVERIFY2(isGrade1Text(mistakeLine(mk, setHands, true)),
                             qPrintable(mistakeLine(mk, setHands, true)));
        }
        for (bool right : {false, true})
            QVERIFY(isGrade1Text(verdictText(right, true)));
        QVERIFY(isGrade1Text(timeUpText(true)));
        QVERIFY(isGrade1Text(scoreTitle(true)));
        for (int score = 0; score <= 10; ++score)
            QVERIFY2(isGrade1Text(scoreText(score, true)), qPrintable(scoreText(score, true)));
    }

    // Without the grade-1 words (the course's defaults) every text is the program's own.
    void withoutGrade1WordsEveryTextIsToday() {
        const CourseSettings c;
        const QList<Mondai> questions = manyQuestions();
        for (int i = 0; i < questions.size(); ++i) {
            const Mondai& q = questions[i];
            // The short calls leave the settings out, so this shows that default settings and no
            // settings give the same text.
            QCOMPARE(questionText(i % 10, q, c), questionText(i % 10, q));
            QCOMPARE(answerText(q, c), answerText(q));
        }
        for (Mistake mk : kMistakes)
            for (bool setHands : {false, true})
                QCOMPARE(mistakeLine(mk, setHands, false), mistakeLine(mk, setHands));
        // These literals fix the wording itself; the comparisons above only show that two calls
        // agree.
        QCOMPARE(verdictText(true, false), QStringLiteral("正かい，よくできました。"));
        QCOMPARE(verdictText(false, false), QStringLiteral("ざんねん，まちがいをたしかめよう。"));
        QCOMPARE(timeUpText(false), QStringLiteral("時間切れ，ざんねんでした。"));
        QCOMPARE(scoreTitle(false), QStringLiteral("テスト終り"));
        // The loop stops at 9 because a full score has a sentence of its own, checked below.
        for (int score = 0; score < 10; ++score)
            QCOMPARE(scoreText(score, false),
                     QStringLiteral("正かいは，%1もんでした。").arg(score));
        QCOMPARE(scoreText(10, false), QStringLiteral("おめでとう，ぜんもんせいかいです。"));
    }

    void grade1Texts_data() {
        QTest::addColumn<Mondai>("q");
        QTest::addColumn<bool>("anyHalf");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        // clang-format off
        QTest::newRow("hands given") << m(0, 15, 10) << false
            << "だい 1 もん\nはりの じこくに，すうじを あわせなさい。" << "こたえは ごご 3じ10ぷん";
        QTest::newRow("digits given, on the hour") << m(1, 8, 0) << false
            << "だい 1 もん\nすうじの じこくに，はりを あわせなさい。" << "こたえは ごぜん 8じ";
        // A time before the hour names the next hour and the minutes left: 15:45 is 60 - 45 = 15
        // minutes before 4 in the afternoon.
        QTest::newRow("in words, to the hour") << m(2, 15, 45) << false
            << "だい 1 もん\nごご 4じ15ふん まえに，はりと すうじを あわせなさい。" << "こたえは ごご 3じ45ふん";
        QTest::newRow("in words, no half, noon") << m(2, 11, 50) << true
            << "だい 1 もん\n12じ10ぷん まえに，はりと すうじを あわせなさい。" << "こたえは 11じ50ぷん";
        // The answer is the question's time plus its offset: 7:00 and 2:30 make 9:30.
        QTest::newRow("from the hands, after") << m(3, 7, 0, 2, 30) << false
            << "だい 1 もん\nはりから 2じかん30ぷん あとの じこくに，すうじを あわせなさい。" << "こたえは ごぜん 9じ30ぷん";
        // A negative offset is worded as a positive length with the word for before: 12:00 less
        // one hour gives 11:00.
        QTest::newRow("from now, before") << m(5, 12, 0, -1, 0) << true
            << "だい 1 もん\nいまから 1じかん まえの じこくに，はりと すうじを あわせなさい。" << "こたえは 11じ";
        QTest::newRow("by ear, noon without half") << m(6, 12, 0) << true
            << "だい 1 もん\nきいて，はりを あわせなさい。" << "こたえは 12じ";
        // clang-format on
    }
    void grade1Texts() {
        QFETCH(Mondai, q);
        QFETCH(bool, anyHalf);
        // QTEST fetches the expected value itself from the column named in its second argument, so
        // that name has to match the table's.
        QTEST(questionText(0, q, grade1(anyHalf)), "question");
        QTEST(answerText(q, grade1(anyHalf)), "answer");
    }

    // The plates left out without the grade-1 words too; the by-ear question and what is said.
    void withoutTheHalfOfDay() {
        CourseSettings c;
        c.anyHalfOfDay = true;
        QCOMPARE(questionText(0, m(2, 12, 5), c),
                 QStringLiteral("だい 1 もん\n12時5分すぎに，はりとすうじを合わせなさい。"));
        // Without the half of the day, hour 0 is written as 12, just as noon is.
        QCOMPARE(answerText(m(0, 0, 30), c), QStringLiteral("こたえは 12時30分"));
        QCOMPARE(questionText(2, m(6, 15, 15), CourseSettings{}),
                 QStringLiteral("だい 3 もん\nきいて，はりを合わせなさい。"));
        QCOMPARE(byEarWords(m(6, 15, 15), CourseSettings{}),
                 QStringLiteral("ごご さんじ じゅうごふん"));
        QCOMPARE(byEarWords(m(6, 15, 15), c), QStringLiteral("さんじ じゅうごふん"));
        // With this set, 30 minutes are read as the word for half instead of as a number: 19:30
        // becomes seven and a half.
        c.hanReading = true;
        QCOMPARE(byEarWords(m(6, 19, 30), c), QStringLiteral("しちじ はん"));
        // A question that is not of the by-ear type has nothing to say, even with the same time
        // and settings.
        QVERIFY(byEarWords(m(1, 19, 30), c).isEmpty());
    }

    // The kind word grows with the score.
    void scoreWords_data() {
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "10もんの うち 0もん できたね。つぎは もっと できるよ。";
        QTest::newRow("3") << 3 << "10もんの うち 3もん できたね。つぎは もっと できるよ。";
        // Scores 3 and 4 stand on either side of the first change of the kind word; 7 and 10 show
        // the two later ones.
        QTest::newRow("4") << 4 << "10もんの うち 4もん できたね。その ちょうし！";
        QTest::newRow("7") << 7 << "10もんの うち 7もん できたね。よく がんばったね！";
        QTest::newRow("10") << 10 << "10もんの うち 10もん できたね。ぜんぶ せいかい，すごい！";
    }
    void scoreWords() {
        QFETCH(int, score);
        QTEST(scoreText(score, true), "text");
    }
};

// The texts are plain strings, so an application object without a GUI is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestTexts)
#include "test_texts.moc"
