// Drawing the ten questions of a test from the settings, apart from the window.
#pragma once
#include "core/Random.h"
#include "core/course.h"
#include "core/records.h"

#include <array>
#include <vector>

// The unit of the question times in minutes (1, 5, 10 or 30) from the first unit entry that is
// set; 10, the default unit, when none is.
int unitMinutes(const TrunsferBuffer& tb);

// The enabled question kinds in ascending order; HandsGiven alone when none is enabled.
std::vector<QuestionKind> enabledKinds(const TrunsferBuffer& tb);

// The times and the offset of one question of `kind`, drawn in the fixed order of draws.
Mondai drawQuestion(QuestionKind kind, int unit, Random& rng);

// Ten questions of the enabled kinds in the chosen unit; no two of them are equal.
std::array<Mondai, 10> drawProblemSet(const TrunsferBuffer& tb, Random& rng);

// The course's kinds: those of the settings, and ByEar after them when it is asked; HandsGiven
// alone when none is.
std::vector<QuestionKind> enabledKinds(const TrunsferBuffer& tb, const CourseSettings& c);

// The kind a question of `kind` is asked as at level `l`: at ちょうど a time in words
// ("…分まえ/すぎ", never on the hour) is given on the digits instead (DigitsGiven); at ちょうど
// and はん a time counted from now, whose base is the time of day and so seldom whole, counts
// from the digits instead (OffsetFromDigits). Every other kind, and every kind at Units, is
// asked as it is.
QuestionKind kindAtLevel(QuestionKind kind, Level l);

// Ten questions of the course: at Level::Units the settings' unit (with the same draws in the
// same order as drawProblemSet(tb, rng) when ByEar is not asked), at ちょうど every time and
// offset on the hour, at はん on the hour or the half hour (a time in words is then
// "…30分すぎ").
std::array<Mondai, 10> drawProblemSet(const TrunsferBuffer& tb, const CourseSettings& c,
                                      Random& rng);
