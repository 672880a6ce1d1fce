// The game's entry: decides where the game's data and the player's files are, then runs the
// main loop.
#include "app/frame.h"
#include "maps/paths.h"
#include "maps/player_files.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <string>
#include <system_error>
#include <unistd.h>

// Where the install puts the data, seen from the executable's directory; the build computes
// it from the install layout it was configured with.
#ifndef VARKEL_DATA_FROM_EXECUTABLE
#error "VARKEL_DATA_FROM_EXECUTABLE must be set by the build"
#endif

namespace {

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// Sets gameDirectories; a portable game makes the directory holding its data the working
// directory, as it always has. A player whose files cannot be kept is told so, and plays on.
void chooseDirectories() {
    namespace fs = std::filesystem;
    StartLocations where;
    if (char* base = SDL_GetBasePath(); base != nullptr) {
        where.executableDir = base;
        SDL_free(base);
    }
    std::error_code error;
    where.workingDir = fs::current_path(error).string();
    where.installedDataFromExecutable = VARKEL_DATA_FROM_EXECUTABLE;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr) where.xdgDataHome = xdg;
    where.home = homeDirectory();
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr) where.xdgConfigHome = xdg;

    const DirectoryChoice choice = chooseGameDirectories(where);
    gameDirectories = choice.directories;
    if (!choice.enter.empty()) fs::current_path(choice.enter, error);
    const std::string problem =
        choice.problem.empty() ? preparePlayerFiles(gameDirectories) : choice.problem;
    if (problem.empty()) return;
    std::fprintf(stderr, "varkel: %s: saves and the player's levels will not be kept\n",
                 problem.c_str());
    const std::string message =
        "Nie można zapisywać plików gracza (" + problem + ").\n"
        "Gra działa, ale nie zachowa zapisów ani własnych map.\n\n"
        "The player's files cannot be written (" + problem + ").\n"
        "The game runs, but keeps no saves or levels.";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "varkel.", message.c_str(), nullptr);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The game keeps its pictures, fonts and sounds until the process ends, on purpose; leak
// reports at exit would only list them.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

int main(int, char**) {
    chooseDirectories();
    return runMainLoop();
}
