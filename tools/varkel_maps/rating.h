// Rating a level for the campaign's difficulty curve: the figures of one solution played
// through the rules, and the expanded states of the reference search, a fixed configuration of
// the solver that later improvements leave alone, so a rating measured today stays valid.
// Only the level tool uses it (rate and generate), which is why it lives beside that tool.
#pragma once

#include "solver/solver.h"
#include "maps/game_map.h"

#include <cstdint>
#include <string>

// Expanded states after which the reference search stops and the rating says "unknown".
constexpr uint64_t kReferenceStateCap = 2'000'000;

// The reference search: no clock, no stop request, a cap on expanded states (and the default
// cap on memory, counted by what the search holds, not by the machine), so the same level gives
// the same count on any machine under any load.
SolveLimits referenceLimits(uint64_t maxStates = kReferenceStateCap);

// Seconds a solution of `moves` steps takes with a key held, on the given tier.
double playingSeconds(int32_t moves, int32_t difficultyLevel);

enum class RatingVerdict { Rated, Unsolvable, Undecided };
enum class WaterMatters { No, Yes, Unknown };

struct LevelRating {
    RatingVerdict verdict = RatingVerdict::Undecided;
    std::string solution;
    int32_t pushes = 0;
    int32_t moves = 0;
    double seconds = 0.0;
    bool statesKnown = false;    // false when the reference search reached its cap
    uint64_t states = 0;
    int32_t boxChanges = 0;      // pushes whose box differs from the previous push's box
    int32_t spare = 0;           // boxes minus targets
    int32_t sunk = 0;            // boxes the solution sinks
    int32_t slack = 0;           // spare minus sunk: boxes with no purpose
    int32_t water = 0;           // open water squares
    int32_t floor = 0;           // floor squares (not wall, void or water)
    int32_t untouched = 0;       // floor squares neither the player nor a box touches
    WaterMatters waterMatters = WaterMatters::No;
};

// Rates the level from its start position. The solution is the reference search's, or, when
// that reaches its cap, the default search's within fallBackSeconds (that search has a clock,
// so a caller that must be reproducible passes 0 and gets "undecided" instead).
LevelRating rateLevel(const GameMap& map, uint64_t maxStates = kReferenceStateCap,
                      double fallBackSeconds = 60.0);

// Share of the floor left untouched, in percent rounded down.
int32_t unusedPercent(const LevelRating& rating);

// "pushes=... water_matters=..." for a rated level; "unsolvable" or "undecided" otherwise.
std::string ratingLine(const LevelRating& rating);
