// The message line of every screen: the editor's red line, counted down frame by frame.
#include "ui/screen_message.h"

#include "app/game_state.h"
#include "ui/message_line.h"

void showScreenMessage(const std::string& text) {
    game.screenMessage = text;
    game.screenMessageFrames = kScreenMessageFrames;
    // One line at a time: the newest message replaces the browser's own.
    game.browserMessage = " ";
    game.browserMessageTimer = 0;
}

void drawScreenMessage(const AppContext& app) {
    if (game.screenMessageFrames <= 0) return;
    countDownMessage(game.screenMessage, game.screenMessageFrames);
    // The editor's own line, and the browser's when it has a newer message, sit at the same place.
    if (game.currentScene == Editor || game.screenMessageFrames == 0) return;
    if (game.currentScene == UserMaps && game.browserMessageTimer > 0) return;
    drawMessageLine(app, game.screenMessage);
}
