// The matcher's two steps, and the estimate built on them for a position's boxes and filled
// water. The cost matrix is kept from one position to the next, so that only the boxes that
// moved are priced again.
#include "solver/estimate.h"

#include "solver/search.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace solver {

const std::vector<int32_t>& Matcher::arrange(const uint16_t* boxes, int32_t count, int32_t rows,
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

int32_t Matcher::solve(const std::vector<int32_t>& cost, int32_t rows, int32_t cols) {
    const int32_t inf = std::numeric_limits<int32_t>::max() / 4;
    minv_.resize(cols + 1);
    used_.resize(cols + 1);
    free_.clear();
    // A warm start assigns again only the targets of changed columns that lost them, one
    // search each: never more than a fresh start, which searches for every target.
    if (warm_) {
        for (const int32_t j : changedList_) {
            int32_t lowest = inf;
            for (int32_t i = 1; i <= rows; ++i) {
                lowest = std::min(lowest, cost[(i - 1) * cols + (j - 1)] - u_[i]);
            }
            v_[j] = lowest;
            // A column whose target is still among its cheapest against the potentials keeps
            // it: the assignment with it is still optimal, and the target needs no search
            // (most pushes bring a box nearer the target it was given).
            const int32_t kept = match_[j];
            if (kept != 0 && cost[(kept - 1) * cols + (j - 1)] - u_[kept] == lowest) continue;
            if (kept != 0) free_.push_back(kept);
            match_[j] = 0;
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

// Estimate of the pushes still needed: the cheapest assignment of every target to its own
// box. kDeadCost or more when some target can never get a box.
int32_t Search::estimate(const uint16_t* boxes, int32_t count, const uint16_t* waterWords) {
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

}  // namespace solver
