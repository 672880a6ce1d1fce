// The level record, the key/value line parser, the listing order and the file operations.
#include "maps/game_map.h"
#include "maps/map_file.h"
#include "maps/paths.h"
#include "maps_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

using mapstest::TempDirTest;
using mapstest::readFile;
using mapstest::writeFile;

namespace {

// A 4 x 3 map with two boxes and the player at (1, 1), moved away from its start.
GameMap playedMap() {
    GameMap map = readMapText(mapstest::mapText("m", {"####", "#PBT", "#BT."}), "m.map");
    map.playerX = 3;
    map.playerY = 2;
    map.boxX = {0, 0};
    map.boxY = {0, 0};
    map.boxStep = {5, 7};
    map.boxDirection = {2, 3};
    map.boxSunk = {1, 1};
    map.facing = 3;
    map.finished = true;
    map.drowned = true;
    map.boxesOnTargets = 2;
    map.moveCount = 17;
    map.playerStep = 9;
    map.splashPending = true;
    return map;
}

TEST(GameMapTest, ResetPutsPlayerAndBoxesBackAndKeepsDescription) {
    GameMap map = playedMap();
    map.resetToStart();
    EXPECT_EQ(map.playerX, 1);
    EXPECT_EQ(map.playerY, 1);
    EXPECT_EQ(map.boxX, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(map.boxY, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(map.boxStep, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(map.boxDirection, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(map.boxSunk, (std::vector<uint8_t>{0, 0}));
    EXPECT_FALSE(map.finished);
    EXPECT_FALSE(map.drowned);
    EXPECT_EQ(map.boxesOnTargets, 0);
    EXPECT_EQ(map.moveCount, 0);
    EXPECT_EQ(map.facing, 0);
    EXPECT_EQ(map.playerStep, 0);
    // Left as they are: the splash still to be played and the letters of the rows.
    EXPECT_TRUE(map.splashPending);
    EXPECT_EQ(map.rows[1], "#PBT");
    EXPECT_EQ(map.boxCount, 2);
}

TEST(GameMapTest, ResetWithoutBoxesSetsOnlyPlayerAndFlags) {
    GameMap map = readMapText(mapstest::mapText("m", {"P T"}), "m.map");
    map.playerX = 2;
    map.finished = true;
    map.resetToStart();
    EXPECT_EQ(map.playerX, 0);
    EXPECT_FALSE(map.finished);
    EXPECT_EQ(map.boxCount, 0);
    EXPECT_TRUE(map.boxX.empty());
    EXPECT_TRUE(map.boxSunk.empty());
}

// A resumed save may have set boxCount and the arrays to another size; a reset must bring
// every per-box array back to the start cells rather than index past them.
TEST(GameMapTest, ResetRepairsBoxArraysChangedByAResumedSave) {
    GameMap map = playedMap();
    map.boxCount = 5;
    map.boxX.assign(5, 1);
    map.boxSunk.assign(1, 1);
    map.boxStep.clear();
    map.resetToStart();
    mapstest::expectMapInvariants(map);
    EXPECT_EQ(map.boxCount, 2);
    EXPECT_EQ(map.boxX, map.boxStartX);
}

TEST(GameMapTest, TileAtIsVoidOutsideTheMap) {
    GameMap map = readMapText(mapstest::mapText("m", {"#P", "TB"}), "m.map");
    EXPECT_EQ(map.tileAt(0, 0), '#');
    EXPECT_EQ(map.tileAt(1, 0), 'P');
    EXPECT_EQ(map.tileAt(0, 1), 'T');
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT_MIN, INT_MAX}}) {
        EXPECT_EQ(map.tileAt(x, y), '.') << x << "," << y;
    }
    GameMap empty;
    EXPECT_EQ(empty.tileAt(0, 0), '.');
    // Rows shorter than the declared size (while the editor resizes) read as void too.
    map.rows[1].resize(1);
    EXPECT_EQ(map.tileAt(1, 1), '.');
}

TEST(GameMapTest, CopyCarriesEveryField) {
    GameMap source = playedMap();
    GameMap copy;
    copy = source;
    EXPECT_EQ(copy.name, source.name);
    EXPECT_EQ(copy.filePath, source.filePath);
    EXPECT_EQ(copy.rows, source.rows);
    EXPECT_EQ(copy.boxX, source.boxX);
    EXPECT_EQ(copy.boxSunk, source.boxSunk);
    EXPECT_EQ(copy.moveCount, 17);
    EXPECT_TRUE(copy.splashPending);
}

struct KeyValueCase {
    const char* line;
    const char* key;
    bool matches;
    bool valueOk;
    int32_t value;       // the integer destination afterwards (starts at 777)
    const char* text;    // the text destination afterwards (starts as "untouched")
};

void PrintTo(const KeyValueCase& c, std::ostream* out) { *out << c.key << " in " << c.line; }

class ParseKeyValueTest : public ::testing::TestWithParam<KeyValueCase> {};

TEST_P(ParseKeyValueTest, Parses) {
    const KeyValueCase& c = GetParam();
    int32_t value = 777;
    std::string text = "untouched";
    bool valueOk = !c.valueOk;
    EXPECT_EQ(parseKeyValue(c.line, c.key, &value, &text, &valueOk), c.matches);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(text, c.text);
    if (c.matches) {
        EXPECT_EQ(valueOk, c.valueOk);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseKeyValueTest,
    ::testing::Values(
        KeyValueCase{"width=12", "width", true, true, 12, "12"},
        KeyValueCase{"width=12abc", "width", true, true, 12, "12abc"},
        KeyValueCase{"width= 5", "width", true, true, 5, " 5"},
        KeyValueCase{"width=\t 5", "width", true, true, 5, "\t 5"},
        KeyValueCase{"width=-3", "width", true, true, -3, "-3"},
        KeyValueCase{"width=+4", "width", true, true, 4, "+4"},
        KeyValueCase{"width=007", "width", true, true, 7, "007"},
        KeyValueCase{"width=2147483647", "width", true, true, INT32_MAX, "2147483647"},
        KeyValueCase{"width=-2147483648", "width", true, true, INT32_MIN, "-2147483648"},
        // No digits or outside 32 bits: a match, but the number is left as it was.
        KeyValueCase{"width=2147483648", "width", true, false, 777, "2147483648"},
        KeyValueCase{"width=-2147483649", "width", true, false, 777, "-2147483649"},
        KeyValueCase{"width=99999999999999999999999", "width", true, false, 777,
                     "99999999999999999999999"},
        KeyValueCase{"width=", "width", true, false, 777, ""},
        KeyValueCase{"width=abc", "width", true, false, 777, "abc"},
        KeyValueCase{"width=-", "width", true, false, 777, "-"},
        KeyValueCase{"width=+-5", "width", true, false, 777, "+-5"},
        KeyValueCase{"width=- 5", "width", true, false, 777, "- 5"},
        // The text value is the rest of the line, unchanged.
        KeyValueCase{"name=", "name", true, false, 777, ""},
        KeyValueCase{"name= Moja  mapa ", "name", true, false, 777, " Moja  mapa "},
        KeyValueCase{"name=a=b", "name", true, false, 777, "a=b"},
        // Not a key line for this key: nothing changes.
        KeyValueCase{"widthx=5", "width", false, false, 777, "untouched"},
        KeyValueCase{"width", "width", false, false, 777, "untouched"},
        KeyValueCase{" width=5", "width", false, false, 777, "untouched"},
        KeyValueCase{"Width=5", "width", false, false, 777, "untouched"},
        KeyValueCase{"difficultylevel=2", "difficulty", false, false, 777, "untouched"},
        KeyValueCase{"wid", "width", false, false, 777, "untouched"},
        KeyValueCase{"", "width", false, false, 777, "untouched"}));

TEST(ParseKeyValueTest, DestinationsAreOptional) {
    EXPECT_TRUE(parseKeyValue("level=3", "level"));
    EXPECT_FALSE(parseKeyValue("levels=3", "level"));
    std::string line = "name=abc";
    // The text destination may be the line itself.
    EXPECT_TRUE(parseKeyValue(line, "name", nullptr, &line));
    EXPECT_EQ(line, "abc");
}

TEST(PathsTest, JoinPathUsesOneSlash) {
    EXPECT_EQ(joinPath("Maps", "a.map"), "Maps/a.map");
    EXPECT_EQ(joinPath("Maps/", "a.map"), "Maps/a.map");
    EXPECT_EQ(joinPath("", "a.map"), "a.map");
    EXPECT_EQ(lastPathComponent("Saves/Zapis 1.sav"), "Zapis 1.sav");
    EXPECT_EQ(lastPathComponent("/tmp/x/Maps/"), "Maps");
    EXPECT_EQ(lastPathComponent("Maps"), "Maps");
}

TEST(PathsTest, SplitLinesTakesLfAndCrLf) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(splitLines(""), Lines{});
    EXPECT_EQ(splitLines("a\nb"), (Lines{"a", "b"}));
    EXPECT_EQ(splitLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(splitLines("a\n\nb\n"), (Lines{"a", "", "b"}));
    EXPECT_EQ(splitLines("\r\n"), (Lines{""}));
    // Only the CR right before the line end goes.
    EXPECT_EQ(splitLines("a\rb\r\r\n"), (Lines{"a\rb\r"}));
}

TEST(PathsTest, ListedBeforeFoldsLowerCaseOnly) {
    const std::vector<std::pair<std::string, std::string>> ordered = {
        {"Zapis 1.sav", "Zapis 10.sav"}, {"Zapis 10.sav", "Zapis 2.sav"},
        {"a.map", "B.map"},             {"A.map", "b.map"},
        {"1.map", "a.map"},             {"Zapis 9.sav", "ZZ-EDITOR-.sav"},
        {"ab", "abc"},                  {"Z.map", "_.map"},
        // 'a' is compared as 'A' (0x41), which comes before '_' (0x5F).
        {"a.map", "_.map"},
    };
    for (const auto& [first, second] : ordered) {
        EXPECT_TRUE(listedBefore(first, second)) << first << " < " << second;
        EXPECT_FALSE(listedBefore(second, first)) << second << " < " << first;
    }
    // Bytes beyond ASCII are compared unsigned: "Ż" (0xC5 0xBB) after every ASCII letter.
    EXPECT_TRUE(listedBefore("ZZ-EDITOR-.sav", "\xC5\xBB" "aba.sav"));
    // Names that differ only in case still have a fixed order, and a name is not before itself.
    EXPECT_NE(listedBefore("a.map", "A.map"), listedBefore("A.map", "a.map"));
    EXPECT_FALSE(listedBefore("a.map", "a.map"));
}

class FileOpsTest : public TempDirTest {};

TEST_F(FileOpsTest, ListDirectorySortsAndSkipsNothingButDots) {
    for (const char* name : {"b.map", "A.map", "c", "Zapis 10.sav", "Zapis 2.sav", ".hidden"}) {
        writeFile(std::string("d/") + name, "x");
    }
    std::filesystem::create_directory("d/sub");
    EXPECT_EQ(listDirectory("d"), (std::vector<std::string>{".hidden", "A.map", "b.map", "c",
                                                           "sub", "Zapis 10.sav",
                                                           "Zapis 2.sav"}));
    EXPECT_TRUE(listDirectory("missing").empty());
    EXPECT_TRUE(listDirectory("d/b.map").empty());
}

TEST_F(FileOpsTest, RemoveCopyMove) {
    writeFile("a.txt", "A");
    writeFile("b.txt", "B");
    EXPECT_TRUE(removeFile("missing.txt"));
    EXPECT_FALSE(copyFileToNew("a.txt", "b.txt"));   // the target exists: left alone
    EXPECT_EQ(readFile("b.txt"), "B");
    EXPECT_FALSE(copyFileToNew("missing.txt", "c.txt"));
    EXPECT_FALSE(fileExists("c.txt"));
    EXPECT_TRUE(copyFileToNew("a.txt", "c.txt"));
    EXPECT_EQ(readFile("c.txt"), "A");
    EXPECT_TRUE(moveFile("c.txt", "b.txt"));          // replaces the target
    EXPECT_EQ(readFile("b.txt"), "A");
    EXPECT_FALSE(fileExists("c.txt"));
    EXPECT_FALSE(moveFile("a.txt", "nodir/a.txt"));   // a missing directory: nothing moves
    EXPECT_EQ(readFile("a.txt"), "A");
    EXPECT_TRUE(removeFile("a.txt"));
    EXPECT_FALSE(fileExists("a.txt"));
    EXPECT_TRUE(ensureDirectory("x/y"));
    EXPECT_TRUE(std::filesystem::is_directory("x/y"));
    EXPECT_TRUE(ensureDirectory("x/y"));
    EXPECT_FALSE(ensureDirectory("b.txt/z"));
}

TEST_F(FileOpsTest, WriteFileAtomicallyReplacesWholeFileAndLeavesNoTemporary) {
    writeFile("d/f.txt", std::string(5000, 'x'));
    EXPECT_TRUE(writeFileAtomically("d/f.txt", "short"));
    EXPECT_EQ(readFile("d/f.txt"), "short");
    EXPECT_TRUE(writeFileAtomically("d/new.txt", ""));
    EXPECT_EQ(readFile("d/new.txt"), "");
    EXPECT_EQ(mapstest::allEntries("d"), (std::vector<std::string>{"f.txt", "new.txt"}));
    // A directory in the way or a missing directory: false, nothing left behind.
    std::filesystem::create_directory("d/dir");
    EXPECT_FALSE(writeFileAtomically("d/dir", "x"));
    EXPECT_TRUE(std::filesystem::is_directory("d/dir"));
    EXPECT_FALSE(writeFileAtomically("missing/f.txt", "x"));
    EXPECT_EQ(mapstest::allEntries("d"), (std::vector<std::string>{"dir", "f.txt", "new.txt"}));
}

TEST_F(FileOpsTest, ReadTextFileRefusesWhatIsNotAFile) {
    std::string content = "junk";
    writeFile("f.txt", "abc");
    EXPECT_EQ(readTextFile("f.txt", content), FileReadStatus::Ok);
    EXPECT_EQ(content, "abc");
    EXPECT_EQ(readTextFile("missing", content), FileReadStatus::CannotOpen);
    EXPECT_EQ(content, "");
    std::filesystem::create_directory("dir");
    EXPECT_EQ(readTextFile("dir", content), FileReadStatus::NotAFile);
    // A named pipe without a writer must not block the reader.
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    EXPECT_EQ(readTextFile("pipe", content), FileReadStatus::NotAFile);
    EXPECT_EQ(readTextFile("f.txt", content, 2), FileReadStatus::TooLarge);
    EXPECT_EQ(content, "");
}

}  // namespace
