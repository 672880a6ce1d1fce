// The image button's click rule and the layout of the buttons that follow the window.
#include "app/game_state.h"
#include "app/layout.h"
#include "ui/button.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Runs scripted mouse frames through Button::updateAndDraw and checks the returned click and the
// stored state after every frame. The state a button keeps from one frame feeds the next, so the
// samples of a case must run in order on the same button. The layout test takes another path: it
// puts a window size into an AppContext, calls applyLayout and reads the positions back from the
// buttons of the shared game object.
struct MouseSample {
    int x, y;
    bool leftDown;
    int expectedState;
    bool expectedClick;
};

struct ClickCase {
    const char* name;
    std::vector<MouseSample> samples;
};

// A 32 x 32 button at (100, 100), scale 1: hit area 84..116 on both axes, edges included.
Button testButton() {
    // The state fields keep the values of a new Button. The single-frame case relies on that start
    // not being Pressed, as its first released frame over the button must not click.
    Button button;
    button.x = 100;
    button.y = 100;
    button.width = 32;
    button.height = 32;
    button.scale = 1;
    return button;
}

// The rule behind the table: a click needs a Pressed frame followed directly by a released frame
// over the button. Where the press began does not matter, so sliding on while held still clicks.
TEST(Button, ClickTable) {
    const std::vector<ClickCase> cases = {
        {"press and release over it: one click on the release frame",
         {{100, 100, false, Hover, false}, {100, 100, true, Pressed, false}, {100, 100, true, Pressed, false},
          {100, 100, true, Pressed, false}, {100, 100, false, Hover, true}, {100, 100, false, Hover, false}}},
        {"press outside, slide on while held, release on it: a click",
         {{10, 10, true, Idle, false}, {100, 100, true, Pressed, false}, {100, 100, false, Hover, true}}},
        {"press on it, slide off, release outside: no click",
         {{100, 100, true, Pressed, false}, {200, 100, true, Idle, false}, {200, 100, false, Idle, false},
          {100, 100, false, Hover, false}}},
        {"press on it, slide off and back while held, release: a click",
         {{100, 100, true, Pressed, false}, {200, 100, true, Idle, false}, {100, 100, true, Pressed, false},
          {100, 100, false, Hover, true}}},
        {"the edges count as inside",
         {{84, 84, true, Pressed, false}, {116, 116, false, Hover, true}, {116, 84, false, Hover, false},
          {84, 116, false, Hover, false}}},
        {"one pixel beyond the edges is outside",
         {{83, 100, true, Idle, false}, {100, 117, true, Idle, false}, {117, 100, false, Idle, false},
          {100, 83, false, Idle, false}}},
        {"press and release in one frame without a held frame: no click",
         {{100, 100, false, Hover, false}, {100, 100, false, Hover, false}}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new button per case keeps the state left by one case out of the next.
        Button button = testButton();
        AppContext app;
        int step = 0;
        for (const MouseSample& sample : c.samples) {
            SCOPED_TRACE(step++);
            app.mouseX = sample.x;
            app.mouseY = sample.y;
            app.leftDown = sample.leftDown;
            EXPECT_EQ(button.updateAndDraw(app), sample.expectedClick);
            EXPECT_EQ(button.state, sample.expectedState);
            // previousState already equals the new state when the call returns, ready to be
            // compared in the next frame.
            EXPECT_EQ(button.previousState, sample.expectedState);
        }
    }
}

TEST(Button, HitAreaHalvesBeforeScaling) {
    // Width 5 at scale 6: half extent (5 / 2) * 6 = 12, not 15.
    Button button = testButton();
    // The integer division drops the half: 5 / 2 is 2, times 6 is 12, so x = 112 is the last
    // column inside and 113 is outside.
    button.width = 5;
    button.height = 5;
    button.scale = 6;
    AppContext app;
    app.mouseX = 112;
    app.mouseY = 100;
    button.updateAndDraw(app);
    EXPECT_EQ(button.state, Hover);
    app.mouseX = 113;
    button.updateAndDraw(app);
    EXPECT_EQ(button.state, Idle);
}

TEST(Button, DisabledIgnoresTheMouseAndNeverClicks) {
    Button button = testButton();
    button.state = Disabled;
    AppContext app;
    app.mouseX = 100;
    app.mouseY = 100;
    // Held then released, twice: on an enabled button each release here would be a click.
    for (bool held : {true, false, true, false}) {
        app.leftDown = held;
        EXPECT_FALSE(button.updateAndDraw(app));
        EXPECT_EQ(button.state, Disabled);
    }
    // A screen enabling it again: the next release after a held frame clicks.
    button.state = Idle;
    app.leftDown = true;
    EXPECT_FALSE(button.updateAndDraw(app));
    app.leftDown = false;
    EXPECT_TRUE(button.updateAndDraw(app));
}

// Expected centres for one window size. menuY0 and cardX0 belong to the first button of a group;
// the test derives the others from fixed steps of 48 and 256 pixels.
struct LayoutCase {
    int width, height;
    int menuX, menuY0;
    int cardsY;
    int cardX0;
    int finishedY;
    int tileX;
    int cornerX, cornerY;
};

// For 1280 by 720 the centre is (640, 360): the first card is at 640 - 256 = 384, the finished
// buttons at 360 + 196 = 556, the tiles at 1280 - 32 = 1248 and the corner button at (640 + 325,
// 360 - 206) = (965, 154).
TEST(Layout, PositionsFollowTheWindow) {
    const std::vector<LayoutCase> cases = {
        {1280, 720, 640, 432, 504, 384, 556, 1248, 965, 154},
        {1920, 1080, 960, 648, 756, 704, 736, 1888, 1285, 334},
        // Odd sizes: R(1281 * 0.5) = 641; R(725 * 0.7) = 508; R(725 * 0.5) = 363.
        {1281, 725, 641, 435, 508, 385, 559, 1249, 966, 157},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.width);
        AppContext app;
        app.width = c.width;
        app.height = c.height;
        // The size is read from app, but the results land in the shared game object, so each case
        // overwrites the positions of the one before.
        applyLayout(app);
        const Button* menu[4] = {&game.trainingButton, &game.newgameButton, &game.continueButton, &game.usermapsButton};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(menu[i]->x, c.menuX);
            EXPECT_EQ(menu[i]->y, c.menuY0 + 48 * i);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(game.userMapSlots[i].x, c.cardX0 + 256 * i);
            EXPECT_EQ(game.userMapSlots[i].y, c.cardsY);
            EXPECT_EQ(game.trainingMapSlots[i].x, c.cardX0 + 256 * i);
            EXPECT_EQ(game.finishedButtons[i].x, c.menuX - 220 + 220 * i);
            EXPECT_EQ(game.finishedButtons[i].y, c.finishedY);
        }
        EXPECT_EQ(game.userMapActions[0].y, c.cardsY - 48);
        EXPECT_EQ(game.userMapActions[3].y, c.cardsY + 48);
        EXPECT_EQ(game.prevMapButton.x, c.menuX - 410);
        EXPECT_EQ(game.nextMapButton.x, c.menuX + 410);
        EXPECT_EQ(game.nextMapButton.y, c.cardsY);
        for (const Button& tile : game.editorTileButtons) EXPECT_EQ(tile.x, c.tileX);
        EXPECT_EQ(game.overlayCornerButton.x, c.cornerX);
        EXPECT_EQ(game.overlayCornerButton.y, c.cornerY);
    }
}

}  // namespace
