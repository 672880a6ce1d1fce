// The overlays over a paused or ended level, driven through the game screen: the transition,
// the campaign score, the saves written on leaving, the next level, the training pick, the
// user-map save prompt and resuming from the pause card.
#include "tests/test_game_support.h"

#include "game/rules.h"

#include <filesystem>

using namespace gametest;

namespace {

// One push to the right wins.
const std::vector<std::string> kOnePush = {
    "######",
    "#PBT #",
    "######",
};

// Three boxes, each one push left of its target; the player pushes the top one.
const std::vector<std::string> kThreeBoxes = {
    "#######",
    "#PBT  #",
    "# BT  #",
    "# BT  #",
    "#######",
};

// Water right of the player; a box to push that does not win.
const std::vector<std::string> kWaterLevel = {
    "########",
    "#WP B T#",
    "########",
};

// Further rows lie kLine pixels apart below this one: boxes at 277, moves at 316, time at 355, the
// level's points at 433 and the total at 472.
constexpr int kY0 = 360 - 122;   // the cards' top row of figures
constexpr int kLine = 39;

SaveGame readSave(const std::string& name) { return readSaveGame("Saves/" + name + ".sav"); }

// Waits until the level has ended (or is paused) and its card is up.
void runUntilCard() {
    // The cap of 400 frames keeps a level that never ends from hanging the test. It leaves room
    // for the one-second limit, 60 frames, used below. On a level already paused or finished the
    // loop runs no frame at all.
    for (int i = 0; i < 400 && !activeMap().finished && !game.paused; ++i) harness::runFrames(1);
    runTransition();
    harness::runFrames(1);
}

class Overlay : public GameTest {};

// Reaches the same won position with different move counts and checks both the stored score and
// the texts on the card. Three boxes at 10 points give +30, level 2 doubles that to 60, and the
// moves then scale it: 60 x 0.91 is 54.6, stored as 55, and 60 x 0.50 is 30.
TEST_F(Overlay, CampaignScoreFallsWithTheMoves) {
    writeLevel("Maps/0.map", {.orderKey = 0, .rows = kOnePush});
    writeLevel("Maps/1.map", {.difficultyLevel = 2, .orderKey = 1, .rows = kThreeBoxes});
    loadMapLibrary("Maps");
    struct Case {
        int moves;
        int score;
        const char* multiplier;
    };
    // Three boxes on difficulty level 2 are worth 60 points before the move factor.
    const Case cases[] = {{1, 60, "x1.00"}, {100, 55, "x0.91"}, {1000, 30, "x0.50"}, {0, 60, "x1.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.moves) + " moves");
        // All cases share one fixture, so both slots are set again: slot 1 still holds the last
        // case's score, and slot 0 feeds the total on the card.
        game.levelScores[0] = 15;
        game.levelScores[1] = 0;
        enterGame(Campaign, 1);
        runTitleCard();
        GameMap& map = activeMap();
        map.moveBox(1, 3, map.boxY[1]);   // the two lower boxes already on their targets
        map.moveBox(2, 3, map.boxY[2]);
        // The winning push adds one move itself, so 99 set here ends as 100. A win with 0 moves
        // cannot be reached this way, so that case sets its count after the win.
        if (c.moves > 0) map.moveCount = c.moves - 1;
        stepWith(SDL_SCANCODE_D);
        runUntilCard();
        ASSERT_TRUE(map.finished);
        EXPECT_EQ(map.boxesOnTargets, 3);
        if (c.moves == 0) {
            map.moveCount = 0;   // the score is worked out on every frame of the card
            harness::runFrames(1);
        }
        EXPECT_EQ(map.moveCount, c.moves);
        EXPECT_EQ(game.levelScores[1], c.score);
        EXPECT_STREQ(game.multiplierText, c.multiplier);
        EXPECT_EQ(game.levelScores[0], 15);

        EXPECT_TRUE(showsText(game.fontSmall, "2", 640, kY0, 2, false));
        EXPECT_TRUE(showsText(game.fontSmall, "3 / 3", 640, kY0 + kLine, 2, false));
        EXPECT_TRUE(showsText(game.fontSmall, std::to_string(c.moves), 640, kY0 + 2 * kLine, 2, false));
        EXPECT_TRUE(showsText(game.fontSmall, game.timerText, 640, kY0 + 3 * kLine, 2, false));
        EXPECT_TRUE(showsText(game.fontSmall, std::to_string(c.score) + "pkt.", 640, kY0 + 5 * kLine, 2, false));
        EXPECT_TRUE(showsText(game.fontSmall, std::to_string(15 + c.score) + "pkt.", 640, kY0 + 6 * kLine, 2, false));
        EXPECT_TRUE(showsText(game.fontSmall, "x2", 790, kY0, 2, false));
        EXPECT_TRUE(showsText(game.fontSmall, "+30pkt.", 790, kY0 + kLine, 2, false));
        EXPECT_TRUE(showsText(game.fontSmall, c.multiplier, 790, kY0 + 2 * kLine, 2, false));
    }
}

// A paused level has no score yet, so the card's total counts only the levels before it: 21, not
// 21 + 99. Neither the stale 99 nor the x1 factor may be drawn.
TEST_F(Overlay, CampaignPauseCardShowsTheEarlierScoresOnly) {
    writeLevel("Maps/0.map", {.orderKey = 0, .rows = kOnePush});
    writeLevel("Maps/1.map", {.orderKey = 1, .rows = kWaterLevel});
    loadMapLibrary("Maps");
    game.levelScores[0] = 21;
    game.levelScores[1] = 99;   // a stale score of this level is not shown nor replaced
    enterGame(Campaign, 1);
    runTitleCard();
    click(kPauseButton);
    runUntilCard();
    EXPECT_EQ(game.levelScores[1], 99);
    EXPECT_TRUE(showsText(game.fontSmall, "2", 640, kY0, 2, false));
    EXPECT_TRUE(showsText(game.fontSmall, "21pkt.", 640, kY0 + 6 * kLine, 2, false));
    EXPECT_TRUE(showsText(game.fontSmall, "0 / 1", 640, kY0 + kLine, 2, false));
    EXPECT_FALSE(showsText(game.fontSmall, "99pkt.", 640, kY0 + 5 * kLine, 2, false));
    EXPECT_FALSE(showsText(game.fontSmall, "x1", 790, kY0, 2, false));
}

// The first two levels share a difficulty and the third is harder, so one campaign covers both
// ways on from a won card: straight into the next level, or through the DifficultyUp scene.
TEST_F(Overlay, NextLevelButtonGoesOnOrAnnouncesAHarderLevel) {
    writeLevel("Maps/0.map", {.orderKey = 0, .rows = kOnePush});
    writeLevel("Maps/1.map", {.orderKey = 1, .rows = kOnePush});
    writeLevel("Maps/2.map", {.difficultyLevel = 2, .orderKey = 2, .rows = kOnePush});
    loadMapLibrary("Maps");
    game.currentSaveName = "Zapis 1";
    enterGame(Campaign, 0);
    runTitleCard();
    stepWith(SDL_SCANCODE_D);
    runUntilCard();
    // The click moves currentIndex at once, but the level is entered on the frame after it, which
    // is why activeMap and framesInScene are checked only after another frame.
    click(kCardRightButton);
    EXPECT_EQ(mapLibrary.currentIndex, 1);
    EXPECT_EQ(game.levelScores[0], 10);
    EXPECT_EQ(game.currentScene, Game);
    harness::runFrames(1);
    EXPECT_EQ(game.activeMap, &mapLibrary.maps[1]) << "the same difficulty: the next level at once";
    EXPECT_EQ(game.framesInScene, 1);
    EXPECT_FALSE(activeMap().finished);

    runTitleCard();
    stepWith(SDL_SCANCODE_D);
    runUntilCard();
    click(kCardRightButton);
    EXPECT_EQ(mapLibrary.currentIndex, 2);
    EXPECT_EQ(game.levelScores[1], 10);
    EXPECT_EQ(game.currentScene, DifficultyUp);
}

// A click at the place of the next button must do nothing on the last level, index 1 of two. The
// middle button then writes the save of a finished campaign.
TEST_F(Overlay, TheLastLevelHasNoNextButtonAndSavesACompletedCampaign) {
    writeLevel("Maps/0.map", {.orderKey = 0, .rows = kOnePush});
    writeLevel("Maps/1.map", {.difficultyLevel = 3, .orderKey = 1, .rows = kOnePush});
    loadMapLibrary("Maps");
    game.currentSaveName = "Zapis 2";
    game.levelScores[0] = 8;
    enterGame(Campaign, 1);
    runTitleCard();
    stepWith(SDL_SCANCODE_D);
    runUntilCard();
    click(kCardRightButton);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(mapLibrary.currentIndex, 1);
    harness::runFrames(5);
    EXPECT_EQ(game.transitionStep, 40) << "the card stays";

    click(kCardMiddleButton);
    EXPECT_EQ(game.currentScene, MainMenu);
    const SaveGame save = readSave("Zapis 2");
    // A finished campaign is stored with level 20 instead of the index 1, and with the restart
    // flag set.
    EXPECT_EQ(save.level, 20);
    EXPECT_EQ(save.restart, 1);
    EXPECT_EQ(save.scores[0], 8);
    EXPECT_EQ(save.scores[1], 30);
}

// The restart flag is 0 only for a game that can be resumed: a step was made, and the level was
// ended neither by the clock nor by water. In the other three cases the level is to start afresh.
TEST_F(Overlay, LeavingFromACardSavesWithTheRightRestartFlag) {
    writeLevel("Maps/0.map", {.timeLimit = 1, .rows = kWaterLevel});
    loadMapLibrary("Maps");
    struct Case {
        const char* what;
        int restart;
    };
    const Case cases[] = {
        {"paused before a step", 1},
        {"paused after a step", 0},
        {"time up", 1},
        {"drowned", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        game.currentSaveName = "Zapis 5";
        enterGame(Campaign, 0);
        runTitleCard();
        // The start is at column 2 with water at 1 and a free square at 3, so D is a plain step
        // that starts the clock and A drowns the player. The "time up" case needs its step:
        // without it the one-second clock would stand still.
        if (what == "paused after a step") stepWith(SDL_SCANCODE_D);
        if (what == "time up") tapKey(SDL_SCANCODE_D);
        if (what == "drowned") tapKey(SDL_SCANCODE_A);
        // rfind with position 0 tests for a prefix, so both paused cases match. The other two end
        // by themselves inside runUntilCard.
        if (what.rfind("paused", 0) == 0) click(kPauseButton);
        runUntilCard();
        EXPECT_EQ(activeMap().drowned, what == "drowned");
        const int clock = clickKeepingClock(kCardMiddleButton);
        EXPECT_EQ(game.currentScene, MainMenu);
        const SaveGame save = readSave("Zapis 5");
        EXPECT_EQ(save.restart, c.restart);
        EXPECT_EQ(save.level, 0);
        EXPECT_EQ(save.timeLeft, clock);
        if (what == "time up") {
            EXPECT_EQ(save.timeLeft, 0);
        }
        harness::runFrames(1);
    }
}

TEST_F(Overlay, RestartButtonOfACardEntersTheLevelAgain) {
    writeLevel("Maps/0.map", {.rows = kWaterLevel});
    loadMapLibrary("Maps");
    enterGame(Campaign, 0);
    runTitleCard();
    tapKey(SDL_SCANCODE_A);   // drowns
    runUntilCard();
    click(kCardLeftButton);
    harness::runFrames(1);
    EXPECT_EQ(game.framesInScene, 1);
    EXPECT_FALSE(activeMap().finished);
    EXPECT_FALSE(activeMap().drowned);
    EXPECT_EQ(activeMap().playerX, 2);
    EXPECT_EQ(game.transitionStep, 0);
}

// Checks that a pause freezes the clock and that resuming resets transitionStep, since an overlay
// opened later would otherwise appear with the transition already at its end.
TEST_F(Overlay, ResumingFromThePauseCardOpensTheNextOverlayWithTheTransition) {
    writeLevel("UserMaps/u.map", {.rows = kWaterLevel});
    loadMapLibrary("UserMaps");
    enterGame(UserMap, 0);
    harness::runFrames(2);
    stepWith(SDL_SCANCODE_D);
    click(kPauseButton);
    EXPECT_TRUE(game.paused);
    const int clock = game.clockFrames;
    // The transition advances by 2 a frame, so the 20 passes see 0, 2, ..., 38 and leave it at 40.
    // The value is compared before each frame because the pause click itself leaves it at 0.
    for (int t = 0; t < 40; t += 2) {
        EXPECT_EQ(game.transitionStep, t);
        harness::runFrames(1);
    }
    EXPECT_EQ(game.transitionStep, 40);
    harness::runFrames(30);
    EXPECT_EQ(game.clockFrames, clock) << "the clock stands while paused";

    click(kResumeButton);
    EXPECT_FALSE(game.paused);
    EXPECT_EQ(game.transitionStep, 0);
    harness::runFrames(1);
    EXPECT_EQ(game.clockFrames, clock + 1) << "play goes on where it stopped";

    click(kPauseButton);
    EXPECT_EQ(game.transitionStep, 0);
    harness::runFrames(1);
    EXPECT_EQ(game.transitionStep, 2) << "the transition plays again";
}

// Leaves a user map by the back button after a step, once keeping and once dropping the game. The
// step and fromEditor being false are both needed: otherwise the button leaves without asking.
TEST_F(Overlay, UserMapSavePromptKeepsOrDropsTheGame) {
    writeLevel("UserMaps/u.map", {.rows = kWaterLevel});
    loadMapLibrary("UserMaps");
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep" : "drop");
        // A save left by the keeping pass would make the dropping pass fail, so the file is
        // removed first. A missing file is no error for remove.
        std::filesystem::remove("Saves/ZZ-EDITOR-.sav");
        game.fromEditor = false;
        enterGame(UserMap, 0);
        harness::runFrames(2);
        stepWith(SDL_SCANCODE_D);
        click(kBackButton);
        EXPECT_TRUE(game.paused);
        EXPECT_TRUE(game.exitSavePrompt);
        EXPECT_EQ(game.transitionStep, 40) << "the prompt opens without the transition";
        harness::runFrames(1);
        // The prompt shares the card's outer buttons and moves them up to y 424. Answering it must
        // put them back at 556, or a later card would have them in the wrong place.
        EXPECT_EQ(game.finishedButtons[0].y, 360 + 64);
        EXPECT_EQ(game.finishedButtons[2].y, 360 + 64);
        EXPECT_EQ(game.currentScene, Game);

        const int clock = game.clockFrames;
        click(keep ? kPromptLeftButton : kPromptRightButton);
        EXPECT_EQ(game.currentScene, MainMenu);
        EXPECT_FALSE(game.exitSavePrompt);
        EXPECT_EQ(game.finishedButtons[0].y, 360 + 196);
        EXPECT_EQ(game.finishedButtons[2].y, 360 + 196);
        EXPECT_EQ(std::filesystem::exists("Saves/ZZ-EDITOR-.sav"), keep);
        if (keep) {
            const SaveGame save = readSave("ZZ-EDITOR-");
            EXPECT_EQ(save.restart, 0);
            EXPECT_EQ(save.level, 0);
            EXPECT_EQ(save.timeLeft, clock) << "the time used, frozen under the prompt";
            EXPECT_EQ(save.playerX, 3);
            EXPECT_EQ(save.moveCount, 1);
            EXPECT_EQ(harness::readTextFile("Saves/ZZ-EDITOR-.sav").find("score"), std::string::npos);
        }
        harness::runFrames(2);
    }
}

TEST_F(Overlay, UserMapCardButtons) {
    writeLevel("UserMaps/u.map", {.difficultyLevel = 3, .rows = kWaterLevel});
    loadMapLibrary("UserMaps");
    enterGame(UserMap, 0);
    harness::runFrames(2);

    // Leaving from the pause card after a step asks first, without a transition.
    stepWith(SDL_SCANCODE_D);
    click(kPauseButton);
    runUntilCard();
    EXPECT_TRUE(showsText(game.fontSmall, "Ekspert", 640, kY0, 2, false));
    click(kCardMiddleButton);
    EXPECT_TRUE(game.exitSavePrompt);
    EXPECT_EQ(game.currentScene, Game);

    // The right button opens the editor.
    enterGame(UserMap, 0);
    harness::runFrames(2);
    click(kPauseButton);
    runUntilCard();
    click(kCardRightButton);
    EXPECT_EQ(game.currentScene, Editor);
}

// The training mode is the difficulty level itself, 1 or 2, and the right button picks another map
// of that level. The parts below cover a choice of two, a single map that has to repeat, and a
// library that has changed on disk with none left.
TEST_F(Overlay, TrainingPicksAnotherMapOfTheLevelAndNeverLoops) {
    writeLevel("Maps/a.map", {.name = "A", .difficultyLevel = 1, .orderKey = 0, .rows = kOnePush});
    writeLevel("Maps/b.map", {.name = "B", .difficultyLevel = 1, .orderKey = 1, .rows = kOnePush});
    writeLevel("Maps/c.map", {.name = "C", .difficultyLevel = 2, .orderKey = 2, .rows = kOnePush});
    loadMapLibrary("Maps");
    // Marks A as the last map played, which leaves B as the only other pick and makes the random
    // choice predictable.
    mapLibrary.lastRandomIndex = 0;
    enterGame(1, 0);
    runTitleCard();

    // Won card: the other map of level 1, then back to the first.
    stepWith(SDL_SCANCODE_D);
    runUntilCard();
    EXPECT_TRUE(showsText(game.fontSmall, "Łatwy", 640, kY0, 2, false));
    click(kCardRightButton);
    EXPECT_EQ(mapLibrary.currentIndex, 1);
    EXPECT_EQ(mapLibrary.lastRandomIndex, 1);
    harness::runFrames(1);
    EXPECT_EQ(activeMap().name, "B");
    EXPECT_EQ(game.framesInScene, 1);
    runTitleCard();
    click(kPauseButton);
    runUntilCard();
    click(kCardRightButton);
    harness::runFrames(1);
    EXPECT_EQ(activeMap().name, "A");

    // The only map of level 2 comes again.
    mapLibrary.lastRandomIndex = 2;
    enterGame(2, 2);
    runTitleCard();
    click(kPauseButton);
    runUntilCard();
    click(kCardRightButton);
    harness::runFrames(1);
    EXPECT_EQ(mapLibrary.currentIndex, 2);
    EXPECT_EQ(activeMap().name, "C");
    EXPECT_EQ(game.framesInScene, 1);

    // No map of level 2 left in "Maps", and C's place taken by a level 1 map: the card stays,
    // on the level it showed, and its restart plays that level again under its own title.
    runTitleCard();
    click(kPauseButton);
    runUntilCard();
    // After these two changes index 2 names D on disk while the map on screen is still C. Going by
    // the index alone would restart the wrong level.
    std::filesystem::remove("Maps/c.map");
    writeLevel("Maps/d.map", {.name = "D", .difficultyLevel = 1, .orderKey = 2, .rows = kOnePush});
    click(kCardRightButton);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_TRUE(game.paused);
    harness::runFrames(10);
    // Entering a level sets framesInScene back to 0, so a count still past the title card shows
    // that the click entered nothing.
    EXPECT_GE(game.framesInScene, kTitleCardFrames) << "not entered again";
    EXPECT_EQ(activeMap().name, "C");
    EXPECT_TRUE(showsText(game.fontSmall, "Trudny", 640, kY0, 2, false));
    click(kCardRightButton);
    harness::runFrames(2);
    EXPECT_EQ(activeMap().name, "C");
    click(kCardLeftButton);
    harness::runFrames(1);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_LT(game.framesInScene, kTitleCardFrames) << "entered again";
    EXPECT_EQ(activeMap().name, "C");
    EXPECT_EQ(activeMap().difficultyLevel, 2);
    EXPECT_TRUE(showsText(game.fontSmall, "C", 640, 288, 2));
    runTitleCard();
    click(kPauseButton);
    runUntilCard();
    click(kCardMiddleButton);
    EXPECT_EQ(game.currentScene, MainMenu);
}

// Only possible with a save of a won position (the back button clicked on the frame the last
// box stopped): the card shows on the user map's first frames and must stay up.
TEST_F(Overlay, AResumedUserMapThatIsAlreadyWonShowsItsCard) {
    // The target is at column 3, so the saved box already stands on it, with the player where the
    // push left him. The stored 300 frames, at 60 a second, give the 00:05.000 expected below.
    writeLevel("UserMaps/u.map", {.rows = kOnePush});
    SaveFile file;
    file.name = "ZZ-EDITOR-";
    file.playerX = 2;
    file.playerY = 1;
    file.timeLeft = 300;
    file.moveCount = 5;
    file.boxX = {3};
    file.boxY = {1};
    file.boxSunk = {0};
    writeSave(file);
    loadMapLibrary("UserMaps");
    loadSaveList();
    enterGame(UserMap, 0, 0);
    harness::runFrames(1);
    EXPECT_TRUE(activeMap().finished);
    runUntilCard();
    harness::runFrames(5);
    EXPECT_EQ(activeMap().moveCount, 5) << "not entered again";
    EXPECT_STREQ(game.timerText, "00:05.000");
    EXPECT_TRUE(showsText(game.fontSmall, "1 / 1", 640, kY0 + kLine, 2, false));

    const size_t mark = audioLog.size();
    click(kCardMiddleButton);
    EXPECT_EQ(game.currentScene, MainMenu);
    // The menu music starts on the frame after the scene has changed, so one more frame is needed
    // before the log is searched.
    harness::runFrames(1);
    EXPECT_EQ(countIn(audioLog, mark, "music:music_menu"), 1) << "the dispatcher saw the change";
}

}  // namespace
