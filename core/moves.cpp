// The moves on the window's state.
#include "core/moves.h"

#include "core/barsteps.h"
#include "core/pointer.h"
#include "core/rules.h"
#include "core/texts.h"
#include "core/wording.h"

namespace {
// The read-out's hour, its plate (when shown) agreeing.
void setReadoutHour(ReadOut& r, int hour) {
    r.now.hour = static_cast<uint8_t>(hour);
    // In the 24-hour display go2 holds Plate24 in place of a half of the day, so it must survive a
    // change of hour.
    if (r.go2 != Plate24) r.go2 = halfOfDay(hour);
}

// The hands' time to the digits, their plate (when shown) taking the hands'.
Changes digitsFromHands(State& s) {
    ReadOut& r = s.readout;
    // The half comes from the hands' own go, which the moves of the hands keep in step with ji.
    if (r.go2 != Plate24) r.go2 = s.hands.go;
    r.now.hour = static_cast<uint8_t>(s.hands.ji);
    r.now.minute = static_cast<uint8_t>(s.hands.fun);
    return kDigitsShown | kThumbs;
}
} // namespace

Changes copyHandsToDigits(State& s) {
    // A refused copy returns 0, so a caller can OR the result into its own changes without asking
    // whether the sides are linked.
    if (s.modes.mfix || !s.modes.rendo) return 0;
    return digitsFromHands(s);
}

Changes copyDigitsToHands(State& s) {
    if (s.modes.tfix || !s.modes.rendo) return 0;
    // The read-out's mark, when shown, always agrees with its hour: every move that sets the
    // hour keeps it so.
    return handsToTime(s, s.readout.now);
}

Changes turnMinuteHand(State& s, int w) {
    HandsTime& h = s.hands;
    if (w == h.fun) return 0;
    // The crossing is worked out from the old minute, so this must come before h.fun is
    // overwritten. From 11:58 to minute 2 the hour becomes 12 and the half flips to Afternoon.
    const TwelveCrossing c = crossTwelve(h.ji, h.fun, w);
    h.ji = static_cast<int16_t>(c.hour);
    h.fun = static_cast<int16_t>(w);
    if (c.flip) h.go = h.go == Morning ? Afternoon : Morning;
    return HandsMoved | copyHandsToDigits(s);
}

Changes pointHourHand(State& s, int sector) {
    HandsTime& h = s.hands;
    // The sector knows no half of the day, so the present plate supplies it: sector 3 means 15 in
    // the afternoon and 3 otherwise. The minute stays as it is.
    const int hour = h.go == Afternoon ? sector + 12 : sector;
    if (hour == h.ji) return 0;
    h.ji = static_cast<int16_t>(hour);
    return HandsMoved | copyHandsToDigits(s);
}

Changes switchFacePlate(State& s) {
    HandsTime& h = s.hands;
    // Twelve hours apart the hour hand lies the same way: only the plate changes.
    if (h.ji < 12) {
        // Plate and hour change together, so that ji below 12 keeps meaning Morning: 9 becomes 21
        // with Afternoon, and 21 goes back to 9.
        h.go = Afternoon;
        h.ji = static_cast<int16_t>(h.ji + 12);
    } else {
        h.go = Morning;
        h.ji = static_cast<int16_t>(h.ji - 12);
    }
    return FacePlate;
}

Changes switchReadoutPlate(State& s) {
    ReadOut& r = s.readout;
    if (r.go2 == Plate24) return 0;
    if (r.now.hour < 12) {
        r.go2 = Afternoon;
        r.now.hour = static_cast<uint8_t>(r.now.hour + 12);
    } else {
        r.go2 = Morning;
        r.now.hour = static_cast<uint8_t>(r.now.hour - 12);
    }
    // The hour bar covers all 24 hours, so a step of twelve hours also moves its thumb.
    return HourShown | HourThumb;
}

Changes transferToDigits(State& s) {
    // Unlike the linked copy this does not ask for rendo: a transfer works on unlinked sides too.
    if (s.modes.bfix || s.modes.mfix) return 0;
    return digitsFromHands(s);
}

Changes transferToHands(State& s) {
    if (s.modes.bfix || s.modes.tfix) return 0;
    return handsToTime(s, s.readout.now);
}

Changes handsToTime(State& s, const dostime_t& t) {
    s.hands.ji = t.hour;
    // Derived from the hour stored just above, so the order of these two lines matters.
    s.hands.go = halfOfDay(s.hands.ji);
    s.hands.fun = t.minute;
    return HandsMoved;
}

Changes digitsToTime(State& s, const dostime_t& t) {
    ReadOut& r = s.readout;
    setReadoutHour(r, t.hour);
    r.now.minute = t.minute;
    return kDigitsShown | kThumbs;
}

Changes nowToSides(State& s, const dostime_t& t, bool hands, bool digits) {
    // This test comes before the widening for linked sides: with neither side ticked nothing
    // happens, linked or not, and tnow keeps its value.
    if (!hands && !digits) return 0;
    if (s.modes.rendo) hands = digits = true;
    s.tnow = t;
    // A question counted from now counts from the last press, whatever the locks say.
    TestRun& q = s.quiz;
    if (q.test && q.qno >= 0 && q.qno < static_cast<int>(q.toi.size()) &&
        kindOf(q.toi[q.qno]) == QuestionKind::OffsetFromNow) {
        q.toi[q.qno].qh = t.hour;
        q.toi[q.qno].qm = t.minute;
    }
    Changes c = 0;
    // Each lock holds back its own side alone. With both locked the result is 0, though tnow and
    // perhaps the question's base have already been set to `t`.
    if (hands && !s.modes.tfix) c |= handsToTime(s, t);
    if (digits && !s.modes.mfix) c |= digitsToTime(s, t);
    return c;
}

Changes hourBarAction(State& s, int position) {
    ReadOut& r = s.readout;
    // The hour is left alone, and the thumb the user has just moved is sent back to it.
    if (s.modes.mfix) return HourThumb;
    // Another operation may have changed the hour since this bar was last used.
    r.sjist = endState(r.now.hour, 23);
    const BarStep b = stepHourBar(position, r.sjist);
    r.sjist = b.state;
    setReadoutHour(r, b.value);
    // The thumb is put back only when the step carried. The copy to the hands comes after the new
    // hour is stored, because it reads the read-out.
    return HourShown | (b.carry != 0 ? Changes{HourThumb} : 0) | copyDigitsToHands(s);
}

Changes minuteBarAction(State& s, int position) {
    ReadOut& r = s.readout;
    if (s.modes.mfix) return MinuteThumb;
    r.sfunst = endState(r.now.minute, 59);
    r.sjist = endState(r.now.hour, 23);
    const BarStep b = stepMinuteBar(position, r.sfunst);
    Changes c = MinuteShown;
    // A carry changes the hour as well, so the hour bar's state is taken again from the new hour
    // and both thumbs are put back. Without a carry the hour and its bar are left as they were.
    if (b.carry != 0) {
        setReadoutHour(r, carryHour(r.now.hour, b.carry));
        r.sjist = endState(r.now.hour, 23);
        c |= HourShown | kThumbs;
    }
    r.sfunst = b.state;
    r.now.minute = static_cast<uint8_t>(b.value);
    // The copy has to come last: it hands over hour and minute together, and both are final only
    // here.
    return c | copyDigitsToHands(s);
}

Changes switch24(State& s, bool on) {
    // Plate24 has overwritten the half of the day, so on the way back it is found again from the
    // hour, which is kept as 0-23 in both displays.
    s.readout.go2 = on ? Plate24 : halfOfDay(s.readout.now.hour);
    return HourShown;
}

void setLocks(Modes& m, unsigned which) {
    // Each bit is tested by itself, and a lock not named in `which` keeps its value.
    if (which & HandsLock) m.tfix = true;
    if (which & DigitsLock) m.mfix = true;
    if (which & ButtonsLock) m.bfix = true;
}

void clearLocks(Modes& m, unsigned which) {
    if (which & HandsLock) m.tfix = false;
    if (which & DigitsLock) m.mfix = false;
    if (which & ButtonsLock) m.bfix = false;
}

Changes putQuestion(State& s, const Phrases& p) {
    // The locks of the question before come off ahead of the range check, so they are cleared even
    // when no question is on and 0 is returned.
    clearLocks(s.modes);
    TestRun& t = s.quiz;
    if (t.qno < 0 || t.qno > 9) return 0;
    Mondai& q = t.toi[t.qno];
    // `q` refers to the stored question, so the sign stays with it for the judging. It is applied
    // before the sentence is made from the same record.
    applyOffsetSign(q);
    t.qtxt = questionText(t.qno, q, p, s.course.anyHalfOfDay);
    switch (kindOf(q)) {
    case QuestionKind::HandsGiven:
    case QuestionKind::OffsetFromHands:
        // The hands get the given time, not the right answer: for an offset question the child
        // still has to add dh:dm. They are set without the linked copy, and the buttons' lock
        // stops a transfer from carrying the given time over to the digits.
        s.hands.ji = q.qh;
        s.hands.fun = q.qm;
        s.hands.go = halfOfDay(s.hands.ji);
        setLocks(s.modes, HandsLock | ButtonsLock);
        return QuestionPanel | HandsMoved;
    case QuestionKind::DigitsGiven:
    case QuestionKind::OffsetFromDigits:
        setReadoutHour(s.readout, q.qh);
        s.readout.now.minute = static_cast<uint8_t>(q.qm);
        setLocks(s.modes, DigitsLock | ButtonsLock);
        return QuestionPanel | kDigitsShown | kThumbs;
    case QuestionKind::ByEar:
        // The child sets the hands to what is heard; the digits may not help.
        setLocks(s.modes, DigitsLock | ButtonsLock);
        return QuestionPanel;
    case QuestionKind::WordsGiven:
    case QuestionKind::OffsetFromNow:
        break;
    }
    return QuestionPanel; // the child sets both sides from scratch
}

Changes putQuestion(State& s, const Phrases& p, const dostime_t& now) {
    TestRun& t = s.quiz;
    // A question counted from now counts from the time it is put (←今→ may set it again).
    if (t.qno >= 0 && t.qno <= 9 && kindOf(t.toi[t.qno]) == QuestionKind::OffsetFromNow) {
        t.toi[t.qno].qh = now.hour;
        t.toi[t.qno].qm = now.minute;
    }
    // The base is stored first because the sentence is made from the question as it stands at this
    // call.
    return putQuestion(s, p);
}

Changes judgeAnswer(State& s) {
    TestRun& t = s.quiz;
    if (t.qno < 0 || t.qno > 9) return 0;
    // From here on testTick returns at once, so the time stops and the mark no longer blinks.
    t.answer = true;
    const bool right =
        answerRight(t.toi[t.qno], {s.hands.ji, s.hands.fun},
                    {s.readout.now.hour, s.readout.now.minute}, s.course.anyHalfOfDay);
    // The last tick may have left the mark unlit; a judged one stays lit.
    t.qon = true;
    t.ques[t.qno] = judgedMark(right);
    t.atxt = verdictText(right, s.course.grade1Words);
    return QuestionPanel | (right ? 0 : Changes{RightTimeShown});
}

TestTick testTick(State& s) {
    TestRun& t = s.quiz;
    // Only a question that waits for its answer blinks and runs out of time.
    if (t.answer || t.qno < 0 || t.qno > 9) return {};
    t.qon = !t.qon;
    TestTick tick{true, t.qon, 0};
    // A limit of 0 means none: the mark goes on blinking, but no time is counted.
    if (t.qmax == 0) return tick;
    ++t.qtime;
    tick.changed = TimeBar;
    // The count goes up before the test, so a limit of 20 ticks ends on the 20th, after 5 seconds.
    if (t.qtime >= t.qmax) {
        // Running out of time counts as wrong without a look at the hands or the digits, even if
        // they already show the right time.
        t.ques[t.qno] = 1;
        t.answer = true;
        t.qon = true;
        t.atxt = timeUpText(s.course.grade1Words);
        tick.changed |= TimeUp | RightTimeShown | QuestionPanel;
    }
    return tick;
}

Changes chooseEnd(State& s) {
    TestRun& t = s.quiz;
    const EndChoice choice = endChoiceOf(t.eb);
    t.qno = restartMarks(choice, t.ques);
    t.qtime = 0;
    t.qon = false;
    // With the answer open and qtime back at 0, testTick runs again for the question now in qno.
    t.answer = false;
    // The new questions are not drawn here; the flag asks the caller to do it, and toi holds the
    // old ones until then.
    return QuestionPanel | (choice == EndChoice::New ? Changes{NewQuestions} : 0);
}
