// Solutions as text: expanding counts and groups, the path of a move history in letters, and
// playing steps through the rules.
#include "game/solution.h"

#include "game/move_history.h"
#include "game/rules.h"

#include <vector>

namespace {

bool skipped(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One level of brackets being read: where its text starts in the output and its count.
struct OpenGroup {
    // An index rather than a pointer, so it stays valid when appending makes the output
    // reallocate.
    std::size_t start = 0;
    uint64_t count = 1;
    std::size_t at = 0;   // the '(' in the text
};

// Appends `count - 1` more copies of out[from, end): the copy already written is the first.
bool repeatTail(std::string& out, std::size_t from, uint64_t count) {
    const std::size_t length = out.size() - from;
    // Handled first because `count - 1` below would wrap around for zero; "0(lr)" drops what the
    // group wrote.
    if (count == 0) {
        out.resize(from);
        return true;
    }
    // Dividing the room left avoids an overflow that `length * (count - 1)` could have, and the
    // length test keeps an empty group from dividing by zero. The subtraction cannot wrap, as the
    // output never exceeds the limit.
    if (length > 0 && (count - 1) > (kMaxSolutionSteps - out.size()) / length) return false;
    for (uint64_t i = 1; i < count; ++i) out.append(out, from, length);
    return true;
}

}  // namespace

int32_t directionOfStep(char letter) {
    switch (letter) {
        case 'u': case 'U': return Up;
        case 'r': case 'R': return Right;
        case 'd': case 'D': return Down;
        case 'l': case 'L': return Left;
        default: return -1;
    }
}

char stepLetter(int32_t direction, bool pushed) {
    // Both strings are indexed by direction, so their letters must stay in the numeric order Up,
    // Right, Down, Left.
    static const char walks[] = "urdl";
    static const char pushes[] = "URDL";
    if (direction < Up || direction > Left) return '?';
    return pushed ? pushes[direction] : walks[direction];
}

SolutionText expandSolution(std::string_view text) {
    SolutionText result;
    std::string& out = result.steps;
    std::vector<OpenGroup> groups;
    uint64_t count = 0;
    // Kept apart from `count` so that a written zero differs from no count: "0u" adds nothing, "u"
    // adds one step.
    bool counting = false;
    std::size_t countAt = 0;
    // Clears the partial expansion, so a failed result never carries steps.
    auto fail = [&](SolutionTextError error, std::size_t at) {
        result.error = error;
        result.errorAt = at;
        out.clear();
        return result;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Skipping leaves a pending count alone, so digits split by a line wrap still join: "1 2u"
        // is twelve steps.
        if (skipped(c)) continue;
        if (isDigit(c)) {
            if (!counting) countAt = i;
            counting = true;
            count = count * 10 + static_cast<uint64_t>(c - '0');
            // Checked after each digit, which also keeps `count * 10` far from overflowing.
            if (count > kMaxSolutionSteps) return fail(SolutionTextError::TooLong, countAt);
            continue;
        }
        if (c == '(') {
            // The group takes the count over, and the reset below keeps it from applying to the
            // first letter inside.
            groups.push_back(OpenGroup{out.size(), counting ? count : 1, i});
            counting = false;
            count = 0;
            continue;
        }
        if (c == ')') {
            if (counting) return fail(SolutionTextError::CountWithoutStep, countAt);
            if (groups.empty()) return fail(SolutionTextError::Unbalanced, i);
            const OpenGroup group = groups.back();
            groups.pop_back();
            // Inner groups are already expanded here, so the outer one repeats plain letters. In
            // "3r2(dl)U" the group starts at 3, the output holds "rrrdl", and one more copy of
            // "dl" is added.
            if (!repeatTail(out, group.start, group.count)) return fail(SolutionTextError::TooLong, group.at);
            continue;
        }
        if (directionOfStep(c) < 0) return fail(SolutionTextError::BadLetter, i);
        const uint64_t times = counting ? count : 1;
        if (times > kMaxSolutionSteps - out.size()) return fail(SolutionTextError::TooLong, countAt);
        out.append(static_cast<std::size_t>(times), c);
        counting = false;
        count = 0;
    }
    if (counting) return fail(SolutionTextError::CountWithoutStep, countAt);
    // Reports the innermost bracket still open.
    if (!groups.empty()) return fail(SolutionTextError::Unbalanced, groups.back().at);
    return result;
}

std::string solutionOf(const MoveHistory& history) {
    std::string steps;
    steps.reserve(history.done);
    // Records from `done` onwards are undone steps.
    for (std::size_t i = 0; i < history.done && i < history.steps.size(); ++i) {
        const StepRecord& step = history.steps[i];
        steps += stepLetter(step.direction, step.boxIndex >= 0);
    }
    return steps;
}

SolutionPlay playSolution(GameMap& map, std::string_view steps, bool waterIsDeadly) {
    SolutionPlay play;
    play.playedSteps.reserve(steps.size());
    for (const char letter : steps) {
        if (map.finished) break;
        const int32_t direction = directionOfStep(letter);
        // Looked up before the move, while the player still stands beside the box.
        const int32_t box = direction < 0 ? -1
                                          : pushableBoxAt(map, map.playerX + kDirectionDx[direction],
                                                          map.playerY + kDirectionDy[direction]);
        // An unknown letter counts as blocked, so -1 never indexes the direction tables.
        const MoveResult result = direction < 0 ? Blocked : tryMove(map, 0, 0, direction, -1, waterIsDeadly);
        if (result == Blocked || map.drowned) {
            // The refused step is not counted in `played`: after four good steps this is 5.
            play.impossibleStep = play.played + 1;
            break;
        }
        map.playerX += kDirectionDx[direction];
        map.playerY += kDirectionDy[direction];
        ++map.moveCount;
        map.splashPending = false;
        ++play.played;
        // The case comes from the move's result, not from the input: a "u" that pushes is recorded
        // as "U".
        play.playedSteps += stepLetter(direction, result == Pushed);
        if (result == Pushed && box >= 0) {
            // The slide ends at once; the win counts when the box is at rest.
            map.boxStep[box] = 0;
            map.slidingBoxes.clear();
            checkWin(map);
        }
    }
    play.won = map.finished && !map.drowned;
    return play;
}

bool solutionWins(const GameMap& level, std::string_view steps, bool waterIsDeadly) {
    GameMap map = level;
    map.resetToStart();
    const SolutionPlay play = playSolution(map, steps, waterIsDeadly);
    // Letters left over after the win make this false: a win at step 10 of 12 does not count.
    return play.won && play.impossibleStep == 0 && static_cast<std::size_t>(play.played) == steps.size();
}
