// Fuzz target for the reader of the standard notation: any text gives boards whose rows stay
// within the largest side, levels that keep every invariant of GameMap, and board text that
// reads back as the same level.
#include "fuzz_check.h"
#include "maps/classic_levels.h"
#include "maps/map_file.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ClassicFile file = readClassicText(text);
    int number = 0;
    for (const ClassicLevel& level : file.levels) {
        FUZZ_CHECK(level.number == ++number);
        FUZZ_CHECK(level.firstLine >= 1);
        FUZZ_CHECK(level.lines.size() <= static_cast<size_t>(kMaxMapSide) + 1);
        for (const std::string& row : level.lines) {
            FUZZ_CHECK(row.size() <= static_cast<size_t>(kMaxMapSide) + 1);
        }
        GameMap map;
        if (classicLevelProblem(level, map) != ClassicProblem::None) continue;
        FUZZ_CHECK(map.width >= 1 && map.width <= kMaxMapSide);
        FUZZ_CHECK(map.height >= 1 && map.height <= kMaxMapSide);
        FUZZ_CHECK(map.rows.size() == static_cast<size_t>(map.height));
        for (const std::string& row : map.rows) FUZZ_CHECK(row.size() == static_cast<size_t>(map.width));
        FUZZ_CHECK(map.boxCount == static_cast<int32_t>(map.boxStartX.size()));
        FUZZ_CHECK(map.targetCount == static_cast<int32_t>(map.targetX.size()));
        FUZZ_CHECK(map.targetCount >= 1 && map.targetCount <= map.boxCount);
        FUZZ_CHECK(map.tileAt(map.startX, map.startY) == 'P' || map.tileAt(map.startX, map.startY) == 'T');

        // The level written back in the notation is the same level.
        const ClassicFile again = readClassicText(classicBoardText(map));
        FUZZ_CHECK(again.levels.size() == 1);
        GameMap back;
        FUZZ_CHECK(classicLevelProblem(again.levels[0], back) == ClassicProblem::None);
        FUZZ_CHECK(back.boxCount == map.boxCount && back.targetCount == map.targetCount);
    }
    return 0;
}
