// What the game screen keeps for the records: the path of the attempt (with the part a resumed
// save kept beside it), the win entered in the records store and written at once, and the
// path kept beside a save so that a game left and resumed still wins with its whole solution.
#pragma once

#include <string>

struct GameMap;
struct SaveGame;

// The attempt starts at the level's start: its path is the move history alone.
void startAttemptPath();

// A resumed save: takes the path kept beside it when that path belongs to this level and
// leads from its start to the saved position; otherwise the attempt's path is not known and
// its win is recorded without a solution.
void resumeAttemptPath(const SaveGame& save, const GameMap& map);

// The attempt's path so far in full letters (walks l u r d, pushes L U R D): the resumed part,
// then the steps of the move history on the board. False when part of it is not known.
bool attemptPath(std::string& steps);

// On the frame a level is won, in every mode: enters the win in the records store, remembers
// what it changed for the won card (game.lastWin) and writes the store. Once per win; nothing
// during a replay. False when the store could not be written (the player is told).
bool storeWinRecord(const GameMap& map);

// Beside a save just written: the attempt's path when the save holds a position to resume,
// else no path file at all (a save to start afresh needs none, and an old one must not be
// taken for this game's).
void storeSavePath(const std::string& saveName, const GameMap& map, bool positionSaved);
