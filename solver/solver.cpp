// solveLevel: the searches run for one level. The reference search (SolveLimits::reference),
// which level ratings are measured with, is the search loop with every later technique off: no
// corrals, no macros, no cells of features, the estimate weighed lightly. Outside it, a first
// search may use tunnels and goal macros; as they cut positions away, only a second search
// without them proves a level unsolvable.
#include "solver/solver.h"

#include "solver/search.h"

#include <algorithm>

SolveOutcome solveLevel(const GameMap& map, const SolveLimits& limits) {
    if (map.width <= 0 || map.height <= 0 || map.boxCount > 0xFFF0 ||
        static_cast<int64_t>(map.width + 2) * (map.height + 2) >= 0xFFF0) {
        SolveOutcome outcome;
        outcome.status = SolveStatus::GaveUp;
        return outcome;
    }
    // The push distances alone, one table per target, may not fit the cap: give up before
    // allocating them.
    const size_t cells = static_cast<size_t>(map.width + 2) * static_cast<size_t>(map.height + 2);
    if (static_cast<size_t>(std::max(map.targetCount, 0)) * cells * sizeof(uint16_t) >
        limits.maxMemoryBytes) {
        SolveOutcome outcome;
        outcome.status = SolveStatus::GaveUp;
        return outcome;
    }
    solver::Search search(map, limits, true);
    SolveOutcome outcome = search.run();
    if (outcome.status != SolveStatus::Unsolvable || !search.cutPositions()) return outcome;
    // The goal and tunnel macros cut positions away: only a search without them proves a
    // level unsolvable, in the time and states that are left.
    SolveLimits rest = limits;
    rest.maxSeconds -= limits.processorTime ? outcome.processorSeconds : outcome.elapsedSeconds;
    if (limits.maxExpanded != 0) {
        if (outcome.statesExpanded >= limits.maxExpanded) rest.maxSeconds = 0.0;
        rest.maxExpanded -= std::min(limits.maxExpanded, outcome.statesExpanded);
    }
    SolveOutcome second;
    if (rest.maxSeconds > 0.0) {
        solver::Search complete(map, rest, false);
        second = complete.run();
    }
    second.statesExpanded += outcome.statesExpanded;
    second.elapsedSeconds += outcome.elapsedSeconds;
    second.processorSeconds += outcome.processorSeconds;
    second.statesStored = std::max(second.statesStored, outcome.statesStored);
    return second;
}
