// The test flow: start, judge, next, time limit, stop, score and retry.
#include "quiz/flow.h"

#include "app/KurunWindow.h"
#include "quiz/EndDLG.h"

namespace {

const QString kAnswerCaption = QStringLiteral("答え");
const QString kNextCaption = QStringLiteral("つぎ");
const QString kTestCaption = QStringLiteral("ﾃｽﾄ");

// Switches the live clock off before a test takes the timer and the hands.
void stopLiveClock(KurunWindow& w, Hdc& hdc) {
    w.stopLiveTimer();
    w.move = 0;
    if (w.byo) {
        w.byo->showROP2(hdc); // inverting again erases it
        w.byo.reset();
    }
    w.cmove->setChecked(false);
}

// Puts the next question that is still open, or ends the test when none is left.
void advance(KurunWindow& w, Hdc& hdc) {
    w.takeKOTAE(hdc);
    w.answer = 0;
    w.bques->setText(kAnswerCaption);
    const NextQuestion next = nextQuestion(w.qno, w.ques);
    w.qno = next.qno;
    if (next.end) {
        w.tend(hdc);
        return;
    }
    w.qon = 0;
    w.qtime = 0;
    w.startTestTimer();
    w.shutudai();
    w.showQUES(hdc);
}

void judge(KurunWindow& w, Hdc& hdc) {
    if (w.qno < 0 || w.qno > 9) return;
    w.answer = 1;
    w.bques->setText(kNextCaption);
    const KurunWindow::Mondai& q = w.toi[w.qno];
    const bool right = answerRight(q, {w.ji, w.fun}, {w.now.hour, w.now.minute});
    w.stopTestTimer();
    w.qon = 1;
    w.ques[w.qno] = judgedMark(right);
    w.kirokuJudged(false);
    w.atxt = right ? QStringLiteral("正かい，よくできました。")
                   : QStringLiteral("ざんねん，まちがいをたしかめよう。");
    if (!right) w.putKOTAE(hdc, false);
    w.showQUES(hdc);
    w.tend(hdc);
}

} // namespace

void KurunWindow::handleBques(TMessage&) {
    if (test == 0 && !kirokuStart()) return; // the child went back from the names
    services().sound->beep();
    Hdc hdc(canvas());
    if (test == 0) {
        answer = 0;
        bques->setText(kAnswerCaption);
        test = 1;
        qno = -1;
        if (move == 1) stopLiveClock(*this, hdc);
        if (rendo == 1) {
            rendo = 0;
            crendo->setChecked(false);
        }
        ques.fill(0);
        shutudai2();
        qmax = timeLimitTicks(tb);
        advance(*this, hdc);
    } else if (answer == 1) {
        advance(*this, hdc);
    } else {
        judge(*this, hdc);
    }
}

void KurunWindow::handleBans(TMessage&) {
    if (test != 0) {
        // The question runs a loop of its own: the test keeps ticking, and may even end, meanwhile.
        if (messageBox(QStringLiteral("テストをやめてもよろしいか。"), QStringLiteral("しつもん"),
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        test = 0;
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
    if (answer != 0 || qno < 0 || qno > 9) return;
    qon = qon == 1 ? 0 : 1;
    {
        const Selected<Brush> blink(hdc, Brush{qon == 0 ? QColor(0, 0, 0) : QColor(255, 255, 0)});
        hdc.ellipse(layout::markRect(qno));
    }
    if (qmax == 0) return;
    ++qtime;
    showQTIMER(hdc);
    if (qtime >= qmax) {
        services().sound->beep();
        stopTestTimer();
        ques[qno] = 1;
        kirokuJudged(true);
        answer = 1;
        qon = 1;
        bques->setText(kNextCaption);
        atxt = QStringLiteral("時間切れ，ざんねんでした。");
        putKOTAE(hdc, true);
        showQUES(hdc);
        tend(hdc);
    }
}

void KurunWindow::tend(Hdc& hdc) {
    if (qno != 9) return;
    const int score = scoreOf(ques);
    kirokuScore(score);
    eb = offeredEndChoice(score);
    messageBox(score == 10 ? QStringLiteral("おめでとう，ぜんもんせいかいです。")
                           : QStringLiteral("正かいは，%1もんでした。").arg(score),
               QStringLiteral("テスト終り"), MB_OK);
    for (;;) {
        if (execDialog(std::make_unique<EndDLG>(this, QStringLiteral("ENDDLG"))) == IDCANCEL) {
            test = 0;
            clearLocks();
            bques->setText(kTestCaption);
            takeKOTAE(hdc);
            showQUES(hdc);
            return;
        }
        // A record with no choice at all takes the one that was offered.
        eb = withEndChoice(eb, score);
        if (nothingToRetry(eb, score)) {
            messageBox(QStringLiteral("まちがったもんだいは，ありません。"),
                       QStringLiteral("かくにん"), MB_OK | MB_ICONEXCLAMATION);
            eb = newQuestionsInstead(eb);
            continue;
        }
        break;
    }
    const EndChoice choice = endChoiceOf(eb);
    kirokuRound(choice);
    qno = restartMarks(choice, ques);
    if (choice == EndChoice::New) shutudai2();
    takeKOTAE(hdc);
    qtime = 0;
    qon = 0;
    startTestTimer();
    answer = 0;
    bques->setText(kAnswerCaption);
    shutudai();
    showQUES(hdc);
}
