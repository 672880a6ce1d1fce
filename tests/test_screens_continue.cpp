// The continue screen: medals for the three best totals, the rows of the score table with
// their texts and floppy buttons, the reserved row of the stored user-map game, and resuming.
#include "app/game_state.h"
#include "maps/map_library.h"
#include "maps/save_list.h"
#include "tests/harness.h"
#include "tests/screens_support.h"
#include "ui/draw.h"
#include "ui/text.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace screenstest;

namespace {

class ContinueScreen : public ::testing::Test {
protected:
    void SetUp() override {
        harness::enterTempWorkDir();
        useFontOnlyAssets();   // only texts are drawn, so whole frames can be compared
        app = &harness::start();
    }
    AppContext* app = nullptr;
};

void enter(int32_t scene) {
    game.currentScene = scene;
    game.framesInScene = 0;
}

void resetSaves() {
    fs::remove_all("Saves");
    fs::create_directory("Saves");
}

// One row as the table should show it: `scores` are the texts of the shown columns.
struct ExpectedRow {
    int row;
    std::string name;
    std::vector<int> scores;
    long total;
};

// Draws the expected table by hand on a cleared frame and returns its pixels.
std::vector<uint32_t> referenceFrame(const AppContext& app, const std::vector<ExpectedRow>& rows) {
    const SDL_Color white = {255, 255, 255, 255};
    const int rowCentreX = windowFraction(app.width, 0.5f);
    const int tableTop = windowFraction(app.height, 0.2f);
    SDL_SetRenderDrawColor(app.renderer, 0, 0, 0, 255);
    SDL_RenderClear(app.renderer);
    for (const ExpectedRow& r : rows) {
        const int y = tableTop + 64 + 40 * r.row;
        drawPlainText(app, game.fontLarge, r.name, white, rowCentreX - 454, y - 12, 1);
        for (size_t n = 0; n < r.scores.size(); ++n)
            drawPlainText(app, game.fontSmall, std::to_string(r.scores[n]), white, rowCentreX - 332 + 40 * int(n), y - 8, 1);
        drawPlainText(app, game.fontSmall, std::to_string(r.total), white, rowCentreX + 460, y - 8, 0);
    }
    return harness::readPixels();
}

std::vector<int> oneToN(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

TEST_F(ContinueScreen, MedalsGoToTheThreeBestTotals) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> scores;   // one save per entry, level = number of scores
        std::vector<int> holders;
    };
    const std::vector<Case> cases = {
        {"50, 80, 80: the first of two equal totals ranks higher", {{50}, {40, 40}, {80}}, {1, 2, 0}},
        {"one save", {{30}}, {0, -1, -1}},
        {"a total of 0 earns nothing", {{0}, {0, 10}}, {1, -1, -1}},
        {"rising totals", {{10}, {20}, {30}, {40}}, {3, 2, 1}},
        {"four equal totals", {{20}, {20}, {20}, {20}}, {0, 1, 2}},
        {"a better total pushes the others down", {{5}, {7}, {6}, {100}}, {3, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetSaves();
        for (size_t i = 0; i < c.scores.size(); ++i) {
            const std::string name = "Zapis " + std::to_string(i + 1);
            harness::writeTextFile("Saves/" + name + ".sav", saveText(name, int(c.scores[i].size()), c.scores[i]));
        }
        enter(Continue);
        harness::runFrames(1);
        ASSERT_EQ(saveList.count, int(c.scores.size()));
        EXPECT_EQ(std::vector<int>(saveList.medalHolders, saveList.medalHolders + 3), c.holders);
    }
}

TEST_F(ContinueScreen, ScoresBeyondTheLevelCountForMedalsButNotForTheRow) {
    // Level 1 with a stray second score: total 105 for the medals, 5 in its row.
    harness::writeTextFile("Saves/Zapis 1.sav", saveText("Zapis 1", 1, {5, 100}));
    harness::writeTextFile("Saves/Zapis 2.sav", saveText("Zapis 2", 2, {50, 50}));
    app->focus.ringShown = false;   // the table alone; the ring on its first floppy is test_focus's
    enter(Continue);
    harness::runFrames(1);
    EXPECT_EQ(std::vector<int>(saveList.medalHolders, saveList.medalHolders + 3), (std::vector<int>{0, 1, -1}));
    const std::vector<uint32_t> shown = harness::readPixels();
    EXPECT_TRUE(shown == referenceFrame(*app, {{0, "Zapis 1", {5}, 5}, {1, "Zapis 2", {50, 50}, 100}}));
}

TEST_F(ContinueScreen, RowsShowTheirScoresAndPlaceTheirFloppyButtons) {
    const std::vector<int> twenty = oneToN(20);
    harness::writeTextFile("Saves/Zapis 1.sav", saveText("Zapis 1", 0, {}));
    harness::writeTextFile("Saves/Zapis 2.sav", saveText("Zapis 2", 3, {4, 5, 6, 7}));
    harness::writeTextFile("Saves/Zapis 3.sav", saveText("Zapis 3", 20, twenty));
    enter(Continue);
    harness::runFrames(1);
    ASSERT_EQ(saveList.count, 3);
    ASSERT_EQ(game.loadButtons.size(), 3u);

    // Level 0 shows no score and a total of 0; the finished campaign all 20 scores.
    EXPECT_TRUE(harness::readPixels() ==
                referenceFrame(*app, {{0, "Zapis 1", {}, 0}, {1, "Zapis 2", {4, 5, 6}, 15}, {2, "Zapis 3", twenty, 210}}));

    // Floppy buttons in the column after the last score; none for the finished campaign.
    struct Size {
        int w, h, rowCentreX, tableTop;
    };
    for (const Size& s : {Size{1280, 720, 640, 144}, Size{1601, 901, 801, 180}}) {
        SCOPED_TRACE(s.w);
        harness::resizeWindow(s.w, s.h);
        harness::runFrames(1);
        EXPECT_EQ(game.loadButtons[0].x, s.rowCentreX - 331);
        EXPECT_EQ(game.loadButtons[0].y, s.tableTop + 62);
        EXPECT_EQ(game.loadButtons[1].x, s.rowCentreX - 331 + 120);
        EXPECT_EQ(game.loadButtons[1].y, s.tableTop + 62 + 40);
        EXPECT_EQ(game.loadButtons[2].x, game.floppyButton.x);
        EXPECT_EQ(game.loadButtons[2].y, game.floppyButton.y);
    }
}

TEST_F(ContinueScreen, ALevelOutsideTheTableShowsWhatFitsAndCannotBeResumed) {
    // The save reader keeps levels in 0..20; a record beyond that is still drawn safely.
    const std::vector<int> twenty = oneToN(20);
    harness::writeTextFile("Saves/Zapis 1.sav", saveText("Zapis 1", 20, twenty));
    harness::writeTextFile("Saves/Zapis 2.sav", saveText("Zapis 2", 1, {9}));
    enter(Continue);
    harness::runFrames(1);
    saveList.entries[0].level = 25;
    saveList.entries[1].level = -3;
    game.loadButtons.assign(2, game.floppyButton);
    harness::runFrames(1);
    EXPECT_TRUE(harness::readPixels() == referenceFrame(*app, {{0, "Zapis 1", twenty, 210}, {1, "Zapis 2", {}, 0}}));
    for (const Button& button : game.loadButtons) {
        EXPECT_EQ(button.x, game.floppyButton.x);
        EXPECT_EQ(button.y, game.floppyButton.y);
    }
}

TEST_F(ContinueScreen, TheStoredUserMapGameKeepsItsRowEmpty) {
    harness::writeTextFile("Saves/Zapis 1.sav", saveText("Zapis 1", 1, {3}));
    harness::writeTextFile("Saves/Zapis 2.sav", saveText("Zapis 2", 1, {4}));
    harness::writeTextFile("Saves/ZZ-EDITOR-.sav", saveText("ZZ-EDITOR-", 1, {}));
    enter(Continue);
    harness::runFrames(1);
    ASSERT_EQ(saveList.count, 3);
    EXPECT_TRUE(harness::readPixels() == referenceFrame(*app, {{0, "Zapis 1", {3}, 3}, {1, "Zapis 2", {4}, 4}}));
    EXPECT_EQ(game.loadButtons[2].y, game.floppyButton.y);

    // The listing puts the slot last; should it stand between two saves, its row stays
    // reserved and the next save is drawn one row lower.
    std::swap(saveList.entries[1], saveList.entries[2]);
    game.loadButtons.assign(3, game.floppyButton);
    harness::runFrames(1);
    EXPECT_TRUE(harness::readPixels() == referenceFrame(*app, {{0, "Zapis 1", {3}, 3}, {2, "Zapis 2", {4}, 4}}));
    EXPECT_EQ(game.loadButtons[1].y, game.floppyButton.y);
    EXPECT_EQ(game.loadButtons[2].y, 144 + 62 + 80);
    EXPECT_EQ(game.loadButtons[2].x, 640 - 331 + 40);
}

TEST_F(ContinueScreen, AFloppyButtonResumesItsCampaign) {
    for (int k = 0; k < 3; ++k)
        harness::writeTextFile("Maps/m" + std::to_string(k) + ".map", smallMap("m", k, 1));
    harness::writeTextFile("Saves/Zapis 1.sav", saveText("Zapis 1", 1, {11}));
    harness::writeTextFile("Saves/Zapis 2.sav", saveText("Zapis 2", 2, {7, 9, 4}));
    std::fill(std::begin(game.levelScores), std::end(game.levelScores), 99);
    game.gameMode = 3;
    enter(Continue);
    harness::runFrames(1);
    EXPECT_EQ(game.cornerButton.y, 48);

    const Button button = game.loadButtons[1];
    harness::clickAt(button.x, button.y);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.activeSaveIndex, 1);
    EXPECT_EQ(game.gameMode, Campaign);
    EXPECT_EQ(mapLibrary.count, 3);
    EXPECT_EQ(mapLibrary.currentIndex, 2);
    // All 20 scores are taken over, a stray one beyond the level included.
    std::vector<int> expected(20, 0);
    expected[0] = 7;
    expected[1] = 9;
    expected[2] = 4;
    EXPECT_EQ(std::vector<int>(std::begin(game.levelScores), std::end(game.levelScores)), expected);

    enter(Continue);
    harness::runFrames(1);
    harness::clickAt(game.cornerButton.x, game.cornerButton.y);
    EXPECT_EQ(game.currentScene, MainMenu);
}

TEST_F(ContinueScreen, EmptySavesShowsAnEmptyTable) {
    fs::remove_all("Saves");
    enter(Continue);
    harness::runFrames(2);
    EXPECT_EQ(saveList.count, 0);
    EXPECT_TRUE(game.loadButtons.empty());
    EXPECT_TRUE(harness::readPixels() == referenceFrame(*app, {}));
}

}  // namespace
