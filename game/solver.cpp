// The solver searches over pushes: a state is the set of boxes afloat, the set of water
// squares already filled by sunk boxes, and the region the player can walk to (named by its
// smallest cell). States are kept in one flat pool with a hash table over it, and expanded
// best-first by pushes made plus a multiple of an estimate of the pushes still needed: a
// matching of targets to boxes over push distances, with open water priced by the fill it
// needs. The weight gives up the shortest solution for a much smaller search. Outside the
// reference search, positions also fall into cells by features (boxes home, separate areas of
// floor, boxes blocking lanes) that take turns at being expanded (game/solver_frontier.h), in
// two orders: by the estimated total, and by the estimate with the pushes on the way that
// improved no feature.
//
// Water makes the board change during play, but only one way: open water becomes floor and
// boxes become fewer. Every pruning rule (dead squares, the freeze test, targets no box can
// reach) therefore works on the board with all water filled, which over-estimates what boxes
// can do and keeps it sound on every board the level can turn into. The estimate only orders
// the search (it calls a target out of reach exactly when the all-filled board does), so a
// search that runs out of states proves the level unsolvable.
#include "game/solver.h"

#include "game/solver_frontier.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint16_t kFar = 0xFFFF;       // no push path
constexpr uint16_t kNoBox = 0xFFFF;     // padding after the boxes of a state
constexpr int32_t kDeadCost = 1 << 20;  // matching cost that marks an impossible assignment
constexpr size_t kFillPrice = 2;        // extra pushes counted for crossing open water
constexpr size_t kEstimateWeight = 2;   // weight of the estimate against the pushes made
constexpr size_t kGreedyWeight = 5;     // the same outside the reference search
constexpr size_t kIdleWeight = 30;      // price of a push that improves no feature (second order)
constexpr uint32_t kIdleOrder = 0x80000000u;  // marks the cells of the second order
// A position's features packed in one number: boxes home, then areas, then boxes in lanes.
constexpr uint32_t kAreaBits = 6, kLaneBits = 4;
constexpr uint32_t kMaxAreas = (1u << kAreaBits) - 1, kMaxLanes = (1u << kLaneBits) - 1;
constexpr int32_t kMaxCorralRegions = 24;  // unreached regions a corral may start from
constexpr int32_t kNoRoom = -2;            // a target in no goal room (its room had no order)
constexpr char kWalkLetters[4] = {'u', 'r', 'd', 'l'};
constexpr char kPushLetters[4] = {'U', 'R', 'D', 'L'};

enum Kind : uint8_t { Wall, Floor, Water };

struct Board {
    int32_t stride = 0;  // columns of the padded grid: the map's width plus a wall on each side
    int32_t cellCount = 0;
    std::array<int32_t, 4> offset{};
    std::vector<uint8_t> kind;
    std::vector<int32_t> waterIndex;  // -1 for squares that are not water
    int32_t waterCount = 0;
    std::vector<int32_t> waterCells;  // by water index
    std::vector<int32_t> targets;
    std::vector<uint8_t> isTarget;
    std::vector<uint16_t> distance;   // per target, per cell: pushes with all water filled
    std::vector<uint8_t> dead;        // no target can be reached from the cell
    std::vector<int32_t> floorCells;  // every square of floor, water not included
    std::vector<uint8_t> lane;        // a square with walls on both sides along one axis

    int32_t cellOf(int32_t x, int32_t y) const { return (y + 1) * stride + x + 1; }
    int32_t xOf(int32_t cell) const { return cell % stride - 1; }
    int32_t yOf(int32_t cell) const { return cell / stride - 1; }
    uint16_t distanceTo(size_t target, int32_t cell) const {
        return distance[target * cellCount + cell];
    }
};

// Whether the free squares beside `center` (those `free` says, on a grid `stride` wide) are
// linked through the ring of eight squares around it: then a box on `center`, or its going,
// cuts or joins no area of free floor.
template <typename Free>
bool ringLinked(int32_t stride, int32_t center, Free free) {
    const int32_t s = stride;
    const std::array<int32_t, 8> ring = {-s, -s + 1, 1, s + 1, s, s - 1, -1, -s - 1};
    // Runs of free squares around the ring that hold a side neighbour of `center`.
    int32_t start = 0;
    while (start < 8 && free(center + ring[start])) ++start;
    int32_t runs = 0;
    bool inRun = false, counted = false;
    for (int32_t k = 1; k <= 8 && start < 8; ++k) {
        const int32_t at = (start + k) % 8;
        if (!free(center + ring[at])) {
            inRun = false;
            continue;
        }
        if (!inRun) counted = false;
        inRun = true;
        if (at % 2 == 0 && !counted) {
            counted = true;
            ++runs;
        }
    }
    return runs <= 1;
}

// Marks for floods that stop at walls and boxes with one comparison. Squares that are no floor
// hold kBlocked for good; each flood takes a new stamp, marks the boxes it must not enter with
// the stamp plus one and the floor it reaches with the stamp, so that a square is closed to it
// when its mark is at least the stamp.
struct FloorMarks {
    static constexpr uint32_t kBlocked = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> at;
    uint32_t stamp = 0;

    void reset(const std::vector<uint8_t>& kind) {
        at.assign(kind.size(), 0);
        for (size_t cell = 0; cell < kind.size(); ++cell) {
            if (kind[cell] != Floor) at[cell] = kBlocked;
        }
        stamp = 0;
    }
    // The stamp of the next flood; the marks start afresh before the stamps run out.
    uint32_t next(const std::vector<uint8_t>& kind) {
        if (stamp >= kBlocked - 4) reset(kind);
        stamp += 2;
        return stamp;
    }
};

Board buildBoard(const GameMap& map) {
    Board board;
    board.stride = map.width + 2;
    board.cellCount = board.stride * (map.height + 2);
    board.offset = {-board.stride, 1, board.stride, -1};
    board.kind.assign(board.cellCount, Wall);
    board.waterIndex.assign(board.cellCount, -1);
    board.isTarget.assign(board.cellCount, 0);
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            const char letter = map.tileAt(x, y);
            const int32_t cell = board.cellOf(x, y);
            if (letter == '#' || letter == '.') continue;
            if (letter == 'W') {
                board.kind[cell] = Water;
                board.waterIndex[cell] = board.waterCount++;
                board.waterCells.push_back(cell);
            } else {
                board.kind[cell] = Floor;
                board.floorCells.push_back(cell);
            }
        }
    }
    for (int32_t t = 0; t < map.targetCount; ++t) {
        const int32_t cell = board.cellOf(map.targetX[t], map.targetY[t]);
        board.targets.push_back(cell);
        board.isTarget[cell] = 1;
    }

    // Push distances by pulling a box back from each target: a box moves from b to b + d when
    // the player stands on b - d, so the pull from c goes to c - d with c - 2d free.
    board.distance.assign(board.targets.size() * board.cellCount, kFar);
    std::vector<int32_t> queue(board.cellCount);
    for (size_t t = 0; t < board.targets.size(); ++t) {
        uint16_t* dist = &board.distance[t * board.cellCount];
        size_t head = 0, tail = 0;
        dist[board.targets[t]] = 0;
        queue[tail++] = board.targets[t];
        while (head < tail) {
            const int32_t cell = queue[head++];
            for (const int32_t off : board.offset) {
                const int32_t from = cell - off;
                const int32_t stand = from - off;
                if (board.kind[from] == Wall || board.kind[stand] == Wall) continue;
                if (dist[from] != kFar) continue;
                dist[from] = static_cast<uint16_t>(dist[cell] + 1);
                queue[tail++] = from;
            }
        }
    }
    board.lane.assign(board.cellCount, 0);
    for (const int32_t cell : board.floorCells) {
        const auto wall = [&](int32_t at) { return board.kind[at] == Wall; };
        board.lane[cell] = (wall(cell - board.stride) && wall(cell + board.stride)) ||
                           (wall(cell - 1) && wall(cell + 1));
    }
    board.dead.assign(board.cellCount, 1);
    for (int32_t cell = 0; cell < board.cellCount; ++cell) {
        for (size_t t = 0; t < board.targets.size(); ++t) {
            if (board.distanceTo(t, cell) != kFar) board.dead[cell] = 0;
        }
    }
    return board;
}

// Minimum-cost assignment of every target to its own box (rows = targets, columns = boxes,
// rows <= columns), by the Hungarian method with potentials.
//
// Positions met one after another differ in a box or two, so the matcher keeps the previous
// assignment with its potentials. A box that stands where a box stood last time keeps its
// column; when there are as many boxes as targets, only the targets of the columns that
// changed are assigned again, one shortest augmenting path each, instead of all of them. The
// potentials stay feasible (a changed column gets the smallest reduced cost over its rows), so
// the result is the same optimum a fresh matching finds.
class Matcher {
public:
    void resize(int32_t cellCount) {
        columnAt_.assign(cellCount, -1);
        seen_.assign(cellCount, 0);
    }

    // The columns of the boxes on `boxes`, by their cells; the cost matrix passed to solve()
    // follows this order. `table` names the distances the costs come from: other distances
    // make the kept assignment worthless.
    const std::vector<int32_t>& arrange(const uint16_t* boxes, int32_t count, int32_t rows,
                                        const void* table) {
        moved_.clear();
        if (count != cols_ || rows != rows_ || table != table_ || rows != count) {
            for (const int32_t cell : columns_) columnAt_[cell] = -1;
            columns_.assign(boxes, boxes + count);
            for (int32_t j = 0; j < count; ++j) columnAt_[boxes[j]] = j;
            rows_ = rows;
            cols_ = count;
            table_ = table;
            warm_ = false;
            afresh_ = true;
            return columns_;
        }
        afresh_ = false;
        const uint32_t stamp = ++stamp_;
        for (int32_t k = 0; k < count; ++k) seen_[boxes[k]] = stamp;
        freed_.clear();
        for (int32_t j = 0; j < cols_; ++j) {
            if (seen_[columns_[j]] == stamp) continue;
            columnAt_[columns_[j]] = -1;
            freed_.push_back(j);
        }
        size_t next = 0;
        for (int32_t k = 0; k < count; ++k) {
            if (columnAt_[boxes[k]] >= 0) continue;
            const int32_t j = freed_[next++];
            columns_[j] = boxes[k];
            columnAt_[boxes[k]] = j;
            moved_.push_back(j);
            // Kept until the next solve: a position given up before its matching (a target
            // no box reaches) leaves its changes to the one after it.
            if (!changed_[j + 1]) {
                changed_[j + 1] = 1;
                changedList_.push_back(j + 1);
            }
        }
        return columns_;
    }

    // Whether the last arrange() numbered every column afresh (the table or the sizes
    // changed); otherwise only the columns in moved() hold other boxes than before it, and a
    // cost matrix built for the columns before needs only those columns again.
    bool afresh() const { return afresh_; }
    const std::vector<int32_t>& moved() const { return moved_; }

    int32_t solve(const std::vector<int32_t>& cost, int32_t rows, int32_t cols) {
        const int32_t inf = std::numeric_limits<int32_t>::max() / 4;
        minv_.resize(cols + 1);
        used_.resize(cols + 1);
        free_.clear();
        // Re-assigning most targets costs as much as assigning all of them afresh.
        if (warm_ && changedList_.size() * 2 <= static_cast<size_t>(rows)) {
            for (const int32_t j : changedList_) {
                if (match_[j] != 0) free_.push_back(match_[j]);
                match_[j] = 0;
                int32_t lowest = inf;
                for (int32_t i = 1; i <= rows; ++i) {
                    lowest = std::min(lowest, cost[(i - 1) * cols + (j - 1)] - u_[i]);
                }
                v_[j] = lowest;
            }
        } else {
            u_.assign(rows + 1, 0);
            v_.assign(cols + 1, 0);
            match_.assign(cols + 1, 0);
            way_.assign(cols + 1, 0);
            for (int32_t i = 1; i <= rows; ++i) free_.push_back(i);
        }
        for (const int32_t j : changedList_) changed_[j] = 0;
        changedList_.clear();
        changed_.resize(cols + 1, 0);
        // Raw pointers: the compiler cannot tell the arrays apart through the vectors.
        const int32_t* costs = cost.data();
        int32_t* const u = u_.data();
        int32_t* const v = v_.data();
        int32_t* const match = match_.data();
        int32_t* const way = way_.data();
        int32_t* const minv = minv_.data();
        uint8_t* const used = used_.data();
        for (const int32_t i : free_) {
            match[0] = i;
            int32_t j0 = 0;
            std::fill(minv, minv + cols + 1, inf);
            std::fill(used, used + cols + 1, 0);
            visited_.clear();
            // The last step's delta, taken off the columns not yet visited as the next step
            // scans them rather than in a pass of its own.
            int32_t pending = 0;
            do {
                used[j0] = 1;
                visited_.push_back(j0);
                const int32_t i0 = match[j0];
                const int32_t* row = costs + static_cast<size_t>(i0 - 1) * cols;
                const int32_t ui0 = u[i0];
                int32_t delta = inf, j1 = 0;
                for (int32_t j = 1; j <= cols; ++j) {
                    if (used[j]) continue;
                    int32_t least = minv[j] - pending;
                    const int32_t cur = row[j - 1] - ui0 - v[j];
                    if (cur < least) {
                        least = cur;
                        way[j] = j0;
                    }
                    minv[j] = least;
                    if (least < delta) {
                        delta = least;
                        j1 = j;
                    }
                }
                for (const int32_t j : visited_) {
                    u[match[j]] += delta;
                    v[j] -= delta;
                }
                pending = delta;
                j0 = j1;
            } while (match[j0] != 0);
            do {
                const int32_t j1 = way[j0];
                match[j0] = match[j1];
                j0 = j1;
            } while (j0 != 0);
        }
        int32_t total = 0;
        for (int32_t j = 1; j <= cols; ++j) {
            if (match_[j] != 0) total += cost[(match_[j] - 1) * cols + (j - 1)];
        }
        // Potentials drift with every warm start; a fresh start keeps them far from overflow.
        warm_ = true;
        for (int32_t i = 1; i <= rows && warm_; ++i) warm_ = std::abs(u_[i]) < (1 << 28);
        for (int32_t j = 1; j <= cols && warm_; ++j) warm_ = std::abs(v_[j]) < (1 << 28);
        return total;
    }

private:
    std::vector<int32_t> u_, v_, match_, way_, minv_, free_, visited_;
    std::vector<uint8_t> used_;
    // The kept assignment: the cell of each column, the column of each cell (-1 for none).
    std::vector<int32_t> columns_, columnAt_, freed_, changedList_;
    std::vector<int32_t> moved_;  // columns from 0 given other boxes by the last arrange()
    bool afresh_ = true;
    std::vector<uint8_t> changed_;  // by column from 1, changed since the last solve
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
    int32_t rows_ = -1, cols_ = -1;
    const void* table_ = nullptr;
    bool warm_ = false;
};

// Deadlocks among a few boxes, learned by small searches. On a dry board where every box must
// end on a target, a position is lost when some of its boxes alone (the others taken off the
// board, which only frees squares for the player and for them) can no longer all reach
// targets. The pushed box alone, and with the boxes touching it, are such groups; a search
// over the group alone, cut off after a few hundred positions, decides it. Only an exhausted
// search calls the group lost, and each answer is kept for the same group with the player in
// the same region, and again with the player on the same square, which is found without a
// flood.
class GroupProbe {
public:
    static constexpr int32_t kMaxBoxes = 4;
    static constexpr size_t kMaxPositions = 400;
    static constexpr size_t kMaxKept = 1 << 20;

    explicit GroupProbe(const Board& board)
        : board_(board), bits_(board.cellCount <= (1 << 12) ? 12 : 16),
          maxBoxes_(bits_ == 12 ? 4 : 3),
          words_((static_cast<size_t>(board.cellCount) + 63) / 64) {
        region_.reset(board_.kind);
        child_.reset(board_.kind);
        queue_.resize(board.cellCount);
    }

    // Most boxes a group may hold on this board: four when a square fits in 12 bits.
    int32_t maxBoxes() const { return maxBoxes_; }

    // True when the boxes on `cells` (count of them, 1..maxBoxes()) with the player on
    // `player` can never all stand on targets.
    bool lost(const int32_t* cells, int32_t count, int32_t player) {
        uint16_t group[kMaxBoxes] = {};
        bool home = true;
        for (int32_t k = 0; k < count; ++k) {
            group[k] = static_cast<uint16_t>(cells[k]);
            home = home && board_.isTarget[cells[k]];
        }
        // Boxes already on targets need no move: the search below looks for goals after
        // pushes only.
        if (home) return false;
        sortGroup(group, count);
        // The group with the player's own square names its region too, without a flood of
        // the floor: most groups come back with the player where it stood last time.
        const uint64_t start = pack(group, player);
        const auto met = exact_.find(start);
        if (met != exact_.end()) return met->second != 0;
        const uint64_t key = pack(group, flood(region_, player, group, count));
        const auto known = kept_.find(key);
        bool result = false;
        if (known != kept_.end()) {
            result = known->second != 0;
        } else {
            result = search(start, count);
            if (kept_.size() >= kMaxKept) kept_.clear();
            kept_.emplace(key, result ? 1 : 0);
        }
        if (exact_.size() >= kMaxKept) exact_.clear();
        exact_.emplace(start, result ? 1 : 0);
        return result;
    }

    size_t bytesHeld() const {
        return (kept_.size() + exact_.size()) * 32 +
               (kept_.bucket_count() + exact_.bucket_count()) * 8 +
               (stackRegions_.capacity() + current_.capacity()) * sizeof(uint64_t) +
               stackSmallest_.capacity() * sizeof(int32_t);
    }

private:
    // The group's box squares and then a player square, bits_ each; squares of the padded
    // grid are never 0 for a box (the corner is a wall), so 0 marks an absent box.
    uint64_t pack(const uint16_t* group, int32_t player) const {
        uint64_t packed = static_cast<uint64_t>(player) << (bits_ * maxBoxes_);
        for (int32_t k = 0; k < maxBoxes_; ++k) {
            packed |= static_cast<uint64_t>(group[k]) << (bits_ * k);
        }
        return packed;
    }
    uint16_t field(uint64_t packed, int32_t k) const {
        return static_cast<uint16_t>(packed >> (bits_ * k) & ((uint64_t{1} << bits_) - 1));
    }

    static void sortGroup(uint16_t* group, int32_t count) {
        for (int32_t k = 1; k < count; ++k) {
            for (int32_t m = k; m > 0 && group[m - 1] > group[m]; --m) std::swap(group[m - 1], group[m]);
        }
    }

    // Marks the player's region among the boxes on `group`; returns its smallest square.
    int32_t flood(FloorMarks& marks, int32_t start, const uint16_t* group, int32_t count) {
        const uint32_t stamp = marks.next(board_.kind);
        uint32_t* const at = marks.at.data();
        for (int32_t k = 0; k < count; ++k) at[group[k]] = stamp + 1;
        size_t head = 0, tail = 0;
        int32_t smallest = start;
        at[start] = stamp;
        queue_[tail++] = start;
        while (head < tail) {
            const int32_t cell = queue_[head++];
            for (const int32_t off : board_.offset) {
                const int32_t next = cell + off;
                if (at[next] >= stamp) continue;
                at[next] = stamp;
                queue_[tail++] = next;
                smallest = std::min(smallest, next);
            }
        }
        floodSize_ = tail;
        return smallest;
    }

    // Positions waiting in the search keep their player's region as one bit a square.
    bool inRegion(const uint64_t* region, int32_t cell) const {
        return (region[cell >> 6] >> (cell & 63) & 1u) != 0;
    }

    // Stacks the position `packed` with its region's smallest square; its region is the one
    // the last flood marked, or for `plain` the region `from` with `box` joining it and
    // `dest` leaving it.
    void stackPosition(uint64_t packed, int32_t smallest, bool plain, const uint64_t* from,
                       int32_t box, int32_t dest) {
        stack_.push_back(packed);
        stackSmallest_.push_back(smallest);
        const size_t at = stackRegions_.size();
        if (plain) {
            stackRegions_.insert(stackRegions_.end(), from, from + words_);
            uint64_t* region = &stackRegions_[at];
            region[box >> 6] |= uint64_t{1} << (box & 63);
            region[dest >> 6] &= ~(uint64_t{1} << (dest & 63));
            return;
        }
        stackRegions_.resize(at + words_, 0);
        uint64_t* region = &stackRegions_[at];
        for (size_t k = 0; k < floodSize_; ++k) {
            const int32_t cell = queue_[k];
            region[cell >> 6] |= uint64_t{1} << (cell & 63);
        }
    }

    // The smallest square of the player's region after the box on `box` went on in direction
    // `d` to `dest` (`region` is the region before the push, whose smallest square is
    // `before`; `isBox` tells the group's squares before the push, `moved` the group after
    // it). As in the main search, a push that joins nothing to the region through the square
    // it frees, and cuts nothing off where the box now stands, leaves the region as it was,
    // less `dest`, with `box` (`plain` set); only other pushes need a flood.
    template <typename IsBox>
    int32_t regionAfter(int32_t box, int32_t d, int32_t dest, int32_t before,
                        const uint64_t* region, IsBox isBox, const uint16_t* moved,
                        int32_t count, bool& plain) {
        const auto blocked = [&](int32_t cell) {
            return board_.kind[cell] != Floor || isBox(cell);
        };
        // Free after the push: the square the box left, and floor with no box of the group.
        const auto free = [&](int32_t cell) { return cell == box || !blocked(cell); };
        const int32_t across = board_.offset[(d + 1) % 4];
        plain = dest != before;
        for (const int32_t side : {box - across, box + across}) {
            plain = plain && (inRegion(region, side) || blocked(side));
        }
        if (plain && inRegion(region, dest)) plain = ringLinked(board_.stride, dest, free);
        if (!plain) return flood(child_, box, moved, count);
        return std::min(before, box);
    }

    // Whether every position of the group met from `start` (a closure of at most
    // kMaxPositions, the player's region naming a position) was seen with no push that puts
    // all its boxes on targets: false as soon as such a push or one position too many is met.
    // The answer depends on that closure only, so positions are recorded when first met, and
    // one met again is neither stacked nor flooded twice. A stacked position keeps its region,
    // which a plain push hands on from the position before, so that only pushes that may
    // join or cut a region flood.
    bool search(uint64_t start, int32_t count) {
        seen_.clear();
        stack_.clear();
        stackSmallest_.clear();
        stackRegions_.clear();
        {
            uint16_t group[kMaxBoxes] = {};
            for (int32_t k = 0; k < count; ++k) group[k] = field(start, k);
            const int32_t smallest = flood(region_, field(start, maxBoxes_), group, count);
            seen_.insert(pack(group, smallest));
            stackPosition(start, smallest, false, nullptr, 0, 0);
        }
        current_.resize(words_);
        while (!stack_.empty()) {
            const uint64_t packed = stack_.back();
            const int32_t smallest = stackSmallest_.back();
            stack_.pop_back();
            stackSmallest_.pop_back();
            std::copy(stackRegions_.end() - static_cast<std::ptrdiff_t>(words_),
                      stackRegions_.end(), current_.begin());
            stackRegions_.resize(stackRegions_.size() - words_);
            const uint64_t* region = current_.data();
            uint16_t group[kMaxBoxes] = {};
            for (int32_t k = 0; k < count; ++k) group[k] = field(packed, k);
            const auto isBox = [&](int32_t cell) {
                for (int32_t k = 0; k < count; ++k) {
                    if (group[k] == cell) return true;
                }
                return false;
            };
            for (int32_t k = 0; k < count; ++k) {
                const int32_t box = group[k];
                for (int32_t d = 0; d < 4; ++d) {
                    const int32_t off = board_.offset[d];
                    const int32_t dest = box + off;
                    if (!inRegion(region, box - off) || board_.kind[dest] != Floor ||
                        isBox(dest) || board_.dead[dest]) {
                        continue;
                    }
                    uint16_t moved[kMaxBoxes] = {};
                    bool allHome = true;
                    for (int32_t m = 0; m < count; ++m) {
                        moved[m] = static_cast<uint16_t>(m == k ? dest : group[m]);
                        allHome = allHome && board_.isTarget[moved[m]];
                    }
                    if (allHome) return false;
                    sortGroup(moved, count);
                    bool plain = false;
                    const int32_t after =
                        regionAfter(box, d, dest, smallest, region, isBox, moved, count, plain);
                    if (!seen_.insert(pack(moved, after)).second) continue;
                    if (seen_.size() > kMaxPositions) return false;
                    stackPosition(pack(moved, box), after, plain, region, box, dest);
                }
            }
        }
        return true;
    }

    const Board& board_;
    const int32_t bits_;      // of one square in a packed group
    const int32_t maxBoxes_;  // boxes a packed group holds besides the player
    const size_t words_;      // of a region kept as one bit a square
    FloorMarks region_;  // the player's region for lost()'s key and the start of a search
    FloorMarks child_;   // the region after a push that may join or cut it
    std::vector<int32_t> queue_;
    size_t floodSize_ = 0;  // squares of the last flood, first in queue_
    std::unordered_set<uint64_t> seen_;
    // The positions waiting in a search: packed, the smallest square of their region, and
    // their region (words_ each); current_ holds the region of the position looked at.
    std::vector<uint64_t> stack_;
    std::vector<int32_t> stackSmallest_;
    std::vector<uint64_t> stackRegions_, current_;
    std::unordered_map<uint64_t, uint8_t> kept_;   // by the group and the player's region
    std::unordered_map<uint64_t, uint8_t> exact_;  // by the group and the player's square
};

class Search {
public:
    Search(const GameMap& map, const SolveLimits& limits, bool macros)
        : board_(buildBoard(map)), limits_(limits), map_(map) {
        boxCapacity_ = map.boxCount;
        waterWords_ = (board_.waterCount + 15) / 16;
        words_ = 1 + boxCapacity_ + waterWords_;
        boxAt_.assign(board_.cellCount, 0);
        filled_.assign(board_.cellCount, 0);
        reach_.assign(board_.cellCount, 0);
        probe_.assign(board_.cellCount, 0);
        queue_.resize(board_.cellCount);
        matcher_.resize(board_.cellCount);
        freezeWall_.assign(board_.cellCount, 0);
        weight_ = limits.reference ? kEstimateWeight : kGreedyWeight;
        // Corral pruning reasons that every box must end on a target and that the board never
        // changes: it needs a level without water and without spare boxes.
        corrals_ = !limits.reference && board_.waterCount == 0 &&
                   map.boxCount == static_cast<int32_t>(board_.targets.size());
        if (corrals_ && macros) planGoalRooms();
        tunnels_ = corrals_ && macros;
        featureSpace_ = !limits.reference && limits.featureCells;
        if (featureSpace_) {
            featureMarks_.reset(board_.kind);
        }
        if (corrals_) {
            regionMark_.assign(board_.cellCount, 0);
            regionOf_.assign(board_.cellCount, -1);
            barrierMark_.assign(board_.cellCount, 0);
            pushable_.assign(board_.cellCount, 0);
            frozenAsked_.assign(static_cast<size_t>(board_.cellCount) * 4, 0);
            frozenKnown_.assign(static_cast<size_t>(board_.cellCount) * 4, 0);
            for (int32_t cell = 0; cell < board_.cellCount; ++cell) {
                if (board_.kind[cell] == Floor) floorCells_.push_back(cell);
            }
            groupProbe_.emplace(board_);
        }
    }

    SolveOutcome run();
    // True when goal rooms were filled by their macros only, or a box went on through a
    // tunnel: the search then left positions unvisited.
    bool cutPositions() const {
        return tunnelsUsed_ ||
               std::find(roomByMacro_.begin(), roomByMacro_.end(), 1) != roomByMacro_.end();
    }

private:
    // --- state words: [player][boxes sorted, padded with kNoBox][water bits] ---
    uint16_t* stateOf(uint32_t node) { return &pool_[static_cast<size_t>(node) * words_]; }

    uint64_t hashWords(const uint16_t* words) const {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (int32_t i = 0; i < words_; ++i) {
            h ^= words[i];
            h *= 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        return h;
    }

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

    // Doubles the hash table, which is kept at most half full.
    void growTable() {
        // The old table is let go first: the entries are made again from the stored positions.
        // They go in by node, which reads the pool in order, and the slots of each batch are
        // fetched ahead of the writes. The table only answers whether a position is stored, so
        // where an entry lands changes nothing in the search.
        const size_t size = table_.size() * 2;
        std::vector<uint32_t>().swap(table_);
        table_.assign(size, 0);
        tableMask_ = table_.size() - 1;
        const uint32_t count = static_cast<uint32_t>(parent_.size());
        constexpr uint32_t kBatch = 32;
        std::array<size_t, kBatch> slots{};
        for (uint32_t first = 0; first < count; first += kBatch) {
            const uint32_t last = std::min(count, first + kBatch);
            for (uint32_t node = first; node < last; ++node) {
                slots[node - first] = hashWords(stateOf(node)) & tableMask_;
                __builtin_prefetch(&table_[slots[node - first]], 1);
            }
            for (uint32_t node = first; node < last; ++node) {
                size_t slot = slots[node - first];
                while (table_[slot] != 0) slot = (slot + 1) & tableMask_;
                table_[slot] = node + 1;
            }
        }
    }

    uint32_t addState(const uint16_t* words, size_t slot, uint32_t parent, uint32_t push,
                      uint16_t pushes) {
        const uint32_t node = static_cast<uint32_t>(parent_.size());
        pool_.insert(pool_.end(), words, words + words_);
        parent_.push_back(parent);
        push_.push_back(push);
        pushes_.push_back(pushes);
        if (featureSpace_) {
            idle_.push_back(0);
            expanded_.push_back(0);
        }
        table_[slot] = node + 1;
        if (parent_.size() * 2 > table_.size()) growTable();
        return node;
    }

    bool walkable(int32_t cell) const {
        const uint8_t k = board_.kind[cell];
        return !boxAt_[cell] && (k == Floor || (k == Water && filled_[cell]));
    }

    // Marks the player's region in `marks` with `stamp`; returns its smallest cell.
    int32_t flood(int32_t start, std::vector<uint32_t>& marks, uint32_t stamp) {
        size_t head = 0, tail = 0;
        int32_t smallest = start;
        marks[start] = stamp;
        queue_[tail++] = start;
        while (head < tail) {
            const int32_t cell = queue_[head++];
            for (const int32_t off : board_.offset) {
                const int32_t next = cell + off;
                if (marks[next] == stamp || !walkable(next)) continue;
                marks[next] = stamp;
                queue_[tail++] = next;
                smallest = std::min(smallest, next);
            }
        }
        floodSize_ = static_cast<int32_t>(tail);
        return smallest;
    }

    // Marks the player's region from `start` only until every free square beside `box` is
    // marked: the searches of the goal rooms ask no more of it, and a room's squares lie
    // close together while the region may span the board.
    void floodAround(int32_t start, int32_t box, std::vector<uint32_t>& marks, uint32_t stamp) {
        const int32_t s = board_.stride;
        int32_t wanted = 0, found = 0;
        for (const int32_t off : board_.offset) wanted += walkable(box + off) ? 1 : 0;
        size_t head = 0, tail = 0;
        auto mark = [&](int32_t cell) {
            marks[cell] = stamp;
            queue_[tail++] = cell;
            const int32_t diff = cell - box;
            if (diff == 1 || diff == -1 || diff == s || diff == -s) ++found;
        };
        if (!walkable(start)) --found;  // marked, but no free square
        mark(start);
        while (head < tail && found < wanted) {
            const int32_t cell = queue_[head++];
            for (const int32_t off : board_.offset) {
                const int32_t next = cell + off;
                if (marks[next] == stamp || !walkable(next)) continue;
                mark(next);
            }
        }
    }

    // The smallest square of the player's region after the push of the box on `box` in
    // direction `d` onto floor (boxAt_ as after the push; reach_ holds the region before it,
    // whose smallest square is `before`). A push changes two squares: the box's old one joins
    // the region, and its new one leaves it. When the squares beside the old one are in the
    // region already (or closed), nothing joins but that square; when the free squares around
    // the new one stay linked through the ring of eight around it, nothing is cut off. Then
    // the region is the one before, less the new square, with the old one, and its smallest
    // square follows without a flood, which is most of the cost of a child otherwise.
    int32_t regionAfterPush(int32_t box, int32_t d, int32_t before) {
        const int32_t dest = box + board_.offset[d];
        const int32_t across = board_.offset[(d + 1) % 4];
        const bool regionWas = reach_[dest] == reachStamp_;
        bool plain = dest != before;
        for (const int32_t side : {box - across, box + across}) {
            plain = plain && (reach_[side] == reachStamp_ || !walkable(side));
        }
        if (plain && regionWas) {
            plain = ringLinked(board_.stride, dest, [&](int32_t cell) { return walkable(cell); });
        }
        regionFlooded_ = !plain;
        if (!plain) return flood(box, probe_, ++probeStamp_);
        return std::min(before, box);
    }

    // --- deadlocks ---

    // True when the box on `cell` can never move again: on each axis a wall, or a box that is
    // itself frozen, stands on one side. Boxes found frozen are collected in frozen_.
    bool isFrozen(int32_t cell, bool deadSquaresBlock) {
        const size_t known = frozen_.size();
        freezeWall_[cell] = 1;  // the box under test counts as a wall for its neighbours
        const bool frozen = blockedOnAxis(cell, 0, deadSquaresBlock) &&
                            blockedOnAxis(cell, 1, deadSquaresBlock);
        freezeWall_[cell] = 0;
        // Boxes found frozen below held only while this box stood still.
        if (!frozen) frozen_.resize(known);
        if (frozen) frozen_.push_back(cell);
        return frozen;
    }

    bool blockedOnAxis(int32_t cell, int32_t axis, bool deadSquaresBlock) {
        const int32_t off = board_.offset[axis];  // Up for the vertical axis, Right for the other
        const int32_t a = cell - off, b = cell + off;
        if (board_.kind[a] == Wall || board_.kind[b] == Wall) return true;
        if (freezeWall_[a] || freezeWall_[b]) return true;
        // With no spare box a box pushed into a dead square is lost, so two dead squares on
        // an axis block it as well as a wall.
        if (deadSquaresBlock && board_.dead[a] && board_.dead[b]) return true;
        if (boxAt_[a] && isFrozen(a, deadSquaresBlock)) return true;
        if (boxAt_[b] && isFrozen(b, deadSquaresBlock)) return true;
        return false;
    }

    bool freezeDeadlock(int32_t cell, int32_t spare) {
        frozen_.clear();
        if (!isFrozen(cell, spare == 0)) return false;
        int32_t lost = 0;
        for (const int32_t box : frozen_) {
            if (!board_.isTarget[box]) ++lost;
        }
        return lost > spare;
    }

    // --- corrals ---
    //
    // A corral is a region of floor the player cannot reach, fenced by walls and boxes. When
    // every push of a fence box that a solution could make before any other fence push goes
    // into the corral, and the player can make each of them now (a PI-corral), then some
    // solution starts with one of them: the pushes outside that a solution makes first never
    // touch the corral or its fence, and doing the fence push earlier only frees floor for
    // them. A corral that must still change (a target inside, or a fence box off its target)
    // therefore lets the search push only its fence boxes, and when none of them can be
    // pushed at all, the position is lost.

    // Looks for such a corral in the expanded state (boxAt_ and reach_ set, `boxes` boxes, the
    // player reaching `reached` squares). Returns false when none is found; otherwise marks
    // the fence boxes in pushable_ with pushableStamp_ and returns true (a corral whose fence
    // has no legal push makes `lost` true). It runs for every expanded position, so each
    // region's fence and each push's freeze test are worked out once per position, not once
    // per corral that is grown.
    bool findCorral(int32_t spare, int32_t boxes, int32_t reached, bool& lost) {
        lost = false;
        // The player reaching every free square leaves no corral (boxes stand on floor only).
        if (reached + boxes == static_cast<int32_t>(floorCells_.size())) return false;
        // Number the unreached regions of free floor, each with the boxes beside it (in the
        // order its squares are met) and whether it holds a target.
        const uint32_t stamp = ++regionStamp_;
        regionCells_.clear();
        regionStart_.clear();
        regionFence_.clear();
        regionFenceStart_.clear();
        regionTarget_.clear();
        for (const int32_t cell : floorCells_) {
            if (boxAt_[cell] || reach_[cell] == reachStamp_ || regionMark_[cell] == stamp) {
                continue;
            }
            const int32_t id = static_cast<int32_t>(regionStart_.size());
            const uint32_t fenceMark = ++barrierStamp_;
            regionStart_.push_back(static_cast<int32_t>(regionCells_.size()));
            regionFenceStart_.push_back(static_cast<int32_t>(regionFence_.size()));
            bool target = false;
            regionMark_[cell] = stamp;
            regionOf_[cell] = id;
            size_t head = regionCells_.size();
            regionCells_.push_back(cell);
            while (head < regionCells_.size()) {
                const int32_t at = regionCells_[head++];
                target = target || board_.isTarget[at];
                for (const int32_t off : board_.offset) {
                    const int32_t next = at + off;
                    if (boxAt_[next]) {
                        if (barrierMark_[next] != fenceMark) {
                            barrierMark_[next] = fenceMark;
                            regionFence_.push_back(next);
                        }
                        continue;
                    }
                    if (board_.kind[next] != Floor || regionMark_[next] == stamp) continue;
                    regionMark_[next] = stamp;
                    regionOf_[next] = id;
                    regionCells_.push_back(next);
                }
            }
            regionTarget_.push_back(target ? 1 : 0);
        }
        const int32_t regions = static_cast<int32_t>(regionStart_.size());
        if (regions == 0) return false;
        regionStart_.push_back(static_cast<int32_t>(regionCells_.size()));
        regionFenceStart_.push_back(static_cast<int32_t>(regionFence_.size()));

        int32_t bestPushes = -1;
        for (int32_t first = 0; first < regions && first < kMaxCorralRegions; ++first) {
            int32_t pushes = 0;
            if (!corralFrom(first, regions, spare, pushes)) continue;
            if (bestPushes < 0 || pushes < bestPushes) {
                bestPushes = pushes;
                bestFence_ = fence_;
                if (pushes == 0) break;
            }
        }
        if (bestPushes < 0) return false;
        lost = bestPushes == 0;
        const uint32_t mark = ++pushableStamp_;
        for (const int32_t box : bestFence_) pushable_[box] = mark;
        return true;
    }

    // Whether the push of the box on `box` in direction `d` ends frozen, kept for the position being
    // expanded: corrals grown from different regions ask about the same pushes.
    bool pushFrozen(int32_t box, int32_t d, int32_t spare) {
        const size_t key = static_cast<size_t>(box) * 4 + d;
        if (frozenAsked_[key] == regionStamp_) return frozenKnown_[key] != 0;
        const int32_t dest = box + board_.offset[d];
        boxAt_[box] = 0;
        boxAt_[dest] = 1;
        const bool frozen = freezeDeadlock(dest, spare);
        boxAt_[dest] = 0;
        boxAt_[box] = 1;
        frozenAsked_[key] = regionStamp_;
        frozenKnown_[key] = frozen ? 1 : 0;
        return frozen;
    }

    // Grows a corral from region `first`, taking in the regions its fence pushes lead into,
    // and checks it. True for a PI-corral that must still change; its fence is left in fence_
    // and the number of its legal pushes in `pushes`.
    bool corralFrom(int32_t first, int32_t regions, int32_t spare, int32_t& pushes) {
        inCorral_.assign(regions, 0);
        inCorral_[first] = 1;
        while (true) {
            // The fence: every box beside a region of the corral.
            const uint32_t mark = ++barrierStamp_;
            fence_.clear();
            bool mustChange = false;
            for (int32_t r = 0; r < regions; ++r) {
                if (!inCorral_[r]) continue;
                if (regionTarget_[r]) mustChange = true;
                for (int32_t k = regionFenceStart_[r]; k < regionFenceStart_[r + 1]; ++k) {
                    const int32_t box = regionFence_[k];
                    if (barrierMark_[box] == mark) continue;
                    barrierMark_[box] = mark;
                    fence_.push_back(box);
                    if (!board_.isTarget[box]) mustChange = true;
                }
            }
            if (!mustChange) return false;
            auto inside = [&](int32_t cell) {
                return regionMark_[cell] == regionStamp_ && inCorral_[regionOf_[cell]];
            };
            int32_t grow = -1;
            pushes = 0;
            for (const int32_t box : fence_) {
                for (int32_t d = 0; d < 4; ++d) {
                    const int32_t off = board_.offset[d];
                    const int32_t dest = box + off, stand = box - off;
                    if (board_.kind[dest] == Wall || board_.kind[stand] == Wall) continue;
                    // Pushes no solution makes before its first fence push.
                    if (inside(stand) || barrierMark_[stand] == mark || barrierMark_[dest] == mark) {
                        continue;
                    }
                    if (board_.dead[dest]) continue;
                    if (boxAt_[stand] || boxAt_[dest]) return false;  // a box outside could move
                    if (reach_[stand] != reachStamp_) {
                        grow = regionOf_[stand];  // from another unreached region
                        break;
                    }
                    if (inside(dest)) {
                        // A push the search would refuse as frozen might be good later, when
                        // boxes outside have moved: then the corral cannot be used.
                        if (pushFrozen(box, d, spare)) return false;
                        ++pushes;
                        continue;
                    }
                    if (reach_[dest] == reachStamp_) return false;  // out into the player's area
                    grow = regionOf_[dest];
                    break;
                }
                if (grow >= 0) break;
            }
            if (grow < 0) return true;
            if (inCorral_[grow]) return false;
            inCorral_[grow] = 1;
        }
    }

    // --- goal rooms ---
    //
    // Targets that touch each other form a room. Boxes fill a room well only in some orders:
    // a box pushed to the far end of a room after its mouth is full cannot get there. The
    // order is found backwards, from the full room: a box that can be pulled out of it (the
    // other boxes of the room standing still) is the last to go in, and so on. In the search,
    // a box pushed to the mouth of a room goes on at once to a target of the room (a goal
    // macro), and boxes enter the room no other way. The target is the first in that order
    // among those the box can get to whose filling leaves the rest of the room still to be
    // filled: the same pulls, from the room full, must empty every target left open (a set of
    // filled targets that passes is kept as fillable). The order alone is not enough: the box
    // at a mouth may not get to the next target of the order from there, and the player may
    // not get round to the mouth that leads to it. The pulls count the player on any square
    // reached from where the player starts, with the room's boxes the only boxes on the
    // board. The macro gives up other ways of filling the room, so a search that used it and
    // ran out of positions proves nothing (solveLevel then searches again without it).

    void planGoalRooms() {
        roomOf_.assign(board_.cellCount, -1);
        entranceOf_.assign(board_.cellCount, -1);
        rankOf_.assign(board_.cellCount, -1);
        playerStart_ = board_.cellOf(map_.playerX, map_.playerY);
        roomBoxes_.assign(board_.cellCount, 0);
        macroSeen_.assign(static_cast<size_t>(board_.cellCount) * 4, 0);
        macroReach_.assign(board_.cellCount, 0);
        macroParent_.assign(static_cast<size_t>(board_.cellCount) * 4, -1);
        macroQueue_.resize(static_cast<size_t>(board_.cellCount) * 4);
        for (const int32_t start : board_.targets) {
            if (roomOf_[start] != -1) continue;
            const int32_t room = static_cast<int32_t>(roomOrder_.size());
            std::vector<int32_t> cells = {start};
            roomOf_[start] = room;
            for (size_t k = 0; k < cells.size(); ++k) {
                for (const int32_t off : board_.offset) {
                    const int32_t next = cells[k] + off;
                    if (!board_.isTarget[next] || roomOf_[next] != -1) continue;
                    roomOf_[next] = room;
                    cells.push_back(next);
                }
            }
            // A room's filled targets are kept as bits of one word.
            std::vector<int32_t> order = cells.size() > 64 ? std::vector<int32_t>{}
                                                            : packingOrder(cells, room);
            if (order.empty()) {
                for (const int32_t cell : cells) roomOf_[cell] = kNoRoom;
                continue;
            }
            for (size_t k = 0; k < order.size(); ++k) rankOf_[order[k]] = static_cast<int32_t>(k);
            roomOrder_.push_back(std::move(order));
            fillable_.emplace_back();
            for (const int32_t cell : cells) {
                for (const int32_t off : board_.offset) {
                    const int32_t next = cell + off;
                    if (board_.kind[next] == Floor && !board_.isTarget[next] &&
                        entranceOf_[next] < 0) {
                        entranceOf_[next] = room;
                    }
                }
            }
        }
    }

    // The order a room's targets are filled in, or none when the room cannot be emptied by
    // pulls (or is a single target, which needs no order).
    std::vector<int32_t> packingOrder(std::vector<int32_t> remaining, int32_t room) {
        if (remaining.size() < 2) return {};
        for (const int32_t cell : remaining) boxAt_[cell] = 1;
        std::vector<int32_t> removed = pullOut(remaining, room);
        for (const int32_t cell : remaining) boxAt_[cell] = 0;
        if (removed.size() != remaining.size()) return {};
        std::reverse(removed.begin(), removed.end());
        return removed;
    }

    // Pulls the boxes on `open` (room squares, boxAt_ set for every box of the room) out of
    // `room` one by one, the one that takes the fewest pulls first, until none is left or none
    // can leave; returns them in the order they left, and clears them in boxAt_.
    std::vector<int32_t> pullOut(std::vector<int32_t> open, int32_t room) {
        std::vector<int32_t> removed;
        while (!open.empty()) {
            size_t best = open.size();
            int32_t bestPulls = std::numeric_limits<int32_t>::max();
            for (size_t k = 0; k < open.size(); ++k) {
                const int32_t pulls = pullsOut(open[k], room);
                if (pulls >= 0 && pulls < bestPulls) {
                    best = k;
                    bestPulls = pulls;
                }
            }
            if (best == open.size()) break;
            boxAt_[open[best]] = 0;
            removed.push_back(open[best]);
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
        }
        return removed;
    }

    // The targets of `room` filled now, boxAt_ as in the position: bit k for the k-th target of
    // its order.
    uint64_t roomFilled(int32_t room) const {
        const std::vector<int32_t>& order = roomOrder_[room];
        uint64_t filled = 0;
        for (size_t k = 0; k < order.size(); ++k) {
            if (boxAt_[order[k]]) filled |= uint64_t{1} << k;
        }
        return filled;
    }

    // Whether the room with the targets in `filled` (bits as roomFilled gives them) filled can
    // still be filled: from the full room, the boxes of the other targets can all be pulled
    // out, those on `filled` standing still. A box pulled out only frees squares for the
    // rest, so it does not matter which goes first.
    bool roomFillable(int32_t room, uint64_t filled) {
        std::unordered_map<uint64_t, uint8_t>& known = fillable_[room];
        const auto met = known.find(filled);
        if (met != known.end()) return met->second != 0;
        // pullsOut works on boxAt_, which holds the position being expanded: the room is tried
        // out on an array of its own, the room's boxes alone.
        boxAt_.swap(roomBoxes_);
        const std::vector<int32_t>& order = roomOrder_[room];
        std::vector<int32_t> open;
        for (size_t k = 0; k < order.size(); ++k) {
            boxAt_[order[k]] = 1;
            if (!(filled >> k & 1u)) open.push_back(order[k]);
        }
        const bool fillable = pullOut(open, room).size() == open.size();
        for (const int32_t cell : order) boxAt_[cell] = 0;
        boxAt_.swap(roomBoxes_);
        if (known.size() >= kMaxFillable) known.clear();
        known.emplace(filled, fillable ? 1 : 0);
        return fillable;
    }

    // The pushes of the goal macro for the box on `from` at the mouth of its room, the player
    // on `player` (or, for -1, anywhere in reach_); empty when the room takes no box now.
    std::vector<uint32_t> roomMacro(int32_t from, int32_t player) {
        const int32_t room = entranceOf_[from];
        if (room < 0 || !roomByMacro_[room]) return {};
        const uint64_t filled = roomFilled(room);
        uint64_t allowed = 0;
        for (size_t k = 0; k < roomOrder_[room].size(); ++k) {
            const uint64_t bit = uint64_t{1} << k;
            if (!(filled & bit) && roomFillable(room, filled | bit)) allowed |= bit;
        }
        if (allowed == 0) return {};
        return macroPushes(from, player, allowed, room);
    }

    // Fewest pulls that take the box on `goal` out of the room, with the player coming from
    // outside it and the boxes in boxAt_ standing still; -1 when it cannot leave.
    int32_t pullsOut(int32_t goal, int32_t room) {
        // Squares the player can reach from outside the room: from where the player starts,
        // with the room's boxes the only boxes on the board. A pocket behind the room, which
        // the player reaches only through it, does not count. A player who starts in the
        // room may come from anywhere outside it.
        const uint32_t outside = ++probeStamp_;
        size_t head = 0, tail = 0;
        const auto seed = [&](int32_t cell) {
            probe_[cell] = outside;
            queue_[tail++] = cell;
        };
        if (roomOf_[playerStart_] != room) {
            seed(playerStart_);
        } else {
            for (int32_t cell = 0; cell < board_.cellCount; ++cell) {
                if (board_.kind[cell] == Floor && !boxAt_[cell] && roomOf_[cell] != room) seed(cell);
            }
        }
        while (head < tail) {
            const int32_t cell = queue_[head++];
            for (const int32_t off : board_.offset) {
                const int32_t next = cell + off;
                if (probe_[next] == outside || board_.kind[next] != Floor || boxAt_[next]) continue;
                probe_[next] = outside;
                queue_[tail++] = next;
            }
        }
        // Breadth-first over (box square, side the player stands on).
        const uint32_t seen = ++macroStamp_;
        std::vector<int32_t>& states = macroQueue_;
        size_t sHead = 0, sTail = 0;
        boxAt_[goal] = 0;
        for (int32_t d = 0; d < 4; ++d) {
            if (probe_[goal + board_.offset[d]] != outside) continue;
            macroSeen_[goal * 4 + d] = seen;
            macroParent_[goal * 4 + d] = 0;
            states[sTail++] = goal * 4 + d;
        }
        int32_t result = -1;
        while (sHead < sTail && result < 0) {
            const int32_t state = states[sHead++];
            const int32_t box = state / 4;
            const int32_t pulls = macroParent_[state];
            boxAt_[box] = 1;
            const uint32_t reach = ++macroReachStamp_;
            floodAround(box + board_.offset[state % 4], box, macroReach_, reach);
            boxAt_[box] = 0;
            for (int32_t d = 0; d < 4 && result < 0; ++d) {
                // The player on box + d steps to box + 2d, drawing the box to box + d.
                const int32_t to = box + board_.offset[d];
                const int32_t step = to + board_.offset[d];
                if (macroReach_[to] != reach || board_.kind[step] != Floor || boxAt_[step]) continue;
                if (roomOf_[to] != room) {
                    result = pulls + 1;
                    break;
                }
                if (macroSeen_[to * 4 + d] == seen) continue;
                macroSeen_[to * 4 + d] = seen;
                macroParent_[to * 4 + d] = pulls + 1;
                states[sTail++] = to * 4 + d;
            }
        }
        boxAt_[goal] = 1;
        return result;
    }

    // The pushes (square pushed from times 4 plus direction) that take the box on `from` to a
    // target of `room` among `allowed` (bits by the order, as roomFilled gives them), the
    // first in the order it can get to, the player starting on `player` (or, for -1, anywhere
    // in reach_) and the other boxes in boxAt_ standing still; empty when there are none.
    std::vector<uint32_t> macroPushes(int32_t from, int32_t player, uint64_t allowed,
                                      int32_t room) {
        // The first allowed target of the order: once the box gets to it, none can be better.
        const int32_t first = std::countr_zero(allowed);
        const uint32_t seen = ++macroStamp_;
        size_t head = 0, tail = 0;
        for (int32_t d = 0; d < 4; ++d) {
            const int32_t side = from + board_.offset[d];
            if (player >= 0 ? side != player : reach_[side] != reachStamp_) continue;
            macroSeen_[from * 4 + d] = seen;
            macroParent_[from * 4 + d] = -1;
            macroQueue_[tail++] = from * 4 + d;
        }
        std::vector<uint32_t> pushes;
        boxAt_[from] = 0;
        int32_t found = -1, foundRank = -1;
        while (head < tail && foundRank != first) {
            const int32_t state = macroQueue_[head++];
            const int32_t box = state / 4;
            boxAt_[box] = 1;
            const uint32_t reach = ++macroReachStamp_;
            floodAround(box + board_.offset[state % 4], box, macroReach_, reach);
            boxAt_[box] = 0;
            for (int32_t d = 0; d < 4; ++d) {
                const int32_t off = board_.offset[d];
                const int32_t to = box + off;
                if (macroReach_[box - off] != reach || board_.kind[to] != Floor || boxAt_[to]) {
                    continue;
                }
                if (roomOf_[to] != room && entranceOf_[to] != room) continue;
                // After the push the player stands on `box`, on the side opposite d.
                const int32_t next = to * 4 + (d + 2) % 4;
                if (macroSeen_[next] == seen) continue;
                macroSeen_[next] = seen;
                macroParent_[next] = state;
                macroQueue_[tail++] = next;
                const int32_t rank = rankOf_[to];
                if (rank >= 0 && (allowed >> rank & 1u) && (found < 0 || rank < foundRank)) {
                    found = next;
                    foundRank = rank;
                    if (rank == first) break;
                }
            }
        }
        boxAt_[from] = 1;
        for (int32_t state = found; state >= 0 && macroParent_[state] >= 0;
             state = macroParent_[state]) {
            const int32_t to = state / 4;
            const int32_t d = (state % 4 + 2) % 4;
            pushes.push_back(static_cast<uint32_t>(to - board_.offset[d]) * 4 + d);
        }
        std::reverse(pushes.begin(), pushes.end());
        return pushes;
    }

    // Plays the pushes of a goal macro from the state `words` (boxAt_ set for it), storing
    // every position on the way; `reached` and `depth` start at the state's node and depth and
    // end at the last position of the macro. A position on the way that is stored already is
    // gone through as it is (its own path leads to it as well), so that the macro never stops
    // with its box halfway into a room. False when the last position was already known.
    bool goalMacro(const std::vector<uint16_t>& words, int32_t count,
                   const std::vector<uint32_t>& pushes, uint32_t& reached, size_t& depth) {
        macroWords_ = words;
        bool fresh = false;
        int32_t at = -1, start = -1;
        for (const uint32_t push : pushes) {
            const int32_t from = static_cast<int32_t>(push / 4);
            const int32_t to = from + board_.offset[push % 4];
            if (start < 0) start = from;
            boxAt_[from] = 0;
            boxAt_[to] = 1;
            at = to;
            uint16_t* boxes = &macroWords_[1];
            int32_t k = static_cast<int32_t>(std::find(boxes, boxes + count, from) - boxes);
            boxes[k] = static_cast<uint16_t>(to);
            while (k > 0 && boxes[k - 1] > boxes[k]) {
                std::swap(boxes[k - 1], boxes[k]);
                --k;
            }
            while (k + 1 < count && boxes[k + 1] < boxes[k]) {
                std::swap(boxes[k + 1], boxes[k]);
                ++k;
            }
            macroWords_[0] = static_cast<uint16_t>(flood(from, probe_, ++probeStamp_));
            bool found = false;
            const size_t slot = findSlot(macroWords_.data(), hashWords(macroWords_.data()), found);
            fresh = !found;
            if (found) {
                reached = table_[slot] - 1;
                depth = pushes_[reached];
                continue;
            }
            reached = addState(macroWords_.data(), slot, reached, push,
                               static_cast<uint16_t>(++depth));
        }
        if (at >= 0) {
            boxAt_[at] = 0;
            boxAt_[start] = 1;
        }
        return fresh;
    }

    // --- tunnels ---
    //
    // A box pushed along a corridor one square wide need not stop in it. Say the box went from
    // b to c = b + d, c is no target, the box cannot leave c sideways (a wall on one side
    // across d at least; the search asks for walls on both sides of b and c), and c + d is
    // free floor with walls on both sides across d. While
    // the box stays on c, c + d is a dead end entered from c + 2d only: a box pushed into it
    // would freeze together with the box on c, which is no target (lost, as every box must
    // end on a target), and a player walking in can push nothing from there but the box on
    // c back towards b (nothing can have come onto c + 2d behind it). So until the box on c
    // moves, a solution never needs c + d, and all it does can be done as well with the box
    // on c + d and c free instead; the box's own first move, on from b or back from c + d,
    // is then the same push or two pushes back from c + 2d. The position with the box pushed
    // on is therefore solvable whenever the one before it is, and the search goes on
    // pushing in the same move, storing every position on the way. It needs a board that
    // never changes and no spare box: the corrals' conditions. The positions stored on the
    // way are never expanded, and a way through them may still be lost to the search, so a
    // search that used a tunnel and ran out of positions proves nothing either (solveLevel
    // then searches again without macros).

    // The pushes that carry on the box just pushed onto `at` in direction `d` (boxAt_ as
    // after that push) through the tunnel it entered; empty when it stops on `at`.
    std::vector<uint32_t> tunnelPushes(int32_t at, int32_t d) {
        const int32_t off = board_.offset[d];
        const int32_t across = board_.offset[(d + 1) % 4];
        auto wall = [&](int32_t cell) { return board_.kind[cell] == Wall; };
        std::vector<uint32_t> pushes;
        // The player must stand in the tunnel too: a box pushed into a tunnel from open floor
        // may be parked at its mouth, which orders the search better than pushing it deep
        // at once (measured on the classic levels).
        if (!wall(at - off - across) || !wall(at - off + across)) return pushes;
        while (!board_.isTarget[at] && wall(at - across) && wall(at + across)) {
            const int32_t to = at + off;
            if (board_.kind[to] != Floor || boxAt_[to] || board_.dead[to]) break;
            if (!wall(to - across) || !wall(to + across)) break;
            // A room filled by goal macros takes boxes no other way.
            if (!roomOrder_.empty() && roomOf_[to] >= 0 && roomByMacro_[roomOf_[to]]) break;
            // The box must close the tunnel: were its far end in the player's reach, the
            // position with the box on `at` would be the one the player gets by pushing it
            // back, and storing it unexpanded would lose that way. Once the box moves on, the
            // player's reach only gains `at` (walls on both its sides), so this holds after.
            if (pushes.empty() && flood(at - off, probe_, ++probeStamp_) >= 0 &&
                probe_[to] == probeStamp_) {
                break;
            }
            pushes.push_back(static_cast<uint32_t>(at) * 4 + static_cast<uint32_t>(d));
            at = to;
        }
        return pushes;
    }

    // After the push of the box on `box` in direction `d` stored as `reached` (its words in
    // `words`, boxAt_ as before the push): the box goes on through a tunnel and then into a
    // goal room at whose mouth it stands, in the same move. `reached`, `depth` and `bound`
    // end at the last position stored (bound kDeadCost when a tunnel left the box frozen).
    void followPush(const std::vector<uint16_t>& words, int32_t count, int32_t box, int32_t d,
                    uint32_t& reached, size_t& depth, int32_t& bound) {
        const uint32_t child = reached;
        const int32_t dest = box + board_.offset[d];
        boxAt_[box] = 0;
        boxAt_[dest] = 1;
        int32_t at = dest;  // the box's square in `reached`
        if (tunnels_) {
            const std::vector<uint32_t> pushes = tunnelPushes(dest, d);
            tunnelsUsed_ = tunnelsUsed_ || !pushes.empty();
            if (!pushes.empty() && goalMacro(words, count, pushes, reached, depth)) {
                at = static_cast<int32_t>(push_[reached] / 4) + board_.offset[d];
            }
        }
        boxAt_[dest] = 0;
        boxAt_[at] = 1;
        if (at != dest && freezeDeadlock(at, 0)) {
            bound = kDeadCost;
        } else if (!roomOrder_.empty()) {
            const std::vector<uint32_t> pushes = roomMacro(at, at - board_.offset[d]);
            if (!pushes.empty()) {
                const uint16_t* state = stateOf(reached);
                followWords_.assign(state, state + words_);
                goalMacro(followWords_, count, pushes, reached, depth);
            }
        }
        if (reached != child && bound < kDeadCost) {
            const uint16_t* state = stateOf(reached);
            bound = estimate(state + 1, count, state + 1 + boxCapacity_);
        }
        boxAt_[at] = 0;
        boxAt_[box] = 1;
    }

    // Push distances to every target on the board as it is with this set of filled water
    // squares. Open water still lets a box through, at the price of the box that has to fill
    // it first; a board only differs from the all-filled one in these prices, so a cell is
    // out of reach here exactly when it is out of reach there. Tables are kept per set of
    // filled squares: a level meets few of them.
    const uint16_t* distancesFor(const uint16_t* waterWords) {
        if (board_.waterCount == 0) return board_.distance.data();
        std::string key(reinterpret_cast<const char*>(waterWords), waterWords_ * sizeof(uint16_t));
        const auto known = distanceTables_.find(key);
        if (known != distanceTables_.end()) return known->second.data();

        auto isOpen = [&](int32_t cell) {
            const int32_t w = board_.waterIndex[cell];
            return w >= 0 && !(waterWords[w / 16] >> (w % 16) & 1u);
        };
        std::vector<uint16_t>& table = distanceTables_[key];
        table.assign(board_.targets.size() * board_.cellCount, kFar);
        distanceBytes_ += table.capacity() * sizeof(uint16_t) + key.capacity();
        std::vector<std::vector<int32_t>> buckets;
        for (size_t t = 0; t < board_.targets.size(); ++t) {
            uint16_t* dist = &table[t * board_.cellCount];
            buckets.assign(1, {board_.targets[t]});
            dist[board_.targets[t]] = 0;
            for (size_t cost = 0; cost < buckets.size(); ++cost) {
                for (size_t k = 0; k < buckets[cost].size(); ++k) {
                    const int32_t cell = buckets[cost][k];
                    if (dist[cell] != cost) continue;
                    for (const int32_t off : board_.offset) {
                        const int32_t from = cell - off;
                        const int32_t stand = from - off;
                        if (board_.kind[from] == Wall || board_.kind[stand] == Wall) continue;
                        const size_t next = cost + 1 + (isOpen(cell) ? kFillPrice : 0) +
                                            (isOpen(stand) ? kFillPrice : 0);
                        if (next >= dist[from]) continue;
                        dist[from] = static_cast<uint16_t>(next);
                        if (next >= buckets.size()) buckets.resize(next + 1);
                        buckets[next].push_back(from);
                    }
                }
            }
        }
        return table.data();
    }

    // Estimate of the pushes still needed: the cheapest assignment of every target to its own
    // box. kDeadCost or more when some target can never get a box.
    int32_t estimate(const uint16_t* boxes, int32_t count, const uint16_t* waterWords) {
        const int32_t rows = static_cast<int32_t>(board_.targets.size());
        if (count < rows) return kDeadCost;
        if (rows == 0) return 0;
        const uint16_t* distance = distancesFor(waterWords);
        const std::vector<int32_t>& columns = matcher_.arrange(boxes, count, rows, distance);
        // The matrix is kept from the last position: with the same table and sizes, only the
        // columns of boxes that moved are priced again. Each target keeps the number of
        // columns that reach it, so a target no box reaches is still seen at once.
        if (matcher_.afresh()) {
            cost_.resize(static_cast<size_t>(rows) * count);
            reachers_.assign(rows, 0);
            unreached_ = 0;
            for (int32_t t = 0; t < rows; ++t) {
                for (int32_t i = 0; i < count; ++i) {
                    const uint16_t d = distance[t * board_.cellCount + columns[i]];
                    cost_[t * count + i] = d == kFar ? kDeadCost : d;
                    reachers_[t] += d != kFar;
                }
                unreached_ += reachers_[t] == 0;
            }
        } else {
            for (const int32_t i : matcher_.moved()) {
                for (int32_t t = 0; t < rows; ++t) {
                    const uint16_t d = distance[t * board_.cellCount + columns[i]];
                    int32_t& cost = cost_[t * count + i];
                    const bool was = cost != kDeadCost;
                    const bool now = d != kFar;
                    cost = now ? d : kDeadCost;
                    if (was == now) continue;
                    if (now) {
                        if (reachers_[t]++ == 0) --unreached_;
                    } else if (--reachers_[t] == 0) {
                        ++unreached_;
                    }
                }
            }
        }
        if (unreached_ > 0) return kDeadCost;
        return matcher_.solve(cost_, rows, count);
    }

    // The group of boxes a push to `dest` is checked with (boxAt_ as after the push): the
    // pushed box and up to three boxes touching it (two on very large boards), sides before
    // corners. Returns its size, or 0 when all its boxes already stand on targets.
    int32_t gatherGroup(int32_t dest) {
        const int32_t s = board_.stride;
        const std::array<int32_t, 8> around = {-s, 1, s, -1, -s - 1, -s + 1, s - 1, s + 1};
        int32_t size = 0;
        group_[size++] = dest;
        bool home = board_.isTarget[dest] != 0;
        for (const int32_t off : around) {
            if (size == groupProbe_->maxBoxes()) break;
            if (!boxAt_[dest + off]) continue;
            group_[size++] = dest + off;
            home = home && board_.isTarget[dest + off];
        }
        return home ? 0 : size;
    }

    // The cell of the open list a position goes to: outside the reference search, the boxes
    // home, the number of separate areas of free floor, and the boxes off target standing in a
    // lane (a square between two walls), where they block a way; 0 for every position in it.
    uint32_t featureOf(const uint16_t* state) {
        if (!featureSpace_) return 0;
        const uint16_t* boxes = state + 1;
        uint32_t home = 0;
        int32_t count = 0;
        uint32_t blocking = 0;
        const uint32_t stamp = featureMarks_.next(board_.kind);
        uint32_t* const mark = featureMarks_.at.data();
        for (; count < boxCapacity_ && boxes[count] != kNoBox; ++count) {
            home += board_.isTarget[boxes[count]];
            blocking += board_.lane[boxes[count]] && !board_.isTarget[boxes[count]];
            // A box on filled water stands where the floor is blocked for good already.
            if (board_.kind[boxes[count]] == Floor) mark[boxes[count]] = stamp + 1;
        }
        uint32_t areas = 0;
        for (const int32_t start : board_.floorCells) {
            if (mark[start] >= stamp) continue;
            ++areas;
            size_t head = 0, tail = 0;
            mark[start] = stamp;
            queue_[tail++] = start;
            while (head < tail) {
                const int32_t cell = queue_[head++];
                for (const int32_t off : board_.offset) {
                    const int32_t next = cell + off;
                    if (mark[next] >= stamp) continue;
                    mark[next] = stamp;
                    queue_[tail++] = next;
                }
            }
        }
        return packFeatures(home, areas, blocking);
    }

    // The features in one number, each count capped to its bits.
    static uint32_t packFeatures(uint32_t home, uint32_t areas, uint32_t blocking) {
        return (home << (kAreaBits + kLaneBits)) | (std::min(areas, kMaxAreas) << kLaneBits) |
               std::min(blocking, kMaxLanes);
    }

    // featureOf for the position `state` reached by the push of the box on `box` to `dest`
    // (sinking there or not) from a position with features `parentFeature` (boxAt_ and
    // filled_ as before the push). The areas follow from the parent's without a flood of the
    // floor when the square the box leaves and the one it enters each have their free
    // neighbours linked around them, or in the player's region where the caller saw that
    // (`joinsNothing`: the free squares beside `box` before the push; `cutsNothing`: those
    // beside `dest` after it); otherwise, or when the parent's count was capped, they are
    // counted afresh.
    uint32_t featureAfterPush(const uint16_t* state, uint32_t parentFeature, int32_t box,
                              int32_t dest, bool sinks, bool joinsNothing, bool cutsNothing) {
        if (!featureSpace_) return 0;
        const uint32_t parentAreas = parentFeature >> kLaneBits & kMaxAreas;
        if (parentAreas == kMaxAreas) return featureOf(state);
        const auto floor = [&](int32_t cell) { return board_.kind[cell] == Floor; };
        int32_t areas = static_cast<int32_t>(parentAreas);
        // The square the box leaves joins the floor (a box on filled water leaves no floor):
        // a new area when no free floor is beside it.
        if (floor(box) && !joinsNothing) {
            const auto free = [&](int32_t cell) {
                return floor(cell) && (cell == box || !boxAt_[cell]);
            };
            int32_t sides = 0;
            for (const int32_t off : board_.offset) sides += free(box + off) ? 1 : 0;
            if (sides == 0) {
                ++areas;
            } else if (!ringLinked(board_.stride, box, free)) {
                return featureOf(state);
            }
        }
        // The square the box enters leaves it: an area goes when nothing free is beside it.
        if (!sinks && floor(dest) && !cutsNothing) {
            const auto free = [&](int32_t cell) {
                return floor(cell) && cell != dest && (cell == box || !boxAt_[cell]);
            };
            int32_t sides = 0;
            for (const int32_t off : board_.offset) sides += free(dest + off) ? 1 : 0;
            if (sides == 0) {
                --areas;
            } else if (!ringLinked(board_.stride, dest, free)) {
                return featureOf(state);
            }
        }
        const uint16_t* boxes = state + 1;
        uint32_t home = 0, blocking = 0;
        for (int32_t count = 0; count < boxCapacity_ && boxes[count] != kNoBox; ++count) {
            home += board_.isTarget[boxes[count]];
            blocking += board_.lane[boxes[count]] && !board_.isTarget[boxes[count]];
        }
        return packFeatures(home, static_cast<uint32_t>(areas), blocking);
    }

    // Whether a position with features `to` improves on one with `from` in any of them: more
    // boxes home, fewer areas, fewer boxes in lanes.
    static bool improves(uint32_t from, uint32_t to) {
        const auto home = [](uint32_t f) { return f >> (kAreaBits + kLaneBits); };
        const auto areas = [](uint32_t f) { return f >> kLaneBits & kMaxAreas; };
        const auto lanes = [](uint32_t f) { return f & kMaxLanes; };
        return home(to) > home(from) || areas(to) < areas(from) || lanes(to) < lanes(from);
    }

    // Puts the position `node`, reached in `depth` pushes with the estimate `bound`, on the
    // open list; its parent has features `parentFeature`. Without cells the estimated total
    // pushes order it. With cells it waits in two of them. In the first, the estimated total
    // orders it. In the second, the pushes made do not count, and every push on its path that
    // improved no feature costs kIdleWeight, so that lines which keep improving the position
    // come first, however long they are. The two orders solve different levels of the classic
    // benchmark; taking turns, they solve more than the first alone. Whichever cell gives the
    // position first has it expanded; the other skips it. `feature` is the position's own.
    void enqueue(uint32_t node, size_t depth, int32_t bound, uint32_t feature,
                 uint32_t parentFeature, uint32_t parentIdle) {
        const size_t estimate = weight_ * static_cast<size_t>(bound);
        if (!featureSpace_) {
            open_.push(node, depth + estimate, feature);
            return;
        }
        const uint32_t step = improves(parentFeature, feature) ? 0 : 1;
        const uint32_t idle = std::min<uint32_t>(parentIdle + step, 0xFFFF);
        idle_[node] = static_cast<uint16_t>(idle);
        open_.push(node, depth + estimate, feature);
        open_.push(node, estimate + kIdleWeight * idle, feature | kIdleOrder, true);
    }

    std::string buildSolution(uint32_t goal, int32_t& pushes);

    // True when the memory held, counted by the capacity of every array, together with what
    // the arrays' next growth takes, could pass the cap.
    bool overMemory() const {
        const size_t pool = pool_.capacity() * sizeof(uint16_t);
        const size_t table = table_.capacity() * sizeof(uint32_t);
        const size_t links = (parent_.capacity() + push_.capacity()) * sizeof(uint32_t) +
                             (pushes_.capacity() + idle_.capacity()) * sizeof(uint16_t) +
                             expanded_.capacity();
        const size_t open = open_.bytesHeld();
        const size_t probe = groupProbe_ ? groupProbe_->bytesHeld() : 0;
        size_t rooms = 0;
        for (const auto& known : fillable_) rooms += known.size() * 32 + known.bucket_count() * 8;
        const size_t held = pool + table + links + open + distanceBytes_ + probe + rooms +
                            board_.distance.capacity() * sizeof(uint16_t);
        // The arrays kept by state all grow at the same count of states, and several may
        // double between two checks: each may add its capacity, and the last to grow holds its
        // old buffer beside the new one.
        const size_t growth = pool + table + links + 2 * open_.largestBytes() +
                              std::max({pool, table, parent_.capacity() * sizeof(uint32_t)});
        return held + growth > limits_.maxMemoryBytes;
    }
    bool timeUp() const {
        if (limits_.processorTime) return threadSeconds() - startedCpu_ > limits_.maxSeconds;
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started_;
        return spent.count() > limits_.maxSeconds;
    }
    static double threadSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    Board board_;
    SolveLimits limits_;
    const GameMap& map_;
    int32_t boxCapacity_ = 0;
    int32_t waterWords_ = 0;
    int32_t words_ = 0;
    size_t distanceBytes_ = 0;  // held by distanceTables_

    std::vector<uint16_t> pool_;
    std::vector<uint32_t> parent_;
    std::vector<uint32_t> push_;      // cell the box was pushed from, times 4, plus direction
    std::vector<uint16_t> pushes_;
    std::vector<uint32_t> table_;
    size_t tableMask_ = 0;
    SolverFrontier open_;

    std::vector<uint8_t> boxAt_, filled_, freezeWall_;
    std::vector<uint32_t> reach_, probe_;
    uint32_t reachStamp_ = 0, probeStamp_ = 0;
    int32_t floodSize_ = 0;  // squares the last flood marked
    bool regionFlooded_ = false;  // regionAfterPush flooded probe_ for the region it gave
    std::vector<int32_t> queue_;
    std::vector<int32_t> frozen_;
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
};

SolveOutcome Search::run() {
    started_ = std::chrono::steady_clock::now();
    startedCpu_ = threadSeconds();
    SolveOutcome outcome;

    // The start state from the map's present position.
    std::vector<uint16_t> start(words_, 0);
    std::vector<uint16_t> boxes;
    for (int32_t i = 0; i < map_.boxCount; ++i) {
        const int32_t cell = board_.cellOf(map_.boxX[i], map_.boxY[i]);
        if (map_.boxSunk[i]) {
            if (board_.waterIndex[cell] >= 0) {
                const int32_t w = board_.waterIndex[cell];
                start[1 + boxCapacity_ + w / 16] |= static_cast<uint16_t>(1u << (w % 16));
                filled_[cell] = 1;
            }
        } else {
            boxes.push_back(static_cast<uint16_t>(cell));
        }
    }
    std::sort(boxes.begin(), boxes.end());
    for (int32_t i = 0; i < boxCapacity_; ++i) {
        start[1 + i] = i < static_cast<int32_t>(boxes.size()) ? boxes[i] : kNoBox;
    }
    for (const uint16_t box : boxes) boxAt_[box] = 1;
    for (int32_t room = 0; room < static_cast<int32_t>(roomOrder_.size()); ++room) {
        const uint64_t filled = roomFilled(room);
        const bool full = static_cast<size_t>(std::popcount(filled)) == roomOrder_[room].size();
        roomByMacro_.push_back(!full && roomFillable(room, filled) ? 1 : 0);
    }
    const int32_t playerCell = board_.cellOf(map_.playerX, map_.playerY);
    start[0] = static_cast<uint16_t>(flood(playerCell, probe_, ++probeStamp_));
    for (const uint16_t box : boxes) boxAt_[box] = 0;
    std::fill(filled_.begin(), filled_.end(), 0);

    const int32_t targetCount = static_cast<int32_t>(board_.targets.size());
    const int32_t startBound = estimate(&start[1], static_cast<int32_t>(boxes.size()),
                                        &start[1 + boxCapacity_]);
    // The game checks for a win only when a pushed box stops, so even a start without
    // uncovered targets needs one push: the search below looks for goals after pushes only.
    if (startBound >= kDeadCost) {
        outcome.status = SolveStatus::Unsolvable;
        return outcome;
    }

    table_.assign(1 << 16, 0);
    tableMask_ = table_.size() - 1;
    bool found = false;
    const size_t slot = findSlot(start.data(), hashWords(start.data()), found);
    addState(start.data(), slot, 0, 0, 0);

    // Lowest value first, and the newest (deepest) line first among equals.
    open_.push(0, weight_ * startBound, featureOf(start.data()));

    std::vector<uint16_t> next(words_);
    std::vector<uint16_t> current(words_);
    uint64_t expanded = 0;
    while (true) {
        uint32_t node = 0;
        uint32_t cellFeature = 0;
        if (!open_.pop(node, &cellFeature)) {
            outcome.status = SolveStatus::Unsolvable;
            break;
        }
        // With cells, a position waits in two of them and is expanded from the first only.
        if (featureSpace_) {
            if (expanded_[node]) continue;
            expanded_[node] = 1;
        }
        // The state cap is exact, so that a count measured under it means the same everywhere.
        if (limits_.maxExpanded != 0 && expanded >= limits_.maxExpanded) {
            outcome.status = SolveStatus::GaveUp;
            break;
        }
        // A stop request is one flag read, cheap enough for every state: a player who leaves
        // the screen frees the core at once. The clock and the memory are read every 16 states,
        // as one state of a level with many boxes can take milliseconds.
        ++expanded;
        if (limits_.stop.stop_requested() ||
            ((expanded & 15) == 0 && (timeUp() || overMemory()))) {
            outcome.status = SolveStatus::GaveUp;
            break;
        }

        std::copy(stateOf(node), stateOf(node) + words_, current.begin());
        const uint16_t depth = pushes_[node];
        // The position's features are those of the cell it came from (either order).
        const uint32_t feature = cellFeature & ~kIdleOrder;
        const uint32_t idle = featureSpace_ ? idle_[node] : 0;
        int32_t count = 0;
        while (count < boxCapacity_ && current[1 + count] != kNoBox) ++count;
        const int32_t spare = count - targetCount;
        for (int32_t i = 0; i < count; ++i) boxAt_[current[1 + i]] = 1;
        for (int32_t w = 0; w < board_.waterCount; ++w) {
            if (current[1 + boxCapacity_ + w / 16] >> (w % 16) & 1u) {
                filled_[board_.waterCells[w]] = 1;
            }
        }
        flood(current[0], reach_, ++reachStamp_);
        bool lost = false;
        const bool fenced = corrals_ && spare == 0 && findCorral(spare, count, floodSize_, lost);

        uint32_t goal = 0;
        bool solved = false;
        for (int32_t i = 0; i < count && !solved && !lost; ++i) {
            const int32_t box = current[1 + i];
            if (fenced && pushable_[box] != pushableStamp_) continue;
            for (int32_t d = 0; d < 4; ++d) {
                const int32_t off = board_.offset[d];
                if (reach_[box - off] != reachStamp_) continue;
                const int32_t dest = box + off;
                if (board_.kind[dest] == Wall || boxAt_[dest]) continue;
                const bool sinks = board_.kind[dest] == Water && !filled_[dest];
                if (sinks ? spare == 0 : (spare == 0 && board_.dead[dest])) continue;
                // A room filled by goal macros takes boxes no other way.
                if (!roomOrder_.empty() && roomOf_[dest] >= 0 && roomByMacro_[roomOf_[dest]]) {
                    continue;
                }

                boxAt_[box] = 0;
                if (sinks) {
                    filled_[dest] = 1;
                } else {
                    boxAt_[dest] = 1;
                }
                bool keep = sinks || !freezeDeadlock(dest, spare);
                int32_t nextCount = 0;
                int32_t groupSize = 0;
                bool joinsNothing = false, cutsNothing = false;
                if (keep && groupProbe_) groupSize = gatherGroup(dest);
                if (keep) {
                    // Boxes of the next state, kept sorted.
                    for (int32_t j = 0; j < count; ++j) {
                        if (j == i) continue;
                        next[1 + nextCount++] = current[1 + j];
                    }
                    if (!sinks) {
                        int32_t k = nextCount++;
                        while (k > 0 && next[k] > dest) {
                            next[1 + k] = next[k];
                            --k;
                        }
                        next[1 + k] = static_cast<uint16_t>(dest);
                    }
                    for (int32_t k = nextCount; k < boxCapacity_; ++k) next[1 + k] = kNoBox;
                    std::copy(current.begin() + 1 + boxCapacity_, current.end(),
                              next.begin() + 1 + boxCapacity_);
                    if (sinks) {
                        const int32_t w = board_.waterIndex[dest];
                        next[1 + boxCapacity_ + w / 16] |= static_cast<uint16_t>(1u << (w % 16));
                    }
                    next[0] = static_cast<uint16_t>(
                        sinks ? flood(box, probe_, ++probeStamp_)
                              : regionAfterPush(box, d, current[0]));
                    // Without water the player walks on the floor the areas are counted on,
                    // so squares in one region of the player lie in one area: the push joins
                    // no areas when the free squares that were beside the box all lay in the
                    // player's region, and cuts none when those beside it now all lie in the
                    // region after the push.
                    if (featureSpace_ && board_.waterCount == 0) {
                        const bool flooded = regionFlooded_;
                        const auto inRegionAfter = [&](int32_t cell) {
                            return flooded ? probe_[cell] == probeStamp_
                                           : cell == box ||
                                                 (cell != dest && reach_[cell] == reachStamp_);
                        };
                        joinsNothing = cutsNothing = true;
                        for (const int32_t off : board_.offset) {
                            const int32_t side = box + off;
                            if (board_.kind[side] == Floor && (side == dest || !boxAt_[side]) &&
                                reach_[side] != reachStamp_) {
                                joinsNothing = false;
                            }
                            const int32_t near = dest + off;
                            if (board_.kind[near] == Floor && !boxAt_[near] &&
                                !inRegionAfter(near)) {
                                cutsNothing = false;
                            }
                        }
                    }
                }
                boxAt_[box] = 1;
                if (sinks) {
                    filled_[dest] = 0;
                } else {
                    boxAt_[dest] = 0;
                }
                if (!keep) continue;

                const uint64_t hash = hashWords(next.data());
                const size_t at = findSlot(next.data(), hash, found);
                if (found) continue;
                const uint32_t move = static_cast<uint32_t>(box) * 4 + d;
                // Smaller groups first: their searches are shorter, and a lost part makes the
                // whole group lost even where the whole group's search would be cut off. The
                // pushed box alone comes first: the push distances do not know which of its
                // sides the player can get to, and a box pushed through a door the player
                // cannot get round is often lost though it has a way home.
                bool groupLost = false;
                for (int32_t size = 1; size <= groupSize && !groupLost; ++size) {
                    groupLost = groupProbe_->lost(group_.data(), size, box);
                }
                if (groupLost) {
                    addState(next.data(), at, node, move, depth + 1);  // never looked at again
                    continue;
                }
                const int32_t bound = estimate(&next[1], nextCount, &next[1 + boxCapacity_]);
                const uint32_t child = addState(next.data(), at, node, move, depth + 1);
                if (bound >= kDeadCost) continue;  // stored so it is never looked at again
                uint32_t reached = child;
                int32_t reachedBound = bound;
                size_t reachedDepth = static_cast<size_t>(depth) + 1;
                if (bound != 0 && !sinks && (tunnels_ || !roomOrder_.empty())) {
                    followPush(next, nextCount, box, d, reached, reachedDepth, reachedBound);
                }
                if (reachedBound >= kDeadCost) continue;
                if (reachedBound == 0) {
                    goal = reached;
                    solved = true;
                    break;
                }
                const uint32_t reachedFeature =
                    reached == child ? featureAfterPush(next.data(), feature, box, dest, sinks,
                                                        joinsNothing, cutsNothing)
                                     : featureOf(stateOf(reached));
                enqueue(reached, reachedDepth, reachedBound, reachedFeature, feature, idle);
            }
        }
        // Goal macros: a box at the mouth of a room that takes a box now goes on to a target
        // of it in one move.
        for (int32_t i = 0; i < count && !solved && !lost && !roomOrder_.empty(); ++i) {
            const int32_t box = current[1 + i];
            if (fenced && pushable_[box] != pushableStamp_) continue;
            const std::vector<uint32_t> pushes = roomMacro(box, -1);
            if (pushes.empty()) continue;
            uint32_t reached = node;
            size_t reachedDepth = depth;
            if (!goalMacro(current, count, pushes, reached, reachedDepth)) continue;
            const uint16_t* state = stateOf(reached);
            const int32_t bound = estimate(state + 1, count, state + 1 + boxCapacity_);
            if (bound >= kDeadCost) continue;
            if (bound == 0) {
                goal = reached;
                solved = true;
                break;
            }
            enqueue(reached, reachedDepth, bound, featureOf(state), feature, idle);
        }
        for (int32_t i = 0; i < count; ++i) boxAt_[current[1 + i]] = 0;
        for (const int32_t cell : board_.waterCells) filled_[cell] = 0;
        if (solved) {
            outcome.status = SolveStatus::Solved;
            outcome.solution = buildSolution(goal, outcome.pushes);
            break;
        }
    }
    outcome.statesExpanded = expanded;
    outcome.statesStored = parent_.size();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started_;
    outcome.elapsedSeconds = spent.count();
    outcome.processorSeconds = threadSeconds() - startedCpu_;
    return outcome;
}

// Replays the pushes from the start and fills in the player's walks between them.
std::string Search::buildSolution(uint32_t goal, int32_t& pushes) {
    std::vector<uint32_t> moves;
    for (uint32_t node = goal; node != 0; node = parent_[node]) moves.push_back(push_[node]);
    std::reverse(moves.begin(), moves.end());
    pushes = static_cast<int32_t>(moves.size());

    std::fill(boxAt_.begin(), boxAt_.end(), 0);
    std::fill(filled_.begin(), filled_.end(), 0);
    for (int32_t i = 0; i < map_.boxCount; ++i) {
        const int32_t cell = board_.cellOf(map_.boxX[i], map_.boxY[i]);
        if (map_.boxSunk[i]) {
            filled_[cell] = 1;
        } else {
            boxAt_[cell] = 1;
        }
    }
    int32_t player = board_.cellOf(map_.playerX, map_.playerY);
    std::string solution;
    std::vector<int32_t> cameFrom(board_.cellCount);
    for (const uint32_t move : moves) {
        const int32_t box = static_cast<int32_t>(move / 4);
        const int32_t d = static_cast<int32_t>(move % 4);
        const int32_t stand = box - board_.offset[d];
        // Shortest walk to the square behind the box.
        const uint32_t stamp = ++probeStamp_;
        size_t head = 0, tail = 0;
        probe_[player] = stamp;
        cameFrom[player] = -1;
        queue_[tail++] = player;
        while (head < tail && probe_[stand] != stamp) {
            const int32_t cell = queue_[head++];
            for (int32_t dir = 0; dir < 4; ++dir) {
                const int32_t n = cell + board_.offset[dir];
                if (probe_[n] == stamp || !walkable(n)) continue;
                probe_[n] = stamp;
                cameFrom[n] = dir;
                queue_[tail++] = n;
            }
        }
        std::string walk;
        for (int32_t cell = stand; cell != player; cell -= board_.offset[cameFrom[cell]]) {
            walk += kWalkLetters[cameFrom[cell]];
        }
        solution.append(walk.rbegin(), walk.rend());
        solution += kPushLetters[d];
        const int32_t dest = box + board_.offset[d];
        boxAt_[box] = 0;
        if (board_.kind[dest] == Water && !filled_[dest]) {
            filled_[dest] = 1;
        } else {
            boxAt_[dest] = 1;
        }
        player = box;
    }
    return solution;
}

}  // namespace

SolveOutcome solveLevel(const GameMap& map, const SolveLimits& limits) {
    if (map.width <= 0 || map.height <= 0 || map.boxCount > 0xFFF0 ||
        static_cast<int64_t>(map.width + 2) * (map.height + 2) >= 0xFFF0) {
        SolveOutcome outcome;
        outcome.status = SolveStatus::GaveUp;
        return outcome;
    }
    // The push distances alone, one table per target, may not fit the cap: give up before
    // allocating them.
    const size_t cells = static_cast<size_t>(map.width + 2) * static_cast<size_t>(map.height + 2);
    if (static_cast<size_t>(std::max(map.targetCount, 0)) * cells * sizeof(uint16_t) >
        limits.maxMemoryBytes) {
        SolveOutcome outcome;
        outcome.status = SolveStatus::GaveUp;
        return outcome;
    }
    Search search(map, limits, true);
    SolveOutcome outcome = search.run();
    if (outcome.status != SolveStatus::Unsolvable || !search.cutPositions()) return outcome;
    // The goal and tunnel macros cut positions away: only a search without them proves a
    // level unsolvable, in the time and states that are left.
    SolveLimits rest = limits;
    rest.maxSeconds -= limits.processorTime ? outcome.processorSeconds : outcome.elapsedSeconds;
    if (limits.maxExpanded != 0) {
        if (outcome.statesExpanded >= limits.maxExpanded) rest.maxSeconds = 0.0;
        rest.maxExpanded -= std::min(limits.maxExpanded, outcome.statesExpanded);
    }
    SolveOutcome second;
    if (rest.maxSeconds > 0.0) {
        Search complete(map, rest, false);
        second = complete.run();
    }
    second.statesExpanded += outcome.statesExpanded;
    second.elapsedSeconds += outcome.elapsedSeconds;
    second.processorSeconds += outcome.processorSeconds;
    second.statesStored = std::max(second.statesStored, outcome.statesStored);
    return second;
}
