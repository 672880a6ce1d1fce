// Button::updateAndDraw: hit-test against the sampled mouse, draw the look of the state,
// report a click when the button goes from pressed to hover.
#include "ui/button.h"

bool Button::updateAndDraw(const AppContext& app) {
    if (state != Disabled) {
        // Halving before scaling: the hit area may differ from the picture by a pixel or two.
        const int32_t hw = (width / 2) * scale;
        const int32_t hh = (height / 2) * scale;
        const bool inside = app.mouseX >= x - hw && app.mouseX <= x + hw &&
                            app.mouseY >= y - hh && app.mouseY <= y + hh;
        state = !inside ? Idle : (app.leftDown ? Pressed : Hover);
    }

    SDL_Texture* texture = textures[state];
    if (texture != nullptr && app.renderer != nullptr) {
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        const SDL_Rect dst = {x - (tw * scale) / 2, y - (th * scale) / 2, tw * scale, th * scale};
        SDL_RenderCopyEx(app.renderer, texture, nullptr, &dst, 0.0, nullptr, SDL_FLIP_NONE);
    }

    const bool clicked = state == Hover && previousState == Pressed;
    previousState = state;
    return clicked;
}
