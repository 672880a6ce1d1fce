// The main menu: the logo and a column of five buttons (training, new game, continue, user
// maps, collections), and the language button in the bottom-right corner. The new-game button
// also prepares a fresh campaign and names its save.
#include "app/dispatcher.h"
#include "app/assets.h"
#include "app/game_state.h"
#include "app/language.h"
#include "app/screens.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "maps/save_game.h"
#include "maps/save_list.h"
#include "maps/settings.h"
#include "ui/draw.h"

#include <cstdint>
#include <string>

namespace {

// "Zapis " followed by the number of saves plus one ("Save " in English: the name is the
// player's to read in the score table). The count includes "ZZ-EDITOR-.sav", which the user
// maps browser removes later, so that number can already be taken: the next free number is
// used then, and a new campaign never replaces an existing save.
std::string newSaveName() {
    for (int64_t number = static_cast<int64_t>(saveList.count) + 1; number <= INT32_MAX; ++number) {
        const std::string name = trFormat("Zapis {1}", {std::to_string(number)});
        if (!fileExists(savePath(name))) return name;
    }
    return trFormat("Zapis {1}", {std::to_string(static_cast<int64_t>(saveList.count) + 1)});
}

// The language button: the next language at once (texts and pictures with words), kept in
// the settings as the player's choice.
void switchToNextLanguage() {
    const Language next = static_cast<Language>((static_cast<int32_t>(currentLanguage()) + 1) % kLanguageCount);
    setLanguage(next, gameDirectories.locale);
    loadWordedPictures();
    chooseSetting(kLanguageSetting, std::string(languageCode(next)));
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

    // Last in the focus order, after the column.
    if (game.languageButton.updateAndDraw(app)) switchToNextLanguage();
}
