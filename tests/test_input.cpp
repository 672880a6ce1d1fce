// The input seam: every event waiting before a frame lands in that frame's record, in order,
// through the main loop's own polling; the next frame starts from an empty record.
#include "app/game_state.h"
#include "tests/harness.h"

#include <gtest/gtest.h>

namespace {

// Each test queues events through the harness, runs a frame and then reads what that frame left in
// `app->input`. The record has to be checked before the next `runFrames`, which starts it afresh.
class Input : public ::testing::Test {
protected:
    void SetUp() override {
        harness::enterTempWorkDir();
        app = &harness::start();
        harness::runFrames(2);   // whatever the window itself queued at start-up is gone
    }
    // Points at the context `harness::start` returned by reference; set anew in `SetUp` and not
    // freed here.
    AppContext* app = nullptr;
};

// Builds a window event with every field but the type and the id left at zero. The cast is there
// because SDL stores the id in a single byte.
SDL_Event windowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

TEST_F(Input, EveryKeyPressOfAFrameReachesItInOrderWithItsModifiers) {
    // The two Z presses differ only in their modifier, so a record that merged or swapped them
    // would fail the checks below.
    harness::pressKey(SDLK_z);
    harness::pressKey(SDLK_z, KMOD_LCTRL);
    harness::pressKey(SDLK_RETURN, KMOD_LALT, true);
    harness::runFrames(1);
    // Asserted rather than expected: the lines below index up to element 2 and must not run on a
    // shorter record.
    ASSERT_EQ(app->input.keyPresses.size(), 3u);
    EXPECT_EQ(app->input.keyPresses[0].key, SDLK_z);
    EXPECT_EQ(app->input.keyPresses[0].mod, KMOD_NONE);
    EXPECT_FALSE(app->input.keyPresses[0].repeat);
    EXPECT_EQ(app->input.keyPresses[1].key, SDLK_z);
    EXPECT_EQ(app->input.keyPresses[1].mod, KMOD_LCTRL);
    EXPECT_EQ(app->input.keyPresses[2].key, SDLK_RETURN);
    EXPECT_TRUE(app->input.keyPresses[2].repeat);

    harness::runFrames(1);
    EXPECT_TRUE(app->input.keyPresses.empty());
}

TEST_F(Input, MousePressesAndWindowEventsAreFiledAndLastOneFrame) {
    // One event and what the record should hold after its frame. Both size events set the same
    // `resized` flag, while focus and motion leave all three values at rest.
    struct Case {
        const char* what;
        SDL_Event event;
        bool exposed;
        bool resized;
        size_t mousePresses;
    };
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 300;
    press.button.y = 200;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    const Case cases[] = {
        {"exposed", windowEvent(SDL_WINDOWEVENT_EXPOSED), true, false, 0},
        {"resized", windowEvent(SDL_WINDOWEVENT_RESIZED), false, true, 0},
        {"size changed", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), false, true, 0},
        {"focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false, false, 0},
        {"mouse press", press, false, false, 1},
        {"mouse motion", motion, false, false, 0},
    };
    // Each case takes two frames: the first must show the event, the second, with nothing queued,
    // must show it gone. That also leaves an empty record for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::pushEvent(c.event);
        harness::runFrames(1);
        EXPECT_EQ(app->input.exposed, c.exposed);
        EXPECT_EQ(app->input.resized, c.resized);
        ASSERT_EQ(app->input.mousePresses.size(), c.mousePresses);
        if (c.mousePresses == 1) {
            EXPECT_EQ(app->input.mousePresses[0].x, 300);
            EXPECT_EQ(app->input.mousePresses[0].y, 200);
            EXPECT_EQ(app->input.mousePresses[0].button, SDL_BUTTON_LEFT);
        }
        EXPECT_TRUE(app->running);
        harness::runFrames(1);
        EXPECT_FALSE(app->input.exposed || app->input.resized);
        EXPECT_TRUE(app->input.mousePresses.empty());
    }
}

// Before, only one event was taken per frame: a close request behind others waited for them.
TEST_F(Input, CloseRequestBehindOtherEventsEndsTheLoopOnTheSameFrame) {
    for (int i = 0; i < 5; ++i) harness::pushEvent(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    harness::pressKey(SDLK_a);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    harness::pushEvent(quit);
    // Read before the frame so that the last check can tell one full frame from one cut short by
    // the quit.
    const int32_t before = game.framesInScene;
    harness::runFrames(1);
    EXPECT_TRUE(app->input.quit);
    EXPECT_FALSE(app->running);
    EXPECT_EQ(app->input.keyPresses.size(), 1u);
    // The frame that took the request still ran in full.
    EXPECT_EQ(game.framesInScene, before + 1);
}

TEST_F(Input, ClickFromTheHarnessIsAPressEventAsWellAsHeldState) {
    // Starts from a frame with the button up, so the next call is a change from up to down and
    // gives exactly one press.
    harness::setMouse(10, 20, false);
    harness::runFrames(1);
    harness::setMouse(10, 20, true);
    harness::runFrames(1);
    ASSERT_EQ(app->input.mousePresses.size(), 1u);
    EXPECT_TRUE(app->leftDown);
    harness::setMouse(10, 20, true);   // still held: no new press
    harness::runFrames(1);
    EXPECT_TRUE(app->input.mousePresses.empty());
    harness::setMouse(10, 20, false);
    harness::runFrames(1);
}

}  // namespace
