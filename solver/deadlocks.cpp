// The freeze test and the group probe (deadlocks.h), and the group of boxes a push is probed
// with. Both answer only "lost" or "not known lost": a position they keep may still be lost.
#include "solver/deadlocks.h"

#include "solver/search.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace solver {

GroupProbe::GroupProbe(const Board& board)
    : board_(board), bits_(board.cellCount <= (1 << 12) ? 12 : 16),
      maxBoxes_(bits_ == 12 ? 4 : 3),
      words_((static_cast<size_t>(board.cellCount) + 63) / 64) {
    region_.reset(board_.kind);
    child_.reset(board_.kind);
    queue_.resize(board.cellCount);
}

bool GroupProbe::lost(const int32_t* cells, int32_t count, int32_t player) {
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

int32_t GroupProbe::flood(FloorMarks& marks, int32_t start, const uint16_t* group, int32_t count) {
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

// Stacks the position `packed` with its region's smallest square; its region is the one
// the last flood marked, or for `plain` the region `from` with `box` joining it and
// `dest` leaving it.
void GroupProbe::stackPosition(uint64_t packed, int32_t smallest, bool plain, const uint64_t* from,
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
int32_t GroupProbe::regionAfter(int32_t box, int32_t d, int32_t dest, int32_t before,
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
bool GroupProbe::search(uint64_t start, int32_t count) {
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

// A box frozen by walls alone stays frozen on every board the level turns into, as water only
// becomes floor. The box under test counts as a wall for its neighbours while they are tested.
bool boxFrozen(const Board& board, const std::vector<uint8_t>& boxAt, int32_t cell,
               bool deadSquaresBlock, FreezeMarks& marks) {
    const size_t known = marks.frozen.size();
    marks.wall[cell] = 1;
    const bool frozen = blockedOnAxis(board, boxAt, cell, 0, deadSquaresBlock, marks) &&
                        blockedOnAxis(board, boxAt, cell, 1, deadSquaresBlock, marks);
    marks.wall[cell] = 0;
    // Boxes found frozen below held only while this box stood still.
    if (!frozen) marks.frozen.resize(known);
    if (frozen) marks.frozen.push_back(cell);
    return frozen;
}

bool blockedOnAxis(const Board& board, const std::vector<uint8_t>& boxAt, int32_t cell,
                   int32_t axis, bool deadSquaresBlock, FreezeMarks& marks) {
    const int32_t off = board.offset[axis];  // Up for the vertical axis, Right for the other
    const int32_t a = cell - off, b = cell + off;
    if (board.kind[a] == Wall || board.kind[b] == Wall) return true;
    if (marks.wall[a] || marks.wall[b]) return true;
    // With no spare box a box pushed into a dead square is lost, so two dead squares on an
    // axis block it as well as a wall.
    if (deadSquaresBlock && board.dead[a] && board.dead[b]) return true;
    if (boxAt[a] && boxFrozen(board, boxAt, a, deadSquaresBlock, marks)) return true;
    if (boxAt[b] && boxFrozen(board, boxAt, b, deadSquaresBlock, marks)) return true;
    return false;
}

bool Search::freezeDeadlock(int32_t cell, int32_t spare) {
    freeze_.frozen.clear();
    if (!boxFrozen(board_, boxAt_, cell, spare == 0, freeze_)) return false;
    int32_t lost = 0;
    for (const int32_t box : freeze_.frozen) {
        if (!board_.isTarget[box]) ++lost;
    }
    return lost > spare;
}

// The group of boxes a push to `dest` is checked with (boxAt_ as after the push): the
// pushed box and up to three boxes touching it (two on very large boards), sides before
// corners. Returns its size, or 0 when all its boxes already stand on targets.
int32_t Search::gatherGroup(int32_t dest) {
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

}  // namespace solver
