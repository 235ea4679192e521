// The test flow: start, judge, next, time limit, stop, score and retry.
#include "quiz/flow.h"

#include "quiz/EndDLG.h"

#include <algorithm>

namespace {

const QString kAnswerCaption = QStringLiteral("答え");
const QString kNextCaption = QStringLiteral("つぎ");
const QString kTestCaption = QStringLiteral("ﾃｽﾄ");
constexpr int kTestTimer = 2;
constexpr int kTickMs = 250;

// Stops the test tick; a live-clock timer in tid is not the test's to stop.
void stopTestTimer(KurunWindow& w) {
    if (w.tid == kTestTimer) {
        w.timers().killTimer(kTestTimer);
        w.tid = 0;
    }
}

void startTestTimer(KurunWindow& w) {
    w.tid = static_cast<int16_t>(w.timers().setTimer(kTestTimer, kTickMs));
}

// Switches the live clock off before a test takes the timer and the hands.
void stopLiveClock(KurunWindow& w, Hdc& hdc) {
    if (w.tid != 0) w.timers().killTimer(w.tid);
    w.tid = 0;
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
    ++w.qno;
    if (w.qno > 9 || w.ques[w.qno] != 0) {
        // Questions answered right before a retry of the wrong ones are skipped.
        w.qno = std::min<int16_t>(w.qno, 9);
        while (w.qno < 9 && w.ques[w.qno] != 0)
            ++w.qno;
        if (w.ques[w.qno] != 0) {
            w.tend(hdc);
            return;
        }
    }
    w.qon = 0;
    w.qtime = 0;
    startTestTimer(w);
    w.shutudai();
    w.showQUES(hdc);
}

void judge(KurunWindow& w, Hdc& hdc) {
    if (w.qno < 0 || w.qno > 9) return;
    w.answer = 1;
    w.bques->setText(kNextCaption);
    const KurunWindow::Mondai& q = w.toi[w.qno];
    const bool right = answerRight(q, {w.ji, w.fun}, {w.now.hour, w.now.minute});
    stopTestTimer(w);
    w.qon = 1;
    if (right) {
        w.ques[w.qno] = 2;
        w.atxt = QStringLiteral("正かい，よくできました。");
    } else {
        w.ques[w.qno] = 1;
        w.atxt = QStringLiteral("ざんねん，まちがいをたしかめよう。");
        w.putKOTAE(hdc, false);
    }
    w.showQUES(hdc);
    w.tend(hdc);
}

} // namespace

int16_t timeLimitTicks(const KurunWindow::TrunsferBuffer& tb) {
    static constexpr int16_t ticks[6] = {0, 20, 40, 80, 120, 240};
    for (int s = 0; s < 6; ++s)
        if (tb.sec[s] == 1) return ticks[s];
    return 0;
}

bool handsJudged(int type) {
    return type != 0 && type != 3;
}
bool digitsJudged(int type) {
    return type != 1 && type != 4;
}

bool answerRight(const KurunWindow::Mondai& q, ClockTime hands, ClockTime digits) {
    const ClockTime target = targetTime(q);
    if (handsJudged(q.type) && hands != target) return false;
    if (digitsJudged(q.type) && digits != target) return false;
    return true;
}

int scoreOf(const std::array<int8_t, 10>& ques) {
    return static_cast<int>(std::count(ques.begin(), ques.end(), int8_t{2}));
}

void KurunWindow::handleBques(TMessage&) {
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
        stopTestTimer(*this);
        Hdc hdc(canvas());
        takeKOTAE(hdc);
        showQUES(hdc);
        tfix = mfix = bfix = 0;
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
    Brush brush;
    if (qon == 1) {
        qon = 0;
        brush = Brush{QColor(0, 0, 0)};
    } else {
        qon = 1;
        brush = Brush{QColor(255, 255, 0)};
    }
    const Brush old = hdc.selectBrush(brush);
    hdc.ellipse(445 + 19 * qno, 200, 461 + 19 * qno, 216);
    hdc.selectBrush(old);
    if (qmax == 0) return;
    ++qtime;
    showQTIMER(hdc);
    if (qtime >= qmax) {
        services().sound->beep();
        stopTestTimer(*this);
        ques[qno] = 1;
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
    const auto preselect = [this, score] {
        eb.rb[0] = eb.rb[1] = eb.rb[2] = 0;
        eb.rb[score == 10 ? 2 : 0] = 1;
    };
    preselect();
    messageBox(score == 10 ? QStringLiteral("おめでとう，ぜんもんせいかいです。")
                           : QStringLiteral("正かいは，%1もんでした。").arg(score),
               QStringLiteral("テスト終り"), MB_OK);
    for (;;) {
        if (execDialog(std::make_unique<EndDLG>(this, QStringLiteral("ENDDLG"))) == IDCANCEL) {
            test = 0;
            tfix = mfix = bfix = 0;
            bques->setText(kTestCaption);
            takeKOTAE(hdc);
            showQUES(hdc);
            return;
        }
        // A record with no choice at all takes the one that was offered.
        if (eb.rb[0] != 1 && eb.rb[1] != 1 && eb.rb[2] != 1) preselect();
        if (eb.rb[0] == 1 && score == 10) {
            messageBox(QStringLiteral("まちがったもんだいは，ありません。"),
                       QStringLiteral("かくにん"), MB_OK | MB_ICONEXCLAMATION);
            eb.rb[0] = 0;
            eb.rb[2] = 1;
            continue;
        }
        break;
    }
    if (eb.rb[0] == 1) {
        // Only the wrong questions again, under their own numbers.
        for (int8_t& m : ques)
            if (m == 1) m = 0;
        qno = static_cast<int16_t>(std::find(ques.begin(), ques.end(), int8_t{0}) - ques.begin());
    } else {
        qno = 0;
        ques.fill(0);
        if (eb.rb[1] != 1) shutudai2();
    }
    takeKOTAE(hdc);
    qtime = 0;
    qon = 0;
    startTestTimer(*this);
    answer = 0;
    bques->setText(kAnswerCaption);
    shutudai();
    showQUES(hdc);
}
