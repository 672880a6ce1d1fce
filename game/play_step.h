// One step of the player as the game screen plays it, whatever asked for it (held keys, a
// mouse walk, redo, a hint): the rules decide it, the player moves and starts the step
// animation, the move count and the clock go on, the sounds play, and the step enters the
// move history so that it can be taken back.
#pragma once

#include <cstdint>

struct GameMap;

// The move count stops here, so no sum with it can overflow.
constexpr int32_t kMaxMoves = 1000000000;

// Plays a step in `direction` (Up, Right, Down, Left) on the level being played. Returns true
// when the player moved; a refused step only turns the player. A played step drops the steps
// that could have been redone.
bool playStep(GameMap& map, int32_t direction);

// Plays again the step that the last undo took back, through the same rules. False when there
// is none.
bool redoStep(GameMap& map);

// One frame of the step and slide animation at the level's step speed: the player's step and
// every sliding box move on; a box coming to rest checks the win.
void animateSteps(GameMap& map);
// No step under way: the player stands and no box slides.
bool stepsAtRest(const GameMap& map);

// Takes back the last step of the attempt (see undoStep). False when there is none.
bool undoLastStep(GameMap& map);
