// Hints in training and on user maps: H (or the hint button) asks the solver, on a worker
// thread, for the next push from the present position; the answer is shown as marks on the
// level (the box, the square to walk to, the push's direction) until the position changes, and
// a second H plays it: the walk and the push, step by step through the game's own steps.
//
// The solution a search finds is kept as a plan. While the boxes stand as at some push of the
// plan and the player can walk to that push, the next hint is that push, at once: a player who
// follows the hints, walks about or takes steps back onto the plan is never made to wait, and
// the hints never turn back on their own way. Only a position off the plan is searched again.
#pragma once

#include "app/app_context.h"
#include "game/search_worker.h"
#include "maps/game_map.h"

#include <cstdint>
#include <string>
#include <vector>

// How long a hint message stays: about three seconds.
constexpr int32_t kHintMessageFrames = 180;

enum class HintPhase { Idle, Searching, Showing, Performing };

// One push of a plan: the boxes before it (see planBoxesKey), where the player pushes from and
// which way.
struct HintPlanPush {
    std::vector<int32_t> boxes;
    int32_t standX = 0, standY = 0;
    int32_t direction = 0;
};

struct HintState {
    HintPhase phase = HintPhase::Idle;
    uint64_t generation = 0;         // of the search awaited while Searching
    std::vector<int32_t> position;   // the position asked about (see hintPositionKey)
    bool requested = false;          // H pressed during a step: acted on once it has finished
    // Some position of this attempt had a solution, so the level's start has one too.
    bool levelSolvable = false;
    // The mark: the box to push, the square the player walks to, the push's direction.
    int32_t boxX = 0, boxY = 0;
    int32_t standX = 0, standY = 0;
    int32_t direction = 0;
    std::string steps;               // the walk and the push, in the solver's letters
    size_t nextStep = 0;             // while Performing, the next letter to play
    std::string message = " ";       // " " for none, as in the editor
    int32_t messageFrames = 0;
    std::vector<HintPlanPush> plan;  // the pushes of the last solution found, in order
    int32_t searches = 0;            // searches started on this level (hints from the plan need none)
};

// The player's square, then every box's square and sunk flag.
std::vector<int32_t> hintPositionKey(const GameMap& map);

// The boxes as a plan knows them, whichever box is which: the squares of the boxes afloat in
// order, -1, then the squares of the sunk ones in order.
std::vector<int32_t> planBoxesKey(const GameMap& map);

// Forgets every hint and cancels its search (on entering or restarting a level).
void resetHint(HintState& hint, SearchWorker& worker);

// H or the hint button, acted on by the next updateHint once nothing moves: it starts a
// search, or plays the mark shown for this very position.
void requestHint(HintState& hint);

// Once per frame of play: drops a mark or a search whose position has changed, picks up the
// answer, acts on a request, counts the message down. A position without a solution is
// followed by a search from the level's start, to tell a lost position from an unsolvable level.
void updateHint(HintState& hint, SearchWorker& worker, const GameMap& map);

// While a hint is being played: the direction of the next step, or -1 when there is none left
// (or the position left the played line). Called when the player stands still; the step it
// names is then taken like a held key's.
int32_t nextHintStep(HintState& hint, const GameMap& map);

// Puts a line on the hint's message line for about three seconds.
void showHintMessage(HintState& hint, const char* text);

// Ends the playing of a hint (a key or a press of the player's own).
void stopHint(HintState& hint);

// The mark, above the darkness, and the message line at the bottom left.
void drawHint(const AppContext& app, const HintState& hint, const GameMap& map);
