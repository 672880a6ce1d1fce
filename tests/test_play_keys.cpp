// Keys and presses on top of the held keys, through the harness: undo and redo in every mode of
// play, restart by R twice, Esc and Enter on each screen, mute, fullscreen, the key help card,
// and that none of them acts where it must not (the title card, the transition, the cards).
#include "tests/test_game_support.h"

#include "app/keys.h"
#include "game/move_history.h"
#include "game/play_keys.h"

#include <SDL_mixer.h>

using namespace gametest;

namespace {

// A box two squares right of the player with open water behind it.
const std::vector<std::string> kWaterRow = {
    "########",
    "#PBW  T#",
    "########",
};

// Each test enters a level through play() and drives it with press(), then reads the outcome from
// activeMap() and game. Keys go in through the harness and take effect when a frame runs, so
// assertions come after at least one frame, and after a full step or transition where the key
// starts one.
class PlayKeys : public GameTest {
protected:
    // Enters a level of kLongRoom (or `rows`) in `mode` and waits out the title card.
    void play(int32_t mode, const std::vector<std::string>& rows = kLongRoom) {
        // Two levels are written so that index 1 exists when a test moves on from level 0.
        writeLevel("Maps/a.map", {.name = "A", .orderKey = 0, .rows = rows});
        writeLevel("Maps/b.map", {.name = "B", .orderKey = 1, .rows = rows});
        loadMapLibrary("Maps");
        enterGame(mode, 0);
        // Level keys do nothing while the title card is up, so it has to be over before a test
        // presses anything.
        runTitleCard();
        harness::runFrames(1);
    }
    // Runs a single frame after the press. That is enough for an undo, but a redone step, a
    // restart or an overlay needs further frames, which the caller must run.
    void press(SDL_Keycode key, uint16_t mod = KMOD_NONE) {
        harness::pressKey(key, mod);
        harness::runFrames(1);
    }
};

// A key with the modifier held alongside it, KMOD_NONE for a bare key; name goes into the trace of
// a failing case.
struct Chord {
    const char* name;
    SDL_Keycode key;
    uint16_t mod;
};

// Tries 3 modes by 4 undo keys by 2 redo keys, 24 passes. In each, two steps take the player from
// x 1 to 3, undo goes back to 2 with one move counted, and redo returns to 3 with two.
TEST_F(PlayKeys, EveryUndoAndRedoKeyInEveryMode) {
    const Chord undos[] = {{"Z", SDLK_z, KMOD_NONE}, {"U", SDLK_u, KMOD_NONE},
                           {"Backspace", SDLK_BACKSPACE, KMOD_NONE}, {"Ctrl+Z", SDLK_z, KMOD_LCTRL}};
    const Chord redos[] = {{"Y", SDLK_y, KMOD_NONE}, {"Ctrl+Y", SDLK_y, KMOD_RCTRL}};
    const int32_t modes[] = {Campaign, 2, UserMap};
    for (int32_t mode : modes) {
        for (const Chord& undo : undos) {
            for (const Chord& redo : redos) {
                SCOPED_TRACE(std::to_string(mode) + " " + undo.name + " " + redo.name);
                // Entering the level again for each pass gives it an empty history and a player
                // back at x 1, so no pass depends on the one before.
                play(mode);
                stepWith(SDL_SCANCODE_D);
                stepWith(SDL_SCANCODE_D);
                ASSERT_EQ(activeMap().playerX, 3);
                const int32_t clockStart = game.timerStartFrame;
                press(undo.key, undo.mod);
                EXPECT_EQ(activeMap().playerX, 2);
                EXPECT_EQ(activeMap().moveCount, 1);
                EXPECT_EQ(game.timerStartFrame, clockStart) << "the clock keeps running";
                press(redo.key, redo.mod);
                // Redo plays the step through the rules with its animation, so it needs this wait;
                // undo puts the old position back at once and was checked without one.
                waitForStepEnd();
                EXPECT_EQ(activeMap().playerX, 3);
                EXPECT_EQ(activeMap().moveCount, 2);
            }
        }
    }
}

// Presses must be queued, not merged or dropped. Both Z presses arrive before one frame and take x
// from 5 to 3; a handler that noticed just one press per frame would leave it at 4.
TEST_F(PlayKeys, TwoPressesInOneFrameAndPressesDuringAStepAllCount) {
    play(2);
    for (int i = 0; i < 4; ++i) stepWith(SDL_SCANCODE_D);
    ASSERT_EQ(activeMap().playerX, 5);
    harness::pressKey(SDLK_z);
    harness::pressKey(SDLK_z);
    harness::runFrames(1);
    EXPECT_EQ(activeMap().playerX, 3);

    // Pressed while a step is animated: acts once the step has ended.
    tapKey(SDL_SCANCODE_S);
    // Makes sure the step is still being animated, otherwise the next press would not test a key
    // arriving in the middle of one.
    ASSERT_NE(activeMap().playerStep, 0);
    press(SDLK_z);
    // playerY is already 2 while the animation runs, so an undo acting too early would show up
    // here as 1.
    EXPECT_EQ(activeMap().playerY, 2) << "the step under way is not cut short";
    waitForStepEnd();
    harness::runFrames(1);
    EXPECT_EQ(activeMap().playerY, 1);
    EXPECT_EQ(activeMap().playerX, 3);
    // Four steps less two undone leave 2, the step down makes 3, and its undo brings the count
    // back to 2.
    EXPECT_EQ(activeMap().moveCount, 2);
}

// The player starts at x 1, the box at 2 and the water at 3, so one step right sinks the box. Undo
// has to restore the box's square, its sunk flag and the player together.
TEST_F(PlayKeys, UndoRaisesASunkBoxInTheGame) {
    play(UserMap, kWaterRow);
    stepWith(SDL_SCANCODE_D);
    ASSERT_EQ(activeMap().boxSunk[0], 1);
    press(SDLK_z);
    EXPECT_EQ(activeMap().boxSunk[0], 0);
    EXPECT_EQ(activeMap().boxX[0], 2);
    EXPECT_EQ(activeMap().playerX, 1);
    // The water stops the player again, as open water does outside the campaign.
    stepWith(SDL_SCANCODE_D);
    // The first step sinks the box at 3 again and leaves the player at 2. The second can reach 3
    // because the sunk box now fills that square.
    stepWith(SDL_SCANCODE_D);
    EXPECT_EQ(activeMap().playerX, 3) << "walked onto the box sunk again";
}

// Steps from an earlier attempt must not be undoable in a new one, as they would be applied to a
// board they were not played on. The three ways into a level are checked in turn.
TEST_F(PlayKeys, HistoryStartsEmptyOnEntryRestartAndResumedSave) {
    play(Campaign);
    stepWith(SDL_SCANCODE_D);
    press(SDLK_r);
    press(SDLK_r);
    // The second R asks for the restart; this further frame lets the level be entered again, which
    // is when the history is emptied.
    harness::runFrames(1);
    EXPECT_FALSE(canUndo(game.moveHistory)) << "restart";
    runTitleCard();
    press(SDLK_z);
    EXPECT_EQ(activeMap().playerX, 1);

    // The save carries seven moves, but they are a bare count with no steps behind them. Undo
    // therefore has nothing to take back and must leave both the position and the 7 alone.
    writeSave({.name = "Zapis 1", .level = 0, .restart = 0, .playerX = 4, .playerY = 2,
               .timeLeft = 1800, .moveCount = 7, .boxX = {3}, .boxY = {3}, .boxSunk = {0}, .scores = {}});
    loadSaveList();
    enterGame(Campaign, 0, 0);
    runTitleCard();
    harness::runFrames(1);
    EXPECT_FALSE(canUndo(game.moveHistory)) << "resumed save";
    press(SDLK_z);
    EXPECT_EQ(activeMap().playerX, 4);
    EXPECT_EQ(activeMap().moveCount, 7);
    // A step made after resuming can be undone, but no further than the saved position: x goes
    // from 4 to 5 and back, and the count from 7 to 8 and back.
    stepWith(SDL_SCANCODE_D);
    press(SDLK_z);
    EXPECT_EQ(activeMap().playerX, 4);
    EXPECT_EQ(activeMap().moveCount, 7);
}

TEST_F(PlayKeys, RestartNeedsASecondRWithinTwoSeconds) {
    play(2);
    stepWith(SDL_SCANCODE_D);
    press(SDLK_r);
    EXPECT_EQ(activeMap().playerX, 2);
    EXPECT_TRUE(showsText(game.fontSmall, "Naciśnij R jeszcze raz, aby zacząć od nowa", 640, 720 - 64, 2));
    // One frame past the limit, so the first R has lapsed and the next one counts as a new first
    // press.
    harness::runFrames(kRestartConfirmFrames + 1);
    press(SDLK_r);   // too late: asks again
    EXPECT_EQ(activeMap().playerX, 2);
    // Stays five frames short of the limit, so this R still confirms the one before it.
    harness::runFrames(kRestartConfirmFrames - 5);
    press(SDLK_r);
    harness::runFrames(1);
    // Entering a level resets this counter, so 1 after a single frame proves the restart; the
    // player's position is checked once the title card is over.
    EXPECT_EQ(game.framesInScene, 1) << "entered again";
    runTitleCard();
    harness::runFrames(1);
    EXPECT_EQ(activeMap().playerX, 1);
    EXPECT_EQ(activeMap().moveCount, 0);
}

// Where a level is not in play, its keys do nothing.
TEST_F(PlayKeys, LevelKeysDoNothingOnTheTitleCardTheTransitionAndTheCards) {
    // The order matters: the cards come last, and the test below uses situation >= PauseCard to
    // tell them from the title card and the transition.
    enum Situation { TitleCard, Transition, PauseCard, WonCard, FailedCard };
    const std::pair<Situation, const char*> situations[] = {
        {TitleCard, "title card"}, {Transition, "transition"}, {PauseCard, "pause card"},
        {WonCard, "won card"}, {FailedCard, "failed card"}};
    const Chord keys[] = {{"Z", SDLK_z, KMOD_NONE}, {"Y", SDLK_y, KMOD_NONE}, {"R", SDLK_r, KMOD_NONE},
                          {"+", SDLK_PLUS, KMOD_NONE}, {"-", SDLK_MINUS, KMOD_NONE},
                          {"Enter", SDLK_RETURN, KMOD_NONE}};
    for (const auto& [situation, name] : situations) {
        for (const Chord& key : keys) {
            // On a card Enter presses the focused button ("Dalej" on the won card, tested on its
            // own below; the others in test_focus).
            if (situation >= PauseCard && key.key == SDLK_RETURN) continue;
            SCOPED_TRACE(std::string(name) + ", " + key.name);
            // One step right pushes the box from x 2 onto the target at 3 and wins.
            const std::vector<std::string> winnable = {"######", "#PBT #", "######"};
            // One step right leads into open water at x 2. The player drowns there because the
            // mode is Campaign; in the other modes the water would block the step.
            const std::vector<std::string> water = {"#######", "#PW BT#", "#######"};
            play(Campaign, situation == WonCard ? winnable : situation == FailedCard ? water : kLongRoom);
            // A drowning step never ends: the overlay holds the animation still.
            if (situation == FailedCard) tapKey(SDL_SCANCODE_D);
            else stepWith(SDL_SCANCODE_D);
            if (situation == TitleCard) {
                reenterGame();
                harness::runFrames(10);
            } else if (situation == Transition) {
                // The transition is started but not run to its end, so the keys arrive while it is
                // under way.
                click(kPauseButton);
            } else if (situation == PauseCard) {
                click(kPauseButton);
                runTransition();
                harness::runFrames(1);
            } else {
                // No click is needed here: winning or drowning brings up the card's transition by
                // itself.
                runTransition();
                harness::runFrames(1);
                ASSERT_TRUE(activeMap().finished);
            }
            // Each value guards against one kind of key acting: position and moves for undo and
            // redo, zoom for plus and minus, and the frame counter for a restart, which would
            // reset it.
            const int32_t x = activeMap().playerX, moves = activeMap().moveCount, zoom = game.zoom;
            const int32_t index = mapLibrary.currentIndex, frames = game.framesInScene;
            const bool paused = game.paused;
            harness::pressKey(key.key, key.mod);
            harness::pressKey(key.key, key.mod);   // R twice, and every other key twice too
            harness::runFrames(1);
            // A restart accepted in the first frame would enter the level in the next one, so a
            // single frame could miss it.
            harness::runFrames(1);
            EXPECT_EQ(activeMap().playerX, x);
            EXPECT_EQ(activeMap().moveCount, moves);
            EXPECT_EQ(game.zoom, zoom);
            EXPECT_EQ(mapLibrary.currentIndex, index);
            EXPECT_EQ(game.paused, paused);
            EXPECT_EQ(game.currentScene, Game);
            if (situation == TitleCard) EXPECT_EQ(game.framesInScene, frames + 2);
            else EXPECT_EQ(game.framesInScene, frames) << "the overlay holds the counter still";
        }
    }
}

// Pausing goes through a transition that ignores Esc, while resuming takes effect at once:
// transitionStep is 0 right after the press.
TEST_F(PlayKeys, EscapePausesAndResumesALevel) {
    play(UserMap);
    press(SDLK_ESCAPE);
    EXPECT_TRUE(game.paused);
    press(SDLK_ESCAPE);   // during the transition: nothing
    EXPECT_TRUE(game.paused);
    runTransition();
    harness::runFrames(1);
    press(SDLK_ESCAPE);
    EXPECT_FALSE(game.paused);
    EXPECT_EQ(game.transitionStep, 0);
    stepWith(SDL_SCANCODE_D);
    EXPECT_EQ(activeMap().playerX, 2) << "play goes on";
}

TEST_F(PlayKeys, EscapeAndEnterOnEachScreen) {
    struct Case {
        const char* what;
        int32_t scene;
        SDL_Keycode key;
        int32_t expected;
    };
    // Rows where the expected scene equals the starting one check that the key does not leave that
    // screen.
    const Case cases[] = {
        {"Esc on training", Training, SDLK_ESCAPE, MainMenu},
        {"Esc on continue", Continue, SDLK_ESCAPE, MainMenu},
        {"Esc on user maps", UserMaps, SDLK_ESCAPE, MainMenu},
        {"Esc on difficulty-up", DifficultyUp, SDLK_ESCAPE, Game},
        {"Enter on difficulty-up", DifficultyUp, SDLK_RETURN, Game},
        {"Esc on the main menu", MainMenu, SDLK_ESCAPE, MainMenu},
        // Enter presses the focused button, each screen's first: "Trening", "Łatwy", "Nowa mapa".
        {"Enter on the main menu", MainMenu, SDLK_RETURN, Training},
        {"Enter on training", Training, SDLK_RETURN, Game},
        {"Enter on user maps", UserMaps, SDLK_RETURN, Editor},
        {"Esc in the editor", Editor, SDLK_ESCAPE, Editor},
        {"Enter in the editor", Editor, SDLK_RETURN, Editor},
    };
    writeLevel("Maps/a.map", {.name = "A", .orderKey = 0, .rows = kLongRoom});
    writeLevel("Maps/b.map", {.name = "B", .difficultyLevel = 2, .orderKey = 1, .rows = kLongRoom});
    writeLevel("UserMaps/c.map", {.name = "C", .rows = kLongRoom});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The editor and the user map list work on the maps in UserMaps, the other screens on
        // those in Maps.
        loadMapLibrary(c.scene == Editor || c.scene == UserMaps ? "UserMaps" : "Maps");
        // The difficulty-up screen is shown with the second level current, the one written with
        // difficultyLevel 2; the other screens start from index 0.
        mapLibrary.currentIndex = c.scene == DifficultyUp ? 1 : 0;
        game.currentScene = c.scene;
        game.framesInScene = 0;
        harness::runFrames(3);
        // The scene was set directly, so this confirms it did not move on by itself before the key
        // was pressed.
        ASSERT_EQ(game.currentScene, c.scene);
        press(c.key);
        harness::runFrames(1);
        EXPECT_EQ(game.currentScene, c.expected);
        // Going back through the main menu makes the next case enter its screen afresh, even when
        // it is the same screen as in this case.
        game.currentScene = MainMenu;
        game.framesInScene = 0;
        harness::runFrames(2);
    }
}

TEST_F(PlayKeys, EnterIsDalejOnTheWonCardAndAltEnterIsNot) {
    const std::vector<std::string> winnable = {"######", "#PBT #", "######"};
    play(Campaign, winnable);
    stepWith(SDL_SCANCODE_D);
    runTransition();
    harness::runFrames(1);
    press(SDLK_RETURN, KMOD_LALT);
    EXPECT_EQ(mapLibrary.currentIndex, 0) << "Alt+Enter switches fullscreen only";
    // The keypad's Enter has to work like the main one. It also shows the card was still waiting
    // after Alt+Enter.
    press(SDLK_KP_ENTER);
    EXPECT_EQ(mapLibrary.currentIndex, 1);
    harness::runFrames(1);
    EXPECT_EQ(game.framesInScene, 1) << "the next level is entered";
}

TEST_F(PlayKeys, MuteSilencesMusicAndEffectsOnEveryScreen) {
    const int32_t scenes[] = {MainMenu, Training, Continue, UserMaps};
    for (int32_t scene : scenes) {
        SCOPED_TRACE(scene);
        game.currentScene = scene;
        game.framesInScene = 0;
        harness::runFrames(2);
        press(SDLK_m);
        EXPECT_TRUE(game.muted);
        // A volume of -1 asks SDL_mixer for the current value without changing it. With channel -1
        // the answer is the average over the channels, so 0 means each is silent and
        // MIX_MAX_VOLUME that each is at full volume.
        EXPECT_EQ(Mix_VolumeMusic(-1), 0);
        EXPECT_EQ(Mix_Volume(-1, -1), 0);
        press(SDLK_m);
        EXPECT_FALSE(game.muted);
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
        EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME);
    }
}

TEST_F(PlayKeys, FullscreenTakesTheDesktopsSizeAndGivesItBack) {
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    const Chord chords[] = {{"F11", SDLK_F11, KMOD_NONE}, {"Alt+Enter", SDLK_RETURN, KMOD_RALT}};
    for (const Chord& chord : chords) {
        SCOPED_TRACE(chord.name);
        press(chord.key, chord.mod);
        harness::runFrames(1);
        // In SDL 2 this flag shares a bit with plain fullscreen, so the mask alone does not tell
        // the two apart; the size checks below show that the desktop's size was taken.
        EXPECT_NE(SDL_GetWindowFlags(app->window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
        int w = 0, h = 0;
        SDL_GetWindowSize(app->window, &w, &h);
        EXPECT_EQ(w, desktop.w);
        EXPECT_EQ(h, desktop.h);
        EXPECT_EQ(app->width, desktop.w) << "the layout follows";
        // The same chord switches back, and the window must return to its starting size, not keep
        // the desktop's.
        press(chord.key, chord.mod);
        harness::runFrames(1);
        EXPECT_EQ(SDL_GetWindowFlags(app->window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
        EXPECT_EQ(app->width, kStartWidth);
        EXPECT_EQ(app->height, kStartHeight);
    }
}

// While the card is open, clicks and keys must stop at it. In a level it also pauses play, and
// closing it must restore the pause state found on opening, not simply clear it.
TEST_F(PlayKeys, HelpCardCoversTheScreenAndPausesALevel) {
    // On the main menu: the buttons under the card do not answer.
    harness::runFrames(2);
    press(SDLK_F1);
    EXPECT_TRUE(game.helpCardOpen);
    click({game.newgameButton.x, game.newgameButton.y});
    EXPECT_FALSE(game.helpCardOpen) << "a click closes the card";
    EXPECT_EQ(game.currentScene, MainMenu) << "and reaches nothing under it";
    press(SDLK_F1);
    press(SDLK_ESCAPE);
    EXPECT_FALSE(game.helpCardOpen);

    play(2);
    press(SDLK_F1);
    EXPECT_TRUE(game.paused);
    // Held keys are read apart from single presses, so both are tried under the card: D held for
    // 30 frames, then Z. Either one leaking through would alter the position or the move count
    // checked below.
    harness::holdKey(SDL_SCANCODE_D);
    harness::runFrames(30);
    harness::holdKey(SDL_SCANCODE_D, false);
    press(SDLK_z);
    press(SDLK_ESCAPE);   // closes the card only
    EXPECT_FALSE(game.helpCardOpen);
    EXPECT_FALSE(game.paused) << "the card's pause ends with it";
    EXPECT_EQ(activeMap().playerX, 1);
    EXPECT_EQ(activeMap().moveCount, 0);

    // Opened over the pause card, it leaves the level paused when it closes.
    click(kPauseButton);
    press(SDLK_F1);
    // The second F1 closes the card. The level was paused by the button before the card opened, so
    // that pause has to outlast it.
    press(SDLK_F1);
    EXPECT_TRUE(game.paused);
}

}  // namespace
