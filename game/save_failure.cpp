// The failed-save card: the save tried again on request, or given up on the player's word.
#include "game/save_failure.h"

#include "app/dispatcher.h"
#include "app/game_state.h"
#include "app/keys.h"
#include "game/campaign_saving.h"
#include "game/collection_play.h"
#include "ui/draw.h"
#include "ui/focus.h"

namespace {

constexpr int kCardScale = 2;
constexpr int kButtonSpread = 160;   // the two buttons' centres from the card's centre
constexpr int kButtonDy = 64;

bool writeAgain(SaveRetry retry) {
    const GameMap* map = game.activeMap;
    switch (retry) {
        case SaveRetry::None: return true;
        case SaveRetry::CampaignLeave: return map == nullptr || storeCampaignOnLeave(*map);
        case SaveRetry::CampaignWin: return map == nullptr || storeCampaignWin(*map);
        case SaveRetry::UserMapGame: return map == nullptr || storeUserMapGame(*map);
        case SaveRetry::CollectionGame: return map == nullptr || storeCollectionGame(*map);
        case SaveRetry::Close: return storeGameOnClose();
    }
    return true;
}

// The card goes, and the player goes where the failed save was taking them.
void goOn(AppContext& app) {
    const FailedSave failed = game.failedSave;
    game.failedSave = FailedSave{};
    if (failed.retry == SaveRetry::Close) {
        app.running = false;
        return;
    }
    if (failed.thenScene >= 0) {
        switchScene(failed.thenScene);
    }
}

}  // namespace

void openSaveFailure(SaveRetry retry, int32_t thenScene) {
    game.failedSave.retry = retry;
    game.failedSave.thenScene = thenScene;
}

bool saveFailureShown() { return game.failedSave.retry != SaveRetry::None; }

void runSaveFailureCard(AppContext& app) {
    // The level stands still under the card, as under the other cards.
    if (game.framesInScene > 1) game.framesInScene -= 1;
    const int cx = app.width / 2;
    const int cy = app.height / 2;
    drawTextureCentred(app.renderer, game.saveFailedCard, cx, cy, kCardScale);
    Button& retry = game.saveFailedButtons[0];
    Button& leave = game.saveFailedButtons[1];
    retry.x = cx - kButtonSpread;
    leave.x = cx + kButtonSpread;
    retry.y = leave.y = cy + kButtonDy;
    focusWithin(app, {&retry, &leave});
    // "Spróbuj ponownie" is focused first: Enter tries again.
    const bool retryPressed = retry.updateAndDraw(app);
    const bool leavePressed = leave.updateAndDraw(app);
    if (retryPressed) {
        if (writeAgain(game.failedSave.retry)) goOn(app);
        return;
    }
    if (leavePressed) goOn(app);
}

bool closeMayEnd() {
    // The second close while the card of a failed close is shown ends without the save.
    if (game.failedSave.retry == SaveRetry::Close) return true;
    if (storeGameOnClose()) return true;
    openSaveFailure(SaveRetry::Close, -1);
    return false;
}
