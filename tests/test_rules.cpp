// The movement and push rules and the win check, on tiny boards written as strings
// (legend in board_fixture.h).
#include "board_fixture.h"
#include "huge_level.h"

#include "app/audio.h"
#include "game/rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using fixture::boardFromRows;
using fixture::renderBoard;

// One row of the table: the board before, the steps tried and the state expected after the last of
// them. kStepCases fills it by position, and four bools sit among the fields, so a new field or a
// changed order must be matched in each row there.
struct StepCase {
    const char* name;
    std::vector<std::string> start;
    std::string moves;              // u r d l, one step each
    // Handed on to each step: when true, open water lets the player in and drowns him; when false
    // it refuses him like a wall. A box sinks in it either way.
    bool waterIsDeadly;
    std::string results;            // one letter per step: B Blocked, M Moved, P Pushed
    std::vector<std::string> end;
    // The direction of the last step tried, even if that step was refused.
    int32_t facing;
    bool finished;
    bool drowned;
    // Set by a box sinking or the player drowning and still set after later steps, so a row that
    // sinks a box early expects true at its end.
    bool splashPending;
};

char resultLetter(MoveResult result) {
    switch (result) {
        case Blocked: return 'B';
        case Moved: return 'M';
        case Pushed: return 'P';
    }
    // Reached only by a value outside the three; '?' occurs in no expected string, so such a
    // result fails the comparison.
    return '?';
}

// In the end rows * is a box on a target, + the player on a target, S a sunk box, p the player on
// it and X a box on it. Rows that push carry a spare T out of the way, because a board without
// targets counts as won at the first win check. In "second box rests on the sunk box", r sinks the
// first box at column 3, row 1; d, d, r walk to column 3, row 3; u pushes the second box up onto
// the sunk one, giving PMMMP.
const std::vector<StepCase> kStepCases = {
    {"walk", {"#P #"}, "r", false, "M", {"# P#"}, Right, false, false, false},
    {"wall refuses and turns", {"#P#"}, "r", false, "B", {"#P#"}, Right, false, false, false},
    {"void refuses", {". P"}, "ll", false, "MB", {".P "}, Left, false, false, false},
    {"left edge refuses", {"P "}, "l", false, "B", {"P "}, Left, false, false, false},
    {"top and bottom edges refuse", {" P "}, "ud", false, "BB", {" P "}, Down, false, false, false},
    {"start letters are floor", {"PB  #T"}, "rrll", false, "PPMM", {"P  B#T"}, Left, false, false,
     false},
    {"push one box", {"#PB #T"}, "r", false, "P", {"# PB#T"}, Right, false, false, false},
    {"push onto the only target wins", {"#PBT#"}, "r", false, "P", {"# P*#"}, Right, true,
     false, false},
    {"push off a target", {"PBT  T"}, "rr", false, "PP", {"  +B T"}, Right, false, false,
     false},
    {"box against a wall", {"#PB#"}, "r", false, "B", {"#PB#"}, Right, false, false, false},
    {"box against the void", {"PB."}, "r", false, "B", {"PB."}, Right, false, false, false},
    {"box against the map edge", {"PB"}, "r", false, "B", {"PB"}, Right, false, false, false},
    {"two boxes in a row refuse", {"PBB "}, "r", false, "B", {"PBB "}, Right, false, false,
     false},
    {"two boxes in a column refuse", {"P", "B", "B", " "}, "d", false, "B",
     {"P", "B", "B", " "}, Down, false, false, false},
    {"sunken-box letter is floor", {"PBD #T"}, "rr", false, "PP", {"  PB#T"}, Right, false, false,
     false},
    {"box sinks in open water", {"PBW  #T"}, "r", false, "P", {" PS  #T"}, Right, false, false,
     true},
    {"sunk box is a bridge, even in the campaign", {"PBW  #T"}, "rrr", true, "PMM", {"  SP #T"},
     Right, false, false, true},
    {"sunk box is not pushed", {"PBW #T"}, "rrrl", false, "PMMM", {"  p #T"}, Left, false, false,
     true},
    {"drowning in the campaign", {"PW "}, "r", true, "M", {" P "}, Right, true, true, true},
    {"open water stops the player elsewhere", {"PW "}, "r", false, "B", {"PW "}, Right, false,
     false, false},
    {"second box rests on the sunk box",
     {"#######", "#PBW  #", "#  B  #", "#    T#", "#######"}, "rddru", false, "PMMMP",
     {"#######", "#  X  #", "#  P  #", "#    T#", "#######"}, Up, false, false, true},
    {"box on a sunk box is pushed off again",
     {"#######", "#PBW  #", "#  B  #", "#    T#", "#######"}, "rddrulur", false, "PMMMPMMP",
     {"#######", "#  pB #", "#     #", "#    T#", "#######"}, Right, false, false, true},
    {"box on a sunk box blocks another box",
     {"########", "#PBW   #", "#  B   #", "#      #", "#  B   #", "#     T#", "########"},
     "rddruldddruuu", false, "PMMMPMMMMMPPB",
     {"########", "#  X   #", "#  B   #", "#  P   #", "#      #", "#     T#", "########"},
     Up, false, false, true},
    {"box pushed off a sunk box sinks in the next water",
     {"#######", "#PBWW #", "#  B  #", "#    T#", "#######"}, "rddrulurr", false,
     "PMMMPMMPM", {"#######", "#  Sp #", "#     #", "#    T#", "#######"}, Right, false, false,
     true},
};

class StepTable : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepTable, StepsGiveResultsAndBoard) {
    const StepCase& c = GetParam();
    GameMap map = boardFromRows(c.start);
    std::string results;
    for (const char letter : c.moves) {
        results += resultLetter(fixture::stepPlayer(map, directionOfStep(letter),
                                                    c.waterIsDeadly));
        // Steps after a win or a drowning are not played, so the expected results of such a row
        // end with the finishing step.
        if (map.finished) break;
    }
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(renderBoard(map), c.end);
    EXPECT_EQ(map.facing, c.facing);
    EXPECT_EQ(map.finished, c.finished);
    EXPECT_EQ(map.drowned, c.drowned);
    EXPECT_EQ(map.splashPending, c.splashPending);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// "push one box" becomes push_one_box, and two names differing only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Rules, StepTable, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); },
                                 '_');
                             return name;
                         });

// Everything a step may touch, to show that a refused step changes nothing but the facing.
struct Snapshot {
    std::vector<std::string> board;
    std::vector<int32_t> boxStep, boxDirection;
    std::vector<uint8_t> boxSunk;
    int32_t playerX, playerY, moveCount, boxesOnTargets;
    bool finished, drowned, splashPending;
    // Compares member by member, so a field added above is checked without further code once
    // snapshotOf fills it.
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshotOf(const GameMap& map) {
    // Filled by position: swapping two neighbours of the same type would compile and compare the
    // wrong values under the wrong names.
    return {renderBoard(map), map.boxStep,  map.boxDirection, map.boxSunk,
            map.playerX,      map.playerY,  map.moveCount,    map.boxesOnTargets,
            map.finished,     map.drowned,  map.splashPending};
}

TEST(Rules, RefusedStepsChangeOnlyTheFacing) {
    // The player at column 1, row 1 has a different obstacle on each side: walls above and to the
    // left, two boxes in a row to the right, and water that does not drown below.
    const std::vector<std::string> rows = {"#####", "#PBB#", "#W  #", "#.  #", "#####"};
    for (const int32_t direction : {Up, Right, Down, Left}) {
        GameMap map = boardFromRows(rows);
        // Starts facing the opposite way, so the last check proves that the refused step turned
        // the player.
        map.facing = (direction + 2) % 4;
        const Snapshot before = snapshotOf(map);
        // Box index -1 means the player steps; his place comes from the map, as the 0, 0 passed
        // here is not where he stands.
        EXPECT_EQ(tryMove(map, 0, 0, direction, -1, false), Blocked) << direction;
        EXPECT_EQ(snapshotOf(map), before) << direction;
        EXPECT_EQ(map.facing, direction);
    }
}

// tryMove moves the pushed box at once but leaves playerX to its caller, so code calling it
// directly has to advance the player itself.
TEST(Rules, PlayerStepDoesNotMoveThePlayerItself) {
    GameMap map = boardFromRows({"PB  "});
    EXPECT_EQ(tryMove(map, 0, 0, Right, -1, false), Pushed);
    EXPECT_EQ(map.playerX, 0);
    EXPECT_EQ(map.boxX[0], 2);
    EXPECT_EQ(map.boxStep[0], 1);
    EXPECT_EQ(map.boxDirection[0], Right);
}

TEST(Rules, BoxStepLeavesTheFacingAndUsesItsOwnPosition) {
    GameMap map = boardFromRows({"P   ", "  B ", "    "});
    map.facing = Left;
    // With a box index the step starts from the coordinates passed, here 2, 1. A box moving by
    // itself gives Moved; Pushed is for the player's push.
    EXPECT_EQ(tryMove(map, 2, 1, Down, 0, true), Moved);
    EXPECT_EQ(map.facing, Left);
    EXPECT_EQ(map.boxX[0], 2);
    EXPECT_EQ(map.boxY[0], 2);
    EXPECT_EQ(map.boxDirection[0], Down);
    // A box never pushes a box: the second box is blocked by the first.
    GameMap two = boardFromRows({"PBB "});
    EXPECT_EQ(tryMove(two, 1, 0, Right, 0, false), Blocked);
    EXPECT_EQ(two.boxX[0], 1);
    EXPECT_EQ(two.boxStep[0], 0);
}

TEST(Rules, BoxOnSunkBoxDoesNotSinkOrSplash) {
    GameMap map = boardFromRows({"#######", "#PBW  #", "#  B  #", "#     #", "#######"});
    // The first r sinks box 0 at column 3, row 1; d, d, r then bring the player right below box 1.
    for (const char letter : std::string("rddr")) {
        fixture::stepPlayer(map, directionOfStep(letter), false);
    }
    ASSERT_TRUE(map.boxSunk[0]);
    // The first sinking left this set; it is cleared so that only the next push could set it
    // again.
    map.splashPending = false;
    EXPECT_EQ(fixture::stepPlayer(map, Up, false), Pushed);
    EXPECT_FALSE(map.boxSunk[1]);
    EXPECT_FALSE(map.splashPending);
    EXPECT_EQ(map.boxX[1], 3);
    EXPECT_EQ(map.boxY[1], 1);
}

// Out-of-range values must not be wrapped into range: modulo four, 7 would become 3 and -3 would
// become 1, both real directions. The Blocked result is the evidence, since a player step leaves
// playerX alone in any case.
TEST(Rules, UnknownDirectionIsRefused) {
    GameMap map = boardFromRows({" P "});
    EXPECT_EQ(tryMove(map, 0, 0, 7, -1, false), Blocked);
    EXPECT_EQ(tryMove(map, 0, 0, -3, -1, false), Blocked);
    EXPECT_EQ(map.playerX, 1);
}

// The game asks for sounds all the time it runs; a record of them is kept only for a test.
TEST(AudioLog, KeptOnlyWhenATestAsksForIt) {
    // Needs recording off and the log empty at the start. WinCheck turns recording on and does not
    // turn it off, so within one process this test has to run before it.
    for (int i = 0; i < 100000; ++i) {
        playEffect("effect_slide");
        playMusic("music_game");
    }
    EXPECT_TRUE(audioLog.empty()) << audioLog.size() << " requests recorded by the game itself";
    audioLogKept = true;
    playEffect("effect_win");
    playMusic("music_menu");
    EXPECT_EQ(audioLog, (std::vector<std::string>{"effect:effect_win", "music:music_menu"}));
}

// Starts each test with an empty log and recording on, so winSounds counts only the wins of that
// test.
class WinCheck : public ::testing::Test {
protected:
    void SetUp() override {
        audioLog.clear();
        audioLogKept = true;
    }
    long winSounds() const { return std::count(audioLog.begin(), audioLog.end(), "effect:effect_win"); }
};

// None of zero targets is uncovered, so the check holds without any box being placed.
TEST_F(WinCheck, NoTargetsWinsAtTheFirstCall) {
    GameMap map = boardFromRows({"P B"});
    EXPECT_TRUE(checkWin(map));
    EXPECT_TRUE(map.finished);
    EXPECT_EQ(map.boxesOnTargets, 0);
    EXPECT_EQ(winSounds(), 1);
}

// checkWin writes the flag both ways, so calling it on a level that ended without a win makes that
// level unfinished again.
TEST_F(WinCheck, UncoveredTargetsClearAFinishedFlag) {
    // A level ended by the clock is finished without its targets being covered.
    GameMap map = boardFromRows({"PBT T B"});
    map.finished = true;
    EXPECT_FALSE(checkWin(map));
    EXPECT_FALSE(map.finished);
    EXPECT_EQ(map.boxesOnTargets, 0);
    EXPECT_EQ(winSounds(), 0);
}

TEST_F(WinCheck, CountsCoveredTargets) {
    GameMap map = boardFromRows({"PBT T B"});
    // The push runs the win check itself: the count is already 1 of 2 before checkWin is called
    // here.
    fixture::stepPlayer(map, Right, false);
    EXPECT_EQ(map.boxesOnTargets, 1);
    EXPECT_FALSE(map.finished);
    // Puts the second box straight from column 6 onto the target at column 4, without steps.
    map.moveBox(1, 4, map.boxY[1]);
    EXPECT_TRUE(checkWin(map));
    EXPECT_EQ(map.boxesOnTargets, 2);
    EXPECT_EQ(winSounds(), 1);
}

TEST_F(WinCheck, SpareBoxesAndSunkBoxesCount) {
    // One target and three boxes: the win asks for covered targets, not for each box to be on one.
    GameMap map = boardFromRows({"PBTBB"});
    map.moveBox(0, 2, map.boxY[0]);
    EXPECT_TRUE(checkWin(map));
    EXPECT_EQ(map.boxesOnTargets, 1);
    // A restored position may hold a sunk box on a target: it counts like any other box.
    GameMap restored = boardFromRows({"PBT  "});
    restored.moveBox(0, 2, restored.boxY[0]);
    restored.boxSunk[0] = 1;
    EXPECT_TRUE(checkWin(restored));
}

// The largest level the reader accepts, half a million boxes: pushes and the win check give
// what comparing every target with every box gives (the index of boxes must never drift).
TEST_F(WinCheck, PushesAndTheWinOnTheLargestLevel) {
    struct Case {
        bool manyTargets;
        const char* moves;
        const char* results;   // B Blocked, M Moved, P Pushed
        bool won;
        int32_t boxesOnTargets;
    };
    const Case cases[] = {
        {false, "r", "P", false, 0},
        {false, "rr", "PP", true, 1},
        {true, "rr", "PP", false, 1},
        // Up from the corridor into the checkerboard: one box, then a row of two.
        {true, "rruu", "PPPB", false, 1},
        // On and off its target again.
        {false, "rrr", "PPP", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.manyTargets ? "many targets, " : "one target, ") + c.moves);
        MapReadError error;
        GameMap map = readMapText(hugelevel::checkerboardText(c.manyTargets), "huge.map", &error);
        ASSERT_TRUE(error.ok()) << error.reason;
        // Keeps the test at its intended size should the generated level ever shrink.
        ASSERT_GT(map.boxCount, 490000);
        map.resetToStart();   // as the game screen enters a level
        std::string results;
        for (const char move : std::string(c.moves)) {
            // Uses the result as an index, so it relies on Blocked, Moved and Pushed being 0, 1
            // and 2. Unlike StepTable, the loop goes on after a win: in "rrr" the second push wins
            // and the third takes the box off and clears the flag.
            results += "BMP"[fixture::stepPlayer(map, directionOfStep(move), false)];
        }
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(map.finished, c.won);
        // Checking again without a move must agree with the flag left by the steps.
        EXPECT_EQ(checkWin(map), c.won);
        EXPECT_EQ(map.boxesOnTargets, c.boxesOnTargets);

        std::unordered_set<int64_t> targets;
        // Each square becomes one number, row times width plus column: at width 1000, column 5 of
        // row 2 is 2005. Widening to 64 bits before multiplying rules out overflow.
        for (int32_t t = 0; t < map.targetCount; ++t) targets.insert(int64_t{map.targetY[t]} * map.width + map.targetX[t]);
        int32_t covered = 0;
        for (int32_t i = 0; i < map.boxCount; ++i) covered += targets.count(int64_t{map.boxY[i]} * map.width + map.boxX[i]) != 0;
        // The recount uses only the coordinates, so a box index that had drifted from them would
        // show up here as a different total.
        EXPECT_EQ(map.boxesOnTargets, covered);
    }
}

}  // namespace
