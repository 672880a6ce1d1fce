// The message line of every screen, counted down frame by frame.
#include "ui/screen_message.h"

#include "app/game_state.h"
#include "ui/text.h"

namespace {

constexpr SDL_Color kRed = {255, 0, 0, 255};

}  // namespace

void showScreenMessage(const std::string& text) {
    game.screenMessage = text;
    game.screenMessageFrames = kScreenMessageFrames;
}

void drawScreenMessage(const AppContext& app) {
    if (game.screenMessageFrames <= 0) return;
    game.screenMessageFrames -= 1;
    // The editor's own line sits at the same place.
    if (game.currentScene == Editor) return;
    drawPlainText(app, game.fontLarge, game.screenMessage, kRed, 32, app.height - 64, 0);
}
