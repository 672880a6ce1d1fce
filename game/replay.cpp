// Replays on the game screen: starting one (from the records, the clipboard), its frame, and
// putting back what it covered. Steps go through playStep and undoLastStep, so a replayed step
// looks, sounds and animates as a played one; the move history of the replay is its own.
#include "game/replay.h"
#include "app/language.h"

#include "app/game_state.h"
#include "app/keys.h"
#include "editor/level_check.h"
#include "game/hint.h"
#include "game/play_keys.h"
#include "game/play_step.h"
#include "game/solution.h"
#include "maps/level_key.h"
#include "maps/records.h"
#include "ui/screen_message.h"
#include "ui/text.h"

#include <SDL.h>

#include <string>

namespace {

ReplayState& replay() { return game.replay; }

// Ends the animation under way at once, as the step and push had finished.
void settle(GameMap& map) {
    while (!stepsAtRest(map)) animateSteps(map);
}

void stepForward(GameMap& map) {
    ReplayState& r = replay();
    const std::size_t played = replayPlayed();
    // Steps written after the win are not played: the level ends there.
    if (played >= r.steps.size() || map.finished) return;
    if (r.impossibleStep > 0 && static_cast<int64_t>(played) + 1 >= r.impossibleStep) {
        r.paused = true;
        return;
    }
    const int32_t direction = directionOfStep(r.steps[played]);
    if (direction < 0 || !playStep(map, direction)) {
        // The check at the start found every step before this one possible; nothing else can
        // refuse it, but a replay never plays on past a refused step.
        r.impossibleStep = static_cast<int64_t>(played) + 1;
        r.paused = true;
    }
}

void stepBack(GameMap& map) {
    settle(map);
    if (undoLastStep(map)) {
        map.finished = false;
        map.boxesOnTargets = map.boxesOnTargetsNow;
    }
}

std::string replayLine() {
    const ReplayState& r = replay();
    std::string line = trFormat("Powtórka: {1}, krok {2} z {3}, {4}x",
                                {tr(r.title.c_str()), std::to_string(replayPlayed()), std::to_string(r.steps.size()),
                                 std::to_string(r.speed)});
    if (r.impossibleStep > 0 && replayPlayed() + 1 >= static_cast<std::size_t>(r.impossibleStep)) {
        line += trFormat(" — krok {1} jest niemożliwy", {std::to_string(r.impossibleStep)});
    } else if (replayPlayed() >= r.steps.size() || (game.activeMap != nullptr && game.activeMap->finished)) {
        line += tr(" — koniec");
    } else if (r.paused) {
        line += tr(" — pauza");
    }
    return line;
}

const LevelRecord* recordOfLevel() {
    if (game.activeMap == nullptr) return nullptr;
    return findRecord(recordsStore, levelKey(*game.activeMap));
}

}  // namespace

std::size_t replayPlayed() { return game.moveHistory.done; }

void startReplay(const std::string& steps, const std::string& title) {
    if (game.activeMap == nullptr) return;
    GameMap& map = *game.activeMap;
    ReplayState& r = replay();
    if (!r.active) {
        r.coveredMap = map;
        r.coveredHistory = game.moveHistory;
        r.coveredTimerStart = game.timerStartFrame;
        r.coveredClock = game.clockFrames;
        r.coveredTransition = game.transitionStep;
        r.coveredPaused = game.paused;
        r.coveredRecordStored = game.recordStored;
        r.coveredWinStored = game.winStored;
    }
    r.active = true;
    r.steps = steps;
    r.title = title;
    r.speed = 1;
    r.paused = false;

    // Where the steps stop being possible, found on a copy before anything is shown.
    GameMap check = map;
    check.resetToStart();
    r.impossibleStep = playSolution(check, steps, false).impossibleStep;
    if (r.impossibleStep > 0) {
        showScreenMessage(trFormat("Krok {1} rozwiązania jest niemożliwy: powtórka zatrzyma się przed nim.",
                                   {std::to_string(r.impossibleStep)}));
    }

    map.resetToStart();
    startHistory(game.moveHistory, map);
    game.paused = false;
    stopHint(game.hint);
    resetPlayKeys();
}

bool startPastedReplay(const std::string& text) {
    const SolutionText solution = expandSolution(text);
    if (!solution.ok() || solution.steps.empty()) {
        showScreenMessage(trFormat("Schowek nie zawiera rozwiązania (znak {1}).", {std::to_string(solution.errorAt + 1)}));
        return false;
    }
    startReplay(solution.steps, N_("rozwiązanie ze schowka"));
    return true;
}

bool startClipboardReplay() {
    char* text = SDL_GetClipboardText();
    const std::string pasted = text != nullptr ? text : "";
    SDL_free(text);
    return startPastedReplay(pasted);
}

bool startRecordReplay(bool byPushes) {
    const LevelRecord* level = recordOfLevel();
    const RecordResult* best = level == nullptr ? nullptr : byPushes ? &level->bestByPushes : &level->bestByMoves;
    if (best == nullptr || best->pushes < 0) {
        showScreenMessage(tr("Ten poziom nie ma jeszcze zapisanego rozwiązania."));
        return false;
    }
    startReplay(best->solution, byPushes ? N_("najmniej pchnięć") : N_("najmniej ruchów"));
    return true;
}

void copyBestSolution() {
    const LevelRecord* level = recordOfLevel();
    const RecordResult* best = nullptr;
    if (level != nullptr) best = level->bestByMoves.pushes >= 0 ? &level->bestByMoves : &level->bestByPushes;
    if (best == nullptr || best->pushes < 0) {
        showScreenMessage(tr("Ten poziom nie ma jeszcze zapisanego rozwiązania."));
        return;
    }
    if (SDL_SetClipboardText(best->solution.c_str()) != 0) {
        showScreenMessage(tr("Nie udało się skopiować rozwiązania."));
        return;
    }
    showScreenMessage(trFormat("Skopiowano rozwiązanie: {1}.", {pushesAndMovesText(best->pushes, best->moves)}));
}

void endReplay() {
    ReplayState& r = replay();
    if (!r.active) return;
    r.active = false;
    if (game.activeMap != nullptr) *game.activeMap = r.coveredMap;
    game.moveHistory = r.coveredHistory;
    game.timerStartFrame = r.coveredTimerStart;
    game.clockFrames = r.coveredClock;
    game.transitionStep = r.coveredTransition;
    game.paused = r.coveredPaused;
    game.recordStored = r.coveredRecordStored;
    game.winStored = r.coveredWinStored;
    r.coveredMap = GameMap{};
    r.coveredHistory = MoveHistory{};
    r.steps.clear();
    resetPlayKeys();
}

void dropReplay() { game.replay = ReplayState{}; }

void runReplay(AppContext& app, GameMap& map) {
    ReplayState& r = replay();
    // The clock stands still, as under an overlay (see runLevelOverlay for why not below 2).
    if (game.framesInScene > 1) game.framesInScene -= 1;

    for (const KeyPress& press : app.input.keyPresses) {
        switch (actionOf(press)) {
            case EscapeKey: endReplay(); return;
            case ReplaySpeed1Key: r.speed = 1; break;
            case ReplaySpeed2Key: r.speed = 2; break;
            case ReplaySpeed4Key: r.speed = 4; break;
            case ConfirmKey: r.paused = !r.paused; break;   // Enter or Space
            case LeftKey:
                r.paused = true;
                stepBack(map);
                break;
            case RightKey:
                r.paused = true;
                settle(map);
                stepForward(map);
                break;
            default: break;
        }
    }

    // Each speed unit is one frame's worth of the game's own steps and animation; the key help
    // card holds the replay where it is.
    for (int32_t unit = 0; unit < r.speed && !game.helpCardOpen; ++unit) {
        if (!r.paused && stepsAtRest(map)) stepForward(map);
        animateSteps(map);
    }

    drawText(app, game.fontSmall, replayLine(), app.width / 2, app.height - 64, 1, 2);
    drawText(app, game.fontSmall, tr("Spacja: pauza   strzałki w lewo i w prawo: krok   1, 2, 4: szybkość   Esc: koniec"), app.width / 2,
             app.height - 32, 1, 1);
}
