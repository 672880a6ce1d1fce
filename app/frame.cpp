// The frame loop: start-up, one frame (the events, mouse and size sampling, layout, the active
// screen, present) paced to 1/60 s, and shutdown.
#include "app/frame.h"

#include "app/assets.h"
#include "app/audio.h"
#include "app/close_request.h"
#include "app/dispatcher.h"
#include "app/frame_stats.h"
#include "app/game_state.h"
#include "app/language.h"
#include "app/layout.h"
#include "app/pacing.h"
#include "app/renderer_choice.h"
#include "app/shell_keys.h"
#include "app/video_driver.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "maps/records.h"
#include "maps/save_list.h"
#include "maps/settings.h"
#include "ui/draw_record.h"
#include "ui/screen_message.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

// How long the box about a missing font stays up when nobody answers it.
constexpr unsigned kFontBoxSeconds = 300;

// True when the font the game writes everything with opens. Nothing can be shown without it.
bool fontOpens() {
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    TTF_Font* font = TTF_OpenFont(fontPath().c_str(), 16);
    if (font == nullptr) return false;
    TTF_CloseFont(font);
    return true;
}

// Ends the game that cannot open its font: a line on stderr, status 1, at once. A player who
// started it from a desktop also gets a message box, from a process of its own that outlives
// the game: a box waits for its answer, and nobody may be there to give one (an X server
// without a window manager shows the box with nothing to click, and the game waited forever).
[[noreturn]] void endWithoutFont() {
    std::fprintf(stderr, "varkel: cannot open the font %s: %s\n", fontPath().c_str(), TTF_GetError());
    std::fflush(stderr);
    const std::string message = "Nie można otworzyć czcionki " + fontPath() +
                                ".\nCannot open the font " + fontPath() + ".";
    if (::fork() == 0) {
        // Its own session, away from the terminal and the pipes of whoever started the game;
        // after a while the whole session (SDL shows the box from a child of its own) ends.
        ::setsid();
        if (const int null = ::open("/dev/null", O_RDWR); null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        std::signal(SIGALRM, [](int) { ::kill(0, SIGKILL); });
        ::alarm(kFontBoxSeconds);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "varkel.", message.c_str(), nullptr);
        ::_exit(0);
    }
    std::_Exit(1);
}

}  // namespace

bool startUp(AppContext& app) {
    // Before anything else: no window, thread or connection to the display exists yet.
    if (!fontOpens()) endWithoutFont();
    // Forked first, while the process has no other thread; answered while the rest starts.
    RendererProbe probe = startRendererProbe();
    openAudioDevice();
    app.width = kStartWidth;
    app.height = kStartHeight;
    if (SDL_Init(SDL_INIT_EVERYTHING) != 0 || !ensureVisibleVideo()) {
        finishRendererProbe(probe);
        app.running = false;
        return false;
    }
    applyRendererChoice(probe);
    // Shown only once its renderer exists: an OpenGL renderer makes SDL destroy the first window
    // and create another, and a window shown meanwhile would flash up and vanish (and anything
    // that found it, a window manager or a test, would hold a window that is gone).
    // On a HiDPI desktop the window has more pixels than its size says: the interface scale
    // then fills them (sampleWindowSize).
    app.window = SDL_CreateWindow("varkel.", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kStartWidth, kStartHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    app.renderer = createChosenRenderer(app.window);
    if (app.window != nullptr) SDL_ShowWindow(app.window);
    if (app.window == nullptr || app.renderer == nullptr)
        std::fprintf(stderr, "varkel: cannot create the window or renderer: %s\n", SDL_GetError());
    app.running = true;

    if (app.window != nullptr) {
        SDL_SetWindowResizable(app.window, SDL_TRUE);
        SDL_SetWindowMinimumSize(app.window, kStartWidth, kStartHeight);
        // The icon surface is kept for the life of the process.
        const std::string iconPath = joinPath(gameDirectories.assets, "icon.png");
        SDL_Surface* icon = IMG_Load(iconPath.c_str());
        if (icon != nullptr) SDL_SetWindowIcon(app.window, icon);
        else std::fprintf(stderr, "varkel: missing picture %s\n", iconPath.c_str());
    }
    // The layout starts at the window's own size and scale.
    sampleWindowSize(app);
    app.resized = false;

    // The settings first: the language they keep decides which pictures with words load.
    loadPlayerSettings();
    setLanguage(chooseLanguage(settingWord(kLanguageSetting, ""), currentEnvironment()), gameDirectories.locale);
    // The font opened above; should it have gone since, the game ends the same way.
    if (!loadAssets(app)) endWithoutFont();
    applyKeptSettings(app);
    // scale=1 keeps the interface at 1x; the first frame samples the window with it.
    app.maxScale = settingNumber(kScaleSetting, 0);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The records of won levels; a damaged store is set aside and the player told where.
    const std::string recordsProblem = loadRecords(recordsStore, gameDirectories.records);
    if (!recordsProblem.empty()) {
        std::fprintf(stderr, "varkel: %s\n", recordsProblem.c_str());
        showScreenMessage(recordsProblem);
    }
    return true;
}

void pollEvents(AppContext& app) {
    collectEvents(app.input);
    if (app.input.quit) app.closeRequested = true;
    app.exposed = app.input.exposed;
}

void sampleMouse(AppContext& app) {
    const uint32_t buttons = SDL_GetMouseState(&app.mouseX, &app.mouseY);
    app.leftDown = (buttons & SDL_BUTTON_LMASK) != 0;
    app.rightDown = (buttons & SDL_BUTTON_RMASK) != 0;
    mouseToLayout(app);
}

void mouseToLayout(AppContext& app) {
    const SDL_Point mouse = layoutPoint(app, app.mouseX, app.mouseY);
    app.mouseX = mouse.x;
    app.mouseY = mouse.y;
    for (MousePress& press : app.input.mousePresses) {
        const SDL_Point at = layoutPoint(app, press.x, press.y);
        press.x = at.x;
        press.y = at.y;
    }
}

void sampleWindowSize(AppContext& app) {
    int pointW = app.pointWidth > 0 ? app.pointWidth : app.width;
    int pointH = app.pointHeight > 0 ? app.pointHeight : app.height;
    if (app.window != nullptr) SDL_GetWindowSize(app.window, &pointW, &pointH);
    int pixelW = pointW, pixelH = pointH;
    if (app.renderer == nullptr || SDL_GetRendererOutputSize(app.renderer, &pixelW, &pixelH) != 0 || pixelW <= 0 ||
        pixelH <= 0) {
        pixelW = pointW;
        pixelH = pointH;
    }
    const int32_t scale = interfaceScaleFor(pixelW, pixelH, app.maxScale);
    app.resized = pixelW != app.pixelWidth || pixelH != app.pixelHeight || pointW != app.pointWidth ||
                  pointH != app.pointHeight || scale != app.scale;
    app.pointWidth = pointW;
    app.pointHeight = pointH;
    app.pixelWidth = pixelW;
    app.pixelHeight = pixelH;
    app.scale = scale;
    app.width = pixelW / scale;
    app.height = pixelH / scale;
    setInterfaceScale(scale);
}

bool frameStep(AppContext& app) {
    // The screen runs in full every frame; only its drawing is held back until it is known
    // whether the window would show anything new.
    beginFrameDrawing();
    if (app.resized) applyLayout(app);
    dispatchScene(app);
    // Between frames the screens' state is whole: the close stores it as leaving would.
    if (app.closeRequested) {
        app.closeRequested = false;
        handleCloseRequest(app);
    }
    // An exposed or resized window may no longer show the last picture presented.
    const bool presented = finishFrameDrawing(app.renderer, app.resized || app.exposed);
    if (presented) presentFrame(app.renderer);
    // Libraries replaced during the frame were still readable until now.
    releaseRetiredMaps();
    releaseRetiredSaves();
    return presented;
}

void shutDown(AppContext& app) {
    if (app.renderer != nullptr) SDL_DestroyRenderer(app.renderer);
    if (app.window != nullptr) SDL_DestroyWindow(app.window);
    app.renderer = nullptr;
    app.window = nullptr;
    SDL_Quit();
}

int runMainLoop() {
    static AppContext app;
    if (startUp(app)) {
        FrameStats stats;
        startFrameStats(stats, app.renderer);
        FramePacer pacer;
        const uint64_t ticksPerSecond = SDL_GetPerformanceFrequency();
        startPacing(pacer, ticksPerSecond, SDL_GetPerformanceCounter());
        while (app.running) {
            pollEvents(app);
            app.frames += 1;
            sampleWindowSize(app);
            sampleMouse(app);
            const bool presented = frameStep(app);
            countFrame(stats, presented);
            sleepTicks(ticksUntilNextFrame(pacer, SDL_GetPerformanceCounter()), ticksPerSecond);
        }
    }
    shutDown(app);
    return 0;
}
