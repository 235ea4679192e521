// Drawing a test's questions and putting one on the face and the read-out.
#include "app/KurunWindow.h"
#include "core/barsteps.h"
#include "core/problems.h"
#include "core/wording.h"

#include <utility>

namespace {
// Which window field holds which phrase.
using W = KurunWindow;
// One table serves both directions: a pair left out here keeps its default text in phrasesOf and
// is skipped by setPhrases.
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

// Only replaces the ten questions in the state; nothing appears until shutudai puts one of them.
void KurunWindow::shutudai2() {
    s_.quiz.toi = drawProblemSet(s_.tb, *services().random);
}

// putQuestion changes the state first, and what it reports decides which of the hands and the
// digits are redrawn. When it reports no change, the function leaves before the canvas is opened
// and before kirokuPut, so nothing is noted as put.
void KurunWindow::shutudai() {
    const Changes c = putQuestion(s_, phrasesOf(*this));
    if (!c) return;
    Hdc hdc(canvas());
    if (c & HandsMoved) setHARI(hdc);
    if (c & kDigitsShown) showDigits(hdc);
    kirokuPut();
}
