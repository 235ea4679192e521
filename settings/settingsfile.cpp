#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// File word order: qtype and sec interleaved pair by pair, then the four units.
template <typename F>
void forEachWord(Settings& s, F&& f) {
    for (int i = 0; i < 6; ++i) {
        f(s.qtype[i]);
        f(s.sec[i]);
    }
    for (int i = 0; i < 4; ++i) f(s.unit[i]);
}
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

bool writeSettingsFile(const QString& path, const Settings& s) {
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
