// The settings record's file "NOBARIK.SET": 16 little-endian words, 32 bytes.
#pragma once
#include "core/records.h"

#include <QByteArray>
#include <QString>

using Settings = TrunsferBuffer;

constexpr int kSettingsFileSize = 32;

// Only HandsGiven questions, no time limit, a unit of 10 minutes.
Settings defaultSettings();
// At least one question kind, exactly one time limit, exactly one unit, every word 0 or 1.
bool settingsValid(const Settings& s);
// The 32 bytes of the file for `s` (touroku is not stored).
QByteArray encodeSettings(const Settings& s);
// The record that `bytes` hold, or the defaults when they are short or break the invariants.
// Bytes past the 32nd are ignored. touroku is always 0.
Settings decodeSettings(const QByteArray& bytes, bool* usedFile = nullptr);

// Path of the settings file in `dir`; the bare name (current directory) when `dir` is empty.
QString settingsFilePath(const QString& dir);
// Reads the file, only if it is a regular file (never through a link, never a pipe that could
// block), at most 32 bytes of it; anything else, or a short or invalid file, gives the
// defaults.
Settings readSettingsFile(const QString& path, bool* usedFile = nullptr);
// What a start uses: the settings file in `ownDir` when anything of that name exists there (a
// damaged one, or a link, gives the defaults), otherwise the one in `classDir` (none when
// empty), read the same way. `unusable` gets the path of a file that was there but gave the
// defaults (damaged, short, a link, not a regular file), and is emptied otherwise.
Settings readStartupSettings(const QString& ownDir, const QString& classDir,
                             bool* usedFile = nullptr, QString* unusable = nullptr);

enum class SaveResult {
    Saved,
    Failed,            // a full disk, a file-size limit, a folder that cannot be written
    NotRegularFile,    // the name is taken by a link, a folder or the like: left as it is
    OtherAccountsFile, // another account's file in a folder every account can write: left
};
// Writes exactly 32 bytes into a new file beside `path`, renamed over the old one, so a
// failure never leaves a damaged file and a link is never written through. Removes first what
// earlier interrupted writes of this account left next to the file, looking at no more than
// a few thousand names of the folder.
SaveResult saveSettingsFile(const QString& path, const Settings& s);
// saveSettingsFile, saved or not.
bool writeSettingsFile(const QString& path, const Settings& s);
// Temporary files of this account's interrupted writes of `path` ("NOBARIK.SET.XXXXXX"
// beside it) that are last changed at least a minute from now, so that no other copy of the
// program can still be writing them; among the first kLeftoverEntriesPerSave names only.
QStringList leftoverTemporaries(const QString& path);
constexpr int kLeftoverAgeSeconds = 60;
constexpr int kLeftoverEntriesPerSave = 4096;

// The byte-level rules every settings file keeps (NOBARIK.SET here, NOBARIK2.SET in
// core/coursefile.cpp), so that the two files are read and saved alike.
struct SettingsBytes {
    bool regular = false; // a regular file within the bound was read: `bytes`
    bool present = false; // anything of that name was there (a link, a folder, too large ...)
    QByteArray bytes;
    QString path; // the file read, or found and not read
};
// A start's read: the file at `ownPath` when anything of that name is there, otherwise the one
// at `classPath` (none when empty). At most `maxBytes` are read; a larger file is refused when
// `refuseLarger`, otherwise its first bytes are read.
SettingsBytes readStartupBytes(const QString& ownPath, const QString& classPath, qint64 maxBytes,
                               bool refuseLarger);
// Saves `bytes` at `path` as saveSettingsFile does, removing first this account's leftovers of
// interrupted writes of at most `maxBytes`.
SaveResult saveSettingsBytes(const QString& path, const QByteArray& bytes, qint64 maxBytes);
