// The editor's three ways of saving. "Zapisz" writes the level over its own file, "Zapisz jako
// nowa mapa" writes the edited level to a new file under a free "copy" name beside the old one
// and goes on editing the new file, and "Zapisz i zagraj" writes and opens the game on the
// level. The new-level template (order key 0) is never written over.
#include "editor/editor_saving.h"

#include "app/dispatcher.h"
#include "app/game_state.h"
#include "maps/map_library.h"
#include "maps/paths.h"

#include <string>

namespace {

// The template is the level new maps start from; only "Zapisz jako nowa mapa" may store it.
bool isTemplate(const GameMap& map) { return map.orderKey == 0; }

}  // namespace

MapValidation saveMap() {
    GameMap* map = currentMap();
    if (map == nullptr || isTemplate(*map)) return NoSave;
    return writeMapFile();
}

MapValidation saveMapAsNew() {
    GameMap* map = currentMap();
    if (map == nullptr) return NoSave;
    // Checked before any file is touched: a level that fails writes nothing at all.
    const MapValidation valid = validateMap(*map);
    if (valid != MapWritten) return valid;

    // The new file is written from the level in memory, never copied from the old file, so
    // it gets the permissions of a new file and the old file is never read or moved.
    const std::string original = map->filePath;
    const std::string fresh = freeCopyPath(original);
    if (fresh.empty()) return MapWriteFailed;
    map->filePath = fresh;
    const MapValidation result = writeMapFile();
    // A write that failed leaves the record as it was: it goes on naming its own file.
    if (result != MapWritten) currentMap()->filePath = original;
    return result;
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
        switchScene(Game);
    }
    return result;
}
