// dispatchScene: the per-screen frame counter, the music switch and the call of the active
// screen's frame function, between the keys that act on every screen.
#include "app/dispatcher.h"

#include "app/audio.h"
#include "app/game_state.h"
#include "app/screens.h"
#include "app/shell_keys.h"
#include "ui/screen_message.h"

void dispatchScene(AppContext& app) {
    // previousScene catches up only on a screen's second frame, so during a first frame it
    // still names the screen that was left.
    const int32_t seen = game.framesInScene == 1 ? game.currentScene : game.previousScene;
    game.previousScene = seen;

    if (seen != game.currentScene) {
        game.framesInScene = 0;
        // A search belongs to the screen that asked for it.
        cancelSearch(game.searchWorker);
        if (seen == Game || seen == -1) {
            playMusic("music_menu");
        } else if (game.currentScene == Game) {
            playMusic("music_game");
        }
    }

    // The keys of every screen; under the key help card the screen gets no input.
    beginShellFrame(app);
    // No default: a screen without a case is a compile error; an unknown value draws nothing.
    switch (static_cast<SceneId>(game.currentScene)) {
        case MainMenu: mainMenuScreenFrame(app); break;
        case UserMaps: userMapsScreenFrame(app); break;
        case Game: runGameScreen(app); break;
        case Training: trainingScreenFrame(app); break;
        case Continue: continueScreenFrame(app); break;
        case Editor: editorScreenFrame(app); break;
        case DifficultyUp: difficultyUpScreenFrame(app); break;
    }
    drawScreenMessage(app);
    endShellFrame(app);

    game.framesInScene += 1;
}
