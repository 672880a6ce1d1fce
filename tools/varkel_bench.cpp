// varkel-bench: how much of its 16 ms frame each screen takes with SDL's software renderer.
// Runs the game's own start-up and frame step headless (dummy video and audio drivers, window
// 1280 x 720, and 2560 x 1440 and 3840 x 2160 for the interface at 2x and 3x) in a scratch
// working directory, drives every screen with scripted mouse and keys,
// and prints per screen the median and 99th percentile of the CPU time of one frame step, next
// to two references measured in the same run: the bare frame (clear, present) and the blend
// floor (clear, one alpha-blended fill of the whole window, present). Also prints the time from
// process start to the first presented frame and the peak resident memory (of the 1280 x 720
// window, and after the larger windows as well). And the records
// store at scale: reading a store of 10,000 won levels, and a win written into it.
//
// The level frames are measured also as the game plays them (frames that change nothing skipped,
// the layers that stay kept): the scenes named "..._as_played".
//
// Usage: varkel-bench [--frames N] [--source DIR]
//   --frames N   measured frames per screen (default 600)
//   --source DIR directory holding Assets, Maps and UserMaps (default: the first of the working
//                directory, the executable's directory and its parents that holds Assets)
// The language is the game's choice from the environment: LANGUAGE=en measures it in English.
#include "app/app_context.h"
#include "app/frame.h"
#include "app/game_state.h"
#include "app/input.h"
#include "game/hint.h"
#include "maps/collections.h"
#include "game/rules.h"
#include "game/search_worker.h"
#include "maps/game_map.h"
#include "maps/map_file.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "maps/records.h"
#include "maps/save_game.h"
#include "ui/draw_record.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kDefaultFrames = 600;
constexpr int kWarmUpFrames = 30;
constexpr int kContinueSaves = 12;
// Enough 30 x 20 user maps that one page of three cards holds only them, wherever the project's
// own user maps leave the first of them.
constexpr int kBenchUserMaps = 5;
constexpr int kUserMapWidth = 30;
constexpr int kUserMapHeight = 20;
// The pointer rests here on screens that are not being clicked: on no button.
constexpr int kRestX = 4;
constexpr int kRestY = 4;
// The longest step, on the easiest difficulty level.
constexpr int kStepFrames = 32;

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "varkel-bench: %s\n", message.c_str());
    std::exit(1);
}

double nowMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// Milliseconds the process had already run when main was entered, from its start time in
// /proc (clock ticks since boot) against the boot-time clock. 0 when it cannot be read.
double msBeforeMain() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: the fields are counted after its closing parenthesis.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0.0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Field 22 of the line is the start time; field 3 is the first after the name.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const double ticks = std::strtod(field.c_str(), nullptr);
    const double startMs = ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    const double sinceStart = nowMs(CLOCK_BOOTTIME) - startMs;
    // A clock that disagrees (another time namespace) gives nonsense: leave it out.
    return sinceStart >= 0.0 && sinceStart < 10000.0 ? sinceStart : 0.0;
}

struct Options {
    int frames = kDefaultFrames;
    std::string source;
};

// The project directory: the data (Assets with the font) and the levels. The build directory
// holds Assets too, but no levels, so it is passed over.
bool isProjectDir(const fs::path& dir) {
    std::error_code error;
    return holdsGameData(dir.string()) && fs::is_directory(dir / kMapsDir, error);
}

std::string findSourceDir() {
    if (isProjectDir(fs::current_path())) return fs::current_path().string();
    char* base = SDL_GetBasePath();
    if (base == nullptr) return {};
    fs::path dir = fs::path(base).lexically_normal();
    SDL_free(base);
    if (!dir.has_filename()) dir = dir.parent_path();
    while (!dir.empty()) {
        if (isProjectDir(dir)) return dir.string();
        const fs::path parent = dir.parent_path();
        if (parent == dir) break;
        dir = parent;
    }
    return {};
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::atoi(argv[++i]);
            if (options.frames < 1) die("--frames needs a positive number");
        } else if (arg == "--source" && i + 1 < argc) {
            options.source = argv[++i];
        } else {
            die("usage: varkel-bench [--frames N] [--source DIR]");
        }
    }
    if (options.source.empty()) options.source = findSourceDir();
    if (options.source.empty() || !isProjectDir(options.source))
        die("no project directory (Assets with the font, and Maps) found; give it with --source");
    options.source = fs::absolute(options.source).string();
    return options;
}

// The scratch working directory: Assets linked from the project, empty level and save
// directories (filled later, after the first frame has been timed).
std::string enterWorkDir(const std::string& source) {
    std::string pattern = (fs::temp_directory_path() / "varkel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) die("cannot create a temporary directory");
    const fs::path dir = pattern;
    fs::create_directory_symlink(fs::path(source) / "Assets", dir / "Assets");
    fs::create_directory(dir / "Saves");
    fs::current_path(dir);
    return dir.string();
}

void copyLevels(const std::string& source, const std::string& name) {
    const fs::path from = fs::path(source) / name;
    std::error_code error;
    if (fs::is_directory(from, error)) fs::copy(from, name, fs::copy_options::recursive, error);
    if (error) die("cannot copy " + from.string() + ": " + error.message());
    fs::create_directories(name);
}

// A 30 x 20 level with every kind of square: a wall round the edge, pillars, pools of water,
// boxes and targets in rows, void corners, and an open corridor through the middle row where
// the player starts.
std::string benchMapText(const std::string& name, int orderKey, int variant) {
    std::vector<std::string> rows(kUserMapHeight, std::string(kUserMapWidth, ' '));
    for (int y = 0; y < kUserMapHeight; ++y) {
        for (int x = 0; x < kUserMapWidth; ++x) {
            char& c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            const bool edge = x == 0 || y == 0 || x == kUserMapWidth - 1 || y == kUserMapHeight - 1;
            if (edge) c = (x < 2 && y < 2) ? '.' : '#';
            else if (y == kUserMapHeight / 2) c = ' ';
            else if (y % 4 == 2 && x % 6 == 3) c = 'B';
            else if (y % 4 == 2 && x % 6 == 0) c = 'T';
            else if ((x + variant) % 7 == 5 && y % 5 == 1) c = 'W';
            else if ((x + y + variant) % 11 == 0) c = '#';
            else if ((x * 3 + y) % 17 == 0) c = 'D';
        }
    }
    rows[kUserMapHeight / 2][kUserMapWidth / 2] = 'P';
    int boxes = 0, targets = 0;
    for (const std::string& row : rows) {
        boxes += static_cast<int>(std::count(row.begin(), row.end(), 'B'));
        targets += static_cast<int>(std::count(row.begin(), row.end(), 'T'));
    }
    std::string text = "name=" + name + "\r\nwidth=" + std::to_string(kUserMapWidth) +
                       "\r\nheight=" + std::to_string(kUserMapHeight) + "\r\ntcount=" +
                       std::to_string(targets) + "\r\nbcount=" + std::to_string(boxes) +
                       "\r\ndifficulty=" + std::to_string(orderKey) +
                       "\r\ndifficultylevel=2\r\ntimelimit=900\r\nmapstart\r\n";
    for (const std::string& row : rows) text += row + "\r\n";
    return text + "mapend\r\neof\r\n";
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) die("cannot write " + path);
}

bool libraryHasOrderKey(int32_t key) {
    for (const GameMap& map : mapLibrary.maps)
        if (map.orderKey == key) return true;
    return false;
}

// Fills the scratch directory: the project's levels, a campaign level of our own when the
// project has none, a template and the 30 x 20 maps among the user maps, and twelve saves.
void prepareFixtures(const std::string& source) {
    copyLevels(source, kMapsDir);
    copyLevels(source, kUserMapsDir);

    loadMapLibrary(kMapsDir);
    if (mapLibrary.count == 0) {
        std::fprintf(stderr, "varkel-bench: the project has no campaign levels; using a 30x20 level of its own\n");
        writeFile(joinPath(kMapsDir, "bench.map"), benchMapText("Bench", 0, 0));
        loadMapLibrary(kMapsDir);
        if (mapLibrary.count == 0) die("the bench's own campaign level was not loaded");
    }

    loadMapLibrary(kUserMapsDir);
    if (!libraryHasOrderKey(0))
        writeFile(joinPath(kUserMapsDir, "~bench-template.map"), benchMapText("Nowa", 0, 0));
    // Names after every ordinary name in the listing, so they come last among order key 1.
    for (int i = 0; i < kBenchUserMaps; ++i) {
        writeFile(joinPath(kUserMapsDir, "~~bench-" + std::to_string(i) + ".map"),
                  benchMapText("Custom map", 1, i + 1));
    }

    // Twelve campaigns at levels 8 to 19, each row full of scores.
    loadMapLibrary(kMapsDir);
    const GameMap& anyLevel = mapLibrary.maps.front();
    for (int i = 0; i < kContinueSaves; ++i) {
        int32_t scores[kSaveScoreCount] = {};
        for (int n = 0; n < kSaveScoreCount; ++n) scores[n] = 10 + (37 * (i + 1) * (n + 3)) % 290;
        if (!writeSaveGame(anyLevel, true, 3600, scores, 8 + i, "Zapis " + std::to_string(i + 1)))
            die("cannot write the saves");
    }
}

// --- Frames ---------------------------------------------------------------------------------

struct Input {
    int mouseX = kRestX;
    int mouseY = kRestY;
    bool leftDown = false;
};

AppContext app;

// One frame as the main loop runs it, minus the sleep; returns its time in milliseconds on
// `clock`: the frame thread's CPU time unless said otherwise.
double timedFrame(const Input& input, clockid_t clock = CLOCK_THREAD_CPUTIME_ID) {
    const double start = nowMs(clock);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    app.frames += 1;
    sampleWindowSize(app);
    app.mouseX = input.mouseX;
    app.mouseY = input.mouseY;
    app.leftDown = input.leftDown;
    app.rightDown = false;
    mouseToLayout(app);
    frameStep(app);
    return nowMs(clock) - start;
}

// A reference frame: clear, the given drawing, present.
double timedReference(const std::function<void()>& draw) {
    const double start = nowMs(CLOCK_THREAD_CPUTIME_ID);
    SDL_RenderClear(app.renderer);
    draw();
    SDL_RenderPresent(app.renderer);
    return nowMs(CLOCK_THREAD_CPUTIME_ID) - start;
}

struct Result {
    std::string name;
    double median = 0.0;
    double p99 = 0.0;
};

Result summarise(const std::string& name, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    Result result{name, 0.0, 0.0};
    if (n == 0) return result;
    result.median = n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
    // Nearest rank: the smallest sample with at least 99% of the samples at or below it.
    const size_t rank = (99 * n + 99) / 100;
    result.p99 = samples[std::min(n, std::max<size_t>(rank, 1)) - 1];
    return result;
}

void switchScene(int32_t scene) {
    game.currentScene = scene;
    // A first frame again, even when the screen is the one already shown.
    game.framesInScene = 0;
}

// Runs warm-up frames, then `frames` timed ones; `before` sets the input of each frame.
std::vector<double> measure(int warmUp, int frames, const std::function<Input(int)>& before,
                            clockid_t clock = CLOCK_THREAD_CPUTIME_ID) {
    for (int i = 0; i < warmUp; ++i) timedFrame(before(i), clock);
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) samples.push_back(timedFrame(before(warmUp + i), clock));
    return samples;
}

// --- The game screen ------------------------------------------------------------------------

int32_t largestLevel() {
    int32_t best = 0;
    for (int32_t i = 1; i < mapLibrary.count; ++i) {
        const GameMap& a = mapLibrary.maps[static_cast<size_t>(i)];
        const GameMap& b = mapLibrary.maps[static_cast<size_t>(best)];
        if (a.width * a.height > b.width * b.height) best = i;
    }
    return best;
}

// A square the player can step onto without pushing, drowning or being refused.
bool freeSquare(const GameMap& map, int x, int y) {
    if (x < 0 || y < 0 || x >= map.width || y >= map.height) return false;
    const char tile = map.tileAt(x, y);
    if (tile == '#' || tile == '.') return false;
    bool sunk = false;
    for (int32_t i = 0; i < map.boxCount; ++i) {
        if (map.boxX[i] != x || map.boxY[i] != y) continue;
        if (!map.boxSunk[i]) return false;
        sunk = true;
    }
    return tile != 'W' || sunk;
}

// Puts the player on the free square nearest the level's middle that has a free neighbour,
// so that held keys keep stepping back and forth there.
bool placePlayerInMiddle(GameMap& map) {
    int bestX = -1, bestY = -1, bestDistance = 0;
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            if (!freeSquare(map, x, y)) continue;
            const bool neighbour = freeSquare(map, x - 1, y) || freeSquare(map, x + 1, y) ||
                                   freeSquare(map, x, y - 1) || freeSquare(map, x, y + 1);
            if (!neighbour) continue;
            const int distance = std::abs(2 * x + 1 - map.width) + std::abs(2 * y + 1 - map.height);
            if (bestX < 0 || distance < bestDistance) {
                bestX = x;
                bestY = y;
                bestDistance = distance;
            }
        }
    }
    if (bestX < 0) return false;
    map.playerX = bestX;
    map.playerY = bestY;
    return true;
}

// Holds one arrow key at a time: on in the same direction while the way is free, else the
// opposite one, else one of the other two. A key stays held through every step.
struct Walker {
    int direction = Right;

    void holdNextKey(const GameMap& map) {
        if (map.playerStep != 0) return;   // the held key is taken only between steps
        // Per direction: itself, its opposite, then the two others.
        static const int kTurns[4][4] = {
            {Up, Down, Left, Right}, {Right, Left, Up, Down}, {Down, Up, Right, Left}, {Left, Right, Down, Up}};
        for (int candidate : kTurns[direction]) {
            if (freeSquare(map, map.playerX + kDirectionDx[candidate], map.playerY + kDirectionDy[candidate])) {
                direction = candidate;
                break;
            }
        }
        static const SDL_Scancode kKeys[4] = {SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN,
                                              SDL_SCANCODE_LEFT};
        clearScriptedKeys();
        setScriptedKey(kKeys[direction], true);
    }
};

void startCampaignLevel(int32_t index) {
    mapLibrary.currentIndex = index;
    game.gameMode = Campaign;
    game.activeSaveIndex = -1;
    game.currentSaveName = "Zapis bench";
    std::fill(std::begin(game.levelScores), std::end(game.levelScores), 0);
    switchScene(Game);
}

// A user map from the browser: no title card, open water stops the player.
void startUserMapGame(int32_t index) {
    mapLibrary.currentIndex = index;
    game.gameMode = UserMap;
    game.activeSaveIndex = -1;
    game.fromEditor = false;
    switchScene(Game);
}

Result gameWhileWalking(int frames, const std::string& suffix = "") {
    loadMapLibrary(kMapsDir);
    const int32_t index = largestLevel();
    startCampaignLevel(index);
    timedFrame(Input{});   // enters the level
    GameMap& map = *game.activeMap;
    if (!placePlayerInMiddle(map)) die("the largest campaign level has no square to walk on");

    Walker walker;
    const int startMoves = map.moveCount;
    const std::vector<double> samples =
        measure(kTitleCardFrames + kWarmUpFrames, frames, [&](int) {
            walker.holdNextKey(*game.activeMap);
            return Input{};
        });
    clearScriptedKeys();
    if (game.currentScene != Game || game.activeMap == nullptr || game.activeMap->finished)
        die("the walk on the game screen ended the level");
    // A step lasts at most 32 frames and the next one starts on the frame after it ends.
    const int moves = game.activeMap->moveCount - startMoves;
    if (moves * (kStepFrames + 2) < frames) die("the player stood still on the game screen");
    const GameMap& shown = *game.activeMap;
    return summarise("game_largest_level_" + std::to_string(shown.width) + "x" +
                         std::to_string(shown.height) + "_walking" + suffix,
                     samples);
}

// The largest campaign level while the player thinks: the clock runs, nothing else moves.
Result gameWhileThinking(int frames) {
    loadMapLibrary(kMapsDir);
    startCampaignLevel(largestLevel());
    timedFrame(Input{});   // enters the level
    for (int i = 0; i < kTitleCardFrames; ++i) timedFrame(Input{});
    game.timerStartFrame = game.framesInScene;   // as after a first step
    const std::vector<double> samples = measure(kWarmUpFrames, frames, [](int) { return Input{}; });
    if (game.currentScene != Game || game.activeMap == nullptr || game.activeMap->finished)
        die("the level ended while nothing moved");
    return summarise("game_largest_level_thinking", samples);
}

Result wonOverlay(int frames) {
    const int32_t index = largestLevel();
    startCampaignLevel(index);
    timedFrame(Input{});
    GameMap& map = *game.activeMap;
    // Every target covered: the level is won on the spot.
    for (int32_t t = 0; t < map.targetCount && t < map.boxCount; ++t) {
        map.moveBox(t, map.targetX[t], map.targetY[t]);
    }
    map.moveCount = 120;
    if (!checkWin(map)) die("the won-level overlay could not be reached");
    const std::vector<double> samples =
        measure(kTitleCardFrames + kWarmUpFrames, frames, [](int) { return Input{}; });
    if (game.currentScene != Game || game.transitionStep < 40) die("the won-level card was not shown");
    return summarise("game_won_overlay", samples);
}

// A level of millions of states without a solution: seven boxes in a hall and a target in a
// pocket whose door lets a box in but never the player behind it. A hint search on it runs
// for its whole budget.
const char* const kSearchLevelRows[] = {
    "###########", "#T    #####", "### #######", "#         #", "#  B  B B #",
    "# T  B  T #", "#  B P  B #", "# T  B  T #", "#         #", "###########",
};

// The game screen of a user map while a hint search runs on it. The frame times are wall-clock
// times of the frame step: the frame thread's CPU time cannot see the worker competing with it
// for the machine's cores.
Result gameWhileSearching(int frames) {
    std::string text = "name=Bench search\r\nwidth=11\r\nheight=10\r\ntcount=5\r\nbcount=7\r\n"
                       "difficulty=1\r\ndifficultylevel=2\r\ntimelimit=900\r\nmapstart\r\n";
    for (const char* row : kSearchLevelRows) text += std::string(row) + "\r\n";
    writeFile(joinPath(kUserMapsDir, "~~~bench-search.map"), text + "mapend\r\neof\r\n");
    loadMapLibrary(kUserMapsDir);
    int32_t index = -1;
    for (int32_t i = 0; i < mapLibrary.count; ++i)
        if (mapLibrary.maps[static_cast<size_t>(i)].name == "Bench search") index = i;
    if (index < 0) die("the search level was not loaded");
    startUserMapGame(index);
    timedFrame(Input{});
    requestHint(game.hint);
    timedFrame(Input{});
    if (game.hint.phase != HintPhase::Searching) die("the hint search did not start");
    // A search that reaches its budget (a slow machine, a sanitizer build) is asked again, so
    // that one runs through every measured frame.
    const std::vector<double> samples = measure(kWarmUpFrames, frames, [](int) {
        if (game.hint.phase != HintPhase::Searching) requestHint(game.hint);
        return Input{};
    }, CLOCK_MONOTONIC);
    if (game.hint.phase != HintPhase::Searching || !searchRunning(game.searchWorker))
        die("no hint search ran through the measured frames");
    cancelSearch(game.searchWorker);
    return summarise("game_hint_search_wall_clock", samples);
}

// The process's largest resident memory so far, in megabytes.
double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// --- The other screens ----------------------------------------------------------------------

// The window at `scale` times 1280 x 720, whose interface is then drawn at that scale; the next
// frame takes the size.
void useWindowScale(int scale) {
    SDL_SetWindowSize(app.window, kWidth * scale, kHeight * scale);
    timedFrame(Input{});
    if (app.scale != scale || app.width != kWidth || app.height != kHeight)
        die("the window did not take the interface scale " + std::to_string(scale));
}

Result idleScreen(const std::string& name, int32_t scene, int frames) {
    switchScene(scene);
    const std::vector<double> samples = measure(kWarmUpFrames, frames, [](int) { return Input{}; });
    if (game.currentScene != scene) die(name + ": the screen was left");
    return summarise(name, samples);
}

Result userMapsBrowser(int frames) {
    switchScene(UserMaps);
    timedFrame(Input{});   // reads the user maps
    // The first page whose three cards are all 30 x 20 levels.
    int32_t page = -1;
    for (int32_t p = 1; 3 * p + 2 < mapLibrary.count && page < 0; ++p) {
        bool all = true;
        for (int32_t s = 0; s < 3; ++s) {
            const GameMap& map = mapLibrary.maps[static_cast<size_t>(3 * p + s)];
            all = all && map.width == kUserMapWidth && map.height == kUserMapHeight;
        }
        if (all) page = p;
    }
    if (page < 0) die("no page of the user maps shows three 30x20 levels");
    game.userMapsPage = page;
    const std::vector<double> samples = measure(kWarmUpFrames, frames, [](int) { return Input{}; });
    if (game.currentScene != UserMaps) die("the user maps browser was left");
    return summarise("user_maps_three_30x20_previews", samples);
}

// --- Collections ----------------------------------------------------------------------------

// A collection of `count` different levels of about 12 x 8 in the standard notation, each with
// its title: room `i` has its box and goal at places that depend on i.
std::string benchCollectionText(const std::string& name, int count) {
    std::string text = "Collection: " + name + "\nAuthor: varkel-bench\n\n";
    for (int i = 0; i < count; ++i) {
        const int width = 8 + i % 7, height = 6 + (i / 7) % 5;
        for (int y = 0; y < height; ++y) {
            std::string row(static_cast<size_t>(width), ' ');
            row.front() = row.back() = '#';
            if (y == 0 || y == height - 1) row.assign(static_cast<size_t>(width), '#');
            if (y == 1) row[1] = '@';
            if (y == 2) row[static_cast<size_t>(2 + i % (width - 4))] = '$';
            if (y == height - 2) row[static_cast<size_t>(width - 2 - (i / 3) % (width - 3))] = '.';
            text += row + "\n";
        }
        text += "Title: Bench " + std::to_string(i + 1) + "\n\n";
    }
    return text;
}

constexpr int kBenchCollectionLevels = 1000;
constexpr int kBenchImportLevels = 10000;

Result collectionsList(int frames) {
    if (!ensureDirectory(kUserCollectionsDir)) die("cannot make " + kUserCollectionsDir);
    writeFile(joinPath(kUserCollectionsDir, "bench-1000.txt"),
              benchCollectionText("Bench 1000", kBenchCollectionLevels));
    for (int i = 0; i < 6; ++i) {
        writeFile(joinPath(kUserCollectionsDir, "bench-small-" + std::to_string(i) + ".txt"),
                  benchCollectionText("Bench " + std::to_string(i), 20 + i));
    }
    game.collectionGridOpen = false;
    switchScene(Collections);
    const std::vector<double> samples = measure(kWarmUpFrames, frames, [](int) { return Input{}; });
    if (game.currentScene != Collections) die("the collections screen was left");
    return summarise("collections_list", samples);
}

// The grid of the 1,000-level collection at a page in its middle; the list scene read it.
Result collectionsGrid(int frames) {
    const int32_t index = findCollection(joinPath(gameDirectories.userCollections, "bench-1000.txt"));
    if (index < 0) die("the 1000-level collection was not read");
    collectionShelf.selected = index;
    switchScene(Collections);
    timedFrame(Input{});
    game.collectionGridOpen = true;
    game.collectionLevel = kBenchCollectionLevels / 2;
    const std::vector<double> samples = measure(kWarmUpFrames, frames, [](int) { return Input{}; });
    if (game.currentScene != Collections || !game.collectionGridOpen) die("the level grid was left");
    return summarise("collections_grid_1000", samples);
}

// Importing a 10,000-level file as a player's drop does it: read, every level checked and
// keyed, compared with the shelf, written. Wall-clock milliseconds of one import.
double collectionImportMs() {
    const std::string path = "bench-10000.txt";
    writeFile(path, benchCollectionText("Bench 10000", kBenchImportLevels));
    const double start = nowMs(CLOCK_MONOTONIC);
    const CollectionImport result = importCollectionFile(path);
    const double elapsed = nowMs(CLOCK_MONOTONIC) - start;
    if (!result.written || result.levels != kBenchImportLevels) {
        die("the 10000-level import did not come in whole: " + std::to_string(result.levels) + " levels, " +
            result.problem);
    }
    return elapsed;
}

Result editorPainting(int frames) {
    // The first of the bench's 30 x 20 user maps; the browser scene has loaded "UserMaps".
    int32_t index = -1;
    for (int32_t i = 0; i < mapLibrary.count && index < 0; ++i) {
        const GameMap& map = mapLibrary.maps[static_cast<size_t>(i)];
        if (map.orderKey == 1 && map.width == kUserMapWidth && map.height == kUserMapHeight) index = i;
    }
    if (index < 0) die("no 30x20 user map for the editor");
    mapLibrary.currentIndex = index;
    game.gameMode = UserMap;
    game.activeSaveIndex = -1;
    game.fromEditor = true;
    switchScene(Editor);
    timedFrame(Input{});

    // The held left button drags across the level, below and right of the panel buttons and
    // left of the palette, changing the kind painted now and then.
    const std::vector<double> samples = measure(kWarmUpFrames, frames, [](int i) {
        if (i % 50 == 0) game.editorTileIndex = (i / 50) % 8;
        Input input;
        input.mouseX = 240 + (i * 7) % 860;
        input.mouseY = 240 + (i * 3) % 400;
        input.leftDown = true;
        return input;
    });
    if (game.currentScene != Editor) die("the editor was left");
    return summarise("editor_30x20_painting", samples);
}

// --- The largest level the reader accepts ---------------------------------------------------

// 1000 x 1000 squares: walls round the edge; inside, a box on every square whose x + y is even
// and a target on every other free square of every fourth row, half a million boxes in all;
// the middle row is a corridor with the start at its left end and one box beside it.
std::string largestLevelText() {
    const int side = kMaxMapSide;
    std::string rows;
    int boxes = 0, targets = 0;
    for (int y = 0; y < side; ++y) {
        std::string row(static_cast<size_t>(side), ' ');
        for (int x = 0; x < side; ++x) {
            char& c = row[static_cast<size_t>(x)];
            if (x == 0 || y == 0 || x == side - 1 || y == side - 1) c = '#';
            else if (y == side / 2) c = ' ';
            else if ((x + y) % 2 == 0) c = 'B';
            else if (x % 2 == 0 && y % 4 == 1) c = 'T';
        }
        if (y == side / 2) {
            row[1] = 'P';
            row[2] = 'B';
        }
        boxes += static_cast<int>(std::count(row.begin(), row.end(), 'B'));
        targets += static_cast<int>(std::count(row.begin(), row.end(), 'T'));
        rows += row + "\r\n";
    }
    return "name=Ogromny\r\nwidth=" + std::to_string(side) + "\r\nheight=" + std::to_string(side) +
           "\r\ntcount=" + std::to_string(targets) + "\r\nbcount=" + std::to_string(boxes) +
           "\r\ndifficulty=1\r\ndifficultylevel=3\r\ntimelimit=900\r\nmapstart\r\n" + rows +
           "mapend\r\neof\r\n";
}

// The player holds the right arrow in the corridor and pushes its box along: every step is a
// push and every slide ends in a win check. Only the frames that start a push or end a slide
// are timed; the frames between them draw the same level.
Result largestLevelPushing(int frames) {
    const std::string directory = "LargestLevel";
    fs::create_directories(directory);
    writeFile(joinPath(directory, "largest.map"), largestLevelText());
    loadMapLibrary(directory);
    if (mapLibrary.count != 1) die("the largest accepted level was not loaded");
    startUserMapGame(0);
    timedFrame(Input{});   // enters the level
    const GameMap& map = *game.activeMap;
    const int boxes = map.boxCount;

    clearScriptedKeys();
    setScriptedKey(SDL_SCANCODE_RIGHT, true);
    for (int i = 0; i < kWarmUpFrames; ++i) timedFrame(Input{});
    std::vector<double> samples;
    int pushes = 0;
    for (int i = 0; samples.size() < static_cast<size_t>(frames); ++i) {
        if (i > 200 * frames) die("the pushes on the largest level stopped");
        const int32_t moves = map.moveCount;
        const size_t sliding = map.slidingBoxes.size();
        const double ms = timedFrame(Input{});
        const bool pushed = map.moveCount != moves && game.lastStepPushed;
        if (pushed) ++pushes;
        if (pushed || map.slidingBoxes.size() < sliding) samples.push_back(ms);
    }
    clearScriptedKeys();
    if (game.currentScene != Game || map.finished) die("the pushes ended the largest level");
    if (pushes == 0) die("no push on the largest level");
    return summarise("game_largest_accepted_" + std::to_string(map.width) + "x" + std::to_string(map.height) +
                         "_" + std::to_string(boxes) + "_boxes_push_frames",
                     samples);
}

// The records store of a player who has won 10,000 levels, each with two solutions of a few
// hundred steps: the time to read it (as the game does at start) and the time a win takes to
// enter and write it (as the game does on the frame of the win). Wall-clock milliseconds, the
// median of a few runs: writing waits for the disk.
struct RecordsTimes {
    int levels = 0;
    double loadMs = 0.0;
    double winMs = 0.0;
};

RecordsTimes recordsStoreTimes() {
    constexpr int kLevels = 10000;
    constexpr int kRuns = 5;
    const std::string path = "bench-records.txt";
    RecordsStore store;
    uint32_t seed = 12345;
    const auto nextRandom = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    const auto solution = [&](int steps) {
        std::string text;
        for (int i = 0; i < steps; ++i) text += "lurdLURD"[nextRandom() % 8];
        return text;
    };
    const auto keyOf = [](int i) {
        char key[40];
        std::snprintf(key, sizeof key, "k%032x", i + 1);
        return std::string(key);
    };
    for (int i = 0; i < kLevels; ++i) {
        const std::string steps = solution(150 + static_cast<int>(nextRandom() % 300));
        addWin(store, WinResult{keyOf(i), "Poziom " + std::to_string(i + 1),
                                RecordResult{static_cast<int32_t>(steps.size()), pushesOf(steps), steps},
                                1000 + static_cast<int64_t>(nextRandom() % 600000), "2026-12-17"});
    }
    if (!writeRecords(store, path)) die("the records store could not be written");

    std::vector<double> loads, wins;
    for (int run = 0; run < kRuns; ++run) {
        RecordsStore read;
        const double start = nowMs(CLOCK_MONOTONIC);
        const std::string problem = loadRecords(read, path);
        loads.push_back(nowMs(CLOCK_MONOTONIC) - start);
        if (!problem.empty() || read.levels.size() != static_cast<size_t>(kLevels)) die("the records store did not read back");

        const std::string steps = solution(200);
        const double winStart = nowMs(CLOCK_MONOTONIC);
        addWin(read, WinResult{keyOf(run * 997), "Poziom", RecordResult{200, pushesOf(steps), steps}, 5000, "2026-12-17"});
        if (!writeRecords(read, path)) die("the records store could not be written");
        wins.push_back(nowMs(CLOCK_MONOTONIC) - winStart);
    }
    removeFile(path);
    return {kLevels, summarise("load", loads).median, summarise("win", wins).median};
}

// The same in a child process: a store of 10,000 levels is no part of the game's own memory,
// which peak_rss_mb reports.
RecordsTimes recordsStoreTimesApart() {
    int channel[2];
    if (pipe(channel) != 0) die("no pipe for the records store's child");
    const pid_t child = fork();
    if (child < 0) die("the records store's child could not start");
    if (child == 0) {
        close(channel[0]);
        const RecordsTimes times = recordsStoreTimes();
        const ssize_t written = write(channel[1], &times, sizeof times);
        _exit(written == static_cast<ssize_t>(sizeof times) ? 0 : 1);
    }
    close(channel[1]);
    RecordsTimes times;
    const ssize_t got = read(channel[0], &times, sizeof times);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof times) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        die("the records store's child failed");
    return times;
}

void printReference(const Result& r) {
    std::printf("reference %s median_ms %.3f p99_ms %.3f\n", r.name.c_str(), r.median, r.p99);
}

}  // namespace

int main(int argc, char** argv) {
    const double mainEntered = nowMs(CLOCK_MONOTONIC);
    const double beforeMain = msBeforeMain();
    const Options options = parseOptions(argc, argv);

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string workDir = enterWorkDir(options.source);

    // The catalogues beside this program, where the portable game finds them beside itself:
    // with LANGUAGE=en the screens are measured in English.
    if (char* base = SDL_GetBasePath(); base != nullptr) {
        gameDirectories.locale = joinPath(base, kLocaleDir);
        SDL_free(base);
    }
    // Start-up as the game's entry does it, and its first frame: the main menu.
    useScriptedKeys(true);
    clearScriptedKeys();
    if (!startUp(app) || app.renderer == nullptr) die("SDL could not start");
    // What a frame costs when it is drawn: the game skips frames that would show nothing new,
    // which would leave the untouched screens measuring next to nothing.
    drawEveryFrame(true);
    timedFrame(Input{});
    const double startupMs = beforeMain + (nowMs(CLOCK_MONOTONIC) - mainEntered);
    if (app.width != kWidth || app.height != kHeight) die("the window is not 1280x720");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(app.renderer, &info) != 0 || std::strcmp(info.name, "software") != 0)
        die("the renderer is not SDL's software renderer");

    prepareFixtures(options.source);

    // References: the bare frame, and one alpha-blended fill of the whole window.
    std::vector<double> bare, floor;
    const SDL_Rect window = {0, 0, kWidth, kHeight};
    for (int i = 0; i < kWarmUpFrames + options.frames; ++i) {
        const double b = timedReference([] {});
        const double f = timedReference([&] {
            SDL_SetRenderDrawBlendMode(app.renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(app.renderer, 0, 0, 0, 200);
            SDL_RenderFillRect(app.renderer, &window);
            SDL_SetRenderDrawColor(app.renderer, 0, 0, 0, 255);
            SDL_SetRenderDrawBlendMode(app.renderer, SDL_BLENDMODE_NONE);
        });
        if (i >= kWarmUpFrames) {
            bare.push_back(b);
            floor.push_back(f);
        }
    }
    const Result bareResult = summarise("bare", bare);
    const Result floorResult = summarise("blend_floor", floor);

    std::vector<Result> scenes;
    scenes.push_back(idleScreen("main_menu", MainMenu, options.frames));
    scenes.push_back(gameWhileWalking(options.frames));
    scenes.push_back(wonOverlay(options.frames));
    scenes.push_back(gameWhileSearching(options.frames));
    scenes.push_back(idleScreen("continue_12_saves", Continue, options.frames));
    scenes.push_back(userMapsBrowser(options.frames));
    scenes.push_back(editorPainting(options.frames));
    scenes.push_back(idleScreen("training", Training, options.frames));
    scenes.push_back(largestLevelPushing(options.frames));
    scenes.push_back(collectionsList(options.frames));
    scenes.push_back(collectionsGrid(options.frames));
    const double importMs = collectionImportMs();
    const RecordsTimes records = recordsStoreTimesApart();

    // The level frames as the game plays them: a frame that changes nothing is skipped, and
    // the layers that stay from frame to frame are drawn once and kept.
    drawEveryFrame(false);
    for (Result played : {gameWhileWalking(options.frames), largestLevelPushing(options.frames),
                          gameWhileThinking(options.frames)}) {
        played.name += "_as_played";
        scenes.push_back(played);
    }
    drawEveryFrame(true);

    // The interface at 2x and 3x (a 2560 x 1440 and a 3840 x 2160 window), against the floor
    // of the 1280 x 720 window like every other scene. The game's memory is taken before: the
    // window's own pixels at 3x are 33 MB more, reported apart.
    const double peakMb = peakResidentMb();
    for (int scale : {2, 3}) {
        useWindowScale(scale);
        const std::string suffix = "_" + std::to_string(scale) + "x";
        scenes.push_back(idleScreen("main_menu" + suffix, MainMenu, options.frames));
        scenes.push_back(gameWhileWalking(options.frames, suffix));
    }
    useWindowScale(1);

    printReference(bareResult);
    printReference(floorResult);
    for (const Result& scene : scenes) {
        const double ratio = floorResult.median > 0.0 ? scene.median / floorResult.median : 0.0;
        std::printf("scene %s median_ms %.3f p99_ms %.3f ratio_to_floor %.2f\n", scene.name.c_str(),
                    scene.median, scene.p99, ratio);
    }
    std::printf("records levels %d load_ms %.1f win_write_ms %.1f\n", records.levels, records.loadMs,
                records.winMs);
    std::printf("collection_import_10000_levels_ms %.1f\n", importMs);
    std::printf("startup_ms %.1f\n", startupMs);
    std::printf("peak_rss_mb %.1f\n", peakMb);
    std::printf("peak_rss_large_windows_mb %.1f\n", peakResidentMb());
    std::fflush(stdout);

    shutDown(app);
    std::error_code error;
    fs::current_path(fs::temp_directory_path(), error);
    fs::remove_all(workDir, error);
    return 0;
}
