// varkel-hints: plays levels of a file in the classic text notation by hints alone, as a player
// pressing H again and again would, and prints for each level how many hints it took, how many
// of them searched, and the longest and total time of a hint. The hints run through the game's
// own hint code (game/hint.*) with the game's search budget, and every step through the game's
// own step (game/play_step.*); only the window and the animation are left out.
//
// Usage: varkel-hints [--levels LIST] [--max-hints N] FILE
//   --levels LIST  the levels to play, numbered from 1, separated by commas (default: all)
//   --max-hints N  a level not won after N hints counts as lost (default 5000)
//
// A level whose box or player starts on a goal cannot be written as a .map file and so cannot
// be imported as a user level; it is played all the same and marked "(not importable)".
// Times are those of a hint from the press to the mark: wall clock, and the processor time of
// the whole process (the search's thread and the waiting one). Exit status 0 when every level
// chosen was won.
#include "app/game_state.h"
#include "game/hint.h"
#include "game/move_history.h"
#include "game/play_step.h"
#include "game/rules.h"
#include "game/search_worker.h"
#include "maps/classic_levels.h"
#include "maps/game_map.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct LevelRun {
    bool won = false;
    int32_t hints = 0;
    int32_t searches = 0;
    double longestWall = 0.0, longestProcessor = 0.0, totalWall = 0.0;
    std::string failure;
};

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The step's animation ended at once, with the win check the end of a box's slide makes.
void endAnimation(GameMap& map) {
    map.playerStep = 0;
    bool slid = false;
    for (int32_t& step : map.boxStep) {
        slid = slid || step > 0;
        step = 0;
    }
    if (slid) checkWin(map);
}

LevelRun playByHints(GameMap map, int32_t maxHints) {
    LevelRun run;
    HintState hint;
    SearchWorker worker;
    startHistory(game.moveHistory, map);
    while (!map.finished && run.hints < maxHints) {
        const auto wallBefore = std::chrono::steady_clock::now();
        const double processorBefore = processorSeconds();
        requestHint(hint);
        updateHint(hint, worker, map);
        while (hint.phase == HintPhase::Searching) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            updateHint(hint, worker, map);
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        run.longestWall = std::max(run.longestWall, wall);
        run.longestProcessor = std::max(run.longestProcessor, processorSeconds() - processorBefore);
        run.totalWall += wall;
        if (hint.phase != HintPhase::Showing) {
            run.failure = hint.message;
            break;
        }
        requestHint(hint);
        updateHint(hint, worker, map);
        for (int32_t direction = nextHintStep(hint, map); direction >= 0;
             direction = nextHintStep(hint, map)) {
            playStep(map, direction);
            endAnimation(map);
        }
        ++run.hints;
    }
    run.searches = hint.searches;
    run.won = map.finished && !map.drowned;
    resetHint(hint, worker);
    return run;
}

bool parseLevels(const std::string& text, size_t count, std::vector<size_t>& levels) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, end - start);
        if (item.empty() || item.size() > 6 || item.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        const size_t number = std::stoul(item);
        if (number < 1 || number > count) return false;
        levels.push_back(number);
        start = end + 1;
    }
    return !levels.empty();
}

int usage() {
    std::fprintf(stderr, "usage: varkel-hints [--levels LIST] [--max-hints N] FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string levelList, path;
    int32_t maxHints = 5000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--levels" && i + 1 < argc) {
            levelList = argv[++i];
        } else if (arg == "--max-hints" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos) {
                return usage();
            }
            maxHints = std::stoi(value);
        } else if (path.empty() && arg.rfind("--", 0) != 0) {
            path = arg;
        } else {
            return usage();
        }
    }
    if (path.empty()) return usage();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: error: cannot be read\n", path.c_str());
        return 2;
    }
    const std::vector<ClassicLevel> classic = readClassicLevels(in);
    std::vector<size_t> levels;
    if (levelList.empty()) {
        for (size_t n = 1; n <= classic.size(); ++n) levels.push_back(n);
    } else if (!parseLevels(levelList, classic.size(), levels)) {
        return usage();
    }

    std::printf("level won hints searches longest_wall_s longest_processor_s total_wall_s\n");
    int32_t won = 0;
    double longest = 0.0;
    for (const size_t number : levels) {
        GameMap map;
        std::string why;
        if (!classicLevelMap(classic[number - 1], map, why)) {
            std::printf("%zu error: %s\n", number, why.c_str());
            continue;
        }
        bool importable = map.tileAt(map.startX, map.startY) != 'T';
        for (int32_t i = 0; i < map.boxCount; ++i) {
            importable = importable && map.tileAt(map.boxX[i], map.boxY[i]) != 'T';
        }
        map.resetToStart();
        const LevelRun run = playByHints(map, maxHints);
        std::printf("%zu %s %d %d %.3f %.3f %.2f%s%s%s\n", number, run.won ? "yes" : "NO", run.hints,
                    run.searches, run.longestWall, run.longestProcessor, run.totalWall,
                    importable ? "" : " (not importable)", run.failure.empty() ? "" : " ",
                    run.failure.c_str());
        std::fflush(stdout);
        won += run.won ? 1 : 0;
        longest = std::max(longest, run.longestWall);
    }
    std::printf("won %d of %zu; longest hint %.3f s\n", won, levels.size(), longest);
    return won == static_cast<int32_t>(levels.size()) ? 0 : 1;
}
