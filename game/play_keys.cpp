// The level's keys and presses: read through the key table, acted on in the order pressed.
#include "game/play_keys.h"
#include "app/language.h"

#include "app/game_state.h"
#include "app/keys.h"
#include "game/collection_play.h"
#include "game/hint.h"
#include "maps/settings.h"
#include "game/level_zoom.h"
#include "game/mouse_walk.h"
#include "game/play_step.h"
#include "game/replay.h"
#include "game/rules.h"
#include "maps/game_map.h"
#include "ui/text.h"

#include <cstdlib>

namespace {

void stopWalk() {
    game.walkPath.clear();
    game.walkNext = 0;
}

bool onSideButton(int32_t x, int32_t y) {
    return game.restartButton.contains(x, y) || game.cornerButton.contains(x, y) ||
           game.pauseButton.contains(x, y) || (game.gameMode != Campaign && game.hintButton.contains(x, y));
}

// A press on the level: walk to a reachable square, or push a box next to the player.
void pressOnLevel(const AppContext& app, GameMap& map, const MousePress& press) {
    int32_t x = 0, y = 0;
    if (!squareUnder(app, map, press.x, press.y, x, y)) return;
    const int32_t dx = x - map.playerX;
    const int32_t dy = y - map.playerY;
    if (std::abs(dx) + std::abs(dy) == 1 && pushableBoxAt(map, x, y) >= 0) {
        for (int32_t direction = Up; direction <= Left; ++direction) {
            if (kDirectionDx[direction] == dx && kDirectionDy[direction] == dy) {
                // Waits for a step under way like a key would.
                game.walkPath.assign(1, static_cast<int8_t>(direction));
                game.walkNext = 0;
            }
        }
        return;
    }
    game.walkPath = walkTo(map, x, y);
    game.walkNext = 0;
}

void takeRestartKey(const AppContext& app) {
    const bool asked = game.restartAskedFrame >= 0 && app.frames - game.restartAskedFrame <= kRestartConfirmFrames;
    if (asked) {
        game.restartAskedFrame = -1;
        game.framesInScene = -1;   // the level is entered again on the next frame
    } else {
        game.restartAskedFrame = app.frames;
    }
}

// Undo and redo pressed so far, in order, once no step is under way. Undo is immediate; a redo
// plays its step, and what is left waits for it to end.
void runWaitingKeys(GameMap& map) {
    size_t done = 0;
    while (done < game.waitingKeys.size() && map.playerStep == 0) {
        if (game.waitingKeys[done] == UndoKey) undoLastStep(map);
        else redoStep(map);
        ++done;
    }
    game.waitingKeys.erase(game.waitingKeys.begin(), game.waitingKeys.begin() + static_cast<std::ptrdiff_t>(done));
}

// One action of a level in play. False when the keys after it wait for the next frame (a
// replay now covers the level).
bool takePlayAction(const AppContext& app, const GameMap& map, KeyAction action) {
    switch (action) {
        case UndoKey:
        case RedoKey: game.waitingKeys.push_back(action); break;
        case RestartKey: takeRestartKey(app); break;
        case HintKey:
            if (game.gameMode != Campaign) requestHint(game.hint);
            break;
        case DeadlockKey:
            if (game.gameMode != Campaign) {
                chooseSetting(kDeadlocksSetting, settingNumber(kDeadlocksSetting, 0) == 0 ? 1 : 0);
            }
            break;
        case EscapeKey: game.paused = true; break;
        case ZoomInKey: changeZoom(app, map, 1); break;
        case ZoomOutKey: changeZoom(app, map, -1); break;
        case CopySolutionKey: copyBestSolution(); break;
        case CopyLevelKey: copyLevelToClipboard(map); break;
        case PasteKey: return !startClipboardReplay();
        case NoKeyAction:
        case ConfirmKey:
        case MuteKey:
        case FullscreenKey:
        case HelpKey:
        case CheckKey:
        case ReplayMovesKey:
        case ReplayPushesKey:
        case ReplaySpeed1Key:
        case ReplaySpeed2Key:
        case ReplaySpeed4Key:
        case PageUpKey:
        case PageDownKey:
        case UpKey:
        case DownKey:
        case LeftKey:
        case RightKey:
        case FocusNextKey:
        case FocusPreviousKey: break;
    }
    return true;
}

}  // namespace

void resetPlayKeys() {
    game.waitingKeys.clear();
    game.restartAskedFrame = -1;
    stopWalk();
}

void runPlayKeys(AppContext& app, GameMap& map) {
    // Any key or gamepad button ends a mouse walk.
    for (const KeyPress& press : app.input.keyPresses) {
        stopWalk();
        if (!takePlayAction(app, map, actionOf(press))) return;
    }
    for (const uint8_t button : app.input.padPresses) {
        stopWalk();
        if (!takePlayAction(app, map, padActionOf(button, true))) return;
    }
    for (const MousePress& press : app.input.mousePresses) {
        stopWalk();   // any press ends a walk; a press on the level may start another
        if (press.button == SDL_BUTTON_LEFT && !onSideButton(press.x, press.y)) pressOnLevel(app, map, press);
    }
    if (game.paused || game.framesInScene == -1) return;

    runWaitingKeys(map);
    if (map.playerStep == 0 && game.waitingKeys.empty() && game.walkNext < game.walkPath.size()) {
        const int32_t direction = game.walkPath[game.walkNext++];
        if (!playStep(map, direction)) stopWalk();
    }
}

void drawPlayKeysNote(const AppContext& app) {
    if (game.restartAskedFrame < 0) return;
    if (app.frames - game.restartAskedFrame > kRestartConfirmFrames) {
        game.restartAskedFrame = -1;
        return;
    }
    drawText(app, game.fontSmall, tr("Naciśnij R jeszcze raz, aby zacząć od nowa"), app.width / 2,
             app.height - 64, 1, 2);
}
