// One saved game and its .sav file.
#pragma once

#include "maps/game_map.h"
#include "maps/map_file.h"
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

// Path of a save by name.
std::string savePath(const std::string& name);
