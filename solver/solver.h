// A push-based solver for one level under the game's rules, water included: a box pushed into
// open water sinks and fills it, the player never steps into open water, and a level may hold
// more boxes than targets. The level tool and the game both use it, through this header only;
// the rest of solver/ is the search's own (solver/search.h says how its parts divide the work).
#pragma once

#include "maps/game_map.h"

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

enum class SolveStatus { Solved, Unsolvable, GaveUp };

struct SolveLimits {
    double maxSeconds = 60.0;
    std::size_t maxMemoryBytes = std::size_t{3} << 29;  // 1.5 GiB held by the search at most
    uint64_t maxExpanded = 0;  // states expanded before giving up; 0 for no such cap
    // The reference search: the configuration level ratings are measured with. Techniques added
    // to the search later stay off under it, so that a rating never moves with the solver.
    bool reference = false;
    std::stop_token stop;      // a search started by the game ends early when asked to stop
    // maxSeconds counts the processor time of the searching thread instead of the wall clock,
    // so that benchmarks on a busy machine measure the search and not the machine's load.
    bool processorTime = false;
    // Outside the reference search, positions are sorted into cells by their features, which
    // take turns at being expanded, and a second search backwards with cells of its own goes on
    // beside the first (solver.cpp): far stronger on large levels, but a search from the next
    // position need not continue the solution found from this one. Hints therefore keep the
    // solution of their first search as a plan (game/hint.cpp) rather than ask again after
    // every push; off, the searches keep the plain order of the estimate.
    bool featureCells = true;
};

struct SolveOutcome {
    SolveStatus status = SolveStatus::GaveUp;
    std::string solution;            // u r d l for walks, U R D L for pushes
    int32_t pushes = 0;
    uint64_t statesExpanded = 0;
    uint64_t statesStored = 0;
    double elapsedSeconds = 0.0;
    double processorSeconds = 0.0;   // of the searching thread
};

// Searches from the map's present position (player, boxes and sunk boxes as they are now).
SolveOutcome solveLevel(const GameMap& map, const SolveLimits& limits = {});

// What the game shows a player of deadlocks; each answer is a proof, never a guess.
//
// The squares (row by row, width * height) from which no box can reach a target in a game that
// can still be won. With a spare box left to sink, open water counts as floor, as it may be
// filled; with none it never will be (a box sunk then leaves fewer boxes than targets), so it
// blocks boxes and the player alike. The marks change when a box sinks.
std::vector<uint8_t> deadSquares(const GameMap& map);

// Whether the position as it stands can no longer be won: fewer boxes afloat than targets, more
// boxes frozen off targets or standing on dead squares than there are spare boxes, or a search
// within a small fixed budget that runs out of positions (a lost corral, most often).
bool positionLost(const GameMap& map);
