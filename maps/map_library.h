// The ordered levels of one directory ("Maps" or "UserMaps").
#pragma once

#include "maps/game_map.h"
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

// Replaces the library's maps with the playable maps of a directory, ordered by orderKey and
// then by listing order. Files that are not well-formed are left out with a warning on stderr.
// A "Maps" library keeps at most 20 maps.
void loadMapLibrary(const std::string& directory);

// The library's current map, or nullptr when currentIndex names no entry.
GameMap* currentMap();

// Called by the frame loop at the end of every frame.
void releaseRetiredMaps();
