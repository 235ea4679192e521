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
    int answered = 0;
    int right = 0;
    int tests = 0; // scores recorded
};

class RecordFolder {
public:
    // Opens every record file in `folder` read-only; a file that cannot be read is listed in
    // `skipped` with its problem.
    explicit RecordFolder(const QString& folder);
    ~RecordFolder();
    RecordFolder(const RecordFolder&) = delete;
    RecordFolder& operator=(const RecordFolder&) = delete;

    struct Skipped {
        QString file;
        RecordProblem problem;
    };
    const QList<Skipped>& skipped() const { return skipped_; }
    int files() const { return static_cast<int>(connections_.size()); }

    // The figures of the whole class, or of one child (`child` set), in the days of `filter`.
    Figures figures(const DateFilter& filter, const QString* child = nullptr) const;
    // Every answer in the days of `filter` (of one child, if set), oldest first.
    QList<AnswerEntry> answers(const DateFilter& filter, const QString* child = nullptr) const;
    // The same, one at a time, for files too large to hold.
    void forEachAnswer(const DateFilter& filter, const QString* child,
                       const std::function<void(const AnswerEntry&)>& f) const;

private:
    QList<QString> connections_;
    QList<Skipped> skipped_;
};
