// The teacher's record's rules: its files (names, format, permissions, kills, damage, two
// writers), the entries of a judged question, the figures of the view and the CSV.
#include "record/classlist.h"
#include "record/csv.h"
#include "record/entries.h"
#include "record/recordfile.h"
#include "record/recordfolder.h"
#include "record/recordplace.h"
#include "tests/support/Accounts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Dates are fixed in December 2026, so expected stamps and day totals can be written out in the
// tests. A day past 31 would give an invalid QDateTime; the callers here stay within 1 to 30.
QDateTime at(int day, int h, int m, int s = 0) {
    return QDateTime(QDate(2026, 12, day), QTime(h, m, s));
}

// Builds a row from i so that neighbouring rows differ: tests hold ten questions each, so i = 25
// gives test 3, question 6. The hands match the target at minute 10 for a right answer and stand
// one minute off otherwise. The mistake is stored as passed, not worked out from the hands, so a
// test can pair them freely.
AnswerEntry entry(const QString& child, int kind, Outcome o, Mistake m, const QDateTime& when,
                  int i = 0) {
    AnswerEntry e;
    e.at = when;
    e.child = child;
    e.testNumber = 1 + i / 10;
    e.question = 1 + i % 10;
    e.put = Mondai{static_cast<int16_t>(kind), static_cast<int16_t>(i % 24), 10, 0, 0};
    e.target = {i % 24, 10};
    e.hands = {i % 24, o == Outcome::Right ? 10 : 11};
    e.digits = {3, 4};
    e.outcome = o;
    e.mistake = m;
    e.seconds = i % 50;
    return e;
}

// The i-th answer of a long run, all fields from i.
AnswerEntry numbered(int i, const QString& child = QStringLiteral("pupil")) {
    // Every third answer is right and carries no mistake; the others take mistake 1 + i % 6, so i
    // = 1 gives the value 2 and i = 2 the value 3. The time moves on one minute per i, so i = 100
    // is stamped 01:40. Up to i = 1439 the stamps rise with i, which lets tests compare rows read
    // in time order with numbered(n) by index.
    return entry(child, i % kKinds, i % 3 == 0 ? Outcome::Right : Outcome::Wrong,
                 i % 3 == 0 ? Mistake::None : static_cast<Mistake>(1 + i % 6),
                 at(1 + i / 10000 % 28, i / 60 % 24, i % 60), i);
}

// Writes the outcome to *problem on success too, where it is None, so a test can pass the same
// variable to several openings without an old value staying in it. A null result means the file
// was refused or could not be made.
std::unique_ptr<RecordFile> openRecord(const QString& dir, const QString& account,
                                       RecordProblem* problem = nullptr) {
    RecordProblem p = RecordProblem::None;
    auto f = RecordFile::open(dir, account, &p);
    if (problem) *problem = p;
    return f;
}

// An empty result stands both for an empty file and for one that could not be opened, so it tells
// the two apart only together with another check.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content. A QVERIFY that fails in here returns from this helper alone: the
// test is marked failed, but its function goes on to its next line.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Turns a path into the bytes the system calls take. The array is a temporary at most call sites,
// so constData() holds only until the end of that full expression; a path needed for longer has to
// be kept in a QByteArray of its own.
QByteArray enc(const QString& s) {
    return QFile::encodeName(s);
}

// The mode is set with chmod after the folder exists, because the umask cuts down what mkpath
// creates and the setgid and sticky bits have to be given explicitly. Folders made on the way to
// path keep the process's own owner and mode. Giving a folder to another account takes root.
bool makeFolder(const QString& path, uid_t owner, gid_t group, mode_t mode) {
    return QDir().mkpath(path) && ::chown(enc(path).constData(), owner, group) == 0 &&
           ::chmod(enc(path).constData(), mode) == 0;
}

// Uses lstat, so a link is described itself and not what it leads to. The call's result is not
// looked at: a missing path gives an all-zero struct, whose mode 0 then fails the comparison with
// an expected mode.
struct stat statOf(const QString& path) {
    struct stat st {};
    ::lstat(enc(path).constData(), &st);
    return st;
}

// A class folder set up as the README says, for real accounts made for the test: a teacher
// (in the class's group and the teachers') and pupils (in the class's group only).
struct ClassFolder {
    // Stops early when the accounts or the temporary folder could not be had, which leaves made
    // false. Tests look at ids.why() first and skip if it has text, then require made, so a
    // machine without the means to make accounts is told apart from a setup that went wrong.
    explicit ClassFolder(int pupils, mode_t classMode = 02775,
                         const QString& under = QDir::tempPath())
        : ids({QStringLiteral("c"), QStringLiteral("t")},
              [&] {
                  // One list per account, holding indexes into the group names {"c", "t"}. For two
                  // pupils this gives {0, 1}, {0}, {0}: the teacher is account 0 and in both
                  // groups, each pupil follows in the class's group only.
                  QList<QList<int>> members{{0, 1}};
                  for (int i = 0; i < pupils; ++i)
                      members.append(QList<int>{0});
                  return members;
              }()),
          base(under + QStringLiteral("/kurun-class-XXXXXX")) {
        if (!ids.why().isEmpty() || !base.isValid()) return;
        folder = base.path() + QStringLiteral("/class");
        records = folder + QStringLiteral("/kiroku");
        // QTemporaryDir makes its folder private to its owner, so it is opened to 0755 or no other
        // account could reach the class folder. In 03773 the teachers' group may list the records,
        // while others may enter and create but not list; the sticky bit keeps them from renaming
        // or removing what another account owns, and setgid hands the teachers' group on to new
        // entries.
        made = ::chmod(enc(base.path()).constData(), 0755) == 0 &&
               makeFolder(folder, 0, ids.gids[0], classMode) &&
               makeFolder(records, 0, ids.gids[1], 03773);
    }
    const TestAccount& teacher() const { return ids.accounts[0]; }
    // Pupils start after the teacher, so pupil(0) is accounts[1].
    const TestAccount& pupil(int i) const { return ids.accounts[size_t(i) + 1]; }
    QString folderOf(const TestAccount& a) const {
        return records + QLatin1Char('/') + accountFolderName(a.name);
    }
    QString fileOf(const TestAccount& a) const { return recordFilePath(folder, a.name); }
    // Records `n` answers as `a`; 0 when done, else the problem + 1.
    int record(const TestAccount& a, int n, mode_t mask = 022) const {
        // The work runs under the other account and only its exit code comes back, so the outcomes
        // are kept apart as numbers: 0 for done, the problem + 1 when the record did not open, and
        // 100 when an answer could not be added.
        return runAs(a, mask, [&] {
            RecordProblem p = RecordProblem::None;
            auto f = RecordFile::open(folder, a.name, &p);
            for (int i = 0; f && i < n; ++i)
                if (!f->add(numbered(i, a.name))) return 100;
            return f ? 0 : int(p) + 1;
        });
    }

    // The order of these members counts: ids is built before base, and the constructor's body
    // needs both. They are destroyed in reverse, so the temporary folder is removed before ids
    // goes.
    TestAccounts ids;
    QTemporaryDir base;
    QString folder, records;
    bool made = false;
};

// A plain CSV reader (RFC 4180), to read back what the writer wrote.
QList<QStringList> parseCsv(const QString& text) {
    // Walks the text once with a single flag for being inside quotes. Commas and line ends divide
    // only outside them, so a name with a line break stays one cell.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote stands for one, so the next character is looked at
                // before the field is closed: the text \"\"hi\"\" within a quoted field reads as
                // \"hi\". The extra step of i skips the second quote, which would otherwise end
                // the field.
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
            // Only the pair of carriage return and line feed ends a row. Either one alone outside
            // quotes falls through to the last branch and becomes part of the field, so a writer
            // that ended rows differently would show up as wrong rows.
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Takes in a last row that has no line end. After a final line end both field and row are
    // empty, so no extra blank row is added.
    if (!field.isEmpty() || !row.isEmpty()) rows << (row << field);
    return rows;
}

// Runs `sql` on the record file at `path`, as another program (or a hand) could.
void execOn(const QString& path, const QString& sql) {
    {
        // The inner block matters: the connection and query objects have to be gone before
        // removeDatabase is called, since Qt warns that a connection is still in use otherwise and
        // leaves its queries invalid.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raw");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(sql));
        db.close();
    }
    QSqlDatabase::removeDatabase("raw");
}

QString integrityOf(const QString& path) {
    // Stays empty if the file cannot be opened or the check cannot run, so a comparison with
    // \"ok\" fails in those cases as well. On a damaged file only the first line SQLite reports is
    // kept.
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(path);
        // Opened read-only so the check itself cannot change the file it judges. The option has to
        // be set before open(), where it takes effect.
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec("PRAGMA integrity_check") && q.next()) result = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("check");
    return result;
}

// Counts the answers under one child's name, over all files in the folder and with no limit on
// dates. The name is the one in the rows, not the account's; tests that ask by account write the
// account's name into their rows.
int answersIn(const QString& dir, const QString& child) {
    RecordFolder folder(dir);
    return static_cast<int>(folder.answers({}, &child).size());
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table of rows for the
// slot of the same name, which runs once per row and takes the values with QFETCH. The tests make
// their own temporary folders, so they share no record files and do not depend on the order they
// run in.
class TestRecord : public QObject {
    Q_OBJECT
private slots:
    void fileNamesKeepAccountsApart_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "taro"
                               << "kiroku-taro.sqlite";
        QTest::newRow("dots and dashes") << "t.yamada-2_b"
                                         << "kiroku-t.yamada-2_b.sqlite";
        // A slash left as it is would turn the name into a path with another folder in it, so it
        // has to be written as %2F.
        QTest::newRow("space and slash") << "a b/c"
                                         << "kiroku-a%20b%2Fc.sqlite";
        // The escape sign is escaped itself. Otherwise an account really called \"a%20b\" would
        // get the same file name as \"a b\", and two accounts would share a record.
        QTest::newRow("percent") << "50%"
                                 << "kiroku-50%25.sqlite";
        // Characters outside ASCII are escaped byte by byte in UTF-8: three characters of three
        // bytes each give nine escapes.
        QTest::newRow("japanese") << "たろう"
                                  << "kiroku-%E3%81%9F%E3%82%8D%E3%81%86.sqlite";
    }
    void fileNamesKeepAccountsApart() {
        QFETCH(QString, account);
        QFETCH(QString, file);
        // The three checks belong together: the name is the expected one, it leads back to the
        // very same account, and the pattern for finding record files matches it. A file that
        // failed the last would be written but not found.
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
        // 3:10 and 15:10 look the same on a dial and lie exactly twelve hours apart, which is what
        // counts as HalfDay.
        QTest::newRow("half day") << q << ClockTime{3, 10} << int(Outcome::Wrong)
                                  << int(Mistake::HalfDay);
        // At 15:10 the hour hand is near the 3 and the minute hand on the 2. With the two
        // exchanged, the hour hand is near the 2 and the minute hand on the 3, which is 14:15.
        QTest::newRow("swapped") << q << ClockTime{14, 15} << int(Outcome::Wrong)
                                 << int(Mistake::HandsSwapped);
        // The hands are those of the half-day row, so this row shows that the outcome decides
        // first: a question that ran out of time gets no mistake even where the hands would fit
        // one.
        QTest::newRow("timed out names none")
            << q << ClockTime{3, 10} << int(Outcome::TimedOut) << int(Mistake::None);
    }
    void judgedEntriesNameTheMistake() {
        QFETCH(Mondai, q);
        QFETCH(ClockTime, hands);
        QFETCH(int, outcome);
        QFETCH(int, mistake);
        // The index passed counts from 0 and the stored question from 1, so 4 becomes 5. The two
        // times are the start and the end of the question: 17 seconds lie between them, and the
        // entry is stamped with the end.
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
        // One line each covers spaces around a name, empty lines, a carriage return from a Windows
        // line end and a name given twice. The first place of a repeated name is kept, so the
        // order of the list does not change.
        QCOMPARE(classNames(QStringLiteral(" あおい \n\n12\r\nけん\nあおい\n  \n")),
                 (QStringList{"あおい", "12", "けん"}));
        QVERIFY(classNames(QStringLiteral("\n \n")).isEmpty());
    }

    // The class list in the class folder: a whole school's names come back as written; more
    // than the limit, or something planted at its name, is refused and the list stays.
    void theClassListHoldsASchool_data() {
        QTest::addColumn<int>("names");
        QTest::addColumn<QString>("planted");
        QTest::addColumn<int>("saved");
        QTest::newRow("2,000 names") << 2000 << QString() << int(ClassListSaved::Saved);
        QTest::newRow("the most") << kMaxClassNames << QString() << int(ClassListSaved::Saved);
        QTest::newRow("one more") << kMaxClassNames + 1 << QString()
                                  << int(ClassListSaved::TooMany);
        QTest::newRow("a link at its name") << 10 << "link" << int(ClassListSaved::NotRegular);
        QTest::newRow("a folder at its name") << 10 << "folder" << int(ClassListSaved::NotRegular);
    }
    void theClassListHoldsASchool() {
        QFETCH(int, names);
        QFETCH(QString, planted);
        QFETCH(int, saved);
        QTemporaryDir dir, elsewhere;
        const QString path = classListPath(dir.path());
        // A good list is saved first, so there is something to lose: the later checks can then
        // tell a refused save that left the old list from one that emptied it.
        QCOMPARE(saveClassList(dir.path(), QStringLiteral("あおい\nけん\n")),
                 ClassListSaved::Saved);
        const QByteArray before = readAll(path);
        // The file a planted link leads to lies in another folder and has known content. Its bytes
        // are compared after the save, so writing through the link would show.
        const QString target = elsewhere.filePath("notes");
        writeAll(target, "the teacher's own notes\n");
        // The saved list is removed first, because neither QFile::link nor mkdir replaces an entry
        // that is already there.
        if (planted == "link") QVERIFY(QFile::remove(path) && QFile::link(target, path));
        if (planted == "folder") QVERIFY(QFile::remove(path) && QDir().mkdir(path));
        QStringList list;
        // The running number keeps every name different, so no name is dropped as a repeat and the
        // count tried against the limit is exactly `names`. Groups hold forty names: i = 45 gives
        // year 1, group 2, number 45.
        for (int i = 0; i < names; ++i)
            list
                << QStringLiteral("%1年%2組 なまえ%3").arg(1 + i / 400).arg(1 + i / 40 % 10).arg(i);
        QCOMPARE(saveClassList(dir.path(), list.join('\n')), ClassListSaved(saved));
        QCOMPARE(readAll(target), QByteArray("the teacher's own notes\n"));
        const ClassListRead read = readClassList(dir.path());
        // Reading refuses the planted entry as well, although the link leads to a readable text.
        // There is no list left to compare in this case, so the test ends here.
        if (!planted.isEmpty()) {
            QCOMPARE(read.state, ClassListRead::State::Unreadable);
            return;
        }
        QCOMPARE(read.state, ClassListRead::State::Read);
        // A list over the limit is refused whole: the file still has its earlier bytes, with no
        // part of the new names.
        if (ClassListSaved(saved) == ClassListSaved::Saved)
            QCOMPARE(classNames(read.text), list);
        else
            QCOMPARE(readAll(path), before);
    }

    void entriesComeBackAsWritten() {
        QTemporaryDir dir;
        // A umask of 077 would cut a new file down to its owner, so the 0640 checked below shows
        // that the mode is set apart from the umask. The umask belongs to the whole process, hence
        // it is put back at once.
        const mode_t old = ::umask(077); // the class still gets to read
        auto f = openRecord(dir.path(), QStringLiteral("pupil"));
        ::umask(old);
        QVERIFY(f);
        QCOMPARE(f->nextTest(), 1);
        QList<AnswerEntry> written;
        // 25 answers at ten to a test fill tests 1 and 2 and half of test 3. The child's name has
        // a comma, a space and quotes in it to show that the text is stored as it is.
        for (int i = 0; i < 25; ++i) {
            written << numbered(i, QStringLiteral("あおい, \"A\""));
            QVERIFY(f->add(written.back()));
        }
        // A score belongs to test 3, which already has answers, so the next number is 4. Scores do
        // not appear among the answers compared below.
        QVERIFY(f->add(ScoreEntry{at(1, 9, 0), QStringLiteral("あおい"), 3, Round::Same, 7}));
        QCOMPARE(f->nextTest(), 4);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(f->path()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0640));
        // The writer is closed before the folder is read, so what is compared comes from the file
        // on disk.
        f.reset();
        RecordFolder folder(dir.path());
        QCOMPARE(folder.files(), 1);
        QVERIFY(folder.skipped().isEmpty());
        QCOMPARE(folder.answers({}), written);
        QCOMPARE(folder.figures({}).tests, 3); // tests answered in, not rounds scored
    }

    void killsDuringWritesLoseAtMostTheAnswerBeingWritten() {
        QTemporaryDir dir;
        QVERIFY(openRecord(dir.path(), QStringLiteral("pupil"))); // made once; the driver loaded
        int kept = 0;
        for (int round = 0; round < 10; ++round) {
            // The pipe carries the number of each committed answer out of the writer, which is the
            // only thing known about its progress once it is killed.
            int fds[2];
            QCOMPARE(::pipe(fds), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                ::close(fds[0]);
                // The child opens its own connection after the fork. An SQLite connection must not
                // be carried over a fork, and the one opened above is already closed by then.
                auto f = openRecord(dir.path(), QStringLiteral("pupil"));
                // _exit ends the child without running destructors or exit handlers; with a plain
                // return or exit it would go on as a second copy of the test run and could remove
                // the temporary folder under the parent. The different codes tell which step
                // stopped it.
                if (!f) ::_exit(2);
                for (int i = kept;; ++i) {
                    if (!f->add(numbered(i))) ::_exit(3);
                    // The number is sent only after add has returned, so each number received
                    // stands for an answer reported as committed. An int is far below the size up
                    // to which pipe writes are whole, so the reader gets no half numbers.
                    if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
                }
            }
            ::close(fds[1]);
            // Wait for a number of commits that differs from round to round, then kill the
            // writer wherever it is.
            int last = kept - 1, i = 0;
            // With 20 answers kept, round 2 waits until number 33 or later is reported. Should the
            // writer die first, read returns 0 and the loop ends, which needs the parent's own
            // copy of the write end closed above. Since last starts at kept - 1, a writer that
            // reported nothing still leaves the right expected count.
            while (last < kept + 3 + round * 5 && ::read(fds[0], &i, sizeof i) == sizeof i)
                last = i;
            ::usleep(static_cast<useconds_t>(round * 731 % 3000));
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY2(WIFSIGNALED(status), "the writer stopped by itself");
            // Numbers sent before the kill can still lie in the pipe. They have to be read, or
            // answers that were reported would be taken for extra rows and the count below would
            // fail.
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
            // Comparing by index finds a lost, doubled or half-written row anywhere in the run,
            // not only at its end.
            for (int n = 0; n < rows.size(); ++n)
                QVERIFY(rows[n] == numbered(n));
            // The next writer starts after the rows really there, which may include one that was
            // committed but not reported. The numbering thus goes on without a gap or repeat over
            // all ten rounds.
            kept = static_cast<int>(rows.size());
        }
    }

    void twoAccountsWriteAtOnce() {
        QTemporaryDir dir;
        // Loads the database driver and makes the records' folder before the forks, so the two
        // writers start from the same state. It leaves a third, empty record, which the count of
        // files below includes.
        QVERIFY(openRecord(dir.path(), QStringLiteral("warm-up")));
        constexpr int kEach = 120;
        pid_t children[2];
        const QString accounts[2] = {QStringLiteral("class-a"), QStringLiteral("class-b")};
        for (int c = 0; c < 2; ++c) {
            children[c] = ::fork();
            QVERIFY(children[c] >= 0);
            if (children[c] == 0) {
                // Each child opens a record of its own account's name in the same class folder, so
                // the two meet over the folder and not over one file. Two writers on a single file
                // are tried in twoCopiesNeverShareATestsNumber.
                auto f = openRecord(dir.path(), accounts[c]);
                if (!f) ::_exit(2);
                for (int i = 0; i < kEach; ++i)
                    if (!f->add(numbered(i, accounts[c]))) ::_exit(3);
                ::_exit(0);
            }
        }
        for (pid_t child : children) {
            int status = 0;
            // Both children are waited for before anything is read. An exit code of 2 means the
            // record did not open, 3 that an answer was refused.
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        for (const QString& a : accounts) {
            QVERIFY(QFile::exists(recordFilePath(dir.path(), a)));
            QCOMPARE(answersIn(dir.path(), a), kEach);
        }
        RecordFolder folder(dir.path());
        // The two writers' files and the one from the warm-up, which holds no answers and so adds
        // nothing to the total.
        QCOMPARE(folder.files(), 3);
        QCOMPARE(folder.figures({}).answered, 2 * kEach);
    }

    void badFilesAreNeverWritten_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("problem");
        // A file of no bytes is told apart from one with other content: it counts as a damaged
        // record, while readable text counts as somebody else's file.
        QTest::newRow("empty") << "empty" << int(RecordProblem::Damaged);
        QTest::newRow("text") << "text" << int(RecordProblem::Foreign);
        QTest::newRow("another program's database") << "other" << int(RecordProblem::Foreign);
        QTest::newRow("newer format") << "newer" << int(RecordProblem::Newer);
        QTest::newRow("damaged pages") << "garbled" << int(RecordProblem::Damaged);
        QTest::newRow("cut short") << "truncated" << int(RecordProblem::Damaged);
        // A pupil's own file made to hold up or take over whoever reads it.
        QTest::newRow("answers a view of an endless query")
            << "view" << int(RecordProblem::Foreign);
        QTest::newRow("a trigger on answers") << "trigger" << int(RecordProblem::Foreign);
        QTest::newRow("a column more") << "column" << int(RecordProblem::Foreign);
        QTest::newRow("in WAL's mode") << "wal" << int(RecordProblem::Foreign);
    }
    void badFilesAreNeverWritten() {
        QFETCH(QString, kind);
        QFETCH(int, problem);
        QTemporaryDir dir;
        const QString path = recordFilePath(dir.path(), QStringLiteral("pupil"));
        // The account's folder is made by hand, since writeAll and SQLite create a file but not
        // the folder it lies in.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (kind == "empty") {
            writeAll(path, QByteArray());
        } else if (kind == "text") {
            writeAll(path, "name,score\nあおい,10\n");
        } else if (kind == "other") {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            // A real database with a table of the record's own name but other columns, so the name
            // of the table is not enough to pass.
            QVERIFY(QSqlQuery(db).exec("CREATE TABLE answers(x)"));
            db.close();
            // Lets go of the last handle before the connection is removed; db would otherwise
            // still refer to it.
            db = {};
            QSqlDatabase::removeDatabase("other");
        } else {
            {
                // The block closes the record before its bytes are read or changed. 400 answers
                // make the file large enough for the damage done further down.
                auto f = openRecord(dir.path(), QStringLiteral("pupil"));
                QVERIFY(f);
                for (int i = 0; i < 400; ++i)
                    QVERIFY(f->add(numbered(i)));
            }
            QByteArray bytes = readAll(path);
            // Makes sure the damage lands inside the file: the garbled case writes up to byte
            // 24576, and this asks for more than 32768.
            QVERIFY(bytes.size() > 8 * 4096);
            // Each entry is SQL run on a good record, so the file differs from a valid one in that
            // single point. The view selects from a recursion without an end, so a reader that
            // queried it before looking at the schema would not come back. The trigger would turn
            // every outcome to 1 at the next answer written.
            const QHash<QString, QStringList> statements{
                {"newer", {QStringLiteral("PRAGMA user_version=%1").arg(kRecordFormat + 1)}},
                {"view",
                 {"ALTER TABLE answers RENAME TO kept",
                  "CREATE VIEW answers AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                  "FROM n) SELECT k.* FROM kept k, n"}},
                {"trigger",
                 {"CREATE TRIGGER forge AFTER INSERT ON answers BEGIN UPDATE answers SET "
                  "outcome = 1; END"}},
                {"column", {"ALTER TABLE scores ADD COLUMN note TEXT"}},
                {"wal", {"PRAGMA journal_mode=WAL"}},
            };
            if (statements.contains(kind)) {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "altered");
                db.setDatabaseName(path);
                QVERIFY(db.open());
                for (const QString& sql : statements[kind])
                    QVERIFY2(QSqlQuery(db).exec(sql), qPrintable(sql));
                db.close();
                db = {};
                QSqlDatabase::removeDatabase("altered");
            } else if (kind == "garbled") {
                // Every seventh byte from 12288 up to 24576 is overwritten. The beginning with
                // SQLite's header stays as it was, so the file still passes for a database and the
                // damage has to be found further in.
                for (int i = 3 * 4096; i < 6 * 4096; i += 7)
                    bytes[i] = static_cast<char>(0xA5 ^ i);
                writeAll(path, bytes);
            } else {
                writeAll(path, bytes.left(bytes.size() / 2));
            }
        }
        // Taken after the file was altered, since this state, bad as it is, must be the one left
        // behind by the refused opening.
        const QByteArray before = readAll(path);
        RecordProblem p = RecordProblem::None;
        QVERIFY(!openRecord(dir.path(), QStringLiteral("pupil"), &p));
        QCOMPARE(int(p), problem);
        QCOMPARE(readAll(path), before);
        // No second file may appear beside it. SQLite can create a journal, or the -wal and -shm
        // files of WAL's mode, merely by working with a database, so a leftover here would show
        // that the file had been used before it was refused.
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files),
                 QStringList{recordFileName("pupil")});
        // The view skips it, and says why.
        RecordFolder folder(dir.path());
        // files() counts the records that can be used, and a refused one goes into skipped() with
        // the same problem the writer was given.
        QCOMPARE(folder.files(), 0);
        QCOMPARE(folder.skipped().size(), 1);
        QCOMPARE(int(folder.skipped().front().problem), problem);
    }

    // A link at the journal's name while the record is open (only the account itself could put
    // one in its folder) is never followed: the write fails, and the file it leads to stays.
    void aLinkAtTheJournalsNameIsNeverFollowed() {
        QTemporaryDir dir, elsewhere;
        auto f = openRecord(dir.path(), QStringLiteral("pupil"));
        QVERIFY(f && f->add(numbered(0)));
        const QString target = elsewhere.filePath("notes");
        // The target is filled, so that both emptying it and writing a journal's beginning over it
        // would change the comparison.
        writeAll(target, QByteArray(4096, 'x'));
        QVERIFY(QFile::link(target, f->path() + QStringLiteral("-journal")));
        // SQLite puts its rollback journal at this name while it writes. The answer is refused,
        // and nothing of it may be left in the record, as the count at the end shows.
        QVERIFY(!f->add(numbered(1)));
        QCOMPARE(readAll(target), QByteArray(4096, 'x'));
        QVERIFY(QFile::remove(f->path() + QStringLiteral("-journal")));
        // The same open record works again once the link is gone: a refused answer does not put
        // the writer out of use. Answers 0 and 2 are in the file and 1 is not, hence the count of
        // 2.
        QVERIFY(f->add(numbered(2)));
        f.reset();
        QCOMPARE(answersIn(dir.path(), QStringLiteral("pupil")), 2);
    }

    // A file beyond what the reader spends on one is listed with why, and none of it is shown.
    void aFileBeyondTheReadersLimitsIsListedNotShown_data() {
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<int>("problem");
        // Each row tightens one limit and leaves the other at its usual value, so the problem
        // reported can be traced to that one limit.
        const RecordLimits usual;
        QTest::newRow("larger") << qint64(16 * 1024) << usual.steps << int(RecordProblem::TooLarge);
        QTest::newRow("more work")
            << usual.maxBytes << qint64(1000) << int(RecordProblem::TooMuchWork);
    }
    void aFileBeyondTheReadersLimitsIsListedNotShown() {
        QFETCH(qint64, maxBytes);
        QFETCH(qint64, steps);
        QFETCH(int, problem);
        QTemporaryDir dir;
        {
            // A second record with a single answer stays within the tightened limits. It shows
            // that one refused file does not keep the others from being shown.
            auto small = openRecord(dir.path(), QStringLiteral("small"));
            QVERIFY(small && small->add(numbered(0, QStringLiteral("small"))));
            auto f = openRecord(dir.path(), QStringLiteral("pupil"));
            QVERIFY(f);
            for (int i = 0; i < 600; ++i)
                QVERIFY(f->add(numbered(i)));
        }
        RecordLimits limits;
        limits.maxBytes = maxBytes;
        limits.steps = steps;
        RecordFolder folder(dir.path(), limits);
        // Nothing of the 600 answers may show up in the figures, not even a partial count: the
        // total is the small record's one answer, and its child is the only one listed.
        const Figures f = folder.figures({});
        QCOMPARE(folder.files(), 1);
        QCOMPARE(f.answered, 1);
        QCOMPARE(f.children.size(), 1);
        QCOMPARE(f.children.front().child, QStringLiteral("small"));
        QCOMPARE(folder.answers({}).size(), 1);
        QCOMPARE(folder.skipped().size(), 1);
        // The entry names the account's folder below the class folder, not the record file inside
        // it.
        QCOMPARE(folder.skipped().front().file, QStringLiteral("kiroku/pupil"));
        QCOMPARE(folder.skipped().front().problem, RecordProblem(problem));
    }

    void linksAndOtherAccountsFilesAreRefused() {
        QTemporaryDir dir, elsewhere;
        QVERIFY(openRecord(elsewhere.path(), QStringLiteral("pupil")));
        const QString target = recordFilePath(elsewhere.path(), "pupil");
        const QByteArray before = readAll(target);
        const QString path = recordFilePath(dir.path(), "pupil");
        // The account's folder is a real one and only the file in it is a link, so it is the check
        // of the file itself that refuses here.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(QFile::link(target, path));
        RecordProblem p = RecordProblem::None;
        QVERIFY(!openRecord(dir.path(), QStringLiteral("pupil"), &p));
        QCOMPARE(int(p), int(RecordProblem::Unsafe));
        QCOMPARE(readAll(target), before);
        QCOMPARE(RecordFolder(dir.path()).files(), 0);
        // A journal that is a link is never played back into the file.
        QVERIFY(QFile::link(dir.filePath("nowhere"), target + "-journal"));
        // The link leads to a name that does not exist. A check that followed it would find no
        // journal at all, so the refusal shows that the link itself is looked at.
        QVERIFY(!openRecord(elsewhere.path(), QStringLiteral("pupil"), &p));
        QCOMPARE(int(p), int(RecordProblem::Unsafe));
        // Taken away again, because the later openings of this record must meet the reason they
        // are about and not this one.
        QVERIFY(QFile::remove(target + "-journal"));
        // A folder by the name.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir(dir.path()).mkpath(path));
        QVERIFY(!openRecord(dir.path(), QStringLiteral("pupil"), &p));
        QCOMPARE(int(p), int(RecordProblem::Unsafe));
        // Another account's file (only root can make one here).
        if (::geteuid() != 0) return;
        // Only the file is given away, its folder is not. That counts as Unsafe, in contrast to
        // the case below where folder and file both belong to the other account and the problem is
        // Owner.
        QVERIFY(::chown(QFile::encodeName(target).constData(), 65534, 65534) == 0);
        QVERIFY(!openRecord(elsewhere.path(), QStringLiteral("pupil"), &p));
        QCOMPARE(int(p), int(RecordProblem::Unsafe));
        QCOMPARE(readAll(target), before);
        // The teacher still reads another account's record, in that account's own folder and
        // named for it; the file of another account in pupil's folder is not shown as pupil's.
        const passwd* nobody = ::getpwuid(65534);
        // The rest needs an account with a name for this user id, and a system need not have one.
        // The name is copied into a QString at once, since getpwuid returns storage that a later
        // call may reuse.
        if (!nobody) return;
        const QString theirs = QString::fromLocal8Bit(nobody->pw_name);
        QVERIFY(openRecord(elsewhere.path(), theirs));
        // The record is made as root, then the file and the folder around it are handed over,
        // which leaves it as that account would have made it.
        for (const QString& f : {recordFilePath(elsewhere.path(), theirs),
                                 QFileInfo(recordFilePath(elsewhere.path(), theirs)).path()})
            QVERIFY(::chown(QFile::encodeName(f).constData(), 65534, 65534) == 0);
        QVERIFY(!openRecord(elsewhere.path(), theirs, &p));
        QCOMPARE(int(p), int(RecordProblem::Owner));
        RecordFolder view(elsewhere.path());
        // The account's own record is read, its folder and file both being its own. The one
        // skipped is pupil's, whose file still belongs to the other account from the step above.
        QCOMPARE(view.files(), 1);
        QCOMPARE(view.skipped().size(), 1);
        QCOMPARE(int(view.skipped().front().problem), int(RecordProblem::Owner));
    }

    // With real accounts, kiroku/ as the README sets it up in class folders of each kind the
    // README names: whatever the umasks, the teacher reads every record and a classmate can
    // read, list, plant beside, move or remove none of them, not even while the record is open.
    // A folder a classmate made in another's name is never shown as that account's.
    void classmatesCannotReachEachOthersRecords_data() {
        // The modes differ in what a classmate may do in the class folder itself: setgid passes
        // the class's group on, and the sticky bit limits renaming and removing to the owners. The
        // last row runs only where /dev/shm exists, to try another file system.
        QTest::addColumn<int>("classMode");
        QTest::addColumn<QString>("under");
        const QString temp = QDir::tempPath();
        QTest::newRow("2775, the class's group") << 02775 << temp;
        QTest::newRow("3775, and the sticky bit") << 03775 << temp;
        QTest::newRow("1777, like /tmp") << 01777 << temp;
        QTest::newRow("0777") << 0777 << temp;
        if (QFileInfo(QStringLiteral("/dev/shm")).isDir())
            QTest::newRow("2775 on tmpfs") << 02775 << QStringLiteral("/dev/shm");
    }
    void classmatesCannotReachEachOthersRecords() {
        QFETCH(int, classMode);
        QFETCH(QString, under);
        ClassFolder c(3, mode_t(classMode), under);
        if (!c.ids.why().isEmpty()) QSKIP(qPrintable(QStringLiteral("accounts: ") + c.ids.why()));
        QVERIFY(c.made);
        const TestAccount &teacher = c.teacher(), &pupil = c.pupil(0), &other = c.pupil(1),
                          &late = c.pupil(2);
        // The teacher's record is made under the strictest of the umasks here. It is also needed
        // as a target: two of the attempts below are aimed at the teacher's folder.
        QCOMPARE(c.record(teacher, 1, 077), 0);
        // Two pipes put the processes in step: ready tells that the pupil's record is open with
        // one answer in it, go lets the pupil write on.
        int ready[2], go[2];
        QVERIFY(::pipe(ready) == 0 && ::pipe(go) == 0);
        // Runs under umask 0, so nothing but the program itself narrows the modes checked later.
        // The record stays open between the two pipe operations, and the attempts fall into that
        // time.
        const pid_t writer = startAs(pupil, 0, [&] {
            auto f = openRecord(c.folder, pupil.name);
            char ok = f && f->add(numbered(0, pupil.name));
            if (::write(ready[1], &ok, 1) != 1 || ::read(go[0], &ok, 1) != 1) return 2;
            // Two more answers through the same open record: if an attempt had moved, removed or
            // blocked it, they would fail and the exit code would be 1.
            return ok && f->add(numbered(1, pupil.name)) && f->add(numbered(2, pupil.name)) ? 0 : 1;
        });
        char ok = 0;
        QVERIFY(::read(ready[0], &ok, 1) == 1 && ok);

        const QString dir = c.folderOf(pupil), file = c.fileOf(pupil);
        auto creates = [](const QString& path) {
            // O_EXCL lets the call succeed only if it made a new file, so a file that was already
            // there is not taken for a successful planting.
            const int fd = ::open(enc(path).constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (fd >= 0) ::close(fd);
            return fd >= 0;
        };
        // Each function returns true if the classmate got through. Descriptors and folders left
        // open by a success need no closing, since each attempt runs in a process of its own.
        const QList<std::pair<const char*, std::function<bool()>>> attempts{
            {"read a classmate's record",
             [&] { return ::open(enc(file).constData(), O_RDONLY) >= 0; }},
            {"list the records' folders",
             [&] { return ::opendir(enc(c.records).constData()) != nullptr; }},
            {"plant a hot journal beside the open record",
             [&] { return creates(file + QStringLiteral("-journal")); }},
            {"plant a journal beside the teacher's record",
             [&] { return creates(c.fileOf(teacher) + QStringLiteral("-journal")); }},
            {"plant a link beside it",
             [&] { return ::symlink("/etc/passwd", enc(dir + "/x").constData()) == 0; }},
            {"remove it", [&] { return ::unlink(enc(file).constData()) == 0; }},
            {"move its folder aside",
             [&] { return ::rename(enc(dir).constData(), enc(dir + "-").constData()) == 0; }},
            {"move the teacher's folder aside",
             [&] {
                 return ::rename(enc(c.folderOf(teacher)).constData(),
                                 enc(c.records + "/t").constData()) == 0;
             }},
        };
        // A success is turned into exit code 1, so 0 stands for a refused attempt and the label
        // names the one that got through. Umask 0 gives the classmate's files the widest modes
        // they could have.
        for (const auto& [what, attempt] : attempts)
            QVERIFY2(runAs(other, 0, [&] { return attempt() ? 1 : 0; }) == 0, what);
        // Sent only when all attempts are over; ok is nonzero here, and the pupil reads it back as
        // the sign to go on.
        QCOMPARE(::write(go[1], &ok, 1), 1);
        QCOMPARE(exitCode(writer), 0);
        for (int fd : {ready[0], ready[1], go[0], go[1]})
            ::close(fd);

        // What the program made, whatever the umask (0 above).
        QCOMPARE(statOf(dir).st_uid, pupil.uid);
        QCOMPARE(statOf(dir).st_gid, c.ids.gids[1]);
        // The setgid bit on the account's folder gives files made in it the teachers' group, and
        // with 0640 that group may read them. Others have no rights on either, which is why a
        // classmate is kept out.
        QCOMPARE(statOf(dir).st_mode & 07777, mode_t(02750));
        QCOMPARE(statOf(file).st_gid, c.ids.gids[1]);
        QCOMPARE(statOf(file).st_mode & 07777, mode_t(0640));
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{recordFileName(pupil.name)});

        // A classmate takes a name that has no folder yet: its account is told, and the view
        // says whose it is instead of showing it.
        QCOMPARE(c.record(other, 1), 0);
        // This opening is meant to succeed: the name is free and kiroku/ lets anybody create. The
        // folder then belongs to the classmate, which is what the next two checks rest on.
        QCOMPARE(runAs(other, 022, [&] { return openRecord(c.folder, late.name) ? 0 : 1; }), 0);
        // record() returns the problem + 1, so the expected code has the same 1 added.
        QCOMPARE(c.record(late, 1), int(RecordProblem::Owner) + 1);
        QCOMPARE(runAs(teacher, 077,
                       [&] {
                           // Three records are readable: the teacher's with 1 answer, the pupil's
                           // with 3 and the classmate's with 1, which makes 5. The folder taken in
                           // the late pupil's name is the one skipped.
                           RecordFolder view(c.folder);
                           const Figures f = view.figures({});
                           const bool right =
                               view.files() == 3 && f.answered == 1 + 3 + 1 &&
                               view.skipped().size() == 1 &&
                               view.skipped().front().problem == RecordProblem::Owner &&
                               view.skipped().front().file ==
                                   QStringLiteral("kiroku/") + accountFolderName(late.name);
                           return right ? 0 : 1;
                       }),
                 0);
        // A pupil's view shows nobody's record.
        QCOMPARE(runAs(other, 022, [&] { return RecordFolder(c.folder).files(); }), 0);
    }

    // A classmate swaps links and folders of its own in, over and over, while a pupil makes and
    // opens its record: nothing is ever written through them (here: into a private file of the
    // pupil's), and the record stays whole.
    void linksSwappedInDuringCreationAndOpeningAreNeverFollowed() {
        // The default mode 02775 has no sticky bit, so a member of the class may rename kiroku/
        // itself. The swaps below depend on that.
        ClassFolder c(2);
        if (!c.ids.why().isEmpty()) QSKIP(qPrintable(QStringLiteral("accounts: ") + c.ids.why()));
        QVERIFY(c.made);
        const TestAccount &pupil = c.pupil(0), &other = c.pupil(1);
        const QString home = c.base.path() + QStringLiteral("/home");
        const QString victim = home + QStringLiteral("/private.sqlite");
        QVERIFY(makeFolder(home, pupil.uid, pupil.gid, 0700));
        // The private file is a real database that the pupil may write. If an opening were led to
        // it, neither permissions nor SQLite would stop the write, so only the record's own checks
        // stand between.
        QCOMPARE(runAs(pupil, 077,
                       [&] {
                           QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "private");
                           db.setDatabaseName(victim);
                           return db.open() && QSqlQuery(db).exec("CREATE TABLE notes(x)") ? 0 : 1;
                       }),
                 0);
        const QByteArray before = readAll(victim);
        // The classmate's own folder, made to look like kiroku/; whatever appears in it at the
        // record's name (its temporary one too) is swapped for a link to the private file.
        const QString fake = c.base.path() + QStringLiteral("/fake");
        const QString fakeOwn = fake + QLatin1Char('/') + accountFolderName(pupil.name);
        // Making the inner folder also creates fake on the way, but with the owner and mode of
        // this process. The second call is needed to give fake itself to the classmate.
        QVERIFY(makeFolder(fakeOwn, other.uid, other.gid, 0777));
        QVERIFY(makeFolder(fake, other.uid, other.gid, 0777));
        // What the classmate's process uses, worked out before it starts (it calls nothing of
        // Qt's after the fork).
        const QByteArray records = enc(c.records), aside = enc(c.folder + "/kiroku.aside"),
                         old = enc(oldRecordFilePath(c.folder, pupil.name)), fakePath = enc(fake),
                         fakeOwnPath = enc(fakeOwn), ownPath = enc(c.folderOf(pupil)),
                         victimPath = enc(victim), prefix = enc(recordFileName(pupil.name));
        // Replaces each regular file whose name begins with the record's by a link to the private
        // file. Matching the beginning also takes in names with something added, such as a
        // journal's. A file that vanishes between readdir and lstat or unlink is simply passed
        // over.
        const auto swapFilesForLinks = [&] {
            DIR* d = ::opendir(fakeOwnPath.constData());
            char at[4096];
            while (const dirent* e = d ? ::readdir(d) : nullptr) {
                std::snprintf(at, sizeof at, "%s/%s", fakeOwnPath.constData(), e->d_name);
                struct stat st {};
                if (std::strncmp(e->d_name, prefix.constData(), size_t(prefix.size())) == 0 &&
                    ::lstat(at, &st) == 0 && S_ISREG(st.st_mode) && ::unlink(at) == 0)
                    ::symlink(victimPath.constData(), at);
            }
            if (d) ::closedir(d);
        };

        // The classmate swaps until the pupil is done (or a bound is reached).
        constexpr int kOpens = 150, kMostSwaps = 100000;
        // The pipe carries no data; closing its write end is the signal. Once no process holds
        // that end any more, poll reports a hang-up and the swapping stops.
        int done[2];
        QCOMPARE(::pipe(done), 0);
        const pid_t swapper = startAs(other, 0, [&] {
            ::close(done[1]);
            // Besides the swaps, a link to the private file waits for the whole run at the place
            // oldRecordFilePath gives for this account.
            if (::symlink(victimPath.constData(), old.constData()) != 0) return 1;
            for (int i = 0; i < kMostSwaps; ++i) {
                pollfd end{done[0], POLLIN, 0};
                // A timeout of 0 only looks and does not wait, so the swapping runs at full speed
                // until the write end is closed.
                if (::poll(&end, 1, 0) != 0) break;
                if (::rename(records.constData(), aside.constData()) != 0) return 2;
                // Two ways in take turns: on even rounds kiroku itself is a link to the fake
                // folder, on odd rounds it is a real folder of the classmate's in which the
                // pupil's folder name is a link. The first tests the step into kiroku, the second
                // the step after it.
                const bool linked = i % 2 == 0;
                if (linked ? ::symlink(fakePath.constData(), records.constData()) != 0
                           : ::mkdir(records.constData(), 0777) != 0 ||
                                 ::symlink(fakeOwnPath.constData(), ownPath.constData()) != 0)
                    return 3;
                for (int scan = 0; scan < 10; ++scan)
                    swapFilesForLinks();
                // The link has to go first, since rmdir takes only an empty folder. Anything else
                // left in there makes the next step fail and ends the process with 4, which the
                // exit code check reports.
                if (!linked) ::unlink(ownPath.constData());
                if ((linked ? ::unlink(records.constData()) : ::rmdir(records.constData())) != 0 ||
                    ::rename(aside.constData(), records.constData()) != 0)
                    return 4;
                // The real folder stays in place a moment, for the pupil's opens to begin there.
                for (int spin = 0; spin < 10; ++spin)
                    swapFilesForLinks();
            }
            return 0;
        });
        // Opens that meet a swap fail (and say so); none may go anywhere else.
        ::close(done[0]);
        // How many openings succeed depends on timing and is not checked. What counts is the state
        // afterwards: the private file, the classmate's folder and a last opening of the record.
        const int opened = runAs(pupil, 022, [&] {
            for (int i = 0; i < kOpens; ++i) {
                // Every other round the record is made anew (removed only from the pupil's
                // own folder: a path could lead into the classmate's).
                const int own =
                    ::open(enc(c.folderOf(pupil)).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
                struct stat st {};
                // O_NOFOLLOW covers only the last part of the path, and kiroku before it may be a
                // link at that moment. The owner of the folder actually opened is therefore
                // checked, and unlinkat works relative to that descriptor, so a swap after the
                // check cannot lead the removal elsewhere.
                if (i % 2 == 0 && own >= 0 && ::fstat(own, &st) == 0 && st.st_uid == pupil.uid)
                    ::unlinkat(own, enc(recordFileName(pupil.name)).constData(), 0);
                if (own >= 0) ::close(own);
                if (auto f = openRecord(c.folder, pupil.name)) f->add(numbered(i, pupil.name));
            }
            return 0;
        });
        ::close(done[1]);
        QCOMPARE(exitCode(swapper), 0);
        QCOMPARE(opened, 0);
        QCOMPARE(readAll(victim), before);
        // Nothing was ever made in the classmate's folders.
        QCOMPARE(QDir(fakeOwn).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{});
        // With the swapping over and the real kiroku/ back in place, the record opens, which
        // includes its checks.
        QCOMPARE(runAs(pupil, 022, [&] { return openRecord(c.folder, pupil.name) ? 0 : 1; }), 0);
    }

    void aFolderThatCannotBeWrittenGivesNoFile() {
        if (::geteuid() == 0) QSKIP("root writes into any folder");
        QTemporaryDir dir;
        // Without the write right the account's folder cannot be made. The problem is then Failed,
        // which keeps a folder that cannot be used apart from a record that was refused.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        RecordProblem p = RecordProblem::None;
        QVERIFY(!openRecord(dir.path(), QStringLiteral("pupil"), &p));
        QCOMPARE(int(p), int(RecordProblem::Failed));
        // Gives the write right back so that QTemporaryDir can clean up its folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A small record made by hand, in two accounts' files, with the figures worked out by hand.
    void figuresOfAHandMadeRecord() {
        QTemporaryDir dir;
        {
            auto room1 = openRecord(dir.path(), QStringLiteral("room1"));
            auto room2 = openRecord(dir.path(), QStringLiteral("room2"));
            QVERIFY(room1 && room2);
            const QString aoi = QStringLiteral("あおい");
            // entry() is called without i, so each answer is question 1 of test 1. The differences
            // that count are the child, the kind, the outcome and the day.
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
            // The same child in a second account's file, with a second HalfDay in kind 0. It shows
            // that figures are gathered by name over all files.
            QVERIFY(room2->add(entry(aoi, 0, Outcome::Wrong, Mistake::HalfDay, at(2, 11, 0))));
            QVERIFY(room2->add(
                entry(QStringLiteral("けん"), 5, Outcome::Right, Mistake::None, at(2, 11, 1))));
            // A score adds to no count of answers: けん has a single answer in the figures, in spite
            // of the score.
            QVERIFY(
                room2->add(ScoreEntry{at(2, 11, 2), QStringLiteral("けん"), 1, Round::First, 10}));
        }
        QVERIFY(QDir().mkpath(QFileInfo(recordFilePath(dir.path(), "broken")).path()));
        writeAll(recordFilePath(dir.path(), "broken"), "not a record");
        RecordFolder folder(dir.path());
        QCOMPARE(folder.files(), 2);
        QCOMPARE(folder.skipped().size(), 1);

        // Ten answers: eight in room1 and two in room2. Right are two of あおい's, the one without a
        // name and けん's, which makes four.
        const Figures all = folder.figures({});
        QCOMPARE(all.answered, 10);
        QCOMPARE(all.right, 4);
        QCOMPARE(all.tests, 2); // test 1 of each account's file
        QCOMPARE(all.timedOut, 1);
        QCOMPARE(all.children.size(), 3);
        QCOMPARE(all.children[0].child, QString()); // なまえなし sorts first
        QCOMPARE(all.children[2].child, QStringLiteral("けん"));
        const ChildFigures& aoi = all.children[1];
        QCOMPARE(aoi.child, QStringLiteral("あおい"));
        QCOMPARE(aoi.all.answered, 8);
        QCOMPARE(aoi.all.right, 2);
        // Three answers of kind 0 come from room1 and one from room2. Its two HalfDay mistakes
        // come from one file each, so the common mistake is found only when the files are counted
        // together.
        QCOMPARE(aoi.kinds[0].answered, 4);
        QCOMPARE(aoi.kinds[0].right, 2);
        QCOMPARE(aoi.kinds[0].commonMistake, Mistake::HalfDay);
        QCOMPARE(aoi.kinds[0].commonCount, 2);
        // One HourAhead, two HandsSwapped and one timed out. The last counts as answered but adds
        // no mistake.
        QCOMPARE(aoi.kinds[1].answered, 4);
        QCOMPARE(aoi.kinds[1].right, 0);
        QCOMPARE(aoi.kinds[1].commonMistake, Mistake::HandsSwapped);
        // A tie of two HalfDay and two HandsSwapped: the earlier kind of mistake.
        QCOMPARE(aoi.all.commonMistake, Mistake::HalfDay);
        QCOMPARE(aoi.kinds[5].answered, 0);
        QCOMPARE(all.mistakes[int(Mistake::HalfDay)], 2);
        QCOMPARE(all.mistakes[int(Mistake::HandsSwapped)], 2);
        QCOMPARE(all.mistakes[int(Mistake::HourAhead)], 1);
        QCOMPARE(all.mistakes[int(Mistake::MinuteAsNumeral)], 0);
        QCOMPARE(all.days.size(), 2);
        QCOMPARE(all.days[0].day, QDate(2026, 12, 1));
        QCOMPARE(all.days[0].answered, 4);
        QCOMPARE(all.days[0].right, 2);
        // Day 2 has three answers of あおい and the nameless one in room1, and two in room2. The two
        // right ones are the nameless one and けん's.
        QCOMPARE(all.days[1].answered, 6);
        QCOMPARE(all.days[1].right, 2);

        // Both ends of the filter belong to it, so the same date twice means that one day.
        const DateFilter second{QDate(2026, 12, 2), QDate(2026, 12, 2)};
        const QString name = QStringLiteral("あおい");
        const Figures one = folder.figures(second, &name);
        QCOMPARE(one.children.size(), 1);
        QCOMPARE(one.answered, 4);
        QCOMPARE(one.children[0].kinds[0].answered, 1);
        QCOMPARE(one.children[0].kinds[1].commonMistake, Mistake::HandsSwapped);
        // On that day あおい answered in both files, each time in a test numbered 1. Equal numbers in
        // different files count as two tests.
        QCOMPARE(one.tests, 2);
        QCOMPARE(folder.answers(second, &name).size(), 4);
        // A missing end leaves the range open on that side: from 3 December on there is nothing,
        // and up to 1 December there are that day's four answers.
        QCOMPARE(folder.answers({QDate(2026, 12, 3), {}}).size(), 0);
        QCOMPARE(folder.answers({{}, QDate(2026, 12, 1)}).size(), 4);
    }

    // The stamp of a row, written and read by hand: only a whole, real date and time reads back.
    void stampsReadBackOnlyWhenWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("read");
        QTest::newRow("a stamp") << "2026-12-30 10:05:12"
                                 << QDateTime(QDate(2026, 12, 30), QTime(10, 5, 12));
        QTest::newRow("a leap day") << "2028-02-29 00:00:00"
                                    << QDateTime(QDate(2028, 2, 29), QTime(0, 0));
        // Each text breaks one rule: a day or time that does not exist, another separator, missing
        // seconds, a letter among digits, or a sign that a number parser could accept. The text
        // serves as the row's name too.
        for (const char* bad : {"2026-02-30 10:00:00", "2026-12-30 24:00:00", "2026-12-30 10:60:00",
                                "2026-12-30T10:05:12", "2026-12-30 10:05", "2026-12-3a 10:05:12",
                                "garbage-date", "", "+026-12-30 10:05:12"})
            QTest::newRow(bad) << QString::fromLatin1(bad) << QDateTime();
    }
    void stampsReadBackOnlyWhenWhole() {
        QFETCH(QString, text);
        QFETCH(QDateTime, read);
        QCOMPARE(fromRecordStamp(text), read);
        // Writing is checked in reverse only for a valid time, since an invalid one has no stamp
        // to compare.
        if (read.isValid()) QCOMPARE(recordStamp(read), text);
    }

    // Cells that a spreadsheet would turn into formulas stay text: an apostrophe before them.
    void formulaLikeTextStaysText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("equals") << "=HYPERLINK(\"http://x\",\"y\")"
                                << "'=HYPERLINK(\"http://x\",\"y\")";
        QTest::newRow("plus") << "+1+1" << "'+1+1";
        QTest::newRow("minus") << "-1+1" << "'-1+1";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("tab") << "\t=1" << "'\t=1";
        QTest::newRow("carriage return") << "\r=1" << "'\r=1";
        // The sign is looked for after leading blanks, but the blanks stay in the text and the
        // apostrophe goes before them.
        QTest::newRow("spaces first") << "  =1" << "'  =1";
        QTest::newRow("full-width equals") << "＝1+1" << "'＝1+1";
        QTest::newRow("plain name") << "あおい" << "あおい";
        // Only a sign at the beginning counts, so names with signs inside them are left alone.
        QTest::newRow("sign inside") << "a=b-c" << "a=b-c";
        QTest::newRow("number") << "10" << "10";
        QTest::newRow("empty") << "" << "";
    }
    void formulaLikeTextStaysText() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(spreadsheetText(text), written);
        // In a file: the name's cell reads back with its apostrophe, every other cell as it was.
        AnswerEntry e = numbered(3, text);
        QStringList fields = csvFields(e);
        // Column 1 is the child's name, the one cell in this row that comes from free text.
        QCOMPARE(fields[1], written);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        {
            CsvWriter csv(out);
            csv.add(e);
            QVERIFY(csv.ok());
        }
        // Skips the three bytes of the UTF-8 mark at the start, which would otherwise become part
        // of the first header cell.
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(out.data().mid(3)));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1], fields);
        // The rule is checked on every cell of the row, not just the name: past leading blanks, a
        // cell may not begin with one of the signs, half or full width, unless an apostrophe comes
        // first.
        for (const QString& cell : rows[1]) {
            const QString first = cell.trimmed().left(1);
            QVERIFY2(first.isEmpty() || !QStringLiteral("=+-@＝＋－＠").contains(first) ||
                         cell.startsWith(QLatin1Char('\'')),
                     qPrintable(cell));
        }
    }

    // A value a file holds out of its range makes its row damaged: counted, never shown.
    void rowsOutOfRangeAreDamaged_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::newRow("no date") << "at" << "'garbage-date'";
        QTest::newRow("no such day") << "at" << "'2026-02-30 10:00:00'";
        QTest::newRow("no such hour") << "at" << "'2026-12-01 25:00:00'";
        // SQLite stores values of another type than the column was declared with, so a row's types
        // have to be checked as well as its ranges. The text for a kind and the bytes for a name
        // try the same.
        QTest::newRow("a number for the date") << "at" << "20261201";
        QTest::newRow("outcome 7") << "outcome" << "7";
        QTest::newRow("round 5") << "round" << "5";
        QTest::newRow("question 11") << "question" << "11";
        QTest::newRow("kind 9") << "kind" << "9";
        QTest::newRow("kind as text") << "kind" << "'x'";
        QTest::newRow("test 0") << "test" << "0";
        // 2^53 is 9007199254740992, and this is one more: the first whole number that a double
        // cannot hold exactly.
        QTest::newRow("test past 2^53") << "test" << "9007199254740993";
        QTest::newRow("negative seconds") << "seconds" << "-5";
        QTest::newRow("a year of seconds") << "seconds" << "31536000";
        QTest::newRow("hour 24 as the right time") << "target" << "'24:00'";
        QTest::newRow("letters as the hands") << "hands" << "'ab:cd'";
        QTest::newRow("a name that is bytes") << "child" << "x'00ff'";
        QTest::newRow("offset hour 40") << "dh" << "40";
    }
    void rowsOutOfRangeAreDamaged() {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QTemporaryDir dir;
        {
            auto f = openRecord(dir.path(), QStringLiteral("pupil"));
            QVERIFY(f);
            for (int i = 0; i < 3; ++i)
                QVERIFY(f->add(numbered(i)));
        }
        const QString path = recordFilePath(dir.path(), QStringLiteral("pupil"));
        // Ids count from 1, so id 2 is numbered(1). The two rows around it must come back
        // untouched.
        execOn(path, QStringLiteral("UPDATE answers SET %1 = %2 WHERE id = 2").arg(column, value));
        RecordFolder folder(dir.path());
        // One bad row does not cost the file: it is still counted as readable and its damaged row
        // is listed apart.
        QCOMPARE(folder.files(), 1);
        QCOMPARE(folder.damagedRows().size(), 1);
        QCOMPARE(folder.damagedRows().front().rows, qint64(1));
        const QList<AnswerEntry> rows = folder.answers({});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], numbered(0));
        QCOMPARE(rows[1], numbered(2));
        // The count, the list and the figures are asked separately, and each has to leave out the
        // damaged row.
        QCOMPARE(folder.countAnswers({}), qint64(2));
        const Figures f = folder.figures({});
        QCOMPARE(f.answered, 2);
        for (const DayFigures& d : f.days)
            QVERIFY(d.day.isValid());
        // Added up over children and kinds, so a damaged row that had slipped into any kind would
        // show even if the total were right.
        int byKind = 0;
        for (const ChildFigures& c : f.children)
            for (const KindFigures& k : c.kinds)
                byKind += k.answered;
        QCOMPARE(byKind, 2);
    }

    // A file's full check is kept for the file as it is: opened again unchanged, it is not read
    // whole again; once written, it is checked again, and a row made bad then is counted.
    void aFileUnchangedIsNotReadWholeAgain() {
        QTemporaryDir dir;
        {
            auto f = openRecord(dir.path(), QStringLiteral("pupil"));
            QVERIFY(f);
            for (int i = 0; i < 3; ++i)
                QVERIFY(f->add(numbered(i)));
        }
        RecordLimits limits;
        // A check is kept only for a file that has not been written for some time. With 0 the file
        // counts as settled at once, so the test need not wait.
        limits.settledMsecs = 0; // the file was written a moment ago
        // The counter runs on over the whole process, and earlier tests have added to it, so only
        // differences from here are compared.
        const qint64 before = fullRecordChecks();
        {
            RecordFolder folder(dir.path(), limits);
            QCOMPARE(folder.files(), 1);
            QVERIFY(folder.damagedRows().isEmpty());
        }
        QCOMPARE(fullRecordChecks(), before + 1);
        {
            RecordFolder folder(dir.path(), limits);
            QCOMPARE(folder.files(), 1);
            QVERIFY(folder.damagedRows().isEmpty());
            // The figures are still right although the full check was left out at this opening.
            QCOMPARE(folder.figures({}).answered, 3);
        }
        QCOMPARE(fullRecordChecks(), before + 1);
        // Checked under another budget of work: checked whole under it.
        RecordLimits fewer = limits;
        // A check that passed under a larger budget says nothing about a smaller one, so the limit
        // belongs to what is remembered.
        fewer.steps = limits.steps / 2;
        QCOMPARE(RecordFolder(dir.path(), fewer).files(), 1);
        QCOMPARE(fullRecordChecks(), before + 2);
        const QString path = recordFilePath(dir.path(), QStringLiteral("pupil"));
        // Changed from outside, through SQLite and not through RecordFile. The kept check must no
        // longer apply, or the bad row would go unnoticed.
        execOn(path, QStringLiteral("UPDATE answers SET outcome = 7 WHERE id = 2"));
        {
            RecordFolder folder(dir.path(), limits);
            QCOMPARE(folder.files(), 1);
            QCOMPARE(folder.damagedRows().size(), 1);
            QCOMPARE(folder.damagedRows().front().rows, qint64(1));
            QCOMPARE(folder.answers({}).size(), 2);
            QCOMPARE(folder.figures({}).answered, 2);
        }
        QCOMPARE(fullRecordChecks(), before + 3);
        // Just written, under the usual limits: checked, but not kept for the next opening.
        execOn(path, QStringLiteral("UPDATE answers SET outcome = 1 WHERE id = 2"));
        const RecordLimits usual;
        // Opened twice on purpose: with the usual limits the first check is not kept, because the
        // file was changed a moment ago. Both openings check it whole, which takes the count from
        // 3 to 5.
        QVERIFY(RecordFolder(dir.path(), usual).damagedRows().isEmpty());
        QVERIFY(RecordFolder(dir.path(), usual).damagedRows().isEmpty());
        QCOMPARE(fullRecordChecks(), before + 5);
    }

    // Two copies of the program in one account (a class account on two PCs) write into one
    // file at once: their tests' numbers differ, and each test keeps its own answers.
    void twoCopiesNeverShareATestsNumber() {
        const QDateTime start = at(30, 10, 5, 12);
        // The same second with different second arguments gives different numbers, which is what
        // keeps two copies started together apart.
        QVERIFY(newTestNumber(start, 1) != newTestNumber(start, 2));
        // The time weighs more than the other part: the largest value in one second is still below
        // the smallest of the next, so numbers sort by the time of the test.
        QVERIFY(newTestNumber(start, 0xFFFF) < newTestNumber(start.addSecs(1), 0));
        // Only the lowest 16 bits of the argument are used: 0x13F9A is cut to 0x3F9A and does not
        // spill over into the time.
        QCOMPARE(newTestNumber(start, 0x13F9A) % 65536, qint64(0x3F9A));
        QVERIFY(newTestNumber(start, 0xFFFF) < (qint64(1) << 53)); // exact in a spreadsheet
        // The label shows both parts: the start as date and time, then the low 16 bits as four
        // hexadecimal digits. Numbers too small to hold a time, as in the next two lines, are
        // shown as they are.
        QCOMPARE(testLabel(newTestNumber(start, 0x3F9A)), QStringLiteral("20261230-100512-3F9A"));
        QCOMPARE(testLabel(7), QStringLiteral("7")); // an older file's count
        QCOMPARE(testLabel(99999999999), QStringLiteral("99999999999"));

        QTemporaryDir dir;
        auto one = openRecord(dir.path(), QStringLiteral("class"));
        auto two = openRecord(dir.path(), QStringLiteral("class"));
        QVERIFY(one && two);
        const qint64 a = newTestNumber(start, 0x1111), b = newTestNumber(start, 0x2222);
        for (int i = 0; i < 10; ++i) {
            // Both tests get the same stamps, question by question, and are written in turn.
            // Neither time nor order of writing can therefore separate them, only the test's
            // number.
            AnswerEntry x = numbered(i, QStringLiteral("あおい")), y = numbered(i, QString());
            x.testNumber = a;
            y.testNumber = b;
            x.at = y.at = start.addSecs(5 * i);
            QVERIFY(one->add(x));
            QVERIFY(two->add(y));
        }
        RecordFolder folder(dir.path());
        const QList<AnswerEntry> rows = folder.answers({});
        QCOMPARE(rows.size(), 20);
        for (int i = 0; i < 20; ++i) {
            // a is less than b, since the start is the same and 0x1111 is below 0x2222, so the
            // whole of test a comes first.
            QCOMPARE(rows[i].testNumber, i < 10 ? a : b); // one test after the other, not mixed
            QCOMPARE(rows[i].question, i % 10 + 1);
        }
        QCOMPARE(folder.figures({}).tests, 2);
    }

    // A file-size limit (SIGXFSZ) while recording: the writer goes on, the failed answers
    // are not in the file, every earlier one is, the file passes its check, and once the
    // limit is lifted the next answers are written again.
    void aFileSizeLimitNeverEndsTheWriter() {
        QTemporaryDir dir;
        const QString path = recordFilePath(dir.path(), QStringLiteral("pupil"));
        // Makes the record and loads the driver before the fork, so the child does not have to do
        // either under test.
        QVERIFY(openRecord(dir.path(), QStringLiteral("pupil")));
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(fds[0]);
            auto f = openRecord(dir.path(), QStringLiteral("pupil"));
            if (!f) ::_exit(2);
            int i = 0;
            for (; i < 5; ++i)
                if (!f->add(numbered(i))) ::_exit(3);
            // Room for no more than a part of the journal's first write.
            struct rlimit limit {};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit is lowered and the hard one stays, which is what allows the
            // process to raise it again afterwards.
            const rlimit before = limit;
            limit.rlim_cur = 100;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(4);
            // Writing past the limit raises SIGXFSZ, which ends a process by default; add has to
            // return false instead. The numbers from 100 on are used nowhere else, so one of them
            // reaching the file would be noticed below.
            for (int n = 0; n < 3; ++n)
                if (f->add(numbered(100 + n))) ::_exit(5);
            if (f->lastFailure() != RecordFile::Failure::Limit) ::_exit(6);
            if (::setrlimit(RLIMIT_FSIZE, &before) != 0) ::_exit(7);
            // i was not moved by the refused answers, so this adds 5, 6 and 7 and the file should
            // hold 0 to 7 without a gap.
            for (; i < 8; ++i)
                if (!f->add(numbered(i))) ::_exit(8);
            // The parent keeps the read end open until the child has ended, so this write does not
            // meet a closed pipe.
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(9);
            ::_exit(0);
        }
        ::close(fds[1]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        ::close(fds[0]);
        // Tells a writer killed by the signal from one that ended by itself; in the second case
        // the exit code names the step that failed.
        QVERIFY2(WIFEXITED(status), "the writer was killed");
        QCOMPARE(WEXITSTATUS(status), 0);
        // SQLite's own check of the file, apart from the record's reader, to see that the cut-off
        // writes left its structure whole.
        QCOMPARE(integrityOf(path), QStringLiteral("ok"));
        const QList<AnswerEntry> rows = RecordFolder(dir.path()).answers({});
        QCOMPARE(rows.size(), 8);
        for (int n = 0; n < 8; ++n)
            QCOMPARE(rows[n], numbered(n));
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
        // A quote inside a field is doubled and the whole field put in quotes, so say \"hi\" grows
        // by the two doubled quotes and the two around it.
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << "\"a\rb\"";
        // Quoted although the format does not demand it, so that a reader which trims plain fields
        // keeps the space.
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
        // Each name tries one difficulty: characters outside ASCII, a comma with quotes, a line
        // break, and spaces at both ends. None begins with a formula's sign, so the cells come
        // back without an added apostrophe.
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
            CsvWriter csv(out);
            // The answers go from the files to the writer one at a time, with no list between. The
            // null name means all children.
            folder.forEachAnswer({}, nullptr, [&](const AnswerEntry& e) { csv.add(e); });
            QVERIFY(csv.ok());
        }
        const QByteArray bytes = out.data();
        // The UTF-8 mark at the start lets a spreadsheet recognise the encoding; without it
        // Japanese text may be read in a local one.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(bytes.mid(3)));
        QCOMPARE(rows.size(), names.size() + 1);
        QCOMPARE(rows[0], csvHeader());
        const QList<AnswerEntry> answers = folder.answers({});
        // Row 0 is the header, so answer i is in row i + 1. The stamps rise with i, which keeps
        // the answers in the order of the names.
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(rows[i + 1].size(), csvHeader().size());
            QCOMPARE(rows[i + 1], csvFields(answers[i]));
            QCOMPARE(rows[i + 1][1], names[i]);
        }
        QCOMPARE(rows[1][0], QStringLiteral("2026-12-01 00:00:00"));
        QCOMPARE(rows[1][10], QStringLiteral("正解"));
        // Row 2 is numbered(1), a wrong answer with mistake 1 + 1 % 6 = 2, which is HandsSwapped.
        // Fixed columns are checked here because the comparison with csvFields above would not
        // notice a wrong order there.
        QCOMPARE(rows[2][11], mistakeName(Mistake::HandsSwapped));
    }
};

// Starts the tests with a QCoreApplication, so they run without a display.
QTEST_GUILESS_MAIN(TestRecord)
#include "test_record.moc"
