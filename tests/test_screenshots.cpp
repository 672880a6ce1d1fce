// Every screen and overlay of the game, played to through the real frame step with the shipped
// levels, written as PNG files at 1280 by 720. Each test checks that its screen shows something
// of its own (the frame is not blank and differs from the main menu's) and that every text it
// draws lies inside the window; with VARKEL_SCREENSHOT_DIR set the pictures go there
// (docs/screenshots), else to a temporary directory. With VARKEL_SCREENSHOT_LANGUAGE=en the
// game speaks English (as LANGUAGE=en would make it), and no text it draws may be Polish: ctest
// runs every test so a second time ("English." before its name; docs/screenshots/en).
#include "app/game_state.h"
#include "app/language.h"
#include "game/rules.h"
#include "maps/map_library.h"
#include "maps/save_list.h"
#include "tests/harness.h"
#include "ui/text.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        const char* target = std::getenv("VARKEL_SCREENSHOT_DIR");
        outputDir = target != nullptr ? fs::absolute(target).string() : "";
        const std::string work = harness::enterTempWorkDir(true);
        if (outputDir.empty()) outputDir = work + "/shots";
        fs::create_directories(outputDir);
        if (const char* language = std::getenv("VARKEL_SCREENSHOT_LANGUAGE")) setenv("LANGUAGE", language, 1);
        textLogKept = true;
        app = &harness::start();
        harness::setMouse(0, 0);
        harness::runFrames(2);
        menuPixels = harness::readPixels();
    }

    // Writes the last frame and checks that it shows a screen of its own.
    void shoot(const std::string& name) {
        const std::vector<uint32_t> pixels = harness::readPixels();
        size_t lit = 0;
        for (uint32_t p : pixels) lit += (p & 0xFFFFFFu) != 0;
        EXPECT_GT(lit, pixels.size() / 400) << name << " is (nearly) blank";
        if (name != "main_menu") {
            EXPECT_TRUE(pixels != menuPixels) << name << " still shows the main menu";
        }
        // The texts of the last frame: inside the window, and in English none the catalogue
        // would translate (that is, none still Polish).
        const bool english = currentLanguage() == Language::English;
        for (const DrawnText& drawn : textLog) {
            if (drawn.frame != app->frames) continue;
            const SDL_Rect& r = drawn.rect;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= app->width && r.y + r.h <= app->height)
                << name << ": \"" << drawn.text << "\" runs out of the window";
            if (english) {
                EXPECT_EQ(std::string(tr(drawn.text.c_str())), drawn.text) << name << ": drawn in Polish";
            }
        }
        textLog.clear();
        const std::string path = outputDir + "/" + name + ".png";
        ASSERT_TRUE(harness::saveScreenshot(path));
        EXPECT_GT(fs::file_size(path), 1000u);
    }

    void click(const Button& button) {
        harness::clickAt(button.x, button.y);
        harness::setMouse(0, 0);
    }

    // The browser shows a card's actions on the frame after the card was hovered, so a click
    // on an action lands one frame after the release.
    void clickCardAction(int slot, int action) {
        harness::setMouse(game.userMapSlots[slot].x, game.userMapSlots[slot].y);
        harness::runFrames(2);
        const Button& button = game.userMapActions[action];
        harness::clickAt(button.x, button.y);
        harness::runFrames(1);
        harness::setMouse(0, 0);
    }

    // Starts the campaign from the main menu and waits out the title card.
    void startCampaign() {
        click(game.newgameButton);
        harness::runFrames(kTitleCardFrames + 2);
        ASSERT_EQ(game.currentScene, Game);
    }

    // Walks the first step that the level allows, so the clock runs.
    void takeAStep() {
        for (SDL_Scancode key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP}) {
            const int moves = game.activeMap->moveCount;
            harness::holdKey(key);
            harness::runFrames(1);
            harness::releaseAllKeys();
            harness::runFrames(40);
            if (game.activeMap->moveCount > moves) return;
        }
        FAIL() << "no step possible";
    }

    // Puts every box on a target (the rest stay) and lets the win be noticed.
    void winLevel() {
        GameMap& map = *game.activeMap;
        for (int i = 0; i < map.targetCount && i < map.boxCount; ++i) {
            map.moveBox(i, map.targetX[i], map.targetY[i]);
        }
        map.moveCount = 57;
        ASSERT_TRUE(checkWin(map));
        harness::runFrames(25);
    }

    AppContext* app = nullptr;
    std::string outputDir;
    std::vector<uint32_t> menuPixels;
};

TEST_F(Screenshot, MainMenuAndMenus) {
    shoot("main_menu");
    click(game.trainingButton);
    harness::runFrames(2);
    shoot("training");
    click(game.cornerButton);
    harness::runFrames(2);
    click(game.usermapsButton);
    harness::runFrames(2);
    shoot("user_maps");
    harness::setMouse(game.userMapSlots[1].x, game.userMapSlots[1].y);
    harness::runFrames(3);
    shoot("user_maps_actions");
}

// The shipped collections, one imported with a skipped board, and the first page of a grid.
TEST_F(Screenshot, CollectionsAndALevelGrid) {
    harness::writeTextFile("UserCollections/moja.txt",
                           "Collection: Moja kolekcja\nAuthor: Gracz\n\n#######\n#@ $~.#\n# =  $#\n"
                           "#######\nTitle: Przez wodę\n");
    click(game.collectionsButton);
    harness::runFrames(2);
    ASSERT_EQ(game.currentScene, Collections);
    shoot("collections");
    harness::pressKey(SDLK_RETURN);
    harness::runFrames(2);
    ASSERT_TRUE(game.collectionGridOpen);
    shoot("collections_grid");
}

TEST_F(Screenshot, ContinueTableWithMedals) {
    const int totals[][4] = {{60, 55, 0, 0}, {60, 58, 52, 0}, {40, 0, 0, 0}, {60, 60, 57, 80}};
    for (int s = 0; s < 4; ++s) {
        std::string text = "name=Zapis " + std::to_string(s + 1) + "\r\n";
        int level = 0;
        while (level < 4 && totals[s][level] > 0) ++level;
        text += "level=" + std::to_string(level) + "\r\nrestart=1\r\nplayerx=1\r\nplayery=1\r\nplayerr=0\r\n"
                "timeleft=0\r\nmcount=0\r\nbcount=0\r\n";
        for (int i = 0; i < level; ++i) text += "score" + std::to_string(i) + "=" + std::to_string(totals[s][i]) + "\r\n";
        text += "eof\r\n";
        harness::writeTextFile("Saves/Zapis " + std::to_string(s + 1) + ".sav", text);
    }
    click(game.continueButton);
    harness::runFrames(2);
    ASSERT_EQ(saveList.count, 4);
    shoot("continue");
}

TEST_F(Screenshot, CampaignPlayAndItsCards) {
    click(game.newgameButton);
    harness::runFrames(60);
    shoot("game_title_card");
    harness::runFrames(kTitleCardFrames);
    takeAStep();
    shoot("game_campaign");

    click(game.pauseButton);
    harness::runFrames(10);
    shoot("game_transition");
    harness::runFrames(15);
    shoot("overlay_level_pause");
    click(game.overlayCornerButton);
    harness::runFrames(2);

    GameMap& map = *game.activeMap;
    map.finished = true;
    map.drowned = true;
    harness::runFrames(25);
    shoot("overlay_level_water_failure");

    click(game.finishedButtons[0]);  // restart
    harness::runFrames(kTitleCardFrames + 2);
    takeAStep();
    game.timerStartFrame = game.framesInScene - 60 * game.activeMap->timeLimit;
    harness::runFrames(25);
    ASSERT_TRUE(game.activeMap->finished);
    shoot("overlay_level_failure");

    click(game.finishedButtons[0]);
    harness::runFrames(kTitleCardFrames + 2);
    takeAStep();
    winLevel();
    shoot("overlay_level_finished");
}

TEST_F(Screenshot, KeyHelpCardAndAZoomedLevel) {
    click(game.newgameButton);
    harness::runFrames(kTitleCardFrames + 2);
    takeAStep();
    harness::pressKey(SDLK_PLUS);
    harness::pressKey(SDLK_PLUS);
    harness::runFrames(2);
    ASSERT_GT(game.zoom, 1);
    shoot("game_zoomed");

    harness::pressKey(SDLK_F1);
    harness::runFrames(25);
    ASSERT_TRUE(game.helpCardOpen);
    shoot("key_help_card");
}

// The focus ring on a menu, and the key help card with the gamepad column that a connected
// controller (SDL's virtual one here) adds.
TEST_F(Screenshot, FocusRingAndTheHelpCardWithAGamepad) {
    harness::pressKey(SDLK_DOWN);
    harness::runFrames(2);
    ASSERT_EQ(app->focus.button, &game.newgameButton);
    shoot("main_menu_focus");

    const int pad = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(pad, 0) << SDL_GetError();
    harness::runFrames(1);
    harness::pressKey(SDLK_F1);
    harness::runFrames(2);
    ASSERT_TRUE(game.helpCardOpen);
    shoot("key_help_card_gamepad");
    SDL_JoystickDetachVirtual(pad);
}

TEST_F(Screenshot, DifficultyUp) {
    startCampaign();
    // The last level of difficulty level 1, so the next one is harder.
    int last = 0;
    while (last + 1 < mapLibrary.count && mapLibrary.maps[last + 1].difficultyLevel == 1) ++last;
    ASSERT_LT(last + 1, mapLibrary.count);
    mapLibrary.currentIndex = last;
    game.framesInScene = -1;
    harness::runFrames(kTitleCardFrames + 2);
    takeAStep();
    winLevel();
    click(game.finishedButtons[2]);
    harness::runFrames(2);
    ASSERT_EQ(game.currentScene, DifficultyUp);
    shoot("difficulty_up");
}

TEST_F(Screenshot, TrainingCards) {
    click(game.trainingButton);
    harness::runFrames(2);
    click(game.trainingMapSlots[1]);
    harness::runFrames(kTitleCardFrames + 2);
    ASSERT_EQ(game.currentScene, Game);
    takeAStep();
    shoot("game_training");
    click(game.pauseButton);
    harness::runFrames(25);
    shoot("overlay_training_pause");
    click(game.overlayCornerButton);
    harness::runFrames(2);
    winLevel();
    shoot("overlay_training_finished");
}

TEST_F(Screenshot, UserMapCardsAndEditor) {
    click(game.usermapsButton);
    harness::runFrames(2);
    clickCardAction(1, 2);  // play
    harness::runFrames(2);
    ASSERT_EQ(game.currentScene, Game);
    takeAStep();
    shoot("game_user_map");
    harness::pressKey(SDLK_k);   // the dead squares marked, then hidden again
    harness::runFrames(2);
    shoot("game_deadlock_marks");
    harness::pressKey(SDLK_k);
    harness::runFrames(2);
    click(game.pauseButton);
    harness::runFrames(25);
    shoot("overlay_custom_pause");
    click(game.overlayCornerButton);
    harness::runFrames(2);
    click(game.cornerButton);  // back after a step: the save prompt
    harness::runFrames(2);
    shoot("overlay_custom_exit_save");
    click(game.finishedButtons[2]);  // leave without saving
    harness::runFrames(2);

    click(game.usermapsButton);
    harness::runFrames(2);
    clickCardAction(1, 2);
    harness::runFrames(2);
    takeAStep();
    winLevel();
    shoot("overlay_custom_finished");

    click(game.finishedButtons[2]);  // to the editor
    harness::runFrames(3);
    ASSERT_EQ(game.currentScene, Editor);
    harness::setMouse(game.editorActionButtons[4].x, game.editorActionButtons[4].y);
    harness::runFrames(2);
    shoot("editor");
}

TEST_F(Screenshot, EditorOnTheTemplateWithAMessage) {
    click(game.usermapsButton);
    harness::runFrames(2);
    click(game.userMapSlots[0]);  // "Nowa mapa"
    harness::runFrames(3);
    ASSERT_EQ(game.currentScene, Editor);
    click(game.editorTileButtons[1]);
    harness::setMouse(620, 340, true);
    harness::runFrames(2);
    harness::setMouse(game.editorActionButtons[1].x, game.editorActionButtons[1].y);
    harness::runFrames(2);
    shoot("editor_template");
}

TEST_F(Screenshot, EditorAsksBeforeLosingEdits) {
    click(game.usermapsButton);
    harness::runFrames(2);
    clickCardAction(1, 0);  // edit
    harness::runFrames(1);
    ASSERT_EQ(game.currentScene, Editor);
    click(game.editorTileButtons[4]);   // water
    harness::setMouse(640, 300, true);
    harness::runFrames(2);
    harness::setMouse(0, 0);
    harness::runFrames(1);
    click(game.cornerButton);
    harness::setMouse(game.finishedButtons[1].x, app->height / 2 + 64);   // over "Nie zapisuj"
    harness::runFrames(3);
    ASSERT_EQ(game.currentScene, Editor);
    shoot("editor_leave_prompt");
}

TEST_F(Screenshot, UserMapsRefuseALevelTooLargeForTheEditor) {
    // 40 x 25: walls round floor, a start, a box and a target.
    std::string text = "name=Duża\r\nwidth=40\r\nheight=25\r\ntcount=1\r\nbcount=1\r\ndifficulty=1\r\n"
                       "difficultylevel=1\r\ntimelimit=60\r\nmapstart\r\n";
    for (int y = 0; y < 25; ++y) {
        std::string row = y == 0 || y == 24 ? std::string(40, '#') : "#" + std::string(38, ' ') + "#";
        if (y == 1) row.replace(1, 3, "PBT");
        text += row + "\r\n";
    }
    harness::writeTextFile("UserMaps/aaa_duza.map", text + "mapend\r\neof\r\n");
    click(game.usermapsButton);
    harness::runFrames(2);
    ASSERT_EQ(mapLibrary.maps[1].filePath, "UserMaps/aaa_duza.map");
    clickCardAction(1, 0);  // edit
    ASSERT_EQ(game.currentScene, UserMaps);
    harness::runFrames(2);
    shoot("user_maps_too_large");
}

}  // namespace
