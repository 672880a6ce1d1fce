// The random pick of a training level, shared by the training screen and the game screen's
// "another level" button.
#pragma once

#include <cstdint>

// Picks, with rand(), one of the library's maps of the given difficulty level other than the
// one at lastRandomIndex, each with the same chance. When that map is the only one of its
// level it is picked again; when the library holds no map of that level the result is -1.
// The library is read as it is (the caller loads "Maps" first) and nothing is changed: the
// caller stores the pick in lastRandomIndex and currentIndex.
int32_t pickTrainingMap(int32_t difficultyLevel);
