// Menu commands: quit, help, About.
#include "app/KurunWindow.h"

void KurunWindow::CMQuit(TMessage&) {
    if (tid != 0) {
        timers_->killTimer(tid);
        tid = 0;
    }
    close();
}
void KurunWindow::CMHelp(TMessage&) {
    svc_.help->help(this, QStringLiteral("NOBARIK.HLP"), HELP_INDEX, 0);
}
void KurunWindow::CMHelpOnHelp(TMessage&) {
    svc_.help->help(this, QStringLiteral("NOBARIK.HLP"), HELP_HELPONHELP, 0);
}
void KurunWindow::CMAbout(TMessage&) {}
void KurunWindow::handleBhelp(TMessage&) { performCommand(996); }
void KurunWindow::handleBend(TMessage&) { performCommand(1000); }
