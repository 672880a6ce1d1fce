// The records store: for every level a player has won, in any mode, the best result by moves and
// by pushes with the solutions that made them, the least time, the date of the first win, the
// number of wins and the title the level had when last won. Levels are known by their key
// (maps/level_key.h), so a renamed or copied level keeps its record.
//
// The store is one text file in the player's data directory (gameDirectories.records), read
// whole at start and written whole by the atomic writer after every win. A file that cannot be
// read as a store is never emptied: it is moved aside under another name and a fresh store
// begins, with a message saying where the old one went.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// One result: its moves, its pushes and the steps that made it (l u r d walks, L U R D pushes,
// no counts). A win after a resumed game whose path was lost has no solution and no pushes.
struct RecordResult {
    int32_t moves = -1;       // -1: no result
    int32_t pushes = -1;      // -1: not known
    std::string solution;     // empty when not known
};

struct LevelRecord {
    std::string key;
    std::string title;             // the level's name at its last win
    RecordResult bestByMoves;      // least moves, then least pushes
    RecordResult bestByPushes;     // least pushes, then least moves; only results with pushes
    int64_t bestTimeMs = -1;       // least time of a win, -1 for none
    std::string firstSolved;       // date of the first win, YYYY-MM-DD
    int32_t wins = 0;
};

struct RecordsStore {
    std::vector<LevelRecord> levels;                    // in the order of their first wins
    std::unordered_map<std::string, std::size_t> byKey; // key -> index in levels
};

// The game's store, loaded at start from gameDirectories.records.
extern RecordsStore recordsStore;

// One win as the game saw it.
struct WinResult {
    std::string key;
    std::string title;
    RecordResult result;
    int64_t timeMs = -1;       // -1 when not measured
    std::string date;          // YYYY-MM-DD
};

// What a win changed, for the won card: the bests before it and which of them it beat.
struct WinOutcome {
    RecordResult previousByMoves;    // moves -1 when the level had no result yet
    RecordResult previousByPushes;
    bool newMovesRecord = false;     // better by moves (or the first result)
    bool newPushesRecord = false;    // better by pushes (or the first result with pushes)
    bool firstWin = false;
};

// Reads the store at `path` into `store`. A missing file is an empty store. A file that is not
// a store is moved aside (see damagedStorePath) and the store starts empty. Returns what the
// player should be told, empty when there is nothing to tell.
std::string loadRecords(RecordsStore& store, const std::string& path);

// Parses the store's text; on the first problem returns false with "line N: reason".
bool parseRecords(const std::string& text, RecordsStore& store, std::string& problem);
// The text the store is written as.
std::string recordsText(const RecordsStore& store);
// Writes the store with the atomic writer; false leaves the old file as it was.
bool writeRecords(const RecordsStore& store, const std::string& path);

// Where a damaged store at `path` is moved: "<path>.damaged-<date>-<time>", with a number added
// when that name is taken.
std::string damagedStorePath(const std::string& path, const std::string& stamp);

// The record of a level, nullptr when it has never been won.
const LevelRecord* findRecord(const RecordsStore& store, const std::string& key);
bool isSolved(const RecordsStore& store, const std::string& key);
// The best moves and the best pushes of a level; -1 when not known.
int32_t bestMovesOf(const RecordsStore& store, const std::string& key);
int32_t bestPushesOf(const RecordsStore& store, const std::string& key);

// True when `a` is better than `b` by moves (ties broken by pushes when both are known); by
// pushes (ties broken by moves; only results whose pushes are known). A result with moves -1
// is never better; any result is better than none.
bool betterByMoves(const RecordResult& a, const RecordResult& b);
bool betterByPushes(const RecordResult& a, const RecordResult& b);

// Adds a win to the store in memory and tells what it changed. The caller writes the store.
WinOutcome addWin(RecordsStore& store, const WinResult& win);

// True when the text is a plain solution: only the letters l u r d L U R D.
bool isPlainSolution(const std::string& text);
// Pushes of a plain solution (its capital letters).
int32_t pushesOf(const std::string& solution);

// Today's local date, YYYY-MM-DD.
std::string todayDate();
