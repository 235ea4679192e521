// Drawing the ten questions of a test from the settings, apart from the window.
#pragma once
#include "core/Random.h"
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
