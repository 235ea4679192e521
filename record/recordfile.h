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

// The format this program writes; a file of a later one is never written. Format 1 has no
// level column (its answers were asked at Level::Units); the account's own file of an earlier
// format is brought to this one when it is opened for writing, rows and all.
constexpr int kRecordFormat = 2;
// PRAGMA application_id of every record file ("KRUN").
constexpr int kRecordApplicationId = 0x4B52554E;

// The time of an entry as the file keeps it, so that its text sorts as the time does.
QString recordStamp(const QDateTime& t);
QDateTime fromRecordStamp(const QString& s);

// "kiroku-taro.sqlite": the account's name with anything but letters, digits, '.', '_' and '-'
// written as %XX, so that every account has its own file and the name says whose it is.
QString recordFileName(const QString& account);
// The account's record file in the class folder `folder` (empty: the current directory):
// `kiroku/ACCOUNT/kiroku-ACCOUNT.sqlite` (record/recordplace.h says why).
QString recordFilePath(const QString& folder, const QString& account);
// Where the account's file was kept before, beside the other accounts' in the class folder.
QString oldRecordFilePath(const QString& folder, const QString& account);
// The account a record file's name belongs to; empty when the name is not a record file's.
QString accountOfRecordFile(const QString& fileName);
// The name filter of record files in a folder listing.
QString recordFilePattern();

enum class RecordProblem {
    None,
    Damaged,      // not a whole SQLite database, or one that fails its check
    Foreign,      // another program's file, or a file that is no record
    Newer,        // written by a later version of the program
    Unsafe,       // a link, not a regular file, or another account's file
    Failed,       // it could not be made, opened or written (no room, no right to the folder)
    NoFolder,     // the class folder has no kiroku/ and it is not this account's to make
    FolderUnsafe, // kiroku/ is a link, another account's, or others may take folders from it
    Owner,        // the file or its folder belongs to an account other than the one it names
    TooLarge,     // larger than any record the program reads
    TooMuchWork,  // reading it took more work than any record of its size needs
    OldPlace,     // a file where records were kept before, beside the other accounts'
};

// Whether the file at `path` begins as an SQLite database does (read before SQLite opens it).
RecordProblem checkRecordHeader(const QString& path);
// The same for a header read from the file.
RecordProblem checkRecordHeaderBytes(const QByteArray& head);
// Why a database `db` opened on a record file cannot be used at a format this program reads:
// besides its marks and its check, it holds nothing but the tables and the index the program
// makes for its format (no view, no trigger, no other table or column); `thorough` adds
// SQLite's quick check of every page (spared for a file checked as it is). `format`, if given,
// gets the file's format (1 … kRecordFormat) when it can be used.
RecordProblem checkRecordFormat(QSqlDatabase& db, bool thorough = true, int* format = nullptr);
// The largest record file that is read (a class's year is about 0.4 MiB an account).
constexpr qint64 kMaxRecordBytes = 64 * 1024 * 1024;

class FolderHandle;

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
    // One more than any test number in the file.
    qint64 nextTest();
    // Each is committed before it returns, so that a kill loses at most the entry being added.
    // A write that fails (a full disk, a file-size limit: SIGXFSZ is ignored meanwhile) leaves
    // the file as it was, and the next add tries again.
    bool add(const AnswerEntry& e);
    bool add(const ScoreEntry& e);
    enum class Failure { None, Full, Limit, Other };
    // Why the last add failed: Full for no room on the disk, Limit for a file-size limit.
    Failure lastFailure() const { return failure_; }

private:
    RecordFile(QString path, QString connection, std::unique_ptr<FolderHandle> folder);
    bool runWrite(QSqlQuery& q);
    QString path_;
    QString connection_;
    std::unique_ptr<FolderHandle> folder_; // SQLite reaches the file through it
    Failure failure_ = Failure::None;
};
