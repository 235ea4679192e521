// The second settings file: the course choices as "key=value" lines under a first line that
// names the format.
#include "core/coursefile.h"

#include "core/safefile.h"

#include <QDir>
#include <QList>

namespace {

// The first line's word; the number after it is the format's version. A later version keeps
// the keys it shares with this one, so any version is read for the keys known here.
const QByteArray kFormat = QByteArrayLiteral("kurun-course");
constexpr int kVersion = 1;

// The level's names in the file, in the order of Level's values.
const char* const kLevelNames[kLevels] = {"units", "whole-hours", "half-hours"};

struct Flag {
    const char* key;
    bool CourseSettings::*field;
};
const Flag kFlags[] = {
    {"any-half-of-day", &CourseSettings::anyHalfOfDay},
    {"plates-hidden", &CourseSettings::platesHidden},
    {"han-reading", &CourseSettings::hanReading},
    {"grade1-words", &CourseSettings::grade1Words},
    {"minute-numerals", &CourseSettings::minuteNumerals},
    {"nearest-numeral", &CourseSettings::nearestNumeral},
    {"by-ear", &CourseSettings::byEar},
};

bool isFirstLine(const QByteArray& line) {
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() != 2 || words[0] != kFormat) return false;
    bool ok = false;
    const int version = words[1].toInt(&ok);
    return ok && version >= 1;
}

// A whole number in [lo, hi] written in plain digits, or -1.
int number(const QByteArray& v, int lo, int hi) {
    if (v.isEmpty() || v.size() > 6) return -1;
    for (char c : v)
        if (c < '0' || c > '9') return -1;
    const int n = v.toInt();
    return n >= lo && n <= hi ? n : -1;
}

void take(CourseSettings& c, const QByteArray& key, const QByteArray& value) {
    if (key == "level") {
        for (int l = 0; l < kLevels; ++l)
            if (value == kLevelNames[l]) c.level = static_cast<Level>(l);
        return;
    }
    if (key == "step-up-run") {
        const int n = number(value, 0, kStepUpRunMax);
        if (n >= 0) c.stepUpRun = static_cast<int16_t>(n);
        return;
    }
    for (const Flag& f : kFlags) {
        if (key != f.key) continue;
        const int n = number(value, 0, 1);
        if (n >= 0) c.*f.field = n == 1;
        return;
    }
}

} // namespace

QByteArray encodeCourse(const CourseSettings& c) {
    QByteArray out = kFormat + ' ' + QByteArray::number(kVersion) + '\n';
    const int level = static_cast<int>(c.level);
    out += QByteArrayLiteral("level=") +
           (level >= 0 && level < kLevels ? kLevelNames[level] : kLevelNames[0]) + '\n';
    for (const Flag& f : kFlags)
        out += QByteArray(f.key) + '=' + (c.*f.field ? '1' : '0') + '\n';
    out += QByteArrayLiteral("step-up-run=") + QByteArray::number(c.stepUpRun) + '\n';
    return out;
}

CourseSettings decodeCourse(const QByteArray& bytes, bool* usedFile) {
    if (usedFile) *usedFile = false;
    CourseSettings c;
    // An editor may have put a byte order mark before the first line.
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || !isFirstLine(lines.first())) return c;
    // A key given twice takes its last line's value.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0) continue;
        take(c, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    if (usedFile) *usedFile = true;
    return c;
}

QString courseFilePath(const QString& dir) {
    const QString name = QStringLiteral("NOBARIK2.SET");
    return dir.isEmpty() ? name : QDir(dir).filePath(name);
}

CourseSettings readCourseFile(const QString& path, bool* usedFile) {
    const safefile::ReadResult r =
        safefile::readRegularFile(path, kCourseFileMaxSize, safefile::Oversize::Refuse);
    if (r.found != safefile::Found::Regular) {
        if (usedFile) *usedFile = false;
        return {};
    }
    return decodeCourse(r.bytes, usedFile);
}

CourseSettings readStartupCourse(const QString& ownDir, const QString& classDir, bool* usedFile,
                                 QString* unusable) {
    bool used = false;
    // A file cut at the bound could end in the middle of a line: a larger one is refused.
    const SettingsBytes r = readStartupBytes(
        courseFilePath(ownDir), classDir.isEmpty() ? QString() : courseFilePath(classDir),
        kCourseFileMaxSize, true);
    const CourseSettings c = r.regular ? decodeCourse(r.bytes, &used) : CourseSettings{};
    if (usedFile) *usedFile = used;
    if (unusable) *unusable = r.present && !used ? r.path : QString();
    return c;
}

SaveResult saveCourseFile(const QString& path, const CourseSettings& c) {
    return saveSettingsBytes(path, encodeCourse(c), kCourseFileMaxSize);
}
