// Undo for the move history: the inverse of one step, applied without searching the map.
#include "game/move_history.h"

#include "game/rules.h"
#include "maps/game_map.h"

void startHistory(MoveHistory& history, const GameMap& map) {
    history.steps.clear();
    history.done = 0;
    history.startFacing = map.facing;
}

void recordStep(MoveHistory& history, const StepRecord& step) {
    history.steps.resize(history.done);
    history.steps.push_back(step);
    history.done = history.steps.size();
}

bool canUndo(const MoveHistory& history) { return history.done > 0; }

bool canRedo(const MoveHistory& history) { return history.done < history.steps.size(); }

bool undoStep(MoveHistory& history, GameMap& map) {
    if (!canUndo(history)) return false;
    const StepRecord& step = history.steps[history.done - 1];
    const int32_t direction = step.direction;
    const int32_t fromX = map.playerX;
    const int32_t fromY = map.playerY;
    map.playerX = fromX - kDirectionDx[direction];
    map.playerY = fromY - kDirectionDy[direction];
    map.playerStep = 0;

    const int32_t box = step.boxIndex;
    if (box >= 0 && box < map.boxCount) {
        // The shown count follows the one box that moved, as the index counts it.
        const int32_t before = map.boxesOnTargetsNow;
        map.moveBox(box, fromX, fromY);
        map.boxesOnTargets += map.boxesOnTargetsNow - before;
        map.boxStep[box] = 0;
        if (step.boxSank) map.boxSunk[box] = 0;
    }

    history.done -= 1;
    // Faced as after the step before, so the position equals the remaining steps replayed.
    map.facing = history.done > 0 ? history.steps[history.done - 1].direction : history.startFacing;
    if (map.moveCount > 0) map.moveCount -= 1;
    return true;
}
