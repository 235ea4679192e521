// The settings record's file "NOBARIK.SET": 16 little-endian words, 32 bytes.
#pragma once
#include "core/records.h"

#include <QByteArray>
#include <QString>

using Settings = TrunsferBuffer;

constexpr int kSettingsFileSize = 32;

// Only type 0, no time limit, a unit of 10 minutes.
Settings defaultSettings();
// At least one type, exactly one time limit, exactly one unit, every word 0 or 1.
bool settingsValid(const Settings& s);
// The 32 bytes of the file for `s` (touroku is not stored).
QByteArray encodeSettings(const Settings& s);
// The record that `bytes` hold, or the defaults when they are short or break the invariants.
// Bytes past the 32nd are ignored. touroku is always 0.
Settings decodeSettings(const QByteArray& bytes, bool* usedFile = nullptr);

// Path of the settings file in `dir`; the bare name (current directory) when `dir` is empty.
QString settingsFilePath(const QString& dir);
// Reads the file; a missing, unreadable, short or invalid one gives the defaults.
Settings readSettingsFile(const QString& path, bool* usedFile = nullptr);
// What a start uses: the settings file in `ownDir` when anything of that name exists there (a
// damaged one gives the defaults), otherwise the one in `classDir` (none when empty), read the
// same way.
Settings readStartupSettings(const QString& ownDir, const QString& classDir,
                             bool* usedFile = nullptr);
// Writes exactly 32 bytes through a temporary file renamed over the old one, so a failure
// never leaves a damaged file. Returns false when the file could not be written, also when a
// file-size limit stops it. Removes what earlier interrupted writes left next to the file.
bool writeSettingsFile(const QString& path, const Settings& s);
// Temporary files of interrupted writes of `path` ("NOBARIK.SET.XXXXXX" beside it) that are
// last changed at least a minute from now, so that no other copy of the program can still be
// writing them.
QStringList leftoverTemporaries(const QString& path);
