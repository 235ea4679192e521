// TODO(core): replace by the real NOBARIK2.SET code. A minimal stand-in so that the window's
// reading, saving and telling of a damaged file can be built and tested meanwhile: plain
// "key=value" lines, through the same safe reads and saves as NOBARIK.SET.
#include "core/coursefile.h"

#include "core/safefile.h"

#include <QDir>
#include <QList>

namespace {
// Must stand alone on the first line. With another value here, files already saved would be read
// as plain defaults.
constexpr QByteArrayView kMagic = "NOBARIK2";

// The one list of keys and ranges, used by both writing and reading, so a field added here is
// saved and read alike. Each field goes through an int that f may change and is then stored back;
// f must keep it within the range it is given, since the result is cast unchecked.
template <typename F> void forEachField(CourseSettings& c, F&& f) {
    int level = static_cast<int>(c.level);
    f("level", level, 0, kLevels - 1);
    c.level = static_cast<Level>(level);
    auto flag = [&](const char* key, bool& b) {
        int v = b;
        f(key, v, 0, 1);
        b = v != 0;
    };
    flag("anyHalfOfDay", c.anyHalfOfDay);
    flag("platesHidden", c.platesHidden);
    flag("hanReading", c.hanReading);
    flag("grade1Words", c.grade1Words);
    int run = c.stepUpRun;
    f("stepUpRun", run, 0, 50);
    c.stepUpRun = static_cast<int16_t>(run);
    flag("minuteNumerals", c.minuteNumerals);
    flag("nearestNumeral", c.nearestNumeral);
    flag("byEar", c.byEar);
}
} // namespace

QByteArray encodeCourse(const CourseSettings& in) {
    // forEachField writes every field back, so it needs a copy it may change.
    CourseSettings c = in;
    QByteArray out = kMagic.toByteArray() + '\n';
    forEachField(c, [&](const char* key, int& v, int, int) {
        out += QByteArray(key) + '=' + QByteArray::number(v) + '\n';
    });
    return out;
}

CourseSettings decodeCourse(const QByteArray& bytes, bool* usedFile) {
    CourseSettings c;
    const QList<QByteArray> lines = bytes.split('\n');
    // Trimming lets a first line ending in CR LF match too.
    const bool ok = bytes.size() <= kCourseFileMaxSize && !lines.isEmpty() &&
                    lines.first().trimmed() == kMagic;
    if (usedFile) *usedFile = ok;
    if (!ok) return c;
    for (const QByteArray& line : lines) {
        const int eq = line.indexOf('=');
        // Skips the heading line, which has no '=', and lines with nothing before it.
        if (eq <= 0) continue;
        const QByteArray key = line.left(eq).trimmed();
        bool number = false;
        const int value = line.mid(eq + 1).trimmed().toInt(&number);
        // Runs through all fields for each line, so a repeated key takes its last valid value. The
        // number check matters because toInt gives 0 on failure: "stepUpRun=x" would otherwise
        // store 0 instead of keeping 10. "level=3" is dropped as well, the highest level being 2.
        forEachField(c, [&](const char* k, int& v, int lo, int hi) {
            if (number && key == k && value >= lo && value <= hi) v = value;
        });
    }
    return c;
}

QString courseFilePath(const QString& dir) {
    const QString name = QStringLiteral("NOBARIK2.SET");
    return dir.isEmpty() ? name : QDir(dir).filePath(name);
}

CourseSettings readCourseFile(const QString& path, bool* usedFile) {
    const safefile::ReadResult r = safefile::readRegularFile(path, kCourseFileMaxSize);
    if (r.found != safefile::Found::Regular) {
        if (usedFile) *usedFile = false;
        return {};
    }
    return decodeCourse(r.bytes, usedFile);
}

CourseSettings readStartupCourse(const QString& ownDir, const QString& classDir, bool* usedFile,
                                 QString* unusable) {
    bool used = false;
    QString path = courseFilePath(ownDir);
    safefile::ReadResult r = safefile::readRegularFile(path, kCourseFileMaxSize);
    // Only a missing own file leads to the class folder. One that is there but damaged or not
    // regular gives the defaults, not the class's choices.
    if (r.found == safefile::Found::Missing && !classDir.isEmpty()) {
        path = courseFilePath(classDir);
        r = safefile::readRegularFile(path, kCourseFileMaxSize);
    }
    const CourseSettings c =
        r.found == safefile::Found::Regular ? decodeCourse(r.bytes, &used) : CourseSettings{};
    if (usedFile) *usedFile = used;
    // path is by now the file tried last, so the caller learns which of the two was there but
    // could not be used. When both are missing the string is empty.
    if (unusable) *unusable = r.found != safefile::Found::Missing && !used ? path : QString();
    return c;
}

SaveResult saveCourseFile(const QString& path, const CourseSettings& c) {
    switch (safefile::replaceFile(path, encodeCourse(c))) {
    case safefile::Written::Done:
        return SaveResult::Saved;
    case safefile::Written::NotRegular:
        return SaveResult::NotRegularFile;
    case safefile::Written::ForeignOwner:
        return SaveResult::OtherAccountsFile;
    case safefile::Written::Failed:
        break;
    }
    return SaveResult::Failed;
}
