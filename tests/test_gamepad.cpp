// Gamepads, through SDL's virtual joystick opened by the game as a game controller: plugged in
// and out while the game runs, the D-pad and the left stick walking a level as held keys do
// (the stick only past its dead zone) and moving the focus in menus, A pressing, B going back
// in menus and taking back a step in a level, Y twice restarting, X asking for a hint, Start
// pausing, Back opening the key help card, the shoulders zooming; the collections screen's
// selection moved by the D-pad, opened by A, left by B.
#include "tests/test_game_support.h"

#include "app/gamepad.h"
#include "app/keys.h"
#include "maps/collections.h"

using namespace gametest;

namespace {

// A virtual controller with every button and axis of SDL's standard layout.
class VirtualPad {
public:
    void attach() {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }
    void detach() {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        SDL_JoystickDetachVirtual(index_);
    }
    void hold(int button, bool held = true) { SDL_JoystickSetVirtualButton(joystick_, button, held ? 1 : 0); }
    void lean(int axis, int16_t value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
    // Down for one frame, up for the next.
    void press(int button) {
        hold(button);
        harness::runFrames(1);
        hold(button, false);
        harness::runFrames(1);
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

class Gamepad : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        pad.attach();
        harness::runFrames(2);
    }
    void play(int32_t mode) {
        writeLevel("Maps/a.map", {.name = "A", .orderKey = 0, .rows = kLongRoom});
        writeLevel("Maps/b.map", {.name = "B", .orderKey = 1, .rows = kLongRoom});
        loadMapLibrary("Maps");
        enterGame(mode, 0);
        runTitleCard();
        harness::runFrames(1);
    }
    // Holds a direction until the step it starts has ended, then lets go.
    void stepWith(int button) {
        pad.hold(button);
        for (int i = 0; i < 200 && activeMap().playerStep == 0; ++i) harness::runFrames(1);
        pad.hold(button, false);
        waitForStepEnd();
    }
    VirtualPad pad;
};

TEST_F(Gamepad, PluggedInAndOutWhileTheGameRuns) {
    EXPECT_TRUE(gamepadConnected());
    pad.detach();
    harness::runFrames(1);
    EXPECT_FALSE(gamepadConnected());
    pad.attach();
    harness::runFrames(1);
    EXPECT_TRUE(gamepadConnected());
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(app->focus.button, &game.newgameButton) << "the new controller is read";
}

TEST_F(Gamepad, MenusByDPadStickAndA) {
    writeLevel("Maps/a.map", {.name = "A", .orderKey = 0, .rows = kLongRoom});
    EXPECT_EQ(app->focus.button, &game.trainingButton);
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(app->focus.button, &game.newgameButton);
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(app->focus.button, &game.continueButton);
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(app->focus.button, &game.newgameButton);

    // The stick: within the dead zone nothing; past it one step, held or not; back to the
    // middle and over again another.
    pad.lean(SDL_CONTROLLER_AXIS_LEFTY, kStickDeadZone - 100);
    harness::runFrames(2);
    EXPECT_EQ(app->focus.button, &game.newgameButton);
    pad.lean(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    harness::runFrames(5);
    EXPECT_EQ(app->focus.button, &game.continueButton);
    pad.lean(SDL_CONTROLLER_AXIS_LEFTY, 0);
    harness::runFrames(1);
    pad.lean(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    harness::runFrames(1);
    pad.lean(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(app->focus.button, &game.newgameButton);

    pad.press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.gameMode, Campaign);
}

TEST_F(Gamepad, BGoesBackInMenusAndBackOpensTheHelpCard) {
    game.currentScene = Training;
    game.framesInScene = 0;
    harness::runFrames(2);
    pad.press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(game.currentScene, MainMenu);
    pad.press(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(game.helpCardOpen);
    pad.press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(game.helpCardOpen);
    EXPECT_EQ(game.currentScene, MainMenu);
}

TEST_F(Gamepad, ALevelWalkedUndonePausedResumedAndRestarted) {
    play(UserMap);
    // The D-pad held walks as a held key does: steps one after the other while held.
    pad.hold(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    for (int i = 0; i < 400 && activeMap().playerX < 4; ++i) harness::runFrames(1);
    pad.hold(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    waitForStepEnd();
    EXPECT_EQ(activeMap().playerX, 4);
    const int32_t moves = activeMap().moveCount;

    // The stick within its dead zone stands still; past it, it walks.
    pad.lean(SDL_CONTROLLER_AXIS_LEFTY, kStickDeadZone - 1);
    harness::runFrames(60);
    EXPECT_EQ(activeMap().playerY, 1);
    pad.lean(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    for (int i = 0; i < 200 && activeMap().playerStep == 0; ++i) harness::runFrames(1);
    pad.lean(SDL_CONTROLLER_AXIS_LEFTY, 0);
    waitForStepEnd();
    EXPECT_EQ(activeMap().playerY, 2);
    EXPECT_EQ(activeMap().moveCount, moves + 1);

    // B takes back a step in play.
    pad.press(SDL_CONTROLLER_BUTTON_B);
    waitForStepEnd();
    EXPECT_EQ(activeMap().playerY, 1);
    EXPECT_EQ(activeMap().moveCount, moves);
    EXPECT_FALSE(game.paused);

    // Start pauses; on the card B goes back to the game, and A presses the focused "Wznów".
    pad.press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(game.paused);
    runTransition();
    harness::runFrames(1);
    pad.press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(game.paused);
    pad.press(SDL_CONTROLLER_BUTTON_START);
    runTransition();
    harness::runFrames(1);
    ASSERT_EQ(app->focus.button, &game.overlayCornerButton);
    pad.press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(game.paused);

    // Y twice restarts, as R does.
    pad.press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(activeMap().playerX, 4);
    pad.press(SDL_CONTROLLER_BUTTON_Y);
    harness::runFrames(1);
    EXPECT_EQ(activeMap().playerX, 1);
    EXPECT_EQ(activeMap().moveCount, 0);
}

TEST_F(Gamepad, ShouldersZoomAndXAsksForAHint) {
    play(2);
    ASSERT_EQ(game.zoom, 1);
    pad.press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(game.zoom, 2);
    pad.press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(game.zoom, 1);
    EXPECT_EQ(game.hint.phase, HintPhase::Idle);
    pad.press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(game.hint.requested || game.hint.phase != HintPhase::Idle);
}

TEST_F(Gamepad, TheHelpCardShowsTheGamepadColumnWhileOneIsConnected) {
    // The amber of the gamepad column's heading over the left column.
    const auto amberPixels = [] {
        int amber = 0;
        for (const uint32_t pixel : harness::readPixels()) amber += (pixel & 0xFFFFFF) == 0xFFC428;
        return amber;
    };
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    harness::setMouse(5, 5);   // the menu's focus ring is amber too: hidden
    harness::runFrames(1);
    pad.press(SDL_CONTROLLER_BUTTON_BACK);
    ASSERT_TRUE(game.helpCardOpen);
    harness::runFrames(1);
    const int withPad = amberPixels();
    EXPECT_GT(withPad, 500);
    pad.detach();
    harness::runFrames(2);
    EXPECT_EQ(amberPixels(), 0) << "no gamepad column without a gamepad";
}

}  // namespace

TEST_F(Gamepad, CollectionsByDPadAAndB) {
    // Two collections of one one-push level each; the list's selection is the screen's focus.
    for (const char* name : {"a", "b"}) {
        harness::writeTextFile(std::string("Collections/") + name + ".txt",
                               std::string("Collection: ") + name + "\n\n#####\n#@$.#\n#####\n");
    }
    game.currentScene = Collections;
    game.framesInScene = 0;
    game.collectionGridOpen = false;
    harness::runFrames(2);
    ASSERT_EQ(collectionShelf.selected, 0);
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(collectionShelf.selected, 1);
    pad.press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(game.currentScene, Collections) << "A opens the selection, not the back button";
    EXPECT_TRUE(game.collectionGridOpen);
    pad.press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(game.collectionGridOpen) << "B goes back to the list";
    pad.press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(game.currentScene, MainMenu);
}
