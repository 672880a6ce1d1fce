// Switches of screen made on a screen's own first frame: the next screen must still run its
// first frame (its set-up, the game's entry) and get its music, as after a switch on any later
// frame. Each screen that can leave on its first frame is driven there by the player's input
// or by what it finds on entry.
#include "tests/test_game_support.h"

#include "app/keys.h"

#include <filesystem>
#include <functional>

using namespace gametest;

namespace {

// A steady frame of `scene` switches to `next`, as a click there does; the next frame is the
// first frame of `next`.
void switchFromSteady(int32_t scene, int32_t next) {
    game.currentScene = scene;
    game.framesInScene = 0;
    harness::runFrames(3);
    game.currentScene = next;
}

// A campaign whose second level is harder: winning the first one with Enter on the won card
// goes to the difficulty-up screen, whose first frame is the next one.
void wonCampaignLevelBeforeTheHarderOne() {
    writeLevel("Maps/0.map", {.name = "Pierwszy", .difficultyLevel = 1, .orderKey = 0, .rows = kOnePushWithRoom});
    writeLevel("Maps/1.map", {.name = "Drugi", .difficultyLevel = 2, .orderKey = 1, .rows = kOnePushWithRoom});
    loadMapLibrary("Maps");
    harness::runFrames(2);
    enterGame(Campaign, 0);
    runTitleCard();
    stepWith(SDL_SCANCODE_D);
    runTransition();
    harness::runFrames(1);
    ASSERT_TRUE(activeMap().finished);
    harness::pressKey(SDLK_RETURN);
    harness::runFrames(1);
    ASSERT_EQ(game.currentScene, DifficultyUp);
}

class SceneSwitches : public GameTest {};

TEST_F(SceneSwitches, ASwitchOnAFirstFrameRunsTheNextScreensFirstFrame) {
    struct Case {
        const char* what;
        std::function<void()> arrive;   // the next frame is the first frame of the screen left
        SDL_Keycode key;                // pressed on that first frame; SDLK_UNKNOWN for none
        int32_t next;                   // the screen the player lands on
        std::vector<std::string> music; // music started from the first frame on
    };
    const Case cases[] = {
        {"the difficulty-up screen, Enter", wonCampaignLevelBeforeTheHarderOne, SDLK_RETURN, Game,
         {"music:music_menu", "music:music_game"}},
        {"the difficulty-up screen, Esc", wonCampaignLevelBeforeTheHarderOne, SDLK_ESCAPE, Game,
         {"music:music_menu", "music:music_game"}},
        {"the continue list, Esc", [] { switchFromSteady(MainMenu, Continue); }, SDLK_ESCAPE, MainMenu, {}},
        {"training, Esc", [] { switchFromSteady(MainMenu, Training); }, SDLK_ESCAPE, MainMenu, {}},
        {"the user maps browser, Esc", [] { switchFromSteady(MainMenu, UserMaps); }, SDLK_ESCAPE, MainMenu, {}},
        {"the user maps browser, a stored game to resume",
         [] {
             writeLevel("UserMaps/0template.map", {.orderKey = 0, .rows = kOnePushWithRoom});
             writeLevel("UserMaps/a.map", {.orderKey = 1, .rows = kOnePushWithRoom});
             SaveFile save;
             save.name = kEditorSaveName;
             save.level = 1;
             save.playerX = 1;
             save.playerY = 1;
             save.timeLeft = 120;
             save.moveCount = 3;
             save.boxX = {2};
             save.boxY = {1};
             save.boxSunk = {0};
             writeSave(save);
             switchFromSteady(MainMenu, UserMaps);
         },
         SDLK_UNKNOWN, Game, {"music:music_game"}},
        {"the editor, no level to edit",
         [] {
             mapLibrary.currentIndex = 42;
             switchFromSteady(UserMaps, Editor);
         },
         SDLK_UNKNOWN, UserMaps, {}},
        {"the game, a level that cannot be entered",
         [] {
             harness::runFrames(2);
             loadMapLibrary("Maps");   // empty
             enterGame(Campaign, 0);
         },
         SDLK_UNKNOWN, MainMenu, {"music:music_game", "music:music_menu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* dir : {"Maps", "UserMaps", "Saves"}) {
            std::filesystem::remove_all(dir);
            std::filesystem::create_directory(dir);
        }
        game.editorSaveRefused = false;
        c.arrive();
        const int32_t left = game.currentScene;
        ASSERT_NE(game.previousScene, left) << "the next frame is the first frame of the screen left";
        const size_t mark = audioLog.size();
        if (c.key != SDLK_UNKNOWN) harness::pressKey(c.key);
        harness::runFrames(1);
        ASSERT_EQ(game.currentScene, c.next) << "the screen left on its first frame";

        // The next frame is the first frame of the new screen, which the dispatcher saw change.
        harness::runFrames(1);
        EXPECT_EQ(game.currentScene, c.next);
        EXPECT_EQ(game.framesInScene, 1) << "the new screen started at 0";
        harness::runFrames(1);
        EXPECT_EQ(game.previousScene, c.next);
        EXPECT_EQ(musicSince(mark), c.music);
        if (c.next == Game && game.currentScene == Game) {
            // The level was entered: the next one after the difficulty-up screen, the stored
            // position in the browser's case, and never the old level's won card.
            ASSERT_NE(game.activeMap, nullptr);
            EXPECT_FALSE(activeMap().finished);
            if (left == DifficultyUp) {
                EXPECT_EQ(mapLibrary.currentIndex, 1);
                EXPECT_EQ(activeMap().name, "Drugi");
                EXPECT_EQ(activeMap().moveCount, 0);
                EXPECT_EQ(game.campaignReached, 1);
            } else {
                EXPECT_EQ(activeMap().moveCount, 3);
            }
        }
        game.currentScene = MainMenu;
        game.framesInScene = 0;
        harness::runFrames(2);
    }
}

}  // namespace
