// Level collections on disk: reading a file into a collection, the shelf of both directories
// kept in step with them, and importing text as a new collection.
#include "maps/collections.h"

#include "app/language.h"

#include "maps/level_key.h"
#include "maps/paths.h"
#include "maps/records.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>

// Text becomes a Collection in readCollectionText, which turns each playable board into a map, a
// key and a board number. refreshCollectionShelf rebuilds the shared collectionShelf from the two
// directories, moving over entries whose size and time still match. importCollectionText refreshes
// first, looks for a collection that already holds the same levels, and only then writes a file
// and refreshes again. Entries are found by path, because a refresh replaces and sorts the list,
// so indexes and references into it do not survive one. The solved-level queries at the end ask
// the records store by level key.
CollectionShelf collectionShelf;

namespace {

// The file name without its extension, the name of a collection whose header gives none.
std::string stemOf(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    // A dot at position 0 begins a hidden name, not an extension, so ".levels" stays whole. Only
    // the last dot cuts: "set.v2.txt" gives "set.v2".
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// A NUL byte never appears in text; binary files are full of them.
bool looksBinary(const std::string& text) { return std::memchr(text.data(), 0, text.size()) != nullptr; }

const char* readProblem(FileReadStatus status) {
    switch (status) {
        case FileReadStatus::Ok: return "";
        case FileReadStatus::CannotOpen: return N_("Nie można odczytać pliku.");
        case FileReadStatus::NotAFile: return N_("To nie jest zwykły plik.");
        case FileReadStatus::TooLarge: return N_("Plik jest za duży (ponad 32 MiB).");
    }
    return "";
}

const char* const kNoLevels = N_("Nie znaleziono poziomów w pliku.");
const char* const kNotText = N_("To nie jest plik tekstowy z poziomami.");

// Text kept as read, with LF line ends and a last line end.
std::string withLineFeeds(const std::string& text) {
    std::string kept;
    kept.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays. "a\r\nb" becomes "a\nb\n".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        kept += text[i];
    }
    if (!kept.empty() && kept.back() != '\n') kept += '\n';
    return kept;
}

bool shelfOrder(const Collection& a, const Collection& b) {
    if (a.shipped != b.shipped) return a.shipped;
    if (a.name != b.name) return listedBefore(a.name, b.name);
    // Two files whose headers give the same name are ordered by file name.
    return listedBefore(a.fileName, b.fileName);
}

// The collection holding every one of `keys`, -1 for none.
int32_t collectionHoldingAll(const std::vector<std::string>& keys) {
    for (size_t i = 0; i < collectionShelf.entries.size(); ++i) {
        const Collection& collection = collectionShelf.entries[i];
        // Entries without levels, such as files that could not be read, are passed over before a
        // set is built for them.
        if (collection.keys.empty()) continue;
        const std::unordered_set<std::string> held(collection.keys.begin(), collection.keys.end());
        const bool all = std::all_of(keys.begin(), keys.end(),
                                     [&held](const std::string& key) { return held.count(key) > 0; });
        // A larger collection counts too: keys A and B match one holding A, B and C, but not two
        // collections holding one each. An empty `keys` would match the first collection that has
        // levels, so callers must rule that out first.
        if (all) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

Collection readCollectionText(const std::string& text, const std::string& fallbackName) {
    Collection collection;
    const ClassicFile file = readClassicText(text);
    collection.name = file.name.empty() ? fallbackName : file.name;
    collection.author = file.author;
    for (const ClassicLevel& level : file.levels) {
        GameMap map;
        const ClassicProblem problem = classicLevelProblem(level, map);
        if (problem != ClassicProblem::None) {
            // The old count is tested, so firstSkip keeps the first refused board while the count
            // goes on.
            if (collection.skippedCount++ == 0) collection.firstSkip = {level.number, level.title, problem};
            continue;
        }
        // Key, number and map are pushed together, so one index means the same level in all three
        // vectors. If board 2 of 3 is refused, numbers holds 1 and 3. The key is taken before the
        // map is moved away.
        collection.keys.push_back(levelKey(map));
        collection.numbers.push_back(level.number);
        // A collection holds thousands of levels: the per-square index of where the boxes
        // stand is made again when a level is entered (resetToStart), not kept for each.
        std::vector<int32_t>().swap(map.firstBoxOnSquare);
        // Swapping with an empty temporary gives the memory back, which clear() need not do. Until
        // resetToStart, box lookups on such a map scan the positions.
        std::vector<int32_t>().swap(map.targetsOnSquare);
        collection.levels.push_back(std::move(map));
    }
    // Refused boards alone set no problem as long as one level is left.
    if (collection.levels.empty()) collection.problem = looksBinary(text) ? kNotText : kNoLevels;
    return collection;
}

Collection readCollectionFile(const std::string& path, bool shipped) {
    Collection collection;
    const std::string fileName = lastPathComponent(path);
    std::string text;
    const FileReadStatus status = readTextFile(path, text, kMaxCollectionBytes);
    if (status != FileReadStatus::Ok) {
        collection.problem = readProblem(status);
    } else if (looksBinary(text)) {
        collection.problem = kNotText;
    } else {
        collection = readCollectionText(text, stemOf(fileName));
    }
    // After a failed read the record is still blank, so the file name stands in for the header's
    // name. The fields below are set after the branches because readCollectionText's result
    // replaces the whole record. The size and time are left to the caller.
    if (collection.name.empty()) collection.name = stemOf(fileName);
    collection.path = path;
    collection.fileName = fileName;
    collection.shipped = shipped;
    return collection;
}

int32_t findCollection(const std::string& path) {
    for (size_t i = 0; i < collectionShelf.entries.size(); ++i) {
        if (collectionShelf.entries[i].path == path) return static_cast<int32_t>(i);
    }
    return -1;
}

void refreshCollectionShelf() {
    std::vector<Collection>& entries = collectionShelf.entries;
    const int32_t selected = collectionShelf.selected;
    // Copied out now, because the loop below moves entries away and the list is then replaced.
    const std::string selectedPath =
        selected >= 0 && static_cast<size_t>(selected) < entries.size() ? entries[selected].path : "";

    std::vector<Collection> fresh;
    for (const bool shipped : {true, false}) {
        const std::string& directory =
            shipped ? gameDirectories.collections : gameDirectories.userCollections;
        for (const std::string& name : listDirectory(directory)) {
            if (name.empty() || name[0] == '.') continue;   // hidden, or a writer's temporary
            const std::string path = joinPath(directory, name);
            int64_t size = -1, time = 0;
            // The stamp is taken before the file is read. If the file changes size or time during
            // the read, the older stamp no longer matches and the next refresh reads it again.
            if (!fileStamp(path, size, time)) continue;
            const int32_t known = findCollection(path);
            if (known >= 0 && entries[known].fileSize == size && entries[known].fileTime == time) {
                fresh.push_back(std::move(entries[known]));
                continue;
            }
            Collection collection = readCollectionFile(path, shipped);
            collection.fileSize = size;
            collection.fileTime = time;
            fresh.push_back(std::move(collection));
        }
    }
    std::stable_sort(fresh.begin(), fresh.end(), shelfOrder);
    entries = std::move(fresh);
    const int32_t found = findCollection(selectedPath);
    // When the chosen file is gone, the old index is kept within the new list: 4 with three
    // entries left becomes 2, and an empty list gives 0.
    collectionShelf.selected =
        found >= 0 ? found : std::clamp<int32_t>(selected, 0, std::max<int32_t>(0, static_cast<int32_t>(entries.size()) - 1));
}

CollectionImport importCollectionText(const std::string& text, const std::string& fallbackName) {
    CollectionImport result;
    if (looksBinary(text)) {
        result.problem = kNotText;
        return result;
    }
    Collection read = readCollectionText(text, fallbackName);
    result.name = read.name;
    result.levels = static_cast<int>(read.levels.size());
    result.skippedCount = read.skippedCount;
    result.firstSkip = read.firstSkip;
    if (read.levels.empty()) {
        result.problem = read.problem;
        return result;
    }
    // The duplicate search below must see the directories as they are now, including files copied
    // in or removed by hand.
    refreshCollectionShelf();
    const int32_t holding = collectionHoldingAll(read.keys);
    if (holding >= 0) {
        result.duplicate = true;
        result.path = collectionShelf.entries[holding].path;
        result.name = collectionShelf.entries[holding].name;
        collectionShelf.selected = holding;
        return result;
    }
    const std::string& directory = gameDirectories.userCollections;
    // An empty path stands for a directory that could not be made, and the test below then stops
    // before writing.
    const std::string path = ensureDirectory(directory) ? freeNamedPath(directory, read.name, ".txt") : "";
    // The whole text is written, not only the levels read from it, so refused boards and comments
    // stay in the file.
    if (path.empty() || !writeFileAtomically(path, withLineFeeds(text))) {
        result.problem = trFormat("Nie można zapisać kolekcji w folderze {1}.", {directory});
        return result;
    }
    result.written = true;
    result.path = path;
    // The new file is on the shelf as read here, so the refresh does not read it again.
    Collection added = std::move(read);
    // `read` has been moved from here on; `result` took its name and counts earlier.
    added.path = path;
    added.fileName = lastPathComponent(path);
    added.shipped = false;
    // With path, size and time set, the refresh takes this entry over as unchanged. If the stamp
    // cannot be had, nothing is added and the refresh has to find and read the file itself.
    if (fileStamp(path, added.fileSize, added.fileTime)) collectionShelf.entries.push_back(std::move(added));
    refreshCollectionShelf();
    // The refresh has sorted the shelf, so the new entry is no longer at the end and is looked up
    // by path.
    const int32_t index = findCollection(path);
    if (index >= 0) collectionShelf.selected = index;
    return result;
}

CollectionImport importCollectionFile(const std::string& path) {
    std::string text;
    const FileReadStatus status = readTextFile(path, text, kMaxCollectionBytes);
    if (status != FileReadStatus::Ok) {
        CollectionImport result;
        result.problem = readProblem(status);
        return result;
    }
    return importCollectionText(text, stemOf(lastPathComponent(path)));
}

bool collectionLevelSolved(const Collection& collection, int32_t level) {
    // An index outside the collection counts as unsolved.
    if (level < 0 || static_cast<size_t>(level) >= collection.keys.size()) return false;
    return isSolved(recordsStore, collection.keys[static_cast<size_t>(level)]);
}

int32_t collectionSolvedCount(const Collection& collection) {
    int32_t solved = 0;
    for (size_t i = 0; i < collection.levels.size(); ++i) {
        if (collectionLevelSolved(collection, static_cast<int32_t>(i))) ++solved;
    }
    return solved;
}

int32_t nextUnsolvedLevel(const Collection& collection, int32_t after) {
    const int32_t count = static_cast<int32_t>(collection.levels.size());
    for (int32_t step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, hence the second step: with 3
        // levels, `after` -5 and step 1, -4 % 3 is -1, then 2. With `after` 2 the order is 0, 1,
        // 2. An empty collection never enters the loop, so nothing is divided by zero.
        const int32_t level = ((after + step) % count + count) % count;
        if (!collectionLevelSolved(collection, level)) return level;
    }
    return -1;
}

int32_t firstUnsolvedLevel(const Collection& collection) {
    const int32_t count = static_cast<int32_t>(collection.levels.size());
    if (count == 0) return 0;
    // Starting after the last level wraps to 0 at once, so the search runs from the first level to
    // the last.
    const int32_t level = nextUnsolvedLevel(collection, count - 1);
    return level < 0 ? 0 : level;
}

std::string collectionLevelText(const GameMap& map) {
    std::string text = classicBoardText(map);
    // The title goes after the board, where the reader looks first; a level without a name gets no
    // such line.
    if (!map.name.empty()) text += "Title: " + map.name + "\n";
    return text;
}
