// A save that could not be written is never passed over: a card over the level says so and
// offers "Spróbuj ponownie" (the same save again) and "Wyjdź bez zapisu" (go where the player
// was going, without it). Asked by closing the window, the window stays open once with the card;
// a second close ends the game.
#pragma once

#include "app/app_context.h"

#include <cstdint>

// Which save failed, so that the card can write the same one again.
enum class SaveRetry : int32_t {
    None,             // no card
    CampaignLeave,    // leaving a campaign level (the back button, the card's leave button)
    CampaignWin,      // the campaign saved at the next level the moment a level is won
    UserMapGame,      // the save prompt's "Zapisz" of a user-map game
    CollectionGame,   // leaving a level of a collection
    Close,            // closing the window during a game
};

struct FailedSave {
    SaveRetry retry = SaveRetry::None;
    int32_t thenScene = -1;   // where the player was going; -1 stays on the level
};

// Opens the card for a failed save; `thenScene` is the screen the save was leaving for (-1 for
// none). Writes one line on stderr, as every failed write does.
void openSaveFailure(SaveRetry retry, int32_t thenScene);

bool saveFailureShown();

// The card and its two buttons over the level, once per frame while it is shown. Enter stands
// for "Spróbuj ponownie".
void runSaveFailureCard(AppContext& app);

// A close request: stores the game as leaving would. True when the game may end now: the save
// was written or was not needed, or the card for a failed close was already shown (the second
// close ends without it).
bool closeMayEnd();
