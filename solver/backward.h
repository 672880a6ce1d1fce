// The search backwards: from the boxes on their targets, the player pulls them until they stand
// where the level starts them, with the player's start in reach. Pulling a room full of boxes
// apart is easy where packing it in the right order is not, so levels whose hard part is the
// filling of a goal room often fall to this search when the forward one stalls.
//
// States are the forward search's (search.h) on the boards it takes: the smallest square of the
// player's region, then the boxes sorted. A move is a pull: a box on b with the player beside it
// on p = b + d and the square p + d free goes to p, the player on to p + d. The search starts
// from every region of the solved position where a pull can begin. Its estimate is the cheapest
// assignment of the boxes to the squares the level starts them on, over pull distances (pulls
// from c to s are pushes from s to c on the empty board, read backwards); a square from which
// no pull reaches any of them is dead. Positions fall into cells by the boxes standing on start
// squares and the separate areas of free floor, which take turns as in the forward search
// (frontier.h), and wait in two orders as there: by the estimated total, and by the estimate
// with the pulls that improved neither feature priced high.
//
// It works on dry boards with as many boxes as targets and none sunk (a sunk box cannot be
// pulled back out of the water). It never proves a level unsolvable. It runs in turns beside a
// forward search (Search::meet), one of two that solveLevel starts, with feature cells and
// without, and they end where they meet: when either side stores a position the other holds,
// the forward search's pushes to it and this one's pulls from it, played forwards as pushes,
// make the solution. The cells and orders of its open list are backward_cells.cpp's.
#pragma once

#include "solver/board.h"
#include "solver/estimate.h"
#include "solver/frontier.h"
#include "solver/solver.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace solver {

struct BackwardSearch {
    // `featureCells` sorts positions into cells by their areas of free floor too, in two orders
    // (as SolveLimits::featureCells does the forward search's).
    explicit BackwardSearch(const GameMap& map, bool featureCells = true);

    // Whether the board is one the search works on.
    bool usable() const { return usable_; }
    // Searches until the level's start is reached or the limits are spent: Solved, with the
    // solution from the map's present position, or GaveUp.
    SolveOutcome run(const SolveLimits& limits);
    // Searches on for `seconds` more of the clock the limits name (or until a stop is asked,
    // or it has expanded the limits' cap of positions in all), in the memory they allow; false
    // once the search has ended: solved (solved()), or out of positions or memory.
    bool advance(const SolveLimits& limits, double seconds);
    bool solved() const { return phase_ == Phase::Solved; }
    // Has each position it stores looked up in a forward search's (`stored` tells whether that
    // search holds it): the search then ends at the first it shares, met() and metNode() tell.
    void watch(std::function<bool(const uint16_t*)> stored) { forwardStored_ = std::move(stored); }
    bool met() const { return phase_ == Phase::Met; }
    // Out of positions or memory, or on a board it does not take: it will search no more.
    bool ended() const { return phase_ == Phase::Ended; }
    uint32_t metNode() const { return solvedNode_; }
    // The solution from the map's present position, once solved().
    std::string solution(int32_t& pushes);
    uint64_t expanded() const { return expanded_; }
    // The positions stored so far, by number from 0 (the words as find() takes them).
    size_t storedCount() const { return parent_.size(); }
    const uint16_t* stored(uint32_t node) const { return stateOf(node); }
    // The stored position equal to `words` (the forward search's words on the same board), or
    // -1 for none.
    int64_t find(const uint16_t* words) const;
    // The pushes, with the walks before each, from the stored position `node` with the player
    // on `player` to the solved position; `pushes` receives their count.
    std::string playOut(uint32_t node, int32_t player, int32_t& pushes);
    // Bytes held by the stored positions and the tables, kept while the forward search runs.
    size_t bytesHeld() const;
    // Lets go of the stored positions and the tables: the search has ended, and meets nothing.
    void release();

private:
    enum class Phase : uint8_t { Fresh, Searching, Solved, Met, Ended };
    static constexpr uint32_t kIdleCells = 0x80000000u;  // marks the cells of the second order
    bool prepare(const SolveLimits& limits);
    const uint16_t* stateOf(uint32_t node) const {
        return &pool_[static_cast<size_t>(node) * words_];
    }
    size_t findSlot(const uint16_t* words, bool& found) const;
    void growTable();
    uint32_t store(const uint16_t* words, size_t slot, uint32_t from, uint32_t pull,
                   uint16_t pulls);
    bool memoryAllows(const SolveLimits& limits);
    int32_t flood(int32_t start, std::vector<uint32_t>& marks, uint32_t stamp);
    int32_t floodRows(int32_t start, std::vector<uint64_t>& rows, bool keep);
    void setFree(int32_t cell, bool free);
    int32_t estimate(const uint16_t* boxes);
    // Boxes standing where the level starts boxes (the cell of the open list), and boxes on
    // targets (which positions the table may hold, homeStored_).
    uint32_t onStartSquares(const uint16_t* boxes) const;
    int32_t homeOnTargets(const uint16_t* boxes) const;
    uint32_t floorAreas(const uint16_t* boxes);
    uint32_t featureOf(const uint16_t* boxes);
    template <typename Reached>
    bool plainPull(int32_t b, int32_t p, int32_t smallest, Reached reached) const;
    uint32_t featureAfterPull(uint32_t parent, int32_t b, int32_t p, const uint16_t* moved);
    void enqueue(uint32_t node, size_t pulls, int32_t h, uint32_t feature,
                 uint32_t parentFeature, uint16_t parentIdle);

    const GameMap& map_;
    Board board_;
    bool usable_ = false;
    bool featureCells_ = true;
    int32_t count_ = 0;  // boxes
    int32_t words_ = 0;  // per state: the region's smallest square, then the boxes sorted
    std::vector<uint16_t> sources_;   // where the boxes stand at the start, sorted
    std::vector<uint8_t> isSource_;   // by square: a box stands there at the start
    std::vector<uint16_t> distance_;  // per source, per square: pulls from the square to it
    std::vector<uint8_t> dead_;
    std::vector<uint16_t> pool_;
    std::vector<uint32_t> parent_;  // a root is its own parent
    std::vector<uint32_t> pull_;    // the box's square before the pull, times 4, plus d
    std::vector<uint16_t> pulls_;
    std::vector<uint16_t> idle_;  // by position: the pulls on its path that improved no feature
    std::vector<uint8_t> done_;   // by position: expanded (it waits in two cells)
    std::vector<uint32_t> table_;
    std::vector<uint8_t> homeStored_;  // by boxes on targets: some stored position has as many
    size_t tableMask_ = 0;
    SolverFrontier open_;
    std::vector<uint8_t> boxAt_;
    std::vector<uint32_t> marks_, region_;  // flood marks; the expanded position's region
    uint32_t stamp_ = 0, regionStamp_ = 0;
    size_t flooded_ = 0;  // squares of the last flood, first in the queue
    // On boards no wider than 64 squares: the floor and the free squares by rows of bits, the
    // expanded position's region, and a child's region while it is flooded (fillRows).
    std::vector<uint64_t> floorRows_, freeRows_, parentRows_, childRows_, areaRows_, areaMarks_;
    std::vector<int32_t> stack_, queue_;
    Matcher matcher_;
    std::vector<int32_t> cost_;
    Phase phase_ = Phase::Fresh;
    std::vector<uint16_t> goal_, current_, next_;
    int32_t playerStart_ = 0;
    uint32_t solvedNode_ = 0;  // the start reached, or the position a forward search holds
    std::function<bool(const uint16_t*)> forwardStored_;
    uint64_t expanded_ = 0;
};

}  // namespace solver
