// What the teacher's record keeps of a test: one entry per judged question, one per score.
#pragma once
#include "core/course.h"
#include "core/mistakes.h"
#include "core/records.h"
#include "core/rules.h"
#include "core/wording.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

enum class Outcome { Wrong = 0, Right = 1, TimedOut = 2 };
// Which round of a test: the first ten, the wrong ones again, or the same ten again.
enum class Round { First = 0, RetryWrong = 1, Same = 2 };

struct AnswerEntry {
    QDateTime at;  // when it was judged, local time, to the second
    QString child; // the name picked, empty for なまえなし
    qint64 testNumber = 0; // the test's number (newTestNumber; older files count 1, 2, 3 ...)
    Round round = Round::First;
    int question = 1; // 1-10
    Mondai put{};     // the kind and the times as put
    ClockTime target{};
    ClockTime hands{};
    ClockTime digits{};
    Outcome outcome = Outcome::Wrong;
    Mistake mistake = Mistake::None;
    int seconds = 0; // from putting the question to its judgement
    Level level = Level::Units; // the level it was asked at (older files: Units)
    bool operator==(const AnswerEntry&) const = default;
};

struct ScoreEntry {
    QDateTime at;
    QString child;
    qint64 testNumber = 0;
    Round round = Round::First;
    int score = 0; // out of 10
};

// The entry of question `qno` (0-9) judged at `judged` after being put at `put`. A time-out
// names no mistake, as the child is told none.
AnswerEntry judgedEntry(const Mondai& q, int qno, ClockTime hands, ClockTime digits,
                        Outcome outcome, const QDateTime& put, const QDateTime& judged);
// The same with the mistake the verdict named (kept only for a wrong answer).
AnswerEntry judgedEntry(const Mondai& q, int qno, ClockTime hands, ClockTime digits,
                        Outcome outcome, Mistake mistake, const QDateTime& put,
                        const QDateTime& judged);

// A test's number that no other test gets, not even one of a second copy of the program
// writing into the same account's file: the second it started (since 1970, UTC) times 65,536
// plus a random part below 65,536. It stays below 2^53, so a spreadsheet keeps it exact.
qint64 newTestNumber(const QDateTime& start, quint32 random);
// A test's number as a teacher reads it: "20261230-100512-3F9A" (its start, local time, and
// its random part) for a number of newTestNumber, the number itself for an older file's.
QString testLabel(qint64 test);

// The round that the end-of-test choice starts (new questions start a new test).
Round roundAfter(EndChoice choice);

// Names a teacher reads in the view and in the exported file.
QString kindName(int kind);     // the settings dialog's words for the question kind
QString levelName(Level l);     // ちょうど / はん / 単位時間
// The levels in the order a child climbs them (ちょうど 0, はん 1, the units 2), so that the
// highest a child answered at is the level reached.
int levelRank(Level l);
Level levelOfRank(int rank);
QString outcomeName(Outcome o); // 正解 / まちがい / 時間切れ
QString mistakeName(Mistake m); // empty for None
QString roundName(Round r); // 1回目 / まちがいをもう一度 / 同じ問題をもう一度
QString clockText(ClockTime t);            // "15:05"
ClockTime fromClockText(const QString& s); // 0:00 for a text that is no time
// The stable key of a mistake inside the file, and back (None for an unknown key).
QString mistakeKey(Mistake m);
Mistake mistakeFromKey(const QString& key);
constexpr int kKinds = 7;    // QuestionKind::HandsGiven … QuestionKind::ByEar
constexpr int kMistakes = 7; // Mistake::None … Mistake::OffsetReversed

// The class list as the teacher typed it: one name a line, blank lines and spaces around
// dropped, a name given twice kept once.
QStringList classNames(const QString& typed);
