// The editor's three ways of saving. "Zapisz" writes the level over its own file, "Zapisz jako
// nowa mapa" first moves the level's file to a fresh "copy" name (putting a copy of the old
// content back in its place) and then writes there, and "Zapisz i zagraj" writes and opens the
// game on the level. The new-level template (order key 0) is never written over.
#include "editor/editor_saving.h"

#include "app/game_state.h"
#include "maps/map_library.h"
#include "maps/paths.h"

#include <cstdlib>
#include <string>

namespace {

// Enough draws to find a free name among 32768 even in a crowded directory.
constexpr int kNameDraws = 1000;

// The template is the level new maps start from; only "Zapisz jako nowa mapa" may store it.
bool isTemplate(const GameMap& map) { return map.orderKey == 0; }

// The path without its ".map" extension (the last four characters; all of it when shorter).
std::string pathStem(const std::string& path) {
    return path.size() < 4 ? path : path.substr(0, path.size() - 4);
}

// A "copy" name beside the level that names no existing file, or "" when none was found.
std::string freeCopyPath(const std::string& stem) {
    for (int draw = 0; draw < kNameDraws; ++draw) {
        const std::string candidate = stem + "copy" + std::to_string(std::rand()) + ".map";
        if (!fileExists(candidate)) return candidate;
    }
    return "";
}

// Puts the old content back at `original` after the temporary copy could not be moved there:
// the level's own file (now at `moved`) goes back first, else the temporary copy is copied.
// Nothing is removed unless the old content is safely at `original` again.
void restoreOriginal(const std::string& original, const std::string& moved,
                     const std::string& temporary) {
    if (moveFile(moved, original)) {
        removeFile(temporary);
    } else if (copyFileToNew(temporary, original)) {
        removeFile(temporary);
        removeFile(moved);
    }
}

}  // namespace

MapValidation saveMap() {
    GameMap* map = currentMap();
    if (map == nullptr || isTemplate(*map)) return NoSave;
    return writeMapFile();
}

MapValidation saveMapAsNew() {
    GameMap* map = currentMap();
    if (map == nullptr) return NoSave;

    const std::string original = map->filePath;
    const std::string stem = pathStem(original);
    const std::string temporary = stem + "temp.map";
    const std::string fresh = freeCopyPath(stem);
    if (fresh.empty()) return MapWriteFailed;

    // The level's file ends up under the new name and a copy of its old content in its place,
    // so the new level starts as a file of its own before the edited level is written to it.
    if (!copyFileToNew(original, temporary)) return MapWriteFailed;
    if (!moveFile(original, fresh)) {
        removeFile(temporary);
        return MapWriteFailed;
    }
    if (!moveFile(temporary, original)) {
        restoreOriginal(original, fresh, temporary);
        return MapWriteFailed;
    }
    map->filePath = fresh;

    // The checks come after the file steps: a level that fails them leaves the new file as an
    // unchanged copy, and the editor goes on working on it.
    return writeMapFile();
}

MapValidation saveMapAndPlay() {
    GameMap* map = currentMap();
    if (map == nullptr || isTemplate(*map)) return NoSave;
    const MapValidation result = writeMapFile();
    if (result == MapWritten) {
        // A level started from the editor comes back to the editor when the player leaves it.
        game.gameMode = UserMap;
        game.activeSaveIndex = -1;
        game.fromEditor = true;
        game.currentScene = Game;
        // Safe on any frame, and needed should the click land on the editor's first frame.
        game.framesInScene = -1;
    }
    return result;
}
