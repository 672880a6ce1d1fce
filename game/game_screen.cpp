// The game screen: plays the library's current level in the campaign, in training or on a user
// map. Its first frame prepares the level (fresh or from a save); then each frame shows the
// title card, or draws the level, takes held keys as steps, animates them and runs the clock.
// A paused or ended level hands the rest of its frames to the level overlay.
#include "app/audio.h"
#include "app/language.h"
#include "app/dispatcher.h"
#include "app/game_state.h"
#include "app/input.h"
#include "app/screens.h"
#include "game/campaign_saving.h"
#include "game/deadlock_marks.h"
#include "game/collection_play.h"
#include "game/hint.h"
#include "game/level_overlay.h"
#include "game/level_zoom.h"
#include "game/play_keys.h"
#include "game/play_step.h"
#include "game/replay.h"
#include "game/save_failure.h"
#include "game/win_records.h"
#include "game/rules.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "maps/save_game.h"
#include "maps/save_list.h"
#include "maps/settings.h"
#include "ui/draw.h"
#include "ui/focus.h"
#include "ui/screen_message.h"
#include "ui/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t kFramesPerMinute = 60 * kFramesPerSecond;
// The warning ticks start this many seconds before the campaign clock runs out.
constexpr int32_t kTickSeconds = 20;
// Clock values are kept within a day, so no sum of frame counts can overflow.
constexpr int32_t kMaxClockFrames = 24 * 60 * kFramesPerMinute;

constexpr SDL_Color kCampaignClockColour = {255, 0, 0, 255};
constexpr SDL_Color kOtherClockColour = {255, 255, 255, 255};

// Held keys are tested in this order and the first one held gives the step: keys held
// together are never combined.
struct KeyBinding {
    SDL_Scancode letter;
    SDL_Scancode arrow;
    Direction direction;
};
constexpr KeyBinding kKeyOrder[] = {
    {SDL_SCANCODE_W, SDL_SCANCODE_UP, Up},
    {SDL_SCANCODE_S, SDL_SCANCODE_DOWN, Down},
    {SDL_SCANCODE_A, SDL_SCANCODE_LEFT, Left},
    {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT, Right},
};

int32_t limitFrames(const GameMap& map) { return campaignLimitFrames(map); }

void formatClock(int32_t clockFrames) {
    const int32_t minutes = clockFrames / kFramesPerMinute;
    const int32_t seconds = clockFrames / kFramesPerSecond - 60 * minutes;
    // Single precision on purpose: the thousandths step by 16 or 17 (61 frames read .016).
    const float exactSeconds = static_cast<float>(clockFrames) / 60.0f;
    const float fraction = exactSeconds - static_cast<float>(seconds) - static_cast<float>(60 * minutes);
    const int32_t milliseconds = std::clamp(static_cast<int32_t>(fraction * 1000.0f), 0, 999);
    std::snprintf(game.timerText, sizeof game.timerText, "%02i:%02i.%03i", minutes, seconds,
                  milliseconds);
}

bool squareOpen(const GameMap& map, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= map.width || y >= map.height) return false;
    const char letter = map.tileAt(x, y);
    return letter != '#' && letter != '.';
}

// A stored position is resumed only when it still fits the level: the level file may have
// changed since the save was written, and the map's box arrays hold the level's own count.
bool saveFitsLevel(const SaveGame& save, const GameMap& map) {
    if (save.boxCount != map.boxCount) return false;
    const auto stored = static_cast<size_t>(save.boxCount);
    if (save.boxX.size() < stored || save.boxY.size() < stored || save.boxSunk.size() < stored) return false;
    if (!squareOpen(map, save.playerX, save.playerY)) return false;
    const auto squareOf = [&map](int32_t x, int32_t y) { return int64_t{y} * map.width + x; };
    // Sunk boxes lie in water, one to a square, and make it floor.
    std::vector<int64_t> sunk;
    for (int32_t i = 0; i < save.boxCount; ++i) {
        if (!squareOpen(map, save.boxX[i], save.boxY[i])) return false;
        if (save.boxSunk[i] == 0) continue;
        if (map.tileAt(save.boxX[i], save.boxY[i]) != 'W') return false;
        sunk.push_back(squareOf(save.boxX[i], save.boxY[i]));
    }
    std::sort(sunk.begin(), sunk.end());
    if (std::adjacent_find(sunk.begin(), sunk.end()) != sunk.end()) return false;
    // Every square holds at most one thing afloat, a box or the player, and never on open water.
    std::vector<int64_t> taken;
    taken.reserve(stored + 1);
    taken.push_back(squareOf(save.playerX, save.playerY));
    for (int32_t i = 0; i < save.boxCount; ++i) {
        if (save.boxSunk[i] == 0) taken.push_back(squareOf(save.boxX[i], save.boxY[i]));
    }
    for (const int64_t square : taken) {
        const int32_t x = static_cast<int32_t>(square % map.width), y = static_cast<int32_t>(square / map.width);
        if (map.tileAt(x, y) == 'W' && !std::binary_search(sunk.begin(), sunk.end(), square)) return false;
    }
    std::sort(taken.begin(), taken.end());
    if (std::adjacent_find(taken.begin(), taken.end()) != taken.end()) return false;
    if (save.moveCount < 0 || save.moveCount > kMaxMoves) return false;
    return save.timeLeft >= 0 && save.timeLeft <= kMaxClockFrames;
}

void resumePosition(const SaveGame& save, GameMap& map) {
    map.moveCount = save.moveCount;
    map.playerX = save.playerX;
    map.playerY = save.playerY;
    map.facing = (save.facing >= Up && save.facing <= Left) ? save.facing : Up;
    for (int32_t i = 0; i < map.boxCount; ++i) {
        map.boxX[i] = save.boxX[i];
        map.boxY[i] = save.boxY[i];
        map.boxSunk[i] = save.boxSunk[i] != 0 ? 1 : 0;
    }
    map.indexBoxes();
    if (game.gameMode == UserMap || game.gameMode == CollectionGame) {
        // A user map has no title card: its count-up clock goes on from the stored time at once.
        game.timerStartFrame = -save.timeLeft;
    } else {
        // The campaign clock shows exactly the stored time on the first frame after the card.
        game.timerStartFrame = save.timeLeft + kTitleCardFrames - limitFrames(map);
    }
    // -1 would read as a clock that never started: the position would count as unplayed and
    // be lost on leaving. One frame earlier keeps it (the clock is one frame further on).
    if (game.timerStartFrame == -1) game.timerStartFrame = -2;
    // The clock already holds the stored time, so leaving before the first frame of play
    // saves that time and not an unset clock.
    game.clockFrames = save.timeLeft;
    formatClock(game.clockFrames);
    checkWin(map);
}

// The level cannot be entered: back to the screen the player came from, with its music and a
// line saying why.
void refuseEntry() {
    const int32_t from = game.previousScene;
    const bool fromSave = game.activeSaveIndex >= 0;
    if (fromSave && static_cast<size_t>(game.activeSaveIndex) < saveList.entries.size() &&
        saveList.entries[static_cast<size_t>(game.activeSaveIndex)].name == kEditorSaveName) {
        game.editorSaveRefused = true;
    }
    const bool menuOfItsOwn =
        from == Continue || from == UserMaps || from == Training || from == Editor || from == Collections;
    switchScene(menuOfItsOwn ? from : MainMenu);
    game.activeMap = nullptr;
    showScreenMessage(fromSave ? tr("Nie znaleziono poziomu zapisanej gry.") : tr("Nie znaleziono poziomu do gry."));
}

// Runs on the screen's first frame. Returns false when the level cannot be played: the
// library has no entry at currentIndex (its files changed, or it is empty) and the screen
// goes back to the main menu instead.
bool enterLevel() {
    GameMap* map = currentMap();
    game.activeMap = map;
    if (map == nullptr) {
        refuseEntry();
        return false;
    }
    dropReplay();
    map->resetToStart();
    startAttemptPath();
    game.transitionStep = 0;
    game.timerStartFrame = -1;
    // The clock's real value from the start: leaving on the first frame of play, before the
    // clock has run once, stores this and not an unset clock.
    game.clockFrames = game.gameMode == Campaign ? limitFrames(*map) : 0;
    formatClock(game.clockFrames);
    game.winStored = false;
    // A campaign entered from a menu starts its run at this level; the next level and a
    // restart keep the level reached.
    if (game.previousScene != Game && game.previousScene != DifficultyUp) {
        game.campaignReached = mapLibrary.currentIndex;
    } else {
        game.campaignReached = std::max(game.campaignReached, mapLibrary.currentIndex);
    }
    game.paused = false;
    game.exitSavePrompt = false;
    game.lastStepMoved = false;
    game.lastStepPushed = false;

    game.chosenSave = nullptr;
    if (game.activeSaveIndex >= 0 && game.activeSaveIndex < saveList.count &&
        static_cast<size_t>(game.activeSaveIndex) < saveList.entries.size()) {
        SaveGame& save = saveList.entries[static_cast<size_t>(game.activeSaveIndex)];
        game.chosenSave = &save;
        if (save.restart == 0) {
            if (saveFitsLevel(save, *map)) {
                resumePosition(save, *map);
                resumeAttemptPath(save, *map);
            } else {
                showScreenMessage(tr("Zapis nie pasuje do poziomu: poziom zaczyna się od nowa."));
            }
            // Marked in memory only: a later restart of this level starts from its beginning.
            save.restart = 1;
        }
        game.currentSaveName = save.name;
        // The user-map game stored on leaving is resumed once: now that it has been entered.
        if (save.name == kEditorSaveName) {
            removeFile(savePath(kEditorSaveName));
            removeFile(saveStepsPath(kEditorSaveName));
        }
    }
    // A collection's stored game, when the grid asked for it and it is of this level.
    SaveGame stored;
    if (game.gameMode == CollectionGame && game.collectionResumePending && readCollectionGame(stored) &&
        stored.level == mapLibrary.currentIndex) {
        if (saveFitsLevel(stored, *map)) resumePosition(stored, *map);
        else showScreenMessage(tr("Zapis nie pasuje do poziomu: poziom zaczyna się od nowa."));
    }
    game.collectionResumePending = false;

    game.cornerButton.y = 96;
    game.restartButton = game.cornerButton;
    game.restartButton.y = 144;
    game.pauseButton = game.cornerButton;
    game.pauseButton.y = 48;
    game.hintButton = game.cornerButton;
    game.hintButton.y = 192;
    resetHint(game.hint, game.searchWorker);
    resetDeadlocks(game.deadlocks);

    game.timerColour = game.gameMode == Campaign ? kCampaignClockColour : kOtherClockColour;
    // Undo reaches back to where this attempt started: the start or the resumed position.
    startHistory(game.moveHistory, *map);
    resetPlayKeys();
    return true;
}

void drawTitleCard(const AppContext& app, const GameMap& map) {
    const int cx = windowFraction(app.width, 0.5f);
    drawText(app, game.fontSmall, trFormat("Poziom {1}", {std::to_string(mapLibrary.currentIndex + 1)}), cx,
             windowFraction(app.height, 0.3f), 1, 3);
    drawText(app, game.fontSmall, map.name, cx, windowFraction(app.height, 0.4f), 1, 2);
}

void handleBackButton(const GameMap& map) {
    if (game.gameMode == Campaign) {
        if (storeCampaignOnLeave(map)) switchScene(MainMenu);
        else openSaveFailure(SaveRetry::CampaignLeave, MainMenu);
    } else if (game.gameMode == CollectionGame) {
        if (storeCollectionGame(map)) switchScene(Collections);
        else openSaveFailure(SaveRetry::CollectionGame, Collections);
    } else if (game.gameMode == UserMap) {
        if (game.fromEditor) {
            switchScene(Editor);
        } else if (game.timerStartFrame != -1) {
            // Ask whether to keep the game, at once and without the transition.
            game.paused = true;
            game.exitSavePrompt = true;
            game.transitionStep = 40;
        } else {
            switchScene(UserMaps);
        }
    } else {
        switchScene(MainMenu);
    }
}

void runSideButtons(const AppContext& app, const GameMap& map) {
    // In play the arrows walk, and these buttons have keys of their own (Esc, R twice, H).
    const NoFocusHere sideButtonsHaveKeys(app);
    if (game.restartButton.updateAndDraw(app)) game.framesInScene = -1;
    if (game.cornerButton.updateAndDraw(app)) handleBackButton(map);
    if (game.pauseButton.updateAndDraw(app)) game.paused = true;
    drawTextureCentred(app.renderer, game.pauseOverlay, 48, 48, 1);
    drawTextureCentred(app.renderer, game.backOverlay, 48, 96, 1);
    drawTextureCentred(app.renderer, game.restartOverlay, 48, 144, 1);
    // Hints only where nothing is scored.
    if (game.gameMode != Campaign) {
        if (game.hintButton.updateAndDraw(app)) requestHint(game.hint);
        drawTextureCentred(app.renderer, game.hintOverlay, 48, 192, 1);
    }
}

void updateClock(GameMap& map) {
    if (game.gameMode == Campaign) {
        // The countdown starts with the first step, not when the level is first shown.
        game.clockFrames = game.timerStartFrame == -1
                               ? limitFrames(map)
                               : game.timerStartFrame + limitFrames(map) - game.framesInScene;
        if (game.clockFrames <= 0) {
            game.clockFrames = 0;
            map.finished = true;
        }
    } else {
        game.clockFrames = game.timerStartFrame == -1 ? 0 : game.framesInScene - game.timerStartFrame;
    }
    formatClock(game.clockFrames);

    const int32_t minutes = game.clockFrames / kFramesPerMinute;
    const int32_t seconds = game.clockFrames / kFramesPerSecond - 60 * minutes;
    if (game.gameMode == Campaign && game.timerStartFrame != -1 && minutes == 0 &&
        seconds <= kTickSeconds && game.clockFrames % kFramesPerSecond == 0) {
        playEffect("effect_tick");
    }
}

void takeStep(GameMap& map, const uint8_t* keys) {
    game.lastStepMoved = false;
    game.lastStepPushed = false;
    for (const KeyBinding& binding : kKeyOrder) {
        if (keys[binding.letter] || keys[binding.arrow]) {
            stopHint(game.hint);   // a key of the player's own ends a hint being played
            playStep(map, binding.direction);
            return;
        }
    }
    if (game.gameMode == Campaign) return;
    const int32_t direction = nextHintStep(game.hint, map);
    if (direction != -1 && !playStep(map, direction)) stopHint(game.hint);
}

}  // namespace

void runGameScreen(AppContext& app) {
    // A frame that is not the first yet has no level (the entry was skipped) enters now.
    if ((game.framesInScene == 0 || game.activeMap == nullptr) && !enterLevel()) return;
    if (game.replayOnEntry != ReplayOnEntry::None) {
        const bool byPushes = game.replayOnEntry == ReplayOnEntry::ByPushes;
        game.replayOnEntry = ReplayOnEntry::None;
        startRecordReplay(byPushes);
    }
    GameMap& map = *game.activeMap;
    const uint8_t* keys = keyboardState();

    if (game.framesInScene < kTitleCardFrames && game.gameMode != UserMap && game.gameMode != CollectionGame) {
        drawTitleCard(app, map);
        if (saveFailureShown()) runSaveFailureCard(app);
        return;
    }

    drawZoomedLevel(app, map);
    // A replay covers the game until it ends: nothing below runs, so it scores nothing.
    if (game.replay.active) {
        runReplay(app, map);
        return;
    }
    storeWinRecord(map);

    // A won campaign level is saved at once, at the next level, before its card shows.
    if (game.gameMode == Campaign && map.finished && map.boxesOnTargets == map.targetCount &&
        !game.winStored) {
        game.winStored = true;
        if (!storeCampaignWin(map)) openSaveFailure(SaveRetry::CampaignWin, -1);
    }
    if (saveFailureShown()) {
        runSaveFailureCard(app);
        return;
    }

    if (map.finished || game.paused) {
        runLevelOverlay(app);
        return;
    }

    runSideButtons(app, map);
    updateClock(map);
    runPlayKeys(app, map);
    if (game.replay.active) return;   // Ctrl+V started one: it takes over from the next frame
    // After the keys, so that H is answered and an undo drops the mark in the same frame.
    if (game.gameMode != Campaign) {
        updateHint(game.hint, game.searchWorker, map);
        if (settingNumber(kDeadlocksSetting, 0) != 0) {
            updateDeadlocks(game.deadlocks, game.hint, map);
            drawDeadlockMarks(app, game.deadlocks, map);
        }
        drawHint(app, game.hint, map);
    }
    if (map.playerStep == 0) takeStep(map, keys);
    animateSteps(map);
    // On the frame of the win itself, so that a window closed on this frame keeps it too.
    storeWinRecord(map);
    drawPlayKeysNote(app);
    drawClockText(app);
}
