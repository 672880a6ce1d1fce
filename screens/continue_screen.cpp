// The continue screen: one row per saved campaign with its name, a medal for the three best
// totals, the score of every level won, the total and a floppy button that resumes the game.
#include "app/dispatcher.h"
#include "app/game_state.h"
#include "app/keys.h"
#include "app/screens.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "maps/save_game.h"
#include "maps/save_list.h"
#include "ui/draw.h"
#include "ui/focus.h"
#include "ui/text.h"

#include <algorithm>
#include <string>

namespace {

const SDL_Color kWhite = {255, 255, 255, 255};

// Sum of all 20 scores: the medals rank by it even where a file holds scores beyond its level.
int64_t fullTotal(const SaveGame& save) {
    int64_t total = 0;
    for (int32_t score : save.scores) total += score;
    return total;
}

// Indices of the three best totals; strict comparisons, so of two equal totals the entry
// listed first keeps the better place and a total of 0 never earns a medal.
void computeMedalHolders() {
    int32_t* holders = saveList.medalHolders;
    holders[0] = holders[1] = holders[2] = -1;
    int64_t best = 0, second = 0, third = 0;
    for (int32_t i = 0; i < saveList.count; ++i) {
        const int64_t total = fullTotal(saveList.entries[static_cast<size_t>(i)]);
        if (total > best) {
            third = second;
            second = best;
            best = total;
            holders[2] = holders[1];
            holders[1] = holders[0];
            holders[0] = i;
        } else if (total > second) {
            third = second;
            second = total;
            holders[2] = holders[1];
            holders[1] = i;
        } else if (total > third) {
            third = total;
            holders[2] = i;
        }
    }
}

}  // namespace

void continueScreenFrame(AppContext& app) {
    if (game.framesInScene == 0) {
        game.cornerButton.y = 48;
        loadSaveList();
        game.loadButtons.assign(static_cast<size_t>(saveList.count), game.floppyButton);
        computeMedalHolders();
    }

    const int rowCentreX = windowFraction(app.width, 0.5f);
    const int tableTop = windowFraction(app.height, 0.2f);

    // The focus starts on the first campaign that can be resumed (Esc already goes back).
    const int32_t rows = std::min<int32_t>(saveList.count, static_cast<int32_t>(game.loadButtons.size()));
    for (int32_t i = 0; i < rows; ++i) {
        const SaveGame& save = saveList.entries[static_cast<size_t>(i)];
        if (save.name != kEditorSaveName && save.level >= 0 && save.level < kCampaignLevels) {
            preferFocus(app, game.loadButtons[static_cast<size_t>(i)]);
            break;
        }
    }

    drawTextureCentred(app.renderer, game.tableheader, rowCentreX, tableTop, 2);
    if (game.cornerButton.updateAndDraw(app) || wasPressed(app, EscapeKey)) switchScene(MainMenu);
    drawTextureCentred(app.renderer, game.backOverlay, 48, 48, 1);

    for (int32_t i = 0; i < rows; ++i) {
        const SaveGame& save = saveList.entries[static_cast<size_t>(i)];
        // The stored user-map game has no row of its own, but its place stays empty.
        if (save.name == kEditorSaveName) continue;

        const int rowCentreY = tableTop + 64 + 40 * i;
        drawTextureCentred(app.renderer, game.tableentry, rowCentreX, rowCentreY, 2);
        drawPlainText(app, game.fontLarge, save.name, kWhite, rowCentreX - 454, rowCentreY - 12, 1);
        for (int k = 0; k < 3; ++k) {
            if (saveList.medalHolders[k] == i)
                drawTextureCentred(app.renderer, game.medals[k], rowCentreX - 530, rowCentreY - 4, 2);
        }

        // The table has 20 score columns; a level outside 0..20 shows what fits.
        const int32_t shown = std::clamp<int32_t>(save.level, 0, kCampaignLevels);
        int64_t entryTotal = 0;
        for (int32_t n = 0; n < shown; ++n) {
            drawPlainText(app, game.fontSmall, std::to_string(save.scores[n]), kWhite,
                          rowCentreX - 332 + 40 * n, rowCentreY - 8, 1);
            entryTotal += save.scores[n];
        }

        // A finished campaign (level 20), or a level no campaign has, cannot be resumed.
        if (save.level >= 0 && save.level < kCampaignLevels) {
            Button& load = game.loadButtons[static_cast<size_t>(i)];
            load.x = rowCentreX - 331 + 40 * save.level;
            load.y = tableTop + 62 + 40 * i;
            if (load.updateAndDraw(app)) {
                loadMapLibrary(gameDirectories.maps);
                game.activeSaveIndex = i;
                game.gameMode = Campaign;
                mapLibrary.currentIndex = save.level;
                switchScene(Game);
                std::copy(std::begin(save.scores), std::end(save.scores), game.levelScores);
            }
        }

        drawPlainText(app, game.fontSmall, std::to_string(entryTotal), kWhite, rowCentreX + 460,
                      rowCentreY - 8, 0);
    }
}
