// The move history against the rules: undo puts back exactly what a step changed (a sunk box
// rises, its square is open water again), redo plays the step again through the rules, and any
// mix of steps, undos and redos ends where replaying the steps left on the board ends.
#include "app/game_state.h"
#include "game/move_history.h"
#include "game/play_step.h"
#include "tests/board_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using fixture::boardFromRows;
using fixture::renderBoard;

namespace {

// What the player sees and what the rules read: the board, the facing and the counters.
struct Position {
    std::vector<std::string> board;
    int32_t facing;
    int32_t moveCount;
    int32_t boxesOnTargets;
    bool operator==(const Position&) const = default;
};

Position positionOf(const GameMap& map) {
    return {renderBoard(map), map.facing, map.moveCount, map.boxesOnTargets};
}

std::string describe(const Position& p) {
    std::string text;
    for (const std::string& row : p.board) text += row + "\n";
    return text + "facing " + std::to_string(p.facing) + ", moves " + std::to_string(p.moveCount) +
           ", on targets " + std::to_string(p.boxesOnTargets);
}

void startAttempt(GameMap& map, int32_t mode) {
    game.gameMode = mode;
    game.timerStartFrame = -1;
    startHistory(game.moveHistory, map);
}

bool step(GameMap& map, char letter) {
    const bool moved = playStep(map, directionOfStep(letter));
    fixture::finishAnimation(map);
    return moved;
}

struct UndoCase {
    const char* what;
    std::vector<std::string> rows;
    const char* steps;     // played in the training mode
    int undos;
    std::vector<std::string> expected;
    int32_t boxesOnTargets;
};

const UndoCase kUndoCases[] = {
    {"a walk", {"#####", "#P  #", "#####"}, "rr", 1, {"#####", "# P #", "#####"}, 0},
    {"a push", {"######", "#PB  #", "######"}, "r", 1, {"######", "#PB  #", "######"}, 0},
    {"a push that sank the box: open water again", {"######", "#PBW #", "######"}, "r", 1,
     {"######", "#PBW #", "######"}, 0},
    {"the walk over the sunk box, then the sinking", {"#######", "#PBW  #", "#######"}, "rr", 2,
     {"#######", "#PBW  #", "#######"}, 0},
    {"only the walk over the sunk box", {"#######", "#PBW  #", "#######"}, "rr", 1,
     {"#######", "# PS  #", "#######"}, 0},
    {"a box pushed off its target comes back onto it", {"######", "#PBT #", "######"}, "rr", 1,
     {"######", "# P* #", "######"}, 1},
    {"a box pushed onto its target comes off it", {"######", "#PBT #", "######"}, "r", 1,
     {"######", "#PBT #", "######"}, 0},
    {"every step of a walk and pushes", {"#########", "#P B   T#", "#########"}, "rrrr", 4,
     {"#########", "#P B   T#", "#########"}, 0},
    {"nothing to take back", {"#####", "#P  #", "#####"}, "", 3, {"#####", "#P  #", "#####"}, 0},
};

TEST(MoveHistory, UndoPutsBackWhatTheStepChanged) {
    for (const UndoCase& c : kUndoCases) {
        SCOPED_TRACE(c.what);
        GameMap map = boardFromRows(c.rows);
        startAttempt(map, 1);
        const int played = static_cast<int>(std::string(c.steps).size());
        for (int i = 0; i < played; ++i) ASSERT_TRUE(step(map, c.steps[i]));
        int undone = 0;
        for (int i = 0; i < c.undos; ++i) undone += undoLastStep(map) ? 1 : 0;
        EXPECT_EQ(undone, std::min(c.undos, played));
        EXPECT_EQ(renderBoard(map), c.expected);
        EXPECT_EQ(map.moveCount, played - undone);
        EXPECT_EQ(map.boxesOnTargets, c.boxesOnTargets);
        // Faced as after the step before the undone one, or as at the start.
        EXPECT_EQ(map.facing, played - undone > 0 ? Right : Up);
        for (int32_t i = 0; i < map.boxCount; ++i) EXPECT_EQ(map.boxStep[i], 0);
    }
}

TEST(MoveHistory, RedoReplaysTheStepAndANewStepDropsTheRest) {
    GameMap map = boardFromRows({"########", "#PB W  #", "########"});
    startAttempt(map, 1);
    for (char s : std::string("rrr")) ASSERT_TRUE(step(map, s));
    const Position after = positionOf(map);
    EXPECT_EQ(map.boxSunk[0], 1);
    ASSERT_TRUE(undoLastStep(map));
    ASSERT_TRUE(undoLastStep(map));
    EXPECT_EQ(map.boxSunk[0], 0);
    EXPECT_TRUE(redoStep(map));
    fixture::finishAnimation(map);
    EXPECT_TRUE(redoStep(map));
    fixture::finishAnimation(map);
    EXPECT_EQ(positionOf(map), after) << describe(positionOf(map));
    EXPECT_FALSE(redoStep(map));

    ASSERT_TRUE(undoLastStep(map));
    ASSERT_TRUE(step(map, 'l'));   // a new step: the undone push can no longer be redone
    EXPECT_FALSE(redoStep(map));
    EXPECT_EQ(game.moveHistory.steps.size(), 3u);
}

// Boards with water, targets and walls; the random play below walks, pushes, sinks boxes,
// undoes and redoes on them.
const std::vector<std::vector<std::string>> kRandomBoards = {
    {"##########", "# P  W  T#", "# BB WW  #", "#  W B  T#", "#T  B W  #", "##########"},
    {"#########", "#  WWW  #", "# B P B #", "#  WBW  #", "#T  T  T#", "#########"},
    {"########", "#P B W #", "#  W B #", "# BWWT #", "#T   W #", "########"},
};

// The map's index of boxes against the boxes themselves: built again from scratch it is the
// same, and its count of boxes on targets is the plain count of every target with every box.
void expectIndexFollowsBoxes(const GameMap& map) {
    GameMap fresh = map;
    fresh.indexBoxes();
    ASSERT_TRUE(map.boxIndexFits());
    ASSERT_EQ(map.firstBoxOnSquare, fresh.firstBoxOnSquare);
    ASSERT_EQ(map.nextBoxOnSquare, fresh.nextBoxOnSquare);
    int32_t plain = 0;
    for (int32_t t = 0; t < map.targetCount; ++t) {
        for (int32_t i = 0; i < map.boxCount; ++i) {
            plain += map.boxX[i] == map.targetX[t] && map.boxY[i] == map.targetY[t] ? 1 : 0;
        }
    }
    ASSERT_EQ(map.boxesOnTargetsNow, plain);
}

// Plays random steps, undos and redos; returns false when the attempt ended (won or drowned).
// After every action the box index must follow the boxes.
bool playRandomly(GameMap& map, std::mt19937& random, int actions) {
    for (int a = 0; a < actions; ++a) {
        expectIndexFollowsBoxes(map);
        if (::testing::Test::HasFatalFailure()) return false;
        const int roll = static_cast<int>(random() % 10);
        if (roll < 6) {
            step(map, "urdl"[random() % 4]);
        } else if (roll < 9) {
            undoLastStep(map);
        } else {
            redoStep(map);
            fixture::finishAnimation(map);
        }
        if (map.finished) return false;
    }
    return true;
}

TEST(MoveHistory, RandomUndosAndRedosEndWhereReplayingTheRemainingStepsEnds) {
    const int32_t modes[] = {Campaign, 2, UserMap};
    int compared = 0, withSunkBoxes = 0;
    for (int32_t mode : modes) {
        for (size_t b = 0; b < kRandomBoards.size(); ++b) {
            for (unsigned seed = 1; seed <= 40; ++seed) {
                SCOPED_TRACE("mode " + std::to_string(mode) + ", board " + std::to_string(b) +
                             ", seed " + std::to_string(seed));
                GameMap map = boardFromRows(kRandomBoards[b]);
                startAttempt(map, mode);
                std::mt19937 random(seed * 7919u + static_cast<unsigned>(b));
                if (!playRandomly(map, random, 120)) continue;
                // Refused steps turn the player without entering the history; an undo at the
                // end settles the facing from the history alone.
                undoLastStep(map);

                GameMap replay = boardFromRows(kRandomBoards[b]);
                for (size_t i = 0; i < game.moveHistory.done; ++i) {
                    const MoveResult result = fixture::stepPlayer(replay, game.moveHistory.steps[i].direction,
                                                                  mode == Campaign);
                    ASSERT_NE(result, Blocked) << "step " << i << " of the history cannot be replayed";
                }
                checkWin(replay);
                EXPECT_EQ(positionOf(map), positionOf(replay))
                    << "played:\n" << describe(positionOf(map)) << "\nreplayed:\n" << describe(positionOf(replay));
                ++compared;
                for (int32_t i = 0; i < map.boxCount; ++i) withSunkBoxes += map.boxSunk[i];
            }
        }
    }
    // The random play must really reach long attempts with sunk boxes in every mode.
    EXPECT_GT(compared, 200);
    EXPECT_GT(withSunkBoxes, 50);
}

// One box pushed back and forth on a level of `side` by `side` squares, then undone.
double undoMicroseconds(int side, int steps) {
    std::vector<std::string> rows(static_cast<size_t>(side), std::string(static_cast<size_t>(side), ' '));
    for (int i = 0; i < side; ++i) {
        rows[0][i] = rows[side - 1][i] = '#';
        rows[i][0] = rows[i][side - 1] = '#';
    }
    rows[1][1] = 'P';
    rows[1][2] = 'B';
    rows[2][2] = 'T';
    GameMap map = boardFromRows(rows);
    startAttempt(map, 1);
    int played = 0;
    // Up and down column 1 and back, pushing nothing: walks fill the history cheaply.
    while (played < steps) {
        step(map, map.playerY + 1 < side - 1 && (played / (side - 3)) % 2 == 0 ? 'd' : 'u');
        ++played;
    }
    step(map, 'u');
    const auto start = std::chrono::steady_clock::now();
    int undone = 0;
    while (undoLastStep(map)) ++undone;
    const auto end = std::chrono::steady_clock::now();
    EXPECT_EQ(map.playerX, 1);
    EXPECT_EQ(map.playerY, 1);
    EXPECT_EQ(map.moveCount, 0);
    return std::chrono::duration<double, std::micro>(end - start).count() / std::max(undone, 1);
}

// A figure for the notes, not a pass mark: timing depends on the machine.
TEST(MoveHistory, UndoCostOnAHugeLevelAndASmallOne) {
    const double small = undoMicroseconds(10, 2000);
    const double huge = undoMicroseconds(1000, 2000);
    std::printf("undo: %.4f us per step on 10 x 10, %.4f us per step on 1000 x 1000\n", small, huge);
}

}  // namespace
