// Drawing a test's questions and putting one on the face and the read-out.
#include "app/KurunWindow.h"
#include "quiz/problems.h"
#include "quiz/wording.h"

#include <utility>

namespace {
// Which window field holds which phrase.
using W = KurunWindow;
const std::pair<QString W::*, QString Phrases::*> kPhraseFields[] = {
    {&W::stgozen, &Phrases::gozen}, {&W::stgogo, &Phrases::gogo},   {&W::stmae, &Phrases::mae},
    {&W::stnoti, &Phrases::noti},   {&W::stji, &Phrases::ji},       {&W::stfun, &Phrases::fun},
    {&W::stni, &Phrases::ni},       {&W::stto, &Phrases::to},       {&W::stno, &Phrases::no},
    {&W::stwo, &Phrases::wo},       {&W::stkara, &Phrases::kara},   {&W::stkoku, &Phrases::koku},
    {&W::stkan, &Phrases::kan},     {&W::stkurun, &Phrases::kurun}, {&W::stmoji, &Phrases::moji},
    {&W::stima, &Phrases::ima},     {&W::stsugi, &Phrases::sugi},
};
} // namespace

Phrases phrasesOf(const KurunWindow& w) {
    Phrases p;
    for (auto [field, phrase] : kPhraseFields)
        p.*phrase = w.*field;
    return p;
}

void KurunWindow::setPhrases(const Phrases& p) {
    for (auto [field, phrase] : kPhraseFields)
        this->*field = p.*phrase;
}

void KurunWindow::shutudai2() {
    toi = drawProblemSet(tb, *services().random);
}

void KurunWindow::shutudai() {
    clearLocks();
    if (qno < 0 || qno > 9) return;
    Mondai& q = toi[qno];
    applyOffsetSign(q);
    qtxt = questionText(qno, q, phrasesOf(*this));
    Hdc hdc(canvas());
    switch (q.type) {
    case 0:
    case 3:
        ji = q.qh;
        fun = q.qm;
        go = ji < 12 ? 1 : 2;
        setHARI(hdc);
        setLocks(HandsLock | ButtonsLock);
        break;
    case 1:
    case 4:
        now.hour = static_cast<uint8_t>(q.qh);
        now.minute = static_cast<uint8_t>(q.qm);
        showJI(hdc);
        showFUN(hdc);
        syncScrollBars();
        setLocks(DigitsLock | ButtonsLock);
        break;
    default:
        break; // the child sets both sides from scratch
    }
    kirokuPut();
}
