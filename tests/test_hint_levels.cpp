// Every campaign level played in training and every sample user level, won from its start by
// pressing H again and again: once for the mark, once to play it. The time each
// hint's search took is printed, not asserted. Every win is in the records store with a
// solution that wins its level again under the rules. The levels are read from the project's Maps and
// UserMaps as they are when the test runs; a few levels of the classic benchmark kept beside
// the project are imported as user maps and won the same way.
#include "tests/test_game_support.h"

#include "game/hint.h"
#include "maps/classic_levels.h"
#include "maps/map_file.h"

#include <chrono>
#include <cstdio>
#include <fstream>

using namespace gametest;

namespace {

constexpr int kMaxWaitFrames = 200000;
// More hints than pushes any of the levels needs.
constexpr int kMaxHints = 400;

struct LevelRun {
    std::string name;
    int hints = 0;
    bool won = false;
    std::string failure;
    std::vector<double> seconds;
};

bool moving(const GameMap& map) {
    return map.playerStep != 0 ||
           std::any_of(map.boxStep.begin(), map.boxStep.end(), [](int32_t s) { return s > 0; });
}

// Plays the level at `index` of the loaded library in `mode` by hints alone.
LevelRun playByHints(int32_t index, int32_t mode) {
    LevelRun run;
    run.name = mapLibrary.maps[static_cast<size_t>(index)].name;
    enterGame(mode, index);
    harness::runFrames(1);
    runTitleCard();
    GameMap& map = activeMap();
    // Quicker steps: the speed changes how many frames a step is drawn over, nothing else.
    map.difficultyLevel = 3;
    while (!map.finished && run.hints < kMaxHints) {
        const auto asked = std::chrono::steady_clock::now();
        harness::pressKey(SDLK_h);
        harness::runFrames(1);
        for (int i = 0; i < kMaxWaitFrames && game.hint.phase == HintPhase::Searching; ++i)
            harness::runFrames(1);
        run.seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
        if (game.hint.phase != HintPhase::Showing) {
            run.failure = game.hint.message;
            return run;
        }
        harness::pressKey(SDLK_h);
        harness::runFrames(1);
        for (int i = 0; i < kMaxWaitFrames && !map.finished &&
                        (game.hint.phase == HintPhase::Performing || moving(map));
             ++i)
            harness::runFrames(1);
        ++run.hints;
    }
    run.won = map.finished && !map.drowned;
    return run;
}

void print(const char* kind, const LevelRun& run) {
    std::vector<double> sorted = run.seconds;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (const double s : sorted) total += s;
    std::printf("%s \"%s\": %s after %d hints, %d searches; hint time median %.3f s, max %.3f s, total %.2f s; each:",
                kind, run.name.c_str(), run.won ? "won" : "NOT won", run.hints, game.hint.searches,
                sorted.empty() ? 0.0 : sorted[sorted.size() / 2], sorted.empty() ? 0.0 : sorted.back(), total);
    for (const double s : run.seconds) std::printf(" %.3f", s);
    std::printf("\n");
    std::fflush(stdout);
}

class HintLevels : public ::testing::Test {
protected:
    void SetUp() override {
        harness::enterTempWorkDir(true);
        harness::start();
    }
};

TEST_F(HintLevels, EveryShippedAndSampleLevelIsWonByRepeatedHints) {
    int levels = 0;
    std::vector<GameMap> won;
    loadMapLibrary("Maps");
    const int32_t campaign = mapLibrary.count;
    for (int32_t i = 0; i < campaign; ++i) {
        loadMapLibrary("Maps");
        const int32_t difficulty = std::clamp(mapLibrary.maps[static_cast<size_t>(i)].difficultyLevel, 1, 3);
        const LevelRun run = playByHints(i, difficulty);
        print("training", run);
        EXPECT_TRUE(run.won) << run.name << ": " << run.failure;
        if (run.won) won.push_back(activeMap());
        ++levels;
    }
    loadMapLibrary("UserMaps");
    const int32_t userMaps = mapLibrary.count;
    for (int32_t i = 0; i < userMaps; ++i) {
        loadMapLibrary("UserMaps");
        // The template for new levels is not a level to play.
        if (mapLibrary.maps[static_cast<size_t>(i)].orderKey == 0) continue;
        const LevelRun run = playByHints(i, UserMap);
        print("user map", run);
        EXPECT_TRUE(run.won) << run.name << ": " << run.failure;
        if (run.won) won.push_back(activeMap());
        ++levels;
    }
    EXPECT_GE(levels, 2);
    // Two solutions (by moves, by pushes) of every level won.
    EXPECT_EQ(expectStoredSolutionsWin(won), 2 * static_cast<int>(won.size()));
}

// Levels of the classic benchmark, imported as user maps as `varkel-maps import` does: the first
// hint searches, and every later one is the next push of the solution it found, with no search.
// Before hints kept to a plan, level 78 showed "Szukam podpowiedzi..." until the budget ran out.
TEST_F(HintLevels, ClassicLevelsAreWonByHintsFromOneSearch) {
    std::ifstream file(harness::sourceDir() + "/../shared/bench/classic90/levels.txt");
    if (!file) GTEST_SKIP() << "no classic benchmark levels beside the project";
    const std::vector<ClassicLevel> levels = readClassicLevels(file);
    ASSERT_EQ(levels.size(), 90u);
    for (const size_t number : {6u, 78u}) {
        GameMap map;
        std::string why;
        ASSERT_TRUE(classicLevelMap(levels[number - 1], map, why)) << why;
        map.name = "Klasyczny " + std::to_string(number);
        // As `varkel-maps import` writes it: the game's writer names every level alike.
        std::string text = mapFileText(map);
        text.replace(0, text.find("\r\n"), "name=" + map.name);
        harness::writeTextFile("UserMaps/classic.map", text);
        loadMapLibrary("UserMaps");
        int32_t index = -1;
        for (int32_t i = 0; i < mapLibrary.count; ++i) {
            if (mapLibrary.maps[static_cast<size_t>(i)].name == map.name) index = i;
        }
        ASSERT_GE(index, 0);
        const LevelRun run = playByHints(index, UserMap);
        print("classic", run);
        EXPECT_TRUE(run.won) << run.name << ": " << run.failure;
        EXPECT_EQ(game.hint.searches, 1) << run.name;
        // Each hint was one push of the plan, played as it was planned.
        EXPECT_EQ(static_cast<size_t>(run.hints), game.hint.plan.size()) << run.name;
    }
}

}  // namespace
