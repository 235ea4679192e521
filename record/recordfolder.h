// Every account's record in a class folder, read only: the teacher's figures, a child's
// answers and the whole record for export.
#pragma once
#include "record/entries.h"
#include "record/recordfile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class FolderHandle;
class WorkBudget;

// The days shown; an invalid end is open.
struct DateFilter {
    QDate from;
    QDate to;
};

struct KindFigures {
    int answered = 0;
    int right = 0;
    Mistake commonMistake = Mistake::None; // the most frequent named mistake (the earlier on a tie)
    int commonCount = 0;
};

struct ChildFigures {
    QString child; // empty: なまえなし
    std::array<KindFigures, kKinds> kinds{};
    KindFigures all;
    // The highest level (levelRank) the child answered at in the days shown: what the child
    // has reached. Older files' answers count as Level::Units.
    Level reached = Level::WholeHours;
};

struct DayFigures {
    QDate day;
    int answered = 0;
    int right = 0;
};

struct Figures {
    QList<ChildFigures> children;          // by name
    QList<DayFigures> days;                // by day
    std::array<int, kMistakes> mistakes{}; // named mistakes by kind of mistake ([0]: unnamed)
    int timedOut = 0;
    int answered = 0;
    int right = 0;
    int tests = 0; // tests answered in (a test's rounds are one test)
};

// Work done of the total so far, from whichever thread does it; false asks it to stop.
using RecordProgress = std::function<bool(qint64 done, qint64 total)>;

// The condition in SQL that a row of `answers` of a file of `format` holds only values this
// program writes: a real date and time, numbers in their ranges (a kind a program of that
// format asks), times of day as "HH:MM". Rows that fail it are counted as damaged and never
// shown, charted, printed or exported.
QString validAnswerSql(int format = kRecordFormat);
// The level of a row of `answers` in SQL: its column, or Units (0) in a file of format 1.
QString levelSql(int format);

// How much one account's file may cost the reader, so that no file can hold up the view.
struct RecordLimits {
    qint64 maxBytes = kMaxRecordBytes;
    // SQLite's steps for one reading of one file (its check, or one of the view's questions):
    // a record of the largest size read needs a fraction of them.
    qint64 steps = 400'000'000;
    int maxAccounts = 5000; // folders looked at in kiroku/
    // A file's full check (SQLite's quick check and the count of damaged rows) is remembered
    // for the file as it is only when it had not changed for this long before the check: a
    // write in the same tick of the file's clock would leave its times as they were.
    qint64 settledMsecs = 3000;
};

// One account's record, opened to be read as another account's file is: through its folder
// held open, its owner the account it names (or this one), no larger than the limit, with the
// tables and index the program makes and nothing else, never running a trigger or a view or
// a function the file names, its work bounded. Whole in itself, so that a worker thread may
// call it: the connection `connection` is made in the calling thread, to be used there.
struct OpenedRecord {
    OpenedRecord();
    ~OpenedRecord();
    OpenedRecord(OpenedRecord&&) noexcept;
    OpenedRecord& operator=(OpenedRecord&&) noexcept;
    QString connection;
    std::unique_ptr<FolderHandle> folder; // kept open as long as the connection
    std::unique_ptr<WorkBudget> budget;
    // The rows out of their ranges as remembered from the file's full check, when the file is
    // as it was then (its check spared now); -1 when it was checked now and they are to be
    // counted (rememberFullCheck keeps the count).
    qint64 knownDamaged = -1;
    int format = kRecordFormat; // the file's (checkRecordFormat)
    struct Version; // the file as it was looked at before it was opened
    std::unique_ptr<Version> version;
    // Closes the connection (then the folder).
    void close();
};
RecordProblem openAccountRecord(const FolderHandle& records, const QString& name,
                                const QString& connection, const RecordLimits& limits,
                                OpenedRecord* out);
// Keeps `damaged` (the rows of `r` out of their ranges, just counted) with its quick check
// passed for its file as it was opened, unless the file has changed since or had only just
// changed before: a later opening of the file as it is then reads it whole no more.
void rememberFullCheck(const OpenedRecord& r, qint64 damaged);
// How many account files this process has read whole (checked and counted), for tests.
qint64 fullRecordChecks();

class RecordFolder {
public:
    // Opens every account's record in the class folder `folder` read-only; a file that cannot
    // be read is listed in `skipped` with its problem, as is a file that fails a later reading.
    // `progress` is told of each file and may stop the opening.
    explicit RecordFolder(const QString& folder, const RecordProgress& progress = {},
                          const RecordLimits& limits = {});
    explicit RecordFolder(const QString& folder, const RecordLimits& limits)
        : RecordFolder(folder, RecordProgress{}, limits) {}
    ~RecordFolder();
    RecordFolder(const RecordFolder&) = delete;
    RecordFolder& operator=(const RecordFolder&) = delete;

    struct Skipped {
        QString file;
        RecordProblem problem;
    };
    const QList<Skipped>& skipped() const { return skipped_; }
    // Files read with rows of values out of their ranges, and how many such rows each has.
    struct Damaged {
        QString file;
        qint64 rows;
    };
    const QList<Damaged>& damagedRows() const { return damaged_; }
    int files() const;

    // The figures of the whole class, or of one child (`child` set), in the days of `filter`.
    Figures figures(const DateFilter& filter, const QString* child = nullptr,
                    const RecordProgress& progress = {}) const;
    // How many answers `answers` would give.
    qint64 countAnswers(const DateFilter& filter, const QString* child = nullptr) const;
    // Every answer in the days of `filter` (of one child, if set), a test's answers together,
    // the tests in the order they began, each test's answers oldest first.
    QList<AnswerEntry> answers(const DateFilter& filter, const QString* child = nullptr) const;
    // The same, one at a time, for files too large to hold: file by file, each file's by test.
    void forEachAnswer(const DateFilter& filter, const QString* child,
                       const std::function<void(const AnswerEntry&)>& f) const;
    // The same until `f` returns false; false when it was stopped so.
    bool eachAnswer(const DateFilter& filter, const QString* child,
                    const std::function<bool(int file, const AnswerEntry&)>& f) const;

private:
    struct Source {
        QString file; // as the view names it
        OpenedRecord record;
        bool checked = false; // its file holds damaged rows, so each query checks
        bool dropped = false; // failed a reading: left out from then on
    };
    Figures figuresOnce(const DateFilter& filter, const QString* child, bool* dropped,
                        const RecordProgress& progress) const;
    // Leaves `s` out from now on, listed with why.
    void drop(Source& s) const;

    // The view asks again and again; a file that fails one of its readings is dropped.
    mutable std::vector<std::unique_ptr<Source>> sources_;
    mutable QList<Skipped> skipped_;
    QList<Damaged> damaged_;
};
