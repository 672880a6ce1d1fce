// Leaving the editor never drops unsaved edits silently: the level as the editor last opened
// or saved it is kept, and leaving (the corner button, or closing the window) while the level
// differs from it asks "Zapisać zmiany?" with "Zapisz", "Nie zapisuj" and "Anuluj".
#pragma once

#include "app/app_context.h"
#include "maps/game_map.h"

#include <cstdint>
#include <string>
#include <vector>

// What a save from the editor writes of a level, as it was last opened or saved.
struct SavedLevel {
    bool editing = false;   // the editor has set itself up on the level and not left it since
    int32_t width = 0;
    int32_t height = 0;
    int32_t difficultyLevel = 0;
    std::vector<std::string> rows;
};

// Why the card is shown: what happens once the player has chosen to save or not.
enum LeavePrompt : int32_t { NoLeavePrompt = 0, LeavingForBrowser = 1, ClosingWindow = 2 };

enum LeaveChoice : int32_t { NoLeaveChoice = 0, SaveAndLeave, LeaveWithoutSaving, StayInEditor };

// Remembers the level as opened or just saved.
void rememberSavedLevel(const GameMap& map);
// The level differs from the one remembered in its letters, size or difficulty level.
bool hasUnsavedEdits(const GameMap& map);

// Runs the card: draws it over the editor and returns the player's choice in this frame.
// Enter stands for "Zapisz" and Esc for "Anuluj".
LeaveChoice runLeavePrompt(const AppContext& app);

// The window was asked to close. True when the editor keeps it open to ask first, because
// its level has unsaved edits; false when the game may end (nothing to lose, or the card is
// already shown: a second close ends without saving).
bool editorAsksBeforeClosing();
