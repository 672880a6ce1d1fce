// Fuzz target for the save reader: any file content must give a record the game can use
// (every box entry present, values in their ranges, the file's own name), and a record written
// back must read as the same record.
#include "fuzz_check.h"
#include "maps/paths.h"
#include "maps/save_game.h"

#include <cstdint>
#include <string>

namespace {

void checkRecord(const SaveGame& save, const std::string& name) {
    FUZZ_CHECK(save.name == name);
    FUZZ_CHECK(save.boxCount >= 0);
    const std::size_t boxes = static_cast<std::size_t>(save.boxCount);
    FUZZ_CHECK(save.boxX.size() == boxes && save.boxY.size() == boxes &&
               save.boxSunk.size() == boxes);
    for (int32_t sunk : save.boxSunk) FUZZ_CHECK(sunk == 0 || sunk == 1);
    FUZZ_CHECK(save.restart == 0 || save.restart == 1);
    FUZZ_CHECK(save.facing >= 0 && save.facing <= 3);
    FUZZ_CHECK(save.timeLeft >= 0 && save.moveCount >= 0);
    if (name != kEditorSaveName) FUZZ_CHECK(save.level >= 0 && save.level <= 20);
    for (int32_t score : save.scores) FUZZ_CHECK(score >= 0 && score <= kMaxSaveScore);
}

const std::string& directory() {
    static const std::string dir = makeScratchDirectory();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Every second input is read as the user-map slot, whose level is not a campaign level.
    const std::string name = (size % 2 == 0) ? "Zapis 1" : kEditorSaveName;
    const std::string path = joinPath(directory(), name + ".sav");
    writeInput(path, text);

    MapReadError error;
    SaveGame save = readSaveGame(path, &error);
    checkRecord(save, name);
    FUZZ_CHECK(error.line >= 0);

    // Written back through the game's own writer text, the record reads back the same.
    GameMap map;
    map.playerX = save.playerX;
    map.playerY = save.playerY;
    map.facing = save.facing;
    map.moveCount = save.moveCount;
    map.boxCount = save.boxCount;
    map.boxX = save.boxX;
    map.boxY = save.boxY;
    for (int32_t sunk : save.boxSunk) map.boxSunk.push_back(static_cast<uint8_t>(sunk));
    const std::string written =
        saveGameText(map, save.restart != 0, save.timeLeft, save.scores, save.level, save.name);
    MapReadError backError;
    SaveGame back = readSaveText(written, path, &backError);
    checkRecord(back, name);
    FUZZ_CHECK(backError.ok());
    FUZZ_CHECK(back.level == save.level && back.restart == save.restart);
    FUZZ_CHECK(back.playerX == save.playerX && back.playerY == save.playerY);
    FUZZ_CHECK(back.facing == save.facing && back.timeLeft == save.timeLeft);
    FUZZ_CHECK(back.moveCount == save.moveCount && back.boxCount == save.boxCount);
    FUZZ_CHECK(back.boxX == save.boxX && back.boxY == save.boxY && back.boxSunk == save.boxSunk);
    for (int32_t i = 0; i < 20; ++i) {
        const bool written_score = name != kEditorSaveName && i < save.level;
        FUZZ_CHECK(back.scores[i] == (written_score ? save.scores[i] : 0));
    }
    return 0;
}
