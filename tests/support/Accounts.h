// Real accounts and groups made for one test (as root) and removed after it, and running a
// piece of a test as one of them in a child process.
#pragma once
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct TestAccount {
    QString name;
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

class TestAccounts {
public:
    // Makes the groups `groups`, then one account for each entry of `members`: the indexes of
    // the groups it belongs to. Names carry the process id, so that runs side by side differ.
    TestAccounts(const QStringList& groups, const QList<QList<int>>& members) {
        if (::geteuid() != 0) {
            why_ = QStringLiteral("needs root to make accounts");
            return;
        }
        if (QStandardPaths::findExecutable(QStringLiteral("useradd")).isEmpty()) {
            why_ = QStringLiteral("no useradd");
            return;
        }
        const QString tag = QString::number(::getpid());
        for (const QString& g : groups) {
            const QString name = QStringLiteral("kurun") + g + tag;
            if (QProcess::execute(QStringLiteral("groupadd"), {name}) != 0) {
                why_ = QStringLiteral("groupadd failed");
                return;
            }
            groupNames_ << name;
            const struct group* found = ::getgrnam(QFile::encodeName(name).constData());
            if (!found) {
                why_ = QStringLiteral("a new group cannot be found");
                return;
            }
            gids << found->gr_gid;
        }
        for (int i = 0; i < members.size(); ++i) {
            TestAccount a;
            a.name = QStringLiteral("kurun%1u%2").arg(QChar('a' + i)).arg(tag);
            QStringList in;
            for (int g : members[i]) {
                in << groupNames_[g];
                a.groups.push_back(gids[g]);
            }
            QStringList args{QStringLiteral("-M"), QStringLiteral("-N"), QStringLiteral("-s"),
                             QStringLiteral("/usr/sbin/nologin")};
            if (!in.isEmpty()) args << QStringLiteral("-G") << in.join(QLatin1Char(','));
            if (QProcess::execute(QStringLiteral("useradd"), args << a.name) != 0) {
                why_ = QStringLiteral("useradd failed");
                return;
            }
            userNames_ << a.name;
            const struct passwd* pw = ::getpwnam(QFile::encodeName(a.name).constData());
            if (!pw) {
                why_ = QStringLiteral("a new account cannot be found");
                return;
            }
            a.uid = pw->pw_uid;
            a.gid = pw->pw_gid;
            a.groups.push_back(a.gid);
            accounts.push_back(a);
        }
    }
    ~TestAccounts() {
        for (const QString& u : std::as_const(userNames_))
            QProcess::execute(QStringLiteral("userdel"), {u});
        for (const QString& g : std::as_const(groupNames_))
            QProcess::execute(QStringLiteral("groupdel"), {g});
    }
    TestAccounts(const TestAccounts&) = delete;
    TestAccounts& operator=(const TestAccounts&) = delete;

    // Why they could not be made; empty when they were.
    QString why() const { return why_; }

    QList<gid_t> gids;
    std::vector<TestAccount> accounts;

private:
    QString why_;
    QStringList groupNames_, userNames_;
};

// In a child process: becomes `a` (its groups, and `mask` as its umask), or exits with 99.
inline void become(const TestAccount& a, mode_t mask) {
    if (::setgroups(a.groups.size(), a.groups.data()) != 0 || ::setgid(a.gid) != 0 ||
        ::setuid(a.uid) != 0)
        ::_exit(99);
    ::umask(mask);
}

// The exit code of the child `child`, or -1 when it could not become its account or did not
// end by itself.
inline int exitCode(pid_t child) {
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 99 ? -1 : WEXITSTATUS(status);
}

// Starts `f` in a child process as `a`; its process id.
inline pid_t startAs(const TestAccount& a, mode_t mask, const std::function<int()>& f) {
    const pid_t child = ::fork();
    if (child == 0) {
        become(a, mask);
        ::_exit(f());
    }
    return child;
}

// Runs `f` in a child process as `a`; its exit code as exitCode gives it.
inline int runAs(const TestAccount& a, mode_t mask, const std::function<int()>& f) {
    return exitCode(startAs(a, mask, f));
}
