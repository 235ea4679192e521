// The teacher's settings command.
#include "app/KurunWindow.h"
#include "core/settingsfile.h"
#include "settings/SetDLG.h"

#include <algorithm>
#include <iterator>

void KurunWindow::CMSettei(TMessage&) {
    if (s_.quiz.test != 0) {
        messageBox(QStringLiteral("テスト中に設定変更はできません。"), QStringLiteral("警告！！"),
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    for (;;) {
        auto dlg = std::make_unique<SetDLG>(this, QStringLiteral("SETDLG"));
        // A dialog that cannot be built can never change the record: asking again would not end.
        if (!dlg->valid()) return;
        execDialog(std::move(dlg));
        const bool wend = std::any_of(std::begin(s_.tb.qtype), std::end(s_.tb.qtype),
                                      [](uint16_t t) { return t == 1; });
        if (wend) break;
        messageBox(QStringLiteral("問題タイプが，チェックされていません。"),
                   QStringLiteral("設定やりなおし"), MB_OK | MB_ICONEXCLAMATION);
    }
    if (s_.tb.touroku != 1) return;
    // The choices still hold for this run; only the saved defaults are out of date.
    const SaveResult saved = saveSettingsFile(settingsFilePath(svc_.settingsDir), s_.tb);
    if (saved == SaveResult::Saved) return;
    QString text = QStringLiteral("初期値を保存できませんでした。");
    // Someone may have put such a file there to have the save overwrite another one.
    if (saved == SaveResult::NotRegularFile)
        text += QStringLiteral("\nNOBARIK.SETが，ふつうのファイルではありません（リンクなど）。");
    if (saved == SaveResult::OtherAccountsFile)
        text += QStringLiteral("\nNOBARIK.SETは，ほかのアカウントのファイルです。");
    messageBox(text, QStringLiteral("エラー"), MB_OK | MB_ICONEXCLAMATION);
}
