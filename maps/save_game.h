// One saved game and its .sav file.
#pragma once

#include "maps/game_map.h"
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

// Reads a save file; a file that cannot be opened gives a fresh record.
SaveGame readSaveGame(const std::string& path);

// Path of a save by name.
std::string savePath(const std::string& name);
