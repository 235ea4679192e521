// The test flow: start, judge, next, time limit, stop, score and retry.
#include "core/rules.h"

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
    const Changes c = judgeAnswer(s_);
    if (!c) return;
    kirokuJudged(false);
    bques->setText(kNextCaption);
    stopTestTimer();
    if (c & RightTimeShown) putKOTAE(hdc, false);
    showQUES(hdc);
    tend(hdc);
}

void KurunWindow::handleBques() {
    if (!s_.quiz.test && !kirokuStart()) return; // the child went back from the names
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

void KurunWindow::handleBans() {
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
    const TestTick t = ::testTick(s_);
    if (!t.blinked) return;
    {
        const Selected<Brush> blink(hdc, Brush{t.lit ? QColor(255, 255, 0) : QColor(0, 0, 0)});
        hdc.ellipse(layout::markRect(s_.quiz.qno));
    }
    if (t.changed & TimeBar) showQTIMER(hdc);
    if (t.changed & TimeUp) {
        services().sound->beep();
        stopTestTimer();
        kirokuJudged(true);
        bques->setText(kNextCaption);
        putKOTAE(hdc, true);
        showQUES(hdc);
        tend(hdc);
    }
}

void KurunWindow::tend(Hdc& hdc) {
    if (s_.quiz.qno != 9) return;
    const int score = scoreOf(s_.quiz.ques);
    kirokuScore(score);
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
    kirokuRound(endChoiceOf(s_.quiz.eb));
    const Changes c = chooseEnd(s_);
    if (c & NewQuestions) shutudai2();
    takeKOTAE(hdc);
    startTestTimer();
    bques->setText(kAnswerCaption);
    shutudai();
    showQUES(hdc);
}
