// Drawing the ten questions of a test from the settings, apart from the window.
#pragma once
#include "core/Random.h"
#include "core/records.h"

#include <array>
#include <vector>

// The unit of the question times in minutes (1, 5, 10 or 30) from the first unit entry that is
// set; 10, the default unit, when none is.
int unitMinutes(const TrunsferBuffer& tb);

// The enabled question types in ascending order; type 0 alone when none is enabled.
std::vector<int> enabledTypes(const TrunsferBuffer& tb);

// The times and the offset of one question of `type`, drawn in the fixed order of draws.
Mondai drawQuestion(int type, int unit, Random& rng);

// Ten questions of the enabled types in the chosen unit; no two of them are equal.
std::array<Mondai, 10> drawProblemSet(const TrunsferBuffer& tb, Random& rng);
