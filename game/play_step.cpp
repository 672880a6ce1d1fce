// The game screen's step: rules, player, counters, sounds and the move history in one place.
#include "game/play_step.h"

#include "app/audio.h"
#include "app/game_state.h"
#include "game/move_history.h"
#include "game/rules.h"
#include "maps/game_map.h"

#include <algorithm>
#include <vector>

namespace {

// A step or slide counts from 1 past this length, then stops.
constexpr int32_t kStepLength = 32;

// The step itself; the record of what it did is left in `step`.
bool applyStep(GameMap& map, int32_t direction, StepRecord& step) {
    game.lastStepMoved = false;
    game.lastStepPushed = false;
    if (direction < Up || direction > Left) return false;
    const int32_t aheadX = map.playerX + kDirectionDx[direction];
    const int32_t aheadY = map.playerY + kDirectionDy[direction];
    const int32_t box = pushableBoxAt(map, aheadX, aheadY);

    // Open water drowns the player only in the campaign; elsewhere it stops the step.
    const MoveResult result = tryMove(map, 0, 0, direction, -1, game.gameMode == Campaign);
    if (result == Pushed) game.lastStepPushed = true;
    if (result == Moved || result == Pushed) {
        map.playerX = aheadX;
        map.playerY = aheadY;
        map.facing = direction;
        game.lastStepMoved = true;
    }
    if (!game.lastStepMoved) return false;

    step.direction = static_cast<int8_t>(direction);
    step.boxIndex = result == Pushed ? box : -1;
    step.boxSank = result == Pushed && box >= 0 && map.boxSunk[box] != 0;

    map.playerStep = 1;
    if (map.moveCount < kMaxMoves) map.moveCount += 1;
    if (game.timerStartFrame == -1) game.timerStartFrame = game.framesInScene;
    if (map.splashPending) {
        map.splashPending = false;
        playEffect("effect_splash");
    }
    if (game.lastStepPushed) playEffect("effect_slide");
    return true;
}

}  // namespace

bool playStep(GameMap& map, int32_t direction) {
    StepRecord step;
    if (!applyStep(map, direction, step)) return false;
    // A drowning ends the attempt, so it is never taken back.
    if (!map.drowned) recordStep(game.moveHistory, step);
    return true;
}

bool redoStep(GameMap& map) {
    MoveHistory& history = game.moveHistory;
    if (!canRedo(history)) return false;
    const StepRecord expected = history.steps[history.done];
    StepRecord step;
    const bool moved = applyStep(map, expected.direction, step);
    if (moved && step.boxIndex == expected.boxIndex && step.boxSank == expected.boxSank) {
        history.done += 1;
        return true;
    }
    // The board is not where the step was recorded (it cannot be, but a redo must never
    // replay something else): what was played stands, and the redo steps go.
    if (moved) recordStep(history, step);
    else history.steps.resize(history.done);
    return moved;
}

bool undoLastStep(GameMap& map) { return undoStep(game.moveHistory, map); }

bool stepsAtRest(const GameMap& map) {
    if (map.playerStep != 0) return false;
    // Every sliding box is in the list (it may also name boxes whose slide was ended).
    const auto slides = [&map](int32_t i) {
        return i >= 0 && static_cast<size_t>(i) < map.boxStep.size() && map.boxStep[static_cast<size_t>(i)] > 0;
    };
    return std::none_of(map.slidingBoxes.begin(), map.slidingBoxes.end(), slides);
}

void animateSteps(GameMap& map) {
    const int32_t speed = stepSpeedOf(map.difficultyLevel);
    if (map.playerStep > 0) {
        map.playerStep += speed;
        if (map.playerStep > kStepLength) map.playerStep = 0;
    }
    // Only the boxes that slide, in index order: a level may hold a million boxes. The list is
    // taken out first, so that nothing the win check does to the map can change it underway.
    const int32_t boxes = std::min<int32_t>(map.boxCount, static_cast<int32_t>(map.boxStep.size()));
    std::vector<int32_t> sliding;
    sliding.swap(map.slidingBoxes);
    for (const int32_t i : sliding) {
        if (i < 0 || i >= boxes || map.boxStep[i] <= 0) continue;   // its slide was ended
        map.boxStep[i] += speed;
        if (map.boxStep[i] > kStepLength) {
            map.boxStep[i] = 0;
            // A win counts when the last box has come to rest on its target.
            checkWin(map);
        } else {
            map.markSliding(i);
        }
    }
}
