// Drawing the key help card from the key table: a dimmed screen, a dark card, the heading and
// the table's rows in two columns, each row its keys (and, while a gamepad is connected, its
// gamepad buttons beside them) over what they do. Two columns keep the card within the
// smallest window (1280 by 720). A row without keys of its own belongs to the line above it
// (2 and 4 to "1, 2, 4") and has no entry.
#include "ui/help_card.h"
#include "app/language.h"

#include "app/gamepad.h"
#include "app/game_state.h"
#include "app/keys.h"
#include "ui/draw_record.h"
#include "ui/text.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kCardWidth = 1200;
constexpr int kEntryHeight = 46;       // a row's keys line and meaning line, and the gap under them
constexpr int kMinEntryHeight = 38;    // the least: the two lines without a gap
constexpr int kMeaningBelow = 20;      // the meaning's line under the keys
constexpr int kHeadingHeight = 80;     // the heading and the space under it
constexpr int kLegendHeight = 28;      // "klawisze" and "pad" over the columns, with a gamepad
constexpr int kMargin = 32;
constexpr int kPadColumn = 250;        // where the gamepad buttons start, from a column's left edge
constexpr int kMeaningIndent = 12;

const SDL_Color kKeysColour = {255, 255, 255, 255};
const SDL_Color kPadColour = {255, 196, 40, 255};     // the focus ring's amber
const SDL_Color kMeaningColour = {176, 188, 208, 255};

}  // namespace

void drawHelpCard(const AppContext& app) {
    if (app.renderer == nullptr) return;
    const bool pad = gamepadConnected();
    // The rows the card names; the others are read under a row above them.
    const KeyRow* rows = keyRows();
    std::vector<const KeyRow*> shown;
    for (int i = 0; i < keyRowCount(); ++i) {
        if (rows[i].keys[0] != '\0') shown.push_back(&rows[i]);
    }
    const int rowCount = static_cast<int>(shown.size());
    const int perColumn = (rowCount + 1) / 2;
    const int legend = pad ? kLegendHeight : 0;
    const int width = std::min(kCardWidth, app.width - 16);
    // The entries share the window's height, down to the least that keeps their two lines apart.
    const int entryHeight = std::clamp((app.height - 16 - kHeadingHeight - legend - kMargin / 2) / std::max(perColumn, 1),
                                       kMinEntryHeight, kEntryHeight);
    const int height = kHeadingHeight + legend + entryHeight * perColumn + kMargin / 2;
    const SDL_Rect card = {app.width / 2 - width / 2, app.height / 2 - height / 2, width, height};
    const int columnWidth = (width - 3 * kMargin) / 2;

    drawFill(app.renderer, {0, 0, 0, 160}, SDL_BLENDMODE_BLEND, {0, 0, app.width, app.height});
    drawFill(app.renderer, {120, 150, 190, 255}, SDL_BLENDMODE_BLEND, {card.x - 3, card.y - 3, card.w + 6, card.h + 6});
    drawFill(app.renderer, {16, 20, 30, 245}, SDL_BLENDMODE_BLEND, card);

    drawText(app, game.fontSmall, tr("Sterowanie"), app.width / 2, card.y + 20, 1, 2);
    for (int column = 0; column < 2; ++column) {
        const int left = card.x + kMargin + column * (columnWidth + kMargin);
        if (pad) {
            drawPlainText(app, game.fontSmall, tr("klawisze"), kMeaningColour, left, card.y + kHeadingHeight - 8, 0);
            drawPlainText(app, game.fontSmall, "pad", kPadColour, left + kPadColumn, card.y + kHeadingHeight - 8, 0);
        }
        for (int i = column * perColumn; i < std::min(rowCount, (column + 1) * perColumn); ++i) {
            const KeyRow& row = *shown[static_cast<size_t>(i)];
            const int y = card.y + kHeadingHeight + legend + entryHeight * (i - column * perColumn);
            drawPlainText(app, game.fontSmall, tr(row.keys), kKeysColour, left, y, 0);
            if (pad && row.pad[0] != '\0')
                drawPlainText(app, game.fontSmall, tr(row.pad), kPadColour, left + kPadColumn, y, 0);
            drawPlainText(app, game.fontSmall, tr(row.meaning), kMeaningColour, left + kMeaningIndent, y + kMeaningBelow, 0);
        }
    }
}
