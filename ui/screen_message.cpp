// The message line of every screen: the editor's red line, counted down frame by frame.
#include "ui/screen_message.h"

#include "app/game_state.h"
#include "ui/message_line.h"

void showScreenMessage(const std::string& text) {
    game.screenMessage = text;
    game.screenMessageFrames = kScreenMessageFrames;
}

void drawScreenMessage(const AppContext& app) {
    if (game.screenMessageFrames <= 0) return;
    countDownMessage(game.screenMessage, game.screenMessageFrames);
    // The editor's own line sits at the same place.
    if (game.currentScene == Editor || game.screenMessageFrames == 0) return;
    drawMessageLine(app, game.screenMessage);
}
