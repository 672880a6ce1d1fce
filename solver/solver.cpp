// solveLevel: the searches run for one level. The reference search (SolveLimits::reference),
// which level ratings are measured with, is the search loop with every later technique off: no
// corrals, no macros, no cells of features, the estimate weighed lightly. Outside it, a first
// search may use tunnels and goal macros; as they cut positions away, only a second search
// without them proves a level unsolvable. On dry boards with a box for every target, searches
// backwards (backward.h) take turns with them.
#include "solver/solver.h"

#include "solver/backward.h"
#include "solver/search.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The turns of `searches` searches backwards (search.h) under a limit of `seconds`: the forward
// search alone for the first sixtieth (small levels keep their forward solutions and counts),
// then the searches backwards 30 % of the time until each has had a twelfth, which is where
// most levels they solve alone fall; after that half. By then (a little past half the limit)
// the forward search has solved what it solves in the limit on the classic benchmark, while
// the searches backwards still solve levels when given more (classic 25 at about ten seconds
// of its own to the one with feature cells). Their turns are small from the first on, so that
// a level the forward search solves just after the sixtieth costs no more than a share of the
// time past it.
solver::BackwardTurns backwardTurns(double seconds, size_t searches) {
    solver::BackwardTurns turns;
    turns.wait = seconds / 60.0;
    turns.share = 0.3;
    turns.enough = seconds / 12.0 * static_cast<double>(searches);
    turns.after = 0.5;
    return turns;
}

}  // namespace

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
    // Where the board allows it, and time is the only limit (a search capped by positions is
    // asked for a proof, which it never gives), searches backwards go on beside the forward
    // searches once the first has had a little time alone, and they end where they meet: one
    // with the cells of boxes on start squares alone, and with feature cells a second that
    // sorts its positions by their areas of floor as well. Each solves levels the other does
    // not, and they do not share their positions, which would make them one search.
    std::vector<std::unique_ptr<solver::BackwardSearch>> back;
    if (!limits.reference && limits.maxExpanded == 0) {
        for (const bool cells : {false, true}) {
            if (cells && !limits.featureCells) continue;
            back.push_back(std::make_unique<solver::BackwardSearch>(map, cells));
            if (!back.back()->usable()) back.pop_back();
        }
    }
    std::vector<solver::BackwardSearch*> meeting;
    for (const auto& search : back) meeting.push_back(search.get());
    solver::Search search(map, limits, true);
    if (!meeting.empty()) {
        search.meet(meeting, backwardTurns(limits.maxSeconds, meeting.size()));
    }
    // The positions the searches backwards expanded count with the rest.
    const auto withBackward = [&](SolveOutcome outcome) {
        for (const auto& search : back) outcome.statesExpanded += search->expanded();
        return outcome;
    };
    SolveOutcome outcome = search.run();
    if (outcome.status != SolveStatus::Unsolvable || !search.cutPositions()) {
        return withBackward(outcome);
    }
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
        if (!meeting.empty()) {
            // Their share after the first phase, from the start: they have had their turns.
            solver::BackwardTurns turns;
            turns.share = backwardTurns(limits.maxSeconds, meeting.size()).after;
            turns.enough = limits.maxSeconds;
            complete.meet(meeting, turns);
        }
        second = complete.run();
    }
    second.statesExpanded += outcome.statesExpanded;
    second.elapsedSeconds += outcome.elapsedSeconds;
    second.processorSeconds += outcome.processorSeconds;
    second.statesStored = std::max(second.statesStored, outcome.statesStored);
    return withBackward(second);
}
