// The map library: its order, the maps it leaves out and how replaced records stay readable
// until the frame ends.
#include "maps/map_file.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "maps_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <sys/stat.h>

using mapstest::expectMapInvariants;
using mapstest::joinLines;
using mapstest::mapText;
using mapstest::TempDirTest;
using mapstest::writeFile;

namespace {

class MapLibraryTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        mapLibrary = MapLibrary{};
    }
    // A small playable map whose name tells which file it came from.
    static void writeMap(const std::string& path, int orderKey, int level = 1) {
        writeFile(path, mapText(lastPathComponent(path), {"#P B T#"}, orderKey, level));
    }
    static std::vector<std::string> names() {
        std::vector<std::string> result;
        for (int32_t i = 0; i < mapLibrary.count; ++i) result.push_back(mapLibrary.maps[i].name);
        return result;
    }
    static std::vector<std::string> stderrLines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(MapLibraryTest, OrdersByKey) {
    writeMap("Maps/a.map", 3);
    writeMap("Maps/b.map", 0);
    writeMap("Maps/c.map", 1);
    loadMapLibrary("Maps");
    EXPECT_EQ(mapLibrary.count, 3);
    EXPECT_EQ(names(), (std::vector<std::string>{"b.map", "c.map", "a.map"}));
    for (const GameMap& map : mapLibrary.maps) expectMapInvariants(map);
    EXPECT_EQ(mapLibrary.maps[0].filePath, "Maps/b.map");
}

TEST_F(MapLibraryTest, EqualKeysFollowFileNamesNotCreationOrder) {
    for (const char* name : {"c.map", "B.map", "a10.map", "a2.map", "a1.map", "Z.map"}) {
        writeMap(std::string("UserMaps/") + name, 1);
    }
    writeMap("UserMaps/template.map", 0);
    loadMapLibrary("UserMaps");
    EXPECT_EQ(names(), (std::vector<std::string>{"template.map", "a1.map", "a10.map", "a2.map",
                                                 "B.map", "c.map", "Z.map"}));
}

TEST_F(MapLibraryTest, EmptyOrMissingDirectoryGivesNoMaps) {
    std::filesystem::create_directory("Maps");
    mapLibrary.count = 7;
    loadMapLibrary("Maps");
    EXPECT_EQ(mapLibrary.count, 0);
    EXPECT_TRUE(mapLibrary.maps.empty());
    loadMapLibrary("NoSuchDir");
    EXPECT_EQ(mapLibrary.count, 0);
}

TEST_F(MapLibraryTest, LoadingKeepsCurrentAndRandomIndex) {
    writeMap("Maps/a.map", 0);
    writeMap("UserMaps/a.map", 0);
    loadMapLibrary("Maps");
    mapLibrary.currentIndex = 5;
    mapLibrary.lastRandomIndex = 3;
    loadMapLibrary("UserMaps");
    EXPECT_EQ(mapLibrary.currentIndex, 5);
    EXPECT_EQ(mapLibrary.lastRandomIndex, 3);
    EXPECT_EQ(currentMap(), nullptr);   // 5 names no entry
    mapLibrary.currentIndex = 0;
    ASSERT_NE(currentMap(), nullptr);
    EXPECT_EQ(currentMap()->filePath, "UserMaps/a.map");
}

// Only playable maps get in; each one left out gives exactly one warning line naming the
// file, the line and the reason, and nothing else is skipped.
TEST_F(MapLibraryTest, LeavesOutUnplayableMapsWithOneWarningEach) {
    writeMap("Maps/good0.map", 0);
    writeMap("Maps/good1.map", 19, 3);
    writeMap("Maps/tier0.map", 2, 0);
    writeMap("Maps/tier4.map", 2, 4);
    writeMap("Maps/key20.map", 20);
    writeMap("Maps/keyneg.map", -1);
    writeFile("Maps/short.map", joinLines({"name=s", "width=5", "height=2", "tcount=0",
                                           "bcount=0", "difficultylevel=1", "mapstart", "#####",
                                           "#P", "mapend"}));
    writeFile("Maps/empty.map", "");
    writeFile("Maps/bad\nname.map", "x");   // still one warning line
    writeFile("Maps/notes.txt", "Zadanie: dokończyć poziomy\n");
    std::filesystem::create_directory("Maps/subdir");
    writeMap("Maps/subdir/inner.map", 0);
    writeMap("Maps/.hidden.map", 0);
    ASSERT_EQ(::mkfifo("Maps/pipe.map", 0600), 0);   // must neither block nor warn

    ::testing::internal::CaptureStderr();
    loadMapLibrary("Maps");
    const std::vector<std::string> warnings = stderrLines(::testing::internal::GetCapturedStderr());

    EXPECT_EQ(names(), (std::vector<std::string>{"good0.map", "good1.map"}));
    const std::vector<std::string> expected = {
        "warning: Maps/bad\\x0aname.map: no tile block; map left out",
        "warning: Maps/empty.map: empty file; map left out",
        "warning: Maps/key20.map: line 6: order key 20 is not 0 to 19; map left out",
        "warning: Maps/keyneg.map: line 6: order key -1 is not 0 to 19; map left out",
        "warning: Maps/notes.txt: no tile block; map left out",
        "warning: Maps/short.map: line 9: row has 2 letters, 5 expected; map left out",
        "warning: Maps/tier0.map: line 7: difficulty level 0 is not 1, 2 or 3; map left out",
        "warning: Maps/tier4.map: line 7: difficulty level 4 is not 1, 2 or 3; map left out",
    };
    EXPECT_EQ(warnings, expected);
}

// A campaign level's clock counts its time limit down from the first step, so a level without
// a positive limit would be lost on its first frame and block every level after it; training
// and user maps count up and never read the limit.
TEST_F(MapLibraryTest, CampaignLevelsNeedAPositiveTimeLimit) {
    struct Case {
        const char* directory;
        const char* limitLine;   // nullptr: no "timelimit" key at all
        const char* warning;     // nullptr: the map gets in
    };
    const Case cases[] = {
        {"Maps", "timelimit=60", nullptr},
        {"Maps", "timelimit=1", nullptr},
        {"Maps", "timelimit=0", "line 3: time limit 0 is not positive"},
        {"Maps", "timelimit=-5", "line 3: time limit -5 is not positive"},
        {"Maps", nullptr, "no time limit (\"timelimit\"), which a campaign level needs"},
        {"Maps", "timelimit=", "line 3: value of \"timelimit\" is not a 32-bit integer"},
        {"UserMaps", "timelimit=0", nullptr},
        {"UserMaps", "timelimit=-5", nullptr},
        {"UserMaps", nullptr, nullptr},
        {"Maps/Maps2", "timelimit=0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.directory) + " " + (c.limitLine ? c.limitLine : "(none)"));
        std::filesystem::remove_all(c.directory);
        std::vector<std::string> lines = {"name=n", "width=5", "height=1", "tcount=1", "bcount=1",
                                          "difficulty=0", "difficultylevel=1", "mapstart",
                                          "PB T#", "mapend"};
        if (c.limitLine != nullptr) lines.insert(lines.begin() + 2, c.limitLine);
        const std::string path = joinPath(c.directory, "level.map");
        writeFile(path, joinLines(lines));
        ::testing::internal::CaptureStderr();
        loadMapLibrary(c.directory);
        const std::vector<std::string> warnings = stderrLines(::testing::internal::GetCapturedStderr());
        if (c.warning == nullptr) {
            EXPECT_EQ(mapLibrary.count, 1);
            EXPECT_TRUE(warnings.empty());
        } else {
            EXPECT_EQ(mapLibrary.count, 0);
            EXPECT_EQ(warnings, std::vector<std::string>{"warning: " + path + ": " + c.warning +
                                                         "; map left out"});
        }
    }
}

TEST_F(MapLibraryTest, CampaignKeepsTheFirstTwentyMaps) {
    // 22 maps: keys 0..19 and two more with key 5, which sort right after "k05.map".
    for (int key = 0; key < 20; ++key) {
        char name[32];
        std::snprintf(name, sizeof name, "k%02d.map", key);
        writeMap(joinPath("Maps", name), key);
        writeMap(joinPath("UserMaps", name), key);
    }
    for (const char* extra : {"k05a.map", "k05b.map"}) {
        writeMap(joinPath("Maps", extra), 5);
        writeMap(joinPath("UserMaps", extra), 5);
    }
    ::testing::internal::CaptureStderr();
    loadMapLibrary("Maps");
    const std::vector<std::string> warnings = stderrLines(::testing::internal::GetCapturedStderr());
    ASSERT_EQ(mapLibrary.count, 20);
    EXPECT_EQ(mapLibrary.maps[6].name, "k05a.map");
    EXPECT_EQ(mapLibrary.maps[7].name, "k05b.map");
    EXPECT_EQ(mapLibrary.maps[19].name, "k17.map");
    EXPECT_EQ(warnings.size(), 2u);
    // The player's maps have no such limit.
    loadMapLibrary("UserMaps");
    EXPECT_EQ(mapLibrary.count, 22);
    // The campaign is recognised by the directory's own name, however it is reached.
    loadMapLibrary(dir_ + "/Maps/");
    EXPECT_EQ(mapLibrary.count, 20);
}

TEST_F(MapLibraryTest, ReplacedRecordsStayReadableUntilTheFrameEnds) {
    writeMap("Maps/a.map", 0);
    writeMap("UserMaps/u.map", 0);
    loadMapLibrary("Maps");
    const GameMap* shown = &mapLibrary.maps[0];
    // Two loads in one frame: the record shown before both is still there.
    loadMapLibrary("UserMaps");
    loadMapLibrary("Maps");
    EXPECT_EQ(shown->name, "a.map");
    EXPECT_EQ(shown->rows, (std::vector<std::string>{"#P B T#"}));
    EXPECT_EQ(mapLibrary.maps[0].name, "a.map");
    EXPECT_NE(&mapLibrary.maps[0], shown);
    releaseRetiredMaps();
    EXPECT_TRUE(mapLibrary.retired.empty());
    EXPECT_TRUE(mapLibrary.olderRetired.empty());
    EXPECT_EQ(mapLibrary.count, 1);
}

}  // namespace
