// The checks the runner makes after every event.
#include "tests/support/EventRunner.h"

#include "core/barsteps.h"
#include "core/placement.h"
#include "core/rules.h"
#include "core/settingsfile.h"

#include <algorithm>
#include <cstring>

namespace randomevents {
namespace {

// The state as text for a failure report; check's fail lambda appends it to the reason. It must
// work on a window whose state is already broken, so it reads nothing that depends on a valid
// value without testing it first.
QString stateOf(const KurunWindow& k) {
    QString s = QStringLiteral("hands %1:%2 go=%3  digits %4:%5 go2=%6  bars %7/%8  ")
                    .arg(k.state().hands.ji)
                    .arg(k.state().hands.fun, 2, 10, QChar('0'))
                    .arg(k.state().hands.go)
                    .arg(k.state().readout.now.hour)
                    .arg(k.state().readout.now.minute, 2, 10, QChar('0'))
                    .arg(k.state().readout.go2)
                    .arg(k.sji->value())
                    .arg(k.sfun->value());
    s += QStringLiteral("move=%1 rendo=%2 test=%3 answer=%4 tfix=%5 mfix=%6 bfix=%7 bdown=%8 "
                        "tid=%9")
             .arg(k.state().modes.move)
             .arg(k.state().modes.rendo)
             .arg(k.state().quiz.test)
             .arg(k.state().quiz.answer)
             .arg(k.state().modes.tfix)
             .arg(k.state().modes.mfix)
             .arg(k.state().modes.bfix)
             .arg(k.state().modes.bdown)
             .arg(k.tid());
    // The cast lets a const window reach timers(); only the count of running timers is read.
    s += QStringLiteral(" timers running %1  boxes じどう=%2 れんどう=%3 24時せい=%4")
             .arg(const_cast<KurunWindow&>(k).timers().runningCount())
             .arg(k.cmove->isChecked())
             .arg(k.crendo->isChecked())
             .arg(k.c24->isChecked());
    if (k.state().quiz.test) {
        QString marks;
        for (int8_t m : k.state().quiz.ques)
            marks += QString::number(m);
        // qno is tested before it indexes toi, because the failure being reported may be that very
        // qno: 10 prints type=-1 instead of reading past the ten questions.
        s += QStringLiteral("  qno=%1 type=%2 marks %3 qon=%4 qtime=%5/%6 caption %7")
                 .arg(k.state().quiz.qno)
                 .arg(k.state().quiz.qno >= 0 && k.state().quiz.qno < 10
                          ? k.state().quiz.toi[k.state().quiz.qno].type
                          : -1)
                 .arg(marks)
                 .arg(k.state().quiz.qon)
                 .arg(k.state().quiz.qtime)
                 .arg(k.state().quiz.qmax)
                 .arg(k.bques->text());
    }
    return s;
}

// Equal pixels, compared a line at a time; `where` gets the box of the differences.
bool samePicture(const QImage& a, const QImage& b, int* count, QRect* where) {
    *count = 0;
    // Pictures of unlike size have no common pixels to count: count becomes -1 and `where` is left
    // as the caller made it, so the report shows -1 pixels and an empty box.
    if (a.size() != b.size()) {
        *count = -1;
        return false;
    }
    // The quick way for the usual case of no difference. It needs the same format on both sides,
    // since equal colours have other bytes in another format, and 32 bits a pixel, since the
    // length of a line is reckoned as width * 4.
    if (a.format() == b.format() && a.depth() == 32) {
        const size_t bytes = static_cast<size_t>(a.width()) * 4;
        bool same = true;
        for (int y = 0; y < a.height() && same; ++y)
            same = std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) == 0;
        // Unequal bytes do not settle it: a format may have a byte that is no part of the colour.
        // Only the slow count below can call the pictures different.
        if (same) return true;
    }
    *count = differingPixels(a, b, where);
    return *count == 0;
}

} // namespace

// The window's invariants and its mode table.
std::optional<Failure> Runner::check(bool withCanvas) {
    // The first broken rule ends the check, and later rules lean on earlier ones: flags are proved
    // 0 or 1 before they are compared with bools, and qno is proved in range before it is an
    // index. linkedTogether_ and wasLinked_ carry over from one call to the next, so a skipped
    // event could hide a change of mode from them.
    KurunWindow& k = win();
    const auto fail = [&](const char* id, const QString& why) {
        return Failure{QString::fromUtf8(id), why + QStringLiteral("\n      ") + stateOf(k)};
    };
    // Exactly 0 or 1, not just zero or nonzero: the lock rules below compare these fields with
    // bools, where a 2 would count as set and still be unequal to true.
    const auto flag = [](int16_t v) { return v == 0 || v == 1; };
    if (!flag(k.state().modes.move) || !flag(k.state().modes.rendo) || !flag(k.state().quiz.test) ||
        !flag(k.state().quiz.answer) || !flag(k.state().modes.tfix) ||
        !flag(k.state().modes.mfix) || !flag(k.state().modes.bfix) ||
        !flag(k.state().modes.bdown) || !flag(k.state().quiz.qon))
        return fail("flags", QStringLiteral("a flag holds neither 0 nor 1"));
    if (k.state().hands.ji < 0 || k.state().hands.ji > 23 || k.state().hands.fun < 0 ||
        k.state().hands.fun > 59)
        return fail("hands' time", QStringLiteral("the hands' time is out of range"));
    // The fields are unsigned, so only the upper ends need a test: an hour stepped down from 0
    // without wrapping to 23 would be 255 and fail here.
    if (k.state().readout.now.hour > 23 || k.state().readout.now.minute > 59)
        return fail("digital time", QStringLiteral("the digital time is out of range"));
    // go is stored beside ji though it follows from it, so code that sets the hour must set both.
    // QuizWorld::setHands does so: 11 goes with Morning, 12 with Afternoon.
    if (k.state().hands.go != halfOfDay(k.state().hands.ji))
        return fail("go", QStringLiteral("go does not match ji"));
    if (k.state().readout.go2 < 0 || k.state().readout.go2 > 2)
        return fail("go2", QStringLiteral("go2 is out of range"));
    if ((k.state().readout.go2 == 0) != k.c24->isChecked())
        return fail("go2", QStringLiteral("go2 is 0 exactly when 24時せい is checked"));
    // 0 stands for the 24-hour read-out and has no half of the day to compare; 1 and 2 must follow
    // the read-out's own hour, not that of the hands.
    if (k.state().readout.go2 != 0 &&
        k.state().readout.go2 != halfOfDay(k.state().readout.now.hour))
        return fail("go2", QStringLiteral("the read-out's mark does not match its hour"));

    // Live clock.
    if (k.cmove->isChecked() != (k.state().modes.move == 1))
        return fail("live clock", QStringLiteral("じどう is checked exactly while move is 1"));
    if (k.state().modes.move) {
        // The live clock ticks once a second on timer 1. Where the run has no timers, tid stays 0
        // and this part is passed over.
        if (timersAvailable_ &&
            (k.tid() != 1 || !k.timers().isRunning(1) || k.timers().interval(1) != 1000))
        return fail("live clock", QStringLiteral("the live clock runs without timer 1"));
        if (k.state().modes.tfix != 1 || k.state().modes.bfix != 0)
            return fail("live clock", QStringLiteral("the live clock has tfix 1 and bfix 0"));
        // One way only: linked mode allows mfix to be set here but does not demand it.
        if (k.state().modes.mfix && !k.state().modes.rendo)
            return fail("live clock", QStringLiteral("the digits are locked outside linked mode"));
    }
    if (k.state().quiz.test && k.state().modes.move)
        return fail("test and live clock", QStringLiteral("both run"));
    if ((k.state().modes.rendo == 1) != k.crendo->isChecked())
        return fail("linked mode", QStringLiteral("れんどう is checked exactly while rendo is 1"));
    // Linked mode switched on with no test and no live clock keeps both times together for
    // as long as neither comes.
    if (!k.state().modes.rendo || k.state().quiz.test || k.state().modes.move)
        linkedTogether_ = false;
    else if (!wasLinked_)
        linkedTogether_ = true;
    // Stored only after the test above has used the old value, which is how the moment of
    // switching on is seen. Example: rendo goes 0 to 1 at rest, and linkedTogether_ becomes true.
    // The live clock starts, and it becomes false. The clock stops with rendo still 1: wasLinked_
    // is true, so it stays false until linked mode is switched off and on again.
    wasLinked_ = k.state().modes.rendo == 1;
    if (linkedTogether_ && (k.state().hands.ji != k.state().readout.now.hour ||
                            k.state().hands.fun != k.state().readout.now.minute))
        return fail("linked mode", QStringLiteral("the linked times have come apart"));

    // Timers.
    const int running = k.timers().runningCount();
    if (running > 1) return fail("timers", QStringLiteral("two timers run"));
    // tid is 0 exactly when nothing runs, and otherwise names the one that does. One running timer
    // is not enough: tid 2 while timer 1 runs fails on isRunning.
    if ((k.tid() == 0) != (running == 0) || (k.tid() != 0 && !k.timers().isRunning(k.tid())))
        return fail("timers", QStringLiteral("tid does not name the running timer"));
    if (!timersAvailable_ && k.tid() != 0)
        return fail("timers", QStringLiteral("a timer without timers"));

    if (!settingsValid(k.state().tb))
        return fail("settings", QStringLiteral("the settings record is not valid"));

    // Locks.
    if (!k.state().quiz.test && !k.state().modes.move &&
        (k.state().modes.tfix || k.state().modes.mfix || k.state().modes.bfix))
        return fail("locks", QStringLiteral("a lock is set with no test and no live clock"));

    // Test.
    static const QString captions[] = {QStringLiteral("ﾃｽﾄ"), QStringLiteral("答え"),
                                       QStringLiteral("つぎ")};
    // With no test the caption is the first one whatever answer holds. During a test, answer 0
    // means the question waits to be judged and 1 that its result is showing.
    const QString& caption = captions[k.state().quiz.test == 0     ? 0
                                      : k.state().quiz.answer == 0 ? 1
                                                                   : 2];
    if (k.bques->text() != caption)
        return fail("test button", QStringLiteral("the test button reads \"%1\", not \"%2\"")
                                       .arg(k.bques->text(), caption));
    if (k.state().quiz.test) {
        if (k.state().quiz.qno < 0 || k.state().quiz.qno > 9)
            return fail("test", QStringLiteral("qno is out of range"));
        const int type = k.state().quiz.toi[k.state().quiz.qno].type;
        if (type < 0 || type > 5) return fail("test", QStringLiteral("a question of no type"));
        // Types 0 and 3 give the time on the hands, 1 and 4 on the digits, and the given side is
        // locked. Type 3 thus needs tfix 1, mfix 0, bfix 1. Types 2 and 5 lock neither side and
        // need all three at 0, so the given-time rules below do not apply to them.
        const bool hands = type == 0 || type == 3, digits = type == 1 || type == 4;
        if (k.state().modes.tfix != hands || k.state().modes.mfix != digits ||
            k.state().modes.bfix != (hands || digits))
            return fail("locks", QStringLiteral("the locks do not fit the question's type"));
        // The locked side keeps showing the question's given time.
        const KurunWindow::Mondai& q = k.state().quiz.toi[k.state().quiz.qno];
        // This holds after judging too: the given side must not move while the result shows.
        if (hands && (k.state().hands.ji != q.qh || k.state().hands.fun != q.qm))
            return fail("given time", QStringLiteral("the hands left the given %1:%2")
                                          .arg(q.qh)
                                          .arg(q.qm, 2, 10, QChar('0')));
        if (digits && (k.state().readout.now.hour != q.qh || k.state().readout.now.minute != q.qm))
            return fail("given time", QStringLiteral("the digits left the given %1:%2")
                                          .arg(q.qh)
                                          .arg(q.qm, 2, 10, QChar('0')));
        // The settings cannot change during a test: its questions are of enabled types.
        for (const KurunWindow::Mondai& m : k.state().quiz.toi)
            if (m.type < 0 || m.type > 5 || k.state().tb.qtype[m.type] != 1)
                return fail("test",
                            QStringLiteral("a question of type %1, not enabled").arg(m.type));
        // Limits in ticks of timer 2, four to a second: 40 ticks of 250 ms are 10 seconds. 0 means
        // no limit, so qtime is not bounded then.
        static const int limits[] = {0, 20, 40, 80, 120, 240};
        if (std::find(std::begin(limits), std::end(limits), k.state().quiz.qmax) ==
            std::end(limits))
            return fail("test", QStringLiteral("qmax is no time limit"));
        if (k.state().quiz.answer == 0) {
            if (timersAvailable_ &&
                (k.tid() != 2 || !k.timers().isRunning(2) || k.timers().interval(2) != 250))
                return fail("test timer", QStringLiteral("a waiting question without timer 2"));
            if (k.state().quiz.ques[k.state().quiz.qno] != 0)
                return fail("test", QStringLiteral("the waiting question has a mark"));
            // With qmax 40 a waiting question may have qtime 0 to 39. Reaching 40 must judge it
            // within the same event, so the check never sees 40 with answer still 0.
            if (k.state().quiz.qmax > 0 &&
                (k.state().quiz.qtime < 0 || k.state().quiz.qtime >= k.state().quiz.qmax))
                return fail("test", QStringLiteral("a waiting question past its time limit"));
        } else {
            // Nothing may tick between the judgement and the next question, so no late tick can
            // judge the same question twice.
            if (k.tid() != 0)
                return fail("test timer", QStringLiteral("a timer runs while the answer shows"));
            // Mark 0 is not judged yet, 1 a mistake or a time-out, 2 right.
            if (k.state().quiz.ques[k.state().quiz.qno] != 1 &&
                k.state().quiz.ques[k.state().quiz.qno] != 2)
                return fail("test", QStringLiteral("the judged question has no mark"));
            if (k.state().quiz.qon != 1)
                return fail("test", QStringLiteral("qon is not 1 once judged"));
        }
        for (int8_t m : k.state().quiz.ques)
            if (m < 0 || m > 2) return fail("test", QStringLiteral("a mark out of range"));
    }

    // The left button.
    if (k.state().modes.bdown && !held_)
        return fail("bdown", QStringLiteral("bdown is 1 with no left button down"));
    // Without a drag: the arrow, or the pointing hand over a time in words that can speak.
    const Qt::CursorShape shape = k.client()->cursor().shape();
    // A test rules speech out here, as do yomi being off and a speech service that is not
    // available.
    const bool speakable =
        !k.state().quiz.test && k.state().modes.yomi && k.services().speech->available();
    // The pointing hand is allowed over such a time but not required, since the pointer may be
    // elsewhere. During a drag the shape is not checked.
    if (!k.state().modes.bdown && shape != Qt::ArrowCursor &&
        !(shape == Qt::PointingHandCursor && speakable))
        return fail("cursor", QStringLiteral("the hand cursor stays after the drag"));

    // The right answer: shown after a wrong answer or a time-out until the test moves on, its
    // hands only where the hands were to be set.
    const bool judgedWrong = k.state().quiz.test && k.state().quiz.answer &&
                             k.state().quiz.qno >= 0 && k.state().quiz.qno <= 9 &&
                             k.state().quiz.ques[k.state().quiz.qno] == 1;
    // Equal means wrong here: an empty text with a mistake, or a text without one. Both directions
    // are caught by the one comparison.
    if (k.state().quiz.ktxt.isEmpty() == judgedWrong)
        return fail("right answer", QStringLiteral("the right time shows exactly after a mistake"));
    // A negative kji means no faint hands. judgedWrong comes first in the && because outside a
    // test qno has not been checked and must not index toi.
    if ((k.state().quiz.kji >= 0) !=
        (judgedWrong && handsJudged(kindOf(k.state().quiz.toi[k.state().quiz.qno]))))
        return fail("right answer",
                    QStringLiteral("the faint hands show exactly after a mistake on the hands"));

    // Scroll bars.
    for (ActionScrollBar* b : {k.sji, k.sfun})
        if (b->isSliderDown() || b->sliderPosition() != b->value())
            return fail("bars", QStringLiteral("a thumb is held after the event"));
    // The bars run against the time, so the top of the range is zero: 0:00 puts them at 24 and 60,
    // 9:05 at 15 and 55, 23:59 at 1 and 1. They follow the digits, not the hands.
    if (k.sji->value() != 24 - k.state().readout.now.hour ||
        k.sfun->value() != 60 - k.state().readout.now.minute)
        return fail("bars", QStringLiteral("the thumbs are not at 24 - hour and 60 - minute"));

    // Comes last, once the state is known to be sound. It compares what the events left on the
    // screen with a whole repaint, which shows up an area that changed without being redrawn.
    if (withCanvas) {
        int count = 0;
        QRect where;
        if (!samePicture(w_->screen(), w_->freshPaint(), &count, &where))
            return fail("screen", QStringLiteral("%1 pixels differ from a whole repaint, within "
                                                 "x %2-%3, y %4-%5")
                                      .arg(count)
                                      .arg(where.left())
                                      .arg(where.right())
                                      .arg(where.top())
                                      .arg(where.bottom()));
    }
    return std::nullopt;
}

} // namespace randomevents
