// What happens when the player closes the window: the progress on screen is kept first.
#include "app/close_request.h"

#include "game/campaign_saving.h"

void handleCloseRequest(AppContext& app) {
    storeGameOnClose();
    app.running = false;
}
