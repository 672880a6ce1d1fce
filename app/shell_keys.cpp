// The keys of every screen and the key help card's place in the frame.
#include "app/shell_keys.h"

#include "app/game_state.h"
#include "app/keys.h"
#include "maps/game_map.h"
#include "maps/settings.h"
#include "ui/focus.h"
#include "ui/help_card.h"

#include <SDL_mixer.h>
#include <utility>

namespace {

// What the screen does not get while the card covers it; given back after the screen's frame.
struct HeldBack {
    bool active = false;
    FrameInput input;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    bool leftDown = false;
};
HeldBack heldBack;
// After a click closed the card, the screen gets no mouse until the button is released, so
// the release is not taken as a click on whatever lies under the card.
bool waitForRelease = false;
// The window's size before it went fullscreen, to come back to.
int windowedWidth = kStartWidth;
int windowedHeight = kStartHeight;

void setMuted(bool muted) {
    game.muted = muted;
    Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
    Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
}

// A level in play (or on its title card) pauses under the card as by the pause button.
void pauseLevelUnderCard() {
    game.helpPausedLevel = false;
    if (game.currentScene != Game || game.activeMap == nullptr) return;
    if (game.activeMap->finished || game.paused) return;
    game.paused = true;
    game.helpPausedLevel = true;
}

void closeCard() {
    game.helpCardOpen = false;
    if (game.helpPausedLevel && game.currentScene == Game && game.paused && !game.exitSavePrompt) {
        game.paused = false;
        game.transitionStep = 0;
    }
    game.helpPausedLevel = false;
}

void runShellAction(AppContext& app, KeyAction action) {
    switch (action) {
        case MuteKey:
            setMuted(!game.muted);
            chooseSetting(kMuteSetting, game.muted ? 1 : 0);
            break;
        case FullscreenKey: toggleFullscreen(app); break;
        case HelpKey:
            if (game.helpCardOpen) {
                closeCard();
            } else {
                game.helpCardOpen = true;
                pauseLevelUnderCard();
            }
            break;
        case NoKeyAction:
        case UndoKey:
        case RedoKey:
        case RestartKey:
        case HintKey:
        case CheckKey:
        case ZoomInKey:
        case ZoomOutKey:
        case EscapeKey:
        case ConfirmKey:
        case DeadlockKey:
        case ReplayMovesKey:
        case ReplayPushesKey:
        case ReplaySpeed1Key:
        case ReplaySpeed2Key:
        case ReplaySpeed4Key:
        case CopySolutionKey:
        case PasteKey:
        case CopyLevelKey:
        case PageUpKey:
        case PageDownKey:
        case UpKey:
        case DownKey:
        case LeftKey:
        case RightKey:
        case FocusNextKey:
        case FocusPreviousKey: break;
    }
}

}  // namespace

void toggleFullscreen(const AppContext& app) {
    if (app.window == nullptr) return;
    const bool full = (SDL_GetWindowFlags(app.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    chooseSetting(kFullscreenSetting, full ? 0 : 1);
    if (!full) {
        SDL_GetWindowSize(app.window, &windowedWidth, &windowedHeight);
        SDL_SetWindowFullscreen(app.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(app.window, 0);
    // Not every video driver gives the window its old size back by itself.
    SDL_SetWindowSize(app.window, windowedWidth, windowedHeight);
}

void applyKeptSettings(const AppContext& app) {
    setMuted(settingNumber(kMuteSetting, 0) != 0);
    game.zoom = settingNumber(kZoomSetting, game.zoom);
    if (settingNumber(kFullscreenSetting, 0) != 0 && app.window != nullptr &&
        (SDL_GetWindowFlags(app.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        SDL_GetWindowSize(app.window, &windowedWidth, &windowedHeight);
        SDL_SetWindowFullscreen(app.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void beginShellFrame(AppContext& app) {
    beginFocusFrame(app, game.framesInScene == 0);
    for (const KeyPress& press : app.input.keyPresses) runShellAction(app, actionOf(press));
    for (const uint8_t button : app.input.padPresses) runShellAction(app, padActionOf(button, false));
    if (!app.leftDown) waitForRelease = false;
    if (!game.helpCardOpen && !waitForRelease) return;

    heldBack.active = true;
    std::swap(heldBack.input, app.input);
    app.input.keyPresses.clear();
    app.input.mousePresses.clear();
    app.input.padPresses.clear();
    app.focus.inert += 1;
    heldBack.mouseX = app.mouseX;
    heldBack.mouseY = app.mouseY;
    heldBack.leftDown = app.leftDown;
    app.mouseX = -1;
    app.mouseY = -1;
    app.leftDown = false;
}

void endShellFrame(AppContext& app) {
    const bool screenHadInput = !heldBack.active;
    if (heldBack.active) {
        std::swap(heldBack.input, app.input);
        app.mouseX = heldBack.mouseX;
        app.mouseY = heldBack.mouseY;
        app.leftDown = heldBack.leftDown;
        heldBack.active = false;
        app.focus.inert -= 1;
    }
    endFocusFrame(app, screenHadInput);
    if (!game.helpCardOpen) return;
    drawHelpCard(app);
    if (wasPressed(app, EscapeKey)) closeCard();
    if (!app.input.mousePresses.empty()) {
        closeCard();
        waitForRelease = true;
    }
}
