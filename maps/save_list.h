// Every saved game of "Saves", in listing order.
#pragma once

#include "maps/save_game.h"
#include <cstdint>
#include <vector>

struct SaveList {
    std::vector<SaveGame> entries;
    int32_t count = 0;
    int32_t medalHolders[3] = {-1, -1, -1};
    // The entries replaced by the last load, kept readable until the end of the frame.
    std::vector<SaveGame> retired;
    // Entries replaced by earlier loads in the same frame, kept whole so that pointers into
    // them stay valid until the frame ends.
    std::vector<std::vector<SaveGame>> olderRetired;
};

extern SaveList saveList;

// Replaces the list with the saves of "Saves".
void loadSaveList();

// Called by the frame loop at the end of every frame.
void releaseRetiredSaves();
