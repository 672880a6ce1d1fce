// Every screen without the mouse: the focus placed on each screen's first button (or the one
// it prefers), moved in calling order by Tab, Shift+Tab and the arrows, pressed by Enter and
// Space, drawn as a ring around the focused button only, hidden by mouse movement and shown
// again by the next focus key; the browser's cards and their actions, the continue screen's
// floppies, the cards of a level, the editor's prompt, cursor, number keys and Space.
#include "tests/test_game_support.h"

#include "app/keys.h"
#include "maps/paths.h"
#include "maps/save_game.h"
#include "maps/save_list.h"

using namespace gametest;

namespace {

const std::vector<std::string> kRoom = {
    "#######",
    "#P B T#",
    "#######",
};
const std::vector<std::string> kWinnable = {"######", "#PBT #", "######"};

constexpr SDL_Color kRingAmber = {255, 196, 40, 255};

// Whether the ring is drawn around the button: its amber band lies 4 to 6 pixels outside the
// button's picture, on the left edge halfway down.
bool ringAround(const Button& button) {
    const int left = button.x - button.width * button.scale / 2;
    return sameColour(harness::pixelAt(left - 5, button.y), kRingAmber);
}

class Focus : public GameTest {
protected:
    void press(SDL_Keycode key, uint16_t mod = KMOD_NONE) {
        harness::pressKey(key, mod);
        harness::runFrames(1);
    }
    void openScene(int32_t scene) {
        game.currentScene = scene;
        game.framesInScene = 0;
        harness::runFrames(2);
    }
    const Button* focused() const { return app->focus.button; }
};

TEST_F(Focus, MainMenuStartsOnTrainingAndDownEnterStartsANewGame) {
    harness::runFrames(1);
    EXPECT_EQ(focused(), &game.trainingButton);
    harness::runFrames(1);
    EXPECT_TRUE(ringAround(game.trainingButton));
    EXPECT_FALSE(ringAround(game.newgameButton));

    writeLevel("Maps/a.map", {.name = "A", .orderKey = 0, .rows = kRoom});
    press(SDLK_DOWN);
    EXPECT_EQ(focused(), &game.newgameButton);
    harness::runFrames(1);
    EXPECT_TRUE(ringAround(game.newgameButton));
    EXPECT_FALSE(ringAround(game.trainingButton));
    press(SDLK_RETURN);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.gameMode, Campaign);
    EXPECT_EQ(game.currentSaveName, "Zapis 1");
}

TEST_F(Focus, EveryFocusKeyMovesInCallingOrderAndWraps) {
    struct Case {
        const char* what;
        SDL_Keycode key;
        uint16_t mod;
        const Button* expected;   // from "Trening"
    };
    const Case cases[] = {
        {"Down", SDLK_DOWN, KMOD_NONE, &game.newgameButton},
        {"Right", SDLK_RIGHT, KMOD_NONE, &game.newgameButton},
        {"Tab", SDLK_TAB, KMOD_NONE, &game.newgameButton},
        {"Up wraps to the last, the language button", SDLK_UP, KMOD_NONE, &game.languageButton},
        {"Left", SDLK_LEFT, KMOD_NONE, &game.languageButton},
        {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, &game.languageButton},
        {"Ctrl+Tab is no focus key", SDLK_TAB, KMOD_LCTRL, &game.trainingButton},
    };
    harness::runFrames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openScene(MainMenu);
        ASSERT_EQ(focused(), &game.trainingButton);
        press(c.key, c.mod);
        EXPECT_EQ(focused(), c.expected);
    }
    // Six steps go round the column and the language button; two presses in one frame both count.
    openScene(MainMenu);
    for (int i = 0; i < 6; ++i) press(SDLK_TAB);
    EXPECT_EQ(focused(), &game.trainingButton);
    harness::pressKey(SDLK_DOWN);
    harness::pressKey(SDLK_DOWN);
    harness::runFrames(1);
    EXPECT_EQ(focused(), &game.continueButton);
}

TEST_F(Focus, MouseMovementHidesTheRingAndTheNextKeyShowsAndMovesIt) {
    // The pointer's place on a screen's first frame is no movement.
    harness::setMouse(900, 100);
    game.framesInScene = 0;
    harness::runFrames(2);
    EXPECT_TRUE(app->focus.ringShown);
    EXPECT_TRUE(ringAround(game.trainingButton));

    harness::setMouse(game.continueButton.x, game.continueButton.y);
    harness::runFrames(1);
    EXPECT_FALSE(app->focus.ringShown);
    EXPECT_FALSE(ringAround(game.trainingButton));
    EXPECT_FALSE(ringAround(game.continueButton)) << "hover is not the ring";
    EXPECT_EQ(game.continueButton.state, Hover);

    press(SDLK_DOWN);   // shows the ring and moves it in the same press
    EXPECT_TRUE(app->focus.ringShown);
    EXPECT_EQ(focused(), &game.newgameButton);
    harness::runFrames(1);
    EXPECT_TRUE(ringAround(game.newgameButton));
    EXPECT_EQ(game.continueButton.state, Hover) << "the pointer keeps its hover";
}

TEST_F(Focus, SpaceAndEnterPressTheFocusedButtonOfEachMenu) {
    writeLevel("Maps/a.map", {.name = "A", .difficultyLevel = 1, .orderKey = 0, .rows = kRoom});
    writeLevel("UserMaps/t.map", {.name = "T", .orderKey = 0, .rows = kRoom});
    SaveFile save;
    save.restart = 1;
    writeSave(save);
    struct Case {
        const char* what;
        int32_t scene;
        SDL_Keycode key;
        int32_t expected;
    };
    const Case cases[] = {
        {"main menu: Trening", MainMenu, SDLK_SPACE, Training},
        {"training: the first card, Łatwy", Training, SDLK_RETURN, Game},
        {"continue: the first floppy", Continue, SDLK_KP_ENTER, Game},
        {"user maps: Nowa mapa", UserMaps, SDLK_RETURN, Editor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openScene(c.scene);
        press(c.key);
        EXPECT_EQ(game.currentScene, c.expected);
        openScene(MainMenu);
    }
}

TEST_F(Focus, BackButtonsComeFirstInReadingOrder) {
    writeLevel("Maps/a.map", {.name = "A", .orderKey = 0, .rows = kRoom});
    for (const int32_t scene : {Training, Continue, UserMaps}) {
        SCOPED_TRACE(scene);
        openScene(scene);
        // Training starts on its first card, continue with no save on the back button.
        if (focused() != &game.cornerButton) press(SDLK_UP);
        EXPECT_EQ(focused(), &game.cornerButton);
        press(SDLK_RETURN);
        EXPECT_EQ(game.currentScene, MainMenu);
        harness::runFrames(1);
    }
}

TEST_F(Focus, BrowserCardsOpenForTheFocusAndLeftRightTurnPages) {
    writeLevel("UserMaps/0.map", {.name = "Szablon", .orderKey = 0, .rows = kRoom});
    for (int i = 1; i <= 4; ++i)
        writeLevel("UserMaps/" + std::to_string(i) + ".map", {.name = "M" + std::to_string(i), .orderKey = i, .rows = kRoom});
    openScene(UserMaps);
    EXPECT_EQ(focused(), &game.userMapSlots[0]) << "the first card, Nowa mapa";
    press(SDLK_RIGHT);
    EXPECT_EQ(focused(), &game.userMapSlots[1]);
    harness::runFrames(1);
    EXPECT_TRUE(ringAround(game.userMapSlots[1]));

    // Down goes into the open card's actions: edit, delete, play, copy.
    press(SDLK_DOWN);
    EXPECT_EQ(focused(), &game.userMapActions[0]);
    press(SDLK_DOWN);
    press(SDLK_DOWN);
    EXPECT_EQ(focused(), &game.userMapActions[2]);
    EXPECT_EQ(game.userMapActions[2].x, game.userMapSlots[1].x - 48) << "the actions are card 1's";
    harness::runFrames(1);
    EXPECT_TRUE(ringAround(game.userMapActions[2]));

    // Right from an action goes to the next card, past the page's last card to the next page.
    press(SDLK_RIGHT);
    EXPECT_EQ(focused(), &game.userMapSlots[2]);
    press(SDLK_RIGHT);
    EXPECT_EQ(game.userMapsPage, 1);
    EXPECT_EQ(focused(), &game.userMapSlots[0]);
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);   // past the last level: back to the first page's first card
    EXPECT_EQ(game.userMapsPage, 0);
    EXPECT_EQ(focused(), &game.userMapSlots[0]);
    press(SDLK_LEFT);
    EXPECT_EQ(game.userMapsPage, 1);
    EXPECT_EQ(focused(), &game.userMapSlots[1]) << "M4, the last level";

    // Play the level of the focused card through its third action.
    press(SDLK_TAB);
    press(SDLK_TAB);
    press(SDLK_TAB);
    ASSERT_EQ(focused(), &game.userMapActions[2]);
    press(SDLK_RETURN);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.gameMode, UserMap);
    EXPECT_EQ(mapLibrary.currentIndex, 4);
}

TEST_F(Focus, BrowserPageButtonsAreReachedAndPressed) {
    writeLevel("UserMaps/0.map", {.name = "Szablon", .orderKey = 0, .rows = kRoom});
    for (int i = 1; i <= 3; ++i)
        writeLevel("UserMaps/" + std::to_string(i) + ".map", {.name = "M" + std::to_string(i), .orderKey = i, .rows = kRoom});
    openScene(UserMaps);
    press(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(focused(), &game.prevMapButton);
    press(SDLK_SPACE);
    EXPECT_EQ(game.userMapsPage, 1) << "the previous page of the first is the last";
    press(SDLK_TAB, KMOD_LSHIFT);
    press(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(focused(), &game.nextMapButton) << "the next page comes last";
    press(SDLK_RETURN);
    EXPECT_EQ(game.userMapsPage, 0);
}

TEST_F(Focus, ContinueFocusesTheFirstFloppyThatResumes) {
    writeLevel("Maps/a.map", {.name = "A", .orderKey = 0, .rows = kRoom});
    writeLevel("Maps/b.map", {.name = "B", .orderKey = 1, .rows = kRoom});
    SaveFile finished;   // no floppy
    finished.level = 20;
    finished.restart = 1;
    finished.scores.assign(20, 10);
    writeSave(finished);
    SaveFile atLevel1;
    atLevel1.name = "Zapis 2";
    atLevel1.level = 1;
    atLevel1.restart = 1;
    atLevel1.scores = {10};
    writeSave(atLevel1);
    openScene(Continue);
    ASSERT_EQ(game.loadButtons.size(), 2u);
    EXPECT_EQ(focused(), &game.loadButtons[1]);
    harness::runFrames(1);
    EXPECT_TRUE(ringAround(game.loadButtons[1]));
    press(SDLK_RETURN);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.activeSaveIndex, 1);
    EXPECT_EQ(mapLibrary.currentIndex, 1);
}

TEST_F(Focus, LevelCardsByKeys) {
    writeLevel("Maps/a.map", {.name = "A", .orderKey = 0, .rows = kWinnable});
    writeLevel("Maps/b.map", {.name = "B", .orderKey = 1, .rows = kWinnable});
    loadMapLibrary("Maps");
    enterGame(Campaign, 0);
    runTitleCard();
    harness::runFrames(1);
    EXPECT_EQ(focused(), nullptr) << "in play the side buttons have their keys";

    // The pause card: "Wznów" first, then "Od nowa".
    press(SDLK_ESCAPE);
    runTransition();
    harness::runFrames(1);
    EXPECT_EQ(focused(), &game.overlayCornerButton);
    press(SDLK_DOWN);
    EXPECT_EQ(focused(), &game.finishedButtons[0]);
    stepWith(SDL_SCANCODE_D);
    EXPECT_EQ(activeMap().playerX, 1) << "arrows and letters do not walk under a card";
    press(SDLK_UP);
    press(SDLK_RETURN);
    EXPECT_FALSE(game.paused);

    // The won card focuses "Dalej"; Left takes "Wyjdź", which leaves.
    stepWith(SDL_SCANCODE_D);
    runTransition();
    harness::runFrames(1);
    ASSERT_TRUE(activeMap().finished);
    EXPECT_EQ(focused(), &game.finishedButtons[2]);
    harness::runFrames(1);
    EXPECT_TRUE(ringAround(game.finishedButtons[2]));
    press(SDLK_LEFT);
    EXPECT_EQ(focused(), &game.finishedButtons[1]);
    press(SDLK_RETURN);
    EXPECT_EQ(game.currentScene, MainMenu);
    EXPECT_EQ(mapLibrary.currentIndex, 0) << "not gone on";
    EXPECT_TRUE(fileExists(savePath("Zapis 1")));
}

TEST_F(Focus, TheHelpCardKeepsTheFocusStill) {
    harness::runFrames(2);
    press(SDLK_DOWN);
    press(SDLK_F1);
    ASSERT_TRUE(game.helpCardOpen);
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    EXPECT_EQ(game.currentScene, MainMenu);
    EXPECT_FALSE(ringAround(game.newgameButton)) << "no ring under the card";
    press(SDLK_ESCAPE);
    EXPECT_FALSE(game.helpCardOpen);
    EXPECT_EQ(focused(), &game.newgameButton);
}

TEST_F(Focus, EditorCursorNumberKeysSpaceAndThePromptsZapisz) {
    writeLevel("UserMaps/0.map", {.name = "Szablon", .orderKey = 0, .rows = kRoom});
    writeLevel("UserMaps/1.map", {.name = "M", .orderKey = 1, .rows = kRoom});
    loadMapLibrary("UserMaps");
    mapLibrary.currentIndex = 1;
    game.gameMode = UserMap;
    openScene(Editor);
    GameMap& map = *currentMap();

    // 2 picks the palette's second tile, the wall; the arrows move the cursor, Space paints.
    press(SDLK_2);
    EXPECT_EQ(game.editorTileIndex, 1);
    for (int i = 0; i < 4; ++i) press(SDLK_RIGHT);
    press(SDLK_DOWN);
    press(SDLK_SPACE);
    EXPECT_EQ(map.rows[1], "#P B#T#");
    press(SDLK_UP);
    press(SDLK_UP);   // stops at the edge
    EXPECT_EQ(game.editorCursorY, 0);
    press(SDLK_KP_5);
    press(SDLK_DOWN);
    press(SDLK_LEFT);
    press(SDLK_LEFT);
    press(SDLK_SPACE);
    EXPECT_EQ(map.rows[1], "#PWB#T#") << "keypad 5: water";
    EXPECT_EQ(game.currentScene, Editor) << "the arrows and Space never moved or pressed the focus";

    // Tab walks the panel's buttons to the corner button, which asks; "Zapisz" has the focus.
    for (int i = 0; i < 40 && focused() != &game.cornerButton; ++i) press(SDLK_TAB);
    ASSERT_EQ(focused(), &game.cornerButton);
    press(SDLK_RETURN);
    ASSERT_EQ(game.editorLeavePrompt, LeavingForBrowser);
    harness::runFrames(1);
    EXPECT_EQ(focused(), &game.finishedButtons[0]);
    harness::runFrames(1);
    EXPECT_TRUE(ringAround(game.finishedButtons[0]));
    press(SDLK_SPACE);
    EXPECT_EQ(game.currentScene, UserMaps);
    EXPECT_NE(harness::readTextFile("UserMaps/1.map").find("#PWB#T#"), std::string::npos);
}

TEST_F(Focus, TheCollectionsSelectionTakesEnterSpaceAndTheArrows) {
    harness::writeTextFile("Collections/c.txt", "Collection: C\n\n#####\n#@$.#\n#####\n\n######\n#@$ .#\n######\n");
    game.collectionGridOpen = false;
    openScene(Collections);
    EXPECT_EQ(focused(), nullptr) << "the back button is out of the focus order";
    press(SDLK_RETURN);
    ASSERT_EQ(game.currentScene, Collections) << "Enter opens the collection, not the back button";
    ASSERT_TRUE(game.collectionGridOpen);
    press(SDLK_RIGHT);
    EXPECT_EQ(game.collectionLevel, 1) << "the arrows move the grid's selection";
    press(SDLK_SPACE);
    harness::runFrames(1);
    EXPECT_EQ(game.currentScene, Game) << "Space plays the selected level";
    EXPECT_EQ(mapLibrary.currentIndex, 1);
}

}  // namespace
