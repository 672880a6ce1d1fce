// varkel-maps: the level designer's tool. It checks level files the way the game loads them,
// plays moves through the game's own rules, solves levels and imports levels written in the
// classic box-pushing text notation.
//
//   varkel-maps check FILE...
//   varkel-maps play [--campaign] [--index N] FILE MOVES
//   varkel-maps solve [--max-seconds S] [--processor-time] [--max-memory MIB] [--reference]
//                     [--index N] FILE
//   varkel-maps import [--level L] FILE OUTDIR
//   varkel-maps import --collection FILE...
//   varkel-maps collections
//   varkel-maps rate [--max-states N] [--max-seconds S] FILE...
//   varkel-maps generate [options] OUTDIR   (options in the README)
//   varkel-maps records
//   varkel-maps twins FILE...
//   varkel-maps export FILE...
//
// play and solve take a .map file or a file in the classic notation; --index N picks the Nth
// level of a classic file that holds several. play's MOVES may be shortened as solution files
// write them: counts and bracketed groups ("3r2(dl)U"). records prints the player's records
// store, found where the game finds it. twins names every two levels among the files (.map
// files, or every level of a file in the classic notation) that are the same puzzle turned or
// mirrored, and exits with 1 when it finds any. export prints .map files as the levels of a
// collection in the classic notation (water in the game's letters), each with its name as its
// title.
#include "game/rules.h"
#include "maps/classic_levels.h"
#include "maps/collections.h"
#include "maps/game_map.h"
#include "maps/map_file.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "maps/records.h"
#include "game/solution.h"
#include "solver/solver.h"
#include "varkel_maps/generator.h"
#include "varkel_maps/rating.h"
#include "varkel_maps/twins.h"

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include <charconv>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitGaveUp = 3;
constexpr int kExitInternal = 4;

// The solver's memory for its states unless --max-memory says otherwise: large searches pay,
// and this leaves most of a desktop machine's memory free.
constexpr size_t kDefaultSolveMemoryMiB = 4096;

// Frames per step on difficulty levels 1, 2 and 3 with a key held (60 frames a second).
constexpr int32_t kFramesPerStep[3] = {32, 16, 11};

int usage() {
    std::fprintf(stderr,
                 "usage: varkel-maps check FILE...\n"
                 "       varkel-maps play [--campaign] [--index N] FILE MOVES\n"
                 "       varkel-maps solve [--max-seconds S] [--processor-time] [--max-memory MIB]\n"
                 "                         [--reference] [--index N] FILE\n"
                 "       varkel-maps import [--level L] FILE OUTDIR\n"
                 "       varkel-maps import --collection FILE...\n"
                 "       varkel-maps collections\n"
                 "       varkel-maps rate [--max-states N] [--max-seconds S] FILE...\n"
                 "       varkel-maps generate [--seed N] [--size WxH] [--boxes N] [--spare N]\n"
                 "           [--water N] [--tier N] [--tries N] [--search-states N]\n"
                 "           [--rate-states N] [--min-states N] [--max-states N] [--min-pushes N]\n"
                 "           [--max-slack N] [--max-unused PERCENT] [--water-matters] OUTDIR\n"
                 "       varkel-maps records\n"
                 "       varkel-maps twins FILE...\n"
                 "       varkel-maps export FILE...\n");
    return kExitUsage;
}

// --- loading as the game's library does ---

struct LoadedMap {
    GameMap map;
    int line = 0;
    std::string problem;  // empty when the game would load the file
};

// The library's own verdict, for the library of the directory holding the file: a campaign
// level ("Maps") also needs a positive time limit.
LoadedMap loadLikeTheGame(const std::string& path) {
    LoadedMap loaded;
    if (!isRegularFile(path)) {
        loaded.problem = fileExists(path) ? "not a regular file" : "cannot be read";
        return loaded;
    }
    MapReadError error;
    loaded.map = readMapFile(path, &error);
    loaded.problem = libraryRefusal(loaded.map, error, directoryHolding(path), loaded.line);
    return loaded;
}

void printProblem(const std::string& path, const LoadedMap& loaded) {
    if (loaded.line > 0) {
        std::printf("%s:%d: error: %s\n", path.c_str(), loaded.line, loaded.problem.c_str());
    } else {
        std::printf("%s: error: %s\n", path.c_str(), loaded.problem.c_str());
    }
}

// A level to play or solve: a .map file, or one level of a file in the classic text notation
// (told apart by the extension, else by the content: a .map file has a "mapstart" line).
// `index` counts the levels of a classic file from 1; 0 asks for the only one.
LoadedMap loadLevel(const std::string& path, int64_t index) {
    LoadedMap loaded;
    bool isMapFile = path.size() >= 4 && path.compare(path.size() - 4, 4, ".map") == 0;
    std::string text;
    if (!isMapFile && isRegularFile(path)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        if (!in) {
            loaded.problem = "cannot be read";
            return loaded;
        }
        text = content.str();
        std::istringstream lines(text);
        std::string line;
        while (!isMapFile && std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            isMapFile = line == "mapstart";
        }
    }
    if (isMapFile || !isRegularFile(path)) {
        if (index > 1) {
            loaded.problem = "a .map file holds one level, not " + std::to_string(index);
            return loaded;
        }
        return loadLikeTheGame(path);
    }
    std::istringstream in(text);
    const std::vector<ClassicLevel> levels = readClassicLevels(in);
    if (levels.empty()) {
        loaded.problem = "no levels found";
        return loaded;
    }
    if (index == 0 && levels.size() > 1) {
        loaded.problem = "holds " + std::to_string(levels.size()) +
                         " levels: choose one with --index N";
        return loaded;
    }
    if (index > static_cast<int64_t>(levels.size())) {
        loaded.problem = "holds " + std::to_string(levels.size()) + " levels, not " +
                         std::to_string(index);
        return loaded;
    }
    const ClassicLevel& level = levels[index == 0 ? 0 : index - 1];
    loaded.line = level.firstLine;
    if (!classicLevelMap(level, loaded.map, loaded.problem)) return loaded;
    loaded.line = 0;
    loaded.map.filePath = path;
    return loaded;
}

// Reads the value of --index: a level number from 1.
bool parseIndex(const std::string& text, int64_t& index) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, index);
    return error == std::errc() && last == end && index >= 1;
}

int checkCommand(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    int status = kExitOk;
    for (const std::string& path : args) {
        const LoadedMap loaded = loadLikeTheGame(path);
        if (!loaded.problem.empty()) {
            printProblem(path, loaded);
            status = kExitFailed;
            continue;
        }
        const GameMap& map = loaded.map;
        std::printf("%s: ok %dx%d boxes=%d targets=%d level=%d key=%d limit=%d\n", path.c_str(),
                    map.width, map.height, map.boxCount, map.targetCount, map.difficultyLevel,
                    map.orderKey, map.timeLimit);
    }
    return status;
}

// --- playing moves as the game screen does for held keys ---

// Applies the moves from the map's present position until the level is finished; returns how
// many were applied. A pushed box finishes its slide before the next step, so the win check
// runs after every push, as it does on the game screen.
int32_t playMoves(GameMap& map, const std::string& moves, bool campaign) {
    int32_t applied = 0;
    for (const char letter : moves) {
        const int32_t direction = directionOfStep(letter);
        const MoveResult result = tryMove(map, 0, 0, direction, -1, campaign);
        ++applied;
        if (result != Blocked) {
            map.playerX += kDirectionDx[direction];
            map.playerY += kDirectionDy[direction];
            map.facing = direction;
            ++map.moveCount;
            map.splashPending = false;
        }
        // Only the boxes that slide: a level may hold half a million boxes.
        std::vector<int32_t> sliding;
        sliding.swap(map.slidingBoxes);
        for (const int32_t i : sliding) {
            if (i < 0 || i >= map.boxCount || map.boxStep[i] <= 0) continue;
            map.boxStep[i] = 0;
            checkWin(map);
        }
        if (map.finished) break;
    }
    return applied;
}

const char* resultText(const GameMap& map) {
    if (map.drowned) return "drowned";
    return map.finished ? "won" : "playing";
}

int playCommand(const std::vector<std::string>& args) {
    bool campaign = false;
    int64_t index = 0;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--campaign") {
            campaign = true;
        } else if (args[i] == "--index") {
            if (i + 1 >= args.size() || !parseIndex(args[i + 1], index)) return usage();
            ++i;
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 2) return usage();
    const SolutionText moves = expandSolution(rest[1]);
    if (!moves.ok()) {
        const std::size_t at = moves.errorAt;
        const char shown = at < rest[1].size() ? rest[1][at] : ' ';
        switch (moves.error) {
            case SolutionTextError::BadLetter:
                std::fprintf(stderr, "varkel-maps: move '%c' is not one of u r d l\n", shown);
                break;
            case SolutionTextError::CountWithoutStep:
                std::fprintf(stderr, "varkel-maps: the count at character %zu is followed by no move\n", at + 1);
                break;
            case SolutionTextError::Unbalanced:
                std::fprintf(stderr, "varkel-maps: the bracket at character %zu has no partner\n", at + 1);
                break;
            case SolutionTextError::TooLong:
                std::fprintf(stderr, "varkel-maps: the moves come to more than %zu steps\n", kMaxSolutionSteps);
                break;
            case SolutionTextError::None: break;
        }
        return kExitUsage;
    }
    LoadedMap loaded = loadLevel(rest[0], index);
    if (!loaded.problem.empty()) {
        printProblem(rest[0], loaded);
        return kExitUsage;
    }
    GameMap& map = loaded.map;
    map.resetToStart();
    const int32_t applied = playMoves(map, moves.steps, campaign);
    std::printf("applied: %d\n", applied);
    std::printf("result: %s\n", resultText(map));
    std::printf("player: %d %d facing %d\n", map.playerX, map.playerY, map.facing);
    std::printf("moves: %d\n", map.moveCount);
    for (int32_t i = 0; i < map.boxCount; ++i) {
        std::printf("box: %d %d %s\n", map.boxX[i], map.boxY[i],
                    map.boxSunk[i] ? "sunk" : "afloat");
    }
    // Each target with each box on it, counted by the map's own index of boxes on squares.
    if (!map.boxIndexFits()) map.indexBoxes();
    std::printf("on-targets: %d/%d\n", map.boxesOnTargetsNow, map.targetCount);
    return kExitOk;
}

// --- solving ---

bool parseSeconds(const std::string& text, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && seconds > 0.0 && seconds < 1e7;
}

int solveCommand(const std::vector<std::string>& args) {
    SolveLimits limits;
    limits.maxMemoryBytes = kDefaultSolveMemoryMiB << 20;
    int64_t index = 0;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--max-seconds") {
            if (i + 1 >= args.size() || !parseSeconds(args[i + 1], limits.maxSeconds)) {
                return usage();
            }
            ++i;
        } else if (args[i] == "--processor-time") {
            limits.processorTime = true;
        } else if (args[i] == "--reference") {
            limits.reference = true;
        } else if (args[i] == "--max-memory") {
            int64_t mebibytes = 0;
            if (i + 1 >= args.size() || !parseIndex(args[i + 1], mebibytes) ||
                mebibytes > (int64_t{1} << 30)) {
                return usage();
            }
            limits.maxMemoryBytes = static_cast<size_t>(mebibytes) << 20;
            ++i;
        } else if (args[i] == "--index") {
            if (i + 1 >= args.size() || !parseIndex(args[i + 1], index)) return usage();
            ++i;
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 1) return usage();
    LoadedMap loaded = loadLevel(rest[0], index);
    if (!loaded.problem.empty()) {
        printProblem(rest[0], loaded);
        return kExitUsage;
    }
    GameMap& map = loaded.map;
    map.resetToStart();
    const SolveOutcome outcome = solveLevel(map, limits);
    // Search figures for benchmarks, on the error stream so the result stays easy to read.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr,
                 "states: %llu expanded, %llu stored; time: %.3f s; peak: %ld KiB; "
                 "processor: %.3f s\n",
                 static_cast<unsigned long long>(outcome.statesExpanded),
                 static_cast<unsigned long long>(outcome.statesStored), outcome.elapsedSeconds,
                 usage.ru_maxrss, outcome.processorSeconds);
    switch (outcome.status) {
        case SolveStatus::Unsolvable:
            std::printf("unsolvable\n");
            return kExitFailed;
        case SolveStatus::GaveUp:
            std::printf("gave up\n");
            return kExitGaveUp;
        case SolveStatus::Solved:
            break;
    }
    // A solution is only printed once the game's own rules have played it to a win, in the
    // campaign too (it never walks into open water).
    for (const bool campaign : {false, true}) {
        GameMap replay = map;
        replay.resetToStart();
        const int32_t applied = playMoves(replay, outcome.solution, campaign);
        if (!replay.finished || replay.drowned ||
            applied != static_cast<int32_t>(outcome.solution.size())) {
            std::fprintf(stderr, "varkel-maps: internal error: the solution found does not "
                                 "replay to a win: %s\n", outcome.solution.c_str());
            return kExitInternal;
        }
    }
    const int32_t moves = static_cast<int32_t>(outcome.solution.size());
    const double seconds = playingSeconds(moves, map.difficultyLevel);
    std::printf("solution: %s\n", outcome.solution.c_str());
    std::printf("moves: %d\n", moves);
    std::printf("pushes: %d\n", outcome.pushes);
    std::printf("seconds: %.1f\n", seconds);
    return kExitOk;
}

// --- rating ---

bool parseCount(const std::string& text, uint64_t& value) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    value = std::stoull(text);
    return value > 0;
}

// One line per level. --max-seconds bounds the default search that finds a solution when the
// reference search reaches its cap. A level that cannot be loaded or is unsolvable fails the run (exit 1)
// ahead of one that is undecided (exit 3).
int rateCommand(const std::vector<std::string>& args) {
    uint64_t maxStates = kReferenceStateCap;
    double maxSeconds = 60.0;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--max-states") {
            if (i + 1 >= args.size() || !parseCount(args[i + 1], maxStates)) return usage();
            ++i;
        } else if (args[i] == "--max-seconds") {
            if (i + 1 >= args.size() || !parseSeconds(args[i + 1], maxSeconds)) return usage();
            ++i;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty()) return usage();
    bool failed = false, undecided = false;
    for (const std::string& path : files) {
        const LoadedMap loaded = loadLikeTheGame(path);
        if (!loaded.problem.empty()) {
            printProblem(path, loaded);
            failed = true;
            continue;
        }
        const LevelRating rating = rateLevel(loaded.map, maxStates, maxSeconds);
        std::printf("%s %s\n", path.c_str(), ratingLine(rating).c_str());
        std::fflush(stdout);
        failed = failed || rating.verdict == RatingVerdict::Unsolvable;
        undecided = undecided || rating.verdict == RatingVerdict::Undecided;
    }
    if (failed) return kExitFailed;
    return undecided ? kExitGaveUp : kExitOk;
}

// --- generating drafts ---

bool parseSmall(const std::string& text, int32_t low, int32_t high, int32_t& value) {
    uint64_t wide = 0;
    if (text == "0") {
        wide = 0;
    } else if (!parseCount(text, wide)) {
        return false;
    }
    if (wide < static_cast<uint64_t>(low) || wide > static_cast<uint64_t>(high)) return false;
    value = static_cast<int32_t>(wide);
    return true;
}

bool parseSize(const std::string& text, int32_t& width, int32_t& height) {
    const size_t x = text.find('x');
    return x != std::string::npos && parseSmall(text.substr(0, x), 5, 30, width) &&
           parseSmall(text.substr(x + 1), 5, 20, height);
}

int generateCommand(const std::vector<std::string>& args) {
    GeneratorOptions options;
    std::string outDir;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--water-matters") {
            options.waterMatters = true;
            continue;
        }
        if (option.rfind("--", 0) != 0) {
            if (!outDir.empty()) return usage();
            outDir = option;
            continue;
        }
        if (i + 1 >= args.size()) return usage();
        const std::string& value = args[++i];
        uint64_t count = 0;
        bool ok = true;
        if (option == "--seed") {
            ok = value == "0" || parseCount(value, options.seed);
            if (value == "0") options.seed = 0;
        } else if (option == "--size") {
            ok = parseSize(value, options.width, options.height);
        } else if (option == "--boxes") {
            ok = parseSmall(value, 1, 40, options.boxes);
        } else if (option == "--spare") {
            ok = parseSmall(value, 0, 20, options.spare);
        } else if (option == "--water") {
            ok = parseSmall(value, 0, 200, options.water);
        } else if (option == "--tier") {
            ok = parseSmall(value, 1, 3, options.tier);
        } else if (option == "--tries") {
            ok = parseSmall(value, 1, 1000000, options.tries);
        } else if (option == "--search-states") {
            ok = parseCount(value, options.searchStates);
        } else if (option == "--rate-states") {
            ok = parseCount(value, options.rateStates);
        } else if (option == "--min-states") {
            ok = parseCount(value, count);
            options.minStates = count;
        } else if (option == "--max-states") {
            ok = parseCount(value, count);
            options.maxStates = count;
        } else if (option == "--min-pushes") {
            ok = parseSmall(value, 0, 100000, options.minPushes);
        } else if (option == "--max-slack") {
            ok = parseSmall(value, 0, 100, options.maxSlack);
        } else if (option == "--max-unused") {
            ok = parseSmall(value, 0, 100, options.maxUnused);
        } else {
            ok = false;
        }
        if (!ok) return usage();
    }
    if (outDir.empty() || options.spare >= options.boxes) return usage();
    if (!ensureDirectory(outDir)) {
        std::fprintf(stderr, "%s: error: cannot create the directory\n", outDir.c_str());
        return kExitUsage;
    }
    const GeneratorReport report = generateLevels(options);
    int status = kExitOk;
    for (const Draft& draft : report.kept) {
        std::string stem = draft.name;
        std::replace(stem.begin(), stem.end(), ' ', '-');
        stem[0] = 's';  // "szkic-SEED-N.map"
        const std::string path = joinPath(outDir, stem + ".map");
        if (!writeFileAtomically(path, draftFileText(draft, options.tier))) {
            std::fprintf(stderr, "%s: error: cannot be written\n", path.c_str());
            status = kExitFailed;
            continue;
        }
        std::printf("%s %s\n", path.c_str(), ratingLine(draft.rating).c_str());
    }
    std::printf("tried %d, kept %zu\n", report.tried, report.kept.size());
    return status;
}

// --- importing the classic text notation ---

// The game's directories as the game picks them: installed when the install layout's data lies
// beside this program, else portable, relative to the working directory.
void chooseDirectoriesLikeTheGame() {
    namespace fs = std::filesystem;
    StartLocations where;
    std::error_code error;
    where.executableDir = fs::read_symlink("/proc/self/exe", error).parent_path().string();
    where.workingDir = fs::current_path(error).string();
    where.installedDataFromExecutable = VARKEL_DATA_FROM_EXECUTABLE;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr) where.xdgDataHome = xdg;
    if (const char* home = std::getenv("HOME"); home != nullptr) where.home = home;
    const DirectoryChoice choice = chooseGameDirectories(where);
    // Portable: the working directory's folders, wherever the data was found.
    gameDirectories = choice.directories.installed ? choice.directories : GameDirectories{};
}

// import --collection: each file into the player's collections, as the game imports a file
// dropped on its window.
int importCollectionsCommand(const std::vector<std::string>& files) {
    if (files.empty()) return usage();
    chooseDirectoriesLikeTheGame();
    int status = kExitOk;
    for (const std::string& file : files) {
        const CollectionImport result = importCollectionFile(file);
        const std::string source = printableText(file);
        if (!result.problem.empty()) {
            std::fprintf(stderr, "%s: error: %s\n", source.c_str(), result.problem.c_str());
            status = kExitFailed;
            continue;
        }
        if (result.skippedCount > 0) {
            const CollectionSkip& skip = result.firstSkip;
            const std::string title = skip.title.empty() ? "" : " \"" + printableText(skip.title) + "\"";
            std::fprintf(stderr, "%s: skipped %d boards, the first: level %d%s: %s\n", source.c_str(),
                         result.skippedCount, skip.number, title.c_str(), classicProblemReport(skip.problem));
        }
        if (result.duplicate) {
            std::printf("%s: already there as %s: nothing added\n", source.c_str(),
                        printableText(result.path).c_str());
        } else {
            std::printf("%s: %s: %d levels\n", source.c_str(), printableText(result.path).c_str(), result.levels);
        }
    }
    return status;
}

bool readRecordsFile(const std::string& path, RecordsStore& store);

// collections: one line per collection in the screen's order: file name, name, levels, solved.

int collectionsCommand(const std::vector<std::string>& args) {
    if (!args.empty()) return usage();
    chooseDirectoriesLikeTheGame();
    refreshCollectionShelf();
    // Solved means won, as the records store beside the collections keeps it. A store the game
    // would set aside counts nothing solved, as the game then counts, after the line saying why.
    if (!readRecordsFile(gameDirectories.records, recordsStore)) recordsStore = RecordsStore{};
    for (const Collection& collection : collectionShelf.entries) {
        std::printf("%s\t%s\t%zu\t%d\n", printableText(collection.fileName).c_str(),
                    printableText(collection.name).c_str(), collection.levels.size(),
                    collectionSolvedCount(collection));
    }
    return kExitOk;
}

int importCommand(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "--collection") {
        return importCollectionsCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    int32_t level = 1;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--level") {
            if (i + 1 >= args.size()) return usage();
            const std::string& value = args[++i];
            if (value != "1" && value != "2" && value != "3") return usage();
            level = value[0] - '0';
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 2) return usage();
    const std::string& source = rest[0];
    const std::string& outDir = rest[1];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: error: cannot be read\n", source.c_str());
        return kExitUsage;
    }
    if (!ensureDirectory(outDir)) {
        std::fprintf(stderr, "%s: error: cannot create the directory\n", outDir.c_str());
        return kExitUsage;
    }
    std::string stem = lastPathComponent(source);
    if (const size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) {
        stem.resize(dot);
    }

    int status = kExitOk;
    const std::vector<ClassicLevel> levels = readClassicLevels(in);
    for (size_t index = 0; index < levels.size(); ++index) {
        const ClassicLevel& classic = levels[index];
        GameMap map;
        std::string why;
        if (classicLevelMap(classic, map, why)) {
            // A .map file marks boxes and the player by letters on their squares, and a
            // square holds one letter: a target under either cannot be written.
            for (int32_t i = 0; i < map.boxCount && why.empty(); ++i) {
                if (map.tileAt(map.boxX[i], map.boxY[i]) == 'T') {
                    why = "a box starts on a goal, which the game's letters cannot hold";
                }
            }
            if (why.empty() && map.tileAt(map.startX, map.startY) == 'T') {
                why = "the player starts on a goal, which the game's letters cannot hold";
            }
        }
        if (!why.empty()) {
            const std::string title =
                classic.title.empty() ? "" : " \"" + printableText(classic.title) + "\"";
            std::fprintf(stderr, "%s:%d: skipped: %s (level %d%s)\n", source.c_str(),
                         classic.firstLine, why.c_str(), classic.number, title.c_str());
            status = kExitFailed;
            continue;
        }
        char number[32];
        std::snprintf(number, sizeof number, "%04zu", index + 1);
        const std::string path = joinPath(outDir, stem + "-" + number + ".map");

        map.difficultyLevel = level;
        // The game's writer gives order key 1 and a 60 s limit; only the name is the level's.
        std::string text = mapFileText(map);
        const std::string name = classic.title.empty()
                                     ? stem + " " + std::to_string(index + 1)
                                     : classic.title;
        text.replace(0, text.find("\r\n"), "name=" + name);

        MapReadError error;
        const GameMap written = readMapText(text, path, &error);
        if (!error.ok()) {
            std::fprintf(stderr, "%s:%d: skipped: %s\n", source.c_str(), classic.firstLine,
                         error.reason.c_str());
            status = kExitFailed;
            continue;
        }
        if (!writeFileAtomically(path, text)) {
            std::fprintf(stderr, "%s: error: cannot be written\n", path.c_str());
            status = kExitFailed;
            continue;
        }
        std::printf("%s: %s %dx%d boxes=%d targets=%d\n", path.c_str(), written.name.c_str(),
                    written.width, written.height, written.boxCount, written.targetCount);
    }
    if (levels.empty()) {
        std::fprintf(stderr, "%s: error: no levels found\n", source.c_str());
        status = kExitFailed;
    }
    return status;
}

// --- the records store ---

// Where the game keeps the player's records, decided as the game decides it: installed beside
// this tool, the player's data directory; portable, the game's data directory, which is the
// working directory when it holds the data.
std::string recordsStorePath() {
    StartLocations where;
    std::error_code error;
    where.executableDir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
    where.workingDir = std::filesystem::current_path(error).string();
    where.installedDataFromExecutable = VARKEL_DATA_FROM_EXECUTABLE;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr) where.xdgDataHome = xdg;
    if (const char* home = std::getenv("HOME"); home != nullptr) where.home = home;
    const DirectoryChoice choice = chooseGameDirectories(where);
    if (!choice.enter.empty()) return joinPath(choice.enter, choice.directories.records);
    return choice.directories.records;
}

std::string secondsText(int64_t ms) {
    if (ms < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return text;
}

std::string countText(int32_t count) { return count < 0 ? "-" : std::to_string(count); }

// A records store; empty when the file is not there (no level won yet). False, with a line on
// stderr, when the file cannot be read or is no records store (the tool never sets it aside:
// that is the game's to do, with its message).
bool readRecordsFile(const std::string& path, RecordsStore& store) {
    if (!fileExists(path)) return true;
    std::string text;
    if (readTextFile(path, text, std::size_t{1} << 30) != FileReadStatus::Ok) {
        std::fprintf(stderr, "varkel-maps: %s: cannot be read\n", path.c_str());
        return false;
    }
    std::string problem;
    if (!parseRecords(text, store, problem)) {
        std::fprintf(stderr, "varkel-maps: %s: not a records store: %s\n", path.c_str(), problem.c_str());
        return false;
    }
    return true;
}

// One level a line, tab-separated: title, best moves, best pushes, least time in seconds, the
// best solution by moves and the best by pushes in full letters ("-" for what is not known).
int recordsCommand(const std::vector<std::string>& args) {
    if (!args.empty()) return usage();
    RecordsStore store;
    if (!readRecordsFile(recordsStorePath(), store)) return kExitFailed;
    std::string out;
    for (const LevelRecord& level : store.levels) {
        const auto solution = [](const RecordResult& r) { return r.pushes >= 0 ? r.solution : std::string("-"); };
        out += printableText(level.title) + '\t' + countText(level.bestByMoves.moves) + '\t' +
               countText(level.bestByPushes.pushes) + '\t' + secondsText(level.bestTimeMs) + '\t' +
               solution(level.bestByMoves) + '\t' + solution(level.bestByPushes) + '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kExitOk;
}

}  // namespace

// The tool is silent: the win sound the rules ask for goes nowhere. Defining it here keeps the
// game's audio module, and with it the whole sound library, out of the tool.
void playEffect(const std::string&) {}

// --- levels that are one puzzle turned or mirrored ---

int twinsCommand(const std::vector<std::string>& files) {
    if (files.empty()) return usage();
    struct Named {
        std::string name;
        std::string form;
    };
    std::vector<Named> levels;
    bool failed = false;
    for (const std::string& path : files) {
        // A .map file, or a classic file of one level, loads at once; a classic file of
        // several names its levels by number.
        const LoadedMap only = loadLevel(path, 0);
        std::vector<std::pair<std::string, LoadedMap>> loaded;
        if (only.problem.rfind("holds ", 0) == 0) {
            std::ifstream in(path, std::ios::binary);
            const int64_t count = static_cast<int64_t>(readClassicLevels(in).size());
            for (int64_t index = 1; index <= count; ++index)
                loaded.emplace_back(path + " #" + std::to_string(index), loadLevel(path, index));
        } else {
            loaded.emplace_back(path, only);
        }
        for (const auto& [name, level] : loaded) {
            if (!level.problem.empty()) {
                printProblem(name, level);
                failed = true;
                continue;
            }
            levels.push_back({name, puzzleForm(level.map)});
        }
    }
    bool twins = false;
    for (size_t a = 0; a < levels.size(); ++a) {
        for (size_t b = a + 1; b < levels.size(); ++b) {
            if (levels[a].form != levels[b].form) continue;
            std::printf("%s = %s\n", levels[a].name.c_str(), levels[b].name.c_str());
            twins = true;
        }
    }
    std::printf("%zu levels, %s\n", levels.size(), twins ? "twins found" : "no two alike");
    return failed || twins ? kExitFailed : kExitOk;
}

// --- levels written for a collection ---

int exportCommand(const std::vector<std::string>& files) {
    if (files.empty()) return usage();
    bool failed = false;
    for (const std::string& path : files) {
        const LoadedMap loaded = loadLikeTheGame(path);
        if (!loaded.problem.empty()) {
            // Not among the levels: the output stays a collection.
            std::fprintf(stderr, "%s: error: %s\n", path.c_str(), loaded.problem.c_str());
            failed = true;
            continue;
        }
        std::printf("\n%s", collectionLevelText(loaded.map).c_str());
    }
    return failed ? kExitFailed : kExitOk;
}

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "check") return checkCommand(args);
    if (command == "play") return playCommand(args);
    if (command == "solve") return solveCommand(args);
    if (command == "import") return importCommand(args);
    if (command == "rate") return rateCommand(args);
    if (command == "generate") return generateCommand(args);
    if (command == "twins") return twinsCommand(args);
    if (command == "export") return exportCommand(args);
    if (command == "records") return recordsCommand(args);
    if (command == "collections") return collectionsCommand(args);
    return usage();
}
