// The session: the one owner and writer of the program's state. Every change, from a drag of
// the minute hand to the start of a test and its tick, is one of its moves; each says what it
// changed, so that the views repaint just that. What needs a window (timers, boxes, dialogs,
// the beep, the controls' captions) stays with the window, which asks the session what to do.
#pragma once
#include "core/mistakes.h"
#include "core/moves.h"
#include "core/phrases.h"
#include "core/rules.h"
#include "core/state.h"

class Random;

// The verdict of the present question, worked out once when it is judged (or runs out of
// time) and handed on to the panel, the marks and the record.
struct Verdict {
    bool right = false;
    bool timedOut = false;
    NamedMistake mistake; // none after a time-out: the child is told none
};

// What a left press on the client area did.
struct Press {
    Changes changed = 0;
    bool dragStarted = false; // the press took the minute hand: the drag cursor goes on
};

// What a test step leaves the window to do besides repainting.
struct TestStep {
    Changes changed = 0;
    bool put = false;      // a question was put (the record notes when)
    bool judged = false;   // the present question was judged (its verdict is in verdict())
    bool ended = false;    // question 10 is judged: the score box and the end dialog follow
    bool timerOn = false;  // the test's timer must run (a question waits for its answer)
    bool timerOff = false; // the test's timer must stop
    // TODO(core): set by the step-up run at the end of a round; never set yet.
    bool stepUpOffered = false; // the round's end offers the next level
};

class Session {
public:
    Session() = default;

    const State& state() const { return s_; }
    // Test only: the state as a test sets it up before it drives the program.
    State& stateForTests() { return s_; }
    const Verdict& verdict() const { return verdict_; }
    const Phrases& phrases() const { return phrases_; }

    // The start: both clocks at the time of day, the settings read, nothing running.
    void start(const dostime_t& now, const TrunsferBuffer& settings, bool readingShown);
    // The settings as the teacher's dialog left them (the save choice among them).
    void setSettings(const TrunsferBuffer& tb) { s_.tb = tb; }
    // The choices of the second settings file.
    void setCourse(const CourseSettings& c) { s_.course = c; }
    // The end-of-test dialog's choice.
    void setEndChoice(const EndBuffer& eb) { s_.quiz.eb = eb; }
    void setReadingShown(bool on) { s_.modes.yomi = on; }
    // TODO(core): the step up's real run; minimal stand-ins meanwhile.
    // The offered step up taken: the next level for this run (saved only with the settings).
    void acceptStepUp() { s_.course.level = nextLevel(s_.course.level); }
    // Another child answers: the run of right answers starts again.
    void resetStepUpRun() {}

    // --- The face and the read-out ---
    // A left press at layout pixel (x, y): a plate switched, or the minute hand taken on the
    // dial; then the linked copy the press's side calls for.
    Press press(int x, int y);
    // The dragged minute hand to minute `w`; nothing unless a drag runs on unlocked hands.
    Changes drag(int w);
    // The drag ends; returns whether one was on.
    bool release();
    // A right click (or a hold) at (x, y): the hour hand to the sector there.
    Changes pointHourAt(int x, int y);
    // A held press at (x, y) on the dial: a drag it started ends with the hands put back to
    // where the press found them, then the hold acts as a right click. `taken` false: not
    // on the dial, or the hands are locked.
    struct Hold {
        bool taken = false;
        bool dragEnded = false;
        Changes changed = 0;
    };
    Hold hold(int x, int y);
    // The keys of the face: the minute hand `minutes` on, the hour hand `hours` sectors on, the
    // plate switched (Space); each unless the hands are locked.
    Changes stepMinuteHand(int minutes);
    Changes stepHourHand(int hours);
    Changes switchPlateByKey();
    // The moves the hands' keys and drags share.
    Changes turnMinuteHand(int w);
    Changes pointHourHand(int sector);

    // --- The bars, the boxes and the buttons ---
    Changes hourBar(int position);
    Changes minuteBar(int position);
    Changes set24(bool on);
    // The linked mode asked on; returns whether it is on now.
    bool link(bool on);
    Changes toDigits();
    Changes toHands();
    Changes now(const dostime_t& t, bool hands, bool digits);

    // --- The live clock ---
    // Asked on at time of day `t`: the hands (and, when linked, the digits) go there and lock.
    // Refused (false) while a test runs.
    bool startLive(const dostime_t& t, Changes* changed);
    // Switched off; returns whether it was running.
    bool stopLive();
    // The second's tick at `t`: the second hand, and the hands when the minute changed.
    Changes liveTick(const dostime_t& t);

    // --- The test ---
    // ﾃｽﾄ: a fresh set of ten questions from the settings and the first one put.
    TestStep startTest(Random& random);
    // 答え: the present question judged, or つぎ: the next open one put (or the end).
    TestStep answer();
    TestStep next();
    // The test's 250 ms tick: the blink, the time bar, the time-out.
    TestStep tick(bool* blinked = nullptr);
    // やめ answered yes, or the end dialog cancelled: the test stops and every lock comes off.
    Changes stopTest();
    // The end dialog's choice taken: the marks as it says, fresh questions when it asks for
    // them, and the first question to put.
    TestStep continueTest(Random& random);
    // The score of the finished round.
    int score() const { return scoreOf(s_.quiz.ques); }

private:
    TestStep advance();
    TestStep putPresent(TestStep step);
    void showRightAnswer(bool timedOut);
    Changes takeRightAnswer();

    State s_;
    Verdict verdict_;
    Phrases phrases_;
    HandsTime pressHands_{}; // the hands before the left press that started the present drag
};
