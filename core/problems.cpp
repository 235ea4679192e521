// Drawing the ten questions of a test.
#include "core/problems.h"

#include <algorithm>

namespace {

// Every kind has at least 24 different questions in every unit, so a fresh one turns up at
// once in practice; the bound only keeps a degenerate generator from hanging the program.
constexpr int kMaxRedraws = 1000;

int16_t s16(int v) {
    return static_cast<int16_t>(v);
}

std::array<Mondai, 10> drawSet(int unit, const std::vector<QuestionKind>& kinds, Level level,
                               Random& rng) {
    // `kinds` must not be empty, since a kind is drawn from `pt` choices; both enabledKinds
    // functions see to that.
    const int pt = static_cast<int>(kinds.size());
    std::array<Mondai, 10> set{};
    for (int i = 0; i < 10; ++i) {
        // The kind is drawn once for each place. A repeat draws only new times, so the mix of
        // kinds is not shifted by the search for a fresh question.
        const QuestionKind kind = kindAtLevel(kinds[rng.random(pt)], level);
        set[i] = drawQuestion(kind, unit, rng);
        // A set never asks the same question twice.
        for (int n = 0;
             n < kMaxRedraws && std::find(set.begin(), set.begin() + i, set[i]) != set.begin() + i;
             ++n)
            set[i] = drawQuestion(kind, unit, rng);
    }
    return set;
}

} // namespace

int unitMinutes(const TrunsferBuffer& tb) {
    static constexpr int units[4] = {1, 5, 10, 30};
    for (int u = 0; u < 4; ++u)
        if (tb.unit[u] == 1) return units[u];
    return 10;
}

std::vector<QuestionKind> enabledKinds(const TrunsferBuffer& tb) {
    std::vector<QuestionKind> kinds;
    for (int t = 0; t < kQuestionKinds; ++t)
        if (tb.qtype[t] == 1) kinds.push_back(static_cast<QuestionKind>(t));
    if (kinds.empty()) kinds.push_back(QuestionKind::HandsGiven);
    return kinds;
}

Mondai drawQuestion(QuestionKind kind, int unit, Random& rng) {
    // The number of steps in an hour: unit 5 gives 12, so the minutes drawn run from 0 to 55. Unit
    // 60 gives 1, which leaves only minute 0.
    const int k = 60 / unit;
    Mondai q{static_cast<int16_t>(kind), 0, 0, 0, 0};
    switch (kind) {
    case QuestionKind::HandsGiven:
    case QuestionKind::DigitsGiven:
    case QuestionKind::ByEar:
        q.qh = s16(rng.random(24));
        q.qm = s16(unit * rng.random(k));
        return q;
    case QuestionKind::WordsGiven:
        q.qh = s16(rng.random(24));
        // One step fewer is drawn and the result moved up by a unit: unit 30 always gives 30. Unit
        // 60 would leave nothing to draw from, and kindAtLevel keeps this kind away from it.
        q.qm = s16(unit + unit * rng.random(k - 1)); // never on the hour
        return q;
    case QuestionKind::OffsetFromHands:
    case QuestionKind::OffsetFromDigits:
        q.qh = s16(rng.random(24));
        q.qm = s16(unit * rng.random(k));
        break;
    case QuestionKind::OffsetFromNow: // the base time is the time of day at its putting
        break;
    }
    // The draw covers -24 to 23, and whatever lies beyond 11 either way becomes 0 below. So 26 of
    // the 48 values give an offset of minutes alone.
    q.dh = s16(rng.random(48) - 24);
    q.dm = s16(unit * rng.random(k));
    if (q.dh > 11 || q.dh < -11) q.dh = 0;
    // An offset of nothing would ask for the given time itself, so it becomes one hour either way.
    // This draw is made only in that case, so the number of draws for a question varies.
    if (q.dh == 0 && q.dm == 0) q.dh = rng.random(2) == 0 ? 1 : -1;
    return q;
}

std::array<Mondai, 10> drawProblemSet(const TrunsferBuffer& tb, Random& rng) {
    // At Level::Units kindAtLevel changes nothing, so the kinds are asked as the settings have
    // them.
    return drawSet(unitMinutes(tb), enabledKinds(tb), Level::Units, rng);
}

std::vector<QuestionKind> enabledKinds(const TrunsferBuffer& tb, const CourseSettings& c) {
    std::vector<QuestionKind> kinds;
    for (int t = 0; t < kQuestionKinds; ++t)
        if (tb.qtype[t] == 1) kinds.push_back(static_cast<QuestionKind>(t));
    // ByEar has no entry in qtype, so the loop cannot find it. It is added before the test for an
    // empty list, so that ByEar alone does not bring in HandsGiven.
    if (c.byEar) kinds.push_back(QuestionKind::ByEar);
    if (kinds.empty()) kinds.push_back(QuestionKind::HandsGiven);
    return kinds;
}

QuestionKind kindAtLevel(QuestionKind kind, Level l) {
    if (l == Level::Units) return kind;
    if (kind == QuestionKind::WordsGiven && l == Level::WholeHours)
        return QuestionKind::DigitsGiven;
    // Units has already returned above, so this replacement holds at the coarser levels only.
    if (kind == QuestionKind::OffsetFromNow) return QuestionKind::OffsetFromDigits;
    return kind;
}

std::array<Mondai, 10> drawProblemSet(const TrunsferBuffer& tb, const CourseSettings& c,
                                      Random& rng) {
    // A coarser level overrides the unit of the settings, which is read only in the last case.
    const int unit = c.level == Level::WholeHours  ? 60
                     : c.level == Level::HalfHours ? 30
                                                   : unitMinutes(tb);
    return drawSet(unit, enabledKinds(tb, c), c.level, rng);
}
