// The solver's open list: positions waiting to be expanded, ordered by their estimated total
// pushes. Positions may be sorted into cells by features of the position (how many boxes are
// home, how many separate areas the floor is cut into); the cells then take turns, each giving
// its best position, so that the search keeps advancing on every kind of position instead of
// sinking all its effort into the positions one estimate happens to favour. With a single cell
// it is a plain best-first list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class SolverFrontier {
public:
    void push(uint32_t node, size_t f, uint32_t feature) {
        auto known = cellOf_.find(feature);
        size_t index;
        if (known == cellOf_.end()) {
            index = cells_.size();
            cellOf_.emplace(feature, index);
            cells_.emplace_back();
        } else {
            index = known->second;
        }
        Cell& cell = cells_[index];
        if (f >= cell.buckets.size()) cell.buckets.resize(f + 1);
        cell.buckets[f].push_back(node);
        cell.lowest = std::min(cell.lowest, f);
        ++cell.size;
        ++size_;
    }

    // Takes the next position to expand; false when none is left. Inside a cell, the lowest
    // estimate comes first, and among equals the newest (the deepest line).
    bool pop(uint32_t& node) {
        if (size_ == 0) return false;
        while (true) {
            if (turn_ >= cells_.size()) turn_ = 0;
            Cell& cell = cells_[turn_++];
            if (cell.size == 0) continue;
            while (cell.buckets[cell.lowest].empty()) ++cell.lowest;
            node = cell.buckets[cell.lowest].back();
            cell.buckets[cell.lowest].pop_back();
            --cell.size;
            --size_;
            return true;
        }
    }

private:
    struct Cell {
        std::vector<std::vector<uint32_t>> buckets;  // by estimated total pushes
        size_t lowest = SIZE_MAX;
        size_t size = 0;
    };
    std::vector<Cell> cells_;
    std::unordered_map<uint32_t, size_t> cellOf_;
    size_t turn_ = 0;
    size_t size_ = 0;
};
