// Files in a folder that other accounts may share: reading that never follows a planted link or
// blocks, and replacing that never writes through one. One implementation per platform family
// (safefile_posix.cpp); callers only see paths and verdicts.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace safefile {

enum class Found {
    Regular,    // a regular file: the bytes were read
    Missing,    // nothing of that name
    NotRegular, // a link, folder, pipe, device or socket: not opened for reading
    TooLarge,   // a regular file over the limit, with Oversize::Refuse
    Unreadable, // a regular file that could not be opened or read
};

enum class Links { Refuse, Follow };
enum class Oversize { ReadFirstBytes, Refuse };

struct ReadResult {
    Found found = Found::Missing;
    QByteArray bytes; // only with Found::Regular
};

// The name of the account the program runs as: its login name, else $USER (%USERNAME%),
// else its number. With the files, the only place that asks the operating system.
QString accountName();

// Opens `path` without blocking and reads it only if it is a regular file: at most `maxBytes`
// bytes (the first ones, or none when it is larger and `oversize` refuses it). With
// Links::Refuse a link is never followed, not even to a regular file.
ReadResult readRegularFile(const QString& path, qint64 maxBytes,
                           Oversize oversize = Oversize::ReadFirstBytes,
                           Links links = Links::Refuse);

enum class Replace {
    Allowed,      // nothing there, or a regular file this account may replace
    NotRegular,   // a link, folder or anything else that is not a regular file
    ForeignOwner, // another account's file in a folder that every account can write, or
                  // whose sticky bit keeps it that account's own
};

// Whether this account may put a new file in place of `path`: a planted link, or a file that
// another account left in a world-writable or sticky folder, is never replaced or written
// through. Anything else (a folder that cannot be read, say) is for the write to find out.
Replace mayReplace(const QString& path);

// While one of these lives, on any thread, a write past a file-size limit fails (EFBIG, a short
// write) instead of raising SIGXFSZ, whose default action ends the process. The signal's
// action is put back when the last one goes.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored();
    ~FileSizeSignalIgnored();
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;
};

enum class Written { Done, NotRegular, ForeignOwner, Failed };

// Puts `bytes` in place of `path` as mayReplace allows: a new file beside it, created
// exclusively as `<name>.XXXXXX` (six letters or digits), written, flushed to disk and renamed
// over `path`, so a failure leaves the old file whole and a link is replaced, never its
// target. The new file keeps the old one's read and write permissions when the old one is this
// account's own with no other link (otherwise: 0666 less the umask, as a first one), and takes
// the folder's rights as giveFolderRights gives them. A short write (full disk, a
// file-size limit, with SIGXFSZ ignored for the call) fails and removes the new file.
Written replaceFile(const QString& path, const QByteArray& bytes);

// Where the folder of `path` is set up for a group (set-group-ID), gives this account's
// regular file `path` the folder's group and the folder's group read and write bits, so that
// every account of the group can read and replace it; for example a file that a library made
// there. True when there was nothing to do or it was done.
bool giveFolderRights(const QString& path);

// Files beside `path` named `<name>.XXXXXX` (six letters or digits) that are this account's
// own regular files of at most `maxBytes`, last changed at least `minAgeSeconds` from now
// either way. At most `maxEntries` entries of the folder are looked at, so a folder of a
// million files costs no more than a small one.
QStringList ownTemporaries(const QString& path, qint64 maxBytes, int minAgeSeconds, int maxEntries);
// Removes a name found by ownTemporaries, again only if it is still this account's regular
// file of at most `maxBytes`.
bool removeOwnFile(const QString& path, qint64 maxBytes);

// Files of a single writer that the class may read (the teacher's record): created new beside
// their place and published there only if nothing has appeared meanwhile, never replaced.
constexpr mode_t kClassFileMode = 0640; // the account writes, its group (the class) reads

enum class FileCheck {
    Missing,  // nothing of that name
    Ours,     // a regular file owned by this account
    NotOurs,  // a regular file of another account
    NotPlain, // a link, a folder, a device or anything else
    Failed,   // it could not be looked at
};

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Looks at `path` itself (a link is not followed); `identity` gets the file's device and inode.
FileCheck checkClassFile(const QString& path, FileIdentity* identity = nullptr);

// Makes an empty file `<name>.XXXXXX` beside `path` (exclusively, never through a link, with
// kClassFileMode whatever the umask); returns its path, or empty on failure.
QString createClassTemporary(const QString& path);

// Puts the finished file `temporary` at `path` unless a file is already there (a second copy of
// the program got there first); the temporary is gone afterwards either way.
bool publishClassFile(const QString& temporary, const QString& path);

} // namespace safefile
