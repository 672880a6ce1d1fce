// Closing the window keeps what leaving keeps: the campaign at the level and position reached
// (also on its title card, on the won card and before the next level's entry), a user-map game
// from the browser with a step in the "ZZ-EDITOR-" slot, nothing from training or from a test
// play started in the editor. A won campaign level is saved
// the moment it is won, and a win is never taken back by playing the level again. A save that
// cannot be written shows the failed-save card: tried again, or left without, never silent.
#include "tests/test_game_support.h"

#include "game/campaign_saving.h"

#include <filesystem>
#include <functional>
#include <system_error>

using namespace gametest;

namespace {


const std::vector<std::string> kSecondLevel = {
    "#######",
    "#     #",
    "#  PBT#",
    "#######",
};

SaveGame readSave(const std::string& name) { return readSaveGame("Saves/" + name + ".sav"); }
bool saveExists(const std::string& name) { return std::filesystem::exists("Saves/" + name + ".sav"); }

void writeCampaign(int difficultyLevel = 1) {
    writeLevel("Maps/a.map", {.difficultyLevel = difficultyLevel, .timeLimit = 50, .orderKey = 0, .rows = kOnePushWithRoom});
    writeLevel("Maps/b.map", {.difficultyLevel = difficultyLevel, .timeLimit = 40, .orderKey = 1, .rows = kSecondLevel});
    loadMapLibrary("Maps");
    game.currentSaveName = "Zapis 1";
}

// A new campaign as the main menu starts it: level 0, no save yet.
void startCampaign() {
    writeCampaign();
    enterGame(Campaign, 0);
    harness::runFrames(1);
}

void startUserMap(bool fromEditor) {
    writeLevel("UserMaps/a.map", {.orderKey = 0, .rows = kSecondLevel});
    writeLevel("UserMaps/b.map", {.orderKey = 1, .rows = kOnePushWithRoom});
    loadMapLibrary("UserMaps");
    game.fromEditor = fromEditor;
    enterGame(UserMap, 1);
    harness::runFrames(1);
}

// Presses the won card's right button; the next frame releases it, and so takes the click and
// leaves the next level's entry still to come.
void pressNextLevel() {
    harness::setMouse(kCardRightButton.x, kCardRightButton.y);
    harness::runFrames(1);
    harness::setMouse(kCardRightButton.x, kCardRightButton.y, true);
    harness::runFrames(1);
    harness::setMouse(kCardRightButton.x, kCardRightButton.y, false);
}

void winFirstLevel() {
    runTitleCard();
    stepWith(SDL_SCANCODE_D);
    harness::runFrames(5);
    ASSERT_TRUE(activeMap().finished);
}

class CloseSaving : public GameTest {};

TEST_F(CloseSaving, ClosingTheWindowStoresWhatLeavingWould) {
    // The save expected afterwards; no name means no file may be written at all.
    struct Expected {
        std::string save;
        int level = 0, restart = 0, playerX = 0, playerY = 0, moveCount = 0;
        int timeLeft = -1;   // -1: below the level's allowance, as after some frames of play
        int score0 = 0;
    };
    struct Case {
        const char* what;
        std::function<void()> play;
        Expected expected;
    };
    const int wonScore = 10;   // 1 box x 10 x level 1 / 1.001
    const Case cases[] = {
        {"campaign, title card of a new game", [] { startCampaign(); harness::runFrames(30); },
         {"Zapis 1", 0, 1, 1, 1, 0, 50 * 60}},
        {"campaign, first frame of play", [] { startCampaign(); runTitleCard(); },
         {"Zapis 1", 0, 1, 1, 1, 0, 50 * 60}},
        {"campaign, after a step", [] { startCampaign(); runTitleCard(); stepWith(SDL_SCANCODE_S); harness::runFrames(30); },
         {"Zapis 1", 0, 0, 1, 2, 1}},
        {"campaign, paused after a step",
         [] { startCampaign(); runTitleCard(); stepWith(SDL_SCANCODE_S); click(kPauseButton); runTransition(); },
         {"Zapis 1", 0, 0, 1, 2, 1}},
        {"campaign, on the won card", [] { startCampaign(); winFirstLevel(); runTransition(); },
         {"Zapis 1", 1, 1, 2, 1, 1, -1, wonScore}},
        {"campaign, the next level still to be entered",
         [] { startCampaign(); winFirstLevel(); runTransition(); pressNextLevel(); },
         {"Zapis 1", 1, 1, 3, 2, 0, 40 * 60, wonScore}},
        {"user map from the browser, after a step",
         [] { startUserMap(false); stepWith(SDL_SCANCODE_S); harness::runFrames(30); },
         {kEditorSaveName, 1, 0, 1, 2, 1}},
        // A test play: its back button goes to the editor and stores nothing, and so does a close.
        {"user map from the editor, after a step",
         [] { startUserMap(true); stepWith(SDL_SCANCODE_S); harness::runFrames(30); }, {}},
        {"user map, no step", [] { startUserMap(false); harness::runFrames(30); }, {}},
        {"training, after a step",
         [] { writeCampaign(); enterGame(1, 0); runTitleCard(); stepWith(SDL_SCANCODE_S); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("Saves");
        std::filesystem::create_directory("Saves");
        app->running = true;
        c.play();
        ASSERT_TRUE(app->running);
        harness::requestClose();
        harness::runFrames(1);
        EXPECT_FALSE(app->running);

        if (c.expected.save.empty()) {
            EXPECT_TRUE(std::filesystem::is_empty("Saves"));
            continue;
        }
        ASSERT_TRUE(saveExists(c.expected.save));
        const SaveGame save = readSave(c.expected.save);
        EXPECT_EQ(save.level, c.expected.level);
        EXPECT_EQ(save.restart, c.expected.restart);
        if (c.expected.restart == 0) {
            EXPECT_EQ(save.playerX, c.expected.playerX);
            EXPECT_EQ(save.playerY, c.expected.playerY);
            EXPECT_EQ(save.moveCount, c.expected.moveCount);
        }
        if (c.expected.timeLeft >= 0) {
            EXPECT_EQ(save.timeLeft, c.expected.timeLeft);
        } else if (c.expected.save != kEditorSaveName) {
            EXPECT_GT(save.timeLeft, 0);
            EXPECT_LT(save.timeLeft, 50 * 60);
        } else {
            EXPECT_GT(save.timeLeft, 0);   // the time used so far
        }
        EXPECT_EQ(save.scores[0], c.expected.score0);
    }
}

TEST_F(CloseSaving, AWonLevelIsSavedWhenWonAndNeverTakenBack) {
    // Level 3 makes the moves count: 30 points for one move, 29 for 17 to 52.
    const auto winWith = [](int detours) {
        runTitleCard();
        for (int i = 0; i < detours; ++i) {
            stepWith(SDL_SCANCODE_S);
            stepWith(SDL_SCANCODE_W);
        }
        stepWith(SDL_SCANCODE_D);
        harness::runFrames(5);
        ASSERT_TRUE(activeMap().finished);
    };
    const auto scoreOf = [](int detours) { return detours == 0 ? 30 : 29; };
    struct Case {
        int firstDetours, secondDetours;
    };
    for (const Case c : {Case{0, 20}, Case{20, 0}}) {
        SCOPED_TRACE("detours " + std::to_string(c.firstDetours) + " then " + std::to_string(c.secondDetours));
        std::filesystem::remove_all("Saves");
        writeCampaign(3);
        harness::runFrames(3);   // a new run starts from a menu, not from the game
        enterGame(Campaign, 0);
        harness::runFrames(1);

        // Saved at the next level on the frame of the win, before any button of the card.
        winWith(c.firstDetours);
        SaveGame save = readSave("Zapis 1");
        EXPECT_EQ(save.level, 1);
        EXPECT_EQ(save.restart, 1);
        EXPECT_EQ(save.scores[0], scoreOf(c.firstDetours));

        // Played again from the card's restart button and won again: the better score stays,
        // and leaving stores the next level.
        runTransition();
        click(kCardLeftButton);
        winWith(c.secondDetours);
        runTransition();
        click(kCardMiddleButton);
        EXPECT_EQ(game.currentScene, MainMenu);
        save = readSave("Zapis 1");
        EXPECT_EQ(save.level, 1);
        EXPECT_EQ(save.restart, 1);
        EXPECT_EQ(save.scores[0], 30);
    }

    // Played again and left before a step, or after one: the save stays at the next level.
    for (const bool step : {false, true}) {
        SCOPED_TRACE(step ? "left after a step" : "left before a step");
        std::filesystem::remove_all("Saves");
        harness::runFrames(3);
        enterGame(Campaign, 0);
        harness::runFrames(1);
        winWith(0);
        runTransition();
        click(kCardLeftButton);
        runTitleCard();
        if (step) stepWith(SDL_SCANCODE_S);
        harness::runFrames(5);
        click(kBackButton);
        EXPECT_EQ(game.currentScene, MainMenu);
        const SaveGame save = readSave("Zapis 1");
        EXPECT_EQ(save.level, 1);
        EXPECT_EQ(save.restart, 1);
        EXPECT_EQ(save.scores[0], 30);
    }
}

TEST_F(CloseSaving, TheLastLevelWonCompletesTheCampaign) {
    writeCampaign();
    enterGame(Campaign, 1);
    harness::runFrames(1);
    runTitleCard();
    stepWith(SDL_SCANCODE_D);
    harness::runFrames(5);
    ASSERT_TRUE(activeMap().finished);
    EXPECT_EQ(readSave("Zapis 1").level, 20);
}

// --- A save that cannot be written -----------------------------------------------------------

constexpr SDL_Point kRetryButton = {640 - 160, 360 + 64};
constexpr SDL_Point kLeaveWithoutButton = {640 + 160, 360 + 64};

// A directory where the save's file goes: no write can replace it, whoever runs the test.
void blockSave(const std::string& name) { std::filesystem::create_directories("Saves/" + name + ".sav"); }
void unblockSave(const std::string& name) { std::filesystem::remove("Saves/" + name + ".sav"); }
bool saveWritten(const std::string& name) { return std::filesystem::is_regular_file("Saves/" + name + ".sav"); }

TEST_F(CloseSaving, AFailedSaveShowsItsCardUntilRetriedOrLeftWithout) {
    struct Case {
        const char* what;
        std::string save;
        std::function<void()> play;   // ends with the failed save's card up
        int leaveTo;                  // the screen the player was going to; -1 stays on the level
    };
    const auto backAfterAStep = [] {
        startCampaign();
        runTitleCard();
        stepWith(SDL_SCANCODE_S);
        click(kBackButton);
    };
    const Case cases[] = {
        {"campaign, the back button", "Zapis 1", backAfterAStep, MainMenu},
        {"campaign, the pause card's leave button", "Zapis 1",
         [] {
             startCampaign();
             runTitleCard();
             stepWith(SDL_SCANCODE_S);
             click(kPauseButton);
             runTransition();
             click(kCardMiddleButton);
         },
         MainMenu},
        {"campaign, the win", "Zapis 1", [] { startCampaign(); winFirstLevel(); }, -1},
        {"user map, the prompt's Zapisz", kEditorSaveName,
         [] {
             startUserMap(false);
             stepWith(SDL_SCANCODE_S);
             click(kBackButton);
             click(kPromptLeftButton);
         },
         MainMenu},
    };
    for (const bool retry : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (retry ? ", tried again" : ", left without"));
            std::filesystem::remove_all("Saves");
            std::filesystem::create_directory("Saves");
            harness::runFrames(3);
            blockSave(c.save);
            c.play();
            harness::runFrames(2);
            ASSERT_TRUE(saveFailureShown());
            EXPECT_EQ(game.currentScene, Game);
            harness::saveScreenshot("save_failed.png");

            // Trying again while the disk still refuses keeps the card.
            click(kRetryButton);
            EXPECT_TRUE(saveFailureShown());
            EXPECT_EQ(game.currentScene, Game);

            if (retry) {
                unblockSave(c.save);
                click(kRetryButton);
                EXPECT_TRUE(saveWritten(c.save));
            } else {
                click(kLeaveWithoutButton);
                EXPECT_FALSE(saveWritten(c.save));
            }
            EXPECT_FALSE(saveFailureShown());
            harness::runFrames(2);
            if (c.leaveTo >= 0) {
                EXPECT_EQ(game.currentScene, c.leaveTo);
            } else {
                EXPECT_EQ(game.currentScene, Game);
                EXPECT_TRUE(activeMap().finished) << "the won card is still there";
            }
            if (retry && c.save == "Zapis 1") {
                EXPECT_EQ(readSave("Zapis 1").level, c.leaveTo >= 0 ? 0 : 1);
            }
            std::error_code ignored;
            std::filesystem::remove_all("Saves/" + c.save + ".sav", ignored);
        }
    }
}

// A close whose save fails keeps the window open once, with the card; a second close ends the
// game without the save, and "Spróbuj ponownie" that works ends it with the save.
TEST_F(CloseSaving, AFailedSaveOnCloseKeepsTheWindowOpenOnce) {
    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry ? "tried again" : "closed again");
        std::filesystem::remove_all("Saves");
        std::filesystem::create_directory("Saves");
        app->running = true;
        startCampaign();
        runTitleCard();
        stepWith(SDL_SCANCODE_S);
        blockSave("Zapis 1");
        harness::requestClose();
        harness::runFrames(1);
        EXPECT_TRUE(app->running);
        harness::runFrames(1);
        EXPECT_TRUE(saveFailureShown());
        if (retry) {
            unblockSave("Zapis 1");
            click(kRetryButton);
            EXPECT_FALSE(app->running);
            ASSERT_TRUE(saveWritten("Zapis 1"));
            EXPECT_EQ(readSave("Zapis 1").moveCount, 1);
        } else {
            harness::requestClose();
            harness::runFrames(1);
            EXPECT_FALSE(app->running);
            EXPECT_FALSE(saveWritten("Zapis 1"));
        }
        game.failedSave = FailedSave{};
    }
}

}  // namespace
