// Goal rooms: the order a room of targets is filled in, and the goal macro that takes a box
// from a room's mouth to its target.
//
// Targets that touch each other form a room. Boxes fill a room well only in some orders:
// a box pushed to the far end of a room after its mouth is full cannot get there. The
// order is found backwards, from the full room: a box that can be pulled out of it (the
// other boxes of the room standing still) is the last to go in, and so on. Out of the room
// is not far enough: the pulls must go on to a square where a box stands when the search
// starts, for a box pulled out only into a pocket no box can get to (a square beside the
// room that only the player reaches, or one the player can only leave through the room)
// tells nothing of how a box gets in, and an order built on it fills the room shut. In the
// search, a box pushed to the mouth of a room goes on at once to a target of the room (a
// goal macro), and boxes enter the room no other way. The target is the first in that order
// among those the box can get to whose filling leaves the rest of the room still to be
// filled: the same pulls, from the room full, must empty every target left open (a set of
// filled targets that passes is kept as fillable). The order alone is not enough: the box
// at a mouth may not get to the next target of the order from there, and the player may
// not get round to the mouth that leads to it. The pulls count the player on any square
// reached from where the player starts, with the room's boxes the only boxes on the
// board. The macro gives up other ways of filling the room, so a search that used it and
// ran out of positions proves nothing (solveLevel then searches again without it).
//
// The macro's pushes are played and stored by goalMacro (macros.cpp); whether a room is filled by
// macros at all is decided at the start of the search (search.cpp).
#include "solver/search.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace solver {

constexpr int32_t kNoRoom = -2;  // a target in no goal room (its room had no order)

void Search::planGoalRooms() {
    roomOf_.assign(board_.cellCount, -1);
    entranceOf_.assign(board_.cellCount, -1);
    rankOf_.assign(board_.cellCount, -1);
    playerStart_ = board_.cellOf(map_.playerX, map_.playerY);
    roomBoxes_.assign(board_.cellCount, 0);
    macroSeen_.assign(static_cast<size_t>(board_.cellCount) * 4, 0);
    macroReach_.assign(board_.cellCount, 0);
    macroParent_.assign(static_cast<size_t>(board_.cellCount) * 4, -1);
    macroQueue_.resize(static_cast<size_t>(board_.cellCount) * 4);
    boxSource_.assign(board_.cellCount, 0);
    for (int32_t i = 0; i < map_.boxCount; ++i) {
        if (!map_.boxSunk[i]) boxSource_[board_.cellOf(map_.boxX[i], map_.boxY[i])] = 1;
    }
    for (const int32_t start : board_.targets) {
        if (roomOf_[start] != -1) continue;
        const int32_t room = static_cast<int32_t>(roomOrder_.size());
        std::vector<int32_t> cells = {start};
        roomOf_[start] = room;
        for (size_t k = 0; k < cells.size(); ++k) {
            for (const int32_t off : board_.offset) {
                const int32_t next = cells[k] + off;
                if (!board_.isTarget[next] || roomOf_[next] != -1) continue;
                roomOf_[next] = room;
                cells.push_back(next);
            }
        }
        // A room's filled targets are kept as bits of one word.
        std::vector<int32_t> order = cells.size() > 64 ? std::vector<int32_t>{}
                                                        : packingOrder(cells, room);
        if (order.empty()) {
            for (const int32_t cell : cells) roomOf_[cell] = kNoRoom;
            continue;
        }
        for (size_t k = 0; k < order.size(); ++k) rankOf_[order[k]] = static_cast<int32_t>(k);
        roomOrder_.push_back(std::move(order));
        fillable_.emplace_back();
        for (const int32_t cell : cells) {
            for (const int32_t off : board_.offset) {
                const int32_t next = cell + off;
                if (board_.kind[next] == Floor && !board_.isTarget[next] &&
                    entranceOf_[next] < 0) {
                    entranceOf_[next] = room;
                }
            }
        }
    }
}

// The order a room's targets are filled in, or none when the room cannot be emptied by
// pulls (or is a single target, which needs no order).
std::vector<int32_t> Search::packingOrder(std::vector<int32_t> remaining, int32_t room) {
    if (remaining.size() < 2) return {};
    for (const int32_t cell : remaining) boxAt_[cell] = 1;
    std::vector<int32_t> removed = pullOut(remaining, room);
    for (const int32_t cell : remaining) boxAt_[cell] = 0;
    if (removed.size() != remaining.size()) return {};
    std::reverse(removed.begin(), removed.end());
    return removed;
}

// Pulls the boxes on `open` (room squares, boxAt_ set for every box of the room) out of
// `room` one by one, the one that takes the fewest pulls first, until none is left or none
// can leave; returns them in the order they left, and clears them in boxAt_.
std::vector<int32_t> Search::pullOut(std::vector<int32_t> open, int32_t room) {
    std::vector<int32_t> removed;
    while (!open.empty()) {
        size_t best = open.size();
        int32_t bestPulls = std::numeric_limits<int32_t>::max();
        for (size_t k = 0; k < open.size(); ++k) {
            const int32_t pulls = pullsOut(open[k], room);
            if (pulls >= 0 && pulls < bestPulls) {
                best = k;
                bestPulls = pulls;
            }
        }
        if (best == open.size()) break;
        boxAt_[open[best]] = 0;
        removed.push_back(open[best]);
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return removed;
}

// The targets of `room` filled now, boxAt_ as in the position: bit k for the k-th target of
// its order.
uint64_t Search::roomFilled(int32_t room) const {
    const std::vector<int32_t>& order = roomOrder_[room];
    uint64_t filled = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        if (boxAt_[order[k]]) filled |= uint64_t{1} << k;
    }
    return filled;
}

// Whether the room with the targets in `filled` (bits as roomFilled gives them) filled can
// still be filled: from the full room, the boxes of the other targets can all be pulled
// out, those on `filled` standing still. A box pulled out only frees squares for the
// rest, so it does not matter which goes first.
bool Search::roomFillable(int32_t room, uint64_t filled) {
    std::unordered_map<uint64_t, uint8_t>& known = fillable_[room];
    const auto met = known.find(filled);
    if (met != known.end()) return met->second != 0;
    // pullsOut works on boxAt_, which holds the position being expanded: the room is tried
    // out on an array of its own, the room's boxes alone.
    boxAt_.swap(roomBoxes_);
    const std::vector<int32_t>& order = roomOrder_[room];
    std::vector<int32_t> open;
    for (size_t k = 0; k < order.size(); ++k) {
        boxAt_[order[k]] = 1;
        if (!(filled >> k & 1u)) open.push_back(order[k]);
    }
    const bool fillable = pullOut(open, room).size() == open.size();
    for (const int32_t cell : order) boxAt_[cell] = 0;
    boxAt_.swap(roomBoxes_);
    if (known.size() >= kMaxFillable) known.clear();
    known.emplace(filled, fillable ? 1 : 0);
    return fillable;
}

// The pushes of the goal macro for the box on `from` at the mouth of its room, the player
// on `player` (or, for -1, anywhere in reach_); empty when the room takes no box now.
std::vector<uint32_t> Search::roomMacro(int32_t from, int32_t player) {
    const int32_t room = entranceOf_[from];
    if (room < 0 || !roomByMacro_[room]) return {};
    const uint64_t filled = roomFilled(room);
    uint64_t allowed = 0;
    for (size_t k = 0; k < roomOrder_[room].size(); ++k) {
        const uint64_t bit = uint64_t{1} << k;
        if (!(filled & bit) && roomFillable(room, filled | bit)) allowed |= bit;
    }
    if (allowed == 0) return {};
    return macroPushes(from, player, allowed, room);
}

// Fewest pulls that take the box on `goal` out of the room, on the shortest way of pulls
// that goes on to a square where a box stands at the start (boxSource_), with the player
// coming from outside the room and the boxes in boxAt_ standing still; -1 when there is no
// such way. Once out, the box may be pulled back across the room's free targets: a box
// may be pushed over them on its way in.
int32_t Search::pullsOut(int32_t goal, int32_t room) {
    // Squares the player can reach from outside the room: from where the player starts,
    // with the room's boxes the only boxes on the board. A pocket behind the room, which
    // the player reaches only through it, does not count. A player who starts in the
    // room may come from anywhere outside it.
    const uint32_t outside = ++probeStamp_;
    size_t head = 0, tail = 0;
    const auto seed = [&](int32_t cell) {
        probe_[cell] = outside;
        queue_[tail++] = cell;
    };
    if (roomOf_[playerStart_] != room) {
        seed(playerStart_);
    } else {
        for (int32_t cell = 0; cell < board_.cellCount; ++cell) {
            if (board_.kind[cell] == Floor && !boxAt_[cell] && roomOf_[cell] != room) seed(cell);
        }
    }
    while (head < tail) {
        const int32_t cell = queue_[head++];
        for (const int32_t off : board_.offset) {
            const int32_t next = cell + off;
            if (probe_[next] == outside || board_.kind[next] != Floor || boxAt_[next]) continue;
            probe_[next] = outside;
            queue_[tail++] = next;
        }
    }
    // Breadth-first over (box square, side the player stands on).
    const uint32_t seen = ++macroStamp_;
    std::vector<int32_t>& states = macroQueue_;
    size_t sHead = 0, sTail = 0;
    boxAt_[goal] = 0;
    for (int32_t d = 0; d < 4; ++d) {
        if (probe_[goal + board_.offset[d]] != outside) continue;
        macroSeen_[goal * 4 + d] = seen;
        macroParent_[goal * 4 + d] = 0;
        states[sTail++] = goal * 4 + d;
    }
    int32_t result = -1;
    while (sHead < sTail && result < 0) {
        const int32_t state = states[sHead++];
        const int32_t box = state / 4;
        const int32_t pulls = macroParent_[state];
        boxAt_[box] = 1;
        const uint32_t reach = ++macroReachStamp_;
        floodAround(box + board_.offset[state % 4], box, macroReach_, reach);
        boxAt_[box] = 0;
        // A state keeps the pulls it took to leave the room once it is out.
        const int32_t left = roomOf_[box] != room ? pulls : pulls + 1;
        for (int32_t d = 0; d < 4 && result < 0; ++d) {
            // The player on box + d steps to box + 2d, drawing the box to box + d.
            const int32_t to = box + board_.offset[d];
            const int32_t step = to + board_.offset[d];
            if (macroReach_[to] != reach || board_.kind[step] != Floor || boxAt_[step]) continue;
            if (roomOf_[to] != room && boxSource_[to]) {
                result = left;
                break;
            }
            if (macroSeen_[to * 4 + d] == seen) continue;
            macroSeen_[to * 4 + d] = seen;
            macroParent_[to * 4 + d] = left;
            states[sTail++] = to * 4 + d;
        }
    }
    boxAt_[goal] = 1;
    return result;
}

// The pushes (square pushed from times 4 plus direction) that take the box on `from` to a
// target of `room` among `allowed` (bits by the order, as roomFilled gives them), the
// first in the order it can get to, the player starting on `player` (or, for -1, anywhere
// in reach_) and the other boxes in boxAt_ standing still; empty when there are none.
std::vector<uint32_t> Search::macroPushes(int32_t from, int32_t player, uint64_t allowed,
                                          int32_t room) {
    // The first allowed target of the order: once the box gets to it, none can be better.
    const int32_t first = std::countr_zero(allowed);
    const uint32_t seen = ++macroStamp_;
    size_t head = 0, tail = 0;
    for (int32_t d = 0; d < 4; ++d) {
        const int32_t side = from + board_.offset[d];
        if (player >= 0 ? side != player : reach_[side] != reachStamp_) continue;
        macroSeen_[from * 4 + d] = seen;
        macroParent_[from * 4 + d] = -1;
        macroQueue_[tail++] = from * 4 + d;
    }
    std::vector<uint32_t> pushes;
    boxAt_[from] = 0;
    int32_t found = -1, foundRank = -1;
    while (head < tail && foundRank != first) {
        const int32_t state = macroQueue_[head++];
        const int32_t box = state / 4;
        boxAt_[box] = 1;
        const uint32_t reach = ++macroReachStamp_;
        floodAround(box + board_.offset[state % 4], box, macroReach_, reach);
        boxAt_[box] = 0;
        for (int32_t d = 0; d < 4; ++d) {
            const int32_t off = board_.offset[d];
            const int32_t to = box + off;
            if (macroReach_[box - off] != reach || board_.kind[to] != Floor || boxAt_[to]) {
                continue;
            }
            if (roomOf_[to] != room && entranceOf_[to] != room) continue;
            // After the push the player stands on `box`, on the side opposite d.
            const int32_t next = to * 4 + (d + 2) % 4;
            if (macroSeen_[next] == seen) continue;
            macroSeen_[next] = seen;
            macroParent_[next] = state;
            macroQueue_[tail++] = next;
            const int32_t rank = rankOf_[to];
            if (rank >= 0 && (allowed >> rank & 1u) && (found < 0 || rank < foundRank)) {
                found = next;
                foundRank = rank;
                if (rank == first) break;
            }
        }
    }
    boxAt_[from] = 1;
    for (int32_t state = found; state >= 0 && macroParent_[state] >= 0;
         state = macroParent_[state]) {
        const int32_t to = state / 4;
        const int32_t d = (state % 4 + 2) % 4;
        pushes.push_back(static_cast<uint32_t>(to - board_.offset[d]) * 4 + d);
    }
    std::reverse(pushes.begin(), pushes.end());
    return pushes;
}

// Marks the player's region from `start` only until every free square beside `box` is
// marked: the searches of the goal rooms ask no more of it, and a room's squares lie
// close together while the region may span the board.
void Search::floodAround(int32_t start, int32_t box, std::vector<uint32_t>& marks, uint32_t stamp) {
    const int32_t s = board_.stride;
    int32_t wanted = 0, found = 0;
    for (const int32_t off : board_.offset) wanted += walkable(box + off) ? 1 : 0;
    size_t head = 0, tail = 0;
    auto mark = [&](int32_t cell) {
        marks[cell] = stamp;
        queue_[tail++] = cell;
        const int32_t diff = cell - box;
        if (diff == 1 || diff == -1 || diff == s || diff == -s) ++found;
    };
    if (!walkable(start)) --found;  // marked, but no free square
    mark(start);
    while (head < tail && found < wanted) {
        const int32_t cell = queue_[head++];
        for (const int32_t off : board_.offset) {
            const int32_t next = cell + off;
            if (marks[next] == stamp || !walkable(next)) continue;
            mark(next);
        }
    }
}

}  // namespace solver
