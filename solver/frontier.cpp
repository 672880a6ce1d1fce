// Where a position waits on the open list (frontier.h) and in which order: the features that
// name its cell (boxes home, separate areas of free floor, boxes blocking lanes), worked out
// after a push from the parent's without a flood where the push can neither join nor cut areas,
// and the two orders a position is put in. What a position's estimate is, estimate.cpp says;
// when the open list is used at all (not in the reference search), the search does.
#include "solver/search.h"

#include <algorithm>
#include <bit>

namespace solver {

constexpr size_t kIdleWeight = 30;  // price of a push that improves no feature (second order)
// A position's features packed in one number: boxes home, then areas, then boxes in lanes.
constexpr uint32_t kAreaBits = 6, kLaneBits = 4;
constexpr uint32_t kMaxAreas = (1u << kAreaBits) - 1, kMaxLanes = (1u << kLaneBits) - 1;

// The cell of the open list a position goes to: outside the reference search, the boxes
// home, the number of separate areas of free floor, and the boxes off target standing in a
// lane (a square between two walls), where they block a way; 0 for every position in it.
uint32_t Search::featureOf(const uint16_t* state) {
    if (!featureSpace_) return 0;
    const uint16_t* boxes = state + 1;
    uint32_t home = 0, blocking = 0;
    const int32_t count = boxFeatures(boxes, home, blocking);
    return packFeatures(home, floorAreas(boxes, count), blocking);
}

// The boxes of a position home and blocking a lane (featureOf); returns how many boxes it has.
int32_t Search::boxFeatures(const uint16_t* boxes, uint32_t& home, uint32_t& blocking) const {
    int32_t count = 0;
    for (; count < boxCapacity_ && boxes[count] != kNoBox; ++count) {
        home += board_.isTarget[boxes[count]];
        blocking += board_.lane[boxes[count]] && !board_.isTarget[boxes[count]];
    }
    return count;
}

// The separate areas of the floor with the `count` boxes on `boxes` standing on it. A box on
// filled water stands where the floor is blocked for good already.
uint32_t Search::floorAreas(const uint16_t* boxes, int32_t count) {
    if (!floorRows_.empty()) {
        return areasOnRows(floorRows_, boxes, count, board_.stride, areaRows_, regionRows_,
                           floodStack_.data());
    }
    uint32_t areas = 0;
    const uint32_t stamp = featureMarks_.next(board_.kind);
    uint32_t* const mark = featureMarks_.at.data();
    for (int32_t k = 0; k < count; ++k) {
        if (board_.kind[boxes[k]] == Floor) mark[boxes[k]] = stamp + 1;
    }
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
    return areas;
}

// The features in one number, each count capped to its bits.
uint32_t Search::packFeatures(uint32_t home, uint32_t areas, uint32_t blocking) {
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
uint32_t Search::featureAfterPush(const uint16_t* state, uint32_t parentFeature, int32_t box,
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
    uint32_t home = 0, blocking = 0;
    boxFeatures(state + 1, home, blocking);
    return packFeatures(home, static_cast<uint32_t>(areas), blocking);
}

// Whether a position with features `to` improves on one with `from` in any of them: more
// boxes home, fewer areas, fewer boxes in lanes.
bool Search::improves(uint32_t from, uint32_t to) {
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
void Search::enqueue(uint32_t node, size_t depth, int32_t bound, uint32_t feature,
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

}  // namespace solver
