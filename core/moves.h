// The moves on the program's state (core/state.h), which the session applies: each changes the
// records as the program's rules say and returns what it changed.
#pragma once
#include "core/phrases.h"
#include "core/state.h"

// What a move changed. The views see it in the state themselves; the window takes from it the
// thumbs to put back and the pictures to confirm, the session what to do next.
enum Change : unsigned {
    HandsMoved = 1,       // the hands
    FacePlate = 2,        // the hands' plate alone
    HourShown = 4,        // the read-out's hour and its plate
    MinuteShown = 8,      // the read-out's minute
    HourThumb = 16,       // the hour bar's thumb must be put to the read-out's hour
    MinuteThumb = 32,     // the minute bar's thumb must be put to the read-out's minute
    QuestionPanel = 64,   // the question panel's texts
    RightTimeShown = 128, // the right time is to be shown: the answer was wrong
    TimeBar = 256,        // the time bar
    TimeUp = 512,         // the question ran out of time
    NewQuestions = 1024,  // a fresh set of questions is to be drawn
    SecondHand = 2048,    // the live clock's second hand moved, came or went
    MarkBlink = 4096,     // the present question's mark blinked
    FaintHands = 8192,    // the faint right-answer hands (and the plate's frame) came or went
};
using Changes = unsigned;
constexpr Changes kDigitsShown = HourShown | MinuteShown;
constexpr Changes kThumbs = HourThumb | MinuteThumb;

// The minute hand to minute `w` as a drag brings it there: the hour carried across 12 (and
// with it the half of the day), then the linked copy to the digits.
Changes turnMinuteHand(State& s, int w);
// The hour hand to hour sector 0-11 as a right click there, the half of the day kept; then
// the linked copy to the digits.
Changes pointHourHand(State& s, int sector);
// The hands' plate switched: twelve hours on or back, the hands lying the same way.
Changes switchFacePlate(State& s);
// The read-out's plate switched (nothing in the 24-hour display).
Changes switchReadoutPlate(State& s);

// The linked copies: the hands to the digits (rendo1) unless the digits are locked, the
// digits to the hands (rendo2) unless the hands are locked; nothing unless linked.
Changes copyHandsToDigits(State& s);
Changes copyDigitsToHands(State& s);

// "→": the hands' time to the digits; "←": the digits' time to the hands. Refused by the
// transfer buttons' lock and by the lock of the side that would change.
Changes transferToDigits(State& s);
Changes transferToHands(State& s);
// The hands, and the digits, put at the time of day `t` (←今→, the live clock).
Changes handsToTime(State& s, const dostime_t& t);
Changes digitsToTime(State& s, const dostime_t& t);
// "←今→" at time of day `t`, for the sides ticked (both when linked), each unless locked; a
// question counted from now takes `t` as its start.
Changes nowToSides(State& s, const dostime_t& t, bool hands, bool digits);

// One completed action on the hour bar, its thumb now at `position` (1-24), or on the minute
// bar (1-60): the hour wraps round, the minute wraps with a carry into the hour; then the
// linked copy to the hands. Locked digits put the thumb back.
Changes hourBarAction(State& s, int position);
Changes minuteBarAction(State& s, int position);
// The 24-hour box ticked (or not): the read-out's plate goes (or comes back).
Changes switch24(State& s, bool on);

// The locks (tfix, mfix, bfix) set or cleared, as a set of these.
enum Lock : unsigned { HandsLock = 1, DigitsLock = 2, ButtonsLock = 4, AllLocks = 7 };
void setLocks(Modes& m, unsigned which);
void clearLocks(Modes& m, unsigned which = AllLocks);

// Puts question qno on the side that shows its time, locking that side and the buttons (a
// question by ear locks the digits and the buttons, the hands are set); the other locks come
// off. Nothing when no question 0-9 is on.
Changes putQuestion(State& s, const Phrases& p);
// The same at time of day `now`: a question counted from now takes `now` as its base first.
Changes putQuestion(State& s, const Phrases& p, const dostime_t& now);
// Judges the present question against the hands and the digits: its mark and the verdict.
Changes judgeAnswer(State& s);
// One test tick of 250 ms: the present question's mark blinks (`lit`: drawn lit) and its time
// runs; at the limit it is marked wrong and judged out of time. Nothing once judged.
struct TestTick {
    bool blinked = false;
    bool lit = false;
    Changes changed = 0;
};
TestTick testTick(State& s);
// The end-of-test dialog closed with a choice: the marks as the choice says, and the first
// question to put.
Changes chooseEnd(State& s);
