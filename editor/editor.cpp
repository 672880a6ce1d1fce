// The map editor: a palette of tile kinds down the right edge, a panel of save, size and
// difficulty-level buttons at the top left, the level in the middle, painted with the left
// mouse button, and a status line at the bottom left for tooltips and messages. Leaving with
// unsaved edits asks "Zapisać zmiany?" first.
#include "app/dispatcher.h"
#include "app/language.h"
#include "app/game_state.h"
#include "app/keys.h"
#include "app/screens.h"
#include "editor/editor_limits.h"
#include "editor/editor_saving.h"
#include "editor/leave_prompt.h"
#include "editor/level_check.h"
#include "game/map_drawing.h"
#include "maps/map_library.h"
#include "ui/draw.h"
#include "ui/focus.h"
#include "ui/message_line.h"
#include "ui/text.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWaterTile = 4;          // index of "W" in tileLetters
constexpr int kPaletteTiles = 8;       // tile button 8 has no kind and is never run

constexpr SDL_Color kWhite = {255, 255, 255, 255};

enum ActionButton {
    SaveButton, SaveAsNewButton, SaveAndPlayButton,
    NarrowerButton, WiderButton, ShorterButton, TallerButton,
    PreviousLevelButton, NextLevelButton,
};

// The water picture already spans a 2 x 2 block of cells, so it is shown at its own size.
int tileScale(int kind) { return kind == kWaterTile ? 1 : 2; }

// Division rounding toward minus infinity, for a divisor above 0.
int floorDiv(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

void showMessage(const std::string& text) {
    game.editorMessage = text;
    game.editorMessageTimer = kMessageFrames;
}

void showSaveResult(MapValidation result) {
    switch (result) {
        case NoSave: return;
        case MapWritten:
            showMessage(N_("Zapisano"));
            if (const GameMap* map = currentMap()) rememberSavedLevel(*map);
            // A level saved as new is no longer the template, so it may be saved over now.
            game.editorActionButtons[SaveButton].state = Idle;
            game.editorActionButtons[SaveAndPlayButton].state = Idle;
            return;
        case MapWriteFailed: showMessage(N_("Nie udało się zapisać mapy!")); return;
        case NoStart: showMessage(N_("Nie znaleziono miejsca startu!")); return;
        case ManyStarts: showMessage(N_("Znaleziono wiecej niz jedno miejsce startu!")); return;
        case MoreTargetsThanBoxes:
            showMessage(N_("Liczba pozycji docelowych przewyzsza liczbe skrzyn!"));
            return;
        case NoTargets: showMessage(N_("Nie znaleziono zadnych skrzyn!")); return;
    }
}

void startCheck(const GameMap& map) {
    const MapValidation valid = startLevelCheck(game.levelCheck, game.searchWorker, map);
    if (valid == MapWritten) showMessage(kCheckingMessage);
    else showSaveResult(valid);
}

// The tooltip of the hovered button: the tile buttons have run in this frame, the others
// still hold their state from the previous frame. A disabled button is never hovered.
int chooseTooltip() {
    if (game.cornerButton.state == Hover) return 1;
    for (int k = 0; k < 9; ++k)
        if (game.editorActionButtons[k].state == Hover) return k + 2;
    for (int k = 0; k < kPaletteTiles; ++k)
        if (game.editorTileButtons[k].state == Hover) return k + 11;
    return 0;
}

// New rows of the map's present size: old letters where they fit, void everywhere else, so
// growing adds void on the right and at the bottom and shrinking cuts there.
void resizeRows(GameMap& map) {
    std::vector<std::string> rows(static_cast<size_t>(map.height), std::string(static_cast<size_t>(map.width), '.'));
    const size_t keptRows = std::min(rows.size(), map.rows.size());
    for (size_t r = 0; r < keptRows; ++r) {
        const size_t keptColumns = std::min(rows[r].size(), map.rows[r].size());
        rows[r].replace(0, keptColumns, map.rows[r], 0, keptColumns);
    }
    map.rows = std::move(rows);
}

void leaveForBrowser() { switchScene(UserMaps); }

// A resize past the limits is refused with its message and the side keeps its old length.
// Only a resize the player asked for is checked, so a level opened below the smallest size
// stays as it is until the player grows it.
void refuseResizePastLimits(int32_t& side, int32_t oldSide, int32_t minSide, int32_t maxSide,
                            const char* tooLong, const char* tooShort) {
    if (side == oldSide) return;
    if (side > maxSide) {
        side = oldSide;
        showMessage(tooLong);
    } else if (side < minSide) {
        side = oldSide;
        showMessage(tooShort);
    }
}

void paintCell(GameMap& map, int column, int row) {
    const size_t r = static_cast<size_t>(row);
    const size_t c = static_cast<size_t>(column);
    if (r < map.rows.size() && c < map.rows[r].size())
        map.rows[r][c] = game.tileLetters[static_cast<size_t>(game.editorTileIndex)];
}

// Keeps the cursor on the level (which a resize may have made smaller).
void clampCursor(const GameMap& map) {
    game.editorCursorX = std::clamp(game.editorCursorX, 0, std::max(0, map.width - 1));
    game.editorCursorY = std::clamp(game.editorCursorY, 0, std::max(0, map.height - 1));
}

void moveCursor(const GameMap& map, int dx, int dy) {
    game.editorCursorX += dx;
    game.editorCursorY += dy;
    clampCursor(map);
}

// The keyboard's way of painting: the arrows (and the D-pad) move a square cursor over the
// level, Space (or the gamepad's X) paints under it, 1 to 8 pick the palette's tiles in order.
// Tab still walks the panel's buttons and Enter presses the focused one. In press order, so
// that Space held while an arrow repeats paints a trail.
void runCursorKeys(const AppContext& app, GameMap& map) {
    if (app.focus.inert > 0) return;   // under the leave prompt, whose buttons take Space
    takeArrowKeys(app, kSideArrows | kUpDownArrows);
    takeSpaceKey(app);
    clampCursor(map);
    for (const KeyPress& press : app.input.keyPresses) {
        if ((press.mod & (KMOD_CTRL | KMOD_ALT)) != 0) continue;
        if (press.key == SDLK_UP) moveCursor(map, 0, -1);
        if (press.key == SDLK_DOWN) moveCursor(map, 0, 1);
        if (press.key == SDLK_LEFT) moveCursor(map, -1, 0);
        if (press.key == SDLK_RIGHT) moveCursor(map, 1, 0);
        if (press.key == SDLK_SPACE) paintCell(map, game.editorCursorX, game.editorCursorY);
        if (press.key >= SDLK_1 && press.key < SDLK_1 + kPaletteTiles) game.editorTileIndex = press.key - SDLK_1;
        if (press.key >= SDLK_KP_1 && press.key < SDLK_KP_1 + kPaletteTiles) game.editorTileIndex = press.key - SDLK_KP_1;
    }
    for (const uint8_t button : app.input.padPresses) {
        if (button == SDL_CONTROLLER_BUTTON_DPAD_UP) moveCursor(map, 0, -1);
        if (button == SDL_CONTROLLER_BUTTON_DPAD_DOWN) moveCursor(map, 0, 1);
        if (button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) moveCursor(map, -1, 0);
        if (button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) moveCursor(map, 1, 0);
        if (button == SDL_CONTROLLER_BUTTON_X) paintCell(map, game.editorCursorX, game.editorCursorY);
    }
}

// The editor as the player works in it: the level, the panel with its effects, the status
// line and the painting of the cell under the mouse or the cursor.
void runPanelAndLevel(AppContext& app, GameMap& level) {
    const int W = app.width;
    const int H = app.height;
    GameMap* map = &level;
    runCursorKeys(app, level);

    drawTiles(app, true);

    // Palette: each kind's picture under its button, then the kind being painted.
    for (int i = 0; i < kPaletteTiles; ++i) {
        drawTextureCentred(app.renderer, game.tileTextures[i], W - 32, 192 + 64 * i, tileScale(i));
        if (game.editorTileButtons[i].updateAndDraw(app)) game.editorTileIndex = i;
    }
    drawTextureCentred(app.renderer, game.tileTextures[game.editorTileIndex], W - 32, 64,
                       tileScale(game.editorTileIndex));

    // The panel's icons; the buttons are drawn over it.
    drawTextureCentred(app.renderer, game.editorOverlay, 160, 120, 1);

    const int tooltip = chooseTooltip();
    const int32_t oldWidth = map->width;
    const int32_t oldHeight = map->height;

    // The three saves; a save may replace the record with the level read back from its file.
    MapValidation saved = NoSave;
    if (game.editorActionButtons[SaveButton].updateAndDraw(app)) saved = saveMap();
    if (game.editorActionButtons[SaveAsNewButton].updateAndDraw(app)) saved = saveMapAsNew();
    if (game.editorActionButtons[SaveAndPlayButton].updateAndDraw(app)) saved = saveMapAndPlay();
    showSaveResult(saved);

    if (game.editorActionButtons[NarrowerButton].updateAndDraw(app)) map->width -= 1;
    if (game.editorActionButtons[WiderButton].updateAndDraw(app)) map->width += 1;
    if (game.editorActionButtons[ShorterButton].updateAndDraw(app)) map->height -= 1;
    if (game.editorActionButtons[TallerButton].updateAndDraw(app)) map->height += 1;
    if (game.editorActionButtons[PreviousLevelButton].updateAndDraw(app)) map->difficultyLevel -= 1;
    if (game.editorActionButtons[NextLevelButton].updateAndDraw(app)) map->difficultyLevel += 1;

    if (game.cornerButton.updateAndDraw(app)) {
        if (hasUnsavedEdits(*map)) game.editorLeavePrompt = LeavingForBrowser;
        else leaveForBrowser();
    }
    // The solvability check, below the panel where it covers nothing.
    if (game.editorCheckButton.updateAndDraw(app) || wasPressed(app, CheckKey)) startCheck(*map);
    drawTextureCentred(app.renderer, game.checkOverlay, 48, 264, 1);

    refuseResizePastLimits(map->height, oldHeight, kEditorMinHeight, kEditorMaxHeight,
                           N_("Maksymalny rozmiar mapy w osi Y to 20!"), N_("Minimalny rozmiar mapy w osi Y to 3!"));
    refuseResizePastLimits(map->width, oldWidth, kEditorMinWidth, kEditorMaxWidth,
                           N_("Maksymalny rozmiar mapy w osi X to 30!"), N_("Minimalny rozmiar mapy w osi X to 3!"));
    // The difficulty level wraps around without a message.
    if (map->difficultyLevel < 1) map->difficultyLevel = 3;
    if (map->difficultyLevel > 3) map->difficultyLevel = 1;

    // Start, boxes and targets are derived again when the level is saved and read back.
    if (map->width != oldWidth || map->height != oldHeight) resizeRows(*map);

    if (const std::optional<std::string> answer = updateLevelCheck(game.levelCheck, game.searchWorker, *map))
        showMessage(*answer);
    // "Sprawdzam..." stays until the answer, and goes with a check that an edit cancelled.
    if (game.editorMessage == kCheckingMessage) {
        if (game.levelCheck.running) game.editorMessageTimer = kMessageFrames;
        else game.editorMessageTimer = 0;
    }

    countDownMessage(game.editorMessage, game.editorMessageTimer);

    const std::string& tooltipText = game.editorCheckButton.state == Hover
                                         ? kCheckTooltip
                                         : game.editorTooltips[static_cast<size_t>(tooltip)];
    drawPlainText(app, game.fontLarge, tr(tooltipText.c_str()), kWhite, 32, H - 32, 0);
    drawMessageLine(app, game.editorMessage);
    drawPlainText(app, game.fontLarge, std::to_string(map->width), kWhite, 96, 88, 1);
    drawPlainText(app, game.fontLarge, std::to_string(map->height), kWhite, 96, 136, 1);
    drawPlainText(app, game.fontLarge, std::to_string(map->difficultyLevel), kWhite, 96, 184, 1);

    // The cursor's cell, ringed as a focused button is while the keys are in use; the level's
    // top-left corner is its centre minus half its size.
    const int left = W / 2 - 16 * map->width;
    const int top = H / 2 - 16 * map->height;
    if (app.focus.ringShown && app.focus.inert == 0) {
        clampCursor(*map);
        drawFocusRing(app, {left + kTileSize * game.editorCursorX, top + kTileSize * game.editorCursorY,
                            kTileSize, kTileSize});
    }

    // The cell under the mouse.
    const int column = floorDiv(app.mouseX - left, kTileSize);
    const int row = floorDiv(app.mouseY - top, kTileSize);
    if (column < 0 || column >= map->width || row < 0 || row >= map->height) return;

    drawTextureCentred(app.renderer, game.tileOverlay, left + kTileSize * column + 16,
                       top + kTileSize * row + 16, 1);

    // Painting follows the held button, so a drag paints a trail; a press on a panel button
    // over the level paints the cell beneath it too.
    if (app.leftDown) paintCell(*map, column, row);
}

// The player's answer to "Zapisać zmiany?".
void answerLeavePrompt(AppContext& app, LeaveChoice choice) {
    if (choice == NoLeaveChoice) return;
    const int32_t reason = game.editorLeavePrompt;
    game.editorLeavePrompt = NoLeavePrompt;
    if (choice == StayInEditor) return;
    if (choice == SaveAndLeave) {
        // What the save button does, checks and all; the template, which only "Zapisz jako
        // nowa mapa" may store, is stored as a new level.
        const GameMap* map = currentMap();
        const MapValidation result = map != nullptr && map->orderKey == 0 ? saveMapAsNew() : saveMap();
        showSaveResult(result);
        if (result != MapWritten) return;   // the message says why; the editor stays open
    }
    if (reason == ClosingWindow) app.running = false;
    else leaveForBrowser();
}

void runEditorFrame(AppContext& app) {
    GameMap* map = currentMap();
    // No level to edit, or one the editor cannot show whole (the browser refuses to open it;
    // this keeps any other way in from cutting it).
    if (map == nullptr) {
        leaveForBrowser();
        return;
    }
    if (!fitsEditor(*map)) {
        game.browserMessage = tooLargeForEditorText();
        game.browserMessageTimer = kMessageFrames;
        leaveForBrowser();
        return;
    }

    if (game.framesInScene == 0) {
        game.editorTileIndex = 0;
        game.editorCursorX = 0;
        game.editorCursorY = 0;
        game.activeMap = map;
        map->resetToStart();
        game.cornerButton.y = 48;
        game.fromEditor = true;
        // The template can only be stored as a new level.
        const int32_t saveState = map->orderKey == 0 ? Disabled : Idle;
        game.editorActionButtons[SaveButton].state = saveState;
        game.editorActionButtons[SaveAndPlayButton].state = saveState;
        game.editorMessage = " ";
        game.editorMessageTimer = 0;
        cancelLevelCheck(game.levelCheck, game.searchWorker);
        rememberSavedLevel(*map);
        game.editorLeavePrompt = NoLeavePrompt;
    }

    if (game.editorLeavePrompt == NoLeavePrompt) {
        runPanelAndLevel(app, *map);
        return;
    }
    // Under the card the editor is drawn as it stands and takes no input: the mouse is off the
    // window and the frame's presses are kept for the card.
    FrameInput presses;
    std::swap(presses, app.input);
    const int32_t mouseX = app.mouseX, mouseY = app.mouseY;
    const bool leftDown = app.leftDown;
    app.mouseX = -1;
    app.mouseY = -1;
    app.leftDown = false;
    {
        const NoFocusHere underTheCard(app);
        runPanelAndLevel(app, *map);
    }
    std::swap(presses, app.input);
    app.mouseX = mouseX;
    app.mouseY = mouseY;
    app.leftDown = leftDown;
    answerLeavePrompt(app, runLeavePrompt(app));
}

}  // namespace

void editorScreenFrame(AppContext& app) {
    runEditorFrame(app);
    // Once left, for the browser or the game, the card and the remembered level are done with.
    if (game.currentScene != Editor) {
        game.editorSavedLevel.editing = false;
        game.editorLeavePrompt = NoLeavePrompt;
    }
}
