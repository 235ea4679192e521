// The teacher's choices beyond the 32-byte settings file: a path for the first grade (levels
// of whole and half hours, the half of the day left out, 7:30 read はん, words in kana, a step
// up when a child is ready), the hints on the face and the question asked by ear. Kept in a
// file of their own beside NOBARIK.SET (core/coursefile.h), so that a program that knows only
// NOBARIK.SET still reads it. Every default is the behaviour without them.
#pragma once
#include <cstdint>

// What the questions' times may be.
enum class Level : int8_t {
    Units = 0,      // the 単位時間 chosen in the settings (the behaviour without a level)
    WholeHours = 1, // 「ちょうど」: whole hours only
    HalfHours = 2,  // 「はん」: whole and half hours
};
constexpr int kLevels = 3;

// The level a step up offers after `l`: ちょうど → はん → the units; none after the units
// (the same level back).
Level nextLevel(Level l);

struct CourseSettings {
    Level level = Level::Units;
    // 「ごぜん・ごごを とわない」: answers compared on a twelve-hour clock, the plates not asked,
    // noon and midnight on the twelve-hour read-out shown and read as 12 (「じゅうにじ」).
    bool anyHalfOfDay = false;
    // With anyHalfOfDay: the face's plates (ごぜん/ごご) are not drawn.
    bool platesHidden = false;
    // 「30ぷんを はんと よむ」: 7:30 read and spoken 「しちじ はん」. The level はん reads so too.
    bool hanReading = false;
    // 「1ねんせいの ことば」: every text the child meets in hiragana and katakana only.
    bool grade1Words = false;
    // Right answers in a row at the level ちょうど or はん (over one or more tests) after which
    // the end of a test offers the next level; 0 never offers it.
    int16_t stepUpRun = 10;
    // Hints on the face: the minute numerals 5, 10 ... 55 round the rim, and a right click or
    // a touch hold taking the hour of the numeral nearest the pointer (without it: the sector
    // after each numeral).
    bool minuteNumerals = false;
    bool nearestNumeral = false;
    // 「きいて あわせる」 asked (QuestionKind::ByEar): the program says the time, the child sets
    // the hands. Only where a voice can say it.
    bool byEar = false;

    bool operator==(const CourseSettings&) const = default;
};

// The longest run a teacher may ask for (the file keeps 0..kStepUpRunMax).
constexpr int kStepUpRunMax = 100;

// Whether 7:30 is read はん under `c`.
inline bool readsHan(const CourseSettings& c) {
    return c.hanReading || c.level == Level::HalfHours;
}
