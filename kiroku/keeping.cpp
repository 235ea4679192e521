// The teacher's record in the window: its menu items and the calls of the test flow.
#include "kiroku/keeping.h"

#include "app/KurunWindow.h"
#include "core/rules.h"
#include "kiroku/ClassListDialog.h"
#include "kiroku/NamePicker.h"
#include "kiroku/RecordView.h"
#include "platform/Scale.h"

#include <QDir>
#include <QMenu>
#include <pwd.h>
#include <unistd.h>

QString loginName() {
    // The effective user's entry comes first, then USER, and last the user number, so an account
    // without an entry still has a name. The entry lies in storage that later calls may overwrite,
    // so the name is copied at once.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QString::number(::geteuid()) : user;
}

QString recordProblemText(RecordProblem p, const QString& path) {
    const QString name = QDir::toNativeSeparators(path);
    switch (p) {
    case RecordProblem::Damaged:
        return QStringLiteral("記録のファイル %1 がこわれています。記録はとりません。").arg(name);
    case RecordProblem::Foreign:
        return QStringLiteral("%1 は ポポランの記録のファイルではありません。記録はとりません。")
            .arg(name);
    case RecordProblem::Newer:
        return QStringLiteral(
                   "記録のファイル %1 は 新しい版のポポランのものです。記録はとりません。")
            .arg(name);
    case RecordProblem::Unsafe:
        return QStringLiteral(
                   "記録のファイル %1 は このアカウントのふつうのファイルではありません。"
                   "記録はとりません。")
            .arg(name);
    case RecordProblem::Failed:
    case RecordProblem::None:
        break;
    }
    return QStringLiteral("記録のファイル %1 に書けません。記録はとりません。").arg(name);
}

namespace {
// In whole seconds, from the services' clock and not straight from the system, and expressed as
// local time.
QDateTime nowOf(Services& svc) {
    return QDateTime::fromSecsSinceEpoch(svc.clock->calendarSeconds());
}
} // namespace

void KurunWindow::buildKirokuMenu(QMenu* teacher) {
    // The calls of the test flow check this pointer and do nothing until the menu has been built.
    // The menu commands use it without a check.
    record_ = std::make_shared<TeacherRecord>();
    auto add = [this, teacher](const QString& text, int id) {
        QAction* a = teacher->addAction(text);
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { performCommand(id); });
        return a;
    };
    teacher->addSeparator();
    record_->keepAction = add(QStringLiteral("記録をとる(&R)"), 1004);
    record_->keepAction->setCheckable(true);
    // Setting the tick does not emit triggered, so showing the stored preference runs no command.
    record_->keepAction->setChecked(svc_.preferences->recordKept());
    add(QStringLiteral("クラスの名前(&N)..."), 1005);
    add(QStringLiteral("記録を見る(&V)..."), 1006);
}

void KurunWindow::CMKiroku(TMessage&) {
    // The stored preference decides, not the tick, which a click has already flipped by itself.
    // Setting the tick from the new value makes the two agree.
    const bool on = !svc_.preferences->recordKept();
    svc_.preferences->setRecordKept(on);
    record_->keepAction->setChecked(on);
    // Off closes the file; on again tries a file that had a problem once more.
    record_->file.reset();
    // A test under way is no longer recorded from here on, even if recording is turned on again;
    // the next kirokuStart can begin anew.
    record_->active = false;
    record_->refused = false;
}

void KurunWindow::CMClassNames(TMessage&) {
    ClassListDialog d(this, svc_.preferences->classList(), dialogScale(this, QSize(360, 400)));
    // Cancelling keeps the old list. A new one counts from the next kirokuStart, which reads the
    // names afresh.
    if (d.exec() == QDialog::Accepted) svc_.preferences->setClassList(d.list());
}

void KurunWindow::CMKirokuView(TMessage&) {
    // The pointer becomes null by itself when the view is closed and deleted, so there is at most
    // one view, and a second request brings it to the front.
    if (record_->view) {
        record_->view->raise();
        record_->view->activateWindow();
        return;
    }
    record_->view =
        new RecordView(svc_.settingsDir.isEmpty() ? QDir::currentPath() : svc_.settingsDir,
                       dialogScale(this, QSize(900, 600)), this);
    record_->view->show();
}

// False comes only from a cancelled name picker. Trouble with the file returns true and leaves
// `active` false.
bool KurunWindow::kirokuStart() {
    if (!record_ || !svc_.preferences->recordKept()) return true;
    TeacherRecord& r = *record_;
    r.active = false;
    const QString account = svc_.account.isEmpty() ? loginName() : svc_.account;
    // Without a class list the account itself counts as the child.
    QString child = account;
    const QStringList names = classNames(svc_.preferences->classList());
    if (!names.isEmpty()) {
        std::shared_ptr<NamePicker> picker = svc_.namePicker;
        if (!picker) picker = std::make_shared<QtNamePicker>();
        const std::optional<QString> picked = picker->pick(this, names, client()->scale());
        if (!picked) return false;
        child = *picked;
    }
    // The problem has been shown already, so there is no second attempt and no second box.
    if (r.refused) return true;
    // Opened for the first recorded test and then kept for later ones. It goes by the account, not
    // the child, so children who share an account share its file.
    if (!r.file) {
        RecordProblem problem = RecordProblem::None;
        r.file = RecordFile::open(svc_.settingsDir, account, &problem);
        if (!r.file) {
            r.refused = true;
            messageBox(recordProblemText(problem, recordFilePath(svc_.settingsDir, account)),
                       QStringLiteral("記録"), MB_OK | MB_ICONEXCLAMATION);
            return true;
        }
    }
    r.child = child;
    r.test = r.file->nextTest();
    r.round = Round::First;
    // Set last, once there is an open file: the other calls use `file` unchecked whenever `active`
    // is true.
    r.active = true;
    return true;
}

void KurunWindow::kirokuPut() {
    // Kept until the answer is judged, when it goes into the entry along with the time of judging.
    if (record_ && record_->active) record_->putAt = nowOf(svc_);
}

void KurunWindow::kirokuJudged(bool timedOut) {
    const TestRun& t = s_.quiz;
    // The question number indexes the ten places 0 to 9; outside them nothing is recorded.
    if (!record_ || !record_->active || t.qno < 0 || t.qno > 9) return;
    TeacherRecord& r = *record_;
    // Read from the mark already stored for the question, so that mark must be set before this
    // call.
    const bool right = t.ques[t.qno] == judgedMark(true);
    const dostime_t& now = s_.readout.now;
    // Running out of time outranks the mark, which only settles right or wrong for the rest.
    AnswerEntry e =
        judgedEntry(t.toi[t.qno], t.qno, {s_.hands.ji, s_.hands.fun}, {now.hour, now.minute},
                    timedOut ? Outcome::TimedOut
                    : right  ? Outcome::Right
                             : Outcome::Wrong,
                    r.putAt, nowOf(svc_));
    e.child = r.child;
    e.test = r.test;
    e.round = r.round;
    if (r.file->add(e)) return;
    // A full disk or a file taken away: said once, and the test goes on unrecorded.
    const QString path = r.file->path();
    // The path was copied first, since this destroys the object that holds it.
    r.file.reset();
    r.active = false;
    // Keeps the next kirokuStart from opening the file again; CMKiroku clears it.
    r.refused = true;
    messageBox(recordProblemText(RecordProblem::Failed, path), QStringLiteral("記録"),
               MB_OK | MB_ICONEXCLAMATION);
}

void KurunWindow::kirokuScore(int score) {
    if (!record_ || !record_->active) return;
    TeacherRecord& r = *record_;
    // Carries the same child, test and round as the answers, which ties the score to them.
    r.file->add(ScoreEntry{nowOf(svc_), r.child, r.test, r.round, score});
}

void KurunWindow::kirokuRound(EndChoice choice) {
    if (!record_ || !record_->active) return;
    record_->round = roundAfter(choice);
    // Only a new test takes a new number; after other choices the answers go on under the same
    // test, told apart by their round.
    if (choice == EndChoice::New) record_->test = record_->file->nextTest();
}
