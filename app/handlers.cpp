// The window's handlers: each reads its input, calls the session, and has the views follow.
// What needs a window besides (the timers, the beep, the boxes, the captions) is done here.
#include "app/KurunWindow.h"

#include "app/scaling.h"
#include "core/geometry.h"
#include "core/pointer.h"
#include "core/reading.h"
#include "dialogs/EndDLG.h"
#include "core/reading.h"
#include "core/texts.h"
#include "core/wording.h"
#include "views/FaceView.h"
#include "views/PanelView.h"

#include <QAction>
#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>

namespace {
// The captions a child meets, in the words the course asks for.
QString answerCaption(const State& s) {
    return s.course.grade1Words ? QStringLiteral("こたえ") : QStringLiteral("答え");
}
const QString kNextCaption = QStringLiteral("つぎ");
const QString kTestCaption = QStringLiteral("ﾃｽﾄ");

bool byEarQuestion(const State& s) {
    const TestRun& q = s.quiz;
    return q.test && q.qno >= 0 && q.qno < 10 && kindOf(q.toi[q.qno]) == QuestionKind::ByEar;
}
} // namespace

void KurunWindow::showCaptions() {
    const State& s = state();
    const bool kana = s.course.grade1Words;
    c24->setText(kana ? QStringLiteral("24じせい") : QStringLiteral("24時せい"));
    bnow->setText(kana ? QStringLiteral("←いま→") : QStringLiteral("←今→"));
    bend->setText(kana ? QStringLiteral("おわり") : QStringLiteral("終り"));
    bques->setText(!s.quiz.test ? kTestCaption : s.quiz.answer ? kNextCaption : answerCaption(s));
    fitCaptions();
}

void KurunWindow::fitCaptions() {
    // The two narrow buttons were drawn for two kanji; three kana are narrowed to fit them.
    // Without grade-1 words they take the client area's font as ever.
    for (QPushButton* b : {bques, bend}) {
        if (!b) continue;
        if (!state().course.grade1Words) {
            if (b->testAttribute(Qt::WA_SetFont)) b->setFont(QFont());
            continue;
        }
        QFont f = client_->font();
        const int need = QFontMetrics(f).horizontalAdvance(QStringLiteral("こたえ"));
        const int room = b->width() - qRound(6 * client_->scale());
        if (need > room && need > 0) f.setStretch(std::max(50, 100 * room / need));
        if (b->font() != f) b->setFont(f);
    }
}

bool KurunWindow::sayByEarQuestion() {
    if (!byEarQuestion(state())) return false;
    svc_.speech->say(byEarWords(state().quiz.toi[state().quiz.qno], state().course));
    return true;
}

// --- The face ---

void KurunWindow::WMLButtonDown(TMessage& msg) {
    const int x = msg.x;
    const int y = msg.y;
    yomiageAt(x, y); // the reading speaks; the press goes on as any press outside the face
    if (layout::kQuestionText.contains(x, y)) sayByEarQuestion();
    const bool dragging = state().modes.bdown;
    const Press p = session_.press(x, y);
    if (p.dragStarted) {
        // Qt's implicit grab stands for the capture: while the button is held, moves and the
        // release come to the client area wherever the pointer goes. A press that finds a
        // drag still on (its release was lost) keeps the cursor to go back to.
        if (!dragging) ocur = client_->cursor();
        if (auto hand = svc_.pictures->cursor(QStringLiteral("HAND"))) {
            cur = *hand;
            client_->setCursor(cur);
        }
    }
    noteChanges(p.changed);
    followState();
}

void KurunWindow::WMMouseMove(TMessage& msg) {
    if (!state().modes.bdown) pointYOMI(msg.x, msg.y);
    const Changes c = session_.drag(minuteAtPointer(msg.x, msg.y));
    if (!c) return;
    noteChanges(c);
    followState();
}

void KurunWindow::WMLButtonUp(TMessage&) {
    if (session_.release()) client_->setCursor(ocur);
}

void KurunWindow::WMRButtonDown(TMessage& msg) {
    const Changes c = session_.pointHourAt(msg.x, msg.y);
    noteChanges(c);
    followState();
}

bool KurunWindow::WMHold(TMessage& msg) {
    const Session::Hold h = session_.hold(msg.x, msg.y);
    if (!h.taken) return false;
    if (h.dragEnded) client_->setCursor(ocur);
    noteChanges(h.changed);
    followState();
    faceStop_->ring(QPoint(msg.x, msg.y));
    return true;
}

void KurunWindow::WMMouseWheel(TMessage& msg, int notches) {
    const int step = notches > 0 ? 1 : -1;
    if (onDial(msg.x, msg.y)) {
        // Notch by notch, as a drag passes every minute on its way.
        for (int i = 0; i < std::abs(notches); ++i) {
            const Changes c = session_.stepMinuteHand(step);
            noteChanges(c);
        }
        followState();
    } else if (layout::kHourBox.contains(msg.x, msg.y)) {
        sji->clickArrow(notches);
    } else if (layout::kMinuteBox.contains(msg.x, msg.y)) {
        sfun->clickArrow(notches);
    }
}

bool KurunWindow::faceKey(int key) {
    Changes c = 0;
    switch (key) {
    case Qt::Key_Right:
        c = session_.stepMinuteHand(1);
        break;
    case Qt::Key_Left:
        c = session_.stepMinuteHand(-1);
        break;
    case Qt::Key_PageUp:
        c = session_.stepMinuteHand(5);
        break;
    case Qt::Key_PageDown:
        c = session_.stepMinuteHand(-5);
        break;
    case Qt::Key_Up:
        c = session_.stepHourHand(1);
        break;
    case Qt::Key_Down:
        c = session_.stepHourHand(-1);
        break;
    case Qt::Key_Space: // as a click on the face's plate
        c = session_.switchPlateByKey();
        break;
    default:
        return false;
    }
    noteChanges(c);
    followState();
    return true;
}

void KurunWindow::buildFaceInput() {
    // Made after the last control, so that Tab reaches it after all of them. It covers the face
    // and its frame, and draws its focus mark just outside the frame.
    const QRect faceRect(0, 0, 382, 382);
    faceStop_ = new FocusStop(faceRect, client_);
    faceStop_->setProperty(kLayoutRectProperty, faceRect); // placed at the scale with the controls
    faceStop_->onKey = [this](int key) { return faceKey(key); };
    gestures_ = new PointerGestures(client_);
    gestures_->onHold = [this](TMessage& m) { return WMHold(m); };
    gestures_->onWheel = [this](TMessage& m, int notches) { WMMouseWheel(m, notches); };
}

// --- The bars and the 24-hour box ---

void KurunWindow::handleSji() {
    const Changes c = session_.hourBar(sji->position());
    noteChanges(c);
    followState();
}

void KurunWindow::handleSfun() {
    const Changes c = session_.minuteBar(sfun->position());
    noteChanges(c);
    followState();
}

void KurunWindow::handleC24() {
    // A third state would leave the display as it is.
    const Qt::CheckState checked = c24->checkState();
    Changes c = HourShown;
    if (checked != Qt::PartiallyChecked) c = session_.set24(checked == Qt::Checked);
    noteChanges(c);
    followState();
}

// --- The transfer buttons and the linked mode ---

void KurunWindow::handleBkurun() {
    const Changes c = session_.toDigits();
    noteChanges(c);
    followState();
}

void KurunWindow::handleBmoji() {
    const Changes c = session_.toHands();
    noteChanges(c);
    followState();
}

void KurunWindow::handleBnow() {
    const bool hands = ckurun->isChecked();
    const bool digits = cmoji->isChecked();
    if (!hands && !digits) return;
    const Changes c = session_.now(svc_.clock->timeOfDay(), hands, digits);
    noteChanges(c);
    followState();
}

void KurunWindow::handleCrendo() {
    switch (crendo->checkState()) {
    case Qt::Checked:
        // setChecked does not emit clicked, so removing the mark never comes back here.
        if (!session_.link(true)) crendo->setChecked(false);
        break;
    case Qt::Unchecked:
        session_.link(false);
        break;
    default:
        break;
    }
    followState();
}

// --- The live clock ---

void KurunWindow::handleCmove() {
    if (cmove->isChecked()) {
        Changes c = 0;
        if (!session_.startLive(svc_.clock->timeOfDay(), &c)) {
            cmove->setChecked(false);
            return;
        }
        startLiveTimer();
        noteChanges(c);
    } else {
        // Nothing to stop unless the live clock runs: the timer may be the test's.
        if (!session_.stopLive()) return;
        stopLiveTimer();
    }
    followState();
}

void KurunWindow::stopLiveClock() {
    stopLiveTimer();
    cmove->setChecked(false);
}

void KurunWindow::WMTimer(TMessage&) {
    // A box opened inside the live step runs a loop in which the next tick can arrive: that
    // tick leaves the clock to the step that is still running.
    if (state().modes.move && liveStep_ == 0) {
        ++liveStep_;
        const Changes c = session_.liveTick(svc_.clock->timeOfDay());
        noteChanges(c);
        --liveStep_;
        followState();
    }
    if (!state().quiz.test) return;
    bool blinked = false;
    const TestStep step = session_.tick(&blinked);
    if (!blinked) return;
    if (step.judged) {
        svc_.sound->beep();
        stopTestTimer();
        kirokuJudged(session_.verdict());
        bques->setText(kNextCaption);
        noteChanges(step.changed);
    }
    followState();
    if (step.ended) endOfRound(step.stepUpOffered);
}

// --- The test ---

void KurunWindow::handleBques() {
    const bool starting = !state().quiz.test;
    if (starting && !kirokuStart()) return; // the child went back from the names
    svc_.sound->beep();
    TestStep step;
    if (starting) {
        // A voice may have come (or gone) since the course was handed on.
        if (byEarChosen_) handCourse(chosenCourse());
        bques->setText(answerCaption(state()));
        if (state().modes.move) stopLiveClock();
        crendo->setChecked(false);
        step = session_.startTest(*svc_.random, svc_.clock->timeOfDay());
    } else if (state().quiz.answer) {
        step = session_.next(svc_.clock->timeOfDay());
    } else {
        step = session_.answer();
        if (!step.judged) return;
        kirokuJudged(session_.verdict());
        bques->setText(kNextCaption);
    }
    afterTestStep(step);
}

void KurunWindow::afterTestStep(const TestStep& step) {
    if (step.timerOff) stopTestTimer();
    if (!step.judged) bques->setText(answerCaption(state()));
    if (step.timerOn) startTestTimer();
    noteChanges(step.changed);
    if (step.put) kirokuPut();
    followState();
    if (step.put) sayByEarQuestion();
    if (step.ended) endOfRound(step.stepUpOffered);
}

void KurunWindow::handleBans() {
    if (state().quiz.test) {
        // The question runs a loop of its own: the test keeps ticking, and may even end, meanwhile.
        messageBox(state().course.grade1Words ? QStringLiteral("テストを やめる？")
                                              : QStringLiteral("テストをやめてもよろしいか。"),
                   QStringLiteral("しつもん"),
                   MB_YESNO | MB_ICONQUESTION, [this](int answer) {
                       if (answer != IDYES) return;
                       bques->setText(kTestCaption);
                       stopTestTimer();
                       noteChanges(session_.stopTest());
                       followState();
                   });
        return;
    }
    // No test: only the idle view; a running live clock keeps its timer and its locks.
    bques->setText(kTestCaption);
    followState();
}

void KurunWindow::endOfRound(bool stepUpOffered) {
    const int score = session_.score();
    kirokuScore(score);
    dialogEb_ = offeredEndChoice(score);
    session_.setEndChoice(dialogEb_);
    const bool kana = state().course.grade1Words;
    messageBox(scoreText(score, kana), scoreTitle(kana), MB_OK,
               [this, score, stepUpOffered](int) {
                   if (!stepUpOffered) {
                       askEndChoice(score);
                       return;
                   }
                   // The next level holds for this run; the teacher's save keeps it.
                   messageBox(QStringLiteral("つぎの レベルに すすむ？"), QStringLiteral("しつもん"),
                              MB_YESNO | MB_ICONQUESTION, [this, score](int answer) {
                                  if (answer == IDYES) session_.acceptStepUp();
                                  askEndChoice(score);
                              });
               });
}

void KurunWindow::askEndChoice(int score) {
    dialogEb_ = state().quiz.eb;
    execDialog(std::make_unique<EndDLG>(this, QStringLiteral("ENDDLG")), [this, score](int code) {
        session_.setEndChoice(dialogEb_);
        if (code == IDCANCEL) {
            bques->setText(kTestCaption);
            noteChanges(session_.stopTest());
            followState();
            return;
        }
        // A record with no choice at all takes the one that was offered.
        session_.setEndChoice(withEndChoice(state().quiz.eb, score));
        if (nothingToRetry(state().quiz.eb, score)) {
            messageBox(QStringLiteral("まちがったもんだいは，ありません。"),
                       QStringLiteral("かくにん"), MB_OK | MB_ICONEXCLAMATION,
                       [this, score](int) {
                           session_.setEndChoice(newQuestionsInstead(state().quiz.eb));
                           askEndChoice(score);
                       });
            return;
        }
        kirokuRound(endChoiceOf(state().quiz.eb));
        afterTestStep(session_.continueTest(*svc_.random, svc_.clock->timeOfDay()));
    });
}

// --- The time in words ---

bool KurunWindow::yomiageAt(int x, int y) {
    pointYOMI(x, y);
    const Speech& speech = *svc_.speech;
    if (!(state().quiz.test == 0 && state().modes.yomi && (speech.available() || speech.pending())))
        return false;
    const State& s = state();
    if (layout::kHandsReading.contains(x, y)) {
        svc_.speech->say(timeReading(s.hands.ji, s.hands.fun, readingStyle(s.course)));
        return true;
    }
    if (layout::kDigitsReading.contains(x, y)) {
        svc_.speech->say(timeReading(s.readout.now.hour, s.readout.now.minute,
                                     readingStyle(s.course, s.readout.go2 == Plate24)));
        return true;
    }
    return false;
}

void KurunWindow::pointYOMI(int x, int y) {
    const bool onReading =
        layout::kHandsReading.contains(x, y) || layout::kDigitsReading.contains(x, y);
    const bool idle = state().quiz.test == 0 && state().modes.yomi;
    // The speech service is started only once a child points at a reading it could speak.
    if (onReading && idle) svc_.speech->prepare();
    const bool over =
        onReading && idle && (svc_.speech->available() || svc_.speech->pending());
    if (over == overYomi_) return;
    overYomi_ = over;
    client_->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void KurunWindow::CMReadQuestions(TMessage&) {
    const bool on = !svc_.preferences->questionsRead();
    svc_.preferences->setQuestionsRead(on);
    if (readAction_) readAction_->setChecked(on);
    if (on) svc_.speech->prepare(); // the voice may take a while to come
}

void KurunWindow::CMMarksShaped(TMessage&) {
    svc_.preferences->setMarksShaped(!svc_.preferences->marksShaped());
    showMarksShaped();
}

void KurunWindow::showMarksShaped() {
    const bool on = svc_.preferences->marksShaped();
    if (shapesAction_) shapesAction_->setChecked(on);
    panel_->setMarksShaped(on);
    face_->setFaintStrong(on);
}

void KurunWindow::CMYomi(TMessage&) {
    session_.setReadingShown(!state().modes.yomi);
    svc_.preferences->setReadingShown(state().modes.yomi);
    if (yomiAction_) yomiAction_->setChecked(state().modes.yomi);
    followState();
}

void KurunWindow::CMYomiage(TMessage&) {
    if (sayByEarQuestion()) return;
    if (state().quiz.test == 0 && state().modes.yomi) svc_.speech->prepare();
    const Speech& speech = *svc_.speech;
    if (!(state().quiz.test == 0 && state().modes.yomi && (speech.available() || speech.pending())))
        return;
    const State& s = state();
    const QString hands = timeReading(s.hands.ji, s.hands.fun, readingStyle(s.course));
    const QString digits = timeReading(s.readout.now.hour, s.readout.now.minute,
                                       readingStyle(s.course, s.readout.go2 == Plate24));
    const Phrases& p = session_.phrases();
    if (hands == digits)
        svc_.speech->say(hands);
    else
        svc_.speech->say(p.kurun + QStringLiteral("は ") + hands + QStringLiteral("。") + p.moji +
                         QStringLiteral("は ") + digits + QStringLiteral("。"));
}
