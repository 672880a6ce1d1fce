// What happens when the player closes the window: the progress on screen is kept first.
#include "app/close_request.h"

#include "editor/leave_prompt.h"
#include "game/save_failure.h"

void handleCloseRequest(AppContext& app) {
    // The editor with unsaved edits keeps the window open and asks first.
    if (editorAsksBeforeClosing()) return;
    if (closeMayEnd()) app.running = false;
}
