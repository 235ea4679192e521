// The settings file in a folder that other accounts can write: planted links, other accounts'
// files and leftovers, a folder of many thousands of names, and two real accounts sharing a
// class folder.
#include "core/safefile.h"
#include "core/settingsfile.h"
#include "tests/settingsexample.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

Settings allTypes() {
    Settings s = defaultSettings();
    for (auto& t : s.qtype)
        t = 1;
    return s;
}

QByteArray readRaw(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool writeRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool age(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600),
                         QFileDevice::FileModificationTime);
}

QByteArray enc(const QString& s) {
    return QFile::encodeName(s);
}

struct stat statOf(const QString& path) {
    struct stat st {};
    lstat(enc(path).constData(), &st);
    return st;
}

// Runs `f` in a child process as another account (with `group` as its one extra group and
// `mask` as its umask); its exit code, or -1 when it could not become that account.
int as(uid_t uid, gid_t gid, gid_t group, mode_t mask, const std::function<int()>& f) {
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(1, &group) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(99);
        umask(mask);
        _exit(f());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 99 ? -1 : WEXITSTATUS(status);
}

int saved(const QString& path, const Settings& s) {
    return static_cast<int>(saveSettingsFile(path, s));
}

// Two accounts and their class's group, made for one test and removed after it.
class ClassAccounts {
public:
    ClassAccounts() {
        if (geteuid() != 0) {
            why_ = QStringLiteral("needs root to make accounts");
            return;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("useradd")).isEmpty()) {
            why_ = QStringLiteral("no useradd");
            return;
        }
        const QString tag = QString::number(getpid());
        group_ = QStringLiteral("kurunc") + tag;
        if (QProcess::execute(QStringLiteral("groupadd"), {group_}) != 0) {
            why_ = QStringLiteral("groupadd failed");
            group_.clear();
            return;
        }
        for (const char* who : {"kuruna", "kurunb"}) {
            const QString name = QLatin1String(who) + tag;
            if (QProcess::execute(QStringLiteral("useradd"),
                                  {QStringLiteral("-M"), QStringLiteral("-N"), QStringLiteral("-G"),
                                   group_, QStringLiteral("-s"),
                                   QStringLiteral("/usr/sbin/nologin"), name}) != 0) {
                why_ = QStringLiteral("useradd failed");
                return;
            }
            users_ << name;
        }
        // getpwnam's answer is overwritten by its next call: each is copied at once.
        const struct group* g = getgrnam(enc(group_).constData());
        if (g) gid = g->gr_gid;
        const struct passwd* a = getpwnam(enc(users_[0]).constData());
        if (a) uidA = a->pw_uid, gidA = a->pw_gid;
        const struct passwd* b = getpwnam(enc(users_[1]).constData());
        if (b) uidB = b->pw_uid, gidB = b->pw_gid;
        if (!g || !a || !b) why_ = QStringLiteral("the new accounts cannot be found");
    }
    ~ClassAccounts() {
        for (const QString& u : std::as_const(users_))
            QProcess::execute(QStringLiteral("userdel"), {u});
        if (!group_.isEmpty()) QProcess::execute(QStringLiteral("groupdel"), {group_});
    }
    ClassAccounts(const ClassAccounts&) = delete;
    ClassAccounts& operator=(const ClassAccounts&) = delete;

    // Why the accounts could not be made; empty when they were.
    QString why() const { return why_; }

    gid_t gid = 0;
    uid_t uidA = 0, uidB = 0;
    gid_t gidA = 0, gidB = 0;

private:
    QString why_, group_;
    QStringList users_;
};

} // namespace

class TestSharedFolder : public QObject {
    Q_OBJECT
private slots:
    // Whatever takes the name, the save leaves it and what it points to as they were, says
    // why, and leaves no temporary file.
    void aNameThatIsNotARegularFileIsNeverWrittenThrough_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to another file") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("link to a folder") << "folderlink";
        QTest::newRow("pipe") << "fifo";
    }
    void aNameThatIsNotARegularFileIsNeverWrittenThrough() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString path = settingsFilePath(dir.path());
        const QString precious = d.filePath("notes.txt");
        QVERIFY(writeRaw(precious, "precious\n"));
        QVERIFY(d.mkdir("sub"));
        if (kind == "link") QVERIFY(QFile::link(precious, path));
        if (kind == "dangling") QVERIFY(QFile::link(d.filePath("gone"), path));
        if (kind == "folderlink") QVERIFY(QFile::link(d.filePath("sub"), path));
        if (kind == "fifo") QCOMPARE(mkfifo(enc(path).constData(), 0600), 0);
        const struct stat before = statOf(path);

        QCOMPARE(saveSettingsFile(path, example()), SaveResult::NotRegularFile);
        QCOMPARE(readRaw(precious), QByteArray("precious\n"));
        QVERIFY(!QFile::exists(d.filePath("gone")));
        QVERIFY(QDir(d.filePath("sub")).isEmpty());
        const struct stat after = statOf(path);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(d.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(), 3);

        // Nor is it read: a link to a good file counts as a damaged own file.
        bool used = true;
        QVERIFY(settingsValid(readSettingsFile(path, &used)));
        QVERIFY(!used);
    }

    void anOwnFileThatIsALinkIsNeitherReadNorStoodInFor() {
        QTemporaryDir own, klass, elsewhere;
        const QString good = settingsFilePath(elsewhere.path());
        QVERIFY(writeSettingsFile(good, example()));
        QVERIFY(writeSettingsFile(settingsFilePath(klass.path()), allTypes()));
        QVERIFY(QFile::link(good, settingsFilePath(own.path())));
        bool used = true;
        const Settings s = readStartupSettings(own.path(), klass.path(), &used);
        QVERIFY(!used);
        QCOMPARE(encodeSettings(s), encodeSettings(defaultSettings()));
        // A class file that is a link is not read either.
        QVERIFY(QFile::remove(settingsFilePath(own.path())));
        QVERIFY(QFile::remove(settingsFilePath(klass.path())));
        QVERIFY(QFile::link(good, settingsFilePath(klass.path())));
        readStartupSettings(own.path(), klass.path(), &used);
        QVERIFY(!used);
    }

    // Another account's file (here: nobody's) is replaced only where the folder's owner and
    // group alone may write and no sticky bit keeps files to their owners.
    void anotherAccountsFileIsLeftInAFolderEveryAccountCanWrite_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<SaveResult>("result");
        QTest::newRow("1777, like /tmp") << 01777 << SaveResult::OtherAccountsFile;
        QTest::newRow("0777") << 0777 << SaveResult::OtherAccountsFile;
        QTest::newRow("3775, group and sticky") << 03775 << SaveResult::OtherAccountsFile;
        QTest::newRow("2775, a class's group") << 02775 << SaveResult::Saved;
        QTest::newRow("0755, own folder") << 0755 << SaveResult::Saved;
    }
    void anotherAccountsFileIsLeftInAFolderEveryAccountCanWrite() {
        QFETCH(int, mode);
        QFETCH(SaveResult, result);
        if (geteuid() != 0) QSKIP("needs root to give a file to another account");
        QTemporaryDir dir;
        const QString path = settingsFilePath(dir.path());
        QVERIFY(writeSettingsFile(path, allTypes()));
        QCOMPARE(chown(enc(path).constData(), kNobody, static_cast<gid_t>(-1)), 0);
        QCOMPARE(chmod(enc(dir.path()).constData(), mode_t(mode)), 0);
        QCOMPARE(saveSettingsFile(path, example()), result);
        const bool replaced = result == SaveResult::Saved;
        QCOMPARE(readRaw(path), encodeSettings(replaced ? example() : allTypes()));
        QCOMPARE(statOf(path).st_uid, replaced ? geteuid() : kNobody);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"NOBARIK.SET"});
    }

    // The mode of a saved file is the program's: a file another account planted, or a hard link
    // to one, passes nothing on.
    void aPlantedFilesModeIsNotTaken_data() {
        QTest::addColumn<bool>("hardLink");
        QTest::newRow("0777 file of another account") << false;
        QTest::newRow("hard link to another account's 0666 file") << true;
    }
    void aPlantedFilesModeIsNotTaken() {
        QFETCH(bool, hardLink);
        if (geteuid() != 0) QSKIP("needs root to give a file to another account");
        QTemporaryDir dir, elsewhere;
        const QString path = settingsFilePath(dir.path());
        const QString planted = hardLink ? elsewhere.filePath("theirs") : path;
        QVERIFY(writeRaw(planted, encodeSettings(allTypes())));
        QCOMPARE(chown(enc(planted).constData(), kNobody, static_cast<gid_t>(-1)), 0);
        QCOMPARE(chmod(enc(planted).constData(), hardLink ? 0666 : 0777), 0);
        if (hardLink) QCOMPARE(link(enc(planted).constData(), enc(path).constData()), 0);
        QCOMPARE(chmod(enc(dir.path()).constData(), 02775), 0);
        const mode_t mask = umask(022);
        const SaveResult saved = saveSettingsFile(path, example());
        umask(mask);
        QCOMPARE(saved, SaveResult::Saved);
        const struct stat st = statOf(path);
        QCOMPARE(st.st_uid, geteuid());
        QCOMPARE(st.st_mode & 07777, mode_t(0664)); // 0666 less the umask, the group's write
        if (!hardLink) return;
        QCOMPARE(readRaw(planted), encodeSettings(allTypes())); // replaced, never written through
        QCOMPARE(statOf(planted).st_mode & 07777, mode_t(0666));
    }

    void leftoversOfOtherAccountsStay() {
        if (geteuid() != 0) QSKIP("needs root to give a file to another account");
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString path = settingsFilePath(dir.path());
        for (const char* name : {"NOBARIK.SET.Theirs", "NOBARIK.SET.OurOwn"}) {
            QVERIFY(writeRaw(d.filePath(name), encodeSettings(example()).left(10)));
            QVERIFY(age(d.filePath(name)));
        }
        QCOMPARE(chown(enc(d.filePath("NOBARIK.SET.Theirs")).constData(), kNobody,
                       static_cast<gid_t>(-1)),
                 0);
        QVERIFY(writeSettingsFile(path, example()));
        QCOMPARE(d.entryList(QDir::Files, QDir::Name),
                 (QStringList{"NOBARIK.SET", "NOBARIK.SET.Theirs"}));
    }

    // A folder of many thousands of names: each save looks at a bounded number of them, so
    // leftovers beyond go over the next saves, and every save still writes its file.
    void aFullFolderIsClearedAFewThousandNamesASave() {
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString path = settingsFilePath(dir.path());
        constexpr int kLeftovers = 10000;
        QByteArray name = "NOBARIK.SET.000000";
        const int dfd = open(enc(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(dfd >= 0);
        const struct timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        for (int i = 0; i < kLeftovers; ++i) {
            const QByteArray n = QByteArray::number(i).rightJustified(6, '0');
            name.replace(12, 6, n);
            const int fd = openat(dfd, name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            QVERIFY(fd >= 0);
            QCOMPARE(futimens(fd, old), 0);
            close(fd);
        }
        close(dfd);
        auto count = [&] { return int(d.entryList(QDir::Files).size()); };
        int left = kLeftovers;
        for (int save = 0; save < 3; ++save) {
            QVERIFY(writeSettingsFile(path, save % 2 ? example() : allTypes()));
            const int now = count() - 1; // NOBARIK.SET itself
            QVERIFY2(left - now <= kLeftoverEntriesPerSave, qPrintable(QString::number(now)));
            QVERIFY(now < left || now == 0);
            left = now;
        }
        QCOMPARE(left, 0);
        QCOMPARE(readRaw(path), encodeSettings(allTypes()));
    }

    // Two accounts of one class on a folder set up for the class's group (set-group-ID, no
    // sticky bit), with the umasks accounts have by default: each reads and replaces what the
    // other saved. With the sticky bit each keeps its own file; a link planted by one in a
    // /tmp-like folder is never written through by the other.
    void twoAccountsShareAClassFolder() {
        ClassAccounts accounts;
        if (!accounts.why().isEmpty())
            QSKIP(qPrintable(QStringLiteral("two accounts: ") + accounts.why()));
        QTemporaryDir base;
        QCOMPARE(chmod(enc(base.path()).constData(), 0755), 0);
        const QString folder = base.path() + QStringLiteral("/class");
        const QString path = settingsFilePath(folder);
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(chown(enc(folder).constData(), 0, accounts.gid), 0);
        QCOMPARE(chmod(enc(folder).constData(), 02775), 0);
        const auto A = [&](mode_t mask, const std::function<int()>& f) {
            return as(accounts.uidA, accounts.gidA, accounts.gid, mask, f);
        };
        const auto B = [&](mode_t mask, const std::function<int()>& f) {
            return as(accounts.uidB, accounts.gidB, accounts.gid, mask, f);
        };
        const auto reads = [&](const Settings& s) {
            return [&, s] {
                bool used = false;
                const Settings got = readStartupSettings(folder, QString(), &used);
                return used && encodeSettings(got) == encodeSettings(s) ? 0 : 1;
            };
        };

        QCOMPARE(A(022, [&] { return saved(path, example()); }), int(SaveResult::Saved));
        struct stat st = statOf(path);
        QCOMPARE(st.st_uid, accounts.uidA);
        QCOMPARE(st.st_gid, accounts.gid);
        QCOMPARE(st.st_mode & 0777, mode_t(0664));
        QCOMPARE(B(077, reads(example())), 0);
        QCOMPARE(B(077, [&] { return saved(path, allTypes()); }), int(SaveResult::Saved));
        st = statOf(path);
        QCOMPARE(st.st_uid, accounts.uidB);
        QCOMPARE(st.st_gid, accounts.gid);
        QCOMPARE(st.st_mode & 0660, mode_t(0660));
        QCOMPARE(A(077, reads(allTypes())), 0);
        // A file some library of the program makes there gets the same rights on request.
        const QString other = folder + QStringLiteral("/record.db");
        QCOMPARE(
            A(077,
              [&] { return writeRaw(other, "x") && safefile::giveFolderRights(other) ? 0 : 1; }),
            0);
        QCOMPARE(statOf(other).st_gid, accounts.gid);
        QCOMPARE(statOf(other).st_mode & 0777, mode_t(0660));
        QVERIFY(QFile::remove(other));

        // The sticky bit keeps B's file B's: A is told, and the file stays.
        QCOMPARE(chmod(enc(folder).constData(), 03775), 0);
        QCOMPARE(A(022, [&] { return saved(path, example()); }),
                 int(SaveResult::OtherAccountsFile));
        QCOMPARE(readRaw(path), encodeSettings(allTypes()));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"NOBARIK.SET"});

        // A folder like /tmp: B plants a link to a file of A's; A's save leaves both alone.
        const QString open = base.path() + QStringLiteral("/open");
        const QString notes = base.path() + QStringLiteral("/notes.txt");
        QVERIFY(QDir().mkdir(open));
        QCOMPARE(chmod(enc(open).constData(), 01777), 0);
        QVERIFY(writeRaw(notes, "precious\n"));
        QCOMPARE(chown(enc(notes).constData(), accounts.uidA, accounts.gidA), 0);
        const QString planted = settingsFilePath(open);
        QCOMPARE(B(022, [&] { return QFile::link(notes, planted) ? 0 : 1; }), 0);
        QCOMPARE(A(022, [&] { return saved(planted, example()); }),
                 int(SaveResult::NotRegularFile));
        QCOMPARE(readRaw(notes), QByteArray("precious\n"));
        QVERIFY(QFileInfo(planted).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestSharedFolder)
#include "test_sharedfolder.moc"
