// The POSIX side of safefile: every call works relative to the folder opened once, so that
// neither the folder nor the file can be swapped for a link between a check and its use.
#include "core/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace safefile {
namespace {

// Held by several threads at once (a save beside an export): the action before the first guard
// is the one put back by the last.
QBasicMutex signalGuardMutex;
int signalGuards = 0;
struct sigaction signalBefore {};

} // namespace

FileSizeSignalIgnored::FileSizeSignalIgnored() {
    const QMutexLocker lock(&signalGuardMutex);
    if (signalGuards++ > 0) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &signalBefore);
}

FileSizeSignalIgnored::~FileSizeSignalIgnored() {
    const QMutexLocker lock(&signalGuardMutex);
    if (--signalGuards == 0) sigaction(SIGXFSZ, &signalBefore, nullptr);
}

namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

// The folder of a path, opened for *at() calls, and the last component's name.
struct Place {
    Fd dir;
    std::string name;
};

Place place(const QString& path) {
    const QFileInfo info(path);
    const QByteArray dir = QFile::encodeName(info.path());
    return {Fd(::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
            QFile::encodeName(info.fileName()).toStdString()};
}

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kSuffix = 6;

bool isTemporaryOf(const std::string& base, const char* name) {
    const std::string n(name);
    if (n.size() != base.size() + 1 + kSuffix || n.compare(0, base.size(), base) != 0 ||
        n[base.size()] != '.')
        return false;
    for (size_t i = base.size() + 1; i < n.size(); ++i) {
        const char c = n[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool ownSmallFile(const struct stat& st, qint64 maxBytes) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_size <= maxBytes;
}

// The group's read and write bits of a set-group-ID folder (0 elsewhere), for its files.
mode_t folderGroupBits(const struct stat& dir) {
    return (dir.st_mode & S_ISGID) ? (dir.st_mode & (S_IRGRP | S_IWGRP)) : 0;
}

bool applyFolderRights(int fd, int dirFd) {
    struct stat dir {};
    struct stat st {};
    if (::fstat(dirFd, &dir) != 0 || ::fstat(fd, &st) != 0) return false;
    if (!(dir.st_mode & S_ISGID)) return true;
    // Not a member of the folder's group: the file keeps the account's, readable as before.
    if (st.st_gid != dir.st_gid) (void)::fchown(fd, static_cast<uid_t>(-1), dir.st_gid);
    const mode_t mode = (st.st_mode & 07777) | folderGroupBits(dir);
    return mode == (st.st_mode & 07777) || ::fchmod(fd, mode) == 0;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Creates `<name>.XXXXXX` beside the place's file, exclusively and never through a link;
// returns the open file (or -1) and its name in `temp`.
int createTemporary(const Place& p, mode_t mode, int access, std::string* temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp = p.name + '.';
        for (int i = 0; i < kSuffix; ++i)
            *temp += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
        const int fd = ::openat(p.dir.get(), temp->c_str(),
                                access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

ReadResult readRegularFile(const QString& path, qint64 maxBytes, Oversize oversize, Links links) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Looked at before it is opened, so a device is never opened at all.
    const int found =
        links == Links::Refuse ? ::lstat(name.constData(), &st) : ::stat(name.constData(), &st);
    if (found != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return {Found::Unreadable, {}};
        // Only a followed link can dangle: the name is there, but not as a regular file.
        struct stat any {};
        const bool dangling = links == Links::Follow && ::lstat(name.constData(), &any) == 0;
        return {dangling ? Found::NotRegular : Found::Missing, {}};
    }
    if (!S_ISREG(st.st_mode)) return {Found::NotRegular, {}};
    const int flags =
        O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    Fd fd(::open(name.constData(), flags));
    if (!fd.ok()) return {errno == ELOOP ? Found::NotRegular : Found::Unreadable, {}};
    // Swapped since the look: what was opened is what counts.
    if (::fstat(fd.get(), &st) != 0) return {Found::Unreadable, {}};
    if (!S_ISREG(st.st_mode)) return {Found::NotRegular, {}};
    if (oversize == Oversize::Refuse && st.st_size > maxBytes) return {Found::TooLarge, {}};
    QByteArray bytes(int(std::min<qint64>(maxBytes, std::max<qint64>(st.st_size, 0))), '\0');
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {Found::Unreadable, {}};
        if (n == 0) break; // shrunk meanwhile
        got += n;
    }
    bytes.truncate(int(got));
    return {Found::Regular, bytes};
}

static Replace replaceVerdict(const Place& p) {
    if (!p.dir.ok()) return Replace::Allowed; // the write itself fails and says so
    struct stat st {};
    if (::fstatat(p.dir.get(), p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Replace::Allowed;
    if (!S_ISREG(st.st_mode)) return Replace::NotRegular;
    if (st.st_uid == ::geteuid()) return Replace::Allowed;
    struct stat dir {};
    if (::fstat(p.dir.get(), &dir) != 0) return Replace::Allowed;
    return (dir.st_mode & (S_IWOTH | S_ISVTX)) ? Replace::ForeignOwner : Replace::Allowed;
}

Replace mayReplace(const QString& path) {
    return replaceVerdict(place(path));
}

Written replaceFile(const QString& path, const QByteArray& bytes) {
    const Place p = place(path);
    switch (replaceVerdict(p)) {
    case Replace::NotRegular:
        return Written::NotRegular;
    case Replace::ForeignOwner:
        return Written::ForeignOwner;
    case Replace::Allowed:
        break;
    }
    if (!p.dir.ok()) return Written::Failed;
    struct stat old {};
    // Only this account's own file, linked nowhere else, passes its permissions on (never an
    // execute bit): a file planted by another account, or a hard link to one, says nothing
    // about the mode of the new one.
    const bool hadOld = ::fstatat(p.dir.get(), p.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISREG(old.st_mode) && old.st_uid == ::geteuid() && old.st_nlink == 1;
    // Until the old file's permissions are copied, nobody else may open the new one.
    const mode_t createMode = hadOld ? 0600 : 0666;
    std::string temp;
    Fd fd(createTemporary(p, createMode, O_WRONLY, &temp));
    if (!fd.ok()) return Written::Failed;
    FileSizeSignalIgnored noKill;
    const bool ok = writeAll(fd.get(), bytes) &&
                    (!hadOld || ::fchmod(fd.get(), old.st_mode & 0666) == 0) &&
                    applyFolderRights(fd.get(), p.dir.get()) && ::fsync(fd.get()) == 0 &&
                    ::renameat(p.dir.get(), temp.c_str(), p.dir.get(), p.name.c_str()) == 0;
    if (!ok) ::unlinkat(p.dir.get(), temp.c_str(), 0);
    return ok ? Written::Done : Written::Failed;
}

bool giveFolderRights(const QString& path) {
    const Place p = place(path);
    if (!p.dir.ok()) return false;
    Fd fd(::openat(p.dir.get(), p.name.c_str(),
                   O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    return applyFolderRights(fd.get(), p.dir.get());
}

QStringList ownTemporaries(const QString& path, qint64 maxBytes, int minAgeSeconds,
                           int maxEntries) {
    const Place p = place(path);
    QStringList found;
    if (!p.dir.ok()) return found;
    // The listing gets its own descriptor: closedir closes it.
    const int listing = ::dup(p.dir.get());
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0) ::close(listing);
        return found;
    }
    const time_t now = ::time(nullptr);
    const QString folder = QFileInfo(path).path();
    int seen = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (++seen > maxEntries) break;
        if (!isTemporaryOf(p.name, e->d_name)) continue;
        struct stat st {};
        if (::fstatat(p.dir.get(), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!ownSmallFile(st, maxBytes)) continue;
        // A write under way touched its file just now; a clock set back makes old ones seem new.
        if (std::abs(static_cast<long long>(now - st.st_mtime)) < minAgeSeconds) continue;
        found << folder + QLatin1Char('/') + QFile::decodeName(e->d_name);
    }
    ::closedir(dir);
    return found;
}

bool removeOwnFile(const QString& path, qint64 maxBytes) {
    const Place p = place(path);
    struct stat st {};
    if (!p.dir.ok() || ::fstatat(p.dir.get(), p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !ownSmallFile(st, maxBytes))
        return false;
    return ::unlinkat(p.dir.get(), p.name.c_str(), 0) == 0;
}

FileCheck checkClassFile(const QString& path, FileIdentity* identity) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? FileCheck::Missing : FileCheck::Failed;
    if (identity) *identity = {st.st_dev, st.st_ino};
    if (!S_ISREG(st.st_mode)) return FileCheck::NotPlain;
    return st.st_uid == ::geteuid() ? FileCheck::Ours : FileCheck::NotOurs;
}

QString createClassTemporary(const QString& path) {
    const Place p = place(path);
    if (!p.dir.ok()) return {};
    std::string temp;
    Fd fd(createTemporary(p, kClassFileMode, O_RDWR, &temp));
    if (!fd.ok()) return {};
    // The umask may have taken the group's read away; the class needs it.
    if (::fchmod(fd.get(), kClassFileMode) != 0) {
        ::unlinkat(p.dir.get(), temp.c_str(), 0);
        return {};
    }
    return QFileInfo(path).path() + QLatin1Char('/') + QFile::decodeName(temp.c_str());
}

bool publishClassFile(const QString& temporary, const QString& path) {
    const QByteArray from = QFile::encodeName(temporary);
    // link() never replaces: a file that appeared meanwhile is kept.
    const bool linked = ::link(from.constData(), QFile::encodeName(path).constData()) == 0;
    ::unlink(from.constData());
    return linked;
}

} // namespace safefile

QString safefile::accountName() {
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QString::number(::geteuid()) : user;
}
