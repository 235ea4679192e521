#include "core/settingsfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <csignal>
#include <cstdlib>

namespace {
// File word order: qtype and sec interleaved pair by pair, then the four units.
template <typename F> void forEachWord(Settings& s, F&& f) {
    for (int i = 0; i < 6; ++i) {
        f(s.qtype[i]);
        f(s.sec[i]);
    }
    for (int i = 0; i < 4; ++i)
        f(s.unit[i]);
}

// A file-size limit raises SIGXFSZ, whose default action ends the process: while it is
// ignored the write fails with EFBIG instead, and the caller reports it.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &old_);
    }
    ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &old_, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction old_ {};
};
} // namespace

Settings defaultSettings() {
    Settings s{};
    s.qtype[0] = 1;
    s.sec[0] = 1;
    s.unit[2] = 1;
    s.touroku = 0;
    return s;
}

bool settingsValid(const Settings& s) {
    int types = 0, secs = 0, units = 0;
    for (int i = 0; i < 6; ++i) {
        if (s.qtype[i] > 1 || s.sec[i] > 1) return false;
        types += s.qtype[i];
        secs += s.sec[i];
    }
    for (int i = 0; i < 4; ++i) {
        if (s.unit[i] > 1) return false;
        units += s.unit[i];
    }
    return types >= 1 && secs == 1 && units == 1;
}

QByteArray encodeSettings(const Settings& in) {
    Settings s = in;
    QByteArray out;
    out.reserve(kSettingsFileSize);
    forEachWord(s, [&out](uint16_t& w) {
        out.append(static_cast<char>(w & 0xFF));
        out.append(static_cast<char>(w >> 8));
    });
    return out;
}

Settings decodeSettings(const QByteArray& bytes, bool* usedFile) {
    if (usedFile) *usedFile = false;
    if (bytes.size() < kSettingsFileSize) return defaultSettings();
    Settings s{};
    int pos = 0;
    forEachWord(s, [&](uint16_t& w) {
        w = static_cast<uint16_t>(static_cast<uint8_t>(bytes[pos]) |
                                  (static_cast<uint8_t>(bytes[pos + 1]) << 8));
        pos += 2;
    });
    s.touroku = 0;
    if (!settingsValid(s)) return defaultSettings();
    if (usedFile) *usedFile = true;
    return s;
}

QString settingsFilePath(const QString& dir) {
    const QString name = QStringLiteral("NOBARIK.SET");
    return dir.isEmpty() ? name : QDir(dir).filePath(name);
}

Settings readSettingsFile(const QString& path, bool* usedFile) {
    QFile f(path);
    // Only a regular file is read: a pipe or device of that name would block or never end.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        if (usedFile) *usedFile = false;
        return defaultSettings();
    }
    return decodeSettings(f.read(kSettingsFileSize), usedFile);
}

Settings readStartupSettings(const QString& ownDir, const QString& classDir, bool* usedFile) {
    const QString own = settingsFilePath(ownDir);
    // A broken own file is the teacher's to mend: the class's file does not stand in for it.
    if (QFileInfo::exists(own) || classDir.isEmpty()) return readSettingsFile(own, usedFile);
    return readSettingsFile(settingsFilePath(classDir), usedFile);
}

QStringList leftoverTemporaries(const QString& path) {
    const QFileInfo target(path);
    // QSaveFile names its temporary file after the target with six random letters.
    const QRegularExpression name(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(target.fileName())));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QStringList found;
    const QDir dir = target.absoluteDir();
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        // Never more than one record's bytes: anything larger is not ours.
        if (f.isSymLink() || !f.isFile() || f.size() > kSettingsFileSize) continue;
        if (!name.match(f.fileName()).hasMatch()) continue;
        // A write under way touched its file just now; a clock set back makes old ones seem new.
        if (std::abs(f.lastModified().toUTC().secsTo(now)) < 60) continue;
        found << f.absoluteFilePath();
    }
    return found;
}

bool writeSettingsFile(const QString& path, const Settings& s) {
    for (const QString& leftover : leftoverTemporaries(path))
        QFile::remove(leftover);
    FileSizeSignalIgnored noKill;
    QSaveFile f(path);
    // Unbuffered, so that a short write (disk full, size limit) shows in write()'s result:
    // through the buffer it would be lost and a truncated file committed.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray bytes = encodeSettings(s);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
