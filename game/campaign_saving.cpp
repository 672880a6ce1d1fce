// The saves written on leaving a game. The back button, the overlay's leave button, a won level
// and a close of the window all come here, so each stores the same thing as the others. A save
// of a position to resume gets the path walked so far beside it (game/win_records.h).
#include "game/campaign_saving.h"

#include "app/game_state.h"
#include "game/replay.h"
#include "game/win_records.h"
#include "game/collection_play.h"
#include "maps/map_library.h"
#include "maps/save_game.h"
#include "maps/save_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kCompletedCampaign = 20;   // a save at this level is a finished campaign

bool levelWon(const GameMap& map) { return map.finished && map.boxesOnTargets == map.targetCount; }

bool writeCampaign(const GameMap& map, bool restart, int32_t clock, int32_t level) {
    const bool written = writeSaveGame(map, restart, clock, game.levelScores, level, game.currentSaveName);
    if (written) storeSavePath(game.currentSaveName, map, !restart);
    if (!written) std::fprintf(stderr, "varkel: the campaign could not be saved as \"%s\"\n", game.currentSaveName.c_str());
    return written;
}

// The campaign when the level at currentIndex is still to be entered (a new game, the next
// level, a restart): it would start afresh, so that is what is stored.
bool storeCampaignBeforeEntry() {
    // A resumed save not yet entered is on disk already, position and all.
    if (game.activeSaveIndex >= 0 && game.activeSaveIndex < saveList.count &&
        static_cast<size_t>(game.activeSaveIndex) < saveList.entries.size() &&
        saveList.entries[static_cast<size_t>(game.activeSaveIndex)].restart == 0) {
        return true;
    }
    const GameMap* map = currentMap();
    if (map == nullptr) return true;
    GameMap fresh = *map;
    fresh.resetToStart();
    const int32_t level = std::max(mapLibrary.currentIndex, game.campaignReached);
    return writeCampaign(fresh, true, campaignLimitFrames(fresh), level);
}


}  // namespace

bool storeUserMapGame(const GameMap& map) {
    // Only a game with a step is worth keeping, and a won one is over.
    if (game.timerStartFrame == -1 || levelWon(map)) return true;
    const bool written = writeSaveGame(map, false, game.clockFrames, game.levelScores,
                                       mapLibrary.currentIndex, kEditorSaveName);
    if (!written) {
        std::fprintf(stderr, "varkel: the user map game could not be saved\n");
        return false;
    }
    storeSavePath(kEditorSaveName, map, true);
    // The slot now holds this game: a refusal of the game it held before no longer applies.
    game.editorSaveRefused = false;
    return true;
}

int32_t campaignLimitFrames(const GameMap& map) {
    const int64_t frames = int64_t{kFramesPerSecond} * map.timeLimit;
    return static_cast<int32_t>(std::clamp<int64_t>(frames, 0, kMaxClockFrames));
}

int32_t levelScoreOf(const GameMap& map) {
    // Fewer moves keep more of the boxes' worth: the factor is 1 / (1 + moves / 1000).
    const float points = static_cast<float>(map.boxCount * 10 * map.difficultyLevel) /
                         (static_cast<float>(map.moveCount) * 0.001f + 1.0f);
    return static_cast<int32_t>(std::roundf(points));
}

bool storeCampaignWin(const GameMap& map) {
    const int32_t index = mapLibrary.currentIndex;
    if (index >= 0 && index < kCampaignLevels) {
        const int32_t score = levelScoreOf(map);
        // A level won before in this run keeps the better of its two scores.
        int32_t& stored = game.levelScores[index];
        stored = index < game.campaignReached ? std::max(stored, score) : score;
    }
    const int32_t next = index >= mapLibrary.count - 1 ? kCompletedCampaign : index + 1;
    game.campaignReached = std::max(game.campaignReached, next);
    return writeCampaign(map, true, game.clockFrames, game.campaignReached);
}

bool storeCampaignOnLeave(const GameMap& map) {
    const int32_t index = mapLibrary.currentIndex;
    // A win is never taken back: a won level played again leaves the save at the next level.
    if (levelWon(map) || index < game.campaignReached) {
        return writeCampaign(map, true, game.clockFrames, std::max(game.campaignReached, index));
    }
    // Only a level in progress is saved to be resumed; one that was never started, ran out of
    // time or drowned the player starts afresh from the continue list.
    const bool restart = game.timerStartFrame == -1 || game.clockFrames == 0 || map.drowned;
    return writeCampaign(map, restart, game.clockFrames, index);
}

bool storeGameOnClose() {
    if (game.currentScene != Game) return true;
    // A replay is no part of the game: what it covers is what is stored.
    endReplay();
    const bool entryPending = game.framesInScene == 0 || game.activeMap == nullptr;
    if (game.gameMode == Campaign) {
        return entryPending ? storeCampaignBeforeEntry() : storeCampaignOnLeave(*game.activeMap);
    }
    // A test play from the editor keeps nothing, as its back button does: the slot holds the
    // player's own game from the browser.
    if (game.gameMode == UserMap && !entryPending && !game.fromEditor) return storeUserMapGame(*game.activeMap);
    if (game.gameMode == CollectionGame && !entryPending) return storeCollectionGame(*game.activeMap);
    return true;   // training keeps nothing
}
