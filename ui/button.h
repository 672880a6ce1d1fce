// The image button: a picture with four looks placed by its centre, hit-tested against the
// sampled mouse once per frame. A click is the release of the left button over the button
// after a frame in which it was held over it, or Enter, Space or the gamepad's A while the
// button has the focus (ui/focus.h); the call draws the focus ring itself.
#pragma once

#include "app/app_context.h"
#include <SDL.h>
#include <cstdint>

enum ButtonState : int32_t { Idle = 0, Hover = 1, Pressed = 2, Disabled = 3 };

struct Button {
    int32_t x = 0;             // centre x in window pixels
    int32_t y = 0;             // centre y
    int32_t width = 0;         // pixel size of the idle texture, unscaled
    int32_t height = 0;
    int32_t scale = 0;
    int32_t state = Idle;
    int32_t previousState = Idle;
    SDL_Texture* textures[4] = {nullptr, nullptr, nullptr, nullptr};  // idle, hover, pressed, disabled

    // Whether window pixel (px, py) lies on the button's hit area.
    bool contains(int32_t px, int32_t py) const;
    // Hit-tests, draws the look of the new state (and the ring when focused) and returns true on
    // the frame a click completes. The order of these calls in a frame is the focus order.
    bool updateAndDraw(const AppContext& app);
};
