// One saved game and its .sav file.
#pragma once

#include "maps/game_map.h"
#include "maps/map_file.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SaveGame {
    std::string name;
    int32_t level = 0;
    int32_t scores[20] = {};
    int32_t restart = 0;
    int32_t playerX = 0, playerY = 0;
    int32_t boxCount = 0;
    std::vector<int32_t> boxX, boxY, boxSunk;   // boxCount entries
    int32_t timeLeft = 0;
    int32_t facing = 0;
    int32_t moveCount = 0;
};

inline const std::string kEditorSaveName = "ZZ-EDITOR-";
// The one stored game of a level collection is named with this prefix (it lies in the
// collections' own folder of saves); its level is the level's place in the collection, which
// may lie beyond the campaign's twenty.
inline const std::string kCollectionSavePrefix = "collection-";

// Writes "Saves/<name>.sav" (creating "Saves" when missing). Returns false, leaving any old
// file unchanged, when the file cannot be written or the name is not a plain file name.
bool writeSaveGame(const GameMap& map, bool restart, int32_t clock, const int32_t scores[20],
                   int32_t level, const std::string& name);

// The text writeSaveGame writes, CR LF line ends.
std::string saveGameText(const GameMap& map, bool restart, int32_t clock,
                         const int32_t scores[20], int32_t level, const std::string& name);

// Reads a save file; a file that cannot be opened gives a fresh record. The record's name is
// always the file's own name (without ".sav"), whatever its "name" line says, so that writing
// it back can only replace this same file. Values the game cannot use (a facing outside 0..3,
// a campaign level outside 0..20, a negative or absurd box count, a negative clock or move
// count, a score outside 0..kMaxSaveScore) are replaced by safe ones; every box entry below
// boxCount is set. The first problem found is reported through `error` when given.
SaveGame readSaveGame(const std::string& path, MapReadError* error = nullptr);

// The same reader working on text already in memory.
SaveGame readSaveText(const std::string& text, const std::string& path,
                      MapReadError* error = nullptr);

// True for a name that makes a plain file name in "Saves": not empty, no slash or backslash,
// no "..", no control character, not starting with '.', short enough for the file system.
bool isPlainSaveName(const std::string& name);

// Highest score one campaign level can hold in a save; twenty of them still add up within
// 32 bits.
constexpr int32_t kMaxSaveScore = 100000000;
constexpr int32_t kSaveScoreCount = 20;

// Digits (and sign) of an integer as the save writer writes it.
constexpr std::size_t decimalLength(int64_t value) {
    std::size_t length = value < 0 ? 2 : 1;
    for (value = value < 0 ? -value : value; value >= 10; value /= 10) ++length;
    return length;
}

// The longest save the game can write, for the largest level the map reader accepts (every
// square a box): each line of the header at its longest, three lines a box with the longest
// index and coordinates, CR LF ends. The reader refuses a longer file without reading it.
constexpr int64_t kMaxSaveBoxes = int64_t{kMaxMapSide} * kMaxMapSide;
constexpr std::size_t kMaxSaveBytes = [] {
    constexpr std::size_t end = 2;
    constexpr std::size_t number = decimalLength(INT32_MIN);       // any 32-bit value
    constexpr std::size_t name = 255 - 4;                           // see isPlainSaveName
    std::size_t header = (5 + name + end)                           // name=
                         + (6 + number + end)                       // level=
                         + (8 + 1 + end)                            // restart=
                         + 3 * (8 + number + end)                   // playerx= playery= playerr=
                         + (9 + number + end)                       // timeleft=
                         + (7 + number + end)                       // mcount=
                         + (7 + decimalLength(kMaxSaveBoxes) + end) // bcount=
                         + static_cast<std::size_t>(kSaveScoreCount) * (5 + decimalLength(kSaveScoreCount - 1) + 1 + number + end)
                         + (3 + end);                               // eof
    const std::size_t index = decimalLength(kMaxSaveBoxes - 1);
    const std::size_t coordinate = decimalLength(kMaxMapSide - 1);
    const std::size_t box = 2 * (4 + index + 1 + coordinate + end) + (4 + index + 1 + 1 + end);
    return header + static_cast<std::size_t>(kMaxSaveBoxes) * box;
}();

// Path of a save by name.
std::string savePath(const std::string& name);
// Path of the file beside a save that keeps the path walked so far ("<name>.path").
std::string saveStepsPath(const std::string& name);
