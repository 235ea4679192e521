/*
 * Reduces a failing run by trial: each shortened copy is replayed in a new Runner and replaces the
 * best run so far only if the check with the same id fails again. Chunks of events go first, then
 * timer bursts get smaller, until nothing helps or the time is up. The report replays the result
 * once more, with logging on, to tell what each event met.
 */
#include "tests/support/EventShrinker.h"

#include <QElapsedTimer>
#include <algorithm>

namespace randomevents {

// Cuts the run after its failure and before the last fresh window, then drops ever smaller
// chunks of events while the same check still fails.
Shrunk shrink(const Sequence& failing, const Runner::Outcome& first, double seconds) {
    QElapsedTimer clock;
    clock.start();
    const QString id = first.failure.id;
    Shrunk out;
    // Events after the failure do not matter, nor those before the last fresh window.
    out.seq = failing;
    // failedAt counts the events run, so it is the length to keep; it must not be -1 here, as
    // resize() takes an unsigned size.
    out.seq.events.resize(first.failedAt);
    // A fresh window after the last event is passed over, since cutting there would leave nothing.
    // With 10 events and fresh windows after indexes 3, 7 and 9, the cut falls after 7 and events
    // 8 and 9 remain.
    const auto cutAtFreshWindow = [](Sequence& s, const std::vector<int>& fresh) {
        int last = -1;
        for (int i : fresh)
            if (i < static_cast<int>(s.events.size()) - 1) last = std::max(last, i);
        if (last < 0) return;
        s.start = startAfter(s.events[last]);
        s.events.erase(s.events.begin(), s.events.begin() + last + 1);
    };
    cutAtFreshWindow(out.seq, first.freshWindows);

    // Still failing the same check: returns the events run up to the failure, else -1.
    const auto fails = [&](Sequence& s) {
        ++out.replays;
        Runner r(false);
        const Runner::Outcome o = r.run(s);
        if (o.failedAt < 0 || o.failure.id != id) return false;
        // Trims the candidate itself, so one replay can drop more than the chunk taken out.
        s.events.resize(std::max(0, o.failedAt));
        cutAtFreshWindow(s, o.freshWindows);
        return true;
    };
    size_t chunk = std::max<size_t>(1, out.seq.events.size() / 2);
    for (;;) {
        bool removed = false;
        for (size_t i = 0; i < out.seq.events.size() && clock.elapsed() < seconds * 1000;) {
            Sequence candidate = out.seq;
            const auto from = candidate.events.begin() + static_cast<long>(i);
            candidate.events.erase(
                from, from + static_cast<long>(std::min(chunk, candidate.events.size() - i)));
            if (fails(candidate)) {
                out.seq = candidate;
                removed = true;
            } else {
                // Moves on only past a chunk that is needed; after a removal the later events have
                // slid down to `i`.
                i += chunk;
            }
        }
        if (clock.elapsed() >= seconds * 1000) break;
        // Single events get further passes until one removes nothing, as a removal can make an
        // earlier event needless.
        if (chunk == 1 && !removed) break;
        if (chunk > 1) chunk /= 2;
    }
    // Shorter bursts of timer messages read better.
    for (Event& e : out.seq.events) {
        if (clock.elapsed() >= seconds * 1000) break;
        if (e.kind != Kind::Burst) continue;
        // The first count that still fails wins: a burst of 10 tries 1, 2, 4 and 5.
        for (int n : {1, 2, 4, e.a / 2}) {
            if (n >= e.a || n < 1) continue;
            Sequence candidate = out.seq;
            candidate.events[&e - out.seq.events.data()].a = n;
            if (fails(candidate)) {
                out.seq = candidate;
                break;
            }
        }
    }
    return out;
}

QString report(int seed, const Runner::Outcome& first, const Shrunk& shrunk) {
    const Runner::Outcome last = Runner(true).run(shrunk.seq);
    QString s = QStringLiteral("seed %1: check \"%2\" failed after event %3\n")
                    .arg(seed)
                    .arg(first.failure.id)
                    .arg(first.failedAt);
    s += QStringLiteral("  %1\n").arg(first.failure.detail);
    s += QStringLiteral("shortest run found (%1 events, %2 replays), from %3:\n")
             .arg(shrunk.seq.events.size())
             .arg(shrunk.replays)
             .arg(shrunk.seq.start.text());
    for (size_t i = 0; i < shrunk.seq.events.size(); ++i) {
        s += QStringLiteral("  %1. %2\n").arg(i + 1).arg(describe(shrunk.seq.events[i]));
        if (i < last.logs.size())
            for (const QString& line : last.logs[i])
                s += QStringLiteral("       %1\n").arg(line);
    }
    if (last.failedAt >= 0)
        s += QStringLiteral("it fails \"%1\" after event %2:\n  %3\n")
                 .arg(last.failure.id)
                 .arg(last.failedAt)
                 .arg(last.failure.detail);
    return s;
}

} // namespace randomevents
