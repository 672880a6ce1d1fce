// The overlays over a paused or ended level: the black-dot transition, then the pause, won or
// failed card with its buttons and figures (the campaign score among them), or the prompt
// whether to keep an unfinished user-map game. The buttons restart the level, leave it (the
// campaign is saved), resume play, or go on to the next level, a new training map or the editor.
#include "game/level_overlay.h"
#include "app/language.h"

#include "app/dispatcher.h"
#include "app/game_state.h"
#include "app/keys.h"
#include "game/campaign_saving.h"
#include "game/replay.h"
#include "game/collection_play.h"
#include "game/save_failure.h"
#include "maps/map_library.h"
#include "screens/training_pick.h"
#include "maps/paths.h"
#include "maps/save_game.h"
#include "ui/draw.h"
#include "ui/focus.h"
#include "ui/prompt_card.h"
#include "ui/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The transition runs transitionStep 0, 2, ..., 38: twenty frames.
constexpr int32_t kTransitionEnd = 40;
constexpr int kCardScale = 2;
constexpr int kLabelScale = 2;
constexpr int kLineHeight = 39;              // the cards' rows of figures
constexpr int kRecordLineOffset = 250;       // the records line, below the card, from its centre

// Where a card and its figures sit: the window's centre, and the top row of figures.
struct CardPlace {
    int cx;
    int cy;
    int y0;
};

bool levelWon(const GameMap& map) { return map.finished && map.boxesOnTargets == map.targetCount; }

SDL_Texture* cardFor(const GameMap& map) {
    const bool campaign = game.gameMode == Campaign;
    const bool userMap = game.gameMode == UserMap;
    if (game.gameMode == CollectionGame) {
        if (game.paused) return game.collectionPause;
        if (levelWon(map)) return game.collectionFinished;
        return nullptr;
    }
    if (game.paused) return campaign ? game.levelPause : userMap ? game.customPause : game.trainingPause;
    if (levelWon(map)) return campaign ? game.levelFinished : userMap ? game.customFinished : game.trainingFinished;
    // Only the campaign can fail: elsewhere there is no time limit and water stops the player.
    if (campaign) return map.drowned ? game.levelWaterFailure : game.levelFailure;
    return nullptr;
}

void drawLabel(const AppContext& app, const std::string& text, int x, int y) {
    drawText(app, game.fontSmall, text, x, y, 0, kLabelScale);
}

void drawTransition(const AppContext& app, const CardPlace& place) {
    const SDL_Point size = textureSize(game.blackDot);
    const int t = game.transitionStep;
    // Two black dots grow from the centre and drift apart.
    drawTextureStretched(app.renderer, game.blackDot, place.cx + 3 * t, place.cy, t * size.x, t * size.y);
    drawTextureStretched(app.renderer, game.blackDot, place.cx - 3 * t, place.cy, t * size.x, t * size.y);
    game.transitionStep += 2;
}

void leaveLevel(const GameMap& map) {
    if (game.gameMode == UserMap && !levelWon(map) && game.timerStartFrame != -1) {
        game.exitSavePrompt = true;   // from the next frame on, without a transition
        return;
    }
    if (game.gameMode == Campaign && !storeCampaignOnLeave(map)) {
        openSaveFailure(SaveRetry::CampaignLeave, MainMenu);
        return;
    }
    if (game.gameMode == CollectionGame) {
        if (storeCollectionGame(map)) switchScene(Collections);
        else openSaveFailure(SaveRetry::CollectionGame, Collections);
        return;
    }
    switchScene(MainMenu);
}

// Another training map of the trained difficulty level, from "Maps" read again. Returns false
// when "Maps" holds no map of that level any more: the library is then the one the level was
// played from, so the card and a restart stay with that level.
bool pickAnotherTrainingMap() {
    loadMapLibrary(gameDirectories.maps);
    const int32_t pick = pickTrainingMap(game.gameMode);
    if (pick == -1) {
        restorePreviousMaps();
        return false;
    }
    mapLibrary.lastRandomIndex = pick;
    mapLibrary.currentIndex = pick;
    return true;
}

// "Dalej" of a collection's level: the next unsolved level (the won one counts as solved now),
// or the grid when none is left. The level left is stored as leaving it stores it.
void goToNextUnsolved(const GameMap& map) {
    const Collection* collection = playedCollection();
    const int32_t next = collection == nullptr ? -1 : nextUnsolvedLevel(*collection, mapLibrary.currentIndex);
    if (!storeCollectionGame(map)) {
        openSaveFailure(SaveRetry::CollectionGame, Collections);
        return;
    }
    if (next < 0 || next == mapLibrary.currentIndex) {
        switchScene(Collections);
        return;
    }
    mapLibrary.currentIndex = next;
    game.collectionLevel = next;
    game.framesInScene = -1;
}

// The right button of the training, user-map and collection cards.
void runOtherMapButton(const AppContext& app, GameMap& map) {
    if (!game.finishedButtons[2].updateAndDraw(app)) return;
    if (game.gameMode == CollectionGame) {
        goToNextUnsolved(map);
        return;
    }
    if (game.gameMode == UserMap) {
        switchScene(Editor);
        return;
    }
    // Nothing to go on to: the card stays.
    if (pickAnotherTrainingMap()) game.framesInScene = -1;
}

void runScoreBlock(const AppContext& app, const GameMap& map, const CardPlace& place) {
    const int32_t playedIndex = mapLibrary.currentIndex;
    const int32_t scoredLevels = std::min(std::max(playedIndex, 0), kCampaignLevels);
    int32_t sum = 0;
    for (int32_t i = 0; i < scoredLevels; ++i) sum += game.levelScores[i];
    int32_t total = sum;

    if (levelWon(map)) {
        if (playedIndex < mapLibrary.count - 1 && game.finishedButtons[2].updateAndDraw(app)) {
            const GameMap& next = mapLibrary.maps[static_cast<size_t>(playedIndex + 1)];
            if (map.difficultyLevel < next.difficultyLevel) switchScene(DifficultyUp);
            else game.framesInScene = -1;
            mapLibrary.currentIndex += 1;
        }
        // The score table got the better of this and an earlier win when the level was won.
        const int32_t levelScore = levelScoreOf(map);
        total = sum + levelScore;
        std::snprintf(game.multiplierText, sizeof game.multiplierText, "x%.2f",
                      1.0 / (1.0 + map.moveCount * 0.001));

        drawLabel(app, trFormat("{1}pkt.", {std::to_string(levelScore)}), place.cx, place.y0 + 5 * kLineHeight);
        drawLabel(app, "x" + std::to_string(map.difficultyLevel), place.cx + 150, place.y0);
        drawLabel(app, trFormat("+{1}pkt.", {std::to_string(map.boxesOnTargets * 10)}), place.cx + 150,
                  place.y0 + kLineHeight);
        drawLabel(app, game.multiplierText, place.cx + 150, place.y0 + 2 * kLineHeight);
    }

    drawLabel(app, std::to_string(mapLibrary.currentIndex + 1), place.cx, place.y0);
    drawLabel(app, trFormat("{1}pkt.", {std::to_string(total)}), place.cx, place.y0 + 6 * kLineHeight);
}

// "57 (rekord: 50)": a count of this win against the best before it.
std::string againstRecord(int32_t count, int32_t best) {
    if (count < 0) return "?";
    return best < 0 ? std::to_string(count) : trFormat("{1} (rekord: {2})", {std::to_string(count), std::to_string(best)});
}

// Under the won card: this win's moves and pushes against the records before it, "Nowy
// rekord!" when it beat one of them, and the replay of the best solution (the button, P,
// Shift+P). The card's own figures and buttons stay as they are.
void runRecordsBlock(const AppContext& app, const CardPlace& place) {
    const WinOutcome& win = game.lastWin;
    const std::string line = trFormat("Ruchy: {1}   pchnięcia: {2}",
                                      {againstRecord(game.lastWinMoves, win.previousByMoves.moves),
                                       againstRecord(game.lastWinPushes, win.previousByPushes.pushes)});
    drawText(app, game.fontSmall, line, place.cx, place.cy + kRecordLineOffset, 1, kLabelScale);
    const bool beaten = (win.newMovesRecord && win.previousByMoves.moves >= 0) ||
                        (win.newPushesRecord && win.previousByPushes.moves >= 0);
    if (beaten) drawText(app, game.fontSmall, tr("Nowy rekord!"), place.cx, place.cy + kRecordLineOffset + 36, 1, kLabelScale);

    // The replay button beside the card's right button, outside the card.
    game.replayButton.x = place.cx + 380;
    game.replayButton.y = place.cy + 196;
    const bool clicked = game.replayButton.updateAndDraw(app);
    drawTextureCentred(app.renderer, game.replayOverlay, game.replayButton.x, game.replayButton.y, 1);
    // Not on a frame whose button already restarts or leaves the level.
    if (game.framesInScene == -1 || game.currentScene != Game) return;
    if (clicked || wasPressed(app, ReplayMovesKey)) startRecordReplay(false);
    else if (wasPressed(app, ReplayPushesKey)) startRecordReplay(true);
    else if (wasPressed(app, PasteKey)) startClipboardReplay();
    if (wasPressed(app, CopySolutionKey)) copyBestSolution();
}

void runSavePrompt(const AppContext& app, const GameMap& map) {
    enum { Keep, Discard };
    Button* const choices[] = {&game.finishedButtons[0], &game.finishedButtons[2]};
    const int chosen = runPromptCard(app, game.customExitSave, choices, 2);
    if (chosen == -1) return;
    game.exitSavePrompt = false;
    endPromptCard(app, choices, 2);
    // The one save slot of user maps; its clock is the time used so far.
    if (chosen == Keep && !storeUserMapGame(map)) {
        openSaveFailure(SaveRetry::UserMapGame, MainMenu);
        return;
    }
    switchScene(MainMenu);
}

}  // namespace

void drawClockText(const AppContext& app) {
    drawPlainText(app, game.fontLarge, game.timerText, game.timerColour, app.width - 128, 16, 0);
}

void runLevelOverlay(AppContext& app) {
    if (game.activeMap == nullptr) return;
    GameMap& map = *game.activeMap;

    // Cancels the dispatcher's increment, so the clock and the animation stand still while an
    // overlay is shown. It never goes below 2: an overlay reached on a user map's first frames
    // must neither re-enter the level nor hide a change of screen from the dispatcher, which
    // tells a new screen by framesInScene being 1.
    if (game.framesInScene > 1) game.framesInScene -= 1;

    const int cx = windowFraction(app.width, 0.5f);
    const int cy = windowFraction(app.height, 0.5f);
    const CardPlace place = {cx, cy, cy - 122};

    if (game.transitionStep < kTransitionEnd) {
        drawTransition(app, place);
    } else if (game.exitSavePrompt) {
        runSavePrompt(app, map);
    } else {
        drawTextureCentred(app.renderer, cardFor(map), cx, cy, kCardScale);
        // A card that has just opened focuses its first button, or "Dalej" where it shows.
        focusWithin(app, {&game.overlayCornerButton, &game.finishedButtons[0], &game.finishedButtons[1],
                          &game.finishedButtons[2]});
        // Enter on a won card then goes on: the next campaign level, a collection's next unsolved.
        if ((game.gameMode == Campaign && mapLibrary.currentIndex < mapLibrary.count - 1) ||
            game.gameMode == CollectionGame) {
            if (levelWon(map)) preferFocus(app, game.finishedButtons[2]);
        }
        if (game.paused && (game.overlayCornerButton.updateAndDraw(app) || wasPressed(app, EscapeKey))) {
            game.paused = false;
            game.transitionStep = 0;   // the next overlay opens with the transition again
        }
        if (game.finishedButtons[0].updateAndDraw(app)) game.framesInScene = -1;
        if (game.finishedButtons[1].updateAndDraw(app)) leaveLevel(map);

        drawLabel(app, std::to_string(map.boxesOnTargets) + " / " + std::to_string(map.targetCount),
                  cx, place.y0 + kLineHeight);
        drawLabel(app, std::to_string(map.moveCount), cx, place.y0 + 2 * kLineHeight);
        drawLabel(app, game.timerText, cx, place.y0 + 3 * kLineHeight);
        if (game.gameMode == Campaign) {
            runScoreBlock(app, map, place);
        } else {
            runOtherMapButton(app, map);
            const std::string first = game.gameMode == CollectionGame
                                          ? std::to_string(mapLibrary.currentIndex + 1) + " / " +
                                                std::to_string(mapLibrary.count)
                                          : std::string(tr(difficultyNameOf(map.difficultyLevel).c_str()));
            drawLabel(app, first, cx, place.y0);
        }
        if (levelWon(map) && !game.paused && game.activeMap == &map) runRecordsBlock(app, place);
    }
    drawClockText(app);
}
