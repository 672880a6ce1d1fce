// Headless harness: the game's own start-up and frame step with dummy drivers and scripted
// input, plus pixel read-back and screenshots.
#include "tests/harness.h"

#include "app/audio.h"
#include "app/frame.h"
#include "app/input.h"
#include "maps/paths.h"

#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace harness {

namespace {
AppContext context;
int scriptedMouseX = 0;
int scriptedMouseY = 0;
bool scriptedLeftDown = false;
int presentedCount = 0;
}  // namespace

std::string sourceDir() { return VARKEL_SOURCE_DIR; }

std::string enterTempWorkDir(bool copyProjectLevels) {
    std::string pattern = (fs::temp_directory_path() / "varkel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    const fs::path dir = pattern;
    const fs::path source = sourceDir();
    fs::create_directory_symlink(source / "Assets", dir / "Assets");
    if (copyProjectLevels) {
        fs::copy(source / "Maps", dir / "Maps", fs::copy_options::recursive);
        fs::copy(source / "UserMaps", dir / "UserMaps", fs::copy_options::recursive);
        fs::copy(source / "Collections", dir / "Collections", fs::copy_options::recursive);
    } else {
        fs::create_directory(dir / "Maps");
        fs::create_directory(dir / "UserMaps");
    }
    fs::create_directory(dir / "Saves");
    fs::current_path(dir);
    return dir.string();
}

AppContext& start() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The dummy video driver gives no window the keyboard focus, and SDL then drops gamepad
    // events as it does for a game in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    useScriptedKeys(true);
    clearScriptedKeys();
    audioLogKept = true;   // the tests read what the game asked to play
    gameDirectories.locale = VARKEL_LOCALE_DIR;   // the catalogues of this build
    if (!startUp(context)) throw std::runtime_error("SDL could not start");
    return context;
}

void runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        // The scripted presses wait in SDL's own queue and are taken by the main loop's code.
        pollEvents(context);
        context.frames += 1;
        sampleWindowSize(context);
        // The scripted mouse is in window coordinates, as a real one.
        context.mouseX = scriptedMouseX;
        context.mouseY = scriptedMouseY;
        context.leftDown = scriptedLeftDown;
        context.rightDown = false;
        mouseToLayout(context);
        if (frameStep(context)) presentedCount += 1;
    }
}

int presentedFrames() { return presentedCount; }

void setMouse(int x, int y, bool leftDown) {
    if (leftDown && !scriptedLeftDown) {
        // The button going down is an event as well as a state, as with a real mouse.
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = SDL_PRESSED;
        event.button.x = x;
        event.button.y = y;
        pushEvent(event);
    }
    scriptedMouseX = x;
    scriptedMouseY = y;
    scriptedLeftDown = leftDown;
}

void holdKey(SDL_Scancode key, bool held) { setScriptedKey(key, held); }

void releaseAllKeys() { clearScriptedKeys(); }

void pushEvent(const SDL_Event& event) {
    SDL_Event copy = event;
    if (SDL_PushEvent(&copy) < 0) throw std::runtime_error(std::string("SDL_PushEvent: ") + SDL_GetError());
}

void pressKey(SDL_Keycode key, uint16_t mod, bool repeat) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = mod;
    pushEvent(event);
}

void clickAt(int x, int y) {
    setMouse(x, y, false);
    runFrames(1);
    setMouse(x, y, true);
    runFrames(1);
    setMouse(x, y, false);
    runFrames(1);
}

void requestClose() { context.closeRequested = true; }

void resizeWindow(int width, int height) {
    if (context.window != nullptr) SDL_SetWindowSize(context.window, width, height);
}

std::vector<uint32_t> readPixels() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(context.renderer, &w, &h);
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_RenderReadPixels(context.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    return pixels;
}

SDL_Color pixelAt(int x, int y) {
    uint32_t value = 0;
    const SDL_Rect rect = {x, y, 1, 1};
    SDL_RenderReadPixels(context.renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &value, 4);
    return SDL_Color{static_cast<Uint8>(value >> 16), static_cast<Uint8>(value >> 8),
                     static_cast<Uint8>(value), static_cast<Uint8>(value >> 24)};
}

bool saveScreenshot(const std::string& pngPath) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(context.renderer, &w, &h);
    std::vector<uint32_t> pixels = readPixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return false;
    const bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

void writeTextFile(const std::string& path, const std::string& content) {
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent);
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace harness
