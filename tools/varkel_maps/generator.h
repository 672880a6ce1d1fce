// Drafting levels for designers: rooms carved at random, water laid across them, and a start
// found by pulling boxes back from solved positions (sunk boxes rising out of the water), the
// farthest start kept; only drafts that pass the given rating thresholds are written. It lives
// beside the level tool because only the tool uses it; the shipped levels are polished by hand.
#pragma once

#include "varkel_maps/rating.h"

#include <cstdint>
#include <string>
#include <vector>

struct GeneratorOptions {
    uint64_t seed = 1;
    int32_t width = 10;
    int32_t height = 8;
    int32_t boxes = 3;            // boxes on the board, sunk ones included
    int32_t spare = 1;            // boxes that end in the water
    int32_t water = 4;            // water squares
    int32_t tier = 1;             // difficulty level written into the drafts
    int32_t tries = 200;          // candidates made
    uint64_t searchStates = 50'000;    // states of the backward search per candidate
    uint64_t rateStates = 300'000;     // cap of the reference search while rating
    // Thresholds a kept draft meets.
    uint64_t minStates = 0;
    uint64_t maxStates = 0;       // 0 for none
    int32_t minPushes = 0;
    int32_t maxSlack = 1000;
    int32_t maxUnused = 100;      // percent
    bool waterMatters = false;
};

struct Draft {
    std::string name;
    std::vector<std::string> rows;
    LevelRating rating;
};

struct GeneratorReport {
    int32_t tried = 0;
    std::vector<Draft> kept;
};

GeneratorReport generateLevels(const GeneratorOptions& options);

// The file text of a draft, with its time limit from its playing time.
std::string draftFileText(const Draft& draft, int32_t tier);
