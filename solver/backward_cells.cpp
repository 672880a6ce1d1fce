// The cells of the search backwards' open list and its orders (backward.h): a position's
// features (boxes on start squares; with feature cells, also the separate areas of free floor,
// worked out after a pull from the parent's without a flood where the pull can neither join nor
// cut areas), and the one or two orders it waits in. Which positions are searched, and how the
// region and the estimate are found, backward.cpp says.
#include "solver/backward.h"

#include <algorithm>

namespace solver {

namespace {

constexpr size_t kWeight = 5;        // of the estimate against the pulls made
constexpr size_t kIdleWeight = 30;   // price of a pull that improves no feature (second order)
constexpr uint32_t kAreaBits = 6, kMaxAreas = (1u << kAreaBits) - 1;

}  // namespace

uint32_t BackwardSearch::onStartSquares(const uint16_t* boxes) const {
    uint32_t home = 0;
    for (int32_t i = 0; i < count_; ++i) home += isSource_[boxes[i]];
    return home;
}

// The separate areas of free floor with the boxes on `boxes` standing on it (over rows of bits;
// 0 on boards too wide for them).
uint32_t BackwardSearch::floorAreas(const uint16_t* boxes) {
    if (floorRows_.empty()) return 0;
    return areasOnRows(floorRows_, boxes, count_, board_.stride, areaRows_, areaMarks_,
                       stack_.data());
}

// The cell a position waits in: the boxes on start squares, then the areas of free floor
// (with feature cells; none without).
uint32_t BackwardSearch::featureOf(const uint16_t* boxes) {
    const uint32_t onStart = onStartSquares(boxes) << kAreaBits;
    return featureCells_ ? onStart | std::min(floorAreas(boxes), kMaxAreas) : onStart;
}

// Puts `node` on the open list by its estimated total. With feature cells it waits in a second
// cell too, as in the forward search (frontier.cpp), ordered by its estimate with every pull on
// its path that improved no feature (more boxes on start squares, fewer areas) priced
// kIdleWeight: lines that keep pulling the position apart come first, however long they are.
void BackwardSearch::enqueue(uint32_t node, size_t pulls, int32_t h, uint32_t feature,
                             uint32_t parentFeature, uint16_t parentIdle) {
    const size_t estimate = kWeight * static_cast<size_t>(h);
    open_.push(node, pulls + estimate, feature);
    if (!featureCells_) return;
    const auto onStart = [](uint32_t f) { return f >> kAreaBits; };
    const auto areas = [](uint32_t f) { return f & kMaxAreas; };
    const bool improves =
        onStart(feature) > onStart(parentFeature) || areas(feature) < areas(parentFeature);
    idle_[node] = static_cast<uint16_t>(std::min(parentIdle + (improves ? 0 : 1), 0xFFFF));
    open_.push(node, estimate + kIdleWeight * idle_[node], feature | kIdleCells, true);
}

// featureOf for the position a pull of the box on `b` to `p` leads to from one with the cell
// `parent` (boxAt_ as before the pull; `moved` the boxes after it). The box's square joins
// the floor and the one it enters leaves it; each is beside the other, so neither stands
// alone, and where the free squares around each stay linked through its ring of eight the
// areas are the parent's. Otherwise, or when the parent's count was capped, they are counted.
uint32_t BackwardSearch::featureAfterPull(uint32_t parent, int32_t b, int32_t p,
                                          const uint16_t* moved) {
    const uint32_t onStart = ((parent >> kAreaBits) - isSource_[b] + isSource_[p]) << kAreaBits;
    if (!featureCells_) return onStart;
    const uint32_t areas = parent & kMaxAreas;
    const auto freeWithB = [&](int32_t cell) {
        return board_.kind[cell] == Floor && (cell == b || !boxAt_[cell]);
    };
    const auto freeAfter = [&](int32_t cell) { return cell != p && freeWithB(cell); };
    if (areas == kMaxAreas || !ringLinked(board_.stride, b, freeWithB) ||
        !ringLinked(board_.stride, p, freeAfter)) {
        return onStart | std::min(floorAreas(moved), kMaxAreas);
    }
    return onStart | areas;
}

}  // namespace solver
