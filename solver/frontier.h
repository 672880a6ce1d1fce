// The solver's open list: positions waiting to be expanded, ordered by their estimated total
// pushes. Positions may be sorted into cells by features of the position (how many boxes are
// home, how many separate areas the floor is cut into); the cells then take turns, each giving
// its best position, so that the search keeps advancing on every kind of position instead of
// sinking all its effort into the positions one estimate happens to favour. With a single cell
// it is a plain best-first list.
//
// A cell keeps its positions in buckets by estimate, which costs nothing per position while
// the estimates stay within a narrow range. A cell made wide keeps them in a heap instead, for
// orders whose values spread over thousands (a bucket per value would cost more than the
// positions). Both give the lowest value first and, among equals, the newest position: nodes
// are numbered in the order they are stored, so the heap takes the highest number first.
//
// The list knows nothing of positions: their features and values come from frontier.cpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class SolverFrontier {
public:
    void push(uint32_t node, size_t f, uint32_t feature, bool wide = false) {
        auto known = cellOf_.find(feature);
        size_t index;
        if (known == cellOf_.end()) {
            index = cells_.size();
            cellOf_.emplace(feature, index);
            cells_.emplace_back();
            cells_.back().wide = wide;
            cells_.back().feature = feature;
            bytes_ += kCellBytes;
        } else {
            index = known->second;
        }
        Cell& cell = cells_[index];
        if (cell.wide) {
            // Lowest value first, then the highest node: the key's low half is the node turned
            // over, in a heap that keeps its smallest key on top.
            const uint64_t key = static_cast<uint64_t>(std::min<size_t>(f, UINT32_MAX)) << 32 |
                                 (UINT32_MAX - node);
            account(cell.heap, [&] {
                cell.heap.push_back(key);
                std::push_heap(cell.heap.begin(), cell.heap.end(), std::greater<uint64_t>());
            });
        } else {
            if (f >= cell.buckets.size()) {
                bytes_ -= cell.buckets.capacity() * sizeof(Bucket);
                cell.buckets.resize(f + 1);
                bytes_ += cell.buckets.capacity() * sizeof(Bucket);
            }
            Bucket& bucket = cell.buckets[f];
            account(bucket, [&] { bucket.push_back(node); });
            cell.lowest = std::min(cell.lowest, f);
        }
        ++cell.size;
        ++size_;
    }

    // Takes the next position to expand; false when none is left. Inside a cell, the lowest
    // estimate comes first, and among equals the newest (the deepest line). `feature`, when
    // given, receives the cell's feature the position was pushed with.
    bool pop(uint32_t& node, uint32_t* feature = nullptr) {
        if (size_ == 0) return false;
        while (true) {
            if (turn_ >= cells_.size()) turn_ = 0;
            Cell& cell = cells_[turn_++];
            if (cell.size == 0) continue;
            if (cell.wide) {
                std::pop_heap(cell.heap.begin(), cell.heap.end(), std::greater<uint64_t>());
                node = UINT32_MAX - static_cast<uint32_t>(cell.heap.back());
                cell.heap.pop_back();
            } else {
                while (cell.buckets[cell.lowest].empty()) ++cell.lowest;
                node = cell.buckets[cell.lowest].back();
                cell.buckets[cell.lowest].pop_back();
            }
            --cell.size;
            --size_;
            if (feature != nullptr) *feature = cell.feature;
            return true;
        }
    }

    // Bytes the list holds: every cell, bucket and heap by its capacity (a vector keeps its
    // capacity when emptied, so this never falls), with an allowance for the lookup of cells.
    size_t bytesHeld() const { return bytes_; }
    // The bytes of the largest bucket or heap: its next growth takes twice as many.
    size_t largestBytes() const { return largest_; }

private:
    using Bucket = std::vector<uint32_t>;
    static constexpr size_t kCellBytes = 128;  // a cell and its entry in the lookup

    template <typename Vector, typename Change>
    void account(Vector& vector, Change change) {
        const size_t before = vector.capacity();
        change();
        const size_t after = vector.capacity();
        if (after == before) return;
        const size_t size = sizeof(typename Vector::value_type);
        bytes_ += (after - before) * size;
        largest_ = std::max(largest_, after * size);
    }

    struct Cell {
        std::vector<Bucket> buckets;  // by estimated total pushes
        std::vector<uint64_t> heap;   // in a wide cell: the value over the node turned over
        size_t lowest = SIZE_MAX;
        size_t size = 0;
        uint32_t feature = 0;
        bool wide = false;
    };
    std::vector<Cell> cells_;
    std::unordered_map<uint32_t, size_t> cellOf_;
    size_t turn_ = 0;
    size_t size_ = 0;
    size_t bytes_ = 0;
    size_t largest_ = 0;
};
