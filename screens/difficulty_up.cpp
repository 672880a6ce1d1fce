// The difficulty-up announcement between two campaign levels: a heading, the difficulty of
// the level just won, an arrow, the difficulty of the coming level and one button onwards.
#include "app/dispatcher.h"
#include "app/game_state.h"
#include "app/keys.h"
#include "app/screens.h"
#include "maps/map_library.h"
#include "ui/draw.h"

namespace {

// The difficulty picture of library entry `index`; none for an index or level out of range.
SDL_Texture* difficultyPictureOf(int32_t index) {
    if (index < 0 || index >= mapLibrary.count || static_cast<size_t>(index) >= mapLibrary.maps.size())
        return nullptr;
    const int32_t level = mapLibrary.maps[static_cast<size_t>(index)].difficultyLevel;
    return (level >= 1 && level <= 3) ? game.difficultyImages[level] : nullptr;
}

}  // namespace

void difficultyUpScreenFrame(AppContext& app) {
    const int cx = app.width / 2;
    const int buttonY = windowFraction(app.height, 0.85f);
    const int middleY = windowFraction(app.height, 0.5f);

    // The middle result button sits lower here than on the game's overlays; it is placed again
    // every frame so that a resize, which puts it back on the overlays' row, is undone at once.
    game.finishedButtons[1].y = buttonY;

    drawTextureCentred(app.renderer, game.congratulationsHeader, cx, windowFraction(app.height, 0.15f), 2);
    drawTextureCentred(app.renderer, game.congratulationsArrow, cx, middleY, 1);
    drawTextureCentred(app.renderer, game.congratulationsButton, cx, buttonY, 1);
    drawTextureCentred(app.renderer, difficultyPictureOf(mapLibrary.currentIndex - 1), cx - 192, middleY, 1);
    drawTextureCentred(app.renderer, difficultyPictureOf(mapLibrary.currentIndex), cx + 192, middleY, 1);

    // "Dalej" is the only button and has the focus; Enter also on the screen's first frame,
    // before the focus is placed, and Esc too: the screen has no other way out.
    if (game.finishedButtons[1].updateAndDraw(app) || wasPressed(app, ConfirmKey) || wasPressed(app, EscapeKey)) {
        switchScene(Game);
        game.finishedButtons[1].y = game.finishedButtons[0].y;
    }
}
