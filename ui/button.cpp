// Button::updateAndDraw: hit-test against the sampled mouse, draw the look of the state,
// report a click when the button goes from pressed to hover.
#include "ui/button.h"

#include "ui/draw.h"
#include "ui/focus.h"

bool Button::contains(int32_t px, int32_t py) const {
    // Halving before scaling: the hit area may differ from the picture by a pixel or two.
    const int32_t hw = (width / 2) * scale;
    const int32_t hh = (height / 2) * scale;
    return px >= x - hw && px <= x + hw && py >= y - hh && py <= y + hh;
}

bool Button::updateAndDraw(const AppContext& app) {
    if (state != Disabled) {
        const bool inside = contains(app.mouseX, app.mouseY);
        state = !inside ? Idle : (app.leftDown ? Pressed : Hover);
    }

    const bool focused = state != Disabled && takeFocusTurn(app, *this);

    // The look of the state at its scale, centred on the button (kept magnified, see draw.h).
    SDL_Texture* texture = textures[state];
    if (texture != nullptr && app.renderer != nullptr) drawTextureCentred(app.renderer, texture, x, y, scale);
    if (focused && app.focus.ringShown) {
        const int32_t w = width * scale, h = height * scale;
        drawFocusRing(app, {x - w / 2, y - h / 2, w, h});
    }

    const bool clicked = (state == Hover && previousState == Pressed) || (focused && focusPressed(app));
    previousState = state;
    return clicked;
}
