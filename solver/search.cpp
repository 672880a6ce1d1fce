// The search loop (Search::run) and what it stands on: the pool of stored positions with its
// hash table, the player's region and how a push changes it, the limits of time and memory, and
// the solution's walks and pushes read back from the stored path. Which techniques a search uses
// is decided here, in the constructor: the reference search uses none of them. What each
// technique prunes or adds is its own file's (see search.h).
#include "solver/search.h"

#include <bit>
#include <ctime>

namespace solver {

constexpr double kMeetSlice = 0.025;  // the least time the search backwards is given at a turn

Search::Search(const GameMap& map, const SolveLimits& limits, bool macros)
    : board_(buildBoard(map)), limits_(limits), map_(map) {
    boxCapacity_ = map.boxCount;
    stateRoom_ = std::max<size_t>(4096, 64 * static_cast<size_t>(std::max(boxCapacity_, 0)));
    waterWords_ = (board_.waterCount + 15) / 16;
    words_ = 1 + boxCapacity_ + waterWords_;
    boxAt_.assign(board_.cellCount, 0);
    filled_.assign(board_.cellCount, 0);
    reach_.assign(board_.cellCount, 0);
    probe_.assign(board_.cellCount, 0);
    queue_.resize(board_.cellCount);
    matcher_.resize(board_.cellCount);
    freeze_.wall.assign(board_.cellCount, 0);
    weight_ = limits.reference ? kEstimateWeight : kGreedyWeight;
    if (board_.stride <= 64) {
        const size_t rows = static_cast<size_t>(board_.cellCount / board_.stride);
        floorRows_.assign(rows, 0);
        for (const int32_t cell : board_.floorCells) {
            floorRows_[cell / board_.stride] |= uint64_t{1} << (cell % board_.stride);
        }
        freeRows_.assign(rows, 0);
        areaRows_.assign(rows, 0);
        regionRows_.assign(rows, 0);
        floodStack_.resize(static_cast<size_t>(board_.cellCount) * 2 + 1);
    }
    // Corral pruning reasons that every box must end on a target and that the board never
    // changes: it needs a level without water and without spare boxes.
    corrals_ = !limits.reference && board_.waterCount == 0 &&
               map.boxCount == static_cast<int32_t>(board_.targets.size());
    if (corrals_ && macros) planGoalRooms();
    tunnels_ = corrals_ && macros;
    featureSpace_ = !limits.reference && limits.featureCells;
    if (featureSpace_) {
        featureMarks_.reset(board_.kind);
    }
    if (corrals_) {
        regionMark_.assign(board_.cellCount, 0);
        regionOf_.assign(board_.cellCount, -1);
        barrierMark_.assign(board_.cellCount, 0);
        pushable_.assign(board_.cellCount, 0);
        frozenAsked_.assign(static_cast<size_t>(board_.cellCount) * 4, 0);
        frozenKnown_.assign(static_cast<size_t>(board_.cellCount) * 4, 0);
        for (int32_t cell = 0; cell < board_.cellCount; ++cell) {
            if (board_.kind[cell] == Floor) floorCells_.push_back(cell);
        }
        groupProbe_.emplace(board_);
    }
}

// Doubles the hash table, which is kept at most half full.
void Search::growTable() {
    // The old table is let go first: the entries are made again from the stored positions.
    // They go in by node, which reads the pool in order, and the slots of each batch are
    // fetched ahead of the writes. The table only answers whether a position is stored, so
    // where an entry lands changes nothing in the search.
    const size_t size = table_.size() * 2;
    std::vector<uint32_t>().swap(table_);
    table_.assign(size, 0);
    tableMask_ = table_.size() - 1;
    const uint32_t count = static_cast<uint32_t>(parent_.size());
    constexpr uint32_t kBatch = 32;
    std::array<size_t, kBatch> slots{};
    for (uint32_t first = 0; first < count; first += kBatch) {
        const uint32_t last = std::min(count, first + kBatch);
        for (uint32_t node = first; node < last; ++node) {
            slots[node - first] = hashWords(stateOf(node)) & tableMask_;
            __builtin_prefetch(&table_[slots[node - first]], 1);
        }
        for (uint32_t node = first; node < last; ++node) {
            size_t slot = slots[node - first];
            while (table_[slot] != 0) slot = (slot + 1) & tableMask_;
            table_[slot] = node + 1;
        }
    }
}

uint32_t Search::addState(const uint16_t* words, size_t slot, uint32_t parent, uint32_t push,
                          uint16_t pushes) {
    const uint32_t node = static_cast<uint32_t>(parent_.size());
    pool_.insert(pool_.end(), words, words + words_);
    parent_.push_back(parent);
    push_.push_back(push);
    pushes_.push_back(pushes);
    if (featureSpace_) {
        idle_.push_back(0);
        expanded_.push_back(0);
    }
    table_[slot] = node + 1;
    if (parent_.size() * 2 > table_.size()) growTable();
    return node;
}

// Marks the player's region in `marks` with `stamp`; returns its smallest cell.
int32_t Search::flood(int32_t start, std::vector<uint32_t>& marks, uint32_t stamp) {
    size_t head = 0, tail = 0;
    int32_t smallest = start;
    marks[start] = stamp;
    queue_[tail++] = start;
    while (head < tail) {
        const int32_t cell = queue_[head++];
        for (const int32_t off : board_.offset) {
            const int32_t next = cell + off;
            if (marks[next] == stamp || !walkable(next)) continue;
            marks[next] = stamp;
            queue_[tail++] = next;
            smallest = std::min(smallest, next);
        }
    }
    floodSize_ = static_cast<int32_t>(tail);
    return smallest;
}

// flood() over freeRows_, which must hold the squares the player may walk on, from a start
// the player may walk on (fillRows, board.h). The region is then marked square by square as
// flood() marks it, and its smallest square is the lowest bit of its first row.
int32_t Search::floodRows(int32_t start, std::vector<uint32_t>& marks, uint32_t stamp) {
    const int32_t s = board_.stride;
    int32_t low = start / s, high = low;
    fillRows(freeRows_.data(), static_cast<int32_t>(regionRows_.size()), s, start,
             regionRows_.data(), floodStack_.data(), low, high);
    int32_t smallest = -1, size = 0;
    for (int32_t y = low; y <= high; ++y) {
        for (uint64_t bits = regionRows_[y]; bits != 0; bits &= bits - 1) {
            const int32_t cell = y * s + std::countr_zero(bits);
            if (smallest < 0) smallest = cell;
            marks[cell] = stamp;
            ++size;
        }
        regionRows_[y] = 0;
    }
    floodSize_ = size;
    return smallest;
}

// The smallest square of the player's region after the push of the box on `box` in
// direction `d` onto floor (boxAt_ as after the push; reach_ holds the region before it,
// whose smallest square is `before`). A push changes two squares: the box's old one joins
// the region, and its new one leaves it. When the squares beside the old one are in the
// region already (or closed), nothing joins but that square; when the free squares around
// the new one stay linked through the ring of eight around it, nothing is cut off. Then
// the region is the one before, less the new square, with the old one, and its smallest
// square follows without a flood, which is most of the cost of a child otherwise.
int32_t Search::regionAfterPush(int32_t box, int32_t d, int32_t before) {
    const int32_t dest = box + board_.offset[d];
    const int32_t across = board_.offset[(d + 1) % 4];
    const bool regionWas = reach_[dest] == reachStamp_;
    bool plain = dest != before;
    for (const int32_t side : {box - across, box + across}) {
        plain = plain && (reach_[side] == reachStamp_ || !walkable(side));
    }
    if (plain && regionWas) {
        plain = ringLinked(board_.stride, dest, [&](int32_t cell) { return walkable(cell); });
    }
    regionFlooded_ = !plain;
    if (!plain) {
        return freeRows_.empty() ? flood(box, probe_, ++probeStamp_)
                                 : floodRows(box, probe_, ++probeStamp_);
    }
    return std::min(before, box);
}

// The bytes held, counted by the capacity of every array.
size_t Search::heldBytes() const {
    const size_t states = pool_.capacity() * sizeof(uint16_t) +
                          (parent_.capacity() + push_.capacity()) * sizeof(uint32_t) +
                          (pushes_.capacity() + idle_.capacity()) * sizeof(uint16_t) +
                          expanded_.capacity();
    const size_t probe = groupProbe_ ? groupProbe_->bytesHeld() : 0;
    size_t rooms = 0;
    for (const auto& known : fillable_) rooms += known.size() * 32 + known.bucket_count() * 8;
    return states + table_.capacity() * sizeof(uint32_t) + open_.bytesHeld() + distanceBytes_ +
           probe + rooms + board_.distance.capacity() * sizeof(uint16_t);
}

// Called between expansions, and at once when the stored states come near the capacity of
// their arrays. The arrays kept by state are grown here, all together and never by a
// push_back: they stay stateRoom_ states ahead of the count, more than a stretch between two
// calls adds, so the growth this has to foresee is only what happens before the next call,
// not a doubling of every array at once. They double while the cap allows it, and near the
// cap grow by what it leaves. Only the hash table (doubled at a power of two of states) and
// the open list's buckets grow on their own; the room for their next growth is kept. False
// when the cap leaves no room for the next stateRoom_ states: the search then gives up. The
// searches backwards give up theirs first, the last started first: this one, and the first
// of them (which the forward search mostly meets), are the nearer a solution when the memory
// runs short.
bool Search::memoryAllows() {
    for (size_t k = meet_.size(); !fitsBeside(backwardBytes()); --k) {
        if (k == 0) return false;
        meet_[k - 1]->release();
    }
    return true;
}

// memoryAllows beside `others` bytes held by the searches backwards. Nothing is grown when
// it answers false.
bool Search::fitsBeside(size_t others) {
    const size_t count = parent_.size();
    const size_t tableGrowth =
        (count + stateRoom_) * 2 > table_.size() ? table_.size() * sizeof(uint32_t) : 0;
    const size_t reserved = heldBytes() + tableGrowth + 2 * open_.largestBytes() + others;
    if (reserved > limits_.maxMemoryBytes) return false;
    const size_t capacity = parent_.capacity();
    if (count + stateRoom_ <= capacity) return true;

    // Growing one array allocates its new buffer while the old one is still held: the
    // largest of them, the pool, is held twice for a moment.
    const size_t perState = words_ * sizeof(uint16_t) + 2 * sizeof(uint32_t) + sizeof(uint16_t) +
                            (featureSpace_ ? sizeof(uint16_t) + 1 : 0);
    const size_t pool = pool_.capacity() * sizeof(uint16_t);
    if (reserved + pool > limits_.maxMemoryBytes) return false;
    const size_t affordable = (limits_.maxMemoryBytes - reserved - pool) / perState;
    const size_t grown = capacity + std::min(std::max(capacity, stateRoom_), affordable);
    if (grown < count + stateRoom_) return false;
    pool_.reserve(grown * words_);
    parent_.reserve(grown);
    push_.reserve(grown);
    pushes_.reserve(grown);
    if (featureSpace_) {
        idle_.reserve(grown);
        expanded_.reserve(grown);
    }
    return true;
}

bool Search::timeUp() const {
    if (limits_.processorTime) return threadSeconds() - startedCpu_ > limits_.maxSeconds;
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started_;
    return spent.count() > limits_.maxSeconds;
}

double Search::threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

SolveOutcome Search::run() {
    started_ = std::chrono::steady_clock::now();
    startedCpu_ = threadSeconds();
    SolveOutcome outcome;

    // The start state from the map's present position.
    std::vector<uint16_t> start(words_, 0);
    std::vector<uint16_t> boxes;
    for (int32_t i = 0; i < map_.boxCount; ++i) {
        const int32_t cell = board_.cellOf(map_.boxX[i], map_.boxY[i]);
        if (map_.boxSunk[i]) {
            if (board_.waterIndex[cell] >= 0) {
                const int32_t w = board_.waterIndex[cell];
                start[1 + boxCapacity_ + w / 16] |= static_cast<uint16_t>(1u << (w % 16));
                filled_[cell] = 1;
            }
        } else {
            boxes.push_back(static_cast<uint16_t>(cell));
        }
    }
    std::sort(boxes.begin(), boxes.end());
    for (int32_t i = 0; i < boxCapacity_; ++i) {
        start[1 + i] = i < static_cast<int32_t>(boxes.size()) ? boxes[i] : kNoBox;
    }
    for (const uint16_t box : boxes) boxAt_[box] = 1;
    for (int32_t room = 0; room < static_cast<int32_t>(roomOrder_.size()); ++room) {
        const uint64_t filled = roomFilled(room);
        const bool full = static_cast<size_t>(std::popcount(filled)) == roomOrder_[room].size();
        roomByMacro_.push_back(!full && roomFillable(room, filled) ? 1 : 0);
    }
    const int32_t playerCell = board_.cellOf(map_.playerX, map_.playerY);
    start[0] = static_cast<uint16_t>(flood(playerCell, probe_, ++probeStamp_));
    for (const uint16_t box : boxes) boxAt_[box] = 0;
    std::fill(filled_.begin(), filled_.end(), 0);

    const int32_t targetCount = static_cast<int32_t>(board_.targets.size());
    const int32_t startBound = estimate(&start[1], static_cast<int32_t>(boxes.size()),
                                        &start[1 + boxCapacity_]);
    // The game checks for a win only when a pushed box stops, so even a start without
    // uncovered targets needs one push: the search below looks for goals after pushes only.
    if (startBound >= kDeadCost) {
        outcome.status = SolveStatus::Unsolvable;
        return outcome;
    }

    table_.assign(1 << 16, 0);
    tableMask_ = table_.size() - 1;
    if (!memoryAllows()) {
        outcome.status = SolveStatus::GaveUp;
        return outcome;
    }
    bool found = false;
    const size_t slot = findSlot(start.data(), hashWords(start.data()), found);
    addState(start.data(), slot, 0, 0, 0);

    // Lowest value first, and the newest (deepest) line first among equals.
    open_.push(0, weight_ * startBound, featureOf(start.data()));

    std::vector<uint16_t> next(words_);
    std::vector<uint16_t> current(words_);
    uint64_t expanded = 0;
    while (true) {
        uint32_t node = 0;
        uint32_t cellFeature = 0;
        if (!open_.pop(node, &cellFeature)) {
            outcome.status = SolveStatus::Unsolvable;
            break;
        }
        // With cells, a position waits in two of them and is expanded from the first only.
        if (featureSpace_) {
            if (expanded_[node]) continue;
            expanded_[node] = 1;
        }
        // The state cap is exact, so that a count measured under it means the same everywhere.
        if (limits_.maxExpanded != 0 && expanded >= limits_.maxExpanded) {
            outcome.status = SolveStatus::GaveUp;
            break;
        }
        // A stop request is one flag read, cheap enough for every state: a player who leaves
        // the screen frees the core at once. The clock and the memory are read every 16 states,
        // as one state of a level with many boxes can take milliseconds, and the memory also
        // whenever the stored states come within half their room of their arrays' end.
        ++expanded;
        const bool due = (expanded & 15) == 0;
        if (limits_.stop.stop_requested() || (due && timeUp()) ||
            ((due || parent_.size() + stateRoom_ / 2 > parent_.capacity()) && !memoryAllows())) {
            outcome.status = SolveStatus::GaveUp;
            break;
        }
        if (due && !meet_.empty() && shareTime()) {
            BackwardSearch* back = meet_[metBy_];
            outcome.status = SolveStatus::Solved;
            outcome.solution = back->solved()
                                   ? back->solution(outcome.pushes)
                                   : solutionThrough(metAt_, back->metNode(), outcome.pushes);
            break;
        }

        std::copy(stateOf(node), stateOf(node) + words_, current.begin());
        const uint16_t depth = pushes_[node];
        // The position's features are those of the cell it came from (either order).
        const uint32_t feature = cellFeature & ~kIdleOrder;
        const uint32_t idle = featureSpace_ ? idle_[node] : 0;
        int32_t count = 0;
        while (count < boxCapacity_ && current[1 + count] != kNoBox) ++count;
        const int32_t spare = count - targetCount;
        for (int32_t i = 0; i < count; ++i) boxAt_[current[1 + i]] = 1;
        for (int32_t w = 0; w < board_.waterCount; ++w) {
            if (current[1 + boxCapacity_ + w / 16] >> (w % 16) & 1u) {
                filled_[board_.waterCells[w]] = 1;
            }
        }
        if (freeRows_.empty()) {
            flood(current[0], reach_, ++reachStamp_);
        } else {
            // The rows of free squares, kept through the pushes onto floor below.
            std::copy(floorRows_.begin(), floorRows_.end(), freeRows_.begin());
            for (const int32_t cell : board_.waterCells) {
                if (filled_[cell]) setFree(cell, true);
            }
            for (int32_t i = 0; i < count; ++i) setFree(current[1 + i], false);
            floodRows(current[0], reach_, ++reachStamp_);
        }
        bool lost = false;
        const bool fenced = corrals_ && spare == 0 && findCorral(spare, count, floodSize_, lost);

        uint32_t goal = 0;
        bool solved = false;
        for (int32_t i = 0; i < count && !solved && !lost; ++i) {
            const int32_t box = current[1 + i];
            if (fenced && pushable_[box] != pushableStamp_) continue;
            for (int32_t d = 0; d < 4; ++d) {
                const int32_t off = board_.offset[d];
                if (reach_[box - off] != reachStamp_) continue;
                const int32_t dest = box + off;
                if (board_.kind[dest] == Wall || boxAt_[dest]) continue;
                const bool sinks = board_.kind[dest] == Water && !filled_[dest];
                if (sinks ? spare == 0 : (spare == 0 && board_.dead[dest])) continue;
                // A room filled by goal macros takes boxes no other way.
                if (!roomOrder_.empty() && roomOf_[dest] >= 0 && roomByMacro_[roomOf_[dest]]) {
                    continue;
                }

                boxAt_[box] = 0;
                if (sinks) {
                    filled_[dest] = 1;
                } else {
                    boxAt_[dest] = 1;
                    if (!freeRows_.empty()) {
                        setFree(box, true);
                        setFree(dest, false);
                    }
                }
                bool keep = sinks || !freezeDeadlock(dest, spare);
                int32_t nextCount = 0;
                int32_t groupSize = 0;
                bool joinsNothing = false, cutsNothing = false;
                if (keep && groupProbe_) groupSize = gatherGroup(dest);
                if (keep) {
                    // Boxes of the next state, kept sorted.
                    for (int32_t j = 0; j < count; ++j) {
                        if (j == i) continue;
                        next[1 + nextCount++] = current[1 + j];
                    }
                    if (!sinks) {
                        int32_t k = nextCount++;
                        while (k > 0 && next[k] > dest) {
                            next[1 + k] = next[k];
                            --k;
                        }
                        next[1 + k] = static_cast<uint16_t>(dest);
                    }
                    for (int32_t k = nextCount; k < boxCapacity_; ++k) next[1 + k] = kNoBox;
                    std::copy(current.begin() + 1 + boxCapacity_, current.end(),
                              next.begin() + 1 + boxCapacity_);
                    if (sinks) {
                        const int32_t w = board_.waterIndex[dest];
                        next[1 + boxCapacity_ + w / 16] |= static_cast<uint16_t>(1u << (w % 16));
                    }
                    next[0] = static_cast<uint16_t>(
                        sinks ? flood(box, probe_, ++probeStamp_)
                              : regionAfterPush(box, d, current[0]));
                    // Without water the player walks on the floor the areas are counted on,
                    // so squares in one region of the player lie in one area: the push joins
                    // no areas when the free squares that were beside the box all lay in the
                    // player's region, and cuts none when those beside it now all lie in the
                    // region after the push.
                    if (featureSpace_ && board_.waterCount == 0) {
                        const bool flooded = regionFlooded_;
                        const auto inRegionAfter = [&](int32_t cell) {
                            return flooded ? probe_[cell] == probeStamp_
                                           : cell == box ||
                                                 (cell != dest && reach_[cell] == reachStamp_);
                        };
                        joinsNothing = cutsNothing = true;
                        for (const int32_t off : board_.offset) {
                            const int32_t side = box + off;
                            if (board_.kind[side] == Floor && (side == dest || !boxAt_[side]) &&
                                reach_[side] != reachStamp_) {
                                joinsNothing = false;
                            }
                            const int32_t near = dest + off;
                            if (board_.kind[near] == Floor && !boxAt_[near] &&
                                !inRegionAfter(near)) {
                                cutsNothing = false;
                            }
                        }
                    }
                }
                boxAt_[box] = 1;
                if (sinks) {
                    filled_[dest] = 0;
                } else {
                    boxAt_[dest] = 0;
                    if (!freeRows_.empty()) {
                        setFree(box, false);
                        setFree(dest, true);
                    }
                }
                if (!keep) continue;

                const uint64_t hash = hashWords(next.data());
                const size_t at = findSlot(next.data(), hash, found);
                if (found) continue;
                const uint32_t move = static_cast<uint32_t>(box) * 4 + d;
                // Smaller groups first: their searches are shorter, and a lost part makes the
                // whole group lost even where the whole group's search would be cut off. The
                // pushed box alone comes first: the push distances do not know which of its
                // sides the player can get to, and a box pushed through a door the player
                // cannot get round is often lost though it has a way home.
                bool groupLost = false;
                for (int32_t size = 1; size <= groupSize && !groupLost; ++size) {
                    groupLost = groupProbe_->lost(group_.data(), size, box);
                }
                if (groupLost) {
                    addState(next.data(), at, node, move, depth + 1);  // never looked at again
                    continue;
                }
                const int32_t bound = estimate(&next[1], nextCount, &next[1 + boxCapacity_]);
                const uint32_t child = addState(next.data(), at, node, move, depth + 1);
                if (bound >= kDeadCost) continue;  // stored so it is never looked at again
                uint32_t reached = child;
                int32_t reachedBound = bound;
                size_t reachedDepth = static_cast<size_t>(depth) + 1;
                if (bound != 0 && !sinks && (tunnels_ || !roomOrder_.empty())) {
                    followPush(next, nextCount, box, d, reached, reachedDepth, reachedBound);
                }
                if (reachedBound >= kDeadCost) continue;
                if (reachedBound == 0 || meets(reached)) {
                    goal = reached;
                    solved = true;
                    break;
                }
                const uint32_t reachedFeature =
                    reached == child ? featureAfterPush(next.data(), feature, box, dest, sinks,
                                                        joinsNothing, cutsNothing)
                                     : featureOf(stateOf(reached));
                enqueue(reached, reachedDepth, reachedBound, reachedFeature, feature, idle);
            }
        }
        // Goal macros: a box at the mouth of a room that takes a box now goes on to a target
        // of it in one move.
        for (int32_t i = 0; i < count && !solved && !lost && !roomOrder_.empty(); ++i) {
            const int32_t box = current[1 + i];
            if (fenced && pushable_[box] != pushableStamp_) continue;
            const std::vector<uint32_t> pushes = roomMacro(box, -1);
            if (pushes.empty()) continue;
            uint32_t reached = node;
            size_t reachedDepth = depth;
            if (!goalMacro(current, count, pushes, reached, reachedDepth)) continue;
            const uint16_t* state = stateOf(reached);
            const int32_t bound = estimate(state + 1, count, state + 1 + boxCapacity_);
            if (bound >= kDeadCost) continue;
            if (bound == 0 || meets(reached)) {
                goal = reached;
                solved = true;
                break;
            }
            enqueue(reached, reachedDepth, bound, featureOf(state), feature, idle);
        }
        for (int32_t i = 0; i < count; ++i) boxAt_[current[1 + i]] = 0;
        for (const int32_t cell : board_.waterCells) filled_[cell] = 0;
        if (solved) {
            outcome.status = SolveStatus::Solved;
            outcome.solution = met_ >= 0
                                   ? solutionThrough(goal, static_cast<uint32_t>(met_),
                                                     outcome.pushes)
                                   : buildSolution(goal, outcome.pushes);
            break;
        }
    }
    outcome.statesExpanded = expanded;
    outcome.statesStored = parent_.size();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started_;
    outcome.elapsedSeconds = spent.count();
    outcome.processorSeconds = threadSeconds() - startedCpu_;
    return outcome;
}

double backwardOwed(const BackwardTurns& turns, double spent) {
    if (spent < turns.wait) return 0.0;
    const double early = turns.probe + turns.share * (spent - turns.wait);
    if (early <= turns.enough || turns.share <= 0.0) return std::min(early, turns.enough);
    const double reached = turns.wait + (turns.enough - turns.probe) / turns.share;
    return turns.enough + turns.after * (spent - std::max(reached, turns.wait));
}

bool Search::shareTime() {
    const auto clock = [&] {
        return limits_.processorTime
                   ? threadSeconds() - startedCpu_
                   : std::chrono::duration<double>(std::chrono::steady_clock::now() - started_)
                         .count();
    };
    const double spent = clock();
    const double owed = backwardOwed(turns_, spent) - meetSeconds_;
    if (owed < kMeetSlice) return false;
    // The turn goes to the first search backwards still going that has not had its part of the
    // first phase (an equal part of `enough`), so that the first has its time as early as it
    // would alone; once each has, to the one that has had the least time. Each holds a quarter
    // of the memory at most, and what this one and the other leave (this one, short of memory,
    // has them let go of theirs: memoryAllows).
    size_t turn = meet_.size();
    const double part = turns_.enough / static_cast<double>(meet_.size());
    for (size_t k = 0; k < meet_.size() && turn == meet_.size(); ++k) {
        if (!meet_[k]->ended() && meetSpent_[k] < part) turn = k;
    }
    if (turn == meet_.size()) {
        for (size_t k = 0; k < meet_.size(); ++k) {
            if (meet_[k]->ended()) continue;
            if (turn == meet_.size() || meetSpent_[k] < meetSpent_[turn]) turn = k;
        }
    }
    if (turn == meet_.size()) {
        turns_ = BackwardTurns{};  // every one has ended
        return false;
    }
    SolveLimits limits = limits_;
    const size_t held = heldBytes() + 2 * open_.largestBytes() + backwardBytes() -
                        meet_[turn]->bytesHeld();
    const size_t cap = limits_.maxMemoryBytes;
    limits.maxMemoryBytes = std::min(cap / 4, cap - std::min(cap, held));
    meet_[turn]->advance(limits, owed);
    const double took = clock() - spent;
    meetSeconds_ += took;
    meetSpent_[turn] += took;
    if (!meet_[turn]->solved() && !meet_[turn]->met()) return false;
    metBy_ = turn;
    return true;
}

size_t Search::backwardBytes() const {
    size_t bytes = 0;
    for (const BackwardSearch* search : meet_) bytes += search->bytesHeld();
    return bytes;
}

bool Search::meets(uint32_t node) {
    for (size_t k = 0; k < meet_.size(); ++k) {
        met_ = meet_[k]->find(stateOf(node));
        if (met_ >= 0) {
            metBy_ = k;
            return true;
        }
    }
    return false;
}

// The solution through a meeting: the pushes to this search's position `node`, then the search
// backwards' pulls from its position `back` (the same one) played forwards. The walk after the
// meeting starts where the pushes before it leave the player, so the two are made in turn.
std::string Search::solutionThrough(uint32_t node, uint32_t back, int32_t& pushes) {
    std::string solution = buildSolution(node, pushes);
    int32_t after = 0;
    solution += meet_[metBy_]->playOut(back, lastPlayer_, after);
    pushes += after;
    return solution;
}

// Replays the pushes from the start and fills in the player's walks between them.
std::string Search::buildSolution(uint32_t goal, int32_t& pushes) {
    std::vector<uint32_t> moves;
    for (uint32_t node = goal; node != 0; node = parent_[node]) moves.push_back(push_[node]);
    std::reverse(moves.begin(), moves.end());
    pushes = static_cast<int32_t>(moves.size());

    std::fill(boxAt_.begin(), boxAt_.end(), 0);
    std::fill(filled_.begin(), filled_.end(), 0);
    for (int32_t i = 0; i < map_.boxCount; ++i) {
        const int32_t cell = board_.cellOf(map_.boxX[i], map_.boxY[i]);
        if (map_.boxSunk[i]) {
            filled_[cell] = 1;
        } else {
            boxAt_[cell] = 1;
        }
    }
    int32_t player = board_.cellOf(map_.playerX, map_.playerY);
    std::string solution;
    std::vector<int32_t> cameFrom(board_.cellCount);
    for (const uint32_t move : moves) {
        const int32_t box = static_cast<int32_t>(move / 4);
        const int32_t d = static_cast<int32_t>(move % 4);
        const int32_t stand = box - board_.offset[d];
        // Shortest walk to the square behind the box.
        appendWalk(board_, player, stand, [&](int32_t cell) { return walkable(cell); }, probe_,
                   ++probeStamp_, queue_, cameFrom, solution);
        solution += kPushLetters[d];
        const int32_t dest = box + board_.offset[d];
        boxAt_[box] = 0;
        if (board_.kind[dest] == Water && !filled_[dest]) {
            filled_[dest] = 1;
        } else {
            boxAt_[dest] = 1;
        }
        player = box;
    }
    lastPlayer_ = player;
    return solution;
}

}  // namespace solver
