// The record's calls where the program is built without Qt's SQL module: no menu items, and
// every call does nothing.
#include "app/KurunWindow.h"

void KurunWindow::buildKirokuMenu(QMenu*) {}
void KurunWindow::CMKiroku(TMessage&) {}
void KurunWindow::CMClassNames(TMessage&) {}
void KurunWindow::CMKirokuView(TMessage&) {}
bool KurunWindow::kirokuStart() {
    return true;
}
void KurunWindow::kirokuPut() {}
void KurunWindow::kirokuJudged(const Verdict&) {}
void KurunWindow::kirokuScore(int) {}
void KurunWindow::kirokuRound(EndChoice) {}
void KurunWindow::kirokuShowName() {}
