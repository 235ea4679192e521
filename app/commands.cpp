// Menu commands: the settings dialog, quit, help, About.
#include "app/KurunWindow.h"
#include "core/coursefile.h"
#include "core/settingsfile.h"
#include "dialogs/AboutDLG.h"
#include "dialogs/SetDLG.h"

#include <algorithm>
#include <iterator>
#include <utility>

void KurunWindow::CMQuit(TMessage&) {
    stopTimer();
    close();
}
void KurunWindow::CMHelp(TMessage&) {
    svc_.help->help(this, QStringLiteral("NOBARIK.HLP"), HELP_INDEX, 0);
}
void KurunWindow::CMHelpOnHelp(TMessage&) {
    svc_.help->help(this, QStringLiteral("NOBARIK.HLP"), HELP_HELPONHELP, 0);
}
void KurunWindow::CMAbout(TMessage&) {
    execDialog(std::make_unique<AboutDLG>(this, QStringLiteral("ABOUTDLG")));
}
void KurunWindow::handleBhelp() {
    performCommand(996);
}
void KurunWindow::handleBend() {
    performCommand(1000);
}

void KurunWindow::CMSettei(TMessage&) {
    if (state().quiz.test) {
        messageBox(QStringLiteral("テスト中に設定変更はできません。"), QStringLiteral("警告！！"),
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    askSettings();
}

void KurunWindow::askSettings() {
    dialogTb_ = state().tb;
    dialogCourse_ = chosenCourse();
    auto dlg = std::make_unique<SetDLG>(this, QStringLiteral("SETDLG"));
    // A dialog that cannot be built can never change the record: asking again would not end.
    if (!dlg->valid()) return;
    // Told once: a saved file that the start had to replace by the defaults.
    QStringList unusable;
    for (QString* file : {&unusableSettings_, &unusableCourse_})
        if (!file->isEmpty())
            unusable << QStringLiteral("保存されていた初期値（%1）が使えなかったので，"
                                       "はじめの設定になっています。")
                            .arg(std::exchange(*file, QString()));
    if (!unusable.isEmpty()) dlg->showNotice(unusable.join(u'\n'));
    execDialog(std::move(dlg), [this](int) {
        session_.setSettings(dialogTb_);
        handCourse(dialogCourse_); // as the dialog left it: unchanged when cancelled
        // The course's hints on the face (the minute numerals, the plates hidden) show at once.
        followState();
        const TrunsferBuffer& tb = state().tb;
        const bool wend = std::any_of(std::begin(tb.qtype), std::end(tb.qtype),
                                      [](uint16_t t) { return t == 1; });
        if (!wend) {
            messageBox(QStringLiteral("問題タイプが，チェックされていません。"),
                       QStringLiteral("設定やりなおし"), MB_OK | MB_ICONEXCLAMATION,
                       [this](int) { askSettings(); });
            return;
        }
        if (tb.touroku != 1) return;
        // The choices still hold for this run; only the saved defaults are out of date.
        const SaveResult saved = saveSettingsFile(settingsFilePath(svc_.settingsDir), tb);
        // The course's file beside it, even with every default: an own file is what keeps the
        // class's from standing in at the next start. Not after a failed first save, so that
        // the two saved files stay from one save.
        const SaveResult savedCourse =
            saved == SaveResult::Saved
                ? saveCourseFile(courseFilePath(svc_.settingsDir), chosenCourse())
                : SaveResult::Saved;
        if (saved == SaveResult::Saved && savedCourse == SaveResult::Saved) return;
        QString text = QStringLiteral("初期値を保存できませんでした。");
        // Someone may have put such a file there to have the save overwrite another one.
        for (auto [result, name] : {std::pair{saved, QStringLiteral("NOBARIK.SET")},
                                    std::pair{savedCourse, QStringLiteral("NOBARIK2.SET")}}) {
            if (result == SaveResult::NotRegularFile)
                text += QStringLiteral("\n%1が，ふつうのファイルではありません（リンクなど）。").arg(name);
            if (result == SaveResult::OtherAccountsFile)
                text += QStringLiteral("\n%1は，ほかのアカウントのファイルです。").arg(name);
        }
        // Only the second file failing: say which, as the reasons above do.
        if (savedCourse == SaveResult::Failed)
            text += QStringLiteral("\nNOBARIK2.SETに書けませんでした。");
        messageBox(text, QStringLiteral("エラー"), MB_OK | MB_ICONEXCLAMATION);
    });
}
