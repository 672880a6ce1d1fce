// Rating a level: the reference search for the states count, one solution replayed through the
// game's rules for the figures of play (pushes, moves, box changes, sunk boxes, floor touched),
// and the same level with its water walled up, to tell whether the water is part of the puzzle.
#include "varkel_maps/rating.h"

#include "game/rules.h"
#include "game/solution.h"

#include <cstdio>
#include <limits>
#include <vector>

namespace {

// Frames per step on tiers 1, 2 and 3 with a key held (60 frames a second).
constexpr int32_t kFramesPerStep[3] = {32, 16, 11};

// Walled water must cost this much more, in pushes, for the water to count as part of the idea.
constexpr double kWaterMattersFactor = 1.2;

SolveLimits fallBackLimits(double seconds) {
    SolveLimits limits;
    limits.maxSeconds = seconds;
    return limits;
}

bool isFloorLetter(char letter) { return letter != '#' && letter != '.' && letter != 'W'; }

// Plays the solution through the rules as a campaign level (open water drowns) and fills in
// the figures of play. False when it does not end in a win.
bool replay(const GameMap& level, const std::string& solution, LevelRating& rating) {
    GameMap map = level;
    map.resetToStart();
    std::vector<uint8_t> touched(static_cast<size_t>(map.width) * map.height, 0);
    auto touch = [&](int32_t x, int32_t y) { touched[static_cast<size_t>(y) * map.width + x] = 1; };
    touch(map.playerX, map.playerY);
    for (int32_t i = 0; i < map.boxCount; ++i) touch(map.boxX[i], map.boxY[i]);

    int32_t lastBox = -1;
    rating.boxChanges = 0;
    bool won = false;
    for (const char letter : solution) {
        if (won) return false;  // steps after the win are never played
        const int32_t d = directionOfStep(letter);
        if (d < 0) return false;
        const int32_t nx = map.playerX + kDirectionDx[d], ny = map.playerY + kDirectionDy[d];
        int32_t pushed = -1;
        for (int32_t i = 0; i < map.boxCount; ++i) {
            if (!map.boxSunk[i] && map.boxX[i] == nx && map.boxY[i] == ny) {
                pushed = i;
                break;
            }
        }
        const MoveResult result = tryMove(map, 0, 0, d, -1, true);
        if (result == Blocked || map.drowned) return false;
        map.playerX = nx;
        map.playerY = ny;
        touch(nx, ny);
        if (result == Pushed) {
            if (lastBox >= 0 && pushed != lastBox) ++rating.boxChanges;
            lastBox = pushed;
            touch(map.boxX[pushed], map.boxY[pushed]);
            map.boxStep[pushed] = 0;
            won = checkWin(map);
        }
    }
    if (!won) return false;

    rating.sunk = 0;
    for (int32_t i = 0; i < map.boxCount; ++i) rating.sunk += map.boxSunk[i] ? 1 : 0;
    rating.floor = 0;
    rating.untouched = 0;
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            if (!isFloorLetter(map.tileAt(x, y))) continue;
            ++rating.floor;
            if (!touched[static_cast<size_t>(y) * map.width + x]) ++rating.untouched;
        }
    }
    return true;
}

// Pushes of a solution of the level with its open water turned into wall; -1 when that level
// is unsolvable, -2 when neither search decides.
int32_t pushesWithoutWater(const GameMap& level, uint64_t maxStates, double fallBackSeconds) {
    GameMap walled = level;
    for (std::string& row : walled.rows) {
        for (char& letter : row) {
            if (letter == 'W') letter = '#';
        }
    }
    walled.resetToStart();
    SolveOutcome outcome = solveLevel(walled, referenceLimits(maxStates));
    if (outcome.status == SolveStatus::GaveUp && fallBackSeconds > 0) {
        outcome = solveLevel(walled, fallBackLimits(fallBackSeconds));
    }
    switch (outcome.status) {
        case SolveStatus::Solved: return outcome.pushes;
        case SolveStatus::Unsolvable: return -1;
        case SolveStatus::GaveUp: return -2;
    }
    return -2;
}

}  // namespace

SolveLimits referenceLimits(uint64_t maxStates) {
    SolveLimits limits;
    limits.maxSeconds = std::numeric_limits<double>::infinity();
    limits.maxExpanded = maxStates;
    limits.reference = true;
    return limits;
}

double playingSeconds(int32_t moves, int32_t difficultyLevel) {
    const int32_t tier = difficultyLevel < 1 ? 1 : (difficultyLevel > 3 ? 3 : difficultyLevel);
    return moves * kFramesPerStep[tier - 1] / 60.0;
}

LevelRating rateLevel(const GameMap& level, uint64_t maxStates, double fallBackSeconds) {
    LevelRating rating;
    GameMap map = level;
    map.resetToStart();
    rating.spare = map.boxCount - map.targetCount;
    for (const std::string& row : map.rows) {
        for (const char letter : row) rating.water += letter == 'W' ? 1 : 0;
    }

    SolveOutcome outcome = solveLevel(map, referenceLimits(maxStates));
    rating.statesKnown = outcome.status != SolveStatus::GaveUp;
    rating.states = outcome.statesExpanded;
    if (outcome.status == SolveStatus::GaveUp && fallBackSeconds > 0) {
        outcome = solveLevel(map, fallBackLimits(fallBackSeconds));
    }
    if (outcome.status == SolveStatus::Unsolvable) {
        rating.verdict = RatingVerdict::Unsolvable;
        return rating;
    }
    if (outcome.status == SolveStatus::GaveUp) return rating;  // undecided

    rating.solution = outcome.solution;
    rating.pushes = outcome.pushes;
    rating.moves = static_cast<int32_t>(outcome.solution.size());
    rating.seconds = playingSeconds(rating.moves, map.difficultyLevel);
    if (!replay(map, outcome.solution, rating)) {
        // The solver and the rules disagree: no rating can be trusted.
        std::fprintf(stderr, "varkel-maps: internal error: the solution found does not replay "
                             "to a win: %s\n", outcome.solution.c_str());
        return rating;
    }
    rating.slack = rating.spare - rating.sunk;

    rating.waterMatters = WaterMatters::No;
    if (rating.water > 0) {
        const int32_t walled = pushesWithoutWater(map, maxStates, fallBackSeconds);
        if (walled == -2) {
            rating.waterMatters = WaterMatters::Unknown;
            return rating;  // undecided
        }
        if (walled == -1 || walled >= kWaterMattersFactor * rating.pushes) {
            rating.waterMatters = WaterMatters::Yes;
        }
    }
    rating.verdict = RatingVerdict::Rated;
    return rating;
}

int32_t unusedPercent(const LevelRating& rating) {
    return rating.floor == 0 ? 0 : rating.untouched * 100 / rating.floor;
}

std::string ratingLine(const LevelRating& rating) {
    switch (rating.verdict) {
        case RatingVerdict::Unsolvable: return "unsolvable";
        case RatingVerdict::Undecided: return "undecided";
        case RatingVerdict::Rated: break;
    }
    const char* matters = rating.waterMatters == WaterMatters::Yes ? "yes" : "no";
    char line[512];
    std::snprintf(line, sizeof line,
                  "pushes=%d moves=%d seconds=%.1f states=%s box_changes=%d spare=%d sunk=%d "
                  "slack=%d water=%d unused=%d%% water_matters=%s",
                  rating.pushes, rating.moves, rating.seconds,
                  rating.statesKnown ? std::to_string(rating.states).c_str() : "unknown",
                  rating.boxChanges, rating.spare, rating.sunk, rating.slack, rating.water,
                  unusedPercent(rating), matters);
    return line;
}
