// The game screen driven frame by frame: entry, title card, held-key steps, the clock and its
// ticks, leaving a campaign level (the save it writes) and resuming a saved position.
#include "tests/test_game_support.h"

#include "game/rules.h"

#include <filesystem>
#include <utility>

using namespace gametest;

namespace {

// Free squares from column 1 to 28, long enough for a held key to make several steps without
// meeting a wall.
const std::vector<std::string> kCorridor = {
    "##############################",
    "#P                           #",
    "##############################",
};

// One free square on every side of the start at (2, 2), so a step in each direction succeeds.
const std::vector<std::string> kRoom = {
    "#####",
    "#   #",
    "# P #",
    "#   #",
    "#####",
};

// A box to push right onto its target, and water below the start.
const std::vector<std::string> kPushLevel = {
    "#########",
    "#P B  T #",
    "#W      #",
    "#########",
};

class GameScreen : public GameTest {};

// Holds a key from the start to show that the card ignores it and that play begins exactly on
// frame 180, with the key read at once. The second level is entered, so the number shown is its
// index plus one.
TEST_F(GameScreen, TitleCardShowsLevelNumberAndNameForThreeSeconds) {
    writeLevel("Maps/a.map", {.name = "Pierwszy", .orderKey = 0, .rows = kCorridor});
    writeLevel("Maps/b.map", {.name = "Łódź i woda", .orderKey = 1, .rows = kCorridor});
    loadMapLibrary("Maps");
    enterGame(Campaign, 1);
    harness::holdKey(SDL_SCANCODE_D);

    harness::runFrames(kTitleCardFrames);   // frames 0 to 179
    EXPECT_EQ(game.framesInScene, kTitleCardFrames);
    EXPECT_EQ(activeMap().playerX, 1) << "no key is read during the card";
    EXPECT_EQ(game.timerStartFrame, -1);
    EXPECT_TRUE(showsText(game.fontSmall, "Poziom 2", 640, 216, 3));
    EXPECT_TRUE(showsText(game.fontSmall, "Łódź i woda", 640, 288, 2));

    // Nothing but the two lines: no map, buttons or clock.
    int lineHeight = TTF_FontHeight(game.fontSmall);
    const std::vector<uint32_t> pixels = harness::readPixels();
    int stray = 0;
    // Everything outside the two text bands must be black. A band is the line height times the
    // text's scale, 3 for the number and 2 for the name, with as many pixels to spare.
    for (int y = 0; y < 720; ++y) {
        const bool titleRows = y >= 216 && y < 216 + 3 * lineHeight + 3;
        const bool nameRows = y >= 288 && y < 288 + 2 * lineHeight + 2;
        if (titleRows || nameRows) continue;
        for (int x = 0; x < 1280; ++x) stray += (pixels[static_cast<size_t>(y) * 1280 + x] & 0xFFFFFF) != 0;
    }
    EXPECT_EQ(stray, 0);

    harness::runFrames(1);   // frame 180: the first frame of play
    EXPECT_EQ(activeMap().moveCount, 1);
    EXPECT_EQ(game.timerStartFrame, kTitleCardFrames);
}

// Training mode 2 waits out the card as the campaign does, while a user map reads the held key on
// frame 0. The keys are released in between so that the second half begins with none held.
TEST_F(GameScreen, TrainingHasTheCardAndUserMapsDoNot) {
    writeLevel("Maps/a.map", {.rows = kCorridor});
    writeLevel("UserMaps/u.map", {.rows = kCorridor});
    loadMapLibrary("Maps");
    enterGame(2, 0);
    harness::holdKey(SDL_SCANCODE_D);
    harness::runFrames(kTitleCardFrames);
    EXPECT_EQ(activeMap().moveCount, 0);
    harness::runFrames(1);
    EXPECT_EQ(activeMap().moveCount, 1);

    loadMapLibrary("UserMaps");
    harness::releaseAllKeys();
    enterGame(UserMap, 0);
    reenterGame();
    harness::holdKey(SDL_SCANCODE_D);
    harness::runFrames(1);
    EXPECT_EQ(activeMap().moveCount, 1) << "a user map is played from its first frame";
    EXPECT_EQ(game.timerStartFrame, 0);
}

// A held key starts the next step on the first frame after the previous one has ended.
TEST_F(GameScreen, HeldKeyStepsEvery32Or16Or11Frames) {
    // The step counter starts at 1 and grows by the level on each frame, the first included; the
    // step ends on the frame that takes it past 32. Level 2 gives 3, 5, ..., 31 on 15 frames and
    // ends on the 16th; level 3 reaches 31 on frame 10 and 34 on frame 11.
    const std::pair<int, int> cases[] = {{1, 32}, {2, 16}, {3, 11}};
    for (const auto& [level, period] : cases) {
        SCOPED_TRACE("difficulty level " + std::to_string(level));
        writeLevel("UserMaps/u.map", {.difficultyLevel = level, .rows = kCorridor});
        loadMapLibrary("UserMaps");
        enterGame(UserMap, 0);
        reenterGame();
        harness::holdKey(SDL_SCANCODE_RIGHT);
        harness::runFrames(period);
        EXPECT_EQ(activeMap().moveCount, 1);
        EXPECT_EQ(activeMap().playerStep, 0) << "the step has just ended";
        harness::runFrames(1);
        EXPECT_EQ(activeMap().moveCount, 2);
        EXPECT_EQ(activeMap().playerStep, 1 + level);
        harness::runFrames(period - 1);
        EXPECT_EQ(activeMap().moveCount, 2);
        harness::runFrames(1);
        EXPECT_EQ(activeMap().moveCount, 3);
        EXPECT_EQ(activeMap().playerX, 4);
        harness::releaseAllKeys();
        harness::runFrames(period);
    }
}

// The order is up, down, left, right, whichever key went down first, and the letters rank with
// their arrows: D with the left arrow goes left, S with W goes up. A direction of -1 marks keys
// that must leave the player where he is.
TEST_F(GameScreen, KeysHeldTogetherFollowTheKeyOrder) {
    writeLevel("UserMaps/u.map", {.rows = kRoom});
    loadMapLibrary("UserMaps");
    enterGame(UserMap, 0);
    struct Case {
        std::vector<SDL_Scancode> keys;
        int direction;
    };
    const Case cases[] = {
        {{SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}, Up},
        {{SDL_SCANCODE_S, SDL_SCANCODE_W}, Up},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, Left},
        {{SDL_SCANCODE_D, SDL_SCANCODE_A}, Left},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT}, Down},
        {{SDL_SCANCODE_A, SDL_SCANCODE_S}, Down},
        {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_W}, Up},
        {{SDL_SCANCODE_D, SDL_SCANCODE_LEFT}, Left},
        {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN}, Down},
        {{SDL_SCANCODE_D}, Right},
        {{SDL_SCANCODE_RIGHT}, Right},
        {{SDL_SCANCODE_Q, SDL_SCANCODE_SPACE}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("case with " + std::to_string(c.keys.size()) + " keys, direction " +
                     std::to_string(c.direction));
        // Each case needs no other key down and the player back at (2, 2), since one leftover key
        // could outrank the ones tested.
        harness::releaseAllKeys();
        reenterGame();
        for (SDL_Scancode key : c.keys) harness::holdKey(key);
        harness::runFrames(1);
        if (c.direction == -1) {
            EXPECT_EQ(activeMap().moveCount, 0);
            EXPECT_EQ(activeMap().playerX, 2);
            EXPECT_EQ(activeMap().playerY, 2);
            continue;
        }
        EXPECT_EQ(activeMap().moveCount, 1);
        EXPECT_EQ(activeMap().facing, c.direction);
        EXPECT_EQ(activeMap().playerX, 2 + kDirectionDx[c.direction]);
        EXPECT_EQ(activeMap().playerY, 2 + kDirectionDy[c.direction]);
    }
}

// The player stands in a corner with walls above and to the left. Such a step changes facing and
// nothing else: no move, no slide, no sound. timerStartFrame stays at -1, so bumping into walls
// costs no campaign time.
TEST_F(GameScreen, RefusedStepTurnsThePlayerWithoutCountingOrStartingTheClock) {
    writeLevel("Maps/a.map", {.timeLimit = 30, .rows = kPushLevel});
    loadMapLibrary("Maps");
    enterGame(Campaign, 0);
    runTitleCard();
    const size_t mark = audioLog.size();
    harness::holdKey(SDL_SCANCODE_W);
    harness::runFrames(3);
    EXPECT_EQ(activeMap().facing, Up);
    EXPECT_EQ(activeMap().playerX, 1);
    EXPECT_EQ(activeMap().playerY, 1);
    EXPECT_EQ(activeMap().moveCount, 0);
    EXPECT_EQ(activeMap().playerStep, 0);
    EXPECT_EQ(game.timerStartFrame, -1);
    EXPECT_STREQ(game.timerText, "00:30.000");
    EXPECT_FALSE(game.lastStepMoved);
    EXPECT_EQ(audioLog.size(), mark);

    // The wall on the left turns it again.
    harness::releaseAllKeys();
    harness::holdKey(SDL_SCANCODE_LEFT);
    harness::runFrames(1);
    EXPECT_EQ(activeMap().facing, Left);
    EXPECT_EQ(activeMap().moveCount, 0);
}

// In these two modes the water at (1, 2), below the start, acts like a wall: the player turns to
// it and stays. In the campaign the same step would drown him.
TEST_F(GameScreen, WaterStopsThePlayerInTrainingAndOnUserMaps) {
    writeLevel("Maps/a.map", {.rows = kPushLevel});
    loadMapLibrary("Maps");
    for (int32_t mode : {1, static_cast<int32_t>(UserMap)}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        enterGame(mode, 0);
        reenterGame();
        harness::runFrames(1);
        runTitleCard();
        tapKey(SDL_SCANCODE_S);
        // Longer than the 32 frames of the slowest step, so a drowning that came only at the end
        // of the step would show as well.
        harness::runFrames(40);
        EXPECT_EQ(activeMap().facing, Down);
        EXPECT_EQ(activeMap().playerY, 1);
        EXPECT_FALSE(activeMap().finished);
        EXPECT_FALSE(activeMap().drowned);
    }
}

TEST_F(GameScreen, ClockTextsCountInSinglePrecision) {
    writeLevel("UserMaps/u.map", {.rows = kCorridor});
    loadMapLibrary("UserMaps");
    enterGame(UserMap, 0);
    harness::runFrames(1);
    EXPECT_STREQ(game.timerText, "00:00.000") << "the clock stands until the first step";
    tapKey(SDL_SCANCODE_D);
    EXPECT_EQ(game.timerStartFrame, 1);

    // Running on its own from the first step: 90 frames later it reads 1.5 s.
    while (game.framesInScene < 1 + 90) harness::runFrames(1);
    harness::runFrames(1);
    EXPECT_EQ(game.clockFrames, 90);
    EXPECT_STREQ(game.timerText, "00:01.500");

    // Other clock values, by moving the start of the clock back. 63 and 72 frames are where
    // double precision would read .050 and .199.
    const std::pair<int, const char*> cases[] = {
        {0, "00:00.000"},   {1, "00:00.016"},      {59, "00:00.983"},     {60, "00:01.000"},
        {61, "00:01.016"},  {63, "00:01.049"},     {72, "00:01.200"},     {3599, "00:59.983"},
        {3600, "01:00.000"}, {3661, "01:01.016"},  {36000 + 7, "10:00.116"}, {599999, "166:39.983"},
    };
    for (const auto& [frames, text] : cases) {
        // The next frame carries the number framesInScene, so a start this many frames before it
        // gives exactly the clock wanted. Fractions are cut, not rounded: 1 frame is 16.67 ms and
        // reads .016, and 3661 frames are 61 seconds and one frame, read as 01:01.016.
        game.timerStartFrame = game.framesInScene - frames;
        harness::runFrames(1);
        EXPECT_EQ(game.clockFrames, frames);
        EXPECT_STREQ(game.timerText, text) << frames << " frames";
    }
}

// A limit of 22 seconds leaves a silent stretch before the first tick at 20. The clock holds 22 x
// 60 = 1320 frames and starts on the frame of the first step, not on the first frame of play.
TEST_F(GameScreen, CampaignClockCountsDownFromTheFirstStepAndTicksFromTwentySeconds) {
    writeLevel("Maps/a.map", {.timeLimit = 22, .rows = kCorridor});
    loadMapLibrary("Maps");
    enterGame(Campaign, 0);
    runTitleCard();
    harness::runFrames(30);   // the clock waits for the first step
    EXPECT_EQ(game.clockFrames, 22 * 60);
    EXPECT_STREQ(game.timerText, "00:22.000");

    tapKey(SDL_SCANCODE_D);
    const int started = game.timerStartFrame;
    EXPECT_EQ(started, kTitleCardFrames + 30);
    std::vector<int> tickedAt;
    while (!activeMap().finished) {
        const size_t mark = audioLog.size();
        harness::runFrames(1);
        // After a frame has run, framesInScene - 1 is its number. With the start at 210, frame 211
        // shows 1319 and frame 1530 shows 0; max keeps the expected value from going negative.
        EXPECT_EQ(game.clockFrames, std::max(0, started + 22 * 60 - (game.framesInScene - 1)));
        if (countIn(audioLog, mark, "effect:effect_tick") > 0) tickedAt.push_back(game.clockFrames);
        ASSERT_LT(game.framesInScene, started + 23 * 60);
    }
    std::vector<int> expected;
    // One tick on each full second from 1200 frames down to and including 0, 21 in all. A missing
    // tick, or one on another frame, changes the list.
    for (int second = 20; second >= 0; --second) expected.push_back(second * 60);
    EXPECT_EQ(tickedAt, expected);
    EXPECT_STREQ(game.timerText, "00:00.000");
}

TEST_F(GameScreen, TimeLimitZeroFailsOnTheFirstFrameOfPlay) {
    // The library refuses such a level from "Maps"; a record holding one still plays safely. A
    // box off its target: a level without boxes would count as won.
    writeLevel("Maps/a.map", {.timeLimit = 60, .rows = kPushLevel});
    loadMapLibrary("Maps");
    ASSERT_EQ(mapLibrary.count, 1);
    mapLibrary.maps[0].timeLimit = 0;
    enterGame(Campaign, 0);
    harness::runFrames(kTitleCardFrames);
    EXPECT_FALSE(activeMap().finished);
    const size_t mark = audioLog.size();
    harness::runFrames(1);
    EXPECT_TRUE(activeMap().finished);
    EXPECT_EQ(game.clockFrames, 0);
    EXPECT_STREQ(game.timerText, "00:00.000");
    EXPECT_EQ(countIn(audioLog, mark, "effect:effect_tick"), 0) << "the clock never ran";
    EXPECT_EQ(game.transitionStep, 0);
    harness::runFrames(1);
    EXPECT_EQ(game.transitionStep, 2) << "the failure overlay follows";
}

// The box starts at column 3 with its target at 6, so the player needs one step to reach it and
// three pushes. The win does not count when the last push starts but when its slide is over.
TEST_F(GameScreen, StepSoundsAndTheWinWhenTheLastBoxStops) {
    writeLevel("Maps/a.map", {.difficultyLevel = 2, .rows = kPushLevel});
    loadMapLibrary("Maps");
    enterGame(Campaign, 0);
    runTitleCard();
    const size_t mark = audioLog.size();
    stepWith(SDL_SCANCODE_D);   // to the box
    EXPECT_EQ(countIn(audioLog, mark, "effect:effect_slide"), 0);
    tapKey(SDL_SCANCODE_D);     // pushes it
    EXPECT_TRUE(game.lastStepPushed);
    EXPECT_EQ(countIn(audioLog, mark, "effect:effect_slide"), 1);
    stepWith(SDL_SCANCODE_D);
    EXPECT_FALSE(activeMap().finished);
    tapKey(SDL_SCANCODE_D);     // the box reaches the target
    // tapKey has already run one frame of the push, so the count starts at 1. On level 2 the slide
    // counter would reach 33 on frame 16, which ends the slide.
    int frames = 1;
    while (!activeMap().finished) {
        harness::runFrames(1);
        ++frames;
        ASSERT_LT(frames, 40);
    }
    EXPECT_EQ(frames, 16) << "the win counts when the slide ends";
    EXPECT_EQ(countIn(audioLog, mark, "effect:effect_win"), 1);
    EXPECT_EQ(activeMap().boxesOnTargets, 1);
}

SaveGame readSave(const std::string& name) { return readSaveGame("Saves/" + name + ".sav"); }

// The same level is left twice, before and after a step, to show the two kinds of save: restart 1
// to play it afresh, and restart 0 with the position and time to go on from.
TEST_F(GameScreen, LeavingACampaignLevelSavesItToBeStartedOrResumed) {
    for (int i = 0; i < 3; ++i)
        writeLevel("Maps/" + std::to_string(i) + ".map", {.timeLimit = 50, .orderKey = i, .rows = kPushLevel});
    loadMapLibrary("Maps");
    game.currentSaveName = "Zapis 3";
    game.levelScores[0] = 17;
    game.levelScores[1] = 23;
    enterGame(Campaign, 2);
    runTitleCard();

    // Before the first step: saved to be played afresh.
    harness::runFrames(5);
    click(kBackButton);
    EXPECT_EQ(game.currentScene, MainMenu);
    SaveGame save = readSave("Zapis 3");
    EXPECT_EQ(save.name, "Zapis 3");
    EXPECT_EQ(save.level, 2);
    EXPECT_EQ(save.restart, 1);
    EXPECT_EQ(save.scores[0], 17);
    EXPECT_EQ(save.scores[1], 23);
    EXPECT_EQ(save.scores[2], 0);

    // After a step: saved to be resumed, with the time left as the previous frame showed it.
    enterGame(Campaign, 2);
    harness::runFrames(1);
    runTitleCard();
    stepWith(SDL_SCANCODE_D);
    tapKey(SDL_SCANCODE_D);   // pushes the box one square
    harness::runFrames(20);
    // The frame that handles the click saves the clock of the frame before it, so the comparison
    // uses the value kept by the helper and not the clock read after the click.
    const int clockBeforeClick = clickKeepingClock(kBackButton);
    EXPECT_EQ(game.currentScene, MainMenu);
    save = readSave("Zapis 3");
    EXPECT_EQ(save.restart, 0);
    EXPECT_EQ(save.level, 2);
    EXPECT_EQ(save.timeLeft, clockBeforeClick);
    EXPECT_LT(save.timeLeft, 50 * 60);
    // The plain step takes the player to column 2; the push takes him to 3 and the box from 3 to
    // 4, two moves in all.
    EXPECT_EQ(save.playerX, 3);
    EXPECT_EQ(save.playerY, 1);
    EXPECT_EQ(save.moveCount, 2);
    ASSERT_EQ(save.boxCount, 1);
    EXPECT_EQ(save.boxX[0], 4);
    EXPECT_EQ(save.facing, Right);
}

// Where the back button leads depends on the mode and on where the map was opened: training goes
// to the menu, a user map from the editor back to the editor, one from the browser to the UserMaps
// scene. The last goes without a prompt only because no step was made.
TEST_F(GameScreen, TrainingAndUserMapBackButtons) {
    writeLevel("Maps/a.map", {.rows = kCorridor});
    loadMapLibrary("Maps");
    enterGame(3, 0);
    runTitleCard();
    click(kBackButton);
    EXPECT_EQ(game.currentScene, MainMenu);
    harness::runFrames(1);

    // A user map opened from the editor goes back to it, step or no step.
    for (bool stepped : {false, true}) {
        game.fromEditor = true;
        enterGame(UserMap, 0);
        harness::runFrames(2);
        if (stepped) stepWith(SDL_SCANCODE_D);
        click(kBackButton);
        EXPECT_EQ(game.currentScene, Editor);
        EXPECT_FALSE(game.paused);
        harness::runFrames(1);
    }

    // From the browser, before a step: straight back to the browser.
    game.fromEditor = false;
    enterGame(UserMap, 0);
    harness::runFrames(2);
    click(kBackButton);
    EXPECT_EQ(game.currentScene, UserMaps);
    EXPECT_FALSE(game.exitSavePrompt);
}

TEST_F(GameScreen, DuringTheCardAndThePauseTheClockStandsStill) {
    writeLevel("Maps/a.map", {.rows = kCorridor});
    loadMapLibrary("Maps");
    enterGame(1, 0);
    runTitleCard();
    tapKey(SDL_SCANCODE_D);
    harness::runFrames(50);
    const int clock = game.clockFrames;
    click(kPauseButton);
    EXPECT_TRUE(game.paused);
    // The clock is worked out from framesInScene and timerStartFrame, so it stands still under a
    // pause because framesInScene stops counting.
    const int frozenAt = game.framesInScene;
    harness::runFrames(100);
    EXPECT_EQ(game.framesInScene, frozenAt);
    EXPECT_EQ(game.clockFrames, clock + 3) << "the click's three frames were frames of play";
}

TEST_F(GameScreen, AResumedSaveShowsItsTimeLeftOnTheFirstFrameOfPlay) {
    writeLevel("Maps/0.map", {.orderKey = 0, .rows = kCorridor});
    writeLevel("Maps/1.map", {.timeLimit = 40, .orderKey = 1, .rows = kPushLevel});
    SaveFile file;
    file.name = "Zapis 7";
    file.level = 1;
    file.playerX = 6;
    file.playerY = 2;
    file.facing = Down;
    file.timeLeft = 1234;
    file.moveCount = 9;
    file.boxX = {5};
    file.boxY = {1};
    file.boxSunk = {0};
    file.scores = {44};
    writeSave(file);
    loadMapLibrary("Maps");
    loadSaveList();
    ASSERT_EQ(saveList.count, 1);
    game.currentSaveName = "";
    game.levelScores[0] = 44;   // the continue list copies the save's scores
    // The third argument is the index in saveList of the save to resume. Entering takes over its
    // name, and leaving then writes to the file of that name.
    enterGame(Campaign, 1, 0);

    harness::runFrames(1);
    EXPECT_EQ(game.currentSaveName, "Zapis 7");
    EXPECT_EQ(saveList.entries[0].restart, 1) << "a later restart starts afresh";
    EXPECT_EQ(activeMap().playerX, 6);
    EXPECT_EQ(activeMap().playerY, 2);
    EXPECT_EQ(activeMap().facing, Down);
    EXPECT_EQ(activeMap().moveCount, 9);
    EXPECT_EQ(activeMap().boxX[0], 5);
    runTitleCard();
    harness::runFrames(1);
    // The clock is timerStartFrame + 40 x 60 - the frame number. For 1234 to show on frame 180 the
    // start has to be -986, so a negative start is normal for a resumed level; only -1 means that
    // the clock has not started.
    EXPECT_EQ(game.clockFrames, 1234);
    EXPECT_STREQ(game.timerText, "00:20.566");
    harness::runFrames(1);
    EXPECT_EQ(game.clockFrames, 1233) << "it runs on without waiting for a step";

    // Leaving at once keeps the resumed position and its time.
    const int clock = clickKeepingClock(kBackButton);
    // Two frames on from 1233, although a click takes three: the last of them saves the clock that
    // the frame before it left.
    EXPECT_EQ(clock, 1231);
    const SaveGame save = readSave("Zapis 7");
    EXPECT_EQ(save.restart, 0);
    EXPECT_EQ(save.level, 1);
    EXPECT_EQ(save.timeLeft, clock);
    EXPECT_EQ(save.playerX, 6);
    EXPECT_EQ(save.moveCount, 9);
    EXPECT_EQ(save.scores[0], 44);
}

// The first entry resumes the save and sets its restart flag, so the entry made by the button
// ignores the stored position and the 600 frames: player at column 1, box at 3, and the full 2400
// frames waiting for a step.
TEST_F(GameScreen, RestartingAResumedLevelStartsItFromItsStart) {
    writeLevel("Maps/0.map", {.timeLimit = 40, .rows = kPushLevel});
    SaveFile file;
    file.playerX = 6;
    file.playerY = 2;
    file.timeLeft = 600;
    file.moveCount = 9;
    file.boxX = {5};
    file.boxY = {1};
    file.boxSunk = {0};
    writeSave(file);
    loadMapLibrary("Maps");
    loadSaveList();
    enterGame(Campaign, 0, 0);
    runTitleCard();
    harness::runFrames(3);
    EXPECT_EQ(activeMap().playerX, 6);
    click(kRestartButton);
    harness::runFrames(1);
    EXPECT_EQ(activeMap().playerX, 1);
    EXPECT_EQ(activeMap().boxX[0], 3);
    EXPECT_EQ(activeMap().moveCount, 0);
    runTitleCard();
    harness::runFrames(1);
    EXPECT_EQ(game.clockFrames, 40 * 60);
    EXPECT_EQ(game.timerStartFrame, -1);
}

// A user map counts up, so the stored 300 is time used, in spite of the field's name. There is no
// title card: frame 0 shows 300, and the clock runs on from there without a step.
TEST_F(GameScreen, AResumedUserMapGoesOnCountingFromItsStoredTime) {
    writeLevel("UserMaps/u.map", {.rows = kPushLevel});
    SaveFile file;
    file.name = "ZZ-EDITOR-";
    file.playerX = 2;
    file.playerY = 1;
    file.timeLeft = 300;
    file.moveCount = 1;
    file.boxX = {3};
    file.boxY = {1};
    file.boxSunk = {0};
    writeSave(file);
    loadMapLibrary("UserMaps");
    loadSaveList();
    enterGame(UserMap, 0, 0);
    harness::runFrames(1);
    EXPECT_EQ(game.clockFrames, 300);
    EXPECT_STREQ(game.timerText, "00:05.000");
    harness::runFrames(1);
    EXPECT_EQ(game.clockFrames, 301);
    EXPECT_EQ(activeMap().playerX, 2);
}

// The clock's start frame is -1 while no step was made. A stored time whose start frame works
// out to exactly -1 must still count as a game in progress.
TEST_F(GameScreen, AResumedClockNeverLooksUnstarted) {
    writeLevel("Maps/0.map", {.timeLimit = 40, .rows = kPushLevel});
    writeLevel("UserMaps/u.map", {.rows = kPushLevel});
    SaveFile file;
    file.name = "Zapis 1";
    file.playerX = 2;
    file.playerY = 1;
    file.moveCount = 1;
    file.boxX = {3};
    file.boxY = {1};
    file.boxSunk = {0};
    // 2219 + 180 - 2400 gives a start of exactly -1. The start is put at -2 instead, so the first
    // frame of play shows 2218 and not 2219.
    file.timeLeft = 40 * 60 - kTitleCardFrames - 1;
    writeSave(file);
    file.name = "ZZ-EDITOR-";
    // A user map's start is minus the stored time, so 1 gives -1 as well; moved to -2, it makes
    // frame 0 show 2.
    file.timeLeft = 1;
    writeSave(file);
    loadSaveList();
    ASSERT_EQ(saveList.count, 2);

    loadMapLibrary("Maps");
    enterGame(Campaign, 0, 0);
    runTitleCard();
    EXPECT_NE(game.timerStartFrame, -1);
    harness::runFrames(1);
    EXPECT_EQ(game.clockFrames, 40 * 60 - kTitleCardFrames - 2) << "one frame further on";
    click(kBackButton);
    EXPECT_EQ(readSave("Zapis 1").restart, 0);
    EXPECT_EQ(readSave("Zapis 1").playerX, 2);

    loadMapLibrary("UserMaps");
    enterGame(UserMap, 0, 1);
    harness::runFrames(1);
    EXPECT_NE(game.timerStartFrame, -1);
    EXPECT_EQ(game.clockFrames, 2);
    click(kBackButton);
    EXPECT_TRUE(game.exitSavePrompt) << "asked whether to keep it, not dropped";
    EXPECT_EQ(game.currentScene, Game);
}

// A saved position is used only if it has the level's number of boxes, with player and boxes
// inside the grid and off the walls. If one of these fails, the whole position is dropped: player,
// box, moves and clock are those of a fresh level.
TEST_F(GameScreen, ASaveThatNoLongerFitsItsLevelStartsItAfresh) {
    writeLevel("Maps/0.map", {.rows = kPushLevel});   // 9 by 4, one box, a wall at (0, 0)
    struct Case {
        const char* what;
        int playerX, playerY;
        std::vector<int> boxX, boxY;
    };
    const Case cases[] = {
        {"fits", 2, 1, {5}, {1}},
        {"another box count", 2, 1, {5, 6}, {1, 1}},
        {"no boxes", 2, 1, {}, {}},
        {"player in a wall", 0, 0, {5}, {1}},
        {"player outside", 12, 1, {5}, {1}},
        {"player at a negative cell", -1, 1, {5}, {1}},
        {"box in a wall", 2, 1, {5}, {0}},
        {"box outside", 2, 1, {5}, {9}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SaveFile file;
        // The case's index goes into the save's name because the order of saveList need not be
        // that of the table; substr(6) below cuts off "Zapis " to read it back.
        file.name = "Zapis " + std::to_string(index++);
        file.playerX = c.playerX;
        file.playerY = c.playerY;
        file.timeLeft = 999;
        file.moveCount = 4;
        file.boxX = c.boxX;
        file.boxY = c.boxY;
        file.boxSunk.assign(c.boxX.size(), 0);
        writeSave(file);
    }
    loadMapLibrary("Maps");
    loadSaveList();
    ASSERT_EQ(saveList.count, static_cast<int>(std::size(cases)));
    for (int i = 0; i < saveList.count; ++i) {
        const Case& c = cases[std::stoi(saveList.entries[i].name.substr(6))];
        SCOPED_TRACE(c.what);
        enterGame(Campaign, 0, i);
        reenterGame();
        harness::runFrames(1);
        const bool fits = std::string(c.what) == "fits";
        EXPECT_EQ(game.currentSaveName, saveList.entries[i].name);
        EXPECT_EQ(activeMap().boxCount, 1);
        EXPECT_EQ(activeMap().playerX, fits ? 2 : 1);
        EXPECT_EQ(activeMap().boxX[0], fits ? 5 : 3);
        EXPECT_EQ(activeMap().moveCount, fits ? 4 : 0);
        // The resumed start is 999 + 180 - 3600 = -2421, with 3600 frames for the level's 60
        // seconds. A fresh level keeps -1 until its first step.
        EXPECT_EQ(game.timerStartFrame, fits ? 999 + 180 - 3600 : -1);
        EXPECT_EQ(saveList.entries[i].restart, 1);
    }
}

// Index 1 equals the library's count and is the first one past the end; 5 lies further out and -1
// before the start.
TEST_F(GameScreen, ALevelIndexOutsideTheLibraryGoesBackToTheMainMenu) {
    writeLevel("Maps/0.map", {.rows = kCorridor});
    loadMapLibrary("Maps");
    for (int index : {1, 5, -1}) {
        SCOPED_TRACE(index);
        enterGame(Campaign, index);
        harness::runFrames(1);
        EXPECT_EQ(game.currentScene, MainMenu);
        EXPECT_EQ(game.framesInScene, 0) << "the menu's first frame comes next";
        harness::runFrames(2);
    }

    // An empty library, as after a new game with an empty "Maps".
    std::filesystem::remove("Maps/0.map");
    loadMapLibrary("Maps");
    ASSERT_EQ(mapLibrary.count, 0);
    enterGame(Campaign, 0);
    harness::runFrames(1);
    EXPECT_EQ(game.currentScene, MainMenu);
}

}  // namespace
