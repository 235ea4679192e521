// The teacher's record in the window: its menu items and the calls of the test flow.
#include "teacher/keeping.h"

#include "app/KurunWindow.h"
#include "core/rules.h"
#include "core/safefile.h"
#include "teacher/ClassListDialog.h"
#include "teacher/NamePicker.h"
#include "teacher/RecordView.h"
#include "widgets/Scale.h"
#include "record/classlist.h"
#include "views/PanelView.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRandomGenerator>
#include <QStyle>
#include <QTimer>

QString loginName() {
    return safefile::accountName();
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
    case RecordProblem::NoFolder:
        return QStringLiteral("記録をおく フォルダ %1 がありません（クラスのフォルダに "
                              "管理者が作ります）。記録はとりません。")
            .arg(QDir::toNativeSeparators(QFileInfo(QFileInfo(path).path()).path()));
    case RecordProblem::FolderUnsafe:
        return QStringLiteral("記録をおく フォルダ %1 は ほかのアカウントが 変えられます。"
                              "記録はとりません。")
            .arg(QDir::toNativeSeparators(QFileInfo(QFileInfo(path).path()).path()));
    case RecordProblem::Owner:
        return QStringLiteral("記録のファイル %1 か その フォルダは "
                              "ほかのアカウントのものです。記録はとりません。")
            .arg(name);
    case RecordProblem::TooLarge:
    case RecordProblem::TooMuchWork:
        return QStringLiteral("記録のファイル %1 は 大きすぎます。記録はとりません。").arg(name);
    case RecordProblem::Failed:
    case RecordProblem::OldPlace:
    case RecordProblem::None:
        break;
    }
    return QStringLiteral("記録のファイル %1 に書けません。記録はとりません。").arg(name);
}

QString recordProblemReason(RecordProblem p) {
    switch (p) {
    case RecordProblem::Damaged:
        return QStringLiteral("ファイルが こわれています");
    case RecordProblem::Foreign:
        return QStringLiteral("ポポランの 記録の ファイルでは ありません");
    case RecordProblem::Newer:
        return QStringLiteral("新しい 版の ポポランの ファイルです");
    case RecordProblem::Unsafe:
        return QStringLiteral("ふつうの ファイルでは ありません");
    case RecordProblem::NoFolder:
        return QStringLiteral("記録を おく フォルダが ありません");
    case RecordProblem::FolderUnsafe:
        return QStringLiteral("記録を おく フォルダを ほかの アカウントが 変えられます");
    case RecordProblem::Owner:
        return QStringLiteral("ほかの アカウントの ファイルです");
    case RecordProblem::TooLarge:
    case RecordProblem::TooMuchWork:
        return QStringLiteral("ファイルが 大きすぎます");
    case RecordProblem::Failed:
    case RecordProblem::OldPlace:
    case RecordProblem::None:
        break;
    }
    return QStringLiteral("ファイルを 開けません");
}

QString recordFailureReason(RecordFile::Failure f) {
    switch (f) {
    case RecordFile::Failure::Full:
        return QStringLiteral("ディスクが いっぱいです");
    case RecordFile::Failure::Limit:
        return QStringLiteral("ファイルの 大きさの 上限に 当たりました");
    case RecordFile::Failure::None:
    case RecordFile::Failure::Other:
        break;
    }
    return QStringLiteral("ファイルに 書けません");
}

TeacherRecord::~TeacherRecord() {
    // A last try for what is pending: the program is closing.
    if (file) flush();
}

bool TeacherRecord::flush() {
    if (!file) return pendingAnswers.isEmpty() && pendingScores.isEmpty();
    while (!pendingAnswers.isEmpty()) {
        if (!file->add(pendingAnswers.front())) return false;
        pendingAnswers.removeFirst();
    }
    while (!pendingScores.isEmpty()) {
        if (!file->add(pendingScores.front())) return false;
        pendingScores.removeFirst();
    }
    return true;
}

void TeacherRecord::noteStop(const QDateTime& now, const QString& reason, const QString& detail) {
    if (!stoppedSince.isValid() || reason != stopReason) boxDue = true;
    if (!stoppedSince.isValid()) stoppedSince = now;
    stopReason = reason;
    stopDetail = detail;
    showStop();
}

void TeacherRecord::clearStop() {
    if (!stoppedSince.isValid()) return;
    stoppedSince = {};
    boxDue = false;
    stopReason.clear();
    stopDetail.clear();
    showStop();
}

QString TeacherRecord::stopLine() const {
    if (!stoppedSince.isValid()) return {};
    return QStringLiteral("%1 から 記録が とまっています: %2")
        .arg(stoppedSince.toString(QStringLiteral("M月d日 H:mm")), stopReason);
}

void TeacherRecord::showStop() {
    const QString line = stopLine();
    if (stopAction && menu) {
        stopAction->setText(line + QStringLiteral("..."));
        if (line.isEmpty())
            menu->removeAction(stopAction);
        else if (!menu->actions().contains(stopAction))
            menu->insertAction(keepAction, stopAction);
    }
    if (view) view->setStopNote(line);
}

namespace {
QDateTime nowOf(Services& svc) {
    return QDateTime::fromSecsSinceEpoch(svc.clock->calendarSeconds());
}

// Drops the oldest entries beyond the limit, counting them.
template <typename T> void keepPending(QList<T>& list, qint64& lost) {
    while (list.size() > TeacherRecord::kMaxPending) {
        list.removeFirst();
        ++lost;
    }
}

qint64 newTest(Services& svc) {
    // Not the window's generator: that one draws the questions, which recording must not move.
    return newTestNumber(nowOf(svc), QRandomGenerator::system()->generate());
}

// The detail of a stop that mends itself once the file can be written.
QString waitingText(const QString& path) {
    return QStringLiteral("記録のファイル %1 に書けません。書けるようになると，続きを書きます。")
        .arg(QDir::toNativeSeparators(path));
}

// Writes what is pending into the file (opening it first when needed), or notes why not. The
// child sees nothing of it: the teacher reads it in the menu and in the view.
void writePending(TeacherRecord& r, Services& svc) {
    keepPending(r.pendingAnswers, r.lost);
    keepPending(r.pendingScores, r.lost);
    if (r.refused) return;
    const QString account = svc.account.isEmpty() ? loginName() : svc.account;
    if (!r.file) {
        RecordProblem problem = RecordProblem::None;
        r.file = RecordFile::open(svc.settingsDir, account, &problem);
        if (!r.file) {
            // A folder that cannot be written may be mended meanwhile: the next test tries
            // again. A file with a problem is left alone.
            r.refused = problem != RecordProblem::Failed;
            const QString path = recordFilePath(svc.settingsDir, account);
            r.noteStop(nowOf(svc), recordProblemReason(problem),
                       r.refused ? recordProblemText(problem, path) : waitingText(path));
            return;
        }
    }
    if (r.flush()) {
        r.clearStop();
        return;
    }
    r.noteStop(nowOf(svc), recordFailureReason(r.file->lastFailure()),
               waitingText(r.file->path()));
}

// The class list of the class folder; a list this account kept in its own preferences before
// moves there once (and stays where it was when it cannot be written).
QString classListOf(Services& svc) {
    const ClassListRead read = readClassList(svc.settingsDir);
    if (read.state == ClassListRead::State::Read) return read.text;
    if (read.state != ClassListRead::State::Missing) return {};
    const QString kept = svc.preferences->classList();
    if (!kept.isEmpty() && saveClassList(svc.settingsDir, kept) == ClassListSaved::Saved)
        svc.preferences->setClassList(QString());
    return kept;
}

// Why a typed list was not kept; empty when it was.
QString classListProblem(ClassListSaved saved, const QString& path) {
    const QString name = QDir::toNativeSeparators(path);
    switch (saved) {
    case ClassListSaved::Saved:
        return {};
    case ClassListSaved::TooMany:
        return QStringLiteral("名前が多すぎます（%1人まで）。クラスの名前は 前のままです。")
            .arg(kMaxClassNames);
    case ClassListSaved::NotRegular:
    case ClassListSaved::Foreign:
    case ClassListSaved::Failed:
        break;
    }
    return QStringLiteral("クラスの名前を %1 に書けません。クラスの名前は 前のままです。")
        .arg(name);
}
} // namespace

void KurunWindow::buildKirokuMenu(QMenu* teacher) {
    record_ = std::make_shared<TeacherRecord>();
    auto add = [this, teacher](const QString& text, int id) {
        QAction* a = teacher->addAction(text);
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { performCommand(id); });
        return a;
    };
    teacher->addSeparator();
    // Recording that stopped is told to the teacher here, never to the child during a test: the
    // line stands in the menu only while it has stopped.
    record_->menu = teacher;
    record_->stopAction = new QAction(this);
    record_->stopAction->setObjectName(QStringLiteral("recordStopped"));
    record_->stopAction->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    const auto tell = [this] {
        record_->boxDue = false;
        QString text = record_->stopLine() + QStringLiteral("。\n") + record_->stopDetail;
        const qint64 waiting = record_->pendingAnswers.size() + record_->pendingScores.size();
        if (waiting > 0)
            text += QStringLiteral("\nまだ 書けていない 記録が %1 件 あります。書けるように なると "
                                   "書きます。")
                        .arg(waiting);
        if (record_->lost > 0)
            text += QStringLiteral("\n%1 件の 記録は 書けないまま 消えました。").arg(record_->lost);
        messageBox(text, QStringLiteral("記録"), MB_OK | MB_ICONEXCLAMATION);
    };
    connect(record_->stopAction, &QAction::triggered, this, tell);
    // The teacher opens 先生用: a stop not yet told comes in its box, once no test runs, in
    // place of the menu (a box opened from the menu's own signal would run under it).
    connect(teacher, &QMenu::aboutToShow, this, [this, tell] {
        if (!record_->boxDue || state().quiz.test) return;
        QTimer::singleShot(0, this, [this, tell] {
            if (!record_->boxDue || state().quiz.test) return;
            if (record_->menu) record_->menu->hide();
            tell();
        });
    });
    record_->keepAction = add(QStringLiteral("記録をとる(&R)"), 1004);
    record_->keepAction->setCheckable(true);
    record_->keepAction->setChecked(svc_.preferences->recordKept());
    add(QStringLiteral("クラスの名前(&N)..."), 1005);
    add(QStringLiteral("記録を見る(&V)..."), 1006);
}

void KurunWindow::CMKiroku(TMessage&) {
    const bool on = !svc_.preferences->recordKept();
    svc_.preferences->setRecordKept(on);
    record_->keepAction->setChecked(on);
    // Off closes the file, once what is pending is written if it can be; on again tries a
    // file that had a problem once more.
    if (!on) {
        record_->flush();
        record_->pendingAnswers.clear();
        record_->pendingScores.clear();
        record_->lost = 0;
        record_->clearStop();
    }
    record_->file.reset();
    record_->active = false;
    record_->refused = false;
    kirokuShowName();
}

void KurunWindow::CMClassNames(TMessage&) {
    ClassListDialog d(this, classListOf(svc_), dialogScale(this, QSize(360, 400)));
    if (d.exec() != QDialog::Accepted) return;
    const QString problem = classListProblem(saveClassList(svc_.settingsDir, d.list()),
                                             classListPath(svc_.settingsDir));
    if (!problem.isEmpty())
        messageBox(problem, QStringLiteral("クラスの名前"), MB_OK | MB_ICONEXCLAMATION);
}

void KurunWindow::CMKirokuView(TMessage&) {
    if (record_->view) {
        record_->view->raise();
        record_->view->activateWindow();
        return;
    }
    record_->view =
        new RecordView(svc_.settingsDir.isEmpty() ? QDir::currentPath() : svc_.settingsDir,
                       dialogScale(this, RecordView::kViewSize), this);
    record_->view->setClassOrder(classNames(classListOf(svc_)));
    record_->view->setStopNote(record_->stopLine());
    record_->view->show();
}

bool KurunWindow::kirokuStart() {
    if (!record_ || !svc_.preferences->recordKept()) return true;
    TeacherRecord& r = *record_;
    r.active = false;
    const QString account = svc_.account.isEmpty() ? loginName() : svc_.account;
    QString child = account;
    const QStringList names = classNames(classListOf(svc_));
    if (!names.isEmpty()) {
        std::shared_ptr<NamePicker> picker = svc_.namePicker;
        if (!picker) picker = std::make_shared<QtNamePicker>();
        const std::optional<QString> picked = picker->pick(this, names, client()->scale());
        if (!picked) return false;
        child = *picked;
    }
    // Another child's run of right answers is not this one's: the step up counts afresh.
    if (child != r.child) session_.resetStepUpRun();
    r.child = child;
    r.picked = !names.isEmpty();
    r.testNumber = newTest(svc_);
    r.round = Round::First;
    r.active = true;
    kirokuShowName();
    // Opens the file now, so that a problem is noted at once, and writes what waits.
    writePending(r, svc_);
    return true;
}

void KurunWindow::kirokuShowName() {
    // Who is answering, right of 「だい N もん」 while the test runs, so that a child at a shared
    // PC sees the test is theirs; nothing for なまえなし or without a class list (the picture
    // stays as it was).
    const bool shown = record_ && record_->active && record_->picked && !record_->child.isEmpty();
    if (panel_) panel_->setPickedName(shown ? record_->child : QString());
}

void KurunWindow::kirokuPut() {
    if (record_ && record_->active) record_->putAt = nowOf(svc_);
}

void KurunWindow::kirokuJudged(const Verdict& verdict) {
    const State& s = state();
    const TestRun& t = s.quiz;
    if (!record_ || !record_->active || t.qno < 0 || t.qno > 9) return;
    TeacherRecord& r = *record_;
    const dostime_t& now = s.readout.now;
    AnswerEntry e = judgedEntry(t.toi[t.qno], t.qno, {s.hands.ji, s.hands.fun},
                                {now.hour, now.minute},
                                verdict.timedOut ? Outcome::TimedOut
                                : verdict.right  ? Outcome::Right
                                                 : Outcome::Wrong,
                                verdict.mistake.kind, r.putAt, nowOf(svc_));
    e.child = r.child;
    e.testNumber = r.testNumber;
    e.round = r.round;
    e.level = s.course.level;
    r.pendingAnswers.append(e);
    writePending(r, svc_);
}

void KurunWindow::kirokuScore(int score) {
    if (!record_ || !record_->active) return;
    TeacherRecord& r = *record_;
    r.pendingScores.append(ScoreEntry{nowOf(svc_), r.child, r.testNumber, r.round, score});
    writePending(r, svc_);
}

void KurunWindow::kirokuRound(EndChoice choice) {
    if (!record_ || !record_->active) return;
    record_->round = roundAfter(choice);
    if (choice == EndChoice::New) record_->testNumber = newTest(svc_);
}
