// Where the game's files are: the installed-or-portable decision made at start from the
// executable's location, and the player's directories of an installed game (first-start
// seeding of the levels, the template put back, an unwritable home reported).
#include "maps/map_file.h"
#include "maps/paths.h"
#include "maps/player_files.h"
#include "maps/save_game.h"
#include "maps/save_list.h"
#include "tests/maps_test_support.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using mapstest::readFile;
using mapstest::writeFile;

namespace {

// A directory holding the game's data: Assets with the font.
void makeData(const std::string& dir) { writeFile(dir + "/Assets/Calibri.ttf", "font"); }

// Adds nothing to the base fixture. It gives these tests their own suite name and the temporary
// directory `dir_`, against which the relative fixture paths resolve.
class Directories : public mapstest::TempDirTest {};

// Each row builds a small tree, passes the start locations to chooseGameDirectories as plain
// values and checks every directory that comes back. Together the rows fix the search order: the
// installed data directory beside the executable, then the working directory, the executable's own
// directory and its parent. At each place only a regular font file under Assets counts.
TEST_F(Directories, InstalledOrPortableByTheExecutablesPlace) {
    struct Case {
        const char* what;
        std::function<void()> build;   // the fixture tree under the test's directory
        StartLocations where;          // relative paths here are under the test's directory
        bool installed;
        std::string enter;             // portable: the directory made current
        std::string playerFiles;       // installed: the player's directory
        // Defaults to false, so only the row with neither XDG_DATA_HOME nor a home has to set it.
        bool problem = false;
    };
    // Must agree with the locations in the rows: "inst/bin" joined with "../share/varkel" comes to
    // "inst/share/varkel". The build functions capture this string by reference, so it has to be
    // declared before the table and outlive it.
    const std::string installedData = "inst/share/varkel";
    const std::vector<Case> cases = {
        {"installed, whatever the working directory holds",
         [&] { makeData(installedData); makeData("cwd"); },
         {"inst/bin/", "cwd", "../share/varkel", "/xdg", "/home/p", ""}, true, "", "/xdg/varkel"},
        {"installed, no XDG_DATA_HOME: the home's .local/share",
         [&] { makeData(installedData); },
         {"inst/bin", "cwd", "../share/varkel", "", "/home/p", ""}, true, "", "/home/p/.local/share/varkel"},
        {"installed, a relative XDG_DATA_HOME is ignored",
         [&] { makeData(installedData); },
         {"inst/bin", "cwd", "../share/varkel", "rel/xdg", "/home/p", ""}, true, "", "/home/p/.local/share/varkel"},
        {"installed with no home at all: a problem to report",
         [&] { makeData(installedData); },
         {"inst/bin", "cwd", "../share/varkel", "", "", ""}, true, "", "/nonexistent/varkel", true},
        {"a data directory whose Assets lack the font is no install: portable from the working directory",
         [&] { fs::create_directories(installedData + "/Assets"); makeData("cwd"); },
         {"inst/bin", "cwd", "../share/varkel", "/xdg", "/home/p", ""}, false, "", ""},
        {"portable: the working directory holds the data",
         [&] { makeData("cwd"); makeData("inst/bin"); },
         {"inst/bin", "cwd", "../share/varkel", "", "/home/p", ""}, false, "", ""},
        {"portable: an Assets without the font is passed over for the executable's parent",
         [&] { fs::create_directories("cwd/Assets"); fs::create_directories("src/build/Assets/imgs");
               // The build directory has an Assets with pictures but no font, so the search has to
               // go on from src/build to src, where makeData puts one.
               makeData("src"); },
         {"src/build", "cwd", "../share/varkel", "", "/home/p", ""}, false, "src", ""},
        {"portable: a font path that is a directory is no font",
         [&] { fs::create_directories("cwd/Assets/Calibri.ttf"); makeData("src"); },
         {"src/build/", "cwd", "../share/varkel", "", "/home/p", ""}, false, "src", ""},
        {"portable: the executable's own directory first",
         [&] { makeData("src"); makeData("src/build"); fs::create_directories("cwd"); },
         {"src/build/", "cwd", "../share/varkel", "", "/home/p", ""}, false, "src/build", ""},
        {"nothing anywhere: stay (the game then reports the font)",
         [&] { fs::create_directories("cwd"); fs::create_directories("inst/bin"); },
         {"inst/bin", "cwd", "../share/varkel", "", "/home/p", ""}, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All the rows share one temporary directory. Every tree they build starts at one of these
        // three names, so clearing them keeps a font left by one row from deciding the next.
        for (const char* top : {"inst", "cwd", "src"}) fs::remove_all(top);
        c.build();
        // Works on a copy because the row is const and its relative executableDir is needed again
        // below for the expected locale path.
        StartLocations where = c.where;
        where.executableDir = dir_ + "/" + where.executableDir;
        where.workingDir = dir_ + "/" + where.workingDir;
        const DirectoryChoice choice = chooseGameDirectories(where);
        const GameDirectories& dirs = choice.directories;
        EXPECT_EQ(dirs.installed, c.installed);
        // Only whether a problem is reported is compared, not its wording, which is printed if the
        // check fails.
        EXPECT_EQ(!choice.problem.empty(), c.problem) << choice.problem;
        if (c.installed) {
            // Absolute and without "..", so nothing depends on the working directory.
            const std::string data = dir_ + "/" + installedData;
            // Compared as text, not as equivalent paths: "inst/bin/" with its trailing slash and
            // "inst/bin" without one must both give the same string, with no doubled slash.
            EXPECT_EQ(dirs.assets, data + "/Assets");
            EXPECT_EQ(dirs.maps, data + "/Maps");
            EXPECT_EQ(dirs.shippedUserMaps, data + "/UserMaps");
            // Checked even in the row that reports a problem: with no home the player's directory
            // is still filled in, as "/nonexistent/varkel", and the paths below are built on it.
            EXPECT_EQ(dirs.playerFiles, c.playerFiles);
            EXPECT_EQ(dirs.userMaps, c.playerFiles + "/UserMaps");
            EXPECT_EQ(dirs.saves, c.playerFiles + "/Saves");
            EXPECT_EQ(dirs.deletedUserMaps, c.playerFiles + "/DeletedUserMaps");
            EXPECT_EQ(dirs.records, c.playerFiles + "/records.txt");
            // The compiled translations beside the data: <prefix>/share/locale.
            EXPECT_EQ(dirs.locale, dir_ + "/inst/share/locale");
            EXPECT_EQ(choice.enter, "");
        } else {
            // An empty `enter` means the game stays in its working directory. Otherwise an
            // absolute path is expected, so "src" in the row becomes `dir_` + "/src".
            EXPECT_EQ(choice.enter, c.enter.empty() ? "" : dir_ + "/" + c.enter);
            // A default-constructed GameDirectories is the portable layout, with paths relative to
            // the directory the game runs in.
            const GameDirectories portable;
            EXPECT_EQ(dirs.assets, "Assets");
            EXPECT_EQ(dirs.maps, portable.maps);
            EXPECT_EQ(dirs.userMaps, "UserMaps");
            EXPECT_EQ(dirs.saves, "Saves");
            EXPECT_EQ(dirs.records, "records.txt");
            EXPECT_EQ(dirs.deletedUserMaps, "DeletedUserMaps");
            // The translations of the build the executable sits in, wherever the data is.
            std::string executableDir = c.where.executableDir;
            // Takes off the one trailing slash some rows have, so "src/build/" gives
            // "src/build/locale". Calling back() needs a non-empty string, so every row must name
            // an executable directory.
            if (executableDir.back() == '/') executableDir.pop_back();
            // In the rows that enter "src", this still expects src/build/locale: the translations
            // follow the executable, not the directory entered.
            EXPECT_EQ(dirs.locale, dir_ + "/" + executableDir + "/locale");
        }
    }
}

// An installed game's directories under the test's directory: data in "data", player in
// "home/varkel".
GameDirectories installedUnder(const std::string& root) {
    // `records` and `locale` keep their portable defaults here, so a test that needs them under
    // `root` has to set them itself.
    GameDirectories dirs;
    dirs.installed = true;
    dirs.assets = root + "/data/Assets";
    dirs.maps = root + "/data/Maps";
    dirs.shippedUserMaps = root + "/data/UserMaps";
    dirs.playerFiles = root + "/home/varkel";
    // This and the next two paths are built from `playerFiles`, which therefore has to be assigned
    // first.
    dirs.userMaps = dirs.playerFiles + "/UserMaps";
    dirs.saves = dirs.playerFiles + "/Saves";
    dirs.deletedUserMaps = dirs.playerFiles + "/DeletedUserMaps";
    return dirs;
}

// Starts each test with shipped data in place but no "home" directory, which is the state of a
// player's first start.
class PlayerFiles : public mapstest::TempDirTest {
protected:
    void SetUp() override {
        // Has to come first: `dir_` and the relative paths written below depend on the temporary
        // directory it sets up.
        mapstest::TempDirTest::SetUp();
        dirs = installedUnder(dir_);
        writeFile("data/UserMaps/template.map", mapstest::mapText("Szablon", {"###", "#P#", "###"}, 0));
        writeFile("data/UserMaps/sample.map", mapstest::mapText("Próbka", {"#####", "#PBT#", "#####"}));
        // A file that is not a level, there to show that seeding copies only the maps: no expected
        // listing contains it.
        writeFile("data/UserMaps/notes.txt", "not a level");
        // The shipped files are read-only, as a package installs them.
        for (const char* name : {"template.map", "sample.map"})
            fs::permissions(std::string("data/UserMaps/") + name, fs::perms(0444));
    }
    // The tests compare this with literal lists in name order, where "template-1.map" comes before
    // "template.map" because '-' sorts before '.'.
    std::vector<std::string> userMaps() const { return listDirectory(dirs.userMaps); }
    GameDirectories dirs;
};

TEST_F(PlayerFiles, FirstStartCopiesTheShippedLevelsOnce) {
    // An empty string means success; otherwise the result is the message to report.
    ASSERT_EQ(preparePlayerFiles(dirs), "");
    EXPECT_EQ(userMaps(), (std::vector<std::string>{"sample.map", "template.map"}));
    EXPECT_EQ(readFile(dirs.userMaps + "/sample.map"), readFile("data/UserMaps/sample.map"));
    EXPECT_TRUE(fs::is_directory(dirs.saves));
    // The exact listing also shows that neither DeletedUserMaps nor records.txt is made at start.
    EXPECT_EQ(listDirectory(dirs.playerFiles), (std::vector<std::string>{"Saves", "UserMaps"}));
    // The player's copies can be changed by the player (the editor saves over them).
    EXPECT_NE(fs::status(dirs.userMaps + "/sample.map").permissions() & fs::perms::owner_write,
              fs::perms::none);

    // A sample the player deleted stays deleted; the player's own level stays.
    fs::remove(dirs.userMaps + "/sample.map");
    writeFile(dirs.userMaps + "/mine.map", mapstest::mapText("Moja", {"#####", "#PBT#", "#####"}));
    // The second start finds UserMaps already there, so the shipped levels are not seeded again
    // and the deleted sample does not return.
    ASSERT_EQ(preparePlayerFiles(dirs), "");
    EXPECT_EQ(userMaps(), (std::vector<std::string>{"mine.map", "template.map"}));
}

// What counts is whether some level is a template, not whether a file is called template.map. Each
// row starts twice, with the player's change in between, and an existing template.map must never
// be overwritten.
TEST_F(PlayerFiles, TheTemplateComesBackWhenNoLevelIsOne) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;   // on the player's UserMaps
        std::vector<std::string> expected;
    };
    const std::string sample = mapstest::mapText("Moja", {"#####", "#PBT#", "#####"});
    const std::vector<Case> cases = {
        {"deleted: copied back", [](const std::string& d) { fs::remove(d + "/template.map"); },
         {"sample.map", "template.map"}},
        {"replaced by a level that is no template: copied back under a free name",
         [&](const std::string& d) { writeFile(d + "/template.map", sample); },
         {"sample.map", "template-1.map", "template.map"}},
        {"broken beyond reading: copied back under a free name",
         [](const std::string& d) { writeFile(d + "/template.map", "name=x\n"); },
         {"sample.map", "template-1.map", "template.map"}},
        {"the player's own template under another name: nothing copied",
         [](const std::string& d) {
             fs::rename(d + "/template.map", d + "/moj_szablon.map");
         },
         {"moj_szablon.map", "sample.map"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the whole home so that the first call below is a true first start for every row.
        fs::remove_all("home");
        ASSERT_EQ(preparePlayerFiles(dirs), "");
        c.change(dirs.userMaps);
        ASSERT_EQ(preparePlayerFiles(dirs), "");
        EXPECT_EQ(userMaps(), c.expected);
        for (const std::string& name : c.expected) {
            // rfind with position 0 tests for a prefix. Here it picks out only "template-1.map",
            // the copy put back under a free name, which must match the shipped template byte for
            // byte.
            if (name.rfind("template", 0) == 0 && name != "template.map") {
                EXPECT_EQ(readFile(dirs.userMaps + "/" + name), readFile("data/UserMaps/template.map"));
            }
        }
    }
}

TEST_F(PlayerFiles, AnInterruptedFirstStartIsDoneAgain) {
    // A first start stopped while copying left its hidden work directory and no UserMaps.
    writeFile(dirs.playerFiles + "/.UserMaps-new/sample.map", "half");
    // The half-written sample must not be taken as finished: the levels are copied afresh from the
    // shipped data and the work directory is gone afterwards.
    ASSERT_EQ(preparePlayerFiles(dirs), "");
    EXPECT_EQ(userMaps(), (std::vector<std::string>{"sample.map", "template.map"}));
    EXPECT_EQ(readFile(dirs.userMaps + "/sample.map"), readFile("data/UserMaps/sample.map"));
    EXPECT_FALSE(fs::exists(dirs.playerFiles + "/.UserMaps-new"));
}

TEST_F(PlayerFiles, AnUnwritableHomeIsReportedNotFatal) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::string named;   // the directory the message names
    };
    // A regular file where a directory should be stops even a process with full rights.
    const std::vector<Case> cases = {
        {"the home is a file", [&] { writeFile("home", "x"); }, dir_ + "/home/varkel"},
        {"UserMaps is a file", [&] { writeFile(dirs.userMaps, "x"); }, dirs.userMaps},
        {"Saves is a file",
         [&] { fs::create_directories(dirs.userMaps); writeFile(dirs.saves, "x"); }, dirs.saves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes "home" when the row before left it as a regular file, so each row breaks a
        // clean place.
        fs::remove_all("home");
        c.breakIt();
        const std::string problem = preparePlayerFiles(dirs);
        // Looks only for the path inside the message, leaving the rest of its wording free to
        // change.
        EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
    }
}

TEST_F(PlayerFiles, APortableGameIsLeftAlone) {
    const GameDirectories portable;
    ASSERT_EQ(preparePlayerFiles(portable), "");
    // Only the "data" tree written by SetUp remains: no UserMaps or Saves appeared in the working
    // directory.
    EXPECT_EQ(listDirectory("."), (std::vector<std::string>{"data"}));
}

// The saves of an installed game go to, and are listed from, the player's directory only.
TEST_F(PlayerFiles, SavesLiveInThePlayersDirectory) {
    ASSERT_EQ(preparePlayerFiles(dirs), "");
    // writeSaveGame and loadSaveList take no directory and go by this global, so it is swapped for
    // the test and put back afterwards.
    const GameDirectories before = gameDirectories;
    gameDirectories = dirs;
    GameMap map = readMapFile(dirs.userMaps + "/sample.map");
    const int32_t scores[20] = {};
    EXPECT_TRUE(writeSaveGame(map, true, 60, scores, 0, "Zapis 1"));
    loadSaveList();
    // Restored before the ASSERT below, which leaves the test at once when it fails and would
    // otherwise hand the changed directories to later tests.
    gameDirectories = before;
    EXPECT_EQ(listDirectory(dirs.saves), std::vector<std::string>{"Zapis 1.sav"});
    // Stops here unless there is exactly one entry, since the next line reads entries[0].
    ASSERT_EQ(saveList.count, 1);
    EXPECT_EQ(saveList.entries[0].name, "Zapis 1");
    // "Saves" in the working directory is where a portable game would have written the file.
    EXPECT_FALSE(fs::exists("Saves"));
}

}  // namespace
