// Replays: a solution watched on the level from its start, through the game's own steps and
// their animation, at 1x, 2x or 4x, paused and resumed, stepped back and forth, ended with Esc.
// A replay covers the game as it was (a won card, a level in play) and puts it back exactly
// when it ends; it never enters a record and never writes a save.
#pragma once

#include "app/app_context.h"
#include "game/move_history.h"
#include "maps/game_map.h"

#include <cstdint>
#include <string>

struct ReplayState {
    bool active = false;
    std::string steps;             // the solution in full letters
    std::string title;             // what is replayed, for the line at the bottom
    int32_t speed = 1;             // 1, 2 or 4 steps' worth of animation a frame
    bool paused = false;
    int64_t impossibleStep = 0;    // 1-based step the rules refuse; the replay stops before it
    // What the replay covers, put back when it ends.
    GameMap coveredMap;
    MoveHistory coveredHistory;
    int32_t coveredTimerStart = -1;
    int32_t coveredClock = 0;
    int32_t coveredTransition = 0;
    bool coveredPaused = false;
    bool coveredRecordStored = false;
    bool coveredWinStored = false;
};

// Starts a replay of `steps` (full letters) on the level being played, from its start. The
// steps are checked first: a replay that cannot be played to its end stops at the first step
// the rules refuse, and says which one.
void startReplay(const std::string& steps, const std::string& title);

// The replay of a solution pasted from the clipboard (counts and groups allowed). False, with
// a message, when the text is no solution.
bool startPastedReplay(const std::string& text);
// The same with the clipboard's text (Ctrl+V).
bool startClipboardReplay();

// The best solution of the level being played by moves (byPushes false) or by pushes; false
// with a message when the level has none.
bool startRecordReplay(bool byPushes);

// Copies the level's best solution (by moves, else by pushes) to the clipboard; tells the
// player what happened.
void copyBestSolution();

// One frame of a replay, after the level was drawn: keys, steps, animation, the line.
void runReplay(AppContext& app, GameMap& map);

// Ends the replay and puts back what it covered.
void endReplay();
// Forgets a replay without putting anything back (the level is entered afresh).
void dropReplay();

// Steps of the replay on the board now.
std::size_t replayPlayed();
