// The search backwards (backward.h): its stored positions and their table, the pull distances
// and dead squares, the search loop over pulls, and the pushes read back from a stored position
// to the solved one.
#include "solver/backward.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <ctime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace solver {

namespace {

constexpr size_t kStateRoom = 4096;  // stored positions the arrays are kept ahead by

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

BackwardSearch::BackwardSearch(const GameMap& map, bool featureCells)
    : map_(map), board_(buildBoard(map)), featureCells_(featureCells) {
    count_ = map.boxCount;
    usable_ = board_.waterCount == 0 && count_ > 0 &&
              count_ == static_cast<int32_t>(board_.targets.size());
    for (int32_t i = 0; i < count_ && usable_; ++i) {
        usable_ = !map.boxSunk[i];
        sources_.push_back(static_cast<uint16_t>(board_.cellOf(map.boxX[i], map.boxY[i])));
    }
    std::sort(sources_.begin(), sources_.end());
    isSource_.assign(board_.cellCount, 0);
    for (const uint16_t cell : sources_) isSource_[cell] = 1;
    // A level solved already has no pull to search.
    std::vector<uint16_t> targets(board_.targets.begin(), board_.targets.end());
    std::sort(targets.begin(), targets.end());
    usable_ = usable_ && targets != sources_;
    words_ = 1 + count_;
}

size_t BackwardSearch::findSlot(const uint16_t* words, bool& found) const {
    size_t slot = hashWords(words, words_) & tableMask_;
    while (table_[slot] != 0) {
        if (std::memcmp(stateOf(table_[slot] - 1), words, words_ * sizeof(uint16_t)) == 0) {
            found = true;
            return slot;
        }
        slot = (slot + 1) & tableMask_;
    }
    found = false;
    return slot;
}

int64_t BackwardSearch::find(const uint16_t* words) const {
    if (table_.empty()) return -1;
    // Most positions the forward search asks about have fewer boxes home than any stored
    // here: they are answered without a look into the table, which misses the cache.
    if (!homeStored_[homeOnTargets(words + 1)]) return -1;
    bool found = false;
    const size_t slot = findSlot(words, found);
    return found ? static_cast<int64_t>(table_[slot]) - 1 : -1;
}

// Doubles the table, kept at most half full, and puts every stored position in it again.
void BackwardSearch::growTable() {
    const size_t size = table_.size() * 2;
    std::vector<uint32_t>().swap(table_);
    table_.assign(size, 0);
    tableMask_ = size - 1;
    for (uint32_t node = 0; node < parent_.size(); ++node) {
        bool found = false;
        table_[findSlot(stateOf(node), found)] = node + 1;
    }
}

uint32_t BackwardSearch::store(const uint16_t* words, size_t slot, uint32_t from, uint32_t pull,
                               uint16_t pulls) {
    const uint32_t node = static_cast<uint32_t>(parent_.size());
    pool_.insert(pool_.end(), words, words + words_);
    parent_.push_back(from);
    pull_.push_back(pull);
    pulls_.push_back(pulls);
    idle_.push_back(0);
    done_.push_back(0);
    table_[slot] = node + 1;
    if (parent_.size() * 2 > table_.size()) growTable();
    homeStored_[homeOnTargets(words + 1)] = 1;
    return node;
}

size_t BackwardSearch::bytesHeld() const {
    return pool_.capacity() * sizeof(uint16_t) +
           (parent_.capacity() + pull_.capacity()) * sizeof(uint32_t) +
           (pulls_.capacity() + idle_.capacity()) * sizeof(uint16_t) + done_.capacity() +
           table_.capacity() * sizeof(uint32_t) +
           open_.bytesHeld() + distance_.capacity() * sizeof(uint16_t) +
           board_.distance.capacity() * sizeof(uint16_t);
}

void BackwardSearch::release() {
    if (phase_ == Phase::Fresh || phase_ == Phase::Searching) phase_ = Phase::Ended;
    std::vector<uint16_t>().swap(pool_);
    std::vector<uint32_t>().swap(parent_);
    std::vector<uint32_t>().swap(pull_);
    std::vector<uint16_t>().swap(pulls_);
    std::vector<uint16_t>().swap(idle_);
    std::vector<uint8_t>().swap(done_);
    std::vector<uint32_t>().swap(table_);
    std::vector<uint16_t>().swap(distance_);
    std::vector<uint16_t>().swap(board_.distance);
    open_ = SolverFrontier{};
#if defined(__GLIBC__)
    // The open list's buckets are many small blocks of the heap, whose pages glibc keeps once
    // they are freed; the forward search that grows into the memory let go of would otherwise
    // take the process past its cap (classic 16 under 1 GiB: 1,090 MiB resident, 975 with this).
    malloc_trim(0);
#endif
}

// Whether the next positions fit the cap: the arrays are grown here, ahead of their use, to
// twice their size where that fits, counting the old buffers held while they are copied and
// the table's next doubling.
bool BackwardSearch::memoryAllows(const SolveLimits& limits) {
    const size_t held = bytesHeld() + 2 * open_.largestBytes();
    const size_t count = parent_.size();
    const size_t tableGrowth =
        (count + kStateRoom) * 2 > table_.size() ? table_.size() * sizeof(uint32_t) * 2 : 0;
    if (held + tableGrowth > limits.maxMemoryBytes) return false;
    if (count + kStateRoom <= parent_.capacity()) return true;
    const size_t grown = std::max(count * 2, count + 16 * kStateRoom);
    const size_t perState =
        words_ * sizeof(uint16_t) + 2 * sizeof(uint32_t) + 2 * sizeof(uint16_t) + 1;
    if (held + tableGrowth + grown * perState > limits.maxMemoryBytes) return false;
    pool_.reserve(grown * words_);
    parent_.reserve(grown);
    pull_.reserve(grown);
    pulls_.reserve(grown);
    idle_.reserve(grown);
    done_.reserve(grown);
    return true;
}

// The region of free squares linked to `start`, marked in `marks` with `stamp` and left first
// in the queue; returns its smallest square.
int32_t BackwardSearch::flood(int32_t start, std::vector<uint32_t>& marks, uint32_t stamp) {
    size_t head = 0, tail = 0;
    marks[start] = stamp;
    queue_[tail++] = start;
    int32_t least = start;
    while (head < tail) {
        const int32_t cell = queue_[head++];
        least = std::min(least, cell);
        for (const int32_t off : board_.offset) {
            const int32_t next = cell + off;
            if (marks[next] == stamp || board_.kind[next] != Floor || boxAt_[next]) continue;
            marks[next] = stamp;
            queue_[tail++] = next;
        }
    }
    flooded_ = tail;
    return least;
}

// The same over rows of bits, from freeRows_: the region is added to `rows` and left there
// when `keep`, else cleared again.
int32_t BackwardSearch::floodRows(int32_t start, std::vector<uint64_t>& rows, bool keep) {
    const int32_t s = board_.stride;
    int32_t low = start / s, high = low;
    fillRows(freeRows_.data(), static_cast<int32_t>(rows.size()), s, start, rows.data(),
             stack_.data(), low, high);
    int32_t smallest = -1;
    for (int32_t y = low; y <= high; ++y) {
        if (smallest < 0 && rows[y] != 0) smallest = y * s + std::countr_zero(rows[y]);
        if (!keep) rows[y] = 0;
    }
    return smallest;
}

void BackwardSearch::setFree(int32_t cell, bool free) {
    const uint64_t bit = uint64_t{1} << (cell % board_.stride);
    uint64_t& row = freeRows_[static_cast<size_t>(cell / board_.stride)];
    row = free ? row | bit : row & ~bit;
}

// The cheapest assignment of the boxes to the start squares over pulls; kDeadCost or more
// when some start square can get no box.
int32_t BackwardSearch::estimate(const uint16_t* boxes) {
    const std::vector<int32_t>& columns = matcher_.arrange(boxes, count_, count_, &distance_);
    cost_.resize(static_cast<size_t>(count_) * count_);
    const auto price = [&](int32_t t, int32_t i) {
        const uint16_t d = distance_[static_cast<size_t>(t) * board_.cellCount + columns[i]];
        cost_[static_cast<size_t>(t) * count_ + i] = d == kFar ? kDeadCost : d;
    };
    if (matcher_.afresh()) {
        for (int32_t t = 0; t < count_; ++t) {
            for (int32_t i = 0; i < count_; ++i) price(t, i);
        }
    } else {
        for (const int32_t i : matcher_.moved()) {
            for (int32_t t = 0; t < count_; ++t) price(t, i);
        }
    }
    for (int32_t t = 0; t < count_; ++t) {
        const int32_t* row = &cost_[static_cast<size_t>(t) * count_];
        if (std::all_of(row, row + count_, [](int32_t c) { return c >= kDeadCost; })) {
            return kDeadCost;
        }
    }
    return matcher_.solve(cost_, count_, count_);
}

int32_t BackwardSearch::homeOnTargets(const uint16_t* boxes) const {
    int32_t home = 0;
    for (int32_t i = 0; i < count_; ++i) home += board_.isTarget[boxes[i]];
    return home;
}

// Whether the player's region after a pull of the box on `b` to `p` is the region before it
// (`reached`, whose smallest square is `smallest`) less `p` and with `b`, so that its smallest
// square follows without a flood (boxAt_ as before the pull). It is when the free squares
// around `p` stay linked through its ring of eight without it (`b` among them), so that taking
// `p` cuts nothing off and `b` is reached, and every free square beside `b` was reached
// already, so that `b` brings nothing in; and `p` was not the smallest square.
template <typename Reached>
bool BackwardSearch::plainPull(int32_t b, int32_t p, int32_t smallest, Reached reached) const {
    if (p == smallest) return false;
    const auto freeAfter = [&](int32_t cell) {
        return board_.kind[cell] == Floor && cell != p && (cell == b || !boxAt_[cell]);
    };
    for (const int32_t off : board_.offset) {
        const int32_t side = b + off;
        if (freeAfter(side) && !reached(side)) return false;
    }
    return ringLinked(board_.stride, p, freeAfter);
}

std::string BackwardSearch::playOut(uint32_t node, int32_t player, int32_t& pushes) {
    std::fill(boxAt_.begin(), boxAt_.end(), 0);
    for (int32_t i = 0; i < count_; ++i) boxAt_[stateOf(node)[1 + i]] = 1;
    std::string out;
    std::vector<int32_t> cameFrom(board_.cellCount, -1);
    pushes = 0;
    for (; parent_[node] != node; node = parent_[node]) {
        // The pull took a box from b to p = b + d and the player from p to p + d: forwards,
        // the player on p + d pushes the box from p back to b.
        const int32_t b = static_cast<int32_t>(pull_[node] / 4);
        const int32_t d = static_cast<int32_t>(pull_[node] % 4);
        const int32_t p = b + board_.offset[d];
        const int32_t stand = p + board_.offset[d];
        appendWalk(board_, player, stand,
                   [&](int32_t cell) { return board_.kind[cell] == Floor && !boxAt_[cell]; },
                   marks_, ++stamp_, queue_, cameFrom, out);
        out += kPushLetters[(d + 2) % 4];
        boxAt_[p] = 0;
        boxAt_[b] = 1;
        player = p;
        ++pushes;
    }
    std::fill(boxAt_.begin(), boxAt_.end(), 0);
    return out;
}

// Sets the search up: the pull distances, the dead squares, the tables, and the solved
// position as the roots. False when the board or the memory does not allow the search.
bool BackwardSearch::prepare(const SolveLimits& limits) {
    const int32_t cells = board_.cellCount;
    if (!usable_ ||
        static_cast<size_t>(count_) * cells * sizeof(uint16_t) > limits.maxMemoryBytes / 4) {
        return false;
    }
    // Pulls from every square to each start square: pushes from it, breadth first.
    distance_.assign(static_cast<size_t>(count_) * cells, kFar);
    queue_.resize(cells);
    for (int32_t t = 0; t < count_; ++t) {
        uint16_t* dist = &distance_[static_cast<size_t>(t) * cells];
        size_t head = 0, tail = 0;
        dist[sources_[t]] = 0;
        queue_[tail++] = sources_[t];
        while (head < tail) {
            const int32_t at = queue_[head++];
            for (const int32_t off : board_.offset) {
                const int32_t to = at + off;
                if (board_.kind[to] != Floor || board_.kind[at - off] != Floor ||
                    dist[to] != kFar) {
                    continue;
                }
                dist[to] = static_cast<uint16_t>(dist[at] + 1);
                queue_[tail++] = to;
            }
        }
    }
    dead_.assign(cells, 1);
    for (int32_t c = 0; c < cells; ++c) {
        for (int32_t t = 0; t < count_ && dead_[c]; ++t) {
            dead_[c] = distance_[static_cast<size_t>(t) * cells + c] == kFar;
        }
    }
    boxAt_.assign(cells, 0);
    marks_.assign(cells, 0);
    region_.assign(cells, 0);
    if (board_.stride <= 64) {
        const size_t rows = static_cast<size_t>(cells / board_.stride);
        freeRows_.assign(rows, 0);
        for (const int32_t cell : board_.floorCells) setFree(cell, true);
        floorRows_ = freeRows_;
        parentRows_.assign(rows, 0);
        childRows_.assign(rows, 0);
        areaRows_.assign(rows, 0);
        areaMarks_.assign(rows, 0);
        stack_.resize(static_cast<size_t>(cells) * 2 + 1);
    }
    matcher_.resize(cells);
    homeStored_.assign(static_cast<size_t>(count_) + 1, 0);
    table_.assign(1 << 16, 0);
    tableMask_ = table_.size() - 1;
    if (!memoryAllows(limits)) return false;

    // The position the search is after: the boxes where they start, the player's region.
    goal_.assign(words_, 0);
    for (const uint16_t cell : sources_) boxAt_[cell] = 1;
    playerStart_ = board_.cellOf(map_.playerX, map_.playerY);
    goal_[0] = static_cast<uint16_t>(flood(playerStart_, marks_, ++stamp_));
    std::copy(sources_.begin(), sources_.end(), goal_.begin() + 1);
    std::fill(boxAt_.begin(), boxAt_.end(), 0);

    // The solved position, once for each region of its free floor where a pull can begin.
    std::vector<uint16_t> state(words_);
    std::vector<uint16_t> targets(board_.targets.begin(), board_.targets.end());
    std::sort(targets.begin(), targets.end());
    std::copy(targets.begin(), targets.end(), state.begin() + 1);
    const int32_t bound = estimate(&state[1]);
    if (bound >= kDeadCost) return false;
    for (const uint16_t cell : targets) boxAt_[cell] = 1;
    std::vector<uint8_t> seen(cells, 0);
    for (const int32_t start : board_.floorCells) {
        if (boxAt_[start] || seen[start]) continue;
        state[0] = static_cast<uint16_t>(flood(start, marks_, ++stamp_));
        bool pulls = false;
        for (size_t k = 0; k < flooded_; ++k) {
            const int32_t cell = queue_[k];
            seen[cell] = 1;
            for (const int32_t off : board_.offset) {
                pulls = pulls || (boxAt_[cell - off] && board_.kind[cell + off] == Floor &&
                                  !boxAt_[cell + off]);
            }
        }
        bool found = false;
        const size_t slot = findSlot(state.data(), found);
        if (!pulls || found) continue;
        const uint32_t node = static_cast<uint32_t>(parent_.size());
        store(state.data(), slot, node, 0, 0);
        const uint32_t feature = featureOf(&state[1]);
        enqueue(node, 0, bound, feature, feature, 0);
    }
    std::fill(boxAt_.begin(), boxAt_.end(), 0);
    current_.resize(words_);
    next_.resize(words_);
    return true;
}

bool BackwardSearch::advance(const SolveLimits& limits, double seconds) {
    if (phase_ == Phase::Fresh) phase_ = prepare(limits) ? Phase::Searching : Phase::Ended;
    if (phase_ != Phase::Searching) return false;
    const auto now = [&] {
        return limits.processorTime
                   ? threadSeconds()
                   : std::chrono::duration<double>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    };
    const double until = now() + seconds;
    const bool byRows = !freeRows_.empty();
    std::vector<uint16_t>& current = current_;
    std::vector<uint16_t>& next = next_;
    uint64_t steps = 0;
    uint32_t node = 0;
    while (true) {
        if (limits.maxExpanded != 0 && expanded_ >= limits.maxExpanded) return true;
        if ((steps++ & 63) == 0) {
            if (limits.stop.stop_requested() || now() > until) return true;
            if (!memoryAllows(limits)) {
                phase_ = Phase::Ended;
                return false;
            }
        }
        if (parent_.size() + kStateRoom / 2 > parent_.capacity() && !memoryAllows(limits)) {
            phase_ = Phase::Ended;
            return false;
        }
        uint32_t cellFeature = 0;
        if (!open_.pop(node, &cellFeature)) {
            phase_ = Phase::Ended;
            return false;
        }
        // A position waits in two cells and is expanded from the first it leaves.
        if (done_[node]) continue;
        done_[node] = 1;
        const uint32_t feature = cellFeature & ~kIdleCells;
        ++expanded_;
        std::copy(stateOf(node), stateOf(node) + words_, current.begin());
        const uint16_t* boxes = &current[1];
        for (int32_t i = 0; i < count_; ++i) boxAt_[boxes[i]] = 1;
        if (byRows) {
            for (int32_t i = 0; i < count_; ++i) setFree(boxes[i], false);
            std::fill(parentRows_.begin(), parentRows_.end(), 0);
            floodRows(current[0], parentRows_, true);
        } else {
            flood(current[0], region_, ++regionStamp_);
        }
        const auto reached = [&](int32_t cell) {
            return byRows ? (parentRows_[static_cast<size_t>(cell / board_.stride)] >>
                                 (cell % board_.stride) & 1) != 0
                          : region_[cell] == regionStamp_;
        };
        bool solved = false, met = false;
        for (int32_t i = 0; i < count_ && !solved && !met; ++i) {
            const int32_t b = boxes[i];
            for (int32_t d = 0; d < 4 && !solved && !met; ++d) {
                const int32_t p = b + board_.offset[d];
                const int32_t q = p + board_.offset[d];
                if (!reached(p) || board_.kind[q] != Floor || boxAt_[q] || dead_[p]) continue;
                next = current;
                uint16_t* moved = &next[1];
                moved[i] = static_cast<uint16_t>(p);
                resortBox(moved, count_, i);
                if (plainPull(b, p, current[0], reached)) {
                    next[0] = std::min(current[0], static_cast<uint16_t>(b));
                } else if (byRows) {
                    setFree(b, true);
                    setFree(p, false);
                    next[0] = static_cast<uint16_t>(floodRows(q, childRows_, false));
                    setFree(p, true);
                    setFree(b, false);
                } else {
                    boxAt_[b] = 0;
                    boxAt_[p] = 1;
                    next[0] = static_cast<uint16_t>(flood(q, marks_, ++stamp_));
                    boxAt_[p] = 0;
                    boxAt_[b] = 1;
                }
                bool found = false;
                const size_t slot = findSlot(next.data(), found);
                if (found) continue;
                const int32_t h = estimate(moved);
                if (h >= kDeadCost) continue;
                const uint16_t pulls =
                    static_cast<uint16_t>(std::min<int32_t>(pulls_[node] + 1, 0xFFFF));
                const uint32_t child =
                    store(next.data(), slot, node, static_cast<uint32_t>(b) * 4 + d, pulls);
                if (next == goal_) {
                    solved = true;
                    solvedNode_ = child;
                    break;
                }
                if (forwardStored_ && forwardStored_(next.data())) {
                    met = true;
                    solvedNode_ = child;
                    break;
                }
                enqueue(child, pulls, h, featureAfterPull(feature, b, p, moved), feature,
                        idle_[node]);
            }
        }
        for (int32_t i = 0; i < count_; ++i) boxAt_[boxes[i]] = 0;
        if (byRows) {
            for (int32_t i = 0; i < count_; ++i) setFree(boxes[i], true);
        }
        if (solved || met) {
            phase_ = solved ? Phase::Solved : Phase::Met;
            return false;
        }
    }
}

std::string BackwardSearch::solution(int32_t& pushes) {
    return playOut(solvedNode_, playerStart_, pushes);
}

SolveOutcome BackwardSearch::run(const SolveLimits& limits) {
    const auto started = std::chrono::steady_clock::now();
    const double startedCpu = threadSeconds();
    const uint64_t expandedBefore = expanded_;
    advance(limits, limits.maxSeconds);
    SolveOutcome outcome;
    if (phase_ == Phase::Solved) {
        outcome.status = SolveStatus::Solved;
        outcome.solution = solution(outcome.pushes);
    }
    outcome.statesExpanded = expanded_ - expandedBefore;
    outcome.statesStored = parent_.size();
    outcome.processorSeconds = threadSeconds() - startedCpu;
    outcome.elapsedSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return outcome;
}

}  // namespace solver
