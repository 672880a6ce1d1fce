// The user maps browser: pages, the "Nowa mapa" card, previews, the four card actions with
// their files on disk, and the one-time resume of a stored user-map game.
#include "app/game_state.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "maps/save_list.h"
#include "screens/map_preview.h"
#include "tests/harness.h"
#include "tests/screens_support.h"
#include "tests/test_editor_fixture.h"
#include "ui/message_line.h"
#include "ui/draw.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace screenstest;

namespace {

void enter(int32_t scene) {
    game.currentScene = scene;
    game.framesInScene = 0;
}

class Browser : public ::testing::Test {
protected:
    void SetUp() override {
        harness::enterTempWorkDir();
        if (fontOnly()) useFontOnlyAssets();
        app = &harness::start();
        // Hit areas for the cards and actions when their pictures are missing: the actions,
        // 48 px off the card's centre, must lie on the card.
        for (Button& card : game.userMapSlots) giveSize(card, 32, 32);
        for (Button& action : game.userMapActions) giveSize(action, 32, 32);
        harness::writeTextFile("UserMaps/0template.map", smallMap("template", 0, 1));
    }
    virtual bool fontOnly() const { return false; }
    AppContext* app = nullptr;

    // Adds user levels a.map, b.map, ... (order key 1, listed after the template).
    void addLevels(int n) {
        for (int i = 0; i < n; ++i) {
            const std::string name(1, char('a' + i));
            harness::writeTextFile("UserMaps/" + name + ".map", smallMap(name, 1, 1));
        }
    }

    // Rests the pointer on the card of slot s, then clicks action k.
    void clickAction(int s, int k) {
        const Button& card = game.userMapSlots[s];
        harness::setMouse(card.x, card.y);
        harness::runFrames(2);
        const Button action = game.userMapActions[k];
        ASSERT_EQ(action.x, card.x + (k % 2 == 0 ? -48 : 48));
        harness::clickAt(action.x, action.y);
    }

    void clickButton(const Button& button) { harness::clickAt(button.x, button.y); }
};

class BrowserPixels : public Browser {
protected:
    bool fontOnly() const override { return true; }
};

int32_t slotStates() {
    return game.userMapSlots[0].state * 100 + game.userMapSlots[1].state * 10 + game.userMapSlots[2].state;
}

TEST_F(Browser, FirstFrameReadsTheUserMaps) {
    addLevels(2);
    mapLibrary.currentIndex = 5;
    game.gameMode = Campaign;
    game.fromEditor = true;
    enter(UserMaps);
    harness::runFrames(1);
    EXPECT_EQ(mapLibrary.count, 3);
    EXPECT_EQ(mapLibrary.maps[0].name, "template");
    EXPECT_EQ(mapLibrary.currentIndex, -1);
    EXPECT_EQ(game.gameMode, UserMap);
    EXPECT_FALSE(game.fromEditor);
    EXPECT_EQ(game.cornerButton.y, 48);
    EXPECT_EQ(game.currentScene, UserMaps);

    clickButton(game.cornerButton);
    EXPECT_EQ(game.currentScene, MainMenu);
}

TEST_F(Browser, PagesWrapBothWays) {
    struct Step {
        const Button* button;   // nullptr: just look
        int32_t page;
        int32_t states;         // slot states 0/3 as digits
    };
    struct Case {
        const char* what;
        int levels;             // user levels besides the template
        int32_t lastPage;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"the template alone", 0, 0,
         {{nullptr, 0, 33}, {&game.nextMapButton, 0, 33}, {&game.prevMapButton, 0, 33}}},
        {"four levels on two pages", 3, 1,
         {{nullptr, 0, 0}, {&game.nextMapButton, 1, 33}, {&game.nextMapButton, 0, 0},
          {&game.prevMapButton, 1, 33}, {&game.prevMapButton, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("UserMaps");
        harness::writeTextFile("UserMaps/0template.map", smallMap("template", 0, 1));
        addLevels(c.levels);
        game.userMapsPage = 0;
        enter(UserMaps);
        harness::runFrames(1);
        EXPECT_EQ(game.userMapsLastPage, c.lastPage);
        int n = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(n++);
            if (step.button != nullptr) clickButton(*step.button);
            harness::setMouse(0, app->height - 1);
            harness::runFrames(1);
            EXPECT_EQ(game.userMapsPage, step.page);
            EXPECT_EQ(slotStates() % 100, step.states) << "slot 0 state " << game.userMapSlots[0].state;
            EXPECT_NE(game.userMapSlots[0].state, Disabled);
        }
    }
}

TEST_F(Browser, AnEmptyLibraryShowsThreeEmptySlots) {
    fs::remove("UserMaps/0template.map");
    game.userMapsPage = 0;
    enter(UserMaps);
    harness::runFrames(1);
    EXPECT_EQ(game.userMapsLastPage, 0);
    EXPECT_EQ(slotStates(), 333);
    clickButton(game.nextMapButton);
    EXPECT_EQ(game.userMapsPage, 0);
    clickButton(game.prevMapButton);
    EXPECT_EQ(game.userMapsPage, 0);
}

TEST_F(Browser, NewMapCardOpensTheEditorOnTheTemplate) {
    addLevels(1);
    enter(UserMaps);
    harness::runFrames(1);
    game.activeSaveIndex = 3;
    clickButton(game.userMapSlots[0]);
    EXPECT_EQ(game.currentScene, Editor);
    EXPECT_EQ(mapLibrary.currentIndex, 0);
    EXPECT_EQ(game.gameMode, UserMap);
    EXPECT_EQ(game.activeSaveIndex, -1);
    EXPECT_TRUE(game.fromEditor);
}

// A level of the given size: floor with a start, a box and a target in the first row.
std::vector<std::string> openLevel(int width, int height) {
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), ' '));
    rows[0].replace(0, 3, "PBT");
    return rows;
}

// The editor shows at most 30 x 20 cells: a larger level, the template or any other, is not
// opened (so it can never be saved cut); the message line says why and the file stays.
TEST_F(Browser, ALevelLargerThanTheEditorShowsIsNotOpened) {
    struct Case {
        int width, height;
        bool asTemplate;
        bool opens;
    };
    const Case cases[] = {
        {31, 5, false, false}, {5, 21, false, false}, {40, 25, true, false},
        {30, 20, false, true}, {30, 20, true, true},
    };
    const std::string message = "Mapa za duża dla edytora (najwyżej 30 x 20).";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.asTemplate ? " template" : ""));
        for (const auto& entry : fs::directory_iterator("UserMaps")) fs::remove(entry.path());
        const std::string path = c.asTemplate ? "UserMaps/0template.map" : "UserMaps/a.map";
        const std::string text = mapText("big", c.asTemplate ? 0 : 1, 1, openLevel(c.width, c.height));
        harness::writeTextFile(path, text);
        if (!c.asTemplate) harness::writeTextFile("UserMaps/0template.map", smallMap("template", 0, 1));
        enter(UserMaps);
        harness::setMouse(0, 0);
        harness::runFrames(1);
        if (c.asTemplate) clickButton(game.userMapSlots[0]);
        else clickAction(1, 0);

        if (c.opens) {
            EXPECT_EQ(game.currentScene, Editor);
            EXPECT_EQ(game.browserMessage, " ");
            continue;
        }
        EXPECT_EQ(game.currentScene, UserMaps);
        EXPECT_EQ(game.browserMessage, message);
        EXPECT_TRUE(editor_test::textDrawnAt(*app, message, {255, 0, 0, 255}, 32, app->height - 64, false, false));
        EXPECT_EQ(harness::readTextFile(path), text);
        // Visible on 299 frames, as the editor's messages, then gone.
        const int shown = kMessageFrames - game.browserMessageTimer;
        harness::setMouse(0, 0);
        harness::runFrames(kMessageFrames - 1 - shown);
        EXPECT_EQ(game.browserMessage, message);
        harness::runFrames(1);
        EXPECT_EQ(game.browserMessage, " ");
        EXPECT_EQ(game.currentScene, UserMaps);
    }

    // The message goes with the visit: leaving at once and coming back shows none.
    harness::writeTextFile("UserMaps/a.map", mapText("big", 1, 1, openLevel(31, 5)));
    enter(UserMaps);
    harness::runFrames(1);
    clickAction(1, 0);
    ASSERT_EQ(game.browserMessage, message);
    clickButton(game.cornerButton);
    ASSERT_EQ(game.currentScene, MainMenu);
    enter(UserMaps);
    harness::runFrames(1);
    EXPECT_EQ(game.browserMessage, " ");
}

TEST_F(Browser, TheTemplateCardHasNoActions) {
    addLevels(1);
    enter(UserMaps);
    harness::runFrames(1);
    const Button& card = game.userMapSlots[0];
    harness::setMouse(card.x, card.y);
    harness::runFrames(3);
    EXPECT_EQ(card.state, Hover);
    // The actions are never placed on the template's card.
    for (const Button& action : game.userMapActions) EXPECT_NE(action.x, card.x - 48);
}

TEST_F(Browser, EditAndPlayActions) {
    addLevels(2);
    enter(UserMaps);
    harness::runFrames(1);
    game.activeSaveIndex = 3;
    clickAction(2, 0);
    EXPECT_EQ(game.currentScene, Editor);
    EXPECT_EQ(mapLibrary.currentIndex, 2);
    EXPECT_EQ(game.gameMode, UserMap);
    EXPECT_EQ(game.activeSaveIndex, -1);
    EXPECT_TRUE(game.fromEditor);

    enter(UserMaps);
    harness::runFrames(1);
    game.activeSaveIndex = 3;
    clickAction(1, 2);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(mapLibrary.currentIndex, 1);
    EXPECT_EQ(game.gameMode, UserMap);
    EXPECT_EQ(game.activeSaveIndex, -1);
    EXPECT_FALSE(game.fromEditor);
}

TEST_F(Browser, DeleteMovesTheLevelIntoDeletedUserMaps) {
    addLevels(2);
    enter(UserMaps);
    harness::runFrames(1);
    const std::string content = harness::readTextFile("UserMaps/a.map");
    ASSERT_FALSE(fs::exists("DeletedUserMaps"));

    clickAction(1, 1);   // slot 1 shows a.map
    EXPECT_FALSE(fs::exists("UserMaps/a.map"));
    EXPECT_EQ(harness::readTextFile("DeletedUserMaps/a.map"), content);
    EXPECT_EQ(game.framesInScene, 0);   // the next frame reads the library again
    harness::runFrames(1);
    ASSERT_EQ(mapLibrary.count, 2);
    EXPECT_EQ(mapLibrary.maps[1].name, "b");
    EXPECT_EQ(game.currentScene, UserMaps);

    // A file of the same name already there is replaced.
    harness::writeTextFile("DeletedUserMaps/b.map", "old");
    const std::string bContent = harness::readTextFile("UserMaps/b.map");
    clickAction(1, 1);
    EXPECT_EQ(harness::readTextFile("DeletedUserMaps/b.map"), bContent);
    harness::runFrames(1);
    EXPECT_EQ(mapLibrary.count, 1);
}

// Installed, the player's directories are absolute paths elsewhere: the delete goes into
// the player's deleted-maps directory, not into a name glued together from the level's path.
TEST_F(Browser, DeleteIntoTheDeletedMapsDirectoryOfAnInstalledGame) {
    const std::string player = fs::current_path().string() + "/home/varkel";
    gameDirectories.installed = true;
    gameDirectories.userMaps = player + "/UserMaps";
    gameDirectories.deletedUserMaps = player + "/DeletedUserMaps";
    fs::create_directories(player);
    fs::rename("UserMaps", gameDirectories.userMaps);   // with the fixture's template
    harness::writeTextFile(gameDirectories.userMaps + "/a.map", smallMap("a", 1, 1));
    const std::string content = harness::readTextFile(gameDirectories.userMaps + "/a.map");
    enter(UserMaps);
    harness::runFrames(1);
    ASSERT_EQ(mapLibrary.count, 2);

    clickAction(1, 1);
    EXPECT_FALSE(fs::exists(gameDirectories.userMaps + "/a.map"));
    EXPECT_EQ(harness::readTextFile(player + "/DeletedUserMaps/a.map"), content);
    // Nothing beside the working directory's levels.
    EXPECT_FALSE(fs::exists("DeletedUserMaps"));
    EXPECT_FALSE(fs::exists("Deleted"));
}

// Installed, a template removed while the game runs is back when the browser opens, first in
// the library where "Nowa mapa" expects it.
TEST_F(Browser, AnInstalledGameGivesTheMissingTemplateBack) {
    const std::string root = fs::current_path().string();
    gameDirectories.installed = true;
    gameDirectories.shippedUserMaps = root + "/data/UserMaps";
    gameDirectories.userMaps = root + "/home/varkel/UserMaps";
    fs::create_directories(root + "/data");
    fs::create_directories(root + "/home/varkel");
    fs::rename("UserMaps", gameDirectories.shippedUserMaps);   // holds the fixture's template
    fs::create_directories(gameDirectories.userMaps);
    harness::writeTextFile(gameDirectories.userMaps + "/a.map", smallMap("a", 1, 1));

    enter(UserMaps);
    harness::runFrames(1);
    ASSERT_EQ(mapLibrary.count, 2);
    EXPECT_EQ(mapLibrary.maps[0].name, "template");
    EXPECT_EQ(mapLibrary.maps[0].orderKey, 0);
    EXPECT_EQ(harness::readTextFile(gameDirectories.userMaps + "/0template.map"),
              harness::readTextFile(gameDirectories.shippedUserMaps + "/0template.map"));

    // A portable game keeps its levels as they are.
    fs::remove(gameDirectories.userMaps + "/0template.map");
    gameDirectories.installed = false;
    enter(UserMaps);
    harness::runFrames(1);
    ASSERT_EQ(mapLibrary.count, 1);
    EXPECT_EQ(mapLibrary.maps[0].name, "a");
}

TEST_F(Browser, AFailedDeleteChangesNothing) {
    addLevels(2);
    struct Case {
        const char* what;
        void (*breakIt)();
    };
    const Case cases[] = {
        {"the level's file is gone", [] { fs::remove("UserMaps/a.map"); }},
        {"DeletedUserMaps is a file", [] { harness::writeTextFile("DeletedUserMaps", "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(UserMaps);
        harness::runFrames(1);
        const Button& card = game.userMapSlots[1];
        harness::setMouse(card.x, card.y);
        harness::runFrames(2);
        c.breakIt();
        const int32_t count = mapLibrary.count;
        const Button action = game.userMapActions[1];
        harness::clickAt(action.x, action.y);
        harness::runFrames(1);
        EXPECT_NE(game.framesInScene, 0);
        EXPECT_EQ(mapLibrary.count, count);   // not re-read
        EXPECT_EQ(game.currentScene, UserMaps);
        EXPECT_TRUE(fs::exists("UserMaps/b.map"));
        EXPECT_FALSE(fs::is_directory("DeletedUserMaps"));
    }
    EXPECT_EQ(harness::readTextFile("DeletedUserMaps"), "x");
}

TEST_F(Browser, CopyAddsALevelBesideTheOriginalUnderAFreeName) {
    addLevels(1);
    enter(UserMaps);
    harness::runFrames(1);
    const std::string content = harness::readTextFile("UserMaps/a.map");

    // The first number drawn is taken already: another one is drawn.
    std::srand(1234);
    const int first = std::rand() % 32768;
    const int second = std::rand() % 32768;
    ASSERT_NE(first, second);
    const std::string taken = "UserMaps/acopy" + std::to_string(first) + ".map";
    harness::writeTextFile(taken, smallMap("other", 1, 2));
    const std::string takenContent = harness::readTextFile(taken);

    const Button& card = game.userMapSlots[1];
    harness::setMouse(card.x, card.y);
    harness::runFrames(2);
    const Button action = game.userMapActions[3];
    std::srand(1234);
    harness::clickAt(action.x, action.y);

    const std::string copy = "UserMaps/acopy" + std::to_string(second) + ".map";
    EXPECT_EQ(harness::readTextFile(copy), content);
    EXPECT_EQ(harness::readTextFile(taken), takenContent);
    EXPECT_EQ(harness::readTextFile("UserMaps/a.map"), content);
    EXPECT_EQ(game.framesInScene, 0);
    harness::runFrames(1);
    ASSERT_EQ(mapLibrary.count, 4);
    // The copy keeps the source's order key and is listed by its name.
    EXPECT_EQ(mapLibrary.maps[1].filePath, "UserMaps/a.map");
    EXPECT_EQ(mapLibrary.maps[1].orderKey, mapLibrary.maps[2].orderKey);
}

TEST_F(Browser, AFailedCopyChangesNothing) {
    addLevels(1);
    enter(UserMaps);
    harness::runFrames(1);
    const Button& card = game.userMapSlots[1];
    harness::setMouse(card.x, card.y);
    harness::runFrames(2);
    fs::remove("UserMaps/a.map");
    const Button action = game.userMapActions[3];
    harness::clickAt(action.x, action.y);
    harness::runFrames(1);
    EXPECT_NE(game.framesInScene, 0);
    EXPECT_EQ(mapLibrary.count, 2);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator("UserMaps")) files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"0template.map"});
}

TEST_F(Browser, ResumesTheStoredUserMapGameOnce) {
    addLevels(2);
    harness::writeTextFile("Saves/Zapis 1.sav", saveText("Zapis 1", 1, {5}));
    harness::writeTextFile("Saves/ZZ-EDITOR-.sav", saveText("ZZ-EDITOR-", 2, {}));
    game.activeSaveIndex = -1;
    enter(UserMaps);
    harness::runFrames(1);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.framesInScene, 0);   // the game screen starts with its first frame
    EXPECT_EQ(game.activeSaveIndex, 1);
    EXPECT_EQ(mapLibrary.currentIndex, 2);
    EXPECT_EQ(game.gameMode, UserMap);
    EXPECT_FALSE(game.fromEditor);
    EXPECT_TRUE(fs::exists("Saves/Zapis 1.sav"));
    // The entry stays readable for the game screen's first frame, and the file stays until the
    // game has been entered.
    ASSERT_EQ(saveList.count, 2);
    EXPECT_EQ(saveList.entries[1].name, "ZZ-EDITOR-");
    EXPECT_TRUE(fs::exists("Saves/ZZ-EDITOR-.sav"));
    harness::runFrames(1);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_FALSE(fs::exists("Saves/ZZ-EDITOR-.sav"));

    enter(UserMaps);
    harness::runFrames(2);
    EXPECT_EQ(game.currentScene, UserMaps);
    EXPECT_EQ(mapLibrary.currentIndex, -1);
}

TEST_F(Browser, OnlyAnExactlyNamedLastEntryIsResumed) {
    addLevels(1);
    // Last entries whose names are not exactly "ZZ-EDITOR-" (compared byte for byte).
    for (const std::string name : {"zz-editor-", "ZZ-EDITOR", "ZZ-EDITOR-x"}) {
        SCOPED_TRACE(name);
        fs::remove_all("Saves");
        harness::writeTextFile("Saves/Zapis 1.sav", saveText("Zapis 1", 1, {5}));
        harness::writeTextFile("Saves/" + name + ".sav", saveText(name, 1, {}));
        enter(UserMaps);
        harness::runFrames(2);
        ASSERT_EQ(saveList.count, 2);
        EXPECT_EQ(saveList.entries[1].name, name);
        EXPECT_EQ(game.currentScene, UserMaps);
        EXPECT_TRUE(fs::exists("Saves/" + name + ".sav"));
    }
}

// ---------------------------------------------------------------------------------------------
// Previews

const std::vector<std::string> kTenByFive = {
    "##########",
    "#P B T W #",
    "#.D  BBT #",
    "# WW T  .#",
    "##########",
};

// The colour a preview gives a letter, or none.
bool previewColour(char letter, SDL_Color& colour) {
    switch (letter) {
        case '#':
        case 'W': colour = {255, 255, 255, 255}; return true;
        case 'B': colour = {0, 0, 255, 255}; return true;
        case 'P': colour = {255, 255, 0, 255}; return true;
        case 'T': colour = {255, 0, 0, 255}; return true;
        default: return false;
    }
}

// The preview drawn one point at a time.
void drawPreviewPointByPoint(SDL_Renderer* renderer, const GameMap& map, int centreX, int centreY) {
    for (int py = 0; py < 4 * map.height; ++py) {
        for (int px = 0; px < 4 * map.width; ++px) {
            SDL_Color c;
            if (!previewColour(map.rows[size_t(py / 4)][size_t(px / 4)], c)) continue;
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderDrawPoint(renderer, centreX - 2 * map.width + px, centreY - 2 * map.height + py);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    }
}

TEST_F(BrowserPixels, PreviewOfATenByFiveLevelIsCentredOnItsCard) {
    harness::writeTextFile("UserMaps/a.map", mapText("wide", 1, 1, kTenByFive));
    enter(UserMaps);
    harness::setMouse(0, app->height - 1);
    harness::runFrames(2);
    ASSERT_EQ(mapLibrary.count, 2);
    ASSERT_EQ(mapLibrary.maps[1].width, 10);

    // Slot 1 at (640, 504): a 40 x 20 image from (620, 494). Every pixel around the card is
    // the letter's colour or the black background.
    const std::vector<uint32_t> pixels = harness::readPixels();
    for (int y = 504 - 40; y < 504 + 40; ++y) {
        for (int x = 640 - 60; x < 640 + 60; ++x) {
            SDL_Color c = {0, 0, 0, 255};
            const int px = x - 620, py = y - 494;
            if (px >= 0 && px < 40 && py >= 0 && py < 20) previewColour(kTenByFive[size_t(py / 4)][size_t(px / 4)], c);
            ASSERT_EQ(pixels[size_t(y) * size_t(app->width) + size_t(x)] | 0xFF000000u, argb(c))
                << "at " << x << ", " << y;
        }
    }
    // The draw colour is black again for the next frame's clear.
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(app->renderer, &r, &g, &b, &a);
    EXPECT_EQ(argb({r, g, b, a}), 0xFF000000u);

    // With the pointer on the card the actions replace the preview.
    harness::setMouse(640, 504);
    harness::runFrames(2);
    EXPECT_EQ(boundsOf({255, 255, 0, 255}, *app).w, 0);
}

TEST_F(BrowserPixels, PreviewMatchesThePointByPointRule) {
    // Odd sizes and positions, every letter, a map on the window's edge.
    const std::vector<std::vector<std::string>> levels = {
        kTenByFive,
        {"P#BW.TD", "T B# W.", "  DDPPB"},
        {"W"},
    };
    const SDL_Point centres[] = {{640, 504}, {0, 3}, {1279, 719}, {333, 101}};
    for (const auto& rows : levels) {
        harness::writeTextFile("UserMaps/x.map", mapText("x", 1, 1, rows));
        GameMap map;
        map.width = int32_t(rows[0].size());
        map.height = int32_t(rows.size());
        map.rows = rows;
        for (const SDL_Point& centre : centres) {
            SCOPED_TRACE(testing::Message() << map.width << "x" << map.height << " at " << centre.x << ", " << centre.y);
            SDL_SetRenderDrawColor(app->renderer, 0, 0, 0, 255);
            SDL_RenderClear(app->renderer);
            drawPreviewPointByPoint(app->renderer, map, centre.x, centre.y);
            const std::vector<uint32_t> expected = harness::readPixels();
            SDL_RenderClear(app->renderer);
            drawMapPreview(app->renderer, map, centre.x, centre.y);
            EXPECT_TRUE(harness::readPixels() == expected);
        }
    }
}

}  // namespace
