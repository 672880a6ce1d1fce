// The player's own files when the game is installed: a directory under the player's home,
// whose "UserMaps" starts as a copy of the shipped sample levels and always holds a template
// for new levels (the editor builds every new level from it).
#pragma once

#include "maps/paths.h"

#include <string>

// Makes the player's directories of an installed game ready: creates them, seeds "UserMaps"
// from the shipped levels when it does not exist yet (so a sample the player deleted stays
// deleted), and copies the shipped template back when no level of "UserMaps" is one.
// Returns an empty text when the player's files can be kept, else what went wrong, naming
// the directory. Portable directories are left as they are.
std::string preparePlayerFiles(const GameDirectories& directories);

// Copies the shipped template back into the player's "UserMaps" when no level there is one
// (under a numbered name when its own name is taken). Empty text when a template is there
// afterwards or nothing was shipped, else what went wrong.
std::string restoreUserMapsTemplate(const GameDirectories& directories);
