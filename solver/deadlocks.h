// Deadlock tests: positions the search gives up without expanding them. The freeze test (a box
// that can never move again, off its target, when no spare box is left to sink instead) works
// on the board with all water filled, which keeps it sound on every board the level turns into.
// The group probe, for dry boards where every box must end on a target, searches a few boxes
// alone. Corrals, which prune by the player's reach, are corrals.cpp's; the dead squares come
// with the board (board.h).
#pragma once

#include "solver/board.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace solver {

// The freeze test's scratch: boxes standing in as walls while their neighbours are tested, and
// the boxes found frozen.
struct FreezeMarks {
    std::vector<uint8_t> wall;  // by cell
    std::vector<int32_t> frozen;
};

// True when the box on `cell` can never move again: on each axis a wall, or a box that is itself
// frozen, stands on one side (with `deadSquaresBlock`, two dead squares block an axis too). The
// boxes found frozen, this one included, are added to marks.frozen. `boxAt` marks the boxes by
// cell; marks.wall must be as large and all 0.
bool boxFrozen(const Board& board, const std::vector<uint8_t>& boxAt, int32_t cell,
               bool deadSquaresBlock, FreezeMarks& marks);
bool blockedOnAxis(const Board& board, const std::vector<uint8_t>& boxAt, int32_t cell,
                   int32_t axis, bool deadSquaresBlock, FreezeMarks& marks);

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

    explicit GroupProbe(const Board& board);

    // Most boxes a group may hold on this board: four when a square fits in 12 bits.
    int32_t maxBoxes() const { return maxBoxes_; }

    // True when the boxes on `cells` (count of them, 1..maxBoxes()) with the player on
    // `player` can never all stand on targets.
    bool lost(const int32_t* cells, int32_t count, int32_t player);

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
    int32_t flood(FloorMarks& marks, int32_t start, const uint16_t* group, int32_t count);

    // Positions waiting in the search keep their player's region as one bit a square.
    bool inRegion(const uint64_t* region, int32_t cell) const {
        return (region[cell >> 6] >> (cell & 63) & 1u) != 0;
    }

    void stackPosition(uint64_t packed, int32_t smallest, bool plain, const uint64_t* from,
                       int32_t box, int32_t dest);
    template <typename IsBox>
    int32_t regionAfter(int32_t box, int32_t d, int32_t dest, int32_t before,
                        const uint64_t* region, IsBox isBox, const uint16_t* moved,
                        int32_t count, bool& plain);
    bool search(uint64_t start, int32_t count);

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

}  // namespace solver
