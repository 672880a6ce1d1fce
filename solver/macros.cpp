// Macros: moves of several pushes stored as one step of the search, through tunnels and into
// goal rooms.
//
// A box pushed along a corridor one square wide need not stop in it. Say the box went from
// b to c = b + d, c is no target, the box cannot leave c sideways (a wall on one side
// across d at least; the search asks for walls on both sides of b and c), and c + d is
// free floor with walls on both sides across d. While
// the box stays on c, c + d is a dead end entered from c + 2d only: a box pushed into it
// would freeze together with the box on c, which is no target (lost, as every box must
// end on a target), and a player walking in can push nothing from there but the box on
// c back towards b (nothing can have come onto c + 2d behind it). So until the box on c
// moves, a solution never needs c + d, and all it does can be done as well with the box
// on c + d and c free instead; the box's own first move, on from b or back from c + d,
// is then the same push or two pushes back from c + 2d. The position with the box pushed
// on is therefore solvable whenever the one before it is, and the search goes on
// pushing in the same move, storing every position on the way. It needs a board that
// never changes and no spare box: the corrals' conditions. The positions stored on the
// way are never expanded, and a way through them may still be lost to the search, so a
// search that used a tunnel and ran out of positions proves nothing either (solveLevel
// then searches again without macros).
//
// Which target of a goal room a box goes to is goal_rooms.cpp's; here the pushes are played and
// every position on the way is stored.
#include "solver/search.h"

#include <algorithm>

namespace solver {

// Plays the pushes of a goal macro from the state `words` (boxAt_ set for it), storing
// every position on the way; `reached` and `depth` start at the state's node and depth and
// end at the last position of the macro. A position on the way that is stored already is
// gone through as it is (its own path leads to it as well), so that the macro never stops
// with its box halfway into a room. False when the last position was already known.
bool Search::goalMacro(const std::vector<uint16_t>& words, int32_t count,
                       const std::vector<uint32_t>& pushes, uint32_t& reached, size_t& depth) {
    macroWords_ = words;
    bool fresh = false;
    int32_t at = -1, start = -1;
    for (const uint32_t push : pushes) {
        const int32_t from = static_cast<int32_t>(push / 4);
        const int32_t to = from + board_.offset[push % 4];
        if (start < 0) start = from;
        boxAt_[from] = 0;
        boxAt_[to] = 1;
        at = to;
        uint16_t* boxes = &macroWords_[1];
        const int32_t k = static_cast<int32_t>(std::find(boxes, boxes + count, from) - boxes);
        boxes[k] = static_cast<uint16_t>(to);
        resortBox(boxes, count, k);
        macroWords_[0] = static_cast<uint16_t>(flood(from, probe_, ++probeStamp_));
        bool found = false;
        const size_t slot = findSlot(macroWords_.data(), hashWords(macroWords_.data()), found);
        fresh = !found;
        if (found) {
            reached = table_[slot] - 1;
            depth = pushes_[reached];
            continue;
        }
        reached = addState(macroWords_.data(), slot, reached, push,
                           static_cast<uint16_t>(++depth));
    }
    if (at >= 0) {
        boxAt_[at] = 0;
        boxAt_[start] = 1;
    }
    return fresh;
}

// The pushes that carry on the box just pushed onto `at` in direction `d` (boxAt_ as
// after that push) through the tunnel it entered; empty when it stops on `at`.
std::vector<uint32_t> Search::tunnelPushes(int32_t at, int32_t d) {
    const int32_t off = board_.offset[d];
    const int32_t across = board_.offset[(d + 1) % 4];
    auto wall = [&](int32_t cell) { return board_.kind[cell] == Wall; };
    std::vector<uint32_t> pushes;
    // The player must stand in the tunnel too: a box pushed into a tunnel from open floor
    // may be parked at its mouth, which orders the search better than pushing it deep
    // at once (measured on the classic levels).
    if (!wall(at - off - across) || !wall(at - off + across)) return pushes;
    while (!board_.isTarget[at] && wall(at - across) && wall(at + across)) {
        const int32_t to = at + off;
        if (board_.kind[to] != Floor || boxAt_[to] || board_.dead[to]) break;
        if (!wall(to - across) || !wall(to + across)) break;
        // A room filled by goal macros takes boxes no other way.
        if (!roomOrder_.empty() && roomOf_[to] >= 0 && roomByMacro_[roomOf_[to]]) break;
        // The box must close the tunnel: were its far end in the player's reach, the
        // position with the box on `at` would be the one the player gets by pushing it
        // back, and storing it unexpanded would lose that way. Once the box moves on, the
        // player's reach only gains `at` (walls on both its sides), so this holds after.
        if (pushes.empty() && flood(at - off, probe_, ++probeStamp_) >= 0 &&
            probe_[to] == probeStamp_) {
            break;
        }
        pushes.push_back(static_cast<uint32_t>(at) * 4 + static_cast<uint32_t>(d));
        at = to;
    }
    return pushes;
}

// After the push of the box on `box` in direction `d` stored as `reached` (its words in
// `words`, boxAt_ as before the push): the box goes on through a tunnel and then into a
// goal room at whose mouth it stands, in the same move. `reached`, `depth` and `bound`
// end at the last position stored (bound kDeadCost when a tunnel left the box frozen).
void Search::followPush(const std::vector<uint16_t>& words, int32_t count, int32_t box, int32_t d,
                        uint32_t& reached, size_t& depth, int32_t& bound) {
    const uint32_t child = reached;
    const int32_t dest = box + board_.offset[d];
    boxAt_[box] = 0;
    boxAt_[dest] = 1;
    int32_t at = dest;  // the box's square in `reached`
    if (tunnels_) {
        const std::vector<uint32_t> pushes = tunnelPushes(dest, d);
        tunnelsUsed_ = tunnelsUsed_ || !pushes.empty();
        if (!pushes.empty() && goalMacro(words, count, pushes, reached, depth)) {
            at = static_cast<int32_t>(push_[reached] / 4) + board_.offset[d];
        }
    }
    boxAt_[dest] = 0;
    boxAt_[at] = 1;
    if (at != dest && freezeDeadlock(at, 0)) {
        bound = kDeadCost;
    } else if (!roomOrder_.empty()) {
        const std::vector<uint32_t> pushes = roomMacro(at, at - board_.offset[d]);
        if (!pushes.empty()) {
            const uint16_t* state = stateOf(reached);
            followWords_.assign(state, state + words_);
            goalMacro(followWords_, count, pushes, reached, depth);
        }
    }
    if (reached != child && bound < kDeadCost) {
        const uint16_t* state = stateOf(reached);
        bound = estimate(state + 1, count, state + 1 + boxCapacity_);
    }
    boxAt_[at] = 0;
    boxAt_[box] = 1;
}

}  // namespace solver
