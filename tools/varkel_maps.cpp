// varkel-maps: the level designer's tool. It checks level files the way the game loads them,
// plays moves through the game's own rules, solves levels and imports levels written in the
// classic box-pushing text notation.
//
//   varkel-maps check FILE...
//   varkel-maps play [--campaign] FILE MOVES
//   varkel-maps solve [--max-seconds S] FILE
//   varkel-maps import [--level L] FILE OUTDIR
#include "game/rules.h"
#include "maps/game_map.h"
#include "maps/map_file.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "game/solver.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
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

// Frames per step on difficulty levels 1, 2 and 3 with a key held (60 frames a second).
constexpr int32_t kFramesPerStep[3] = {32, 16, 11};

int usage() {
    std::fprintf(stderr,
                 "usage: varkel-maps check FILE...\n"
                 "       varkel-maps play [--campaign] FILE MOVES\n"
                 "       varkel-maps solve [--max-seconds S] FILE\n"
                 "       varkel-maps import [--level L] FILE OUTDIR\n");
    return kExitUsage;
}

// --- loading as the game's library does ---

struct LoadedMap {
    GameMap map;
    int line = 0;
    std::string problem;  // empty when the game would load the file
};

// The library takes a file when the reader finds it well-formed, its difficulty level is 1 to
// 3 and its order key 0 to 19; the messages are the library's own.
LoadedMap loadLikeTheGame(const std::string& path) {
    LoadedMap loaded;
    if (!isRegularFile(path)) {
        loaded.problem = fileExists(path) ? "not a regular file" : "cannot be read";
        return loaded;
    }
    MapReadError error;
    loaded.map = readMapFile(path, &error);
    if (!error.ok()) {
        loaded.line = error.line;
        loaded.problem = error.reason;
    } else if (loaded.map.difficultyLevel < 1 || loaded.map.difficultyLevel > 3) {
        loaded.line = error.difficultyLevelLine;
        loaded.problem = "difficulty level " + std::to_string(loaded.map.difficultyLevel) +
                         " is not 1, 2 or 3";
    } else if (loaded.map.orderKey < 0 || loaded.map.orderKey > kMaxOrderKey) {
        loaded.line = error.orderKeyLine;
        loaded.problem = "order key " + std::to_string(loaded.map.orderKey) + " is not 0 to " +
                         std::to_string(kMaxOrderKey);
    }
    return loaded;
}

void printProblem(const std::string& path, const LoadedMap& loaded) {
    if (loaded.line > 0) {
        std::printf("%s:%d: error: %s\n", path.c_str(), loaded.line, loaded.problem.c_str());
    } else {
        std::printf("%s: error: %s\n", path.c_str(), loaded.problem.c_str());
    }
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

int32_t directionOfLetter(char letter) {
    switch (letter) {
        case 'u': case 'U': return Up;
        case 'r': case 'R': return Right;
        case 'd': case 'D': return Down;
        case 'l': case 'L': return Left;
        default: return -1;
    }
}

// Applies the moves from the map's present position until the level is finished; returns how
// many were applied. A pushed box finishes its slide before the next step, so the win check
// runs after every push, as it does on the game screen.
int32_t playMoves(GameMap& map, const std::string& moves, bool campaign) {
    int32_t applied = 0;
    for (const char letter : moves) {
        const int32_t direction = directionOfLetter(letter);
        const MoveResult result = tryMove(map, 0, 0, direction, -1, campaign);
        ++applied;
        if (result != Blocked) {
            map.playerX += kDirectionDx[direction];
            map.playerY += kDirectionDy[direction];
            map.facing = direction;
            ++map.moveCount;
            map.splashPending = false;
        }
        for (int32_t i = 0; i < map.boxCount; ++i) {
            if (map.boxStep[i] > 0) {
                map.boxStep[i] = 0;
                checkWin(map);
            }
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
    std::vector<std::string> rest;
    for (const std::string& arg : args) {
        if (arg == "--campaign") {
            campaign = true;
        } else {
            rest.push_back(arg);
        }
    }
    if (rest.size() != 2) return usage();
    for (const char letter : rest[1]) {
        if (directionOfLetter(letter) < 0) {
            std::fprintf(stderr, "varkel-maps: move '%c' is not one of u r d l\n", letter);
            return kExitUsage;
        }
    }
    LoadedMap loaded = loadLikeTheGame(rest[0]);
    if (!loaded.problem.empty()) {
        printProblem(rest[0], loaded);
        return kExitUsage;
    }
    GameMap& map = loaded.map;
    map.resetToStart();
    const int32_t applied = playMoves(map, rest[1], campaign);
    std::printf("applied: %d\n", applied);
    std::printf("result: %s\n", resultText(map));
    std::printf("player: %d %d facing %d\n", map.playerX, map.playerY, map.facing);
    std::printf("moves: %d\n", map.moveCount);
    for (int32_t i = 0; i < map.boxCount; ++i) {
        std::printf("box: %d %d %s\n", map.boxX[i], map.boxY[i],
                    map.boxSunk[i] ? "sunk" : "afloat");
    }
    int32_t covered = 0;
    for (int32_t t = 0; t < map.targetCount; ++t) {
        for (int32_t i = 0; i < map.boxCount; ++i) {
            if (map.boxX[i] == map.targetX[t] && map.boxY[i] == map.targetY[t]) ++covered;
        }
    }
    std::printf("on-targets: %d/%d\n", covered, map.targetCount);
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
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--max-seconds") {
            if (i + 1 >= args.size() || !parseSeconds(args[i + 1], limits.maxSeconds)) {
                return usage();
            }
            ++i;
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 1) return usage();
    LoadedMap loaded = loadLikeTheGame(rest[0]);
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
    std::fprintf(stderr, "states: %llu expanded, %llu stored; time: %.3f s; peak: %ld KiB\n",
                 static_cast<unsigned long long>(outcome.statesExpanded),
                 static_cast<unsigned long long>(outcome.statesStored), outcome.elapsedSeconds,
                 usage.ru_maxrss);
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
    const double seconds =
        moves * kFramesPerStep[map.difficultyLevel - 1] / 60.0;
    std::printf("solution: %s\n", outcome.solution.c_str());
    std::printf("moves: %d\n", moves);
    std::printf("pushes: %d\n", outcome.pushes);
    std::printf("seconds: %.1f\n", seconds);
    return kExitOk;
}

// --- importing the classic text notation ---

struct ClassicLevel {
    std::string title;
    int firstLine = 0;
    std::vector<std::string> lines;
};

bool isBoardLine(const std::string& line) {
    if (line.find('#') == std::string::npos) return false;
    return line.find_first_not_of("#@$.*+ -_") == std::string::npos;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<ClassicLevel> readClassicLevels(std::istream& in) {
    std::vector<ClassicLevel> levels;
    std::string line, title;
    bool inLevel = false;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (isBoardLine(line)) {
            if (!inLevel) {
                levels.push_back({title, number, {}});
                title.clear();
                inLevel = true;
            }
            levels.back().lines.push_back(line);
            continue;
        }
        inLevel = false;
        if (!line.empty() && line[0] == ';') title = trimmed(line.substr(1));
    }
    return levels;
}

// Turns one level into the game's letters; an empty result with the reason when it cannot be.
bool convertLevel(const ClassicLevel& level, std::vector<std::string>& rows, std::string& why) {
    size_t width = 0;
    for (const std::string& line : level.lines) width = std::max(width, line.size());
    const int32_t height = static_cast<int32_t>(level.lines.size());
    if (width > static_cast<size_t>(kMaxMapSide) || height > kMaxMapSide) {
        why = "larger than " + std::to_string(kMaxMapSide) + " squares a side";
        return false;
    }
    rows.assign(height, std::string(width, '.'));
    int32_t players = 0, startX = 0, startY = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < level.lines[y].size(); ++x) {
            char& letter = rows[y][x];
            switch (level.lines[y][x]) {
                case '#': letter = '#'; break;
                case '@': letter = 'P'; ++players; startX = static_cast<int32_t>(x); startY = y; break;
                case '$': letter = 'B'; break;
                case '.': letter = 'T'; break;
                case '*':
                    why = "a box starts on a goal, which the game's letters cannot hold";
                    return false;
                case '+':
                    why = "the player starts on a goal, which the game's letters cannot hold";
                    return false;
                default: letter = ' '; break;
            }
        }
    }
    if (players != 1) {
        why = players == 0 ? "no player" : "more than one player";
        return false;
    }
    // Floor the player cannot reach (boxes do not stop the walk) lies outside the walls.
    std::vector<std::vector<uint8_t>> inside(height, std::vector<uint8_t>(width, 0));
    std::vector<std::pair<int32_t, int32_t>> stack = {{startX, startY}};
    inside[startY][startX] = 1;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        for (int32_t d = 0; d < 4; ++d) {
            const int32_t nx = x + kDirectionDx[d], ny = y + kDirectionDy[d];
            if (nx < 0 || ny < 0 || nx >= static_cast<int32_t>(width) || ny >= height) continue;
            if (inside[ny][nx] || rows[ny][nx] == '#' || rows[ny][nx] == '.') continue;
            inside[ny][nx] = 1;
            stack.push_back({nx, ny});
        }
    }
    for (int32_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            if (!inside[y][x] && rows[y][x] == ' ') rows[y][x] = '.';
        }
    }
    return true;
}

int importCommand(const std::vector<std::string>& args) {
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
        std::vector<std::string> rows;
        std::string why;
        if (!convertLevel(classic, rows, why)) {
            std::fprintf(stderr, "%s:%d: skipped: %s\n", source.c_str(), classic.firstLine,
                         why.c_str());
            status = kExitFailed;
            continue;
        }
        char number[32];
        std::snprintf(number, sizeof number, "%04zu", index + 1);
        const std::string path = joinPath(outDir, stem + "-" + number + ".map");

        GameMap map;
        map.width = static_cast<int32_t>(rows.empty() ? 0 : rows[0].size());
        map.height = static_cast<int32_t>(rows.size());
        map.rows = rows;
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

}  // namespace

// The tool is silent: the win sound the rules ask for goes nowhere. Defining it here keeps the
// game's audio module, and with it the whole sound library, out of the tool.
void playEffect(const std::string&) {}

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "check") return checkCommand(args);
    if (command == "play") return playCommand(args);
    if (command == "solve") return solveCommand(args);
    if (command == "import") return importCommand(args);
    return usage();
}
