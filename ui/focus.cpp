// The focus: placed and moved at a frame's end from the buttons the frame called, drawn and
// pressed by the buttons themselves.
#include "ui/focus.h"

#include "app/keys.h"
#include "ui/button.h"
#include "ui/draw_record.h"

#include <algorithm>

namespace {

bool listed(const Focus& focus, const Button* button) {
    return button != nullptr && std::find(focus.order.begin(), focus.order.end(), button) != focus.order.end();
}

// Which of the taken arrow groups a key or D-pad button belongs to (0: none).
uint8_t arrowGroupOfKey(SDL_Keycode key) {
    if (key == SDLK_LEFT || key == SDLK_RIGHT) return kSideArrows;
    if (key == SDLK_UP || key == SDLK_DOWN) return kUpDownArrows;
    return 0;
}
uint8_t arrowGroupOfPad(uint8_t button) {
    if (button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) return kSideArrows;
    if (button == SDL_CONTROLLER_BUTTON_DPAD_UP || button == SDL_CONTROLLER_BUTTON_DPAD_DOWN) return kUpDownArrows;
    return 0;
}

// One step along the calling order, wrapping at both ends; the ring shows again.
void step(Focus& focus, int delta) {
    const int count = static_cast<int>(focus.order.size());
    if (count == 0) return;
    const auto at = std::find(focus.order.begin(), focus.order.end(), focus.button);
    const int index = at == focus.order.end() ? (delta > 0 ? -1 : 0) : static_cast<int>(at - focus.order.begin());
    focus.button = focus.order[static_cast<size_t>(((index + delta) % count + count) % count)];
    focus.ringShown = true;
}

// Tab, Down and Right (and the D-pad's) go on; Shift+Tab, Up and Left go back.
int stepOf(KeyAction action) {
    if (action == FocusNextKey || action == DownKey || action == RightKey) return 1;
    if (action == FocusPreviousKey || action == UpKey || action == LeftKey) return -1;
    return 0;
}

}  // namespace

void beginFocusFrame(AppContext& app, bool firstFrame) {
    Focus& focus = app.focus;
    const bool moved = app.mouseX != focus.lastMouseX || app.mouseY != focus.lastMouseY;
    if (moved && !firstFrame) focus.ringShown = false;
    focus.lastMouseX = app.mouseX;
    focus.lastMouseY = app.mouseY;
    if (firstFrame) focus.button = nullptr;
    focus.order.clear();
    focus.preferred = nullptr;
    focus.inert = 0;
    focus.arrowsTaken = 0;
    focus.spaceTaken = false;
}

void endFocusFrame(AppContext& app, bool screenHadInput) {
    Focus& focus = app.focus;
    // Under the key help card the screen called its buttons as pictures only: the focus stays.
    if (!screenHadInput) return;
    if (listed(focus, focus.wanted)) {
        focus.button = focus.wanted;
    } else if (!listed(focus, focus.button)) {
        focus.button = listed(focus, focus.preferred) ? focus.preferred
                       : focus.order.empty()          ? nullptr
                                                      : focus.order.front();
    }
    focus.wanted = nullptr;
    for (const KeyPress& press : app.input.keyPresses) {
        if ((focus.arrowsTaken & arrowGroupOfKey(press.key)) != 0) continue;
        step(focus, stepOf(actionOf(press)));
    }
    for (const uint8_t button : app.input.padPresses) {
        if ((focus.arrowsTaken & arrowGroupOfPad(button)) != 0) continue;
        step(focus, stepOf(padActionOf(button, false)));
    }
}

bool takeFocusTurn(const AppContext& app, const Button& button) {
    Focus& focus = app.focus;
    if (focus.inert > 0) return false;
    if (!listed(focus, &button)) focus.order.push_back(&button);
    // Nothing focused yet (a screen's or a card's first frame): the preferred button, or else
    // the first one called, takes the focus at once, so that a press in this very frame counts.
    if (focus.button == nullptr && (focus.preferred == nullptr || focus.preferred == &button)) {
        focus.button = &button;
    }
    return focus.button == &button;
}

void focusWithin(const AppContext& app, const Button* const* buttons, int count) {
    Focus& focus = app.focus;
    if (focus.inert > 0 || focus.button == nullptr) return;
    if (std::find(buttons, buttons + count, focus.button) == buttons + count) focus.button = nullptr;
}

bool focusPressed(const AppContext& app) {
    for (const KeyPress& press : app.input.keyPresses) {
        if (press.key == SDLK_SPACE && app.focus.spaceTaken) continue;
        if (actionOf(press) == ConfirmKey) return true;
    }
    for (const uint8_t button : app.input.padPresses) {
        if (padActionOf(button, false) == ConfirmKey) return true;
    }
    return false;
}

void drawFocusRing(const AppContext& app, const SDL_Rect& around) {
    if (app.renderer == nullptr) return;
    // A dark frame inside a bright amber one, so the ring reads on light and dark pictures
    // alike; hover only lightens the button's own picture.
    constexpr int kGap = 3;
    constexpr int kWidth = 3;
    const SDL_Color amber = {255, 196, 40, 255};
    const SDL_Color dark = {10, 12, 20, 255};
    const SDL_Rect inner = {around.x - kGap, around.y - kGap, around.w + 2 * kGap, around.h + 2 * kGap};
    const SDL_Rect outer = {inner.x - kWidth, inner.y - kWidth, inner.w + 2 * kWidth, inner.h + 2 * kWidth};
    drawOutline(app.renderer, amber, outer, kWidth);
    drawOutline(app.renderer, dark, inner, 1);
}

void preferFocus(const AppContext& app, const Button& button) { app.focus.preferred = &button; }

void moveFocusTo(const AppContext& app, const Button& button) { app.focus.wanted = &button; }

bool focusShownOn(const AppContext& app, const Button& button) {
    return app.focus.ringShown && app.focus.button == &button;
}

void takeArrowKeys(const AppContext& app, uint8_t groups) { app.focus.arrowsTaken |= groups; }

void takeSpaceKey(const AppContext& app) { app.focus.spaceTaken = true; }
