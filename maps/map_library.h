// The ordered levels of one directory ("Maps" or "UserMaps").
#pragma once

#include "maps/game_map.h"
#include "maps/map_file.h"
#include <cstdint>
#include <string>
#include <vector>

struct MapLibrary {
    std::vector<GameMap> maps;
    int32_t count = 0;
    int32_t currentIndex = -1;
    int32_t lastRandomIndex = -1;
    // The contents replaced by the last load, kept readable until the end of the frame.
    std::vector<GameMap> retired;
    // Contents replaced by earlier loads in the same frame. Whole arrays are kept (never their
    // elements moved), so a pointer into any of them stays valid until the frame ends.
    std::vector<std::vector<GameMap>> olderRetired;
};

extern MapLibrary mapLibrary;

constexpr int32_t kMaxOrderKey = 19;
constexpr int32_t kMaxCampaignMaps = 20;

// Why the library of `directory` leaves out a map read with `error`: the reader's problem, a
// difficulty level outside 1 to 3, an order key outside 0 to 19, or, in the campaign ("Maps"),
// a time limit that is not positive (the clock would run out on the first frame of play).
// Empty when the map gets in; `line` is the line to name (0 for none).
std::string libraryRefusal(const GameMap& map, const MapReadError& error,
                           const std::string& directory, int& line);

// True when the directory is the campaign's ("Maps"), wherever it lies.
bool isCampaignDirectory(const std::string& directory);

// Replaces the library's maps with the playable maps of a directory, ordered by orderKey and
// then by listing order. Files the library refuses are left out with a warning on stderr.
// A "Maps" library keeps at most 20 maps.
void loadMapLibrary(const std::string& directory);

// Takes back the last load of this frame: the maps it replaced are the library's again, at the
// same places in memory, and the maps it read stay readable until the frame ends. For a
// caller that found nothing it wanted among the maps read.
void restorePreviousMaps();

// Replaces the library's maps with given levels (a collection's, played in order).
void useLevels(std::vector<GameMap> levels);

// The library's current map, or nullptr when currentIndex names no entry.
GameMap* currentMap();

// Called by the frame loop at the end of every frame.
void releaseRetiredMaps();
