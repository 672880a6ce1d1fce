// Fuzz target for the map reader: any file content must give a record that keeps every
// invariant of GameMap, and a sound map the editor may save must read back unchanged.
#include "fuzz_check.h"
#include "maps/map_file.h"
#include "maps/paths.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

void checkInvariants(const GameMap& map) {
    FUZZ_CHECK(map.width >= 0 && map.width <= kMaxMapSide);
    FUZZ_CHECK(map.height >= 0 && map.height <= kMaxMapSide);
    FUZZ_CHECK(map.rows.size() == static_cast<std::size_t>(map.height));
    for (const std::string& row : map.rows) {
        FUZZ_CHECK(row.size() == static_cast<std::size_t>(map.width));
    }
    const std::size_t boxes = static_cast<std::size_t>(map.boxCount);
    const std::size_t targets = static_cast<std::size_t>(map.targetCount);
    FUZZ_CHECK(map.boxCount >= 0 && map.targetCount >= 0);
    FUZZ_CHECK(map.boxStartX.size() == boxes && map.boxStartY.size() == boxes);
    FUZZ_CHECK(map.boxX.size() == boxes && map.boxY.size() == boxes);
    FUZZ_CHECK(map.boxStep.size() == boxes && map.boxDirection.size() == boxes);
    FUZZ_CHECK(map.boxSunk.size() == boxes);
    FUZZ_CHECK(map.targetX.size() == targets && map.targetY.size() == targets);
    std::size_t box = 0, target = 0;
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            const char letter = map.tileAt(x, y);
            FUZZ_CHECK(letter == map.rows[y][x]);
            if (letter == 'B') {
                FUZZ_CHECK(box < boxes && map.boxStartX[box] == x && map.boxStartY[box] == y);
                ++box;
            } else if (letter == 'T') {
                FUZZ_CHECK(target < targets && map.targetX[target] == x &&
                           map.targetY[target] == y);
                ++target;
            }
        }
    }
    FUZZ_CHECK(box == boxes && target == targets);
}

// The reader runs on a real file, in a directory of this process's own.
const std::string& inputPath() {
    static const std::string path = joinPath(makeScratchDirectory(), "input.map");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = inputPath();
    writeInput(path, text);

    MapReadError error;
    GameMap map = readMapFile(path, &error);
    checkInvariants(map);
    FUZZ_CHECK(map.filePath == path);
    FUZZ_CHECK(error.ok() == (error.line == 0 && error.reason.empty()));
    FUZZ_CHECK(error.line >= 0);

    // The reader working on the same text in memory gives the same record.
    MapReadError textError;
    GameMap fromText = readMapText(text, path, &textError);
    FUZZ_CHECK(fromText.rows == map.rows && fromText.name == map.name);
    FUZZ_CHECK(textError.reason == error.reason && textError.line == error.line);

    map.resetToStart();
    checkInvariants(map);
    FUZZ_CHECK(map.tileAt(-1, 0) == '.' && map.tileAt(map.width, 0) == '.');

    // What the editor may save reads back as the same level.
    if (error.ok() && validateMap(map) == MapWritten) {
        MapReadError backError;
        GameMap back = readMapText(mapFileText(map), path, &backError);
        FUZZ_CHECK(backError.ok());
        checkInvariants(back);
        FUZZ_CHECK(back.rows == map.rows);
        FUZZ_CHECK(back.boxStartX == map.boxStartX && back.boxStartY == map.boxStartY);
        FUZZ_CHECK(back.targetX == map.targetX && back.targetY == map.targetY);
        FUZZ_CHECK(back.startX == map.startX && back.startY == map.startY);
        FUZZ_CHECK(back.difficultyLevel == map.difficultyLevel);
        FUZZ_CHECK(back.name == "Custom map" && back.orderKey == 1 && back.timeLimit == 60);
    }
    return 0;
}
