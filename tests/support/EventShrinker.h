// Finds a short run of random events that still fails the check a long run failed, and
// writes the report a failing seed prints.
#pragma once
#include "tests/support/EventRunner.h"

namespace randomevents {

struct Shrunk {
    Sequence seq; // the shortest failing run found
    int replays = 0;
};

// A shorter run of `failing` that fails the same check as `first` did, searched for at most
// `seconds`.
Shrunk shrink(const Sequence& failing, const Runner::Outcome& first, double seconds);

// The failure, then the shortest run found, each event with what it met on a replay.
QString report(int seed, const Runner::Outcome& first, const Shrunk& shrunk);

} // namespace randomevents
