// The Windows side of safefile. A Windows folder has no other accounts' files planted by a
// link in the way a shared POSIX folder has, and no set-group-ID: links and anything that is
// not a plain file are still refused, a file is replaced by a rename of a new one, and the
// folder's own access rules stand for its rights.
#include "core/safefile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cctype>
#include <cstdlib>
#include <io.h>
#include <windows.h>

namespace safefile {

// Windows has no file-size signal.
FileSizeSignalIgnored::FileSizeSignalIgnored() = default;
FileSizeSignalIgnored::~FileSizeSignalIgnored() = default;

namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kSuffix = 6;

// Any reparse point (a link, a junction, a mount point, a placeholder of another driver): Qt
// names only the first kinds.
bool reparsePoint(const QString& path) {
    const DWORD a = ::GetFileAttributesW(
        reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()));
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool plainFile(const QFileInfo& info) {
    return info.exists() && info.isFile() && !info.isSymLink() && !info.isShortcut() &&
           !info.isJunction() && !reparsePoint(info.filePath());
}

bool isTemporaryOf(const QString& base, const QString& name) {
    if (name.size() != base.size() + 1 + kSuffix || !name.startsWith(base + QLatin1Char('.')))
        return false;
    for (qsizetype i = base.size() + 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.unicode() > 127 || !std::isalnum(static_cast<unsigned char>(c.unicode())))
            return false;
    }
    return true;
}

// Creates `<path>.XXXXXX` exclusively; `file` is left open on it.
bool createTemporary(const QString& path, QFile& file) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = path + QLatin1Char('.');
        for (int i = 0; i < kSuffix; ++i)
            name += QLatin1Char(
                kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
        file.setFileName(name);
        if (file.open(QIODevice::ReadWrite | QIODevice::NewOnly)) return true;
        if (!QFileInfo::exists(name)) return false;
    }
    return false;
}

} // namespace

ReadResult readRegularFile(const QString& path, qint64 maxBytes, Oversize oversize, Links links) {
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return {Found::Missing, {}};
    if (info.isSymLink() || info.isShortcut() || info.isJunction() ||
        reparsePoint(info.filePath())) {
        if (links == Links::Refuse) return {Found::NotRegular, {}};
        info = QFileInfo(info.symLinkTarget());
    }
    if (!info.exists() || !info.isFile()) return {Found::NotRegular, {}};
    if (oversize == Oversize::Refuse && info.size() > maxBytes) return {Found::TooLarge, {}};
    QFile f(info.filePath());
    if (!f.open(QIODevice::ReadOnly)) return {Found::Unreadable, {}};
    return {Found::Regular, f.read(maxBytes)};
}

Replace mayReplace(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return Replace::Allowed;
    return plainFile(info) ? Replace::Allowed : Replace::NotRegular;
}

Written replaceFile(const QString& path, const QByteArray& bytes) {
    if (mayReplace(path) == Replace::NotRegular) return Written::NotRegular;
    QFile temp;
    if (!createTemporary(path, temp)) return Written::Failed;
    const bool written =
        temp.write(bytes) == bytes.size() && temp.flush() &&
        ::FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(temp.handle()))) != 0;
    temp.close();
    // MoveFileEx replaces the old file in one step: a failure leaves it whole.
    const bool ok =
        written &&
        ::MoveFileExW(
            reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(temp.fileName()).utf16()),
            reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) temp.remove();
    return ok ? Written::Done : Written::Failed;
}

bool giveFolderRights(const QString&) {
    return true;
}

QStringList ownTemporaries(const QString& path, qint64 maxBytes, int minAgeSeconds,
                           int maxEntries) {
    const QFileInfo target(path);
    QStringList found;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int seen = 0;
    // At most `maxEntries` names are looked at, as on POSIX.
    QDirIterator it(target.path(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        if (++seen > maxEntries) break;
        const QFileInfo e(it.next());
        if (!isTemporaryOf(target.fileName(), e.fileName()) || !plainFile(e) || e.size() > maxBytes)
            continue;
        if (std::abs(e.lastModified().toUTC().secsTo(now)) < minAgeSeconds) continue;
        found << e.filePath();
    }
    return found;
}

bool removeOwnFile(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    return plainFile(info) && info.size() <= maxBytes && QFile::remove(path);
}

FileCheck checkClassFile(const QString& path, FileIdentity* identity) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return FileCheck::Missing;
    if (identity) *identity = {};
    return plainFile(info) ? FileCheck::Ours : FileCheck::NotPlain;
}

QString createClassTemporary(const QString& path) {
    QFile temp;
    if (!createTemporary(path, temp)) return {};
    temp.close();
    return temp.fileName();
}

bool publishClassFile(const QString& temporary, const QString& path) {
    // QFile::rename never replaces a file that appeared meanwhile.
    const bool moved = QFile::rename(temporary, path);
    if (!moved) QFile::remove(temporary);
    return moved;
}

} // namespace safefile

QString safefile::accountName() {
    wchar_t name[257];
    DWORD size = 257;
    if (::GetUserNameW(name, &size) && size > 1)
        return QString::fromWCharArray(name, static_cast<int>(size - 1));
    return qEnvironmentVariable("USERNAME");
}
