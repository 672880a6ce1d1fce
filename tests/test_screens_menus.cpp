// The main menu, training selection and the difficulty-up screen, driven frame by frame
// through the harness: button effects on the process-wide state, the new save's name, the
// random training pick, and where the pictures land.
#include "app/game_state.h"
#include "maps/map_library.h"
#include "screens/training_pick.h"
#include "tests/harness.h"
#include "tests/screens_support.h"
#include "ui/draw.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace screenstest;

namespace {

class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        harness::enterTempWorkDir();
        app = &harness::start();
    }
    AppContext* app = nullptr;
};

// Pixel checks: no picture but the test's own stand-ins is drawn.
class MenusPixels : public ::testing::Test {
protected:
    void SetUp() override {
        harness::enterTempWorkDir();
        useFontOnlyAssets();
        app = &harness::start();
    }
    AppContext* app = nullptr;
};

// Makes the next frame a first frame of `scene`, as when it is entered.
void enter(int32_t scene) {
    game.currentScene = scene;
    game.framesInScene = 0;
}

void click(const Button& button) { harness::clickAt(button.x, button.y); }

// ---------------------------------------------------------------------------------------------
// Main menu

TEST_F(Menus, MainMenuButtonsSwitchScreens) {
    struct Case {
        Button* button;
        int32_t scene;
    };
    const Case cases[] = {{&game.trainingButton, Training},
                          {&game.continueButton, Continue},
                          {&game.usermapsButton, UserMaps},
                          {&game.collectionsButton, Collections}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        enter(MainMenu);
        harness::runFrames(1);
        click(*c.button);
        EXPECT_EQ(game.currentScene, c.scene);
    }
    // "Kolekcje" is the fifth of the column, under "Moje mapy", at the start size.
    EXPECT_EQ(game.collectionsButton.x, 640);
    EXPECT_EQ(game.collectionsButton.y, 624);
    EXPECT_EQ(game.collectionsButton.x, game.usermapsButton.x);
    EXPECT_EQ(game.collectionsButton.y - game.usermapsButton.y, 48);
}

TEST_F(Menus, NewGameStartsTheCampaignUnderAFreeSaveName) {
    harness::writeTextFile("Maps/b.map", smallMap("second", 1, 1));
    harness::writeTextFile("Maps/a.map", smallMap("first", 0, 1));
    struct Case {
        const char* what;
        std::vector<std::string> saves;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"empty Saves", {}, "Zapis 1"},
        {"one campaign saved", {"Zapis 1"}, "Zapis 2"},
        {"the stored user-map game counts", {"Zapis 1", "ZZ-EDITOR-"}, "Zapis 3"},
        {"count + 1 taken after a removal: the next free number", {"Zapis 1", "Zapis 3"}, "Zapis 4"},
        {"several taken in a row", {"Zapis 3", "Zapis 4", "Zapis 5"}, "Zapis 6"},
        {"listing order does not matter", {"Zapis 10", "Zapis 2"}, "Zapis 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("Saves");
        fs::create_directory("Saves");
        for (const std::string& name : c.saves) harness::writeTextFile("Saves/" + name + ".sav", saveText(name, 1, {10}));
        game.gameMode = 2;
        game.activeSaveIndex = 4;
        mapLibrary.currentIndex = 7;
        enter(MainMenu);
        harness::runFrames(1);
        click(game.newgameButton);

        EXPECT_EQ(game.currentScene, Game);
        EXPECT_EQ(game.currentSaveName, c.expected);
        EXPECT_EQ(game.gameMode, Campaign);
        EXPECT_EQ(game.activeSaveIndex, -1);
        EXPECT_EQ(mapLibrary.currentIndex, 0);
        ASSERT_EQ(mapLibrary.count, 2);
        EXPECT_EQ(mapLibrary.maps[0].name, "first");
        // Naming never writes or removes a save.
        EXPECT_EQ(std::distance(fs::directory_iterator("Saves"), fs::directory_iterator()),
                  static_cast<long>(c.saves.size()));
    }

    // "Maps" is read again on every new game.
    harness::writeTextFile("Maps/c.map", smallMap("third", 2, 2));
    enter(MainMenu);
    harness::runFrames(1);
    click(game.newgameButton);
    EXPECT_EQ(mapLibrary.count, 3);
}

TEST_F(MenusPixels, MainMenuLogoIsCentredOnAQuarterOfTheHeight) {
    const SDL_Color colour = {1, 254, 3, 255};
    game.logo = solidTexture(app->renderer, 31, 21, colour);
    harness::runFrames(1);
    EXPECT_EQ(boundsOf(colour, *app), centredRect(640, 180, 31, 21, 2));
    // The integer halves of an odd window width.
    harness::resizeWindow(1601, 901);
    harness::runFrames(1);
    EXPECT_EQ(boundsOf(colour, *app), centredRect(800, 225, 31, 21, 2));
}

// ---------------------------------------------------------------------------------------------
// Training

TEST(TrainingPick, PicksAmongTheOtherMapsOfTheLevel) {
    mapLibrary.maps.assign(5, GameMap());
    const int levels[5] = {1, 2, 1, 1, 3};
    for (int i = 0; i < 5; ++i) mapLibrary.maps[size_t(i)].difficultyLevel = levels[i];
    mapLibrary.count = 5;
    std::srand(11);

    struct Case {
        int32_t level;
        int32_t last;
        std::set<int32_t> expected;
    };
    const Case cases[] = {
        {1, 2, {0, 3}},         // never the last pick while another exists
        {1, -1, {0, 2, 3}},     // no pick yet: all of them
        {1, 4, {0, 2, 3}},      // the last pick was of another level
        {3, 4, {4}},            // the only map of its level is picked again
        {2, -1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", last " << c.last);
        mapLibrary.lastRandomIndex = c.last;
        std::set<int32_t> seen;
        for (int n = 0; n < 300; ++n) seen.insert(pickTrainingMap(c.level));
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(mapLibrary.lastRandomIndex, c.last);   // the caller stores the pick
    }

    // No map of the level, or no map at all: nothing to pick.
    mapLibrary.lastRandomIndex = 0;
    EXPECT_EQ(pickTrainingMap(4), -1);
    EXPECT_EQ(pickTrainingMap(0), -1);
    mapLibrary.maps.clear();
    mapLibrary.count = 0;
    EXPECT_EQ(pickTrainingMap(1), -1);
}

TEST_F(Menus, TrainingAlternatesBetweenTwoMapsOfALevel) {
    harness::writeTextFile("Maps/a.map", smallMap("a", 0, 1));
    harness::writeTextFile("Maps/b.map", smallMap("b", 1, 2));
    harness::writeTextFile("Maps/c.map", smallMap("c", 2, 1));
    game.activeSaveIndex = 3;
    enter(Training);
    harness::runFrames(1);
    EXPECT_EQ(game.gameMode, Campaign);
    EXPECT_EQ(game.cornerButton.y, 48);

    std::vector<int32_t> picks;
    for (int n = 0; n < 8; ++n) {
        enter(Training);
        harness::runFrames(1);
        EXPECT_EQ(game.gameMode, Campaign);
        click(game.trainingMapSlots[0]);
        ASSERT_EQ(game.currentScene, Game);
        EXPECT_EQ(game.gameMode, 1);
        EXPECT_EQ(game.activeSaveIndex, -1);
        EXPECT_EQ(mapLibrary.currentIndex, mapLibrary.lastRandomIndex);
        picks.push_back(mapLibrary.currentIndex);
    }
    for (size_t n = 0; n < picks.size(); ++n) {
        EXPECT_TRUE(picks[n] == 0 || picks[n] == 2) << picks[n];
        if (n > 0) {
            EXPECT_NE(picks[n], picks[n - 1]);
        }
    }

    // Another difficulty level picks among its own maps.
    enter(Training);
    harness::runFrames(1);
    click(game.trainingMapSlots[1]);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.gameMode, 2);
    EXPECT_EQ(mapLibrary.currentIndex, 1);
}

TEST_F(Menus, TrainingWithOneMapOfALevelRepeatsItAndWithNoneStays) {
    harness::writeTextFile("Maps/a.map", smallMap("a", 0, 1));
    harness::writeTextFile("Maps/b.map", smallMap("b", 1, 3));

    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        enter(Training);
        harness::runFrames(1);
        click(game.trainingMapSlots[2]);
        EXPECT_EQ(game.currentScene, Game);
        EXPECT_EQ(game.gameMode, 3);
        EXPECT_EQ(mapLibrary.currentIndex, 1);
        EXPECT_EQ(mapLibrary.lastRandomIndex, 1);
    }

    // No map of difficulty level 2: the click changes nothing and the screen stays.
    enter(Training);
    harness::runFrames(1);
    game.activeSaveIndex = 5;
    click(game.trainingMapSlots[1]);
    harness::runFrames(2);
    EXPECT_EQ(game.currentScene, Training);
    EXPECT_EQ(game.gameMode, Campaign);
    EXPECT_EQ(game.activeSaveIndex, 5);
    EXPECT_EQ(mapLibrary.currentIndex, 1);
    EXPECT_EQ(mapLibrary.lastRandomIndex, 1);

    // An empty "Maps" the same.
    fs::remove("Maps/a.map");
    fs::remove("Maps/b.map");
    click(game.trainingMapSlots[0]);
    EXPECT_EQ(game.currentScene, Training);
    EXPECT_EQ(mapLibrary.count, 0);

    click(game.cornerButton);
    EXPECT_EQ(game.currentScene, MainMenu);
}

TEST_F(MenusPixels, TrainingPicturesFollowTheWindow) {
    const SDL_Color logo = {1, 254, 3, 255}, back = {2, 253, 4, 255}, banner = {3, 252, 5, 255};
    const SDL_Color images[3] = {{4, 251, 6, 255}, {5, 250, 7, 255}, {6, 249, 8, 255}};
    game.logo = solidTexture(app->renderer, 31, 21, logo);
    game.backOverlay = solidTexture(app->renderer, 15, 13, back);
    game.difficultyBanner = solidTexture(app->renderer, 101, 11, banner);
    for (int k = 1; k <= 3; ++k) game.difficultyImages[k] = solidTexture(app->renderer, 25 + k, 19 + k, images[k - 1]);
    enter(Training);

    struct Size {
        int w, h, cx, cy;   // window, and R(W * 0.5), R(H * 0.7)
    };
    for (const Size& s : {Size{1280, 720, 640, 504}, Size{1601, 901, 801, 631}}) {
        SCOPED_TRACE(s.w);
        harness::resizeWindow(s.w, s.h);
        harness::runFrames(1);
        EXPECT_EQ(boundsOf(logo, *app), centredRect(s.w / 2, s.h / 4, 31, 21, 2));
        EXPECT_EQ(boundsOf(back, *app), centredRect(48, 48, 15, 13, 1));
        EXPECT_EQ(boundsOf(banner, *app), centredRect(s.cx - 256, s.cy - 140, 101, 11, 2));
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(boundsOf(images[k - 1], *app), centredRect(s.cx - 256 + 256 * (k - 1), s.cy, 25 + k, 19 + k, 1));
            EXPECT_EQ(game.trainingMapSlots[k - 1].x, s.cx - 256 + 256 * (k - 1));
            EXPECT_EQ(game.trainingMapSlots[k - 1].y, s.cy);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Difficulty-up

TEST_F(MenusPixels, DifficultyUpPlacesEveryPictureAndMovesTheButton) {
    harness::writeTextFile("Maps/a.map", smallMap("a", 0, 1));
    harness::writeTextFile("Maps/b.map", smallMap("b", 1, 3));
    loadMapLibrary("Maps");
    mapLibrary.currentIndex = 1;

    const SDL_Color header = {1, 254, 3, 255}, arrow = {2, 253, 4, 255}, plate = {3, 252, 5, 255};
    const SDL_Color images[3] = {{4, 251, 6, 255}, {5, 250, 7, 255}, {6, 249, 8, 255}};
    game.congratulationsHeader = solidTexture(app->renderer, 121, 17, header);
    game.congratulationsArrow = solidTexture(app->renderer, 45, 23, arrow);
    game.congratulationsButton = solidTexture(app->renderer, 77, 29, plate);
    for (int k = 1; k <= 3; ++k) game.difficultyImages[k] = solidTexture(app->renderer, 61 + k, 41 + k, images[k - 1]);
    // Sizes from the pictures when they exist, else a stand-in hit area.
    giveSize(game.finishedButtons[1], 20, 10);
    enter(DifficultyUp);

    struct Size {
        int w, h, y15, y50, y85;   // window, and R(H * 0.15), R(H * 0.5), R(H * 0.85)
    };
    for (const Size& s : {Size{1280, 720, 108, 360, 612}, Size{1921, 1081, 162, 541, 919}}) {
        SCOPED_TRACE(s.w);
        harness::resizeWindow(s.w, s.h);
        harness::runFrames(1);
        const int cx = s.w / 2;
        EXPECT_EQ(boundsOf(header, *app), centredRect(cx, s.y15, 121, 17, 2));
        EXPECT_EQ(boundsOf(arrow, *app), centredRect(cx, s.y50, 45, 23, 1));
        // The plate lies under the button, which has no picture here.
        ASSERT_EQ(game.finishedButtons[1].textures[Idle], nullptr);
        EXPECT_EQ(boundsOf(plate, *app), centredRect(cx, s.y85, 77, 29, 1));
        // The won level's picture on the left, the coming level's on the right, none for 2.
        EXPECT_EQ(boundsOf(images[0], *app), centredRect(cx - 192, s.y50, 62, 42, 1));
        EXPECT_EQ(boundsOf(images[2], *app), centredRect(cx + 192, s.y50, 64, 44, 1));
        EXPECT_EQ(boundsOf(images[1], *app).w, 0);
        EXPECT_EQ(game.finishedButtons[1].x, windowFraction(s.w, 0.5f));
        EXPECT_EQ(game.finishedButtons[1].y, s.y85);
        EXPECT_EQ(game.finishedButtons[0].y, s.y50 + 196);
    }

    click(game.finishedButtons[1]);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.finishedButtons[1].y, game.finishedButtons[0].y);
    EXPECT_EQ(game.finishedButtons[1].y, game.finishedButtons[2].y);
}

TEST_F(Menus, DifficultyUpWithoutAPictureDrawsNothingForIt) {
    harness::writeTextFile("Maps/a.map", smallMap("a", 0, 2));
    loadMapLibrary("Maps");
    // A current index with nothing before it, then one past the library's end.
    for (int32_t index : {0, 1, 5, -1}) {
        SCOPED_TRACE(index);
        mapLibrary.currentIndex = index;
        enter(DifficultyUp);
        harness::runFrames(2);
        EXPECT_EQ(game.currentScene, DifficultyUp);
    }
}

}  // namespace
