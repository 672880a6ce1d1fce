// applyLayout: the places of the buttons that follow the window size.
#include "app/layout.h"

#include "app/game_state.h"
#include "ui/draw.h"

#include <algorithm>

void applyLayout(const AppContext& app) {
    const int W = app.width;
    const int H = app.height;
    const int cx = windowFraction(W, 0.5f);
    const int menuTop = windowFraction(H, 0.6f);
    const int cardsY = windowFraction(H, 0.7f);
    const int cy = windowFraction(H, 0.5f);

    // Main menu column, 48 px apart.
    Button* menu[5] = {&game.trainingButton, &game.newgameButton, &game.continueButton, &game.usermapsButton,
                       &game.collectionsButton};
    for (int i = 0; i < 5; ++i) {
        menu[i]->x = cx;
        menu[i]->y = menuTop + 48 * i;
    }

    // The language button in the bottom-right corner, clear of the window's edges.
    game.languageButton.x = W - 48;
    game.languageButton.y = H - 40;

    // Map cards of the user maps browser and of training, 256 px apart.
    for (int i = 0; i < 3; ++i) {
        game.userMapSlots[i].x = cx - 256 + 256 * i;
        game.userMapSlots[i].y = cardsY;
        game.trainingMapSlots[i].x = cx - 256 + 256 * i;
        game.trainingMapSlots[i].y = cardsY;
    }
    // Card actions: two rows 48 px above and below the card's centre; the browser sets x.
    game.userMapActions[0].y = cardsY - 48;
    game.userMapActions[1].y = cardsY - 48;
    game.userMapActions[2].y = cardsY + 48;
    game.userMapActions[3].y = cardsY + 48;
    game.prevMapButton.x = cx - 410;
    game.prevMapButton.y = cardsY;
    game.nextMapButton.x = cx + 410;
    game.nextMapButton.y = cardsY;

    // The three result buttons of the overlays.
    for (int i = 0; i < 3; ++i) {
        game.finishedButtons[i].x = cx - 220 + 220 * i;
        game.finishedButtons[i].y = cy + 196;
    }

    // The editor's palette column hugs the right edge; its rows do not follow the height.
    for (Button& tile : game.editorTileButtons) tile.x = W - 32;

    game.overlayCornerButton.x = cx + 325;
    game.overlayCornerButton.y = cy - 206;
}

int32_t interfaceScaleFor(int32_t pixelWidth, int32_t pixelHeight, int32_t maxScale) {
    int32_t scale = std::max(1, std::min(pixelWidth / kStartWidth, pixelHeight / kStartHeight));
    if (maxScale > 0) scale = std::min(scale, maxScale);
    return scale;
}

SDL_Point layoutPoint(const AppContext& app, int32_t x, int32_t y) {
    // Mouse coordinates to pixels (a HiDPI window has more pixels than points), then to units.
    const int64_t scale = std::max(1, app.scale);
    const int64_t px = app.pointWidth > 0 ? int64_t{x} * app.pixelWidth / app.pointWidth : x;
    const int64_t py = app.pointHeight > 0 ? int64_t{y} * app.pixelHeight / app.pointHeight : y;
    return SDL_Point{static_cast<int>(px / scale), static_cast<int>(py / scale)};
}
