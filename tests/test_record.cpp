// The teacher's record's rules: its files (names, format, permissions, kills, damage, two
// writers), the entries of a judged question, the figures of the view and the CSV.
#include "record/csv.h"
#include "record/entries.h"
#include "record/recordfile.h"
#include "record/recordfolder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Times are local and fall in December 2026, so the day given is what tests compare days and
// filters with.
QDateTime at(int day, int h, int m, int s = 0) {
    return QDateTime(QDate(2026, 12, day), QTime(h, m, s));
}

// The i fixes the numbers: ten questions make a test, the hour wraps at 24, the seconds at 50. For
// i = 25 that is test 3, question 6, put at 1:10, 25 seconds. The mistake is stored as passed, not
// worked out from the hands, so a test can build any mix it needs.
AnswerEntry entry(const QString& child, int kind, Outcome o, Mistake m, const QDateTime& when,
                  int i = 0) {
    AnswerEntry e;
    e.at = when;
    e.child = child;
    e.test = 1 + i / 10;
    e.question = 1 + i % 10;
    e.put = Mondai{static_cast<int16_t>(kind), static_cast<int16_t>(i % 24), 10, 0, 0};
    e.target = {i % 24, 10};
    // Anything but a right answer has the long hand one minute off, whichever mistake is passed
    // along with it.
    e.hands = {i % 24, o == Outcome::Right ? 10 : 11};
    e.digits = {3, 4};
    e.outcome = o;
    e.mistake = m;
    e.seconds = i % 50;
    return e;
}

// The i-th answer of a long run, all fields from i.
AnswerEntry numbered(int i, const QString& child = QStringLiteral("pupil")) {
    return entry(child, i % kKinds, i % 3 == 0 ? Outcome::Right : Outcome::Wrong,
                 i % 3 == 0 ? Mistake::None : static_cast<Mistake>(1 + i % 6),
                 at(1 + i / 10000 % 28, i / 60 % 24, i % 60), i);
}

// Wraps the open call for tests that do not care about the reason. A null pointer means the file
// was refused or could not be made. Where the result is used as a temporary, the file is closed
// again at the end of that statement.
std::unique_ptr<RecordFile> openRecord(const QString& dir, const QString& account,
                                       RecordProblem* problem = nullptr) {
    // Starts as None, so a stale reason from an earlier call cannot reach the caller's variable.
    RecordProblem p = RecordProblem::None;
    auto f = RecordFile::open(dir, account, &p);
    if (problem) *problem = p;
    return f;
}

// A file that cannot be opened gives the same empty bytes as an empty file. Tests that compare
// before and after therefore look at the list of files too where it matters.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file. The checks return from this helper only: on a failure the test is
// marked failed, but its own code goes on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A plain CSV reader (RFC 4180), to read back what the writer wrote.
QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside a quoted field stands for one quote, and the second is
                // skipped. A single one closes the field, so "say ""hi""" in quotes reads back as
                // say "hi".
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                   text[i + 1] == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Keeps a last row without a line end. The row is tested as well as the field, because text
    // ending in a comma has an empty last field: "a," gives two fields. Text that ends in a line
    // break adds no empty row.
    if (!field.isEmpty() || !row.isEmpty()) rows << (row << field);
    return rows;
}

// Counts over all record files of the folder, by child and not by account. It tells accounts apart
// only when each wrote under a child name of its own.
int answersIn(const QString& dir, const QString& child) {
    RecordFolder folder(dir);
    return static_cast<int>(folder.answers({}, &child).size());
}

} // namespace

// Each test works in temporary folders of its own, so no test sees the files of another and the
// order they run in does not matter.
class TestRecord : public QObject {
    Q_OBJECT
private slots:
    // Letters, digits, dots, dashes and underscores stay; other characters become percent escapes
    // of their UTF-8 bytes, so each of the three kana takes three escapes.
    void fileNamesKeepAccountsApart_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "taro"
                               << "kiroku-taro.sqlite";
        QTest::newRow("dots and dashes") << "t.yamada-2_b"
                                         << "kiroku-t.yamada-2_b.sqlite";
        QTest::newRow("space and slash") << "a b/c"
                                         << "kiroku-a%20b%2Fc.sqlite";
        // The percent sign has to be escaped itself. Otherwise the accounts "a b" and "a%20b"
        // would share one file, and the way back from file to account would be ambiguous.
        QTest::newRow("percent") << "50%"
                                 << "kiroku-50%25.sqlite";
        QTest::newRow("japanese") << "たろう"
                                  << "kiroku-%E3%81%9F%E3%82%8D%E3%81%86.sqlite";
    }
    // Checks both directions, and that the pattern for record files matches each name, since
    // escapes and dots must not drop a file from a search by that pattern.
    void fileNamesKeepAccountsApart() {
        QFETCH(QString, account);
        QFETCH(QString, file);
        QCOMPARE(recordFileName(account), file);
        QCOMPARE(accountOfRecordFile(file), account);
        QVERIFY(QDir::match(recordFilePattern(), file));
    }

    void judgedEntriesNameTheMistake_data() {
        QTest::addColumn<Mondai>("q");
        QTest::addColumn<ClockTime>("hands");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("mistake");
        // Type 1: the hands are set to the digits' 15:10.
        const Mondai q{1, 15, 10, 0, 0};
        QTest::newRow("right") << q << ClockTime{15, 10} << int(Outcome::Right)
                               << int(Mistake::None);
        // 3:10 is the target less twelve hours: the hands look the same on the dial, only the half
        // of the day is wrong.
        QTest::newRow("half day") << q << ClockTime{3, 10} << int(Outcome::Wrong)
                                  << int(Mistake::HalfDay);
        // At 15:10 the short hand is near the 3 and the long hand on the 2. Exchanged, the short
        // hand is near the 2 and the long hand on the 3, which reads 14:15.
        QTest::newRow("swapped") << q << ClockTime{14, 15} << int(Outcome::Wrong)
                                 << int(Mistake::HandsSwapped);
        // The same hands as in the half day row, so only the outcome makes the difference: running
        // out of time is not put down to a kind of mistake.
        QTest::newRow("timed out names none")
            << q << ClockTime{3, 10} << int(Outcome::TimedOut) << int(Mistake::None);
    }
    void judgedEntriesNameTheMistake() {
        QFETCH(Mondai, q);
        QFETCH(ClockTime, hands);
        QFETCH(int, outcome);
        QFETCH(int, mistake);
        // The question goes in as an index from 0 and is stored as a number from 1, so 4 becomes
        // 5. The two times are when it was put and when it was judged: the entry keeps the later
        // one and their distance, 17 seconds.
        const AnswerEntry e = judgedEntry(q, 4, hands, {15, 10}, static_cast<Outcome>(outcome),
                                          at(3, 9, 0, 0), at(3, 9, 0, 17));
        QCOMPARE(e.question, 5);
        QCOMPARE(e.target, (ClockTime{15, 10}));
        QCOMPARE(e.hands, hands);
        QCOMPARE(int(e.mistake), mistake);
        QCOMPARE(e.seconds, 17);
        QCOMPARE(e.at, at(3, 9, 0, 17));
    }

    void classListsDropBlanksAndRepeats() {
        // Names are trimmed before they are compared, either line ending is accepted, and a repeat
        // is dropped in favour of its first place, so the order of the list stays as typed.
        QCOMPARE(classNames(QStringLiteral(" あおい \n\n12\r\nけん\nあおい\n  \n")),
                 (QStringList{"あおい", "12", "けん"}));
        QVERIFY(classNames(QStringLiteral("\n \n")).isEmpty());
    }

    void entriesComeBackAsWritten() {
        QTemporaryDir dir;
        // With this mask a newly made file would normally come out as 0600. The mode check below
        // wants 0640 all the same, so the record has to set its permissions itself. The mask
        // belongs to the whole process and is put back before the first check that could leave the
        // test.
        const mode_t old = ::umask(077); // the class still gets to read
        auto f = openRecord(dir.path(), QStringLiteral("pupil"));
        ::umask(old);
        QVERIFY(f);
        QCOMPARE(f->nextTest(), 1);
        QList<AnswerEntry> written;
        for (int i = 0; i < 25; ++i) {
            // The comma, the quotes and the kana show that a name goes into the database and comes
            // out again unchanged.
            written << numbered(i, QStringLiteral("あおい, \"A\""));
            QVERIFY(f->add(written.back()));
        }
        QVERIFY(f->add(ScoreEntry{at(1, 9, 0), QStringLiteral("あおい"), 3, Round::Same, 7}));
        // The 25 answers have test numbers 1 to 3, as i = 24 gives 1 + 24 / 10 = 3, so the next
        // free number is 4.
        QCOMPARE(f->nextTest(), 4);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(f->path()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0640));
        // Closes the writer first, so the folder reads what is in the file and not what an open
        // connection might still hold.
        f.reset();
        RecordFolder folder(dir.path());
        QCOMPARE(folder.files(), 1);
        QVERIFY(folder.skipped().isEmpty());
        QCOMPARE(folder.answers({}), written);
        // Tests are counted by their score entries, not by the test numbers in the answers: three
        // numbers occur above, but one score was added.
        QCOMPARE(folder.figures({}).tests, 1);
    }

    // Each round forks a writer that reports every finished add through a pipe, kills it at a
    // varying moment and compares the file with the reports. The rounds go on with the same file,
    // so what one kill leaves behind is also tested by the next writer.
    void killsDuringWritesLoseAtMostTheAnswerBeingWritten() {
        QTemporaryDir dir;
        QVERIFY(openRecord(dir.path(), QStringLiteral("pupil"))); // made once; the driver loaded
        int kept = 0;
        for (int round = 0; round < 10; ++round) {
            int fds[2];
            QCOMPARE(::pipe(fds), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                ::close(fds[0]);
                // The child opens its own connection after the fork, because an SQLite connection
                // must not be carried across one. It leaves by _exit alone, so neither the
                // parent's temporary folder nor the test framework is cleaned up a second time.
                auto f = openRecord(dir.path(), QStringLiteral("pupil"));
                if (!f) ::_exit(2);
                // Has no end of its own. Numbers go on from the rows already there, so row n of
                // the file is numbered(n) over all rounds.
                for (int i = kept;; ++i) {
                    if (!f->add(numbered(i))) ::_exit(3);
                    // Written only after add has returned, so a number in the pipe stands for an
                    // answer that add reported as stored.
                    if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
                }
            }
            ::close(fds[1]);
            // Wait for a number of commits that differs from round to round, then kill the
            // writer wherever it is.
            int last = kept - 1, i = 0;
            // In the first round last starts at -1 and the loop waits until it is 3, that is for
            // four answers; each later round waits for five more. It also ends when the pipe
            // closes, so a writer that gave up does not hang the test.
            while (last < kept + 3 + round * 5 && ::read(fds[0], &i, sizeof i) == sizeof i)
                last = i;
            ::usleep(static_cast<useconds_t>(round * 731 % 3000));
            ::kill(child, SIGKILL);
            // The writer must have died by the signal. An exit of its own, with code 2, 3 or 4,
            // means that opening, adding or reporting failed.
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY2(WIFSIGNALED(status), "the writer stopped by itself");
            // Reads the reports sent between the last read and the kill. Without them last would
            // be too low and good rows would look like too many. The loop ends because both write
            // ends of the pipe are closed by now.
            while (::read(fds[0], &i, sizeof i) == sizeof i)
                last = i;
            ::close(fds[0]);
            // Opening to write takes a journal left behind back; the file passes its check.
            RecordProblem p = RecordProblem::None;
            QVERIFY(openRecord(dir.path(), QStringLiteral("pupil"), &p));
            QCOMPARE(int(p), int(RecordProblem::None));
            const QList<AnswerEntry> rows = RecordFolder(dir.path()).answers({});
            // Every answer reported committed is there, whole; at most the one being written
            // when the kill came is there beyond them.
            QVERIFY2(
                rows.size() == last + 1 || rows.size() == last + 2,
                qPrintable(QStringLiteral("%1 rows, %2 reported").arg(rows.size()).arg(last + 1)));
            // Checks order and content, so a lost, doubled or half-written row in the middle shows
            // up too.
            for (int n = 0; n < rows.size(); ++n)
                QVERIFY(rows[n] == numbered(n));
            // Taken from the rows and not from the reports. With last = 12 and 14 rows the next
            // writer starts at 14; starting at 13 would write that answer twice.
            kept = static_cast<int>(rows.size());
        }
    }

    // Two processes write to the same folder at once, each to the file of its own account, and no
    // answer of either may be lost.
    void twoAccountsWriteAtOnce() {
        QTemporaryDir dir;
        // Opening a file before the forks loads the database driver in the parent. The file stays
        // in the folder and is the third one counted at the end.
        QVERIFY(openRecord(dir.path(), QStringLiteral("warm-up")));
        constexpr int kEach = 120;
        pid_t children[2];
        const QString accounts[2] = {QStringLiteral("class-a"), QStringLiteral("class-b")};
        for (int c = 0; c < 2; ++c) {
            children[c] = ::fork();
            QVERIFY(children[c] >= 0);
            if (children[c] == 0) {
                auto f = openRecord(dir.path(), accounts[c]);
                if (!f) ::_exit(2);
                for (int i = 0; i < kEach; ++i)
                    if (!f->add(numbered(i, accounts[c]))) ::_exit(3);
                ::_exit(0);
            }
        }
        // Both children are waited for before the folder is read. The exit code carries their
        // result, as a check that failed inside a child would not reach this process.
        for (pid_t child : children) {
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        for (const QString& a : accounts) {
            QVERIFY(QFile::exists(dir.filePath(recordFileName(a))));
            // Each account wrote under its own name as the child, so a count by child is a count
            // by account.
            QCOMPARE(answersIn(dir.path(), a), kEach);
        }
        RecordFolder folder(dir.path());
        QCOMPARE(folder.files(), 3);
        QCOMPARE(folder.figures({}).answered, 2 * kEach);
    }

    void badFilesAreNeverWritten_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("problem");
        // An empty file counts as damaged and is not taken for a new record to be filled in. Text,
        // on the other hand, is no database at all and counts as foreign.
        QTest::newRow("empty") << "empty" << int(RecordProblem::Damaged);
        QTest::newRow("text") << "text" << int(RecordProblem::Foreign);
        QTest::newRow("another program's database") << "other" << int(RecordProblem::Foreign);
        QTest::newRow("newer format") << "newer" << int(RecordProblem::Newer);
        QTest::newRow("damaged pages") << "garbled" << int(RecordProblem::Damaged);
        QTest::newRow("cut short") << "truncated" << int(RecordProblem::Damaged);
    }
    // Makes one file of each kind under the name the account would use, then checks that opening
    // refuses it with the right reason and leaves every byte as it was.
    void badFilesAreNeverWritten() {
        QFETCH(QString, kind);
        QFETCH(int, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(recordFileName(QStringLiteral("pupil")));
        if (kind == "empty") {
            writeAll(path, QByteArray());
        } else if (kind == "text") {
            writeAll(path, "name,score\nあおい,10\n");
        } else if (kind == "other") {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            // The table has a name that suggests a record. A likely table name must not be enough
            // for the file to be accepted.
            QVERIFY(QSqlQuery(db).exec("CREATE TABLE answers(x)"));
            db.close();
            // A connection can be removed cleanly only when no QSqlDatabase refers to it any more,
            // so the handle is cleared first.
            db = {};
            QSqlDatabase::removeDatabase("other");
        } else {
            {
                // The record is closed at the end of this block, before its bytes are read or
                // changed from outside.
                auto f = openRecord(dir.path(), QStringLiteral("pupil"));
                QVERIFY(f);
                for (int i = 0; i < 400; ++i)
                    QVERIFY(f->add(numbered(i)));
            }
            QByteArray bytes = readAll(path);
            // Guards the damage below: the garbled range ends at byte 24576 and must lie inside
            // the file.
            QVERIFY(bytes.size() > 8 * 4096);
            if (kind == "newer") {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer");
                db.setDatabaseName(path);
                QVERIFY(db.open());
                // Changes nothing but the format number, to one above what this program knows. The
                // tables are still in order, so the number alone must cause the refusal.
                QVERIFY(QSqlQuery(db).exec(
                    QStringLiteral("PRAGMA user_version=%1").arg(kRecordFormat + 1)));
                db.close();
                db = {};
                QSqlDatabase::removeDatabase("newer");
            } else if (kind == "garbled") {
                // Spoils every seventh byte of the fourth to the sixth stretch of 4096 bytes. The
                // start of the file stays intact, so it still looks like a record and the damage
                // has to be found further in.
                for (int i = 3 * 4096; i < 6 * 4096; i += 7)
                    bytes[i] = static_cast<char>(0xA5 ^ i);
                writeAll(path, bytes);
            } else {
                // Half the file keeps its header, but the pages behind it are gone.
                writeAll(path, bytes.left(bytes.size() / 2));
            }
        }
        // Taken after the damage was done, so the comparison below is about what the refused
        // opening does.
        const QByteArray before = readAll(path);
        RecordProblem p = RecordProblem::None;
        QVERIFY(!openRecord(dir.path(), QStringLiteral("pupil"), &p));
        QCOMPARE(int(p), problem);
        QCOMPARE(readAll(path), before);
        // No journal and no second file may be left beside the refused one either.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{recordFileName("pupil")});
        // The view skips it, and says why.
        RecordFolder folder(dir.path());
        QCOMPARE(folder.files(), 0);
        QCOMPARE(folder.skipped().size(), 1);
        QCOMPARE(int(folder.skipped().front().problem), problem);
    }

    // Goes through four things that can stand in the record's place, one after another in the same
    // two folders. Each is cleared away where it would hide the reason for the next refusal.
    void linksAndOtherAccountsFilesAreRefused() {
        QTemporaryDir dir, elsewhere;
        QVERIFY(openRecord(elsewhere.path(), QStringLiteral("pupil")));
        const QString target = elsewhere.filePath(recordFileName("pupil"));
        const QByteArray before = readAll(target);
        const QString path = dir.filePath(recordFileName("pupil"));
        // The link leads to a sound record, so the file's content gives no reason to refuse it;
        // being a link has to be enough. Neither writing nor reading follows it.
        QVERIFY(QFile::link(target, path));
        RecordProblem p = RecordProblem::None;
        QVERIFY(!openRecord(dir.path(), QStringLiteral("pupil"), &p));
        QCOMPARE(int(p), int(RecordProblem::Unsafe));
        QCOMPARE(readAll(target), before);
        QCOMPARE(RecordFolder(dir.path()).files(), 0);
        // A journal that is a link is never played back into the file.
        QVERIFY(QFile::link(dir.filePath("nowhere"), target + "-journal"));
        QVERIFY(!openRecord(elsewhere.path(), QStringLiteral("pupil"), &p));
        QCOMPARE(int(p), int(RecordProblem::Unsafe));
        // Taken away so that the change of owner below is the only thing left to object to.
        QVERIFY(QFile::remove(target + "-journal"));
        // A folder by the name.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir(dir.path()).mkdir(recordFileName("pupil")));
        QVERIFY(!openRecord(dir.path(), QStringLiteral("pupil"), &p));
        QCOMPARE(int(p), int(RecordProblem::Unsafe));
        // Another account's file (only root can make one here).
        if (::geteuid() != 0) return;
        // Root could still open this file, so the refusal has to come from looking at the owner
        // and not from a failed access.
        QVERIFY(::chown(QFile::encodeName(target).constData(), 65534, 65534) == 0);
        QVERIFY(!openRecord(elsewhere.path(), QStringLiteral("pupil"), &p));
        QCOMPARE(int(p), int(RecordProblem::Unsafe));
        QCOMPARE(readAll(target), before);
        // Reading has a looser rule than writing, because the teacher's account reads files that
        // belong to the pupils' accounts.
        QCOMPARE(RecordFolder(elsewhere.path()).files(), 1); // the teacher still reads it
    }

    void aFolderThatCannotBeWrittenGivesNoFile() {
        if (::geteuid() == 0) QSKIP("root writes into any folder");
        QTemporaryDir dir;
        // The folder can still be entered and listed, but no file can be made in it. That is
        // reported as Failed, which keeps it apart from a file that is there but unfit.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        RecordProblem p = RecordProblem::None;
        QVERIFY(!openRecord(dir.path(), QStringLiteral("pupil"), &p));
        QCOMPARE(int(p), int(RecordProblem::Failed));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A small record made by hand, in two accounts' files, with the figures worked out by hand.
    void figuresOfAHandMadeRecord() {
        QTemporaryDir dir;
        {
            // The same child answers in both files, so the figures have to be joined over files by
            // name. Both files are closed at the end of the block, before the folder is read.
            auto room1 = openRecord(dir.path(), QStringLiteral("room1"));
            auto room2 = openRecord(dir.path(), QStringLiteral("room2"));
            QVERIFY(room1 && room2);
            const QString aoi = QStringLiteral("あおい");
            for (const AnswerEntry& e :
                 {entry(aoi, 0, Outcome::Right, Mistake::None, at(1, 9, 0)),
                  entry(aoi, 0, Outcome::Right, Mistake::None, at(1, 9, 1)),
                  entry(aoi, 0, Outcome::Wrong, Mistake::HalfDay, at(1, 9, 2)),
                  entry(aoi, 1, Outcome::Wrong, Mistake::HourAhead, at(1, 9, 3)),
                  entry(aoi, 1, Outcome::Wrong, Mistake::HandsSwapped, at(2, 9, 4)),
                  entry(aoi, 1, Outcome::Wrong, Mistake::HandsSwapped, at(2, 9, 5)),
                  entry(aoi, 1, Outcome::TimedOut, Mistake::None, at(2, 9, 6)),
                  entry(QString(), 2, Outcome::Right, Mistake::None, at(2, 10, 0))})
                QVERIFY(room1->add(e));
            // Brings the half days of あおい in kind 0 to two, one from each file.
            QVERIFY(room2->add(entry(aoi, 0, Outcome::Wrong, Mistake::HalfDay, at(2, 11, 0))));
            QVERIFY(room2->add(
                entry(QStringLiteral("けん"), 5, Outcome::Right, Mistake::None, at(2, 11, 1))));
            QVERIFY(
                room2->add(ScoreEntry{at(2, 11, 2), QStringLiteral("けん"), 1, Round::First, 10}));
        }
        // A file that cannot be read must be skipped without changing any figure of the other two.
        writeAll(dir.filePath(recordFileName("broken")), "not a record");
        RecordFolder folder(dir.path());
        QCOMPARE(folder.files(), 2);
        QCOMPARE(folder.skipped().size(), 1);

        const Figures all = folder.figures({});
        // Eight answers of あおい, one without a name and one of けん. Four are right: two of あおい and
        // one of each of the others.
        QCOMPARE(all.answered, 10);
        QCOMPARE(all.right, 4);
        QCOMPARE(all.tests, 1);
        QCOMPARE(all.children.size(), 3);
        QCOMPARE(all.children[0].child, QString()); // なまえなし sorts first
        QCOMPARE(all.children[2].child, QStringLiteral("けん"));
        const ChildFigures& aoi = all.children[1];
        QCOMPARE(aoi.child, QStringLiteral("あおい"));
        QCOMPARE(aoi.all.answered, 8);
        QCOMPARE(aoi.all.right, 2);
        QCOMPARE(aoi.kinds[0].answered, 4);
        QCOMPARE(aoi.kinds[0].right, 2);
        QCOMPARE(aoi.kinds[0].commonMistake, Mistake::HalfDay);
        QCOMPARE(aoi.kinds[0].commonCount, 2);
        // Three wrong answers and one time-out: a time-out counts as answered but adds no mistake.
        QCOMPARE(aoi.kinds[1].answered, 4);
        QCOMPARE(aoi.kinds[1].right, 0);
        QCOMPARE(aoi.kinds[1].commonMistake, Mistake::HandsSwapped);
        // A tie of two HalfDay and two HandsSwapped: the earlier kind of mistake.
        QCOMPARE(aoi.all.commonMistake, Mistake::HalfDay);
        // A kind without answers still has its place, with zeros, so kinds can be looked up by
        // number.
        QCOMPARE(aoi.kinds[5].answered, 0);
        QCOMPARE(all.mistakes[int(Mistake::HalfDay)], 2);
        QCOMPARE(all.mistakes[int(Mistake::HandsSwapped)], 2);
        QCOMPARE(all.mistakes[int(Mistake::HourAhead)], 1);
        QCOMPARE(all.mistakes[int(Mistake::MinuteAsNumeral)], 0);
        QCOMPARE(all.days.size(), 2);
        QCOMPARE(all.days[0].day, QDate(2026, 12, 1));
        // Days are joined over children and files. The first has the four answers of あおい; the
        // second has four of hers, the nameless one and the one of けん.
        QCOMPARE(all.days[0].answered, 4);
        QCOMPARE(all.days[0].right, 2);
        QCOMPARE(all.days[1].answered, 6);
        QCOMPARE(all.days[1].right, 2);

        // Both ends of the filter belong to it, so the same date twice means that single day.
        const DateFilter second{QDate(2026, 12, 2), QDate(2026, 12, 2)};
        const QString name = QStringLiteral("あおい");
        const Figures one = folder.figures(second, &name);
        QCOMPARE(one.children.size(), 1);
        // On the second day: two with swapped hands and a time-out from the first file, the half
        // day from the second.
        QCOMPARE(one.answered, 4);
        QCOMPARE(one.children[0].kinds[0].answered, 1);
        QCOMPARE(one.children[0].kinds[1].commonMistake, Mistake::HandsSwapped);
        // The only score is that of けん, so choosing a child narrows the tests as well as the
        // answers.
        QCOMPARE(one.tests, 0);
        QCOMPARE(folder.answers(second, &name).size(), 4);
        // A date left out leaves that end open: from the third on there is nothing, up to the
        // first there are four.
        QCOMPARE(folder.answers({QDate(2026, 12, 3), {}}).size(), 0);
        QCOMPARE(folder.answers({{}, QDate(2026, 12, 1)}).size(), 4);
    }

    void csvFieldsAreQuotedWhereTheyMustBe_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "あおい"
                               << "あおい";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        // Quotes inside are doubled and the whole field is put in quotes, which leaves three of
        // them at the end here.
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << "\"a\rb\"";
        // RFC 4180 does not ask for quotes here; the writer adds them to fields with a space in
        // front as well.
        QTest::newRow("leading space") << " a"
                                       << "\" a\"";
    }
    void csvFieldsAreQuotedWhereTheyMustBe() {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(csvField(field), written);
    }

    void csvReadsBackWithAParser() {
        QTemporaryDir dir;
        // Each name needs quoting for another reason: a comma with quotes, a line break, and
        // spaces at the ends. The first needs none.
        const QStringList names{QStringLiteral("あおい"), QStringLiteral("a,b \"c\""),
                                QStringLiteral("line\nbreak"), QStringLiteral(" space ")};
        {
            auto f = openRecord(dir.path(), QStringLiteral("pupil"));
            QVERIFY(f);
            for (int i = 0; i < names.size(); ++i)
                QVERIFY(f->add(numbered(i, names[i])));
        }
        RecordFolder folder(dir.path());
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        {
            // The writer is gone before the buffer is looked at, so the bytes are complete.
            CsvWriter csv(out);
            folder.forEachAnswer({}, nullptr, [&](const AnswerEntry& e) { csv.add(e); });
            QVERIFY(csv.ok());
        }
        const QByteArray bytes = out.data();
        // The UTF-8 byte order mark comes first in the file and is cut off before parsing.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(bytes.mid(3)));
        // One row for each name and the header. An unquoted line break would not add a row here,
        // as only CR LF ends one, but a lone LF is then caught by the comparison of fields.
        QCOMPARE(rows.size(), names.size() + 1);
        QCOMPARE(rows[0], csvHeader());
        const QList<AnswerEntry> answers = folder.answers({});
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(rows[i + 1].size(), csvHeader().size());
            QCOMPARE(rows[i + 1], csvFields(answers[i]));
            QCOMPARE(rows[i + 1][1], names[i]);
        }
        // Values written out by hand, so that a change in csvFields cannot pass by agreeing with
        // itself. Entry 0 is at midnight and right; entry 1 has mistake 1 + 1 % 6 = 2, the swapped
        // hands.
        QCOMPARE(rows[1][0], QStringLiteral("2026-12-01 00:00:00"));
        QCOMPARE(rows[1][10], QStringLiteral("正解"));
        QCOMPARE(rows[2][11], mistakeName(Mistake::HandsSwapped));
    }
};

// These tests need no window, so a core application is enough and they run without a display.
QTEST_GUILESS_MAIN(TestRecord)
#include "test_record.moc"
