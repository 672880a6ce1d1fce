// The editor's "Zapisać zmiany?" card and what it compares to know that it must be shown.
#include "editor/leave_prompt.h"

#include "app/game_state.h"
#include "app/keys.h"
#include "maps/map_library.h"
#include "ui/focus.h"
#include "ui/prompt_card.h"

// Copies the same four things that hasUnsavedEdits compares, so a field added to one belongs in
// the other too, or a change to it would be lost without a question.
void rememberSavedLevel(const GameMap& map) {
    SavedLevel& saved = game.editorSavedLevel;
    saved.editing = true;
    saved.width = map.width;
    saved.height = map.height;
    saved.difficultyLevel = map.difficultyLevel;
    saved.rows = map.rows;
}

bool hasUnsavedEdits(const GameMap& map) {
    const SavedLevel& saved = game.editorSavedLevel;
    return map.width != saved.width || map.height != saved.height ||
           map.difficultyLevel != saved.difficultyLevel || map.rows != saved.rows;
}

LeaveChoice runLeavePrompt(const AppContext& app) {
    Button* const choices[] = {&game.finishedButtons[0], &game.finishedButtons[1], &game.finishedButtons[2]};
    // Matched to choices by index, so both arrays must keep the same order: chosen == 1 gives
    // LeaveWithoutSaving.
    const LeaveChoice byButton[] = {SaveAndLeave, LeaveWithoutSaving, StayInEditor};
    // "Zapisz" has the focus first, so Enter saves.
    preferFocus(app, game.finishedButtons[0]);
    const int chosen = runPromptCard(app, game.editorExitSave, choices, 3);
    LeaveChoice choice = NoLeaveChoice;
    if (chosen != -1) choice = byButton[chosen];
    else if (wasPressed(app, EscapeKey)) choice = StayInEditor;
    if (choice != NoLeaveChoice) endPromptCard(app, choices, 3);
    return choice;
}

bool editorAsksBeforeClosing() {
    // Until the editor's first frame has remembered the level, editing is false and the saved copy
    // may belong to an earlier level, so it is not compared.
    if (game.currentScene != Editor || !game.editorSavedLevel.editing) return false;
    if (game.editorLeavePrompt != NoLeavePrompt) return false;
    const GameMap* map = currentMap();
    if (map == nullptr || !hasUnsavedEdits(*map)) return false;
    // Setting the reason makes the editor draw the card from its next frame, and makes a second
    // call return false above.
    game.editorLeavePrompt = ClosingWindow;
    return true;
}
