// The teacher's record as the window keeps it while a test runs.
#pragma once
#include "record/entries.h"
#include "record/recordfile.h"

#include <QDateTime>
#include <QPointer>
#include <memory>

class QAction;
class QMenu;
class RecordView;

class TeacherRecord {
public:
    ~TeacherRecord();
    QAction* keepAction = nullptr; // 記録をとる
    QMenu* menu = nullptr;         // 先生用
    QAction* stopAction = nullptr; // the stop's line, in the menu while recording has stopped
    std::unique_ptr<RecordFile> file;
    // The file has a problem that trying again cannot mend (damaged, another program's, a
    // link): not opened again until the record is turned off and on.
    bool refused = false;
    bool active = false; // the test running is being recorded
    QString child;
    bool picked = false; // the child pressed their name on the class list's buttons
    qint64 testNumber = 0;
    Round round = Round::First;
    QDateTime putAt;
    QPointer<RecordView> view;

    // Entries not yet in the file (it could not be opened or written): written, oldest first,
    // before the next entry, so that a disk with room again loses nothing.
    QList<AnswerEntry> pendingAnswers;
    QList<ScoreEntry> pendingScores;
    static constexpr int kMaxPending = 100000; // beyond it the oldest go (about 10 MB kept)
    // Since when nothing could be written, and why: the teacher's line (stopLine).
    QDateTime stoppedSince;
    QString stopReason;
    QString stopDetail; // the box's text, with the file's path
    qint64 lost = 0;    // entries dropped beyond kMaxPending
    // A stop the teacher has not been shown in a box yet: the box waits for the next opening of
    // 先生用 while no test runs, so that it never stands in front of a child's test.
    bool boxDue = false;

    // Writes what is pending; true when nothing is left pending.
    bool flush();
    // Recording stopped at `now` for `reason` (kept from the first stop until it writes again).
    void noteStop(const QDateTime& now, const QString& reason, const QString& detail);
    void clearStop();
    // 「12月30日 10:05 から 記録が とまっています: ディスクが いっぱいです」; empty while it writes.
    QString stopLine() const;
    // Shows the stop (or its end) in the menu and the view.
    void showStop();
};

// The account's login name, for the file's name and as the child without a class list.
QString loginName();
// The box's text for a record file that cannot be written.
QString recordProblemText(RecordProblem p, const QString& path);
// Why recording stopped, in a few words for the teacher's line.
QString recordProblemReason(RecordProblem p);
QString recordFailureReason(RecordFile::Failure f);
