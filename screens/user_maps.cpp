// The user maps browser: the levels of "UserMaps" as cards, three to a page. The first level
// is the template offered as "Nowa mapa"; every other card shows a preview and, while the
// pointer rests on it or it has the focus, the actions edit, delete, play and copy. Left and
// Right take the focus from card to card, across pages. A user-map game stored when the
// player left it is resumed at once. A level the player has won carries a small gold tick.
#include "app/dispatcher.h"
#include "app/language.h"
#include "app/game_state.h"
#include "app/keys.h"
#include "app/screens.h"
#include "editor/editor_limits.h"
#include "maps/level_key.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "maps/player_files.h"
#include "maps/records.h"
#include "maps/save_game.h"
#include "maps/save_list.h"
#include "screens/map_preview.h"
#include "ui/draw.h"
#include "ui/draw_record.h"
#include "ui/focus.h"
#include "ui/message_line.h"
#include "ui/text.h"

#include <string>
#include <vector>

namespace {

const SDL_Color kWhite = {255, 255, 255, 255};
constexpr int kPreviewTile = 4;     // pixels per tile side in a preview

// Whether each level of the library has been won, by library index: worked out on entering
// the screen (a key reads the whole board, too much for every frame on a large level).
std::vector<uint8_t> solvedLevels;
// The slot whose card the focus opened, so that the focus can go on into its actions, which
// all cards share.
int32_t focusOpenedSlot = -1;

// The slot of the card that has the focus, or whose actions have it; -1 for none.
int32_t focusedCardSlot(const AppContext& app) {
    for (int32_t s = 0; s < 3; ++s) {
        if (app.focus.button == &game.userMapSlots[s]) return s;
    }
    for (const Button& action : game.userMapActions) {
        if (app.focus.button == &action) return focusOpenedSlot;
    }
    return -1;
}

// Left and Right on a card (or its actions) take the focus to the card beside it, turning the
// page past the first and the last card of a page.
void moveBetweenCards(const AppContext& app, int32_t slot) {
    if (slot < 0 || mapLibrary.count <= 0) return;
    takeArrowKeys(app, kSideArrows);
    // The arrows and the D-pad alike.
    const int32_t steps = countPressed(app, RightKey) - countPressed(app, LeftKey);
    if (steps == 0) return;
    const int32_t index = ((slot + 3 * game.userMapsPage + steps) % mapLibrary.count + mapLibrary.count) %
                          mapLibrary.count;
    game.userMapsPage = index / 3;
    moveFocusTo(app, game.userMapSlots[index % 3]);
}

// Deleted levels go into the deleted-maps directory, created when missing. A failed move
// leaves the disk as it was.
bool moveToDeleted(const std::string& filePath) {
    const std::string& directory = gameDirectories.deletedUserMaps;
    const bool created = !fileExists(directory);
    if (!ensureDirectory(directory)) return false;
    if (moveFile(filePath, joinPath(directory, lastPathComponent(filePath)))) return true;
    if (created) removeFile(directory);
    return false;
}

// Copies a level beside itself under a free "copy" name, so a copy never replaces a level.
bool copyBeside(const std::string& filePath) {
    const std::string target = freeCopyPath(filePath);
    return !target.empty() && copyFileToNew(filePath, target);
}

// Opens the editor on a level of the library, unless the level is larger than the editor can
// show: then the message line says so and the browser stays.
void openEditorOn(int32_t index) {
    const GameMap& map = mapLibrary.maps[static_cast<size_t>(index)];
    if (!fitsEditor(map)) {
        game.browserMessage = tooLargeForEditorText();
        game.browserMessageTimer = kMessageFrames;
        return;
    }
    game.gameMode = UserMap;
    switchScene(Editor);
    mapLibrary.currentIndex = index;
    game.activeSaveIndex = -1;
    game.fromEditor = true;
}

// The card of slot s shows a level: runs the four actions around it and reports through the
// process-wide state; the card itself is run by the caller.
void runCardActions(AppContext& app, int32_t index) {
    const GameMap& map = mapLibrary.maps[static_cast<size_t>(index)];
    Button* actions = game.userMapActions;
    actions[0].x = actions[2].x = game.slotCentreX - 48;
    actions[1].x = actions[3].x = game.slotCentreX + 48;

    if (actions[0].updateAndDraw(app)) openEditorOn(index);   // edit
    if (actions[1].updateAndDraw(app)) {   // delete
        if (moveToDeleted(map.filePath)) game.framesInScene = -1;
    }
    if (actions[2].updateAndDraw(app)) {   // play
        game.gameMode = UserMap;
        mapLibrary.currentIndex = index;
        switchScene(Game);
        game.activeSaveIndex = -1;
        game.fromEditor = false;
    }
    if (actions[3].updateAndDraw(app)) {   // copy
        if (copyBeside(map.filePath)) game.framesInScene = -1;
    }
}

// The preview's colours, by the tile letters that take them.
struct PreviewPaint {
    char letter1, letter2;
    SDL_Color colour;
};
constexpr PreviewPaint kPreviewPaints[4] = {
    {'#', 'W', {255, 255, 255, 255}},
    {'B', 'B', {0, 0, 255, 255}},
    {'P', 'P', {255, 255, 0, 255}},
    {'T', 'T', {255, 0, 0, 255}},
};

}  // namespace

bool previewColourOf(char letter, SDL_Color& colour) {
    for (const PreviewPaint& paint : kPreviewPaints) {
        if (letter != paint.letter1 && letter != paint.letter2) continue;
        colour = paint.colour;
        return true;
    }
    return false;
}

void drawMapPreview(SDL_Renderer* renderer, const GameMap& map, int centreX, int centreY) {
    // One filled square per tile, gathered by colour: the same pixels as one point per pixel
    // at a small part of the cost.
    std::vector<SDL_Rect> squares[4];
    const int left = centreX - 2 * map.width;
    const int top = centreY - 2 * map.height;
    for (int y = 0; y < map.height && static_cast<size_t>(y) < map.rows.size(); ++y) {
        const std::string& row = map.rows[static_cast<size_t>(y)];
        for (int x = 0; x < map.width && static_cast<size_t>(x) < row.size(); ++x) {
            const char letter = row[static_cast<size_t>(x)];
            for (int p = 0; p < 4; ++p) {
                if (letter != kPreviewPaints[p].letter1 && letter != kPreviewPaints[p].letter2) continue;
                squares[p].push_back({left + kPreviewTile * x, top + kPreviewTile * y, kPreviewTile, kPreviewTile});
            }
        }
    }
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    for (int p = 0; p < 4; ++p)
        drawFills(renderer, kPreviewPaints[p].colour, mode, squares[p].data(), static_cast<int>(squares[p].size()));
}

void userMapsScreenFrame(AppContext& app) {
    if (game.framesInScene == 0) {
        mapLibrary.currentIndex = -1;
        game.gameMode = UserMap;
        game.fromEditor = false;
        game.cornerButton.y = 48;
        loadMapLibrary(gameDirectories.userMaps);
        // An installed game gives the template back also when it went missing while the game
        // ran: "Nowa mapa" and the editor need it.
        if (gameDirectories.installed && (mapLibrary.maps.empty() || mapLibrary.maps[0].orderKey != 0) &&
            restoreUserMapsTemplate(gameDirectories).empty()) {
            loadMapLibrary(gameDirectories.userMaps);
        }
        loadSaveList();
        solvedLevels.assign(mapLibrary.maps.size(), 0);
        for (size_t i = 0; i < mapLibrary.maps.size(); ++i)
            solvedLevels[i] = isSolved(recordsStore, levelKey(mapLibrary.maps[i])) ? 1 : 0;

        // A user-map game stored on leaving is resumed once; the listing puts its slot last.
        // The file goes once the game has been entered, so a game that cannot be entered (its
        // level is gone) is not lost, and is not tried again in this run.
        if (!game.editorSaveRefused && saveList.count > 0 &&
            static_cast<size_t>(saveList.count) <= saveList.entries.size() &&
            saveList.entries[static_cast<size_t>(saveList.count - 1)].name == kEditorSaveName) {
            game.activeSaveIndex = saveList.count - 1;
            mapLibrary.currentIndex = saveList.entries[static_cast<size_t>(saveList.count - 1)].level;
            switchScene(Game);
        }
    }

    const int cx = windowFraction(app.width, 0.5f);
    const int cy = windowFraction(app.height, 0.7f);

    drawTextureCentred(app.renderer, game.logo, app.width / 2, app.height / 4, 2);
    drawTextureCentred(app.renderer, game.backOverlay, 48, 48, 1);

    game.userMapsLastPage = (mapLibrary.count - 1) / 3;
    const std::string label = trFormat("strona {1}/{2}", {std::to_string(game.userMapsPage + 1),
                                                          std::to_string(game.userMapsLastPage + 1)});
    drawPlainText(app, game.fontLarge, label, kWhite, cx, windowFraction(app.height, 0.9f), 1);

    // The calls go in reading order, which is the focus order: back, the previous page, the
    // cards (a card opened by the focus followed by its actions), the next page.
    // The focus starts on the first card.
    preferFocus(app, game.userMapSlots[0]);
    // Drawn over the back overlay.
    if (game.cornerButton.updateAndDraw(app) || wasPressed(app, EscapeKey)) switchScene(MainMenu);
    if (game.prevMapButton.updateAndDraw(app)) {
        game.userMapsPage -= 1;
        if (game.userMapsPage < 0) game.userMapsPage = game.userMapsLastPage;
    }
    const int32_t focusSlot = focusedCardSlot(app);
    moveBetweenCards(app, focusSlot);
    // A card opens for the focus while the ring shows, else for the pointer resting on it.
    focusOpenedSlot = app.focus.ringShown ? focusSlot : -1;

    for (int32_t s = 0; s < 3; ++s) {
        Button& card = game.userMapSlots[s];
        const int32_t index = s + 3 * game.userMapsPage;
        if (index < 0 || index >= mapLibrary.count) {
            card.state = Disabled;   // no disabled picture: the slot stays empty
            continue;
        }
        if (card.state == Disabled) card.state = Idle;
        game.slotCentreX = cx - 256 + 256 * s;

        if (index == 0) {
            drawTextureCentred(app.renderer, game.usermapsPlus, game.slotCentreX, cy, 2);
            drawPlainText(app, game.fontLarge, tr("Nowa mapa"), kWhite, game.slotCentreX, cy - 140, 1);
            // Over the caption.
            if (card.updateAndDraw(app)) openEditorOn(0);
            continue;
        }

        // The card's frame leaves its middle to the preview or the actions, drawn after it; a
        // click on the card itself does nothing.
        card.updateAndDraw(app);
        const bool pointerOn = card.state == Hover || card.state == Pressed;
        const bool open = focusOpenedSlot >= 0 ? s == focusOpenedSlot : pointerOn;
        if (open) {
            runCardActions(app, index);
            drawTextureCentred(app.renderer, game.usermapsOverlay, game.slotCentreX, cy, 2);
        } else {
            drawMapPreview(app.renderer, mapLibrary.maps[static_cast<size_t>(index)], game.slotCentreX, cy);
        }
        // The solved mark in the card's top right corner, inside its frame.
        if (static_cast<size_t>(index) < solvedLevels.size() && solvedLevels[static_cast<size_t>(index)])
            drawTextureCentred(app.renderer, game.solvedMark, game.slotCentreX + 96, cy - 132, 2);
    }
    if (game.nextMapButton.updateAndDraw(app)) {
        game.userMapsPage += 1;
        if (game.userMapsPage > game.userMapsLastPage) game.userMapsPage = 0;
    }

    countDownMessage(game.browserMessage, game.browserMessageTimer);
    drawMessageLine(app, game.browserMessage);
    // A message belongs to this visit: it is not shown again on coming back.
    if (game.currentScene != UserMaps) {
        game.browserMessage = " ";
        game.browserMessageTimer = 0;
    }
}
