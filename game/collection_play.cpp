// Playing a collection's levels, its stored game, and levels coming in and going out.
#include "game/collection_play.h"
#include "app/language.h"

#include "app/dispatcher.h"
#include "app/game_state.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "ui/plural.h"
#include "ui/screen_message.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace {

// The finished flag alone is no win: the campaign clock sets it too when it reaches zero, with
// boxes still off their targets.
bool levelWon(const GameMap& map) { return map.finished && map.boxesOnTargets == map.targetCount; }

// "N poziom", "N poziomy", "N poziomów".
std::string levelsText(int64_t count) {
    // The count goes in twice: trPlural picks the form by it, then fillIn puts its digits in place
    // of {1}, so in Polish 1 gives "1 poziom" and 3 gives "3 poziomy".
    return fillIn(trPlural(count, "{1} poziom", "{1} poziomy", "{1} poziomów"), {std::to_string(count)});
}

}  // namespace

// Looks the collection up on each call by the path playCollectionLevel stored. The result points
// into the shelf's entries, so don't hold it across a change to them.
const Collection* playedCollection() {
    const int32_t index = findCollection(game.playedCollection);
    return index < 0 ? nullptr : &collectionShelf.entries[static_cast<size_t>(index)];
}

// The name must end in the four characters ".sav": storeCollectionGame cuts exactly that many off
// to get the save's own name.
std::string collectionSavePath(const Collection& collection) {
    // Shipped and imported files may share a name; their games must not.
    const std::string name =
        kCollectionSavePrefix + (collection.shipped ? "shipped-" : "imported-") + collection.fileName + ".sav";
    return joinPath(gameDirectories.collectionSaves, name);
}

int32_t storedCollectionLevel(const Collection& collection) {
    const std::string path = collectionSavePath(collection);
    if (!isRegularFile(path)) return -1;
    MapReadError error;
    const SaveGame save = readSaveGame(path, &error);
    // The collection may have fewer levels now than when the game was stored. Levels count from 0,
    // so with 10 levels a stored 9 passes and a stored 10 gives -1.
    if (!error.ok() || save.level < 0 || static_cast<size_t>(save.level) >= collection.levels.size()) {
        return -1;
    }
    return save.level;
}

// The save is overwritten even when reading fails, so use it only after true. The level is not
// checked here: enterLevel compares it with the current one before resuming.
bool readCollectionGame(SaveGame& save) {
    const Collection* collection = playedCollection();
    if (collection == nullptr) return false;
    const std::string path = collectionSavePath(*collection);
    if (!isRegularFile(path)) return false;
    MapReadError error;
    save = readSaveGame(path, &error);
    return error.ok();
}

bool storeCollectionGame(const GameMap& map) {
    const Collection* collection = playedCollection();
    if (collection == nullptr) return true;
    const std::string path = collectionSavePath(*collection);
    // Tested before the step check, so a won level is never stored as a game to resume.
    if (levelWon(map)) {
        // The collection has a single slot, which may hold a game of another level; winning this
        // one must leave that game alone.
        if (storedCollectionLevel(*collection) == mapLibrary.currentIndex) removeFile(path);
        return true;
    }
    // Only a game with a step is worth keeping.
    if (game.timerStartFrame == -1) return true;
    std::string name = lastPathComponent(path);
    name.resize(name.size() - 4);   // without ".sav", as every save names itself
    const std::string text =
        saveGameText(map, false, game.clockFrames, game.levelScores, mapLibrary.currentIndex, name);
    // If the directory can't be made, the write is not tried and the result is false, on which the
    // back button opens the save failure card.
    const bool written = ensureDirectory(gameDirectories.collectionSaves) && writeFileAtomically(path, text);
    if (!written) std::fprintf(stderr, "varkel: the collection's game could not be stored in %s\n", path.c_str());
    return written;
}

// Both range checks come before the first change, so a bad index leaves the library and the game
// state as they were.
void playCollectionLevel(int32_t index, int32_t level, bool resume) {
    if (index < 0 || static_cast<size_t>(index) >= collectionShelf.entries.size()) return;
    const Collection& collection = collectionShelf.entries[static_cast<size_t>(index)];
    if (level < 0 || static_cast<size_t>(level) >= collection.levels.size()) return;
    useLevels(collection.levels);
    mapLibrary.currentIndex = level;
    game.playedCollection = collection.path;
    game.collectionLevel = level;
    // Only a request: enterLevel checks the stored game against the level, then clears this flag,
    // so a later restart begins afresh.
    game.collectionResumePending = resume;
    game.replayOnEntry = ReplayOnEntry::None;
    game.gameMode = CollectionGame;
    // With -1, enterLevel takes no save from the continue list.
    game.activeSaveIndex = -1;
    game.fromEditor = false;
    // Comes last, once all that enterLevel reads on the game screen's first frame is set.
    switchScene(Game);
}

std::string importMessage(const CollectionImport& result) {
    if (!result.problem.empty()) return tr(result.problem.c_str());
    if (result.duplicate) {
        return trFormat("Kolekcja „{1}” już jest: nie dodano nic nowego.", {result.name});
    }
    // The count covers all skipped levels, but only the first is explained. In Polish, 12 added
    // and 2 skipped, the first being untitled level 5, reads "12 poziomów, pominięto 2 poziomy
    // (poziom 5: ...)".
    if (result.skippedCount == 0)
        return trFormat("Dodano kolekcję „{1}”: {2}.", {result.name, levelsText(result.levels)});
    const CollectionSkip& skip = result.firstSkip;
    const std::string why = tr(classicProblemText(skip.problem));
    if (skip.title.empty())
        return trFormat("Dodano kolekcję „{1}”: {2}, pominięto {3} (poziom {4}: {5}).",
                        {result.name, levelsText(result.levels), levelsText(result.skippedCount),
                         std::to_string(skip.number), why});
    return trFormat("Dodano kolekcję „{1}”: {2}, pominięto {3} (poziom {4} „{5}”: {6}).",
                    {result.name, levelsText(result.levels), levelsText(result.skippedCount),
                     std::to_string(skip.number), skip.title, why});
}

void importClipboard() {
    if (SDL_HasClipboardText() != SDL_TRUE) {
        showScreenMessage(tr("Schowek nie zawiera tekstu."));
        return;
    }
    char* clipboard = SDL_GetClipboardText();
    // A std::string can't be built from a null pointer, so a failed read becomes empty text. The
    // copy is made before SDL_free releases SDL's buffer.
    const std::string text = clipboard != nullptr ? clipboard : "";
    SDL_free(clipboard);
    // Checked before the import, so oversized text is never parsed; text of exactly the limit
    // still passes.
    if (text.size() > kMaxCollectionBytes) {
        showScreenMessage(tr("Tekst w schowku jest za duży (ponad 32 MiB)."));
        return;
    }
    showScreenMessage(importMessage(importCollectionText(text, tr("Wklejona kolekcja"))));
}

void importDroppedFiles(const AppContext& app, bool showScreen) {
    if (app.input.droppedFiles.empty()) return;
    CollectionImport last;
    // Every file is imported in turn, but each result replaces the one before: after three files
    // the message speaks of the third.
    for (const std::string& path : app.input.droppedFiles) last = importCollectionFile(path);
    showScreenMessage(importMessage(last));
    if (showScreen) {
        game.collectionGridOpen = false;
        switchScene(Collections);
    }
}

void copyLevelToClipboard(const GameMap& map) {
    const std::string text = collectionLevelText(map);
    // Empty text stops the test before SDL is called, so the clipboard keeps what it held.
    // SDL_SetClipboardText returns 0 on success.
    if (text.empty() || SDL_SetClipboardText(text.c_str()) != 0) {
        showScreenMessage(tr("Nie można skopiować poziomu do schowka."));
        return;
    }
    showScreenMessage(tr("Skopiowano poziom do schowka."));
}
