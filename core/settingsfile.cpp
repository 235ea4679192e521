/*
 * Turns the settings record into its 32 bytes and back, and reads and saves the file that holds
 * them. A read ends in decodeSettings, which gives the defaults unless the bytes pass
 * settingsValid; a save runs from encodeSettings to saveSettingsBytes. Both directions walk the
 * record through forEachWord, so the word order is held in one place. The work on the disk is left
 * to safefile, whose results are mapped here, and no state is kept between calls.
 */
#include "core/settingsfile.h"

#include "core/safefile.h"

#include <QDir>

namespace {
// File word order: qtype and sec interleaved pair by pair, then the four units.
template <typename F> void forEachWord(Settings& s, F&& f) {
    // This order is the file format: qtype[0] at bytes 0-1, sec[0] at 2-3, on to sec[5] at 22-23,
    // then the units at 24-31. Another order would misread the files already saved.
    for (int i = 0; i < 6; ++i) {
        f(s.qtype[i]);
        f(s.sec[i]);
    }
    for (int i = 0; i < 4; ++i)
        f(s.unit[i]);
}

} // namespace

Settings defaultSettings() {
    Settings s{};
    // One kind, one limit and one unit, as settingsValid demands, so callers can use the fallback
    // without checking it.
    s.qtype[static_cast<int>(QuestionKind::HandsGiven)] = 1;
    s.sec[0] = 1;
    s.unit[2] = 1;
    s.touroku = 0;
    return s;
}

bool settingsValid(const Settings& s) {
    int types = 0, secs = 0, units = 0;
    for (int i = 0; i < 6; ++i) {
        // The words are unsigned, so this leaves just 0 and 1, and the sums below count the
        // entries chosen.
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
    // A copy, because forEachWord hands out writable references, which decoding needs.
    Settings s = in;
    QByteArray out;
    out.reserve(kSettingsFileSize);
    forEachWord(s, [&out](uint16_t& w) {
        // Low byte first, whatever the machine's own order: the value 1 is stored as 01 00.
        out.append(static_cast<char>(w & 0xFF));
        out.append(static_cast<char>(w >> 8));
    });
    return out;
}

Settings decodeSettings(const QByteArray& bytes, bool* usedFile) {
    if (usedFile) *usedFile = false;
    // Keeps the 16 two-byte reads below within the array.
    if (bytes.size() < kSettingsFileSize) return defaultSettings();
    Settings s{};
    int pos = 0;
    forEachWord(s, [&](uint16_t& w) {
        // Without the uint8_t casts a byte of 0x80 or more would be sign-extended where char is
        // signed and spoil the high byte.
        w = static_cast<uint16_t>(static_cast<uint8_t>(bytes[pos]) |
                                  (static_cast<uint8_t>(bytes[pos + 1]) << 8));
        pos += 2;
    });
    s.touroku = 0;
    if (!settingsValid(s)) return defaultSettings();
    // Set last, so short and invalid bytes both leave it false.
    if (usedFile) *usedFile = true;
    return s;
}

QString settingsFilePath(const QString& dir) {
    const QString name = QStringLiteral("NOBARIK.SET");
    return dir.isEmpty() ? name : QDir(dir).filePath(name);
}

Settings readSettingsFile(const QString& path, bool* usedFile) {
    const safefile::ReadResult r = safefile::readRegularFile(path, kSettingsFileSize);
    if (r.found != safefile::Found::Regular) {
        if (usedFile) *usedFile = false;
        return defaultSettings();
    }
    return decodeSettings(r.bytes, usedFile);
}

SettingsBytes readStartupBytes(const QString& ownPath, const QString& classPath, qint64 maxBytes,
                               bool refuseLarger) {
    const safefile::Oversize oversize =
        refuseLarger ? safefile::Oversize::Refuse : safefile::Oversize::ReadFirstBytes;
    QString path = ownPath;
    // A broken own file (a link, too) is the teacher's to mend: the class's file does not
    // stand in for it.
    safefile::ReadResult r = safefile::readRegularFile(path, maxBytes, oversize);
    if (r.found == safefile::Found::Missing && !classPath.isEmpty()) {
        path = classPath;
        r = safefile::readRegularFile(path, maxBytes, oversize);
    }
    SettingsBytes out;
    out.regular = r.found == safefile::Found::Regular;
    out.present = r.found != safefile::Found::Missing;
    out.bytes = r.bytes;
    // The last path tried: when both files are missing and a class path was given, this is the
    // class's.
    out.path = path;
    return out;
}

Settings readStartupSettings(const QString& ownDir, const QString& classDir, bool* usedFile,
                             QString* unusable) {
    bool used = false;
    const SettingsBytes r = readStartupBytes(
        settingsFilePath(ownDir), classDir.isEmpty() ? QString() : settingsFilePath(classDir),
        kSettingsFileSize, false);
    // `used` turns true only when decoding accepts the bytes, so a regular but damaged file counts
    // as unusable below, while a missing one does not.
    const Settings s = r.regular ? decodeSettings(r.bytes, &used) : defaultSettings();
    if (usedFile) *usedFile = used;
    if (unusable) *unusable = r.present && !used ? r.path : QString();
    return s;
}

QStringList leftoverTemporaries(const QString& path) {
    return safefile::ownTemporaries(path, kSettingsFileSize, kLeftoverAgeSeconds,
                                    kLeftoverEntriesPerSave);
}

SaveResult saveSettingsBytes(const QString& path, const QByteArray& bytes, qint64 maxBytes) {
    // The outcome of a removal is not looked at: the save goes on either way.
    for (const QString& leftover :
         safefile::ownTemporaries(path, maxBytes, kLeftoverAgeSeconds, kLeftoverEntriesPerSave))
        safefile::removeOwnFile(leftover, maxBytes);
    switch (safefile::replaceFile(path, bytes)) {
    case safefile::Written::Done:
        return SaveResult::Saved;
    case safefile::Written::NotRegular:
        return SaveResult::NotRegularFile;
    case safefile::Written::ForeignOwner:
        return SaveResult::OtherAccountsFile;
    // Leaves the switch for the shared return; with no default case, a compiler can warn of a new
    // Written value left out.
    case safefile::Written::Failed:
        break;
    }
    return SaveResult::Failed;
}

SaveResult saveSettingsFile(const QString& path, const Settings& s) {
    return saveSettingsBytes(path, encodeSettings(s), kSettingsFileSize);
}

bool writeSettingsFile(const QString& path, const Settings& s) {
    return saveSettingsFile(path, s) == SaveResult::Saved;
}
