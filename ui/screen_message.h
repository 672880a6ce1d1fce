// A short message to the player on whatever screen is showing, drawn like the editor's message
// line (red, bottom left) for about three seconds: why a level could not be entered, or that a
// stored game did not fit its level.
#pragma once

#include "app/app_context.h"

#include <string>

constexpr int32_t kScreenMessageFrames = 180;

void showScreenMessage(const std::string& text);
// Once per frame, after the screen has drawn: the message over it while it lasts.
void drawScreenMessage(const AppContext& app);
