// The teacher's record as the window keeps it while a test runs.
#pragma once
#include "record/entries.h"
#include "record/recordfile.h"

#include <QDateTime>
#include <QPointer>
#include <memory>

class QAction;
class RecordView;

class TeacherRecord {
public:
    QAction* keepAction = nullptr; // 記録をとる
    std::unique_ptr<RecordFile> file;
    bool refused =
        false; // a problem was shown: nothing is recorded until the record is turned on again
    bool active = false; // the test running is being recorded
    QString child;
    int test = 0;
    Round round = Round::First;
    QDateTime putAt;
    QPointer<RecordView> view;
};

// The account's login name, for the file's name and as the child without a class list.
QString loginName();
// The box's text for a record file that cannot be written.
QString recordProblemText(RecordProblem p, const QString& path);
