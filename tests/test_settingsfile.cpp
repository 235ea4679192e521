// The settings file NOBARIK.SET: its bytes, reading back, and what a bad file gives.
#include "core/settingsfile.h"
#include "tests/settingsexample.h"
#include "tests/support/FileSizeLimit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Packs each value as two bytes, low byte first, so a row can be written as 16-bit words: 1
// becomes 01 00 and 0x101 becomes 01 01. Sixteen values make the 32 bytes of one record.
QByteArray words(std::initializer_list<int> w) {
    QByteArray out;
    for (int v : w) {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>((v >> 8) & 0xFF));
    }
    return out;
}

// 32 bytes, in which words 0, 4, 5 and 13 are 1 and the rest 0. Written out by hand, not taken
// from encodeSettings(), so a change to the encoder cannot change the expected result along with
// it.
const QByteArray kExampleBytes =
    QByteArray::fromHex("0100000000000000010001000000000000000000000000000000010000000000");
// 4 + 24 + 4 = 32 bytes: words 0, 1 and 14 are 1. The bad-file rows below mostly start from this
// pattern and break one thing in it.
const QByteArray kDefaultBytes =
    QByteArray::fromHex("01000100") + QByteArray(24, '\0') + QByteArray::fromHex("01000000");

// Compares touroku as well as the three stored arrays, so a caller that set it before writing has
// to clear it in the expected value.
bool same(const Settings& a, const Settings& b) {
    return std::equal(std::begin(a.qtype), std::end(a.qtype), std::begin(b.qtype)) &&
           std::equal(std::begin(a.sec), std::end(a.sec), std::begin(b.sec)) &&
           std::equal(std::begin(a.unit), std::end(a.unit), std::begin(b.unit)) &&
           a.touroku == b.touroku;
}

// Replaces whatever the file held, and an empty array still creates a file of zero bytes. The
// helper returns void because QVERIFY and QCOMPARE leave it with a plain return when they fail.
void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened and an empty file both give an empty array, so tests that must tell
// them apart also check QFile::exists().
QByteArray readRaw(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

} // namespace

// Lets a Settings travel through the test table's addColumn and QFETCH. It has to stand outside
// the unnamed namespace, at global scope.
Q_DECLARE_METATYPE(Settings)

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the slot of the same name without _data once for each row added here; the
    // column names must match the names in its QFETCH lines.
    void encodesTheFileLayout_data() {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("types 0 and 2, 10 s, 5 min") << example() << kExampleBytes;
        QTest::newRow("defaults") << defaultSettings() << kDefaultBytes;
        // The braces zero every field, so the ones in the expected words come from the assignments
        // below and nothing else.
        Settings all{};
        for (auto& t : all.qtype)
            t = 1;
        all.sec[5] = 1;
        all.unit[3] = 1;
        all.touroku = 1; // never stored
        // Types and time limits alternate: qtype[i] is word 2i and sec[i] is word 2i + 1, then
        // unit[i] is word 12 + i. So sec[5] lands in word 11 and unit[3] in word 15, the last of
        // the record.
        QTest::newRow("every type, 60 s, 30 min")
            << all << words({1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 1});
    }
    void encodesTheFileLayout() {
        QFETCH(Settings, settings);
        QFETCH(QByteArray, bytes);
        // Compared as spaced hex so that a failure prints readable bytes.
        QCOMPARE(encodeSettings(settings).toHex(' '), bytes.toHex(' '));
    }

    void writesAndReadsBack() {
        QTemporaryDir dir;
        const QString path = settingsFilePath(dir.path());
        Settings s = example();
        // Set to a value the file does not hold: the bytes must still equal kExampleBytes, and
        // reading back must give 0, not 1.
        s.touroku = 1;
        QVERIFY(writeSettingsFile(path, s));
        QCOMPARE(readRaw(path).toHex(' '), kExampleBytes.toHex(' '));
        // Starts as the opposite of the expected answer, so a read that forgets to set the flag
        // fails the test. The other tests of this flag do the same.
        bool used = false;
        const Settings back = readSettingsFile(path, &used);
        QVERIFY(used);
        Settings expected = example();
        expected.touroku = 0;
        QVERIFY(same(back, expected));
    }

    void rewriteShortensALongerFile() {
        QTemporaryDir dir;
        const QString path = settingsFilePath(dir.path());
        // 32 + 100 = 132 bytes, the first 32 a good record. Reading alone would not notice a tail
        // left behind, since bytes after the first 32 are ignored, so the raw file is compared
        // after the write.
        writeRaw(path, kDefaultBytes + QByteArray(100, 'x'));
        QVERIFY(writeSettingsFile(path, example()));
        QCOMPARE(readRaw(path).toHex(' '), kExampleBytes.toHex(' '));
    }

    // A file is used when it has at least 32 bytes, its words are all 0 or 1, at least one type is
    // set, and exactly one time limit and one unit are set. Each damaged row breaks this in its
    // own way and must give the complete defaults, not a mixture of good and bad fields.
    void badFilesGiveTheDefaults_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("used");
        QTest::addColumn<Settings>("expected");
        QTest::newRow("missing") << false << QByteArray() << false << defaultSettings();
        QTest::newRow("empty") << true << QByteArray() << false << defaultSettings();
        // One byte short of a record, the nearest length that must be refused; the next row is one
        // byte over and must be accepted.
        QTest::newRow("31 bytes") << true << kExampleBytes.left(31) << false << defaultSettings();
        QTest::newRow("33 bytes: first 32 used")
            << true << kExampleBytes + QByteArray(1, '\x07') << true << example();
        QTest::newRow("long with junk after 32")
            << true << kExampleBytes + QByteArray(500, '\xFF') << true << example();
        // The default record but for word 0, so the value 2 is the sole reason to refuse it.
        QTest::newRow("a word of 2")
            << true << words({2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}) << false
            << defaultSettings();
        // Stored as 01 01. A reader that looked at the low byte alone would see a valid 1 and
        // wrongly accept it.
        QTest::newRow("a high byte set")
            << true << words({0x101, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}) << false
            << defaultSettings();
        QTest::newRow("no type") << true << words({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0})
                                 << false << defaultSettings();
        QTest::newRow("no time limit")
            << true << words({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}) << false
            << defaultSettings();
        // Words 1 and 3 are both 1, which sets sec[0] and sec[1] together.
        QTest::newRow("two time limits")
            << true << words({1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}) << false
            << defaultSettings();
        QTest::newRow("no unit") << true << words({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
                                 << false << defaultSettings();
        // Words 12 and 15 are both 1, which sets unit[0] and unit[3], the first and the last.
        QTest::newRow("two units")
            << true << words({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1}) << false
            << defaultSettings();
        QTest::newRow("all bytes FF")
            << true << QByteArray(32, '\xFF') << false << defaultSettings();
    }
    void badFilesGiveTheDefaults() {
        QFETCH(bool, exists);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, used);
        QFETCH(Settings, expected);
        QTemporaryDir dir;
        const QString path = settingsFilePath(dir.path());
        if (exists) writeRaw(path, bytes);
        // Seeded with the opposite of this row's answer, so both true and false have to be written
        // by the call.
        bool usedFile = !used;
        const Settings s = readSettingsFile(path, &usedFile);
        QCOMPARE(usedFile, used);
        QVERIFY(same(s, expected));
        // Checked apart from the comparison with the expected value: whatever the file held, the
        // caller gets settings that pass the program's own check.
        QVERIFY(settingsValid(s));
        QCOMPARE(s.touroku, uint16_t(0));
        // Reading never changes or creates the file.
        QCOMPARE(QFile::exists(path), exists);
        if (exists) QCOMPARE(readRaw(path), bytes);
    }

    void aFolderInPlaceOfTheFileGivesTheDefaults() {
        QTemporaryDir dir;
        const QString path = settingsFilePath(dir.path());
        // A folder can exist under the name and even be opened on some systems, so existence alone
        // must not count as a usable file.
        QVERIFY(QDir().mkdir(path));
        bool used = true;
        QVERIFY(same(readSettingsFile(path, &used), defaultSettings()));
        QVERIFY(!used);
    }

    void aPipeInPlaceOfTheFileGivesTheDefaultsWithoutBlocking() {
        QTemporaryDir dir;
        const QString path = settingsFilePath(dir.path());
        // Opening a pipe for reading normally waits until someone opens it for writing. Nobody
        // does here, so a plain blocking open would hang the test instead of failing it.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        bool used = true;
        QVERIFY(same(readSettingsFile(path, &used), defaultSettings()));
        QVERIFY(!used);
    }

    void writeFailuresAreReportedAndLeaveNoDamage() {
        QTemporaryDir dir;
        // The name is taken by a folder: the write fails and the folder stays.
        const QString folder = settingsFilePath(dir.path());
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(!writeSettingsFile(folder, example()));
        QVERIFY(QFileInfo(folder).isDir());
        // A folder that cannot exist, below a regular file.
        const QString plain = QDir(dir.path()).filePath("plain");
        writeRaw(plain, "x");
        // "plain" is a regular file, so no folder "sub" can be made or found below it, whatever
        // rights the test runs with. The file itself must keep its one byte.
        QVERIFY(!writeSettingsFile(settingsFilePath(plain + "/sub"), example()));
        QCOMPARE(readRaw(plain), QByteArray("x"));
        // No temporary files are left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList{"plain"});
    }

    void aShortWriteKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString path = settingsFilePath(dir.path());
        // Puts a complete old record in place first; its survival is what the test checks.
        QVERIFY(writeSettingsFile(path, defaultSettings()));
        bool written = true;
        {
            // Half of the 32-byte record. The inner block ends the limit's life before the checks,
            // which may themselves have to write output.
            FileSizeLimit limit(16); // the new file stops half-way
            QVERIFY(limit.ok());
            written = writeSettingsFile(path, example());
        }
        QVERIFY(!written);
        QCOMPARE(readRaw(path).toHex(' '), kDefaultBytes.toHex(' '));
        // The half-written temporary file must be gone too, not just kept away from the real name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"NOBARIK.SET"});
    }

    // A limit set from outside (prlimit) with the signal at its default: the write fails,
    // the process lives on, the old file stays.
    void aSizeLimitFailsTheWriteWithoutKillingTheProgram() {
        QTemporaryDir dir;
        const QString path = settingsFilePath(dir.path());
        QVERIFY(writeSettingsFile(path, defaultSettings()));
        // The limit and the signal setting belong to the whole process, so they are changed in a
        // child and the test program keeps its own.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // By default this signal ends the process when a write passes the size limit.
            // Resetting it means the write code has to deal with the signal itself to survive.
            std::signal(SIGXFSZ, SIG_DFL);
            struct rlimit small {};
            // Reads the current limits first so that just the soft limit changes and the hard
            // limit is passed back as it was.
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 16;
            if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(3);
            // Exit code 0 means the write failed as it should, 1 that it claimed success, and 3
            // above that the limit could not be set. _exit skips the exit handlers and buffered
            // output copied from the parent, which would otherwise run or print twice.
            _exit(writeSettingsFile(path, example()) ? 1 : 0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // Has to come before WEXITSTATUS, which means something only for a child that exited by
        // itself.
        QVERIFY2(WIFEXITED(status), "killed by a signal");
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(readRaw(path).toHex(' '), kDefaultBytes.toHex(' '));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"NOBARIK.SET"});
    }

    // Only the temporary files of this file's own interrupted writes go, and only once no
    // write can still be using them.
    void theNextWriteRemovesLeftoversOfInterruptedOnes() {
        QTemporaryDir dir;
        const QString path = settingsFilePath(dir.path());
        const QDir d(dir.path());
        // An hour back, old enough that no write can still be using the file.
        const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
        auto make = [&](const QString& name, const QByteArray& bytes, bool aged,
                        const QDateTime& when = {}) {
            // The bytes are written first and the time set afterwards, since writing would move
            // the modification time back to now. Without `when`, an aged file gets `old`.
            writeRaw(d.filePath(name), bytes);
            if (!aged) return;
            QFile f(d.filePath(name));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(when.isValid() ? when : old, QFileDevice::FileModificationTime));
        };
        make("NOBARIK.SET.AbCdEf", kExampleBytes.left(16), true);
        // Left before the clock was set back an hour.
        make("NOBARIK.SET.Future", kExampleBytes, true, old.addSecs(7200));
        make("NOBARIK.SET.QwErTy", QByteArray(), true);
        // Right name and size, but just made: its age is the sole thing that keeps it.
        make("NOBARIK.SET.NoWrit", kExampleBytes, false);       // a write may be under way
        make("NOBARIK.SET.Bigger", QByteArray(100, 'x'), true); // not a record
        // Seven characters after the last dot, and "bak" below has three, while the leftovers that
        // go have six. Both are old and record-sized, so the name alone must spare them.
        make("NOBARIK.SET.longer1", kExampleBytes, true);
        make("NOBARIK.SET.bak", kExampleBytes, true);
        make("OTHER.SET.AbCdEf", kExampleBytes, true);
        // Six characters again, but a folder, which must not be taken for a leftover.
        QVERIFY(d.mkdir("NOBARIK.SET.Folder"));
        // The three are AbCdEf (16 bytes), Future (32 bytes) and QwErTy (empty). The list is
        // checked before the write, which then has to remove these same files.
        QCOMPARE(leftoverTemporaries(path).size(), 3);
        QVERIFY(writeSettingsFile(path, example()));
        // Folders are listed too, so the loss of NOBARIK.SET.Folder would show. The expected list
        // is in extra brackets because the macro would otherwise split it at its commas.
        QCOMPARE(d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"NOBARIK.SET", "NOBARIK.SET.Bigger", "NOBARIK.SET.Folder",
                              "NOBARIK.SET.NoWrit", "NOBARIK.SET.bak", "NOBARIK.SET.longer1",
                              "OTHER.SET.AbCdEf"}));
        QCOMPARE(readRaw(path).toHex(' '), kExampleBytes.toHex(' '));
    }

    void startupReadsTheClassFileOnlyWithoutAnOwnFile_data() {
        QTest::addColumn<QByteArray>("own");   // null: no own file
        QTest::addColumn<QByteArray>("klass"); // null: no class file
        QTest::addColumn<bool>("used");
        QTest::addColumn<Settings>("expected");
        // Differs from both the defaults and example(), so the result shows which source was read.
        Settings allTypes = defaultSettings();
        for (auto& t : allTypes.qtype)
            t = 1;
        const QByteArray allTypesBytes = encodeSettings(allTypes);
        QTest::newRow("neither") << QByteArray() << QByteArray() << false << defaultSettings();
        QTest::newRow("class only") << QByteArray() << kExampleBytes << true << example();
        QTest::newRow("own wins") << allTypesBytes << kExampleBytes << true << allTypes;
        // QByteArray("") is empty but not null, so an own file of zero bytes is made. A damaged
        // own file still blocks the class file: the result is the defaults, not example().
        QTest::newRow("damaged own, good class")
            << QByteArray("") << kExampleBytes << false << defaultSettings();
        QTest::newRow("damaged class")
            << QByteArray() << kExampleBytes.left(20) << false << defaultSettings();
        QTest::newRow("class with junk after 32")
            << QByteArray() << kExampleBytes + "junk" << true << example();
    }
    void startupReadsTheClassFileOnlyWithoutAnOwnFile() {
        QFETCH(QByteArray, own);
        QFETCH(QByteArray, klass);
        QFETCH(bool, used);
        QFETCH(Settings, expected);
        QTemporaryDir ownDir, classDir;
        // A null array makes no file at all, while an empty one makes an empty file; isNull()
        // keeps the two cases apart where isEmpty() would merge them.
        if (!own.isNull()) writeRaw(settingsFilePath(ownDir.path()), own);
        if (!klass.isNull()) writeRaw(settingsFilePath(classDir.path()), klass);
        bool usedFile = !used;
        QVERIFY(same(readStartupSettings(ownDir.path(), classDir.path(), &usedFile), expected));
        QCOMPARE(usedFile, used);
        // Startup must not write an own file, not even after taking its settings from the class
        // folder.
        QCOMPARE(QFile::exists(settingsFilePath(ownDir.path())), !own.isNull());
        if (!klass.isNull()) QCOMPARE(readRaw(settingsFilePath(classDir.path())), klass);
    }

    // The file a start had to replace by the defaults is named (so that the teacher can be
    // told), whichever folder it was in; a good file, or none, names nothing.
    void startupNamesAFileItCouldNotUse_data() {
        QTest::addColumn<QByteArray>("own");
        QTest::addColumn<QByteArray>("klass");
        QTest::addColumn<QString>("named"); // "own", "class" or ""
        QTest::newRow("neither") << QByteArray() << QByteArray() << QString();
        // The class file here is one byte long and unusable, but a good own file means it is not
        // reported.
        QTest::newRow("good own") << kExampleBytes << QByteArray("x") << QString();
        QTest::newRow("good class") << QByteArray() << kExampleBytes << QString();
        // Full length, but each word reads 0x0202, so it is refused for its values and not its
        // size.
        QTest::newRow("damaged own") << QByteArray(32, '\x02') << kExampleBytes << "own";
        QTest::newRow("empty own") << QByteArray("") << QByteArray() << "own";
        QTest::newRow("short class") << QByteArray() << kExampleBytes.left(20) << "class";
        // The bytes "dir" are a marker for the test below, which makes a folder under the settings
        // name instead of a file.
        QTest::newRow("a folder as own") << QByteArray("dir") << QByteArray() << "own";
    }
    void startupNamesAFileItCouldNotUse() {
        QFETCH(QByteArray, own);
        QFETCH(QByteArray, klass);
        QFETCH(QString, named);
        QTemporaryDir ownDir, classDir;
        if (own == "dir")
            QVERIFY(QDir().mkpath(settingsFilePath(ownDir.path())));
        else if (!own.isNull())
            writeRaw(settingsFilePath(ownDir.path()), own);
        if (!klass.isNull()) writeRaw(settingsFilePath(classDir.path()), klass);
        // Starts with text so that the rows expecting no name prove that the call clears the
        // string, not just that it leaves it alone. The null pointer in the call shows that the
        // flag can be left out.
        QString unusable = QStringLiteral("not set");
        readStartupSettings(ownDir.path(), classDir.path(), nullptr, &unusable);
        const QString expected = named == "own"     ? settingsFilePath(ownDir.path())
                                 : named == "class" ? settingsFilePath(classDir.path())
                                                    : QString();
        QCOMPARE(unusable, expected);
    }

    void noClassFolderMeansNoClassFile() {
        QTemporaryDir ownDir;
        const QString cwd = QDir::currentPath();
        // With an empty folder settingsFilePath() gives the bare name, which means the current
        // folder. A good file is put there, so a startup that looked up the class file without
        // checking for an empty folder would find it and return example().
        QVERIFY(QDir::setCurrent(ownDir.path()));
        writeRaw(settingsFilePath(QString()), kExampleBytes); // the bare name must not be read
        QTemporaryDir empty;
        bool used = true;
        const Settings s = readStartupSettings(empty.path(), QString(), &used);
        // Restored before the checks, because a failing QVERIFY leaves the function at once and
        // later tests would then run in a folder that has been deleted.
        QDir::setCurrent(cwd);
        QVERIFY(same(s, defaultSettings()));
        QVERIFY(!used);
    }

    void bareNameMeansTheCurrentFolder() {
        QCOMPARE(settingsFilePath(QString()), QStringLiteral("NOBARIK.SET"));
        QCOMPARE(settingsFilePath("/a/b"), QStringLiteral("/a/b/NOBARIK.SET"));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settingsfile.moc"
