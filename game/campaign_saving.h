// What leaving a game stores, decided in one place for the back button, the overlay's leave
// button, a won level and closing the window: a campaign is saved at the level reached (a won
// level is never taken back), a user-map game with a step in the "ZZ-EDITOR-" slot, training
// never.
#pragma once

#include "app/app_context.h"
#include "maps/game_map.h"

#include <cstdint>

// The campaign's time allowance of a level in frames, kept within the clock's range.
int32_t campaignLimitFrames(const GameMap& map);

// Points a won level earns: boxes x 10 x difficulty level / (1 + moves / 1000), rounded.
int32_t levelScoreOf(const GameMap& map);

// On the frame a campaign level is won: keeps the better of this score and an earlier win of
// the same level in the score table, marks the next level as reached and saves the campaign
// there, so a close, a crash or a power cut on the won card loses nothing. Once per win.
bool storeCampaignWin(const GameMap& map);

// Saves the campaign as leaving the played level stores it: the position of a level in
// progress, a level to start afresh (never started, time up, drowned), or the next level when
// this one has been won in this run. False when the file could not be written.
bool storeCampaignOnLeave(const GameMap& map);

// The save prompt's "Zapisz": a user-map game with a step, not won, in the "ZZ-EDITOR-" slot.
// True when it was written or was not needed.
bool storeUserMapGame(const GameMap& map);

// What a close request stores for the game being played: the campaign as the back button
// does (also during the title card, or when the next entry is still to come), a user-map game
// from the browser with a step in the "ZZ-EDITOR-" slot, nothing in training, in a test play
// from the editor or on other screens. False when a save was needed and could not be written.
bool storeGameOnClose();
