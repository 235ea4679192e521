// The second settings file NOBARIK2.SET: every choice read back, what a damaged text gives, and
// the file rules it shares with NOBARIK.SET.
#include "core/coursefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

// Runs course settings through the text codec and the file functions, and checks what comes back.
// Tests with a `_data` partner run once for each row, the row carrying the input and the expected
// settings. Files are put in place and inspected with plain QFile helpers, so a mistake in the
// code under test can't hide itself on both sides. Each test that touches the disk makes its own
// temporary folder, so no state passes between rows. The metatype lets CourseSettings be a column
// type for QFETCH.
Q_DECLARE_METATYPE(CourseSettings)

namespace {

// Every field away from its default.
CourseSettings allSet() {
    // A field added to CourseSettings has to be set here too, or the rows built on this value no
    // longer prove that it survives.
    CourseSettings c;
    c.level = Level::HalfHours;
    c.anyHalfOfDay = c.platesHidden = c.hanReading = c.grade1Words = true;
    c.stepUpRun = 7;
    c.minuteNumerals = c.nearestNumeral = c.byEar = true;
    return c;
}

// Replaces whatever the file held. A failed check in here returns only from this helper: the test
// is marked failed, but its caller goes on.
void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Returns a value, so the QTest check macros, which do a bare return, can't be used; a file that
// can't be opened reads as empty.
QByteArray readRaw(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A QByteArray rather than a plain literal, so that the rows can join lines to it with `+`.
const QByteArray kHead = "kurun-course 1\n";

} // namespace

class TestCourseFile : public QObject {
    Q_OBJECT
private slots:
    // Each field alone, and all together, come back as they were written.
    void roundTripOfEveryField_data() {
        QTest::addColumn<CourseSettings>("course");
        // One variable serves all rows, reset to the defaults before each change, so that a row
        // differs from them in just the field it names.
        CourseSettings c;
        QTest::newRow("defaults") << c;
        for (Level l : {Level::WholeHours, Level::HalfHours}) {
            c = {};
            c.level = l;
            QTest::newRow(qPrintable(QStringLiteral("level %1").arg(int(l)))) << c;
        }
        // Pointers to members let one loop set each flag in turn. The row name carries the index,
        // so "flag 3" is grade1Words. A new flag must be added by hand.
        bool CourseSettings::*const flags[] = {
            &CourseSettings::anyHalfOfDay,   &CourseSettings::platesHidden,
            &CourseSettings::hanReading,     &CourseSettings::grade1Words,
            &CourseSettings::minuteNumerals, &CourseSettings::nearestNumeral,
            &CourseSettings::byEar};
        for (size_t i = 0; i < std::size(flags); ++i) {
            c = {};
            c.*flags[i] = true;
            QTest::newRow(qPrintable(QStringLiteral("flag %1").arg(i))) << c;
        }
        // Both ends of the accepted range, and 1 as the shortest run that isn't 0.
        for (int run : {0, 1, kStepUpRunMax}) {
            c = {};
            c.stepUpRun = static_cast<int16_t>(run);
            QTest::newRow(qPrintable(QStringLiteral("run %1").arg(run))) << c;
        }
        QTest::newRow("all set") << allSet();
    }
    void roundTripOfEveryField() {
        QFETCH(CourseSettings, course);
        QTemporaryDir dir;
        const QString path = courseFilePath(dir.path());
        QCOMPARE(saveCourseFile(path, course), SaveResult::Saved);
        const QByteArray bytes = readRaw(path);
        QVERIFY(bytes.startsWith(kHead));
        // The reader refuses a file over this bound, so a save that outgrew it could not be read
        // back.
        QVERIFY(bytes.size() <= kCourseFileMaxSize);
        bool used = false;
        QVERIFY(readCourseFile(path, &used) == course);
        QVERIFY(used);
        // The codec alone, without a file: this tells a fault in the text format from one in the
        // file handling.
        QVERIFY(decodeCourse(encodeCourse(course)) == course);
        // Also proves that the save left no second file under another name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"NOBARIK2.SET"});
    }

    // A damaged text keeps the default of each field it spoils; bytes that are no such file
    // at all give every default and say so.
    void damagedTexts_data() {
        // `used` tells whether the bytes counted as a course file at all; it can be true while
        // each field still has its default.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("used");
        QTest::addColumn<CourseSettings>("expected");
        const CourseSettings d;
        CourseSettings whole, byEar, run3, half;
        whole.level = Level::WholeHours;
        byEar.byEar = true;
        run3.stepUpRun = 3;
        half.level = Level::HalfHours;
        // clang-format off
        QTest::newRow("empty") << QByteArray() << false << d;
        QTest::newRow("no first line") << QByteArray("level=whole-hours\n") << false << d;
        QTest::newRow("another format") << QByteArray("kurun 1\nlevel=whole-hours\n") << false << d;
        // The first line needs a version, and the next row shows that 0 is not one. A higher
        // version is accepted, and the keys known here are still read from it.
        QTest::newRow("no version") << QByteArray("kurun-course\nlevel=whole-hours\n") << false << d;
        QTest::newRow("version 0") << QByteArray("kurun-course 0\nlevel=whole-hours\n") << false << d;
        QTest::newRow("NOBARIK.SET's bytes") << QByteArray::fromHex("0100010000000000") << false << d;
        QTest::newRow("only the first line") << kHead << true << d;
        QTest::newRow("a later version") << QByteArray("kurun-course 2\nlevel=whole-hours\nnew-key=5\n") << true << whole;
        QTest::newRow("unknown key") << kHead + "colour=red\nby-ear=1\n" << true << byEar;
        QTest::newRow("unknown level") << kHead + "level=quarters\nby-ear=1\n" << true << byEar;
        QTest::newRow("level by number") << kHead + "level=1\n" << true << d;
        QTest::newRow("flag of 2") << kHead + "by-ear=2\n" << true << d;
        QTest::newRow("flag of yes") << kHead + "by-ear=yes\n" << true << d;
        QTest::newRow("empty value") << kHead + "by-ear=\n" << true << d;
        // A run out of range gives the default, not the nearest bound: -1 in the next row does not
        // become 0.
        QTest::newRow("run too long") << kHead + "step-up-run=101\n" << true << d;
        QTest::newRow("run negative") << kHead + "step-up-run=-1\n" << true << d;
        // Too big for a 32-bit integer, so it must be refused and not wrap round to some number in
        // range.
        QTest::newRow("run huge") << kHead + "step-up-run=99999999999\n" << true << d;
        // Although +3 could be read as 3, the sign spoils the value and the default stays.
        QTest::newRow("run with a sign") << kHead + "step-up-run=+3\n" << true << d;
        QTest::newRow("run 3") << kHead + "step-up-run=3\n" << true << run3;
        // Only the line without the sign is lost; the run on the line after it is still read as 3.
        QTest::newRow("no equals sign") << kHead + "by-ear 1\nstep-up-run=3\n" << true << run3;
        QTest::newRow("key twice: the last") << kHead + "level=whole-hours\nlevel=half-hours\n" << true << half;
        QTest::newRow("CR LF and spaces") << QByteArray("kurun-course 1\r\n level = whole-hours \r\n") << true << whole;
        QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + kHead + "by-ear=1\n" << true << byEar;
        QTest::newRow("no last newline") << kHead + "by-ear=1" << true << byEar;
        // The length is given because a QByteArray made from a bare literal would end at the NUL.
        // sizeof counts the closing terminator, hence the -1. The spoiled line leaves by-ear off,
        // and the next line still gives 3.
        QTest::newRow("a NUL in a line") << kHead + QByteArray("by-ear=1\0x\nstep-up-run=3\n", sizeof("by-ear=1\0x\nstep-up-run=3\n") - 1) << true << run3;
        QTest::newRow("not UTF-8") << kHead + "\xFF\xFE=\x80\nby-ear=1\n" << true << byEar;
        // clang-format on
    }
    void damagedTexts() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, used);
        QFETCH(CourseSettings, expected);
        // Preset to the opposite of what is expected, so a decoder that never writes the flag
        // fails the check.
        bool usedFile = !used;
        QVERIFY(decodeCourse(bytes, &usedFile) == expected);
        QCOMPARE(usedFile, used);
        QTemporaryDir dir;
        const QString path = courseFilePath(dir.path());
        writeRaw(path, bytes);
        usedFile = !used;
        // The same bytes by way of a file must give the same settings and flag as decoding them
        // directly.
        QVERIFY(readCourseFile(path, &usedFile) == expected);
        QCOMPARE(usedFile, used);
        QCOMPARE(readRaw(path), bytes); // reading changes nothing
    }

    // Only a regular file within the bound is read: a link (even to a good file), a pipe (without
    // blocking), a folder or an oversized file give the defaults.
    void fileRules_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("link") << "link";
        QTest::newRow("oversize") << "oversize";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("folder") << "folder";
    }
    // Puts one kind of unsuitable object at the path, then tries the plain read, the startup read
    // and, for a link or folder, the save. "folder" is the final else, so a new row needs its own
    // branch before it.
    void fileRules() {
        QFETCH(QString, what);
        QTemporaryDir dir;
        const QString path = courseFilePath(dir.path());
        const QString target = QDir(dir.path()).filePath("target");
        // Has no field at its default, so a reader that wrongly accepted it would be seen at once.
        const QByteArray good = encodeCourse(allSet());
        if (what == "link") {
            writeRaw(target, good);
            QCOMPARE(
                symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()),
                0);
        } else if (what == "oversize") {
            // Begins with a valid text, so reading only the first part would also show. The total
            // passes the bound by the length of `good`.
            writeRaw(path, good + QByteArray(kCourseFileMaxSize, '\n'));
        } else if (what == "fifo") {
            // Nothing ever opens the other end, so an ordinary blocking open for reading would
            // hang the test here.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QVERIFY(QDir().mkdir(path));
        }
        bool used = true;
        QVERIFY(readCourseFile(path, &used) == CourseSettings{});
        QVERIFY(!used);
        // At the start the own file stands, broken, and is named; the class's is not read.
        QTemporaryDir classDir;
        // A good file in the class folder makes a wrong fallback visible: it would give allSet()
        // instead of the defaults.
        writeRaw(courseFilePath(classDir.path()), good);
        QString unusable;
        used = true;
        QVERIFY(readStartupCourse(dir.path(), classDir.path(), &used, &unusable) ==
                CourseSettings{});
        QVERIFY(!used);
        QCOMPARE(unusable, path);
        // A save leaves a link or a folder as it is, and never writes through the link.
        if (what == "link" || what == "folder") {
            QCOMPARE(saveCourseFile(path, CourseSettings{}), SaveResult::NotRegularFile);
            QCOMPARE(QFileInfo(path).isSymLink(), what == "link");
            // The link surviving is not enough; the bytes behind it must be unchanged too.
            if (what == "link") QCOMPARE(readRaw(target), good);
        }
    }

    // The own folder's file when anything of that name is there, else the class folder's.
    void startupReadsTheClassFileOnlyWithoutAnOwnFile_data() {
        // Null and empty differ here: a null array means that no file is written, while an empty
        // one would create an empty file.
        QTest::addColumn<QByteArray>("own");   // null: none
        QTest::addColumn<QByteArray>("klass"); // null: none
        QTest::addColumn<bool>("used");
        QTest::addColumn<CourseSettings>("expected");
        QTest::addColumn<QString>("named");
        CourseSettings whole;
        whole.level = Level::WholeHours;
        const QByteArray all = encodeCourse(allSet()), w = encodeCourse(whole);
        // clang-format off
        QTest::newRow("neither") << QByteArray() << QByteArray() << false << CourseSettings{} << "";
        QTest::newRow("class only") << QByteArray() << all << true << allSet() << "";
        QTest::newRow("own wins") << w << all << true << whole << "";
        // The class file is good, yet the defaults are expected: a damaged own file still blocks
        // the fallback.
        QTest::newRow("damaged own") << QByteArray("x") << all << false << CourseSettings{} << "own";
        QTest::newRow("damaged class") << QByteArray() << QByteArray("x") << false << CourseSettings{} << "class";
        // clang-format on
    }
    void startupReadsTheClassFileOnlyWithoutAnOwnFile() {
        QFETCH(QByteArray, own);
        QFETCH(QByteArray, klass);
        QFETCH(bool, used);
        QFETCH(CourseSettings, expected);
        QFETCH(QString, named);
        QTemporaryDir ownDir, classDir;
        if (!own.isNull()) writeRaw(courseFilePath(ownDir.path()), own);
        if (!klass.isNull()) writeRaw(courseFilePath(classDir.path()), klass);
        bool usedFile = !used;
        // A starting text that no row expects, so the function must set the name itself, clearing
        // it when no file is at fault.
        QString unusable = "not set";
        QVERIFY(readStartupCourse(ownDir.path(), classDir.path(), &usedFile, &unusable) ==
                expected);
        QCOMPARE(usedFile, used);
        QCOMPARE(unusable, named == "own"     ? courseFilePath(ownDir.path())
                           : named == "class" ? courseFilePath(classDir.path())
                                              : QString());
        // With no class folder given, only the own file counts: "class only" now yields the
        // defaults. The two output pointers may be left out.
        QVERIFY(readStartupCourse(ownDir.path(), QString()) ==
                (own.isNull() ? CourseSettings{} : decodeCourse(own)));
    }

    // A save leaves no temporary behind and removes this file's own old leftovers, not
    // NOBARIK.SET's.
    void saveCleansItsLeftovers() {
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString path = courseFilePath(dir.path());
        const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
        for (const char* name : {"NOBARIK2.SET.AbCdEf", "NOBARIK.SET.AbCdEf"}) {
            writeRaw(d.filePath(name), kHead);
            QFile f(d.filePath(name));
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Set after the bytes are written, since writing would move the modification time back
            // to now.
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QCOMPARE(saveCourseFile(path, allSet()), SaveResult::Saved);
        // Sorted by name, '.' comes before '2', so the other file's leftover is listed first.
        QCOMPARE(d.entryList(QDir::Files, QDir::Name),
                 (QStringList{"NOBARIK.SET.AbCdEf", "NOBARIK2.SET"}));
    }

    // An empty folder must give a relative name; joining with a slash regardless would point at
    // the root folder.
    void bareNameMeansTheCurrentFolder() {
        QCOMPARE(courseFilePath(QString()), QStringLiteral("NOBARIK2.SET"));
        QCOMPARE(courseFilePath("/a/b"), QStringLiteral("/a/b/NOBARIK2.SET"));
    }
};

// No widget is used, so the tests run without a GUI application or a display.
QTEST_GUILESS_MAIN(TestCourseFile)
#include "test_coursefile.moc"
