// Deadlocks shown to the player: the dead-square marks and the lost-position proof, checked
// against the exhaustive search on small boards with and without water and spare boxes, and K
// in the game (the marks follow a sunk box; a push into a lost position says so).
#include "tests/test_game_support.h"

#include "board_fixture.h"
#include "game/deadlock_marks.h"
#include "maps/settings.h"
#include "solver/solver.h"

#include <deque>
#include <unordered_set>

using namespace gametest;

namespace {

// Small boards: dry and exact, dry with a spare box, water with and without spare boxes.
const std::vector<std::vector<std::string>> kBoards = {
    {"#######",
     "#     #",
     "# BB  #",
     "#P  TT#",
     "#######"},
    {"#######",
     "#T    #",
     "# B B #",
     "#P    #",
     "#######"},
    {"########",
     "#P  W  #",
     "# BB W #",
     "#  W  T#",
     "########"},
    {"#######",
     "#T W  #",
     "#   B #",
     "# W B #",
     "#P    #",
     "#######"},
    {"########",
     "#T  W  #",
     "# B W B#",
     "#P  W  #",
     "########"},
};

int32_t afloat(const GameMap& map) {
    int32_t count = 0;
    for (int32_t i = 0; i < map.boxCount; ++i) count += map.boxSunk[i] ? 0 : 1;
    return count;
}

bool onTarget(const GameMap& map, int32_t box) {
    for (int32_t t = 0; t < map.targetCount; ++t) {
        if (map.targetX[t] == map.boxX[box] && map.targetY[t] == map.boxY[box]) return true;
    }
    return false;
}

// Every position reachable from `start` by steps, at most `limit` of them.
std::vector<GameMap> reachable(const GameMap& start, size_t limit) {
    std::vector<GameMap> found = {start};
    std::unordered_set<std::string> seen = {fixture::stateKey(start)};
    for (size_t k = 0; k < found.size() && found.size() < limit; ++k) {
        if (found[k].finished) continue;
        for (int32_t direction = 0; direction < 4; ++direction) {
            GameMap next = found[k];
            if (fixture::stepPlayer(next, direction, false) == Blocked) continue;
            if (!seen.insert(fixture::stateKey(next)).second) continue;
            found.push_back(next);
        }
    }
    return found;
}

// Whether the box `box` of `from` stands on a target in some reachable position that still has
// as many boxes afloat as targets (a game that can still be won).
bool boxEverHome(const GameMap& from, int32_t box) {
    for (const GameMap& position : reachable(from, 200000)) {
        if (!position.boxSunk[box] && onTarget(position, box) &&
            afloat(position) >= position.targetCount) {
            return true;
        }
    }
    return false;
}

TEST(Deadlocks, MarksAndLostPositionsAreProofsOnSmallBoards) {
    int lostSeen = 0, marksChecked = 0;
    for (const std::vector<std::string>& rows : kBoards) {
        SCOPED_TRACE(rows[1] + " / " + rows[2] + " / " + rows[3]);
        const GameMap board = fixture::boardFromRows(rows);
        const std::vector<GameMap> positions = reachable(board, 4000);
        int marksHere = 0;
        for (size_t k = 0; k < positions.size(); ++k) {
            const GameMap& position = positions[k];
            if (position.finished) continue;
            if (positionLost(position)) {
                ++lostSeen;
                EXPECT_EQ(fixture::exhaustiveVerdict(position, 500000), fixture::Verdict::Unsolvable)
                    << "called lost:\n" << testing::PrintToString(fixture::renderBoard(position));
            }
            // A box on a marked square never reaches a target in a game that can be won.
            if (marksHere >= 12 || k % 7 != 0) continue;
            const std::vector<uint8_t> dead = deadSquares(position);
            for (int32_t i = 0; i < position.boxCount; ++i) {
                if (position.boxSunk[i]) continue;
                if (!dead[static_cast<size_t>(position.boxY[i]) * position.width + position.boxX[i]]) continue;
                ++marksHere;
                EXPECT_FALSE(boxEverHome(position, i))
                    << "box " << i << " on a marked square:\n"
                    << testing::PrintToString(fixture::renderBoard(position));
            }
        }
        marksChecked += marksHere;
    }
    std::printf("%d positions called lost, %d boxes on marked squares checked\n", lostSeen, marksChecked);
    EXPECT_GE(lostSeen, 20);
    EXPECT_GE(marksChecked, 10);
}

class DeadlockScreen : public GameTest {};

// K shows the marks on a user map. The board has one spare box: while it is afloat the water at
// the top may still be filled, and the square left of it is no dead square. Once the spare box
// sinks, that water stays open for good (another box sunk would leave too few for the target),
// and the square becomes dead. A push onto it then says that the position is lost.
TEST_F(DeadlockScreen, ASunkBoxChangesTheMarksAndAPushIntoADeadSquareIsCalledLost) {
    const std::vector<std::string> rows = kBoards[3];
    writeLevel("UserMaps/a.map", {.difficultyLevel = 3, .orderKey = 1, .rows = rows});
    loadMapLibrary("UserMaps");
    enterGame(UserMap, 0);
    harness::runFrames(1);
    harness::pressKey(SDLK_k);
    harness::runFrames(2);
    ASSERT_EQ(settingNumber(kDeadlocksSetting, 0), 1);
    const auto marked = [](int32_t x, int32_t y) {
        const GameMap& map = activeMap();
        return game.deadlocks.dead.at(static_cast<size_t>(y) * map.width + x) != 0;
    };
    EXPECT_TRUE(marked(5, 1)) << "a corner";
    EXPECT_FALSE(marked(2, 1)) << "pushed left from the water, once it is filled";

    // Round to the right of the lower box, and two pushes left: it sinks.
    for (const SDL_Scancode key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT,
                                   SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_LEFT,
                                   SDL_SCANCODE_LEFT}) {
        stepWith(key);
    }
    ASSERT_EQ(afloat(activeMap()), 1);
    harness::runFrames(2);
    EXPECT_TRUE(marked(2, 1)) << "the water beside it can no longer be filled";
    // The exhaustive search agrees: the box afloat, put there, never reaches the target.
    GameMap there = activeMap();
    int32_t last = -1;
    for (int32_t i = 0; i < there.boxCount; ++i) {
        if (!there.boxSunk[i]) last = i;
    }
    ASSERT_GE(last, 0);
    there.moveBox(last, 2, 1);
    there.playerX = 4;
    there.playerY = 2;
    EXPECT_FALSE(boxEverHome(there, last));
    harness::saveScreenshot("deadlock_marks.png");
    EXPECT_EQ(game.hint.message, " ");

    // The last box pushed up against the wall: along it, only the open water leads to the target.
    EXPECT_TRUE(marked(4, 1));
    stepWith(SDL_SCANCODE_RIGHT);
    stepWith(SDL_SCANCODE_UP);
    harness::runFrames(2);
    EXPECT_EQ(game.hint.message, kLostNotice);

    // K again: no marks, no notices.
    harness::pressKey(SDLK_k);
    harness::runFrames(2);
    EXPECT_EQ(settingNumber(kDeadlocksSetting, 1), 0);
}

}  // namespace
