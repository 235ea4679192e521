// The window's state in records grouped by what they describe, with the old names of the
// fields. Plain data of the core: the moves (core/moves.h) work on them without a window.
#pragma once
#include "core/course.h"
#include "core/dostime.h"
#include "core/records.h"

#include <QString>
#include <array>
#include <cstdint>

// Which plate a clock shows: the hands' plate (go) never shows Plate24.
enum Plate : int16_t {
    Plate24 = 0,   // the read-out in 24-hour display: no plate
    Morning = 1,   // "ごぜん"
    Afternoon = 2, // "ごご"
};

// The time the hands show.
struct HandsTime {
    int16_t ji = 0;     // hour of the hands, 0-23 (the half of the day with it)
    int16_t fun = 0;    // minute of the minute hand, 0-59
    Plate go = Morning; // the hands' plate: Morning or Afternoon, agreeing with ji
    bool operator==(const HandsTime&) const = default;
};

// The digital read-out and its two scroll bars.
struct ReadOut {
    dostime_t now{};     // the read-out's time (not the time of day): hour 0-23, minute 0-59
    Plate go2 = Morning; // its plate: Morning/Afternoon agreeing with the hour, Plate24 for 24 h
    int16_t sjist = 0;   // the hour bar's end state: 1 at 23, 2 at 0, 0 between
    int16_t sfunst = 0;  // the minute bar's end state: 1 at 59, 2 at 0, 0 between
};

// The modes and the locks.
struct Modes {
    bool move = false;  // the live clock runs ("じどう")
    bool rendo = false; // the hands and the digits are linked ("れんどう")
    bool tfix = false;  // the hands are locked (the live clock, a question)
    bool mfix = false;  // the digits are locked (the linked live clock, a question)
    bool bfix = false;  // the transfer buttons are locked (a question)
    bool bdown = false; // a left press on the dial drags the minute hand
    bool yomi = true;   // the idle panel shows the time in words
};

// A test and its questions.
struct TestRun {
    bool test = false;            // a test runs
    bool answer = false;          // the present question is judged (or timed out): "つぎ" goes on
    int16_t qno = -1;             // the present question, 0-9; -1 before the first
    bool qon = false;             // the present question's blinking mark is lit
    int16_t qtime = 0;            // ticks of 250 ms the present question has run
    int16_t qmax = 0;             // ticks of 250 ms a question may run; 0 is no limit
    Marks ques{};                 // the questions' marks
    std::array<Mondai, 10> toi{}; // the questions
    QString qtxt;                 // the question in words
    QString atxt;                 // the verdict in words, once judged
    // After a wrong answer or a time-out, until the next question or the test's end: the right
    // time in words (ktxt), the named mistake (mtxt, may be empty) and, where the hands were to
    // be set, the right time kji:kfun drawn faintly under the child's hands (kji -1: none).
    QString ktxt;
    QString mtxt;
    int16_t kji = -1;
    int16_t kfun = 0;
    EndBuffer eb{}; // the end-of-test dialog's choice
};

// The whole state the window owns.
struct State {
    TrunsferBuffer tb{}; // the settings, as the settings dialog and the file hold them
    CourseSettings course; // the choices of the second file (the grade-1 path, the hints)
    HandsTime hands;
    ReadOut readout;
    Modes modes;
    TestRun quiz;
    dostime_t tnow{}; // the computer's time of day when last read (←今→, the live clock)
};
