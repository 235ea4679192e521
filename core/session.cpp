// The session's moves: each applies the program's rules to the state it owns.
#include "core/session.h"

#include "core/barsteps.h"
#include "core/pointer.h"
#include "core/problems.h"
#include "core/wording.h"

namespace {
// The linked copy after a change of one side (the other side follows).
Changes copyAfterHands(State& s) {
    return copyHandsToDigits(s);
}
} // namespace

void Session::start(const dostime_t& now, const TrunsferBuffer& settings, bool readingShown) {
    const CourseSettings course = s_.course;
    s_ = State{};
    s_.course = course;
    s_.readout.now = now;
    s_.hands.ji = now.hour;
    s_.readout.sjist = endState(s_.hands.ji, 23);
    s_.hands.fun = now.minute;
    s_.readout.sfunst = endState(s_.hands.fun, 59);
    s_.hands.go = s_.readout.go2 = now.hour >= 12 ? Afternoon : Morning;
    ::clearLocks(s_.modes);
    s_.tb = settings;
    s_.tb.touroku = 0;
    s_.modes.yomi = readingShown;
    verdict_ = {};
}

void Session::setCourse(const CourseSettings& c) {
    if (c.level != s_.course.level) rightInARow_ = 0;
    s_.course = c;
    phrases_ = phrasesFor(c);
}

namespace {
// The hands' plate neither drawn nor asked: nothing there to switch.
bool platesGone(const CourseSettings& c) {
    return c.anyHalfOfDay && c.platesHidden;
}
} // namespace

// --- The face and the read-out ---

Press Session::press(int x, int y) {
    const PlateHit where = plateAt(x, y);
    if (where == PlateHit::Readout && s_.modes.mfix) return {};
    if (where != PlateHit::Readout && s_.modes.tfix) return {};
    Press p;
    if (where == PlateHit::Hands && platesGone(s_.course)) return {};
    if (where == PlateHit::Hands) {
        p.changed |= ::switchFacePlate(s_);
    } else if (where == PlateHit::Readout) {
        p.changed |= switchReadoutPlate(s_);
    } else if (onDial(x, y)) {
        p.dragStarted = true;
        s_.modes.bdown = true;
        const int w = minuteAtPointer(x, y);
        pressHands_ = s_.hands;
        // The minute already under the pointer: nothing moves, and nothing is copied.
        if (w == s_.hands.fun) return p;
        s_.hands.fun = static_cast<int16_t>(w);
        p.changed |= HandsMoved;
    }
    p.changed |= where == PlateHit::Readout ? copyDigitsToHands(s_) : copyAfterHands(s_);
    return p;
}

Changes Session::drag(int w) {
    // A drag held while the hands got locked (the live clock or a question switched on from
    // the keyboard) must not move them.
    if (!s_.modes.bdown || s_.modes.tfix) return 0;
    return turnMinuteHand(w);
}

bool Session::release() {
    if (!s_.modes.bdown) return false;
    s_.modes.bdown = false;
    return true;
}

Changes Session::pointHourAt(int x, int y) {
    if (s_.modes.tfix || !onDial(x, y)) return 0;
    return pointHourHand(s_.course.nearestNumeral ? nearestNumeralHour(x, y) : hourSectorAt(x, y));
}

Session::Hold Session::hold(int x, int y) {
    Hold h;
    if (s_.modes.tfix || !onDial(x, y)) return h;
    h.taken = true;
    if (s_.modes.bdown) {
        // A held mouse press: its drag ends and the hands go back to where the press found
        // them, so that the hold stands for the right click alone, as a held finger does.
        h.dragEnded = release();
        if (s_.hands != pressHands_) {
            s_.hands = pressHands_;
            h.changed |= HandsMoved | copyAfterHands(s_);
        }
    }
    h.changed |= pointHourAt(x, y);
    return h;
}

Changes Session::turnMinuteHand(int w) {
    return ::turnMinuteHand(s_, w);
}

Changes Session::pointHourHand(int sector) {
    return ::pointHourHand(s_, sector);
}

Changes Session::stepMinuteHand(int minutes) {
    if (s_.modes.tfix) return 0;
    return turnMinuteHand(((s_.hands.fun + minutes) % 60 + 60) % 60);
}

Changes Session::stepHourHand(int hours) {
    if (s_.modes.tfix) return 0;
    // Across 12 the half of the day changes, as a drag of the minute hand carries it.
    const int hour = ((s_.hands.ji + hours) % 24 + 24) % 24;
    Changes c = 0;
    if ((hour >= 12) != (s_.hands.ji >= 12)) c |= ::switchFacePlate(s_);
    return c | pointHourHand(hour % 12);
}

Changes Session::switchPlateByKey() {
    if (s_.modes.tfix || platesGone(s_.course)) return 0;
    return ::switchFacePlate(s_) | copyAfterHands(s_);
}

// --- The bars, the boxes and the buttons ---

Changes Session::hourBar(int position) {
    return hourBarAction(s_, position);
}

Changes Session::minuteBar(int position) {
    return minuteBarAction(s_, position);
}

Changes Session::set24(bool on) {
    return switch24(s_, on);
}

bool Session::link(bool on) {
    if (!on) {
        s_.modes.rendo = false;
        // The live clock locked the digits only for the linked mode.
        if (s_.modes.move) ::clearLocks(s_.modes, DigitsLock);
        return false;
    }
    s_.modes.rendo = linkAllowed(s_.modes.bfix, {s_.hands.ji, s_.hands.fun},
                                 {s_.readout.now.hour, s_.readout.now.minute});
    return s_.modes.rendo;
}

Changes Session::toDigits() {
    return transferToDigits(s_);
}

Changes Session::toHands() {
    return transferToHands(s_);
}

Changes Session::now(const dostime_t& t, bool hands, bool digits) {
    return nowToSides(s_, t, hands, digits);
}

// --- The live clock ---

bool Session::startLive(const dostime_t& t, Changes* changed) {
    if (s_.quiz.test) return false;
    s_.modes.move = true;
    s_.tnow = t;
    Changes c = handsToTime(s_, t) | SecondHand;
    ::setLocks(s_.modes, HandsLock);
    if (s_.modes.rendo) {
        ::setLocks(s_.modes, DigitsLock);
        c |= digitsToTime(s_, t);
    }
    if (changed) *changed = c;
    return true;
}

bool Session::stopLive() {
    if (!s_.modes.move) return false;
    s_.modes.move = false;
    ::clearLocks(s_.modes, HandsLock | DigitsLock);
    return true;
}

Changes Session::liveTick(const dostime_t& t) {
    if (!s_.modes.move) return 0;
    // The second hand shows the second read now, so that a late, merged or skipped tick
    // makes it jump, never drift.
    s_.tnow = t;
    Changes c = SecondHand;
    if (t.hour != s_.hands.ji || t.minute != s_.hands.fun) {
        c |= handsToTime(s_, t);
        if (s_.modes.rendo) c |= digitsToTime(s_, t);
    }
    return c;
}

// --- The test ---

TestStep Session::startTest(Random& random, const dostime_t& now) {
    TestStep step;
    TestRun& q = s_.quiz;
    q.answer = false;
    q.test = true;
    q.qno = -1;
    // The test takes the timer and the hands from the live clock, and the linked mode goes.
    if (s_.modes.move) {
        s_.modes.move = false;
        step.changed |= SecondHand;
    }
    s_.modes.rendo = false;
    q.ques.fill(0);
    q.toi = drawProblemSet(s_.tb, s_.course, random);
    q.qmax = timeLimitTicks(s_.tb);
    const TestStep next = advance(now);
    step.changed |= next.changed;
    step.put = next.put;
    step.ended = next.ended;
    step.timerOn = next.timerOn;
    step.stepUpOffered = next.stepUpOffered;
    return step;
}

TestStep Session::answer() {
    TestStep step;
    // A question is judged once, and only while its test runs.
    const TestRun& now = s_.quiz;
    if (!now.test || now.answer || now.qno < 0 || now.qno > 9) return step;
    const Changes c = judgeAnswer(s_);
    if (!c) return step;
    const TestRun& q = s_.quiz;
    verdict_ = {};
    verdict_.right = q.ques[q.qno] == judgedMark(true);
    verdict_.mistake =
        namedMistakeOf(q.toi[q.qno], {s_.hands.ji, s_.hands.fun},
                       {s_.readout.now.hour, s_.readout.now.minute}, s_.course.anyHalfOfDay);
    countAnswer(verdict_.right);
    step.judged = true;
    step.timerOff = true;
    step.changed = c | MarkBlink;
    if (c & RightTimeShown) {
        showRightAnswer(false);
        step.changed |= FaintHands;
    }
    step.ended = q.qno == 9;
    return withEnd(step);
}

TestStep Session::next(const dostime_t& now) {
    return advance(now);
}

void Session::countAnswer(bool right) {
    const Level l = s_.course.level;
    if (l != Level::WholeHours && l != Level::HalfHours) return;
    rightInARow_ = right ? rightInARow_ + 1 : 0;
}

TestStep Session::withEnd(TestStep step) const {
    const CourseSettings& c = s_.course;
    step.stepUpOffered =
        step.ended && c.level != Level::Units && c.stepUpRun > 0 && rightInARow_ >= c.stepUpRun;
    return step;
}

Changes Session::acceptStepUp() {
    rightInARow_ = 0;
    const Level next = nextLevel(s_.course.level);
    if (next == s_.course.level) return 0;
    s_.course.level = next;
    // The idle panel's readings follow the level (はん).
    return QuestionPanel;
}

TestStep Session::advance(const dostime_t& now) {
    TestStep step;
    step.changed = takeRightAnswer() | QuestionPanel;
    TestRun& q = s_.quiz;
    q.answer = false;
    const NextQuestion n = nextQuestion(q.qno, q.ques);
    q.qno = n.qno;
    if (n.end) {
        step.ended = q.qno == 9;
        return withEnd(step);
    }
    q.qon = false;
    q.qtime = 0;
    step.timerOn = true;
    return putPresent(step, now);
}

TestStep Session::putPresent(TestStep step, const dostime_t& now) {
    const Changes c = putQuestion(s_, phrases_, now);
    step.put = c != 0;
    step.changed |= c | QuestionPanel | TimeBar;
    return step;
}

TestStep Session::tick(bool* blinked) {
    TestStep step;
    if (blinked) *blinked = false;
    if (!s_.quiz.test) return step; // a tick that arrives after the test stopped
    const TestTick t = testTick(s_);
    if (blinked) *blinked = t.blinked;
    if (!t.blinked) return step;
    step.changed = MarkBlink | t.changed;
    if (t.changed & TimeUp) {
        verdict_ = {};
        verdict_.timedOut = true;
        countAnswer(false);
        step.judged = true;
        step.timerOff = true;
        showRightAnswer(true);
        step.changed |= FaintHands | QuestionPanel;
        step.ended = s_.quiz.qno == 9;
    }
    return withEnd(step);
}

Changes Session::stopTest() {
    s_.quiz.test = false;
    const Changes c = takeRightAnswer();
    ::clearLocks(s_.modes);
    return c | QuestionPanel | TimeBar | MarkBlink;
}

TestStep Session::continueTest(Random& random, const dostime_t& now) {
    TestStep step;
    const Changes c = chooseEnd(s_);
    if (c & NewQuestions) s_.quiz.toi = drawProblemSet(s_.tb, s_.course, random);
    step.changed = takeRightAnswer() | c;
    // Nothing left to ask (every answer was right and only the wrong ones were asked for):
    // nothing is put and no timer runs.
    if (s_.quiz.qno < 0 || s_.quiz.qno > 9) return step;
    step.timerOn = true;
    return putPresent(step, now);
}

void Session::showRightAnswer(bool timedOut) {
    TestRun& t = s_.quiz;
    if (t.qno < 0 || t.qno > 9) return;
    const Mondai& q = t.toi[t.qno];
    t.ktxt = answerText(q, phrases_, s_.course.anyHalfOfDay);
    const NamedMistake& m = verdict_.mistake;
    t.mtxt = timedOut ? QString() : mistakeLine(m.kind, m.inHands, s_.course.grade1Words);
    if (!handsJudged(kindOf(q))) return;
    const ClockTime target = targetTime(q);
    int hour = target.hour;
    // Without the half of the day the right hands lie on the child's half: no plate to mend.
    if (s_.course.anyHalfOfDay) hour = hour % 12 + (s_.hands.ji >= 12 ? 12 : 0);
    t.kji = static_cast<int16_t>(hour);
    t.kfun = static_cast<int16_t>(target.minute);
}

Changes Session::takeRightAnswer() {
    TestRun& t = s_.quiz;
    t.ktxt.clear();
    t.mtxt.clear();
    if (t.kji < 0) return 0;
    t.kji = -1;
    return FaintHands;
}
