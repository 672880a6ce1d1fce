// The steps of the attempt being played, for undo and redo. Each step is a small record (its
// direction, the box it pushed, whether that box sank), never a copy of the map, so taking a
// step back costs the same on a level of a million squares as on one of fifty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct GameMap;

struct StepRecord {
    int8_t direction = 0;    // the player's step
    bool boxSank = false;    // the pushed box went into open water
    int32_t boxIndex = -1;   // the box the step pushed, -1 for a walk
};

struct MoveHistory {
    std::vector<StepRecord> steps;   // played steps, then the steps that can be redone
    size_t done = 0;                 // steps[0, done) are on the board
    int32_t startFacing = 0;         // the facing the attempt started with
};

// Empties the history for an attempt that starts from the map's present position.
void startHistory(MoveHistory& history, const GameMap& map);

// Adds a step just played; the steps that could have been redone are dropped.
void recordStep(MoveHistory& history, const StepRecord& step);

bool canUndo(const MoveHistory& history);
bool canRedo(const MoveHistory& history);

// Takes back the last step on the board: the player walks back, a pushed box returns to the
// square the player stood on, a sunk box rises (its square is open water again), and the
// move count goes back by one. Any animation in progress is ended. False with no step.
bool undoStep(MoveHistory& history, GameMap& map);
