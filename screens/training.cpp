// Training selection: three cards, one per difficulty level; a click plays a random campaign
// level of that difficulty, never the level picked last time when there is another.
#include "app/dispatcher.h"
#include "app/game_state.h"
#include "app/keys.h"
#include "app/screens.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "screens/training_pick.h"
#include "ui/draw.h"
#include "ui/focus.h"

#include <cstdlib>
#include <vector>

int32_t pickTrainingMap(int32_t difficultyLevel) {
    std::vector<int32_t> others;
    bool lastFits = false;
    const int32_t count = static_cast<int32_t>(mapLibrary.maps.size());
    for (int32_t i = 0; i < count && i < mapLibrary.count; ++i) {
        if (mapLibrary.maps[static_cast<size_t>(i)].difficultyLevel != difficultyLevel) continue;
        if (i == mapLibrary.lastRandomIndex) lastFits = true;
        else others.push_back(i);
    }
    // One draw among the candidates: the same chances as drawing indices until one fits,
    // without the endless loop when none does.
    if (!others.empty()) return others[static_cast<size_t>(std::rand()) % others.size()];
    return lastFits ? mapLibrary.lastRandomIndex : -1;
}

void trainingScreenFrame(AppContext& app) {
    if (game.framesInScene == 0) {
        game.gameMode = Campaign;
        game.cornerButton.y = 48;
    }

    const int cx = windowFraction(app.width, 0.5f);
    const int cy = windowFraction(app.height, 0.7f);

    drawTextureCentred(app.renderer, game.logo, app.width / 2, app.height / 4, 2);
    drawTextureCentred(app.renderer, game.backOverlay, 48, 48, 1);
    drawTextureCentred(app.renderer, game.difficultyBanner, cx - 256, cy - 140, 2);

    // The back button is first in reading order, drawn over the back overlay; the focus starts
    // on "Łatwy" (Esc already goes back).
    preferFocus(app, game.trainingMapSlots[0]);
    if (game.cornerButton.updateAndDraw(app) || wasPressed(app, EscapeKey)) switchScene(MainMenu);

    for (int32_t level = 1; level <= 3; ++level) {
        drawTextureCentred(app.renderer, game.difficultyImages[level], cx - 256 + 256 * (level - 1), cy, 1);
        if (game.trainingMapSlots[level - 1].updateAndDraw(app)) {
            loadMapLibrary(gameDirectories.maps);
            const int32_t pick = pickTrainingMap(level);
            // No map of this level in "Maps": the click does nothing and the screen stays.
            if (pick >= 0) {
                game.gameMode = level;
                mapLibrary.lastRandomIndex = pick;
                mapLibrary.currentIndex = pick;
                switchScene(Game);
                game.activeSaveIndex = -1;
            }
        }
    }
}
