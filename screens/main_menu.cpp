// The main menu: the logo and a column of five buttons (training, new game, continue, user
// maps, collections). The new-game button also prepares a fresh campaign and names its save.
#include "app/dispatcher.h"
#include "app/game_state.h"
#include "app/screens.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "maps/save_game.h"
#include "maps/save_list.h"
#include "ui/draw.h"

#include <cstdint>
#include <string>

namespace {

// "Zapis " followed by the number of saves plus one. The count includes "ZZ-EDITOR-.sav",
// which the user maps browser removes later, so that number can already be taken: the next
// free number is used then, and a new campaign never replaces an existing save.
std::string newSaveName() {
    for (int64_t number = static_cast<int64_t>(saveList.count) + 1; number <= INT32_MAX; ++number) {
        const std::string name = "Zapis " + std::to_string(number);
        if (!fileExists(savePath(name))) return name;
    }
    return "Zapis " + std::to_string(static_cast<int64_t>(saveList.count) + 1);
}

}  // namespace

void mainMenuScreenFrame(AppContext& app) {
    drawTextureCentred(app.renderer, game.logo, app.width / 2, app.height / 4, 2);

    if (game.trainingButton.updateAndDraw(app)) switchScene(Training);

    if (game.newgameButton.updateAndDraw(app)) {
        mapLibrary.currentIndex = 0;
        switchScene(Game);
        game.activeSaveIndex = -1;
        game.gameMode = Campaign;
        loadSaveList();
        loadMapLibrary(gameDirectories.maps);
        game.currentSaveName = newSaveName();
    }

    if (game.continueButton.updateAndDraw(app)) switchScene(Continue);

    if (game.usermapsButton.updateAndDraw(app)) switchScene(UserMaps);

    if (game.collectionsButton.updateAndDraw(app)) {
        game.collectionGridOpen = false;
        switchScene(Collections);
    }
}
