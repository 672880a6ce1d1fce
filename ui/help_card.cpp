// Drawing the key help card from the key table: a dimmed screen, a dark card, the heading and
// one line per row of the table (the keys, then what they do). A row without keys of its own
// belongs to the line above it (2 and 4 to "1, 2, 4") and has no line.
#include "ui/help_card.h"

#include "app/game_state.h"
#include "app/keys.h"
#include "ui/draw_record.h"
#include "ui/text.h"

#include <algorithm>

namespace {

constexpr int kCardWidth = 860;
constexpr int kRowHeight = 30;       // the most a line gets
constexpr int kMinRowHeight = 22;    // the least: a line of the small font and a little space
constexpr int kHeadingHeight = 80;   // the heading and the space under it
constexpr int kMargin = 32;
constexpr int kMeaningColumn = 320;  // where the meanings start, from the card's left edge

}  // namespace

void drawHelpCard(const AppContext& app) {
    if (app.renderer == nullptr) return;
    const KeyRow* rows = keyRows();
    int lines = 0;
    for (int i = 0; i < keyRowCount(); ++i) lines += rows[i].keys[0] != '\0';
    // The lines share the window's height, so that the card fits the smallest window.
    const int rowHeight = std::clamp((app.height - 2 * kMargin - kHeadingHeight - kMargin) / std::max(lines, 1),
                                     kMinRowHeight, kRowHeight);
    const int height = kHeadingHeight + rowHeight * lines + kMargin;
    const SDL_Rect card = {app.width / 2 - kCardWidth / 2, app.height / 2 - height / 2, kCardWidth, height};

    drawFill(app.renderer, {0, 0, 0, 160}, SDL_BLENDMODE_BLEND, {0, 0, app.width, app.height});
    drawFill(app.renderer, {120, 150, 190, 255}, SDL_BLENDMODE_BLEND, {card.x - 3, card.y - 3, card.w + 6, card.h + 6});
    drawFill(app.renderer, {16, 20, 30, 245}, SDL_BLENDMODE_BLEND, card);

    drawText(app, game.fontSmall, "Sterowanie", app.width / 2, card.y + 20, 1, 2);
    int line = 0;
    for (int i = 0; i < keyRowCount(); ++i) {
        if (rows[i].keys[0] == '\0') continue;
        const int y = card.y + kHeadingHeight + rowHeight * line++;
        drawText(app, game.fontSmall, rows[i].keys, card.x + kMargin, y, 0, 1);
        drawText(app, game.fontSmall, rows[i].meaning, card.x + kMeaningColumn, y, 0, 1);
    }
}
