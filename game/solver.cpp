// The solver searches over pushes: a state is the set of boxes afloat, the set of water
// squares already filled by sunk boxes, and the region the player can walk to (named by its
// smallest cell). States are kept in one flat pool with a hash table over it, and expanded
// best-first by pushes made plus twice an estimate of the pushes still needed: a matching of
// targets to boxes over push distances, with open water priced by the fill it needs. The
// weight gives up the shortest solution for a much smaller search.
//
// Water makes the board change during play, but only one way: open water becomes floor and
// boxes become fewer. Every pruning rule (dead squares, the freeze test, targets no box can
// reach) therefore works on the board with all water filled, which over-estimates what boxes
// can do and keeps it sound on every board the level can turn into. The estimate only orders
// the search (it calls a target out of reach exactly when the all-filled board does), so a
// search that runs out of states proves the level unsolvable.
#include "game/solver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint16_t kFar = 0xFFFF;       // no push path
constexpr uint16_t kNoBox = 0xFFFF;     // padding after the boxes of a state
constexpr int32_t kDeadCost = 1 << 20;  // matching cost that marks an impossible assignment
constexpr size_t kFillPrice = 2;        // extra pushes counted for crossing open water
constexpr size_t kEstimateWeight = 2;   // weight of the estimate against the pushes made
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

    int32_t cellOf(int32_t x, int32_t y) const { return (y + 1) * stride + x + 1; }
    int32_t xOf(int32_t cell) const { return cell % stride - 1; }
    int32_t yOf(int32_t cell) const { return cell / stride - 1; }
    uint16_t distanceTo(size_t target, int32_t cell) const {
        return distance[target * cellCount + cell];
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
class Matcher {
public:
    int32_t solve(const std::vector<int32_t>& cost, int32_t rows, int32_t cols) {
        const int32_t inf = std::numeric_limits<int32_t>::max() / 4;
        u_.assign(rows + 1, 0);
        v_.assign(cols + 1, 0);
        match_.assign(cols + 1, 0);
        way_.assign(cols + 1, 0);
        minv_.resize(cols + 1);
        used_.resize(cols + 1);
        for (int32_t i = 1; i <= rows; ++i) {
            match_[0] = i;
            int32_t j0 = 0;
            std::fill(minv_.begin(), minv_.end(), inf);
            std::fill(used_.begin(), used_.end(), 0);
            do {
                used_[j0] = 1;
                const int32_t i0 = match_[j0];
                int32_t delta = inf, j1 = 0;
                for (int32_t j = 1; j <= cols; ++j) {
                    if (used_[j]) continue;
                    const int32_t cur = cost[(i0 - 1) * cols + (j - 1)] - u_[i0] - v_[j];
                    if (cur < minv_[j]) {
                        minv_[j] = cur;
                        way_[j] = j0;
                    }
                    if (minv_[j] < delta) {
                        delta = minv_[j];
                        j1 = j;
                    }
                }
                for (int32_t j = 0; j <= cols; ++j) {
                    if (used_[j]) {
                        u_[match_[j]] += delta;
                        v_[j] -= delta;
                    } else {
                        minv_[j] -= delta;
                    }
                }
                j0 = j1;
            } while (match_[j0] != 0);
            do {
                const int32_t j1 = way_[j0];
                match_[j0] = match_[j1];
                j0 = j1;
            } while (j0 != 0);
        }
        int32_t total = 0;
        for (int32_t j = 1; j <= cols; ++j) {
            if (match_[j] != 0) total += cost[(match_[j] - 1) * cols + (j - 1)];
        }
        return total;
    }

private:
    std::vector<int32_t> u_, v_, match_, way_, minv_;
    std::vector<uint8_t> used_;
};

class Search {
public:
    Search(const GameMap& map, const SolveLimits& limits)
        : board_(buildBoard(map)), limits_(limits), map_(map) {
        boxCapacity_ = map.boxCount;
        waterWords_ = (board_.waterCount + 15) / 16;
        words_ = 1 + boxCapacity_ + waterWords_;
        boxAt_.assign(board_.cellCount, 0);
        filled_.assign(board_.cellCount, 0);
        reach_.assign(board_.cellCount, 0);
        probe_.assign(board_.cellCount, 0);
        queue_.resize(board_.cellCount);
        freezeWall_.assign(board_.cellCount, 0);
    }

    SolveOutcome run();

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

    void growTable() {
        std::vector<uint32_t> old = std::move(table_);
        table_.assign(old.size() * 2, 0);
        tableMask_ = table_.size() - 1;
        for (const uint32_t entry : old) {
            if (entry == 0) continue;
            size_t slot = hashWords(stateOf(entry - 1)) & tableMask_;
            while (table_[slot] != 0) slot = (slot + 1) & tableMask_;
            table_[slot] = entry;
        }
    }

    uint32_t addState(const uint16_t* words, size_t slot, uint32_t parent, uint32_t push,
                      uint16_t pushes) {
        const uint32_t node = static_cast<uint32_t>(parent_.size());
        pool_.insert(pool_.end(), words, words + words_);
        parent_.push_back(parent);
        push_.push_back(push);
        pushes_.push_back(pushes);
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
        return smallest;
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
        cost_.resize(static_cast<size_t>(rows) * count);
        for (int32_t t = 0; t < rows; ++t) {
            bool reachable = false;
            for (int32_t i = 0; i < count; ++i) {
                const uint16_t d = distance[t * board_.cellCount + boxes[i]];
                cost_[t * count + i] = d == kFar ? kDeadCost : d;
                reachable = reachable || d != kFar;
            }
            if (!reachable) return kDeadCost;
        }
        return matcher_.solve(cost_, rows, count);
    }

    std::string buildSolution(uint32_t goal, int32_t& pushes);

    // True when the memory held, counted by the capacity of every array, together with the
    // new buffer of the next growth of the largest one (the old buffer is freed only after the
    // copy), could pass the cap. The open lists hold one entry per stored state and are
    // counted as twice that, for the slack of their own growth.
    bool overMemory() const {
        const size_t pool = pool_.capacity() * sizeof(uint16_t);
        const size_t table = table_.capacity() * sizeof(uint32_t);
        const size_t links = (parent_.capacity() + push_.capacity()) * sizeof(uint32_t) +
                             pushes_.capacity() * sizeof(uint16_t);
        const size_t open = 2 * parent_.size() * sizeof(uint32_t);
        const size_t held = pool + table + links + open + distanceBytes_ +
                            board_.distance.capacity() * sizeof(uint16_t);
        const size_t growth = 2 * std::max({pool, table, parent_.capacity() * sizeof(uint32_t)});
        return held + growth > limits_.maxMemoryBytes;
    }
    bool timeUp() const {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started_;
        return spent.count() > limits_.maxSeconds;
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

    std::vector<uint8_t> boxAt_, filled_, freezeWall_;
    std::vector<uint32_t> reach_, probe_;
    uint32_t reachStamp_ = 0, probeStamp_ = 0;
    std::vector<int32_t> queue_;
    std::vector<int32_t> frozen_;
    std::vector<int32_t> cost_;
    Matcher matcher_;
    std::unordered_map<std::string, std::vector<uint16_t>> distanceTables_;
    std::chrono::steady_clock::time_point started_;
};

SolveOutcome Search::run() {
    started_ = std::chrono::steady_clock::now();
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

    // Buckets by estimated total pushes; last in, first out inside a bucket, which follows
    // the newest (deepest) line first among equals.
    size_t lowest = kEstimateWeight * startBound;
    std::vector<std::vector<uint32_t>> open(lowest + 1);
    open[lowest].push_back(0);

    std::vector<uint16_t> next(words_);
    std::vector<uint16_t> current(words_);
    uint64_t expanded = 0;
    while (true) {
        while (lowest < open.size() && open[lowest].empty()) ++lowest;
        if (lowest >= open.size()) {
            outcome.status = SolveStatus::Unsolvable;
            break;
        }
        const uint32_t node = open[lowest].back();
        open[lowest].pop_back();
        // A stop request is one flag read, cheap enough for every state: a player who leaves
        // the screen frees the core at once. The clock and the memory are read every 16 states,
        // as one state of a level with many boxes can take milliseconds.
        ++expanded;
        if (limits_.stop.stop_requested() ||
            ((expanded & 15) == 0 && (timeUp() || overMemory())) ||
            ((expanded & 1023) == 0 && limits_.maxExpanded != 0 && expanded >= limits_.maxExpanded)) {
            outcome.status = SolveStatus::GaveUp;
            break;
        }

        std::copy(stateOf(node), stateOf(node) + words_, current.begin());
        const uint16_t depth = pushes_[node];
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

        uint32_t goal = 0;
        bool solved = false;
        for (int32_t i = 0; i < count && !solved; ++i) {
            const int32_t box = current[1 + i];
            for (int32_t d = 0; d < 4; ++d) {
                const int32_t off = board_.offset[d];
                if (reach_[box - off] != reachStamp_) continue;
                const int32_t dest = box + off;
                if (board_.kind[dest] == Wall || boxAt_[dest]) continue;
                const bool sinks = board_.kind[dest] == Water && !filled_[dest];
                if (sinks ? spare == 0 : (spare == 0 && board_.dead[dest])) continue;

                boxAt_[box] = 0;
                if (sinks) {
                    filled_[dest] = 1;
                } else {
                    boxAt_[dest] = 1;
                }
                bool keep = sinks || !freezeDeadlock(dest, spare);
                int32_t nextCount = 0;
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
                    next[0] = static_cast<uint16_t>(flood(box, probe_, ++probeStamp_));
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
                const int32_t bound = estimate(&next[1], nextCount, &next[1 + boxCapacity_]);
                const uint32_t move = static_cast<uint32_t>(box) * 4 + d;
                const uint32_t child = addState(next.data(), at, node, move, depth + 1);
                if (bound >= kDeadCost) continue;  // stored so it is never looked at again
                if (bound == 0) {
                    goal = child;
                    solved = true;
                    break;
                }
                const size_t f = static_cast<size_t>(depth) + 1 + kEstimateWeight * bound;
                if (f >= open.size()) open.resize(f + 1);
                open[f].push_back(child);
                lowest = std::min(lowest, f);
            }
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
    Search search(map, limits);
    return search.run();
}
