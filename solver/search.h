// The solver searches over pushes: a state is the set of boxes afloat, the set of water
// squares already filled by sunk boxes, and the region the player can walk to (named by its
// smallest cell). States are kept in one flat pool with a hash table over it, and expanded
// best-first by pushes made plus a multiple of an estimate of the pushes still needed: a
// matching of targets to boxes over push distances, with open water priced by the fill it
// needs. The weight gives up the shortest solution for a much smaller search. Outside the
// reference search, positions also fall into cells by features (boxes home, separate areas of
// floor, boxes blocking lanes) that take turns at being expanded (solver/frontier.h), in
// two orders: by the estimated total, and by the estimate with the pushes on the way that
// improved no feature.
//
// Water makes the board change during play, but only one way: open water becomes floor and
// boxes become fewer. Every pruning rule (dead squares, the freeze test, targets no box can
// reach) therefore works on the board with all water filled, which over-estimates what boxes
// can do and keeps it sound on every board the level can turn into. The estimate only orders
// the search (it calls a target out of reach exactly when the all-filled board does), so a
// search that runs out of states proves the level unsolvable.
//
// The search is one class whose parts live in files of their own, each saying what it decides:
//   board.h/.cpp       the board, its push distances and dead squares, the distances with
//                      water, and the flood over rows of bits the player's region goes through
//   deadlocks.h/.cpp   the freeze test and the group probe
//   corrals.cpp        pruning by the regions the player cannot reach
//   goal_rooms.cpp     the order goal rooms are filled in, and which target a box goes to
//   macros.cpp         moves of several pushes: tunnels, and playing a goal macro
//   estimate.h/.cpp    the estimate of the pushes left and its matcher
//   frontier.h/.cpp    the open list, and the cell and order a position waits in
//   search.cpp         the stored positions, the player's region, the search loop, the solution
//   backward.h/.cpp    the search backwards by pulls, which goes on beside this one (meet),
//   backward_cells.cpp and the cells and orders of its open list
//   solver.cpp         solveLevel: which searches run, the reference search among them
#pragma once

#include "solver/backward.h"
#include "solver/board.h"
#include "solver/deadlocks.h"
#include "solver/estimate.h"
#include "solver/frontier.h"
#include "solver/solver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace solver {

constexpr size_t kEstimateWeight = 2;  // weight of the estimate against the pushes made
constexpr size_t kGreedyWeight = 5;    // the same outside the reference search
constexpr uint32_t kIdleOrder = 0x80000000u;  // marks the cells of the second order

// The time a search backwards gets beside a forward search, in seconds of the forward one's
// clock: none for the first `wait`, then `probe` at once, then `share` of the time until it
// has had `enough`, and `after` of the time from then on.
struct BackwardTurns {
    double wait = 0.0, probe = 0.0, share = 0.0, enough = 0.0, after = 0.0;
};
// The seconds the search backwards is owed in all once the forward one has run `spent`.
double backwardOwed(const BackwardTurns& turns, double spent);

class Search {
public:
    // `macros` allows tunnels and goal macros where the board allows them.
    Search(const GameMap& map, const SolveLimits& limits, bool macros);

    SolveOutcome run();
    // Ends the search at any position one of the searches backwards has stored (on the same
    // board), and lets them go on beside this one as `turns` says, taking turns at its time.
    void meet(std::vector<BackwardSearch*> backward, const BackwardTurns& turns) {
        meet_ = std::move(backward);
        meetSpent_.assign(meet_.size(), 0.0);
        turns_ = turns;
        for (BackwardSearch* search : meet_) {
            search->watch([this](const uint16_t* words) {
                bool found = false;
                const size_t slot = findSlot(words, hashWords(words), found);
                if (found) metAt_ = table_[slot] - 1;
                return found;
            });
        }
    }
    // True when goal rooms were filled by their macros only, or a box went on through a
    // tunnel: the search then left positions unvisited.
    bool cutPositions() const {
        return tunnelsUsed_ ||
               std::find(roomByMacro_.begin(), roomByMacro_.end(), 1) != roomByMacro_.end();
    }

private:
    // --- state words: [player][boxes sorted, padded with kNoBox][water bits] ---
    uint16_t* stateOf(uint32_t node) { return &pool_[static_cast<size_t>(node) * words_]; }

    uint64_t hashWords(const uint16_t* words) const { return solver::hashWords(words, words_); }

    // Index of the stored state equal to `words`, or the free slot where it belongs.
    size_t findSlot(const uint16_t* words, uint64_t hash, bool& found) {
        size_t slot = hash & tableMask_;
        while (table_[slot] != 0) {
            const uint32_t node = table_[slot] - 1;
            if (std::memcmp(stateOf(node), words, words_ * sizeof(uint16_t)) == 0) {
                found = true;
                return slot;
            }
            slot = (slot + 1) & tableMask_;
        }
        found = false;
        return slot;
    }
    void growTable();
    uint32_t addState(const uint16_t* words, size_t slot, uint32_t parent, uint32_t push,
                      uint16_t pushes);

    bool walkable(int32_t cell) const {
        const uint8_t k = board_.kind[cell];
        return !boxAt_[cell] && (k == Floor || (k == Water && filled_[cell]));
    }
    // The player's region and how a push changes it (search.cpp).
    int32_t flood(int32_t start, std::vector<uint32_t>& marks, uint32_t stamp);
    int32_t regionAfterPush(int32_t box, int32_t d, int32_t before);
    // The same flood over rows of squares as bits, on boards no wider than a word: freeRows_
    // holds the squares the player may walk on, kept by the search loop for the position it
    // expands and the pushes onto floor it tries.
    int32_t floodRows(int32_t start, std::vector<uint32_t>& marks, uint32_t stamp);
    void setFree(int32_t cell, bool free) {
        const uint64_t bit = uint64_t{1} << (cell % board_.stride);
        uint64_t& row = freeRows_[static_cast<size_t>(cell / board_.stride)];
        row = free ? row | bit : row & ~bit;
    }

    // Deadlocks (deadlocks.cpp).
    bool freezeDeadlock(int32_t cell, int32_t spare);
    int32_t gatherGroup(int32_t dest);

    // Corrals (corrals.cpp).
    bool findCorral(int32_t spare, int32_t boxes, int32_t reached, bool& lost);
    bool pushFrozen(int32_t box, int32_t d, int32_t spare);
    bool corralFrom(int32_t first, int32_t regions, int32_t spare, int32_t& pushes);

    // Goal rooms (goal_rooms.cpp).
    void planGoalRooms();
    std::vector<int32_t> packingOrder(std::vector<int32_t> remaining, int32_t room);
    std::vector<int32_t> pullOut(std::vector<int32_t> open, int32_t room);
    uint64_t roomFilled(int32_t room) const;
    bool roomFillable(int32_t room, uint64_t filled);
    std::vector<uint32_t> roomMacro(int32_t from, int32_t player);
    int32_t pullsOut(int32_t goal, int32_t room);
    std::vector<uint32_t> macroPushes(int32_t from, int32_t player, uint64_t allowed,
                                      int32_t room);
    void floodAround(int32_t start, int32_t box, std::vector<uint32_t>& marks, uint32_t stamp);

    // Macros (macros.cpp).
    bool goalMacro(const std::vector<uint16_t>& words, int32_t count,
                   const std::vector<uint32_t>& pushes, uint32_t& reached, size_t& depth);
    std::vector<uint32_t> tunnelPushes(int32_t at, int32_t d);
    void followPush(const std::vector<uint16_t>& words, int32_t count, int32_t box, int32_t d,
                    uint32_t& reached, size_t& depth, int32_t& bound);

    // Distances with open water (board.cpp) and the estimate (estimate.cpp).
    const uint16_t* distancesFor(const uint16_t* waterWords);
    int32_t estimate(const uint16_t* boxes, int32_t count, const uint16_t* waterWords);

    // The open list's cells and orders (frontier.cpp).
    uint32_t featureOf(const uint16_t* state);
    int32_t boxFeatures(const uint16_t* boxes, uint32_t& home, uint32_t& blocking) const;
    uint32_t floorAreas(const uint16_t* boxes, int32_t count);
    static uint32_t packFeatures(uint32_t home, uint32_t areas, uint32_t blocking);
    uint32_t featureAfterPush(const uint16_t* state, uint32_t parentFeature, int32_t box,
                              int32_t dest, bool sinks, bool joinsNothing, bool cutsNothing);
    static bool improves(uint32_t from, uint32_t to);
    void enqueue(uint32_t node, size_t depth, int32_t bound, uint32_t feature,
                 uint32_t parentFeature, uint32_t parentIdle);

    // The solution, the limits (search.cpp).
    std::string buildSolution(uint32_t goal, int32_t& pushes);
    size_t heldBytes() const;
    bool memoryAllows();
    bool fitsBeside(size_t others);
    bool timeUp() const;
    static double threadSeconds();

    // Whether the position `node` was stored by a search backwards; the meeting is kept.
    bool meets(uint32_t node);
    std::string solutionThrough(uint32_t node, uint32_t back, int32_t& pushes);

    Board board_;
    SolveLimits limits_;
    const GameMap& map_;
    int32_t boxCapacity_ = 0;
    int32_t waterWords_ = 0;
    int32_t words_ = 0;
    size_t distanceBytes_ = 0;  // held by distanceTables_
    // The stored states' arrays are kept this many states ahead of the count (memoryAllows):
    // far more than one expansion adds, a push of every box each way and the pushes of a
    // tunnel or goal macro after each.
    size_t stateRoom_ = 4096;

    std::vector<uint16_t> pool_;
    std::vector<uint32_t> parent_;
    std::vector<uint32_t> push_;      // cell the box was pushed from, times 4, plus direction
    std::vector<uint16_t> pushes_;
    std::vector<uint32_t> table_;
    size_t tableMask_ = 0;
    SolverFrontier open_;

    std::vector<uint8_t> boxAt_, filled_;
    std::vector<uint32_t> reach_, probe_;
    uint32_t reachStamp_ = 0, probeStamp_ = 0;
    int32_t floodSize_ = 0;  // squares the last flood marked
    bool regionFlooded_ = false;  // regionAfterPush flooded probe_ for the region it gave
    std::vector<int32_t> queue_;
    // By row of the grid, on boards no wider than 64 squares (else empty): the floor, the
    // squares free to walk on, and a flood's region; and the runs a flood has still to fill.
    std::vector<uint64_t> floorRows_, freeRows_, regionRows_, areaRows_;
    std::vector<int32_t> floodStack_;
    FreezeMarks freeze_;
    std::vector<int32_t> cost_;      // targets by the matcher's columns
    std::vector<int32_t> reachers_;  // by target: columns of cost_ that reach it
    int32_t unreached_ = 0;          // targets no column of cost_ reaches
    Matcher matcher_;
    std::unordered_map<std::string, std::vector<uint16_t>> distanceTables_;
    std::optional<GroupProbe> groupProbe_;  // on boards where corrals are used
    std::array<int32_t, GroupProbe::kMaxBoxes> group_{};
    size_t weight_ = kEstimateWeight;
    bool corrals_ = false;
    bool tunnels_ = false;      // tunnel macros in use (corrals' conditions, not turned off)
    bool tunnelsUsed_ = false;  // some push went on through a tunnel
    std::vector<uint32_t> regionMark_, barrierMark_, pushable_;
    std::vector<int32_t> regionOf_, regionCells_, regionStart_, fence_, bestFence_;
    std::vector<int32_t> regionFence_, regionFenceStart_, floorCells_;
    std::vector<uint8_t> inCorral_, regionTarget_, frozenKnown_;
    std::vector<uint32_t> frozenAsked_;  // by push, the region stamp it was answered under
    uint32_t regionStamp_ = 0, barrierStamp_ = 0, pushableStamp_ = 0;
    // Goal rooms: the order their targets are filled in, by room; the room of each target and
    // of each square beside a room (-1 for none).
    std::vector<std::vector<int32_t>> roomOrder_;
    std::vector<int32_t> roomOf_, entranceOf_;
    std::vector<int32_t> rankOf_;  // by cell: a target's place in its room's order
    // The room is filled by goal macros: its boxes at the start leave it fillable.
    std::vector<uint8_t> roomByMacro_;
    // By room: sets of filled targets found fillable (1) or not (0).
    std::vector<std::unordered_map<uint64_t, uint8_t>> fillable_;
    static constexpr size_t kMaxFillable = 1 << 16;
    std::vector<uint8_t> boxSource_;  // by cell: a box stands there at the start
    std::vector<uint8_t> roomBoxes_;  // stands in for boxAt_ while a room is tried out
    int32_t playerStart_ = 0;
    std::vector<uint32_t> macroSeen_, macroReach_;
    uint32_t macroReachStamp_ = 0;
    std::vector<uint16_t> macroWords_, followWords_;
    std::vector<int32_t> macroParent_, macroQueue_;
    uint32_t macroStamp_ = 0;
    std::chrono::steady_clock::time_point started_;
    double startedCpu_ = 0.0;
    bool featureSpace_ = false;
    // With the cells: by position, the pushes on its path that improved no feature, and
    // whether it was expanded (it waits in two cells, and only the first visit counts).
    std::vector<uint16_t> idle_;
    std::vector<uint8_t> expanded_;
    FloorMarks featureMarks_;  // for featureOf's count of areas, boxes closed to it
    std::vector<BackwardSearch*> meet_;
    std::vector<double> meetSpent_;  // by search backwards: its seconds from this one's start
    size_t metBy_ = 0;               // the search backwards that solved, or was met
    BackwardTurns turns_;
    double meetSeconds_ = 0.0;  // spent by the searches backwards from this one's start
    // Gives the searches backwards their share of the time so far; true when one has solved or
    // come upon a position of this one.
    bool shareTime();
    size_t backwardBytes() const;  // held by the searches backwards
    int64_t met_ = -1;          // the search backwards' position the solution ends through
    uint32_t metAt_ = 0;        // this search's position the search backwards came upon
    int32_t lastPlayer_ = 0;   // where buildSolution leaves the player
};

}  // namespace solver
