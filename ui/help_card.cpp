// Drawing the key help card from the key table: a dimmed screen, a dark card, the heading and
// one line per row of the table (the keys, then what they do).
#include "ui/help_card.h"

#include "app/game_state.h"
#include "app/keys.h"
#include "ui/text.h"

namespace {

constexpr int kCardWidth = 860;
constexpr int kRowHeight = 30;
constexpr int kHeadingHeight = 80;   // the heading and the space under it
constexpr int kMargin = 32;
constexpr int kMeaningColumn = 320;  // where the meanings start, from the card's left edge

void fill(const AppContext& app, const SDL_Rect& rect, SDL_Color colour) {
    SDL_SetRenderDrawColor(app.renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(app.renderer, &rect);
}

}  // namespace

void drawHelpCard(const AppContext& app) {
    if (app.renderer == nullptr) return;
    const int height = kHeadingHeight + kRowHeight * keyRowCount() + kMargin;
    const SDL_Rect card = {app.width / 2 - kCardWidth / 2, app.height / 2 - height / 2, kCardWidth, height};

    SDL_BlendMode previous = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(app.renderer, &previous);
    SDL_SetRenderDrawBlendMode(app.renderer, SDL_BLENDMODE_BLEND);
    fill(app, {0, 0, app.width, app.height}, {0, 0, 0, 160});
    fill(app, {card.x - 3, card.y - 3, card.w + 6, card.h + 6}, {120, 150, 190, 255});
    fill(app, card, {16, 20, 30, 245});
    SDL_SetRenderDrawBlendMode(app.renderer, previous);
    SDL_SetRenderDrawColor(app.renderer, 0, 0, 0, 255);

    drawText(app, game.fontSmall, "Sterowanie", app.width / 2, card.y + 20, 1, 2);
    const KeyRow* rows = keyRows();
    for (int i = 0; i < keyRowCount(); ++i) {
        const int y = card.y + kHeadingHeight + kRowHeight * i;
        drawText(app, game.fontSmall, rows[i].keys, card.x + kMargin, y, 0, 1);
        drawText(app, game.fontSmall, rows[i].meaning, card.x + kMeaningColumn, y, 0, 1);
    }
}
