// What happens when the player closes the window: the progress on screen is kept first.
#include "app/close_request.h"

#include "game/save_failure.h"

void handleCloseRequest(AppContext& app) {
    if (closeMayEnd()) app.running = false;
}
