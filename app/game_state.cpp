// The one process-wide GameState record and the guarded look-ups into its fixed tables.
#include "app/game_state.h"

GameState game;

static int32_t clampLevel(int32_t difficultyLevel) {
    return (difficultyLevel >= 1 && difficultyLevel <= 3) ? difficultyLevel : 1;
}

int32_t stepSpeedOf(int32_t difficultyLevel) { return game.stepSpeeds[clampLevel(difficultyLevel) - 1]; }

const SpriteSheet& playerSkinOf(int32_t difficultyLevel) {
    return game.playerSkins[clampLevel(difficultyLevel) - 1];
}

const std::string& difficultyNameOf(int32_t difficultyLevel) {
    return game.difficultyNames[clampLevel(difficultyLevel) - 1];
}
