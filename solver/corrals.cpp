// Corrals: pruning by the regions the player cannot reach.
//
// A corral is a region of floor the player cannot reach, fenced by walls and boxes. When
// every push of a fence box that a solution could make before any other fence push goes
// into the corral, and the player can make each of them now (a PI-corral), then some
// solution starts with one of them: the pushes outside that a solution makes first never
// touch the corral or its fence, and doing the fence push earlier only frees floor for
// them. A corral that must still change (a target inside, or a fence box off its target)
// therefore lets the search push only its fence boxes, and when none of them can be
// pushed at all, the position is lost.
//
// Only on boards without water and without spare boxes (the search decides where they are used);
// the freeze test a corral's pushes are checked with is deadlocks.cpp's.
#include "solver/search.h"

namespace solver {

constexpr int32_t kMaxCorralRegions = 24;  // unreached regions a corral may start from

// Looks for such a corral in the expanded state (boxAt_ and reach_ set, `boxes` boxes, the
// player reaching `reached` squares). Returns false when none is found; otherwise marks
// the fence boxes in pushable_ with pushableStamp_ and returns true (a corral whose fence
// has no legal push makes `lost` true). It runs for every expanded position, so each
// region's fence and each push's freeze test are worked out once per position, not once
// per corral that is grown.
bool Search::findCorral(int32_t spare, int32_t boxes, int32_t reached, bool& lost) {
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
bool Search::pushFrozen(int32_t box, int32_t d, int32_t spare) {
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
bool Search::corralFrom(int32_t first, int32_t regions, int32_t spare, int32_t& pushes) {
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

}  // namespace solver
