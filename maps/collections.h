// Level collections: one file in the standard notation (maps/classic_levels.h) is one named
// set of levels. The shipped ones lie in the data's "Collections", the imported ones in the
// player's "UserCollections"; the shelf holds both as the collections screen lists them,
// shipped first, then imported, each group by name. A file is read again when its size or
// time changed, so files copied in by hand appear on the next visit. Importing writes the
// text as it came (line ends made LF) through the atomic writer.
#pragma once

#include "maps/classic_levels.h"
#include "maps/game_map.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Largest collection file read; a larger one is refused from its size, without reading it.
constexpr std::size_t kMaxCollectionBytes = std::size_t{32} << 20;

// A board of the file that is not a level, and why.
struct CollectionSkip {
    int number = 0;          // the board's place in the file, from 1
    std::string title;
    ClassicProblem problem = ClassicProblem::None;
};

struct Collection {
    std::string path;
    std::string fileName;      // the file's own name, no directory
    std::string name;          // from the file's header, else the file name without extension
    std::string author;        // from the file's header; may be empty
    bool shipped = false;
    std::vector<GameMap> levels;    // the playable levels in file order; names are their titles
    std::vector<int> numbers;       // each level's board number in the file
    std::vector<std::string> keys;  // each level's key (maps/level_key.h)
    int skippedCount = 0;
    CollectionSkip firstSkip;
    // Why the file could not be read (Polish, for the message line); empty when it was.
    std::string problem;
    // What the file was when read, to tell a changed file.
    int64_t fileSize = -1;
    int64_t fileTime = 0;
};

struct CollectionShelf {
    std::vector<Collection> entries;
    int32_t selected = 0;   // the collection the screen shows as chosen
};

extern CollectionShelf collectionShelf;

// Reads a collection from text: its levels, the boards skipped, its name (`fallbackName` when
// the header gives none) and author.
Collection readCollectionText(const std::string& text, const std::string& fallbackName);

// Reads a collection file. A file that cannot be read, is over the size cap, is not text or
// holds no levels gives a record with `problem` set and no levels.
Collection readCollectionFile(const std::string& path, bool shipped);

// Lists both directories again: new files are read, changed files read again, files gone are
// dropped, and the selection follows the collection it named (by path).
void refreshCollectionShelf();

// Index of the shelf's collection read from `path`, -1 for none.
int32_t findCollection(const std::string& path);

// What an import did.
struct CollectionImport {
    bool written = false;       // a new file went into "UserCollections"
    bool duplicate = false;     // every level was already in the collection at `path`
    std::string path;           // the collection now selected (new or already there)
    std::string name;
    int levels = 0;             // playable levels in the text
    int skippedCount = 0;
    CollectionSkip firstSkip;
    std::string problem;        // why nothing came in (Polish); empty otherwise
};

// Imports text as a collection into "UserCollections": refused when it holds no level or
// looks binary; when every level of it is already in one collection, nothing is written and
// that collection is named. `fallbackName` names a collection whose header does not.
// The shelf is refreshed and the imported (or found) collection selected.
CollectionImport importCollectionText(const std::string& text, const std::string& fallbackName);
// The same for a file, read with the size cap; the file's name (no extension) is the fallback.
CollectionImport importCollectionFile(const std::string& path);

// Whether a level of the collection is solved: won at least once, as the records store keeps
// it (by level key).
bool collectionLevelSolved(const Collection& collection, int32_t level);
int32_t collectionSolvedCount(const Collection& collection);
// The first unsolved level after `after` (wrapping round, `after` itself last); -1 when every
// level is solved. firstUnsolvedLevel is the first from the start, 0 when all are solved.
int32_t nextUnsolvedLevel(const Collection& collection, int32_t after);
int32_t firstUnsolvedLevel(const Collection& collection);

// The level as a collection keeps it: its start in the notation with its "Title:" line.
std::string collectionLevelText(const GameMap& map);
