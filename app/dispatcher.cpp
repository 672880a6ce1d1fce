// dispatchScene: the per-screen frame counter, the music switch and the call of the active
// screen's frame function, between the keys that act on every screen.
#include "app/dispatcher.h"

#include "app/audio.h"
#include "app/game_state.h"
#include "app/screens.h"
#include "app/shell_keys.h"
#include "game/collection_play.h"
#include "ui/screen_message.h"

namespace {

// The screen whose frame function runs now; -1 between frames.
int32_t sceneRunning = -1;

}  // namespace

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
    sceneRunning = game.currentScene;
    // No default: a screen without a case is a compile error; an unknown value draws nothing.
    switch (static_cast<SceneId>(game.currentScene)) {
        case MainMenu: mainMenuScreenFrame(app); break;
        case UserMaps: userMapsScreenFrame(app); break;
        case Game: runGameScreen(app); break;
        case Training: trainingScreenFrame(app); break;
        case Continue: continueScreenFrame(app); break;
        case Editor: editorScreenFrame(app); break;
        case DifficultyUp: difficultyUpScreenFrame(app); break;
        case Collections: collectionsScreenFrame(app); break;
    }
    // A file dropped on the window is imported as a collection wherever it lands: from a menu
    // the collections screen shows it next, a level or the editor is not left.
    const bool playing = game.currentScene == Game || game.currentScene == Editor;
    importDroppedFiles(app, !playing);
    drawScreenMessage(app);
    endShellFrame(app);
    sceneRunning = -1;

    game.framesInScene += 1;
}

void switchScene(int32_t scene) {
    // The dispatcher tells a new screen by framesInScene being 0 after its increment, and
    // compares with previousScene, which it brings up to date only on a screen's second frame.
    // Both are set here as that frame would have set them, so a switch on a first frame is
    // seen like any other; on later frames previousScene already holds this screen. A second
    // switch in the same frame still leaves the screen that ran.
    game.previousScene = sceneRunning != -1 ? sceneRunning : game.currentScene;
    game.currentScene = scene;
    game.framesInScene = -1;
}
