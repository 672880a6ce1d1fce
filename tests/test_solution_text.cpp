// Solutions as text: counts and bracketed groups expanded, malformed text refused with the place
// of its first fault, a move history written in letters, and steps played through the rules.
#include "game/move_history.h"
#include "game/rules.h"
#include "game/solution.h"
#include "maps/map_file.h"
#include "maps_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(SolutionTextTest, CountsAndGroupsExpand) {
    struct Case {
        const char* text;
        const char* steps;
    };
    const Case cases[] = {
        {"", ""},
        {"lurdLURD", "lurdLURD"},
        {"3r2(dl)U", "rrrdldlU"},
        {"10l", "llllllllll"},
        {"2(u3(rD))", "urDrDrDurDrDrD"},
        {"(lr)", "lr"},
        {"0r u", "u"},                     // a count of nothing
        {"2()r", "r"},
        {"r r\r\n  L\t", "rrL"},           // pasted from a wrapped file
        {"02l", "ll"},
    };
    for (const Case& c : cases) {
        const SolutionText solution = expandSolution(c.text);
        EXPECT_TRUE(solution.ok()) << c.text;
        EXPECT_EQ(solution.steps, c.steps) << c.text;
    }
}

TEST(SolutionTextTest, MalformedTextNamesItsFirstFault) {
    struct Case {
        const char* text;
        SolutionTextError error;
        std::size_t at;
    };
    const Case cases[] = {
        {"rx", SolutionTextError::BadLetter, 1},
        {"r-l", SolutionTextError::BadLetter, 1},
        {"3", SolutionTextError::CountWithoutStep, 0},
        {"r(2)", SolutionTextError::CountWithoutStep, 2},
        {"r)", SolutionTextError::Unbalanced, 1},
        {"(r(l)", SolutionTextError::Unbalanced, 0},
        {"99999999999r", SolutionTextError::TooLong, 0},
        {"9999(9999(9999r))", SolutionTextError::TooLong, 9},   // the inner group overflows first
    };
    for (const Case& c : cases) {
        const SolutionText solution = expandSolution(c.text);
        EXPECT_EQ(solution.error, c.error) << c.text;
        EXPECT_EQ(solution.errorAt, c.at) << c.text;
        EXPECT_TRUE(solution.steps.empty()) << c.text;
    }
}

TEST(SolutionTextTest, AMoveHistoryIsWrittenWithoutItsUndoneSteps) {
    MoveHistory history;
    recordStep(history, {Down, false, -1});
    recordStep(history, {Right, false, 0});
    recordStep(history, {Up, false, -1});
    recordStep(history, {Left, true, 2});
    EXPECT_EQ(solutionOf(history), "dRuL");
    history.done = 2;   // two steps undone
    EXPECT_EQ(solutionOf(history), "dR");
    recordStep(history, {Left, false, -1});   // a new step drops the redo steps
    EXPECT_EQ(solutionOf(history), "dRl");
}

TEST(SolutionTextTest, StepsArePlayedUntilTheWinOrTheFirstRefusedStep) {
    const GameMap level = readMapText(mapstest::mapText("m", {"#######", "#PBT  #", "#  W  #", "#######"}), "m.map");
    struct Case {
        const char* steps;
        bool deadlyWater;
        int64_t played, impossible;
        bool won;
        const char* playedSteps;
        bool solves;
    };
    const Case cases[] = {
        {"R", false, 1, 0, true, "R", true},
        {"dur", false, 3, 0, true, "duR", true},     // the case as the steps did it
        {"RR", false, 1, 0, true, "R", false},       // won with a step left over
        {"l", false, 0, 1, false, "", false},        // into the wall
        {"drrr", false, 2, 3, false, "dr", false},   // open water stops the player
        {"drrr", true, 2, 3, false, "dr", false},    // and drowns them in the campaign
        {"dd", false, 1, 2, false, "d", false},
        {"x", false, 0, 1, false, "", false},
        {"", false, 0, 0, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        GameMap map = level;
        map.resetToStart();
        const SolutionPlay play = playSolution(map, c.steps, c.deadlyWater);
        EXPECT_EQ(play.played, c.played);
        EXPECT_EQ(play.impossibleStep, c.impossible);
        EXPECT_EQ(play.won, c.won);
        EXPECT_EQ(play.playedSteps, c.playedSteps);
        EXPECT_EQ(solutionWins(level, c.steps), c.solves);
    }
}

TEST(SolutionTextTest, ABoxSunkOnTheWayIsFloorForThePlayerAndTheNextBox) {
    const GameMap level = readMapText(mapstest::mapText("m", {"#######", "#PBWBT#", "#######"}), "m.map");
    GameMap map = level;
    map.resetToStart();
    const SolutionPlay play = playSolution(map, "RRR", false);
    EXPECT_TRUE(play.won);
    EXPECT_EQ(play.impossibleStep, 0);
    EXPECT_EQ(play.playedSteps, "RrR") << "the second step walks over the sunk box";
    EXPECT_EQ(map.boxSunk[0], 1);
    EXPECT_TRUE(solutionWins(level, "RrR"));
    EXPECT_FALSE(solutionWins(level, "RR"));
}

}  // namespace
