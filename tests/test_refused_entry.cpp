// A level that cannot be entered sends the player back where they came from, with that
// screen's music and a line saying why; the user-map game stored on leaving is kept until its
// game is really entered; a stored position that does not fit its level starts it afresh, and
// says so.
#include "tests/test_game_support.h"

#include "app/audio.h"
#include "maps/save_list.h"
#include "ui/screen_message.h"

#include <filesystem>
#include <functional>

using namespace gametest;

namespace {

const std::vector<std::string> kTwoBoxes = {
    "#######",
    "#PB BT#",
    "#  W T#",
    "#######",
};

// A game of kTwoBoxes in progress: five moves, one box pushed down.
SaveFile positionSave() {
    SaveFile save;
    save.playerX = 1;
    save.playerY = 2;
    save.timeLeft = 1200;
    save.moveCount = 5;
    save.boxX = {2, 4};
    save.boxY = {2, 1};
    save.boxSunk = {0, 0};
    return save;
}

class RefusedEntry : public GameTest {};

TEST_F(RefusedEntry, BackWhereThePlayerCameFromWithItsMusicAndAMessage) {
    struct Case {
        const char* what;
        int32_t from;
        std::function<void()> enter;   // what the screen `from` does on the player's choice
        const char* message;
    };
    const Case cases[] = {
        {"a new campaign with an empty Maps", MainMenu,
         [] {
             loadMapLibrary("Maps");
             enterGame(Campaign, 0);
         },
         "Nie znaleziono poziomu do gry."},
        {"a save whose level is past the end", Continue,
         [] {
             writeLevel("Maps/a.map", {.rows = kTwoBoxes});
             SaveFile save;
             save.level = 7;
             save.restart = 1;
             writeSave(save);
             loadSaveList();
             loadMapLibrary("Maps");
             enterGame(Campaign, 7, 0);
         },
         "Nie znaleziono poziomu zapisanej gry."},
        {"the user-map game of a level that is gone", UserMaps,
         [] {
             writeLevel("UserMaps/0template.map", {.orderKey = 0, .rows = kTwoBoxes});
             SaveFile save = positionSave();
             save.name = kEditorSaveName;
             save.level = 5;
             writeSave(save);
             // The browser, entered again, finds the stored game on its first frame and goes
             // to play it.
             game.framesInScene = 0;
         },
         "Nie znaleziono poziomu zapisanej gry."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("Maps");
        std::filesystem::remove_all("Saves");
        std::filesystem::create_directory("Maps");
        std::filesystem::create_directory("Saves");
        game.editorSaveRefused = false;
        game.currentScene = c.from;
        game.framesInScene = 0;
        harness::runFrames(3);
        const size_t mark = audioLog.size();
        c.enter();
        harness::runFrames(3);
        EXPECT_EQ(game.currentScene, c.from);
        EXPECT_EQ(musicSince(mark), (std::vector<std::string>{"music:music_game", "music:music_menu"}));
        EXPECT_EQ(game.screenMessage, c.message);
        EXPECT_GT(messagePixels(), 100);
        harness::saveScreenshot("refused_entry.png");
        // The screen goes on as usual; the message goes after about three seconds.
        harness::runFrames(kScreenMessageFrames);
        EXPECT_EQ(game.currentScene, c.from) << "not sent to the game again";
        EXPECT_EQ(messagePixels(), 0);
    }
    EXPECT_TRUE(std::filesystem::exists("Saves/ZZ-EDITOR-.sav")) << "kept for a run that has its level";
}

// The browser entered from the main menu finds a stored game whose level is gone: the player
// stays in the browser, which does not try that game again; a game stored later in the run is
// resumed as usual.
TEST_F(RefusedEntry, TheBrowserKeepsThePlayerAfterARefusedGameAndResumesALaterOne) {
    writeLevel("UserMaps/0template.map", {.orderKey = 0, .rows = kTwoBoxes});
    writeLevel("UserMaps/a.map", {.orderKey = 1, .rows = kTwoBoxes});
    SaveFile gone = positionSave();
    gone.name = kEditorSaveName;
    gone.level = 5;
    writeSave(gone);
    const auto enterBrowserFromTheMenu = [] {
        game.currentScene = MainMenu;
        game.framesInScene = 0;
        harness::runFrames(3);
        game.currentScene = UserMaps;   // the menu's button, clicked on a steady frame
        harness::runFrames(3);
    };

    enterBrowserFromTheMenu();
    EXPECT_EQ(game.currentScene, UserMaps) << "back in the browser the player came to";
    EXPECT_EQ(game.screenMessage, "Nie znaleziono poziomu zapisanej gry.");
    harness::runFrames(10);
    EXPECT_EQ(game.currentScene, UserMaps) << "not sent to the game again";
    enterBrowserFromTheMenu();
    EXPECT_EQ(game.currentScene, UserMaps) << "the refused game is not tried again in this run";

    // A game of a level that is there, left with "Zapisz" on the prompt.
    enterGame(UserMap, 1);
    harness::runFrames(2);
    stepWith(SDL_SCANCODE_S);
    click(kBackButton);
    click(kPromptLeftButton);
    ASSERT_EQ(game.currentScene, MainMenu);
    ASSERT_EQ(readSaveGame("Saves/ZZ-EDITOR-.sav").level, 1);

    enterBrowserFromTheMenu();
    ASSERT_EQ(game.currentScene, Game) << "the game stored later is resumed";
    EXPECT_EQ(activeMap().moveCount, 1);
    EXPECT_EQ(activeMap().playerY, 2);
}

TEST_F(RefusedEntry, AStoredPositionThatDoesNotFitStartsTheLevelAfreshAndSaysSo) {
    struct Case {
        const char* what;
        SaveFile save;
        bool fits;
    };
    const SaveFile base = positionSave();
    const auto with = [&base](const std::function<void(SaveFile&)>& change) {
        SaveFile save = base;
        change(save);
        return save;
    };
    const Case cases[] = {
        {"a position that fits", base, true},
        {"two boxes on one square", with([](SaveFile& s) { s.boxX = {4, 4}; s.boxY = {1, 1}; }), false},
        {"the player on a box", with([](SaveFile& s) { s.playerX = 2; s.playerY = 2; }), false},
        {"a box in a wall", with([](SaveFile& s) { s.boxX[0] = 0; }), false},
        {"a box too few", with([](SaveFile& s) { s.boxX = {2}; s.boxY = {2}; s.boxSunk = {0}; }), false},
        {"a box sunk in the water", with([](SaveFile& s) { s.boxX[0] = 3; s.boxSunk[0] = 1; }), true},
        {"the player on a sunk box", with([](SaveFile& s) { s.boxX[0] = 3; s.boxSunk[0] = 1; s.playerX = 3; }), true},
        {"the player on open water", with([](SaveFile& s) { s.playerX = 3; }), false},
        {"a box afloat on open water", with([](SaveFile& s) { s.boxX[0] = 3; }), false},
        {"a box sunk on the floor", with([](SaveFile& s) { s.boxSunk[0] = 1; }), false},
        {"two boxes sunk in one square",
         with([](SaveFile& s) { s.boxX = {3, 3}; s.boxY = {2, 2}; s.boxSunk = {1, 1}; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("Saves");
        writeLevel("Maps/a.map", {.rows = kTwoBoxes});
        writeSave(c.save);
        loadSaveList();
        loadMapLibrary("Maps");
        game.screenMessageFrames = 0;
        harness::runFrames(2);
        enterGame(Campaign, 0, 0);
        harness::runFrames(2);
        ASSERT_EQ(game.currentScene, Game);
        EXPECT_EQ(activeMap().moveCount, c.fits ? 5 : 0);
        EXPECT_EQ(activeMap().playerX, c.fits ? c.save.playerX : 1);
        EXPECT_EQ(activeMap().playerY, c.fits ? 2 : 1);
        if (c.fits) {
            EXPECT_EQ(game.screenMessageFrames, 0);
        } else {
            EXPECT_EQ(game.screenMessage, "Zapis nie pasuje do poziomu: poziom zaczyna się od nowa.");
            EXPECT_GT(messagePixels(), 100);
        }
        game.currentScene = MainMenu;
    }
}

}  // namespace
