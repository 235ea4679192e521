// The class folder's rules for files the program keeps there: never through a link, only a
// regular file of this account, readable by the account and its group alone.
#pragma once
#include <QString>
#include <sys/types.h>

// Permissions of the record's files: the account writes, its group (the class) reads.
constexpr mode_t kClassFileMode = 0640;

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

// Makes an empty file at a new name beside `path` (exclusively, never through a link, with
// kClassFileMode whatever the umask); returns its path, or empty on failure.
QString createClassTemporary(const QString& path);

// Puts the finished file `temporary` at `path` unless a file is already there (a second copy of
// the program got there first); the temporary is gone afterwards either way.
bool publishClassFile(const QString& temporary, const QString& path);
