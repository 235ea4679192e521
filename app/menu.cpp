// Menu commands: quit, help, About.
#include "app/AboutDLG.h"
#include "app/KurunWindow.h"

void KurunWindow::CMQuit(TMessage&) {
    // The timer stops before closing starts; closeEvent stops it too, for closes that bypass this
    // command.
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
    // 996 is in both dispatch tables; performCommand looks in the command table, so this reaches
    // CMHelp.
    performCommand(996);
}
void KurunWindow::handleBend() {
    performCommand(1000);
}
