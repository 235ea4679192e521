/*
 * Reaches the record folders and files through descriptors held open, and gives SQLite names that
 * go through those descriptors. The class folder leads to `kiroku/`, and that handle leads to this
 * account's own folder or another's; `out` is filled only once the checks have passed. sqliteName
 * turns a handle into a URI naming a VFS registered once per process, whose two replaced functions
 * leave the path as it is and refuse a link at its end. Creating, publishing, removing and header
 * reading work relative to the same handles. The hardening and the work budget need a connection
 * that is already open.
 */
#include "record/recordplace.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QUrl>
#include <QVariant>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char kRecords[] = "kiroku";
const char kVfsName[] = "kurun-folder";
const char kHeldFolder[] = "/proc/self/fd/";

QByteArray enc(const QString& s) {
    return QFile::encodeName(s);
}

// The system's own file access for SQLite, except that a name through a folder held open is
// used as it is: the system's would read the link /proc/self/fd/N and go by the folder's path
// again.
sqlite3_vfs g_vfs;
int (*g_systemFullPathname)(sqlite3_vfs*, const char*, int, char*) = nullptr;

// SQLite asks for the full name before it opens a file. Names outside the held-folder prefix still
// go to the system's function.
int heldFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    if (qstrncmp(name, kHeldFolder, sizeof kHeldFolder - 1) != 0)
        return g_systemFullPathname(vfs, name, size, out);
    const int n = static_cast<int>(qstrlen(name));
    // `n` leaves out the closing zero, so a name as long as the buffer is already too long: 512
    // characters need a `size` of at least 513.
    if (n >= size) return SQLITE_CANTOPEN;
    memcpy(out, name, size_t(n) + 1);
    return SQLITE_OK;
}

// Never through a link at the name, as SQLITE_OPEN_NOFOLLOW would (Qt's driver cannot ask
// for it): in an account's own folder nobody else can put one, so this only keeps the
// account's own links (or a journal's) from being followed.
decltype(sqlite3_vfs::xOpen) g_systemOpen = nullptr;

// SQLite passes a null name for its temporary files, and those go straight to the system's open.
int heldOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    if (name && qstrncmp(name, kHeldFolder, sizeof kHeldFolder - 1) == 0) {
        char* rest = nullptr;
        // From "/proc/self/fd/7/a.sqlite" this takes 7 and leaves `rest` at "/a.sqlite"; `rest +
        // 1` is then the name relative to descriptor 7.
        const long fd = std::strtol(name + sizeof kHeldFolder - 1, &rest, 10);
        struct stat st {};
        if (!rest || *rest != '/' || fd < 0 || fd > INT_MAX) return SQLITE_CANTOPEN;
        // A name that is not there yet passes, since SQLite may be about to create the database or
        // its journal.
        if (::fstatat(int(fd), rest + 1, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            return SQLITE_CANTOPEN;
    }
    return g_systemOpen(vfs, name, file, flags, outFlags);
}

// Only the first call does the work; later calls, from whichever thread, get the same answer, a
// failure included.
bool registerVfs() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
        if (!system) return;
        g_vfs = *system;
        // The copied link belongs to the system VFS's place in SQLite's list; registering sets
        // this one's own.
        g_vfs.pNext = nullptr;
        g_vfs.zName = kVfsName;
        g_systemFullPathname = system->xFullPathname;
        g_vfs.xFullPathname = heldFullPathname;
        g_systemOpen = system->xOpen;
        g_vfs.xOpen = heldOpen;
        // The 0 keeps this VFS from becoming the default, so only connections that name it in
        // their URI use it.
        ok = sqlite3_vfs_register(&g_vfs, 0) == SQLITE_OK;
    });
    return ok;
}

EntryStat fromStat(const struct stat& st) {
    EntryStat e;
    e.exists = true;
    e.regular = S_ISREG(st.st_mode);
    e.folder = S_ISDIR(st.st_mode);
    e.owner = st.st_uid;
    e.size = st.st_size;
    e.device = st.st_dev;
    e.inode = st.st_ino;
    // Widened before multiplying so that the product is 64-bit: 2 s and 5 ns give 2'000'000'005.
    // sameVersion compares these values exactly.
    e.modified = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    e.changed = qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return e;
}

// mkdir with `mode` itself, whatever the umask: the umask is set in a thread of its own whose
// file-system attributes are its own (so no other thread ever creates a file under it), since
// adding a permission afterwards with chmod would take a set-group-ID bit away from an account
// outside the folder's group.
int makeFolder(int dir, const QByteArray& name, mode_t mode) {
    // errno belongs to each thread, so the maker's value is carried out here and set again in the
    // caller's thread, where openOwnFolder looks for EEXIST.
    int result = -1, error = 0;
    std::thread maker([&] {
        // The umask is touched only once unshare has succeeded; otherwise it would change for
        // every thread of the process.
        if (::unshare(CLONE_FS) == 0) ::umask(0);
        result = ::mkdirat(dir, name.constData(), mode);
        error = errno;
    });
    maker.join();
    errno = error;
    return result;
}

// With O_NOFOLLOW and O_DIRECTORY, these two errors are how an open reports a link or something
// that is not a folder.
RecordProblem openProblem(int error) {
    return error == ELOOP || error == ENOTDIR ? RecordProblem::Unsafe : RecordProblem::Failed;
}

} // namespace

QString recordsFolderName() {
    return QLatin1String(kRecords);
}

// Both the prefix and the suffix are 7 characters: "kiroku-ana.sqlite" has 17, so 3 are kept from
// position 7, "ana".
QString accountFolderName(const QString& account) {
    const QString file = recordFileName(account);
    return file.mid(7, file.size() - 7 - 7); // without "kiroku-" and ".sqlite"
}

// Decodes the name, then encodes the result again and compares. Another spelling that decodes to
// the same account is refused, so an account has one folder name only.
QString accountOfFolderName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return {};
    const QString account = QString::fromUtf8(QByteArray::fromPercentEncoding(name.toLatin1()));
    // Only the name the program itself gives the account.
    return accountFolderName(account) == name ? account : QString();
}

FolderHandle::~FolderHandle() {
    if (fd_ >= 0) ::close(fd_);
}

// The old descriptor is closed first and the source is set to -1, so that one number is never
// closed by two handles; the system may have given it to another file by then.
FolderHandle& FolderHandle::operator=(FolderHandle&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

// When fstat fails the result is uid_t(-1), which is no account's id.
uid_t FolderHandle::owner() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

// For descriptor 7 and "a.sqlite" the result is "file:/proc/self/fd/7/a.sqlite?vfs=kurun-folder".
// A "%" in the file's name is written "%25", because SQLite decodes the URI once. The name holds
// only while this handle is open, as the number may be reused afterwards.
QString FolderHandle::sqliteName(const QString& file) const {
    const QString path = QLatin1String(kHeldFolder) + QString::number(fd_);
    // Where /proc is not there, the name would mean nothing: nothing is opened.
    struct stat held {};
    struct stat own {};
    // The VFS must be registered before a URI can name it. Device and inode then show that the
    // path under /proc really leads to the folder this handle holds.
    const bool usable = registerVfs() && ::stat(enc(path).constData(), &held) == 0 &&
                        ::fstat(fd_, &own) == 0 && held.st_dev == own.st_dev &&
                        held.st_ino == own.st_ino;
    if (!usable) return {};
    return QStringLiteral("file:") +
           QString::fromLatin1(QUrl::toPercentEncoding(path + QLatin1Char('/') + file, "/")) +
           QStringLiteral("?vfs=") + QLatin1String(kVfsName);
}

// Any failure, not just a missing name, gives an entry whose `exists` is false.
EntryStat statIn(const FolderHandle& dir, const QString& name) {
    struct stat st {};
    if (!dir.ok() || ::fstatat(dir.fd(), enc(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return fromStat(st);
}

RecordProblem openRecordsFolder(const QString& classFolder, bool create, FolderHandle* out) {
    // A pupil may pass through kiroku/ without reading it (the names in it are the class's
    // accounts): the writer holds the folders above its own by path only, never to list them.
    const int access = create ? O_PATH : O_RDONLY;
    // The class folder itself may be reached through a link; `kiroku/` below it may not. O_PATH is
    // enough for fstat and for opening relative to it.
    const FolderHandle folder(
        ::open(enc(classFolder.isEmpty() ? QStringLiteral(".") : classFolder).constData(),
               O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat cls {};
    if (!folder.ok() || ::fstat(folder.fd(), &cls) != 0) return RecordProblem::Failed;
    const int flags = access | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(folder.fd(), kRecords, flags);
    if (fd < 0 && errno == ENOENT) {
        // In a folder shared by the class the administrator makes it, for the class's rights.
        if (!create || cls.st_uid != ::geteuid()) return RecordProblem::NoFolder;
        // EEXIST means another process made the folder in between. It is opened like any other,
        // and the checks below decide whether it is accepted.
        if (::mkdirat(folder.fd(), kRecords, 0700) != 0 && errno != EEXIST)
            return RecordProblem::Failed;
        fd = ::openat(folder.fd(), kRecords, flags);
    }
    if (fd < 0) return openProblem(errno);
    FolderHandle records(fd);
    struct stat st {};
    if (::fstat(records.fd(), &st) != 0) return RecordProblem::Failed;
    // Owner and mode are read from the open descriptor, so they describe the folder that is handed
    // out, even if the name has since changed.
    if (st.st_uid != 0 && st.st_uid != ::geteuid() && st.st_uid != cls.st_uid)
        return RecordProblem::FolderUnsafe;
    // Mode 0755 passes and 0777 does not, but 01777 does: the sticky bit lets only an entry's
    // owner, the folder's owner or root rename or remove it.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return RecordProblem::FolderUnsafe;
    *out = std::move(records);
    return RecordProblem::None;
}

RecordProblem openOwnFolder(const FolderHandle& records, const QString& account,
                            FolderHandle* out) {
    const QString name = accountFolderName(account);
    // An account whose folder name does not lead back to it gets no folder; this also keeps out
    // "." and "..".
    if (accountOfFolderName(name).isEmpty()) return RecordProblem::Failed;
    const QByteArray n = enc(name);
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(records.fd(), n.constData(), flags);
    if (fd < 0 && errno == ENOENT) {
        struct stat parent {};
        if (::fstat(records.fd(), &parent) != 0) return RecordProblem::Failed;
        // The set-group-ID bit gives the new folder the teachers' group (and the bit).
        const mode_t mode = (parent.st_mode & S_ISGID) ? 0750 : 0700;
        if (makeFolder(records.fd(), n, mode) != 0 && errno != EEXIST) return RecordProblem::Failed;
        fd = ::openat(records.fd(), n.constData(), flags);
    }
    if (fd < 0 && errno == EACCES) {
        // Most often a folder another account made in this one's name first.
        const EntryStat seen = statIn(records, name);
        if (seen.exists && seen.owner != ::geteuid()) return RecordProblem::Owner;
        // statIn makes a system call that may change errno, and openProblem below reads it.
        errno = EACCES;
    }
    if (fd < 0) return openProblem(errno);
    FolderHandle own(fd);
    struct stat st {};
    if (::fstat(own.fd(), &st) != 0) return RecordProblem::Failed;
    // The folder may have been there already, so owner and mode are checked whether or not it was
    // made just now.
    if (st.st_uid != ::geteuid()) return RecordProblem::Owner;
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return RecordProblem::Unsafe;
    *out = std::move(own);
    return RecordProblem::None;
}

RecordProblem openAccountFolder(const FolderHandle& records, const QString& name,
                                FolderHandle* out) {
    const QString account = accountOfFolderName(name);
    if (account.isEmpty()) return RecordProblem::Foreign;
    const EntryStat seen = statIn(records, name);
    if (!seen.folder) return RecordProblem::Unsafe;
    // An account the system does not know has no id, which compares unequal to every owner; its
    // folder is then read only if this account owns it.
    if (seen.owner != ::geteuid() && accountUid(account) != seen.owner) return RecordProblem::Owner;
    FolderHandle dir(::openat(records.fd(), enc(name).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.ok()) return openProblem(errno);
    struct stat st {};
    // The owner was checked on what statIn saw. Being the same device and inode carries that check
    // over to the folder now open.
    if (::fstat(dir.fd(), &st) != 0 || !fromStat(st).sameFile(seen)) return RecordProblem::Unsafe;
    *out = std::move(dir);
    return RecordProblem::None;
}

// The reentrant lookup lets worker threads call this. A failed lookup, or an entry too large for
// the buffer, counts as no such account.
std::optional<uid_t> accountUid(const QString& account) {
    const QByteArray name = account.toLocal8Bit();
    std::vector<char> buffer(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    if (::getpwnam_r(name.constData(), &pw, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return found->pw_uid;
}

QString createTemporaryIn(const FolderHandle& dir, const QString& name, mode_t mode) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString temp = name + QLatin1Char('.');
        // `sizeof letters` is 63 with the closing zero, so the index runs from 0 to 61 and the
        // zero is never picked.
        for (int i = 0; i < 6; ++i)
            temp +=
                QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
        const int fd = ::openat(dir.fd(), enc(temp).constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            // Only a name already taken is worth another try; other errors would most likely come
            // back with the next name too.
            if (errno == EEXIST) continue;
            return {};
        }
        // The umask may have taken bits away: the mode is the program's, never inherited.
        const bool ok = ::fchmod(fd, mode) == 0;
        ::close(fd);
        if (ok) return temp;
        ::unlinkat(dir.fd(), enc(temp).constData(), 0);
        return {};
    }
    return {};
}

// The file gets its second name before it loses the first, so its contents are complete whenever
// `name` appears. The result tells only whether the link was made.
bool publishIn(const FolderHandle& dir, const QString& temporary, const QString& name) {
    // linkat never replaces: a file that appeared meanwhile is kept.
    const bool linked =
        ::linkat(dir.fd(), enc(temporary).constData(), dir.fd(), enc(name).constData(), 0) == 0;
    ::unlinkat(dir.fd(), enc(temporary).constData(), 0);
    return linked;
}

// Without AT_REMOVEDIR a folder is never removed, and a link is removed itself, not its target. A
// missing file gives false.
bool removeIn(const FolderHandle& dir, const QString& name) {
    return ::unlinkat(dir.fd(), enc(name).constData(), 0) == 0;
}

// `dir` must stay open as long as the connection, because SQLite opens the journal later through
// the same descriptor's path.
bool openSqliteIn(QSqlDatabase& db, const FolderHandle& dir, const QString& file, bool readOnly) {
    const QString uri = dir.sqliteName(file);
    if (uri.isEmpty()) return false;
    db.setDatabaseName(uri);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000") +
                         (readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    return db.open();
}

RecordProblem checkRecordHeaderIn(const FolderHandle& dir, const QString& file,
                                  const EntryStat& seen, QByteArray* headOut) {
    // O_NONBLOCK keeps the open from waiting for a writer when the name turns out to be a pipe.
    const int fd = ::openat(dir.fd(), QFile::encodeName(file).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ELOOP ? RecordProblem::Unsafe : RecordProblem::Failed;
    struct stat st {};
    QByteArray head(100, '\0');
    qint64 got = 0;
    bool same = ::fstat(fd, &st) == 0 && st.st_dev == seen.device && st.st_ino == seen.inode;
    // One read may return fewer bytes than asked, so it goes on until 100 are there, the file ends
    // or an error comes.
    while (same && got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, size_t(head.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    if (!same) return RecordProblem::Unsafe;
    // A file shorter than the header is judged by the bytes it has, not by the zeros the buffer
    // was filled with.
    head.truncate(int(got));
    if (headOut) *headOut = head;
    return checkRecordHeaderBytes(head);
}

sqlite3* sqliteHandle(QSqlDatabase& db) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // constData is an untyped pointer, so the type name is compared before the cast reads a handle
    // through it.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// These settings belong to the connection, not the file, so each opening needs them again. The
// first one that fails skips the rest and gives false.
bool hardenConnection(QSqlDatabase& db, bool untrusted) {
    sqlite3* h = sqliteHandle(db);
    if (!h) return false;
    int done = 0;
    bool ok = sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, &done) == SQLITE_OK &&
              sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &done) == SQLITE_OK;
    if (untrusted)
        ok = ok && sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &done) == SQLITE_OK &&
             sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_VIEW, 0, &done) == SQLITE_OK &&
             sqlite3_exec(h, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr) == SQLITE_OK;
    return ok &&
           sqlite3_exec(h, "PRAGMA trusted_schema=OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
}

namespace {
// Used both as the interval between calls and as the amount each call takes off; the two must stay
// equal for the count to be right.
constexpr int kStepsPerCall = 1000;
}

WorkBudget::~WorkBudget() = default;

bool WorkBudget::watch(QSqlDatabase& db) {
    db_ = sqliteHandle(db);
    if (!db_) return false;
    // Watching starts with the full budget, whatever an earlier connection had used.
    left_ = steps_;
    sqlite3_progress_handler(db_, kStepsPerCall, &WorkBudget::step, this);
    return true;
}

// A non-zero result makes SQLite interrupt the running statement. With 2500 steps the calls leave
// 1500, 500 and -500, and the third stops it. `left_` then stays negative, so later calls go on
// stopping statements until refill.
int WorkBudget::step(void* self) {
    auto* b = static_cast<WorkBudget*>(self);
    b->left_ -= kStepsPerCall;
    return b->left_ < 0 ? 1 : 0;
}
