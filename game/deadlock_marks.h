// Deadlocks shown to the player in training, on user maps and in collections (never in the
// campaign), while K has them on: a quiet mark on every square from which no box can reach a
// target, worked out again whenever a box sinks (the water it fills, and the spare boxes left,
// change them), and after a push that leaves the position provably lost, a line saying so. The
// proofs are the solver's (deadSquares, positionLost).
#pragma once

#include "app/app_context.h"
#include "app/language.h"
#include "game/hint.h"
#include "maps/game_map.h"

#include <cstdint>
#include <vector>

inline const char* const kLostNotice = N_("Tej pozycji nie da się już rozwiązać. Z cofa ruch.");

struct DeadlockView {
    std::vector<uint8_t> dead;          // by square, row by row
    std::vector<int32_t> markedFor;     // the sunk boxes the marks were worked out for
    std::vector<int32_t> checkedBoxes;  // the boxes (planBoxesKey) last checked for a lost position
};

// Forgets the marks and the last check (on entering or restarting a level).
void resetDeadlocks(DeadlockView& view);

// Once per frame of play, with the deadlocks on: the marks follow the sunk boxes, and a position
// whose boxes moved and now stand lost puts the notice on the hint's message line.
void updateDeadlocks(DeadlockView& view, HintState& hint, const GameMap& map);

// The marks over the level, at its zoom.
void drawDeadlockMarks(const AppContext& app, const DeadlockView& view, const GameMap& map);
