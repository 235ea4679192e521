// The records the window shares with its dialogs and its rules: the settings, the end-of-test
// choice and one question. Plain data, so that the rules need no window to work on them.
#pragma once
#include <array>
#include <cstdint>

// What a question gives and what the child sets. The numbers are those stored in Mondai::type
// and the index of a kind's entry in TrunsferBuffer::qtype (and so in the settings file).
enum class QuestionKind : int16_t {
    HandsGiven = 0,       // the hands show the time; the child sets the digits
    DigitsGiven = 1,      // the digits show the time; the child sets the hands
    WordsGiven = 2,       // the time in words ("…分まえ", "…分すぎ"); the child sets both
    OffsetFromHands = 3,  // the digits set to the hands' time moved forward or back
    OffsetFromDigits = 4, // the hands set to the digits' time moved forward or back
    OffsetFromNow = 5,    // both set to the time of "←今→" moved forward or back
    ByEar = 6,            // the program says the time; the child sets the hands (course.byEar)
};
// The kinds NOBARIK.SET can ask (TrunsferBuffer::qtype); the later ones are chosen in the
// second settings file (core/course.h).
constexpr int kQuestionKinds = 6;

// Settings record: the words move one to one to the settings dialog's controls, which transfer
// it as 17 words in a row (dialogs/SetDLG.cpp checks the offsets). The 32-byte NOBARIK.SET holds
// the first 16 words, little-endian, qtype[i] and sec[i] pair by pair, then unit
// (core/settingsfile.cpp); a valid file has every word 0 or 1, at least one qtype, exactly one
// sec and exactly one unit.
struct TrunsferBuffer {
    // 1 where the question type (Mondai::type) is asked, boxes 201-206: 0 はりの時刻→すうじ,
    // 1 すうじの時刻→はり, 2 何分前・過ぎの時刻→両方, 3 はりより前・後の時刻→すうじ,
    // 4 すうじより前・後の時刻→はり, 5 今より前・後の時刻→両方. None at all asks type 0.
    uint16_t qtype[kQuestionKinds];
    // The time limit of a question, radio buttons 301-306, the one at 1 chosen: none, 5, 10,
    // 20, 30 or 60 seconds (0, 20, 40, 80, 120, 240 ticks of 250 ms: timeLimitTicks).
    uint16_t sec[6];
    // The questions' minutes step, radio buttons 401-404, the one at 1 chosen: 1, 5, 10 or 30
    // minutes (unitMinutes; 10 when none is).
    uint16_t unit[4];
    // Box 500 初期値として登録する: 1 has the settings saved to NOBARIK.SET once the dialog has
    // closed (KurunWindow::askSettings). Not in the file: 0 when read and at the start.
    uint16_t touroku;
};

// End-of-test dialog record: states of the radio buttons 401, 402, 403, the chosen one at 1:
// rb[0] まちがったもんだい (the wrong ones again), rb[1] おなじもんだい (the same ten),
// rb[2] あたらしいもんだい (ten new ones). rb[0] is offered, rb[2] after ten right answers.
struct EndBuffer {
    uint16_t rb[3];
};

// One question of a test. Its right time is qh:qm plus dh:dm, round the 24 hours (targetTime).
struct Mondai {
    int16_t type; // a QuestionKind's number, as TrunsferBuffer::qtype: what is given and judged
    // The given time, hour 0-23 and minute 0-59, a multiple of the unit (type 2: never on the
    // hour, worded as minutes past or to it). Type 5 counts from now: the time of day when the
    // question is put, and again at each ←今→ (0:00 as drawn).
    int16_t qh;
    int16_t qm;
    // The offset of types 3-5, hours -11..11 and minutes a multiple of the unit, never both 0;
    // 0 for types 0-2. A negative hour part is "まえ": once the question is put its minutes
    // take that sign too (applyOffsetSign).
    int16_t dh;
    int16_t dm;
    bool operator==(const Mondai&) const = default;
};

inline QuestionKind kindOf(const Mondai& q) {
    return static_cast<QuestionKind>(q.type);
}

// Marks of the ten questions: 0 open, 1 answered wrong (or out of time), 2 answered right.
using Marks = std::array<int8_t, 10>;
