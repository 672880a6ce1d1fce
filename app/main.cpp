// The game's entry: finds the directory holding the game's data and runs the main loop.
#include "app/frame.h"

#include <SDL.h>
#include <filesystem>
#include <system_error>

namespace {

// Makes the first directory holding "Assets" the working directory: the current one, else the
// executable's directory or one of its parents, so the game starts from anywhere.
void enterDataDirectory() {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory("Assets", error)) return;
    char* base = SDL_GetBasePath();
    if (base == nullptr) return;
    fs::path dir = fs::path(base);
    SDL_free(base);
    while (!dir.empty()) {
        if (fs::is_directory(dir / "Assets", error)) {
            fs::current_path(dir, error);
            return;
        }
        const fs::path parent = dir.parent_path();
        if (parent == dir) break;
        dir = parent;
    }
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The game keeps its pictures, fonts and sounds until the process ends, on purpose; leak
// reports at exit would only list them.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

int main(int, char**) {
    enterDataDirectory();
    return runMainLoop();
}
