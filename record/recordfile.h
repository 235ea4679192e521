// One account's record file in the class folder: its name, its format, and writing to it.
//
// SQLite in its rollback-journal mode (journal_mode=DELETE, synchronous=FULL): WAL would need
// shared memory beside the file, which a network share does not give and which a reader of
// another account (the teacher's view) would have to write. Each file has one writer, its
// account, so the journal's coarser locking costs nothing.
#pragma once
#include "record/entries.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

// The format this program writes; a file of a later one is never written.
constexpr int kRecordFormat = 1;
// PRAGMA application_id of every record file ("KRUN").
constexpr int kRecordApplicationId = 0x4B52554E;

// The time of an entry as the file keeps it, so that its text sorts as the time does.
QString recordStamp(const QDateTime& t);
QDateTime fromRecordStamp(const QString& s);

// "kiroku-taro.sqlite": the account's name with anything but letters, digits, '.', '_' and '-'
// written as %XX, so that every account has its own file and the name says whose it is.
QString recordFileName(const QString& account);
// The account's record file in `folder` (empty: the current directory).
QString recordFilePath(const QString& folder, const QString& account);
// The account a record file's name belongs to; empty when the name is not a record file's.
QString accountOfRecordFile(const QString& fileName);
// The name filter of record files in a folder listing.
QString recordFilePattern();

enum class RecordProblem {
    None,
    Damaged, // not a whole SQLite database, or one that fails its check
    Foreign, // another program's file, or a file that is no record
    Newer,   // written by a later version of the program
    Unsafe,  // a link, not a regular file, or another account's file
    Failed,  // it could not be made, opened or written (no room, no right to the folder)
};

// Whether the file at `path` begins as an SQLite database does (read before SQLite opens it).
RecordProblem checkRecordHeader(const QString& path);
// Why a database `db` opened on a record file cannot be used at a format this program reads.
RecordProblem checkRecordFormat(QSqlDatabase& db);

class RecordFile {
public:
    // Opens (making it when missing) the account's file in `folder` for writing. Nothing is
    // ever written to a file with a problem.
    static std::unique_ptr<RecordFile> open(const QString& folder, const QString& account,
                                            RecordProblem* problem);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    QString path() const { return path_; }
    // The number a new test gets: one more than any in the file.
    int nextTest();
    // Each is committed before it returns, so that a kill loses at most the entry being added.
    bool add(const AnswerEntry& e);
    bool add(const ScoreEntry& e);

private:
    RecordFile(QString path, QString connection);
    QString path_;
    QString connection_;
};
