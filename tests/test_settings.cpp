// The player's settings kept between runs: settings.txt read (damaged and unknown lines
// ignored), written only with what the player chose, through the atomic writer; its place in
// an installed and a portable game; and mute, fullscreen and the zoom taken from it at start
// and written when the player changes them.
#include "app/game_state.h"
#include "game/level_zoom.h"
#include "maps/game_map.h"
#include "maps/paths.h"
#include "maps/settings.h"
#include "tests/harness.h"
#include "tests/maps_test_support.h"

#include <gtest/gtest.h>
#include <SDL_mixer.h>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Chosen = std::vector<std::pair<std::string, std::string>>;

// Each case goes through readSettingsText once for its result and once more after settingsText has
// written that result out, so parser and writer are held to the same format. A refused line is
// counted but does not stop the reading: the lines after it still take effect.
TEST(SettingsText, KeptIgnoredAndOrdered) {
    struct Case {
        const char* what;
        std::string text;
        Chosen chosen;
        int ignored;
        // Counted from 1, with 0 meaning that no line was ignored; blank lines are not ignored
        // ones but still take a number.
        int firstIgnoredLine;
    };
    const std::vector<Case> cases = {
        {"empty", "", {}, 0, 0},
        {"every key, written back in the table's order", "zoom=3\nfullscreen=1\nmute=0\n",
         {{"mute", "0"}, {"fullscreen", "1"}, {"zoom", "3"}}, 0, 0},
        {"blank lines, spaces and CRLF", "\n  mute = 1 \r\n\t\nzoom=2", {{"mute", "1"}, {"zoom", "2"}}, 0, 0},
        {"a key twice keeps the last", "zoom=2\nzoom=4\n", {{"zoom", "4"}}, 0, 0},
        {"unknown key", "mute=1\ncolour=red\n", {{"mute", "1"}}, 1, 2},
        {"no equals sign", "fullscreen\nmute=1\n", {{"mute", "1"}}, 1, 1},
        {"a flag is 0 or 1", "mute=2\nfullscreen=yes\nmute=\n", {}, 3, 1},
        {"numbers whole and in range", "zoom=0\nzoom=65\nzoom=2x\nzoom=+2\nzoom=99999999999\nzoom=64\n",
         {{"zoom", "64"}}, 5, 1},
        {"a damaged value keeps the good one before it", "zoom=2\nzoom=-1\n", {{"zoom", "2"}}, 1, 2},
        {"binary junk", std::string("\x01\xff=\x00=1\n=\n", 9), {}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SettingsReading reading = readSettingsText(c.text);
        EXPECT_EQ(reading.settings.chosen, c.chosen);
        EXPECT_EQ(reading.ignoredLines, c.ignored);
        EXPECT_EQ(reading.firstIgnoredLine, c.firstIgnoredLine);
        // A reason is given exactly when at least one line was ignored.
        EXPECT_EQ(reading.firstReason.empty(), c.ignored == 0);
        // What is kept reads back the same.
        EXPECT_EQ(readSettingsText(settingsText(reading.settings)).settings.chosen, c.chosen);
    }
}

// The settings and the directories are globals that outlive a test, so both are reset before each
// one; otherwise a value chosen or a path set by an earlier test would leak into the next. With
// default directories the file is settings.txt in the working directory.
class SettingsFile : public mapstest::TempDirTest {
protected:
    void SetUp() override {
        mapstest::TempDirTest::SetUp();
        gameDirectories = GameDirectories{};
        playerSettings = Settings{};
    }
};

TEST_F(SettingsFile, OnlyWhatThePlayerChoseIsWrittenAndReadBack) {
    EXPECT_FALSE(fs::exists("settings.txt"));
    loadPlayerSettings();   // missing file: the defaults
    EXPECT_TRUE(playerSettings.chosen.empty());
    // The second argument is the fallback, returned when the player has not chosen the key.
    EXPECT_EQ(settingNumber(kZoomSetting, 1), 1);

    EXPECT_TRUE(chooseSetting(kZoomSetting, 3));
    EXPECT_EQ(mapstest::readFile("settings.txt"), "zoom=3\n");
    EXPECT_TRUE(chooseSetting(kMuteSetting, 0));
    // The order is the table's, not that of choosing: mute was chosen after zoom and still comes
    // first.
    EXPECT_EQ(mapstest::readFile("settings.txt"), "mute=0\nzoom=3\n");
    // A value the key does not allow is refused and nothing is written.
    EXPECT_FALSE(chooseSetting(kZoomSetting, 0));
    // An unknown key is refused in the same way as a value out of range.
    EXPECT_FALSE(chooseSetting("colour", 1));
    EXPECT_EQ(mapstest::readFile("settings.txt"), "mute=0\nzoom=3\n");

    // Emptying the settings in memory makes sure that the values checked below come from the file.
    playerSettings = Settings{};
    loadPlayerSettings();
    EXPECT_EQ(settingNumber(kZoomSetting, 1), 3);
    EXPECT_EQ(settingNumber(kMuteSetting, 1), 0);
    // Fullscreen was never chosen, and 7 is no valid flag, so getting 7 back can only be the
    // fallback.
    EXPECT_EQ(settingNumber(kFullscreenSetting, 7), 7);
}

TEST_F(SettingsFile, DamagedLinesAreDroppedOnTheNextWriteAndTheRestKept) {
    mapstest::writeFile("settings.txt", "mute=1\nzoom=huge\nfuture=5\nfullscreen=1\n");
    loadPlayerSettings();
    // An unknown key is not carried along: future=5 is dropped like the damaged zoom, so the next
    // write removes both from the file.
    EXPECT_EQ(playerSettings.chosen, (Chosen{{"mute", "1"}, {"fullscreen", "1"}}));
    ASSERT_TRUE(chooseSetting(kMuteSetting, 0));
    EXPECT_EQ(mapstest::readFile("settings.txt"), "mute=0\nfullscreen=1\n");
}

TEST_F(SettingsFile, AnUnchangedValueWritesNothingAndAFailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(chooseSetting(kMuteSetting, 1));
    // With the file gone, a write by the second call would show by making it again.
    fs::remove("settings.txt");
    EXPECT_TRUE(chooseSetting(kMuteSetting, 1));
    EXPECT_FALSE(fs::exists("settings.txt")) << "the same value again is no change";

    // The atomic writer never replaces a file marked read-only, whatever rights the process has.
    mapstest::writeFile("cfg/settings.txt", "mute=1\n");
    gameDirectories.settingsFile = "cfg/settings.txt";
    fs::permissions("cfg/settings.txt", fs::perms::owner_read | fs::perms::group_read);
    // False reports the failed write, not a refused value: mute is 0 in memory from here on while
    // the file still says 1.
    EXPECT_FALSE(chooseSetting(kMuteSetting, 0));
    EXPECT_EQ(settingNumber(kMuteSetting, 1), 0) << "kept for this run";
    EXPECT_EQ(mapstest::readFile("cfg/settings.txt"), "mute=1\n");
}

TEST_F(SettingsFile, InstalledUnderTheConfigHomeAndMadeWhenFirstWritten) {
    // The font is what marks a data directory. From inst/bin the relative ../share/varkel leads to
    // inst/share/varkel, where it lies, so the game counts as installed; from elsewhere/bin
    // nothing is found and the portable place is chosen.
    mapstest::writeFile("inst/share/varkel/Assets/Calibri.ttf", "font");
    struct Case {
        const char* what;
        StartLocations where;
        std::string settingsFile;
    };
    const std::vector<Case> cases = {
        {"installed, XDG_CONFIG_HOME", {"inst/bin", "cwd", "../share/varkel", "/xd", "/home/p", "/xc"},
         "/xc/varkel/settings.txt"},
        {"installed, no XDG_CONFIG_HOME: ~/.config", {"inst/bin", "cwd", "../share/varkel", "", "/home/p", ""},
         "/home/p/.config/varkel/settings.txt"},
        {"installed, a relative XDG_CONFIG_HOME is ignored",
         {"inst/bin", "cwd", "../share/varkel", "", "/home/p", "rel"}, "/home/p/.config/varkel/settings.txt"},
        {"portable: beside Saves", {"elsewhere/bin", "cwd", "../share/varkel", "", "/home/p", "/xc"},
         "settings.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, since the temporary directory is known only at run time and has to be put before
        // the two relative paths.
        StartLocations where = c.where;
        where.executableDir = dir_ + "/" + where.executableDir;
        where.workingDir = dir_ + "/" + where.workingDir;
        EXPECT_EQ(chooseGameDirectories(where).directories.settingsFile, c.settingsFile);
    }

    // The configuration directory need not exist until the first setting is written.
    StartLocations where = {dir_ + "/inst/bin", dir_, "../share/varkel", "", "/home/p", dir_ + "/config"};
    // The directories must be set before loading, because both the load and the later write take
    // the path of the file from them.
    gameDirectories = chooseGameDirectories(where).directories;
    loadPlayerSettings();
    // This write has to make both config and varkel before it can place the file.
    ASSERT_TRUE(chooseSetting(kFullscreenSetting, 1));
    EXPECT_EQ(mapstest::readFile(dir_ + "/config/varkel/settings.txt"), "fullscreen=1\n");
}

// The game at start and while it runs.
class KeptSettings : public ::testing::Test {
protected:
    // The order matters: the file must lie in the new working directory before the game starts,
    // since settings are read at start. An empty string means no file at all, not an empty one.
    void startWith(const std::string& settings) {
        harness::enterTempWorkDir();
        if (!settings.empty()) harness::writeTextFile("settings.txt", settings);
        app = &harness::start();
        harness::runFrames(2);
    }
    bool fullscreen() const {
        // SDL's desktop fullscreen flag contains the bit of plain fullscreen, so a nonzero result
        // covers both kinds. Needs startWith first, as app is null until then.
        return (SDL_GetWindowFlags(app->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    AppContext* app = nullptr;
};

TEST_F(KeptSettings, NoFileMeansTodaysDefaultsAndNothingWritten) {
    startWith("");
    EXPECT_FALSE(game.muted);
    EXPECT_FALSE(fullscreen());
    EXPECT_EQ(game.zoom, 1);
    // A volume of -1 only asks for the current one and changes nothing.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    harness::runFrames(5);
    EXPECT_FALSE(fs::exists("settings.txt"));
}

TEST_F(KeptSettings, StartsAsLeftAndWritesEachChange) {
    startWith("mute=1\nfullscreen=1\nzoom=2\nbogus line\n");
    EXPECT_TRUE(game.muted);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_TRUE(fullscreen());
    EXPECT_EQ(game.zoom, 2);

    harness::pressKey(SDLK_m);
    harness::runFrames(1);
    EXPECT_FALSE(game.muted);
    // Changing one setting rewrites the whole file: fullscreen and zoom are kept, the bogus line
    // is gone, and mute is written as 0 rather than left out.
    EXPECT_EQ(harness::readTextFile("settings.txt"), "mute=0\nfullscreen=1\nzoom=2\n");
    harness::pressKey(SDLK_F11);
    harness::runFrames(1);
    EXPECT_FALSE(fullscreen());
    EXPECT_EQ(harness::readTextFile("settings.txt"), "mute=0\nfullscreen=0\nzoom=2\n");

    // The zoom changed in a level is written too.
    GameMap map;
    // No level is loaded here, so the map gets its size by hand.
    map.width = 5;
    map.height = 3;
    // The last argument is a step, not a target: the zoom of 2 read at start becomes 3.
    changeZoom(*app, map, 1);
    EXPECT_EQ(game.zoom, 3);
    EXPECT_EQ(harness::readTextFile("settings.txt"), "mute=0\nfullscreen=0\nzoom=3\n");
}

}  // namespace
