// Playing the levels of a collection: the one stored game of each collection
// in "Saves/Collections" (never read by the continue screen or the numbering of campaigns),
// and the ways levels come in (paste, a dropped file) and go out (the clipboard).
#pragma once

#include "app/app_context.h"
#include "maps/collections.h"
#include "maps/game_map.h"
#include "maps/save_game.h"

#include <cstdint>
#include <string>

// The collection being played (game.playedCollection) on the shelf; nullptr when it is gone.
const Collection* playedCollection();

// Where a collection's one stored game is kept.
std::string collectionSavePath(const Collection& collection);
// The level of the collection's stored game, -1 when there is none that reads.
int32_t storedCollectionLevel(const Collection& collection);
// Reads the stored game of the collection being played; false when there is none.
bool readCollectionGame(SaveGame& save);
// Leaving a level of a collection: a started, unwon game is stored (replacing the
// collection's earlier one); a won level drops a stored game of that level. False when a
// needed write failed.
bool storeCollectionGame(const GameMap& map);

// Starts level `level` of the shelf's collection `index`: its levels become the library's, and
// the game screen comes next. `resume`: the collection's stored game of that level is resumed.
void playCollectionLevel(int32_t index, int32_t level, bool resume);

// The message line after an import, in Polish with the plural forms.
std::string importMessage(const CollectionImport& result);
// Imports the clipboard's text; the message line says what came of it.
void importClipboard();
// Imports the files dropped on the window this frame (app.input.droppedFiles). `showScreen`:
// the collections screen comes next with the imported collection selected.
void importDroppedFiles(const AppContext& app, bool showScreen);

// Ctrl+C in a level: the level at its start, with its title, to the clipboard.
void copyLevelToClipboard(const GameMap& map);
