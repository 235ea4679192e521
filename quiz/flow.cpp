// The test flow: start, judge, next, time limit, stop, score and retry.
#include "quiz/flow.h"

#include "app/KurunWindow.h"
#include "quiz/EndDLG.h"

namespace {

const QString kAnswerCaption = QStringLiteral("答え");
const QString kNextCaption = QStringLiteral("つぎ");
const QString kTestCaption = QStringLiteral("ﾃｽﾄ");

} // namespace

// Switches the live clock off before a test takes the timer and the hands.
void KurunWindow::stopLiveClock(Hdc& hdc) {
    stopLiveTimer();
    s_.modes.move = 0;
    if (byo) {
        byo->showROP2(hdc); // inverting again erases it
        byo.reset();
    }
    cmove->setChecked(false);
}

// Puts the next question that is still open, or ends the test when none is left.
void KurunWindow::advance(Hdc& hdc) {
    takeKOTAE(hdc);
    s_.quiz.answer = 0;
    bques->setText(kAnswerCaption);
    const NextQuestion next = nextQuestion(s_.quiz.qno, s_.quiz.ques);
    s_.quiz.qno = next.qno;
    if (next.end) {
        tend(hdc);
        return;
    }
    s_.quiz.qon = 0;
    s_.quiz.qtime = 0;
    startTestTimer();
    shutudai();
    showQUES(hdc);
}

void KurunWindow::judge(Hdc& hdc) {
    if (s_.quiz.qno < 0 || s_.quiz.qno > 9) return;
    s_.quiz.answer = 1;
    bques->setText(kNextCaption);
    const KurunWindow::Mondai& q = s_.quiz.toi[s_.quiz.qno];
    const bool right =
        answerRight(q, {s_.hands.ji, s_.hands.fun}, {s_.readout.now.hour, s_.readout.now.minute});
    stopTestTimer();
    s_.quiz.qon = 1;
    s_.quiz.ques[s_.quiz.qno] = judgedMark(right);
    s_.quiz.atxt = right ? QStringLiteral("正かい，よくできました。")
                         : QStringLiteral("ざんねん，まちがいをたしかめよう。");
    if (!right) putKOTAE(hdc, false);
    showQUES(hdc);
    tend(hdc);
}

void KurunWindow::handleBques(TMessage&) {
    services().sound->beep();
    Hdc hdc(canvas());
    if (s_.quiz.test == 0) {
        s_.quiz.answer = 0;
        bques->setText(kAnswerCaption);
        s_.quiz.test = 1;
        s_.quiz.qno = -1;
        if (s_.modes.move == 1) stopLiveClock(hdc);
        if (s_.modes.rendo == 1) {
            s_.modes.rendo = 0;
            crendo->setChecked(false);
        }
        s_.quiz.ques.fill(0);
        shutudai2();
        s_.quiz.qmax = timeLimitTicks(s_.tb);
        advance(hdc);
    } else if (s_.quiz.answer == 1) {
        advance(hdc);
    } else {
        judge(hdc);
    }
}

void KurunWindow::handleBans(TMessage&) {
    if (s_.quiz.test != 0) {
        // The question runs a loop of its own: the test keeps ticking, and may even end, meanwhile.
        if (messageBox(QStringLiteral("テストをやめてもよろしいか。"), QStringLiteral("しつもん"),
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        s_.quiz.test = 0;
        bques->setText(kTestCaption);
        stopTestTimer();
        Hdc hdc(canvas());
        takeKOTAE(hdc);
        showQUES(hdc);
        clearLocks();
        return;
    }
    // No test: only the idle view; a running live clock keeps its timer and its locks.
    bques->setText(kTestCaption);
    Hdc hdc(canvas());
    showQUES(hdc);
}

void KurunWindow::testTick(Hdc& hdc) {
    // Only a question that waits for its answer blinks and runs out of time.
    if (s_.quiz.answer != 0 || s_.quiz.qno < 0 || s_.quiz.qno > 9) return;
    s_.quiz.qon = s_.quiz.qon == 1 ? 0 : 1;
    {
        const Selected<Brush> blink(
            hdc, Brush{s_.quiz.qon == 0 ? QColor(0, 0, 0) : QColor(255, 255, 0)});
        hdc.ellipse(layout::markRect(s_.quiz.qno));
    }
    if (s_.quiz.qmax == 0) return;
    ++s_.quiz.qtime;
    showQTIMER(hdc);
    if (s_.quiz.qtime >= s_.quiz.qmax) {
        services().sound->beep();
        stopTestTimer();
        s_.quiz.ques[s_.quiz.qno] = 1;
        s_.quiz.answer = 1;
        s_.quiz.qon = 1;
        bques->setText(kNextCaption);
        s_.quiz.atxt = QStringLiteral("時間切れ，ざんねんでした。");
        putKOTAE(hdc, true);
        showQUES(hdc);
        tend(hdc);
    }
}

void KurunWindow::tend(Hdc& hdc) {
    if (s_.quiz.qno != 9) return;
    const int score = scoreOf(s_.quiz.ques);
    s_.quiz.eb = offeredEndChoice(score);
    messageBox(score == 10 ? QStringLiteral("おめでとう，ぜんもんせいかいです。")
                           : QStringLiteral("正かいは，%1もんでした。").arg(score),
               QStringLiteral("テスト終り"), MB_OK);
    for (;;) {
        if (execDialog(std::make_unique<EndDLG>(this, QStringLiteral("ENDDLG"))) == IDCANCEL) {
            s_.quiz.test = 0;
            clearLocks();
            bques->setText(kTestCaption);
            takeKOTAE(hdc);
            showQUES(hdc);
            return;
        }
        // A record with no choice at all takes the one that was offered.
        s_.quiz.eb = withEndChoice(s_.quiz.eb, score);
        if (nothingToRetry(s_.quiz.eb, score)) {
            messageBox(QStringLiteral("まちがったもんだいは，ありません。"),
                       QStringLiteral("かくにん"), MB_OK | MB_ICONEXCLAMATION);
            s_.quiz.eb = newQuestionsInstead(s_.quiz.eb);
            continue;
        }
        break;
    }
    const EndChoice choice = endChoiceOf(s_.quiz.eb);
    s_.quiz.qno = restartMarks(choice, s_.quiz.ques);
    if (choice == EndChoice::New) shutudai2();
    takeKOTAE(hdc);
    s_.quiz.qtime = 0;
    s_.quiz.qon = 0;
    startTestTimer();
    s_.quiz.answer = 0;
    bques->setText(kAnswerCaption);
    shutudai();
    showQUES(hdc);
}
