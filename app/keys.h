// Keys as data: one table of every key press and gamepad button the game acts on, with the
// Polish words the key help card shows for it. Screens ask what a frame's presses mean through
// this table only, so the card and the game can never disagree. Held keys and directions
// (walking), the editor's cursor keys and the mouse are listed too, for the card; they are read
// elsewhere as state.
#pragma once

#include "app/app_context.h"

#include <cstdint>

enum KeyAction : int32_t {
    NoKeyAction = 0,
    UndoKey,         // in a level in play
    RedoKey,         // in a level in play
    RestartKey,      // in a level in play, pressed twice within two seconds
    ZoomInKey,       // in a level
    ZoomOutKey,      // in a level
    EscapeKey,       // pause and resume in a level; the back button of the browsing screens
    ConfirmKey,      // presses the focused button (ui/focus.h; cards showing "Dalej" focus it);
                     // in a replay: pause and go on
    MuteKey,         // every screen
    FullscreenKey,   // every screen
    HelpKey,         // every screen: the key help card
    HintKey,         // in a level of training or a user map: ask for a hint, or play it
    DeadlockKey,     // in a level outside the campaign: show or hide dead squares and lost positions
    CheckKey,        // in the editor: can the level as drawn be solved
    ReplayMovesKey,  // on the won card and the collection grid: replay the best solution by moves
    ReplayPushesKey, // the same by pushes
    ReplaySpeed1Key, // in a replay: normal speed
    ReplaySpeed2Key, // in a replay: twice as fast
    ReplaySpeed4Key, // in a replay: four times as fast
    CopySolutionKey, // in a level: copy the best solution to the clipboard
    PasteKey,        // in a level: replay the clipboard's solution; on the collections screen:
                     // import the clipboard's text
    CopyLevelKey,    // in a level: the level at its start to the clipboard
    PageUpKey,       // on the collections screen and its level grid
    PageDownKey,
    // The arrows and the D-pad as presses: the focus outside a level in play (ui/focus.h), the
    // selection of the collections screen and its grid, a step back and on in a replay. A level
    // walks while they are held, read as state.
    UpKey,
    DownKey,
    LeftKey,
    RightKey,
    FocusNextKey,    // Tab: the focus to the next button in reading order
    FocusPreviousKey,
};

// Where a gamepad button means its row's action: B takes back a step in a level in play and
// goes back everywhere else.
enum PadUse : uint8_t { PadAnywhere, PadInPlay, PadOutsidePlay };
struct PadChord {
    int8_t button = SDL_CONTROLLER_BUTTON_INVALID;   // SDL_GameControllerButton
    PadUse use = PadAnywhere;
};

// A key with the modifier it needs: KMOD_NONE takes the key without Ctrl and Alt (Shift is
// allowed, so "+" typed as Shift and "=" counts); KMOD_CTRL or KMOD_ALT need that modifier;
// KMOD_SHIFT added to any of them needs Shift too. A chord that needs Shift comes before the
// same key without it in the table, since the first row that takes a press wins.
struct KeyChord {
    SDL_Keycode key = SDLK_UNKNOWN;
    uint16_t mod = KMOD_NONE;
};

// One line of the key help card.
struct KeyRow {
    KeyAction action = NoKeyAction;   // NoKeyAction: a held key or the mouse, read as state
    const char* keys = "";            // how the card names the keys
    const char* meaning = "";         // what they do, in Polish (the card translates both)
    KeyChord chords[4] = {};          // the presses that trigger the action
    bool repeats = false;             // the system's auto-repeat of a held key acts again
    const char* pad = "";             // how the card names the gamepad buttons ("" none)
    PadChord pads[2] = {};            // the gamepad buttons that trigger the action
};

// The table, in the card's order.
const KeyRow* keyRows();
int keyRowCount();

// The action of one press; NoKeyAction when the table has none for it.
KeyAction actionOf(const KeyPress& press);
// The action of a gamepad button, in a level in play or elsewhere.
KeyAction padActionOf(uint8_t button, bool inPlay);
// How many presses of this frame trigger the action (two presses in one frame count twice),
// gamepad buttons included as they act outside a level in play.
int countPressed(const AppContext& app, KeyAction action);
bool wasPressed(const AppContext& app, KeyAction action);
