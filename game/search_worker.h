// Searches beside the frame loop: the frame hands a copy of a position to a worker thread and
// picks the answer up on a later frame, never waiting for it. Each search gets a generation
// number; an answer carries the number of the search that produced it, so the caller can tell
// an answer to its present question from one it has since stopped caring about.
//
// The worker runs nothing but the solver on its own copy: no rule, no drawing, no sound (the
// rules' win check plays one, and the mixer belongs to the frame thread).
#pragma once

#include "solver/solver.h"
#include "maps/game_map.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// The budget of every search the game starts: processor time of the searching thread (it gives
// way to the frames, so a busy desktop slows a search down without cutting it short), and the
// memory the search may hold.
constexpr double kGameSearchSeconds = 60.0;
constexpr std::size_t kGameSearchMemory = std::size_t{1} << 30;

struct SearchAnswer {
    uint64_t generation = 0;
    SolveOutcome outcome;          // from the position given
    // Filled when the position had no solution and the level's start was searched as well,
    // with what was left of the same budget.
    bool startSearched = false;
    SolveStatus startStatus = SolveStatus::GaveUp;
};

// One search: its thread, and the answer it writes before it sets `done`.
struct SearchJob {
    uint64_t generation = 0;
    SearchAnswer answer;
    std::atomic<bool> done{false};
    std::jthread thread;
};

struct SearchWorker {
    uint64_t generation = 0;                        // of the last search started
    std::unique_ptr<SearchJob> job;                 // the search whose answer is awaited
    std::vector<std::unique_ptr<SearchJob>> retired;  // cancelled, finishing on their own
    // The budget of the searches it runs (tests shorten it).
    double maxSeconds = kGameSearchSeconds;
    std::size_t maxMemoryBytes = kGameSearchMemory;
};

// Starts a search from `position` as it stands (player, boxes, sunk boxes); a search still
// running is cancelled first. With `start` given, a position without a solution is followed
// by a search from `start`. Returns the new generation.
uint64_t startSearch(SearchWorker& worker, const GameMap& position, const GameMap* start,
                     SolveLimits limits);

// Asks the running search to stop; its answer will never be handed out.
void cancelSearch(SearchWorker& worker);

// True while a search started and not cancelled has not answered yet.
bool searchRunning(const SearchWorker& worker);

// The answer of the last search, once, on the first call after it is ready. Also joins the
// threads of cancelled searches that have finished.
std::optional<SearchAnswer> takeAnswer(SearchWorker& worker);

// The limits of a search the game starts on `worker`: its budget of processor time and memory.
SolveLimits gameSearchLimits(const SearchWorker& worker);
