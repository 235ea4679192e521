/*
 * Checks files by their own directory entry and publishes new ones in two steps.
 * createClassTemporary() reserves an empty file beside the target, the caller fills it, and
 * publishClassFile() gives it the final name with a hard link, so the target name never shows a
 * half-written file.
 */
#include "record/safefile.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileCheck checkClassFile(const QString& path, FileIdentity* identity) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? FileCheck::Missing : FileCheck::Failed;
    // Filled before the type is tested, so a link or folder reports its identity too; on Missing
    // or Failed it stays untouched.
    if (identity) *identity = {st.st_dev, st.st_ino};
    if (!S_ISREG(st.st_mode)) return FileCheck::NotPlain;
    return st.st_uid == ::geteuid() ? FileCheck::Ours : FileCheck::NotOurs;
}

QString createClassTemporary(const QString& path) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int attempt = 0; attempt < 20; ++attempt) {
        QString name = path + QLatin1Char('.');
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(52)]);
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kClassFileMode);
        if (fd < 0) {
            // Only a name already taken is worth another try; other errors would most likely
            // repeat.
            if (errno == EEXIST) continue;
            return {};
        }
        // The umask may have taken the group's read away; the class needs it.
        const bool moded = ::fchmod(fd, kClassFileMode) == 0;
        ::close(fd);
        if (!moded) {
            ::unlink(QFile::encodeName(name).constData());
            return {};
        }
        return name;
    }
    return {};
}

bool publishClassFile(const QString& temporary, const QString& path) {
    const QByteArray from = QFile::encodeName(temporary);
    // link() never replaces: a file that appeared meanwhile is kept.
    const bool linked = ::link(from.constData(), QFile::encodeName(path).constData()) == 0;
    ::unlink(from.constData());
    return linked;
}
