// The collections screen: the list of collections (shipped first, then imported) with their
// authors, sizes and progress, and the level grid of the chosen one, fifteen previews a page,
// a solved level marked with its least moves and pushes. Enter or a click opens the selected
// collection, and on the grid plays the selected level; P and Shift+P replay a solved level's
// best solution by moves or by pushes;
// Esc and the corner button go back. Ctrl+V imports the clipboard's text as a collection.
// Previews are drawn once into textures and kept while they are shown.
#include "app/dispatcher.h"
#include "app/language.h"
#include "app/game_state.h"
#include "app/keys.h"
#include "app/screens.h"
#include "game/collection_play.h"
#include "maps/collections.h"
#include "maps/map_library.h"
#include "maps/records.h"
#include "screens/map_preview.h"
#include "ui/draw.h"
#include "ui/draw_record.h"
#include "ui/focus.h"
#include "ui/plural.h"
#include "ui/screen_message.h"
#include "ui/text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const SDL_Color kWhite = {255, 255, 255, 255};
const SDL_Color kGrey = {170, 180, 200, 255};
const SDL_Color kRowColour = {30, 38, 56, 255};
const SDL_Color kSelectedColour = {70, 90, 130, 255};
const SDL_Color kSolvedColour = {80, 200, 110, 255};
const SDL_Color kBarColour = {50, 60, 80, 255};

// The list: rows of 64 pixels under the title, eight a page.
constexpr int kListRows = 8;
constexpr int kRowHeight = 64;
constexpr int kRowWidth = 960;
constexpr int kListTop = 120;
// The grid: five columns of three rows.
constexpr int kGridColumns = 5;
constexpr int kGridRows = 3;
constexpr int kGridPage = kGridColumns * kGridRows;
constexpr int kCellWidth = 232;
constexpr int kCellHeight = 172;
constexpr int kPreviewWidth = 216;   // the box a preview is fitted into
constexpr int kPreviewHeight = 128;
constexpr int kGridTop = 112;
constexpr size_t kTitleLetters = 24;   // a longer title is cut with "…"

// A preview drawn into a texture once, kept while its page is shown.
struct KeptPreview {
    std::string path;
    int32_t level = 0;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};
std::vector<KeptPreview> keptPreviews;
constexpr size_t kMaxKeptPreviews = 3 * kGridPage;

// Draws a level's preview into a new texture: four pixels a square, fewer for large levels.
// The window's drawing is recorded during a frame; a texture of our own is drawn at once.
KeptPreview makePreview(SDL_Renderer* renderer, const std::string& path, int32_t level, const GameMap& map) {
    KeptPreview kept{path, level, nullptr, 0, 0};
    const int side = std::max(1, std::max(map.width, map.height));
    const int tile = std::clamp(512 / side, 1, 4);
    kept.width = std::max(1, map.width * tile);
    kept.height = std::max(1, map.height * tile);
    kept.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                     kept.width, kept.height);
    if (kept.texture == nullptr) return kept;
    SDL_Texture* before = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, kept.texture);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    for (int y = 0; y < map.height && static_cast<size_t>(y) < map.rows.size(); ++y) {
        const std::string& row = map.rows[static_cast<size_t>(y)];
        for (int x = 0; x < map.width && static_cast<size_t>(x) < row.size(); ++x) {
            SDL_Color colour;
            if (!previewColourOf(row[static_cast<size_t>(x)], colour)) continue;
            SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
            const SDL_Rect square = {x * tile, y * tile, tile, tile};
            SDL_RenderFillRect(renderer, &square);
        }
    }
    SDL_SetRenderTarget(renderer, before);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_SetTextureBlendMode(kept.texture, SDL_BLENDMODE_BLEND);
    return kept;
}

const KeptPreview& previewOf(SDL_Renderer* renderer, const Collection& collection, int32_t level) {
    for (const KeptPreview& kept : keptPreviews) {
        if (kept.level == level && kept.path == collection.path) return kept;
    }
    if (keptPreviews.size() >= kMaxKeptPreviews) {
        destroyTexture(keptPreviews.front().texture);
        keptPreviews.erase(keptPreviews.begin());
    }
    keptPreviews.push_back(makePreview(renderer, collection.path, level,
                                       collection.levels[static_cast<size_t>(level)]));
    return keptPreviews.back();
}

// The level of the stored game of the collection whose grid is shown, read once per visit.
std::string storedLevelPath;
int32_t storedLevel = -1;

int32_t storedLevelShown(const Collection& collection) {
    if (storedLevelPath != collection.path) {
        storedLevelPath = collection.path;
        storedLevel = storedCollectionLevel(collection);
    }
    return storedLevel;
}

void forgetPreviews() {
    for (const KeptPreview& kept : keptPreviews) destroyTexture(kept.texture);
    keptPreviews.clear();
}

// The text cut to `letters` letters (UTF-8), with "…" when cut.
std::string cutText(const std::string& text, size_t letters) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (count++ == letters) return text.substr(0, i) + "…";
    }
    return text;
}

// Moves a selection by the frame's keys: arrows by `across` sideways (0: not at all) and
// `down` up and down, PgUp and PgDn by a page; kept within 0..count-1.
int32_t movedSelection(const AppContext& app, int32_t selected, int32_t count, int across, int down, int page) {
    if (count <= 0) return 0;
    selected += across * (countPressed(app, RightKey) - countPressed(app, LeftKey));
    selected += down * (countPressed(app, DownKey) - countPressed(app, UpKey));
    selected += page * (countPressed(app, PageDownKey) - countPressed(app, PageUpKey));
    return std::clamp(selected, 0, count - 1);
}

// The index of the left press of this frame inside one of `count` boxes, -1 for none.
template <typename BoxOf>
int32_t pressedBox(const AppContext& app, int32_t count, BoxOf boxOf) {
    for (const MousePress& press : app.input.mousePresses) {
        if (press.button != SDL_BUTTON_LEFT) continue;
        for (int32_t i = 0; i < count; ++i) {
            const SDL_Rect box = boxOf(i);
            const SDL_Point point = {press.x, press.y};
            if (SDL_PointInRect(&point, &box)) return i;
        }
    }
    return -1;
}

// A solved level's best results: the least moves and the least pushes it was won with.
std::string bestResultText(const std::string& key) {
    const int32_t moves = bestMovesOf(recordsStore, key), pushes = bestPushesOf(recordsStore, key);
    if (moves < 0 || pushes < 0) return tr("rozwiązany");
    return fillIn("{1} · {2}", {fillIn(trPlural(moves, "{1} ruch", "{1} ruchy", "{1} ruchów"), {std::to_string(moves)}),
                                  fillIn(trPlural(pushes, "{1} pchnięcie", "{1} pchnięcia", "{1} pchnięć"), {std::to_string(pushes)})});
}

void drawPageLabel(const AppContext& app, int32_t page, int32_t pages) {
    const std::string label = trFormat("strona {1}/{2}", {std::to_string(page + 1), std::to_string(std::max(1, pages))});
    drawPlainText(app, game.fontLarge, label, kWhite, app.width / 2, app.height - 48, 1);
}

void openGrid(const Collection& collection) {
    if (!collection.problem.empty()) {
        showScreenMessage(collection.problem);
        return;
    }
    game.collectionGridOpen = true;
    game.collectionLevel = firstUnsolvedLevel(collection);
}

void runList(AppContext& app) {
    std::vector<Collection>& entries = collectionShelf.entries;
    const int32_t count = static_cast<int32_t>(entries.size());
    int32_t& selected = collectionShelf.selected;
    selected = movedSelection(app, selected, count, 0, 1, kListRows);

    const int cx = app.width / 2;
    drawText(app, game.fontSmall, tr("Kolekcje"), cx, 40, 1, 3);
    if (count == 0) {
        drawPlainText(app, game.fontLarge, tr("Brak kolekcji. Ctrl+V dodaje kolekcję ze schowka."), kGrey, cx, 300, 1);
        return;
    }
    const int32_t page = selected / kListRows;
    const int32_t first = page * kListRows;
    const int32_t shown = std::min(kListRows, count - first);
    const auto rowBox = [&](int32_t i) {
        return SDL_Rect{cx - kRowWidth / 2, kListTop + kRowHeight * i, kRowWidth, kRowHeight - 6};
    };
    const int32_t clicked = pressedBox(app, shown, rowBox);
    for (int32_t i = 0; i < shown; ++i) {
        const Collection& collection = entries[static_cast<size_t>(first + i)];
        const SDL_Rect box = rowBox(i);
        drawFill(app.renderer, first + i == selected ? kSelectedColour : kRowColour, SDL_BLENDMODE_NONE, box);
        drawPlainText(app, game.fontLarge, cutText(collection.name, 40), kWhite, box.x + 16, box.y + 4, 0);
        const std::string byline = collection.author.empty() ? (collection.shipped ? tr("w grze") : tr("dodana"))
                                                             : trFormat("autor: {1}", {collection.author});
        drawPlainText(app, game.fontSmall, cutText(byline, 60), kGrey, box.x + 16, box.y + 34, 0);
        if (!collection.problem.empty()) {
            drawPlainText(app, game.fontSmall, tr(collection.problem.c_str()), kGrey, box.x + 560, box.y + 20, 0);
            continue;
        }
        const int32_t levels = static_cast<int32_t>(collection.levels.size());
        const int32_t solved = collectionSolvedCount(collection);
        const std::string counts = trFormat("{1}, rozwiązane: {2}",
                                            {fillIn(trPlural(levels, "{1} poziom", "{1} poziomy", "{1} poziomów"),
                                                    {std::to_string(levels)}),
                                             std::to_string(solved)});
        drawPlainText(app, game.fontSmall, counts, kWhite, box.x + 560, box.y + 8, 0);
        const SDL_Rect bar = {box.x + 560, box.y + 34, 360, 12};
        drawFill(app.renderer, kBarColour, SDL_BLENDMODE_NONE, bar);
        const int filled = levels > 0 ? static_cast<int>(int64_t{bar.w} * solved / levels) : 0;
        if (filled > 0) drawFill(app.renderer, kSolvedColour, SDL_BLENDMODE_NONE, {bar.x, bar.y, filled, bar.h});
    }
    drawPageLabel(app, page, (count + kListRows - 1) / kListRows);
    drawPlainText(app, game.fontSmall, tr("Ctrl+V: dodaj kolekcję ze schowka; plik upuszczony na okno też ją doda"),
                  kGrey, cx, app.height - 84, 1);

    if (clicked >= 0) selected = first + clicked;
    if (clicked >= 0 || wasPressed(app, ConfirmKey)) openGrid(entries[static_cast<size_t>(selected)]);
}

void runGrid(AppContext& app, const Collection& collection) {
    const int32_t count = static_cast<int32_t>(collection.levels.size());
    int32_t& selected = game.collectionLevel;
    selected = movedSelection(app, selected, count, 1, kGridColumns, kGridPage);

    const int cx = app.width / 2;
    const int32_t solved = collectionSolvedCount(collection);
    drawPlainText(app, game.fontLarge, cutText(collection.name, 60), kWhite, cx, 28, 1);
    std::string byline = trFormat("rozwiązane: {1} z {2}", {std::to_string(solved), std::to_string(count)});
    if (!collection.author.empty()) byline = trFormat("autor: {1} · {2}", {cutText(collection.author, 50), byline});
    drawPlainText(app, game.fontSmall, byline, kGrey, cx, 64, 1);

    const int32_t page = selected / kGridPage;
    const int32_t first = page * kGridPage;
    const int32_t shown = std::min(kGridPage, count - first);
    const int left = cx - kGridColumns * kCellWidth / 2;
    const auto cellBox = [&](int32_t i) {
        return SDL_Rect{left + kCellWidth * (i % kGridColumns), kGridTop + kCellHeight * (i / kGridColumns),
                        kCellWidth - 8, kCellHeight - 8};
    };
    const int32_t clicked = pressedBox(app, shown, cellBox);
    const int32_t stored = storedLevelShown(collection);
    for (int32_t i = 0; i < shown; ++i) {
        const int32_t level = first + i;
        const SDL_Rect box = cellBox(i);
        drawFill(app.renderer, kRowColour, SDL_BLENDMODE_NONE, box);
        const KeptPreview& preview = previewOf(app.renderer, collection, level);
        if (preview.texture != nullptr) {
            // Fitted into the preview box, never magnified past two.
            const float fit = std::min({2.0f, static_cast<float>(kPreviewWidth) / preview.width,
                                        static_cast<float>(kPreviewHeight) / preview.height});
            const int w = std::max(1, static_cast<int>(preview.width * fit));
            const int h = std::max(1, static_cast<int>(preview.height * fit));
            drawCopy(app.renderer, preview.texture, nullptr,
                     {box.x + (box.w - w) / 2, box.y + 8 + (kPreviewHeight - h) / 2, w, h});
        }
        const GameMap& map = collection.levels[static_cast<size_t>(level)];
        std::string caption = std::to_string(level + 1) + ".";
        if (!map.name.empty()) caption += " " + cutText(map.name, kTitleLetters);
        drawPlainText(app, game.fontSmall, caption, kWhite, box.x + 8, box.y + box.h - 26, 0);
        if (collectionLevelSolved(collection, level)) {
            drawOutline(app.renderer, kSolvedColour, box, 3);
            drawFill(app.renderer, kSolvedColour, SDL_BLENDMODE_NONE, {box.x + box.w - 22, box.y + box.h - 22, 12, 12});
            drawPlainText(app, game.fontSmall, bestResultText(collection.keys[static_cast<size_t>(level)]),
                          kSolvedColour, box.x + 8, box.y + 4, 0);
        }
        if (level == stored) drawPlainText(app, game.fontSmall, tr("zapis"), kGrey, box.x + box.w - 56, box.y + 4, 0);
        if (level == selected) drawOutline(app.renderer, {255, 220, 80, 255}, box, 4);
    }
    drawPageLabel(app, page, (count + kGridPage - 1) / kGridPage);
    drawPlainText(app, game.fontSmall,
                  tr("Enter: graj; P: obejrzyj rozwiązanie z najmniejszą liczbą ruchów, Shift+P: pchnięć"),
                  kGrey, cx, app.height - 84, 1);

    if (clicked >= 0) selected = first + clicked;
    if (clicked >= 0 || wasPressed(app, ConfirmKey)) {
        playCollectionLevel(collectionShelf.selected, selected, selected == stored);
        return;
    }
    const bool byMoves = wasPressed(app, ReplayMovesKey), byPushes = wasPressed(app, ReplayPushesKey);
    if (!byMoves && !byPushes) return;
    if (!collectionLevelSolved(collection, selected)) {
        showScreenMessage(tr("Ten poziom nie jest jeszcze rozwiązany."));
        return;
    }
    // The level is entered afresh (never its stored game) and its best solution replayed.
    playCollectionLevel(collectionShelf.selected, selected, false);
    game.replayOnEntry = byPushes ? ReplayOnEntry::ByPushes : ReplayOnEntry::ByMoves;
}

}  // namespace

void collectionsScreenFrame(AppContext& app) {
    if (game.framesInScene == 0) {
        game.cornerButton.y = 48;
        forgetPreviews();
        storedLevelPath.clear();
        refreshCollectionShelf();
        // Back from a level: the grid of the collection played, at the level played.
        const int32_t played = findCollection(game.playedCollection);
        if (game.previousScene == Game && game.gameMode == CollectionGame && played >= 0) {
            collectionShelf.selected = played;
            game.collectionGridOpen = true;
            game.collectionLevel = std::clamp<int32_t>(mapLibrary.currentIndex, 0, std::max<int32_t>(0,
                static_cast<int32_t>(collectionShelf.entries[static_cast<size_t>(played)].levels.size()) - 1));
        }
    }
    if (wasPressed(app, PasteKey)) {
        importClipboard();
        game.collectionGridOpen = false;
    }

    const int32_t selected = collectionShelf.selected;
    const bool gridShown = game.collectionGridOpen && selected >= 0 &&
                           static_cast<size_t>(selected) < collectionShelf.entries.size() &&
                           !collectionShelf.entries[static_cast<size_t>(selected)].levels.empty();
    if (gridShown) runGrid(app, collectionShelf.entries[static_cast<size_t>(selected)]);
    else runList(app);

    drawTextureCentred(app.renderer, game.backOverlay, 48, 48, 1);
    // The selection is this screen's focus: the arrows and the D-pad move it and Enter, Space
    // or A take it, so the back button stays out of the focus order (Esc and B go back).
    takeArrowKeys(app, kSideArrows | kUpDownArrows);
    bool back = false;
    {
        const NoFocusHere noFocus(app);
        back = game.cornerButton.updateAndDraw(app);
    }
    if (back || wasPressed(app, EscapeKey)) {
        if (gridShown) {
            game.collectionGridOpen = false;
        } else {
            switchScene(MainMenu);
        }
    }
    if (game.currentScene != Collections) forgetPreviews();
}
