// Crashes while files are written: a child process killed outright (SIGKILL) at every named
// point of the file writer, and at random moments of a scripted campaign, leaves every file of
// "Saves" and "UserMaps" either as it was or as it was meant to become, each readable, and the
// campaign's save at least at the level after the last one won.
#include "tests/test_game_support.h"

#include "maps/crash_points.h"
#include "maps/map_file.h"
#include "maps/paths.h"
#include "maps/save_game.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

using namespace gametest;
namespace fs = std::filesystem;

namespace {


std::string fileText(const std::string& path) {
    std::string text;
    return readTextFile(path, text, 1 << 24) == FileReadStatus::Ok ? text : std::string("<unreadable>");
}

bool saveReadable(const std::string& path) {
    MapReadError error;
    readSaveGame(path, &error);
    return error.ok();
}

bool levelReadable(const std::string& path) {
    MapReadError error;
    readMapFile(path, &error);
    return error.ok();
}

// Runs `write` in a child process with the crash point armed; returns the child's wait status.
int writeInChild(const char* point, const std::function<void()>& write) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv("VARKEL_CRASH_AT", point, 1);
        write();
        _exit(0);   // the point was never reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(CrashPoints, AKillAtEveryPointOfTheWriterLeavesTheOldFileOrTheNew) {
    harness::enterTempWorkDir();
    writeLevel("UserMaps/a.map", {.rows = kOnePushWithRoom});
    MapReadError error;
    GameMap map = readMapFile("UserMaps/a.map", &error);
    ASSERT_TRUE(error.ok()) << error.reason;
    const int32_t scores[20] = {7};

    // The level as edited: a wall painted below the box; the save a step further on.
    GameMap moved = map;
    moved.rows[2][2] = '#';
    moved.playerY = 2;
    struct Kind {
        const char* what;
        std::string path;
        std::string before, after;
        bool (*readable)(const std::string&);
    };
    const Kind kinds[] = {
        {"a save", "Saves/Zapis 1.sav", saveGameText(map, true, 600, scores, 0, "Zapis 1"),
         saveGameText(moved, false, 300, scores, 1, "Zapis 1"), saveReadable},
        {"a level", "UserMaps/a.map", mapFileText(map), mapFileText(moved), levelReadable},
    };
    const char* const points[] = {kCrashHalfWritten, kCrashWritten, kCrashBeforeRename, kCrashAfterRename};
    for (const Kind& kind : kinds) {
        ASSERT_NE(kind.before, kind.after);
        for (const char* point : points) {
            SCOPED_TRACE(std::string(kind.what) + " killed at " + point);
            ASSERT_TRUE(writeFileAtomically(kind.path, kind.before));
            const int status = writeInChild(point, [&kind] { writeFileAtomically(kind.path, kind.after); });
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the point was not reached";
            const std::string found = fileText(kind.path);
            // Up to the rename the old file stands; from it on, the new one.
            const bool renamed = std::string(point) == kCrashAfterRename;
            EXPECT_EQ(found, renamed ? kind.after : kind.before);
            EXPECT_TRUE(kind.readable(kind.path));
            // A temporary left behind is hidden from every listing of levels and saves.
            for (const auto& entry : fs::directory_iterator(fs::path(kind.path).parent_path())) {
                const std::string name = entry.path().filename().string();
                if (name != fs::path(kind.path).filename().string()) {
                    EXPECT_EQ(name[0], '.') << name;
                }
            }
        }
    }
}

// --- A scripted campaign killed at random moments ---------------------------------------------

constexpr int kScriptLevels = 4;
constexpr int kRounds = 6;

// The child: a campaign of one-push levels played through the harness from the first level to
// the last, with some walking before each win, and a user level written over between levels.
// It reports on stdout where it works and each level won (after the frame that saved it).
TEST(CrashPlay, DISABLED_ScriptedCampaign) {
    const std::string dir = harness::enterTempWorkDir();
    for (int i = 0; i < kScriptLevels; ++i)
        writeLevel("Maps/" + std::to_string(i) + ".map", {.orderKey = i, .rows = kOnePushWithRoom});
    writeLevel("UserMaps/a.map", {.rows = kOnePushWithRoom});
    std::printf("dir %s\n", dir.c_str());
    std::fflush(stdout);
    AppContext& app = harness::start();
    (void)app;
    loadMapLibrary("Maps");
    game.currentSaveName = "Zapis 1";
    enterGame(Campaign, 0);
    harness::runFrames(1);
    for (int level = 0; level < kScriptLevels; ++level) {
        runTitleCard();
        for (int walk = 0; walk < 2; ++walk) {
            stepWith(SDL_SCANCODE_S);
            stepWith(SDL_SCANCODE_W);
        }
        stepWith(SDL_SCANCODE_D);
        harness::runFrames(5);
        if (!activeMap().finished) _exit(3);
        std::printf("won %d\n", level);
        std::fflush(stdout);
        writeLevel("UserMaps/a.map", {.name = "Wersja " + std::to_string(level), .rows = kOnePushWithRoom});
        runTransition();
        click(kCardRightButton);
        harness::runFrames(2);
    }
    std::printf("done\n");
    std::fflush(stdout);
}

struct ScriptRun {
    std::string dir;
    int lastWon = -1;
    bool done = false;
};

// Starts the scripted campaign in a child process and kills it after `killAfter` (none when
// zero), reading its reports until it ends.
ScriptRun runScript(std::chrono::microseconds killAfter) {
    int out[2];
    if (pipe(out) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execl("/proc/self/exe", "test_crash_points", "--gtest_filter=CrashPlay.DISABLED_ScriptedCampaign",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::thread killer;
    if (killAfter.count() > 0) {
        killer = std::thread([child, killAfter] {
            std::this_thread::sleep_for(killAfter);
            kill(child, SIGKILL);
        });
    }
    ScriptRun run;
    FILE* reports = fdopen(out[0], "r");
    char line[4096];
    while (reports != nullptr && std::fgets(line, sizeof line, reports) != nullptr) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.rfind("dir ", 0) == 0) run.dir = text.substr(4);
        if (text.rfind("won ", 0) == 0) run.lastWon = std::atoi(text.c_str() + 4);
        if (text == "done") run.done = true;
    }
    if (reports != nullptr) std::fclose(reports);
    if (killer.joinable()) killer.join();
    int status = 0;
    waitpid(child, &status, 0);
    return run;
}

TEST(CrashPlay, KilledAtRandomMomentsEveryFileStaysWholeAndNoWinIsLost) {
    // One run to the end measures how long the script takes here.
    const auto begun = std::chrono::steady_clock::now();
    const ScriptRun whole = runScript(std::chrono::microseconds(0));
    const auto length = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);
    ASSERT_TRUE(whole.done);
    ASSERT_EQ(whole.lastWon, kScriptLevels - 1);
    EXPECT_EQ(readSaveGame(whole.dir + "/Saves/Zapis 1.sav").level, 20);
    fs::remove_all(whole.dir);

    std::mt19937 random(1616);
    int killedMidway = 0;
    std::string wins;
    for (int round = 0; round < kRounds; ++round) {
        const auto killAfter = std::chrono::microseconds(1 + random() % static_cast<uint64_t>(length.count()));
        const ScriptRun run = runScript(killAfter);
        SCOPED_TRACE("killed after " + std::to_string(killAfter.count()) + " us, last level won " +
                     std::to_string(run.lastWon));
        if (run.dir.empty()) continue;   // killed before it had even begun
        killedMidway += !run.done;
        wins += " " + std::to_string(run.lastWon);
        for (const char* folder : {"/Saves", "/UserMaps"}) {
            for (const auto& entry : fs::directory_iterator(run.dir + folder)) {
                const std::string name = entry.path().filename().string();
                if (name[0] == '.') continue;   // a temporary, skipped by every listing
                const bool save = name.size() > 4 && name.substr(name.size() - 4) == ".sav";
                EXPECT_TRUE(save ? saveReadable(entry.path().string()) : levelReadable(entry.path().string())) << name;
            }
        }
        if (run.lastWon >= 0) {
            const SaveGame save = readSaveGame(run.dir + "/Saves/Zapis 1.sav");
            const int next = run.lastWon == kScriptLevels - 1 ? 20 : run.lastWon + 1;
            EXPECT_GE(save.level, next);
        }
        fs::remove_all(run.dir);
    }
    std::printf("%d of %d runs killed before the end of a %.0f ms script; last level won in each:%s\n",
                killedMidway, kRounds, length.count() / 1000.0, wins.c_str());
    // The moments are drawn within the length of a whole run, so nearly every run is cut short.
    EXPECT_GE(killedMidway, 1);
}

}  // namespace
