// Where each account's record lives in the class folder, and how its files are reached so that
// nothing another account can write is ever taken for one of them.
//
// The record of an account is `kiroku/ACCOUNT/kiroku-ACCOUNT.sqlite`: `kiroku/` is the class's
// (made once by the administrator, or by the program in a folder of the account's own), and
// ACCOUNT/ is made by the account itself and written by it alone. Nobody else can then plant,
// replace, link or remove anything beside the file, its journal included. SQLite reaches the
// files through the folder held open (`/proc/self/fd/N/…`), so that no rename of a folder above
// can send it elsewhere between two transactions.
#pragma once
#include "record/recordfile.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <sys/types.h>

// The class folder's folder of records.
QString recordsFolderName();
// The name of an account's own folder in it (the account's name as in its file's name).
QString accountFolderName(const QString& account);
// The account an account folder's name belongs to; empty when it is not such a name.
QString accountOfFolderName(const QString& name);

// A folder held open: the record's files are opened relative to it, never by a path again.
class FolderHandle {
public:
    FolderHandle() = default;
    explicit FolderHandle(int fd) : fd_(fd) {}
    ~FolderHandle();
    FolderHandle(FolderHandle&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    FolderHandle& operator=(FolderHandle&& o) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    int fd() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    uid_t owner() const;
    // The name by which SQLite opens `file` in this folder (a URI: the connection needs
    // QSQLITE_OPEN_URI).
    QString sqliteName(const QString& file) const;

private:
    int fd_ = -1;
};

// What a file in a folder is, looked at without following a link.
struct EntryStat {
    bool exists = false;
    bool regular = false;
    bool folder = false;
    uid_t owner = 0;
    qint64 size = 0;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 modified = 0; // its times in nanoseconds since 1970: its contents' last change,
    qint64 changed = 0;  // and its last change of any kind (which its owner cannot set)
    bool sameFile(const EntryStat& o) const {
        return exists && o.exists && device == o.device && inode == o.inode;
    }
    // The same file, and not written or altered since (as far as its times and size tell).
    bool sameVersion(const EntryStat& o) const {
        return sameFile(o) && size == o.size && modified == o.modified && changed == o.changed;
    }
};
EntryStat statIn(const FolderHandle& dir, const QString& name);

// Opens the class folder's `kiroku/`: made (only readable by this account) when it is missing
// and `create` is set and the class folder is this account's own. It is refused when it is a
// link or belongs to an account other than root, this account or the class folder's owner, or
// when others may write it without its sticky bit (they could take an account's folder away).
RecordProblem openRecordsFolder(const QString& classFolder, bool create, FolderHandle* out);

// Opens this account's own folder in `kiroku/`, made when missing, with the mode the program
// chooses whatever the umask: the account writes, the group of `kiroku/` (the teachers, with
// its set-group-ID bit) reads; without that bit, nobody else. A folder of that name that is a
// link, belongs to another account or others may write is refused.
RecordProblem openOwnFolder(const FolderHandle& records, const QString& account, FolderHandle* out);

// Opens another account's folder `name` in `kiroku/` to read it: it must be a folder (not a
// link) owned by the account it names, or by this account.
RecordProblem openAccountFolder(const FolderHandle& records, const QString& name,
                                FolderHandle* out);

// The account of that name's user id; none when there is no such account.
std::optional<uid_t> accountUid(const QString& account);

// A new file `name.XXXXXX` in `dir`, made exclusively (never through a link) and given
// `mode` on its descriptor whatever the umask; its name, or empty.
QString createTemporaryIn(const FolderHandle& dir, const QString& name, mode_t mode);
// Puts `temporary` at `name` unless something is there already; `temporary` is gone after.
bool publishIn(const FolderHandle& dir, const QString& temporary, const QString& name);
bool removeIn(const FolderHandle& dir, const QString& name);

// Whether `file` in `dir` begins as a record file does, read without following a link; `seen`
// is what it was when looked at (a file swapped meanwhile is unsafe). `head`, if given, gets
// the bytes of the header read.
RecordProblem checkRecordHeaderIn(const FolderHandle& dir, const QString& file,
                                  const EntryStat& seen, QByteArray* head = nullptr);

// Opens the connection `db` on `file` in `dir`, through the folder held open (never by the
// folder's path again, and never through a link at the file's name).
bool openSqliteIn(QSqlDatabase& db, const FolderHandle& dir, const QString& file, bool readOnly);

// The SQLite side. The handle of a connection opened by Qt's driver (null when the driver's
// SQLite is not the one this program was built with).
struct sqlite3;
sqlite3* sqliteHandle(QSqlDatabase& db);

// Settings for every connection to a record file: the schema is not trusted (no function of
// the file's own runs with the program's rights), and the file cannot be altered through SQL.
// `untrusted` (another account's file): no trigger or view runs at all.
bool hardenConnection(QSqlDatabase& db, bool untrusted);

// The work a connection may do until it is given more: once spent, the statement running
// fails. Counted in SQLite's virtual machine steps, so that it is the same on any machine.
class WorkBudget {
public:
    explicit WorkBudget(qint64 steps) : steps_(steps) {}
    ~WorkBudget();
    WorkBudget(const WorkBudget&) = delete;
    WorkBudget& operator=(const WorkBudget&) = delete;
    // Watches `db` (until this budget is gone or watches another).
    bool watch(QSqlDatabase& db);
    void refill() { left_ = steps_; }
    bool spent() const { return left_ < 0; }

private:
    static int step(void* self);
    qint64 steps_;
    qint64 left_ = 0;
    sqlite3* db_ = nullptr;
};
