// The .map format: the key/value line parser shared with saves, the map reader and the
// writer used by the editor.
#pragma once

#include "maps/game_map.h"
#include <cstdint>
#include <string>

// True when `line` is a key line for `key` ("key=value"); the value goes to the text
// destination unchanged and, read as a base-10 integer, to the integer destination.
// A value without digits or outside 32 bits matches but leaves the integer destination as it
// was and reports the problem through `valueOk` when given.
bool parseKeyValue(const std::string& line, const std::string& key, int32_t* intValue = nullptr,
                   std::string* textValue = nullptr, bool* valueOk = nullptr);

// The first problem found in a file; line 0 with an empty reason means none.
struct MapReadError {
    int line = 0;
    std::string reason;
    bool ok() const { return reason.empty(); }
    // Lines of the last "difficulty", "difficultylevel" and "timelimit" keys (0 when absent),
    // so that a caller refusing their values can name the line.
    int orderKeyLine = 0;
    int difficultyLevelLine = 0;
    int timeLimitLine = 0;
};

// Largest width or height the reader accepts; a larger map is refused rather than allocated.
constexpr int32_t kMaxMapSide = 1000;

// Reads a map file. Never fails as a call: a file that cannot be opened gives a blank record
// with filePath set. A file that is not well-formed gives a record that still satisfies every
// invariant of GameMap (rows and arrays of the declared sizes) and reports its first problem.
GameMap readMapFile(const std::string& path, MapReadError* error = nullptr);

// The same reader working on text already in memory; filePath is set to `path`.
GameMap readMapText(const std::string& text, const std::string& path,
                    MapReadError* error = nullptr);

enum MapValidation : int32_t {
    NoSave = 0,
    MapWritten = 1,
    MapWriteFailed = 2,       // the checks passed but the file could not be written
    NoStart = 10,
    ManyStarts = 11,
    MoreTargetsThanBoxes = 12,
    NoTargets = 13,
};

// Checks the library's current map, writes it to its filePath and reads it back into the
// library slot, reset to its start. Nothing is written on a failed check; on a failed write the
// file and the record stay as they were.
MapValidation writeMapFile();

// The same checks and text for any map (used by writeMapFile and the level tool).
MapValidation validateMap(const GameMap& map);
std::string mapFileText(const GameMap& map);
