// The estimate of the pushes a position still needs: the cheapest assignment of every target to
// its own box over the push distances (Search::estimate, in estimate.cpp), and the matcher that
// finds it. The estimate only orders the search, but a position where some target can never get
// a box is given up; the distances come from the board (board.h), and how the estimate is
// weighed against the pushes made is the open list's business (frontier.cpp).
#pragma once

#include <cstdint>
#include <vector>

namespace solver {

// Minimum-cost assignment of every target to its own box (rows = targets, columns = boxes,
// rows <= columns), by the Hungarian method with potentials.
//
// Positions met one after another differ in a box or two, so the matcher keeps the previous
// assignment with its potentials. A box that stands where a box stood last time keeps its
// column; when there are as many boxes as targets, only the targets of the columns that
// changed are assigned again, one shortest augmenting path each, instead of all of them, and
// not even those whose target is still among the column's cheapest against the potentials.
// The potentials stay feasible (a changed column gets the smallest reduced cost over its
// rows), so the result is the same optimum a fresh matching finds.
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
                                        const void* table);

    // Whether the last arrange() numbered every column afresh (the table or the sizes
    // changed); otherwise only the columns in moved() hold other boxes than before it, and a
    // cost matrix built for the columns before needs only those columns again.
    bool afresh() const { return afresh_; }
    const std::vector<int32_t>& moved() const { return moved_; }

    // The cost of the cheapest assignment for `cost` (rows by cols, a row after another).
    int32_t solve(const std::vector<int32_t>& cost, int32_t rows, int32_t cols);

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

}  // namespace solver
