// The red message line of the editor and the browser.
#include "ui/message_line.h"
#include "app/language.h"

#include "app/game_state.h"
#include "ui/text.h"

void countDownMessage(std::string& text, int32_t& frames) {
    if (frames > 0) frames -= 1;
    if (text != " " && frames == 0) text = " ";
}

void drawMessageLine(const AppContext& app, const std::string& text) {
    constexpr SDL_Color kRed = {255, 0, 0, 255};
    drawPlainText(app, game.fontLarge, tr(text.c_str()), kRed, 32, app.height - 64, 0);
}
