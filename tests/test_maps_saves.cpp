// Save games: the writer's exact lines, round trips, the reader's handling of files it cannot
// trust, and the save list's order.
#include "maps/map_file.h"
#include "maps/paths.h"
#include "maps/save_game.h"
#include "maps/save_list.h"
#include "maps_test_support.h"
#include "huge_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using mapstest::joinLines;
using mapstest::mapText;
using mapstest::readFile;
using mapstest::TempDirTest;
using mapstest::writeFile;

namespace {

// A played map: three boxes, the second one sunk, the player moved and turned.
GameMap playedMap() {
    // Squares count from 0: the boxes start at (3,1), (4,1) and (5,1), and the W square is at
    // (5,2). The positions set below are chosen to fit these rows.
    GameMap map = readMapText(mapText("m", {"#######", "#P BBB#", "#TTT W#"}), "m.map");
    map.resetToStart();
    map.playerX = 2;
    map.playerY = 2;
    map.facing = 3;
    map.moveCount = 41;
    // Read by column: box 0 is on the T square (3,2), box 1 has sunk in the W square (5,2), and
    // box 2 is still on its start square (5,1). The three vectors must stay equally long, since
    // index i in each describes the same box.
    map.boxX = {3, 5, 5};
    map.boxY = {2, 2, 1};
    map.boxSunk = {0, 1, 0};
    return map;
}

// All twenty values differ, so a score stored under the wrong index shows up in a comparison.
const int32_t kScores[20] = {11, 22, 33, 44, 55, 66, 77, 88, 99, 110,
                             121, 132, 143, 154, 165, 176, 187, 198, 209, 220};

// The tests use relative paths such as Saves/Zapis 1.sav, and one of them requires that Saves does
// not exist at its start. They therefore depend on the base fixture for an empty working
// directory.
class SaveGameTest : public TempDirTest {};

TEST_F(SaveGameTest, WritesLinesInOrderWithCrLf) {
    ASSERT_TRUE(writeSaveGame(playedMap(), false, 1234, kScores, 2, "Zapis 1"));
    // The whole file is compared byte for byte, which pins the key order, the x, y, d triple of
    // each box and the line end after eof. Here playerr carries the facing, boxd the sunk flag,
    // and level 2 yields just score0 and score1.
    EXPECT_EQ(readFile("Saves/Zapis 1.sav"),
              "name=Zapis 1\r\nlevel=2\r\nrestart=0\r\nplayerx=2\r\nplayery=2\r\nplayerr=3\r\n"
              "timeleft=1234\r\nmcount=41\r\nbcount=3\r\n"
              "boxx0=3\r\nboxy0=2\r\nboxd0=0\r\nboxx1=5\r\nboxy1=2\r\nboxd1=1\r\n"
              "boxx2=5\r\nboxy2=1\r\nboxd2=0\r\n"
              "score0=11\r\nscore1=22\r\neof\r\n");
}

TEST_F(SaveGameTest, RoundTripGivesEveryFieldAndTheFirstLevelScores) {
    GameMap map = playedMap();
    ASSERT_TRUE(writeSaveGame(map, true, 777, kScores, 3, "Zapis 7"));
    MapReadError error;
    SaveGame save = readSaveGame(savePath("Zapis 7"), &error);
    EXPECT_TRUE(error.ok()) << error.line << ": " << error.reason;
    EXPECT_EQ(save.name, "Zapis 7");
    EXPECT_EQ(save.level, 3);
    EXPECT_EQ(save.restart, 1);
    EXPECT_EQ(save.playerX, 2);
    EXPECT_EQ(save.playerY, 2);
    EXPECT_EQ(save.facing, 3);
    EXPECT_EQ(save.timeLeft, 777);
    EXPECT_EQ(save.moveCount, 41);
    EXPECT_EQ(save.boxCount, 3);
    EXPECT_EQ(save.boxX, (std::vector<int32_t>{3, 5, 5}));
    EXPECT_EQ(save.boxY, (std::vector<int32_t>{2, 2, 1}));
    EXPECT_EQ(save.boxSunk, (std::vector<int32_t>{0, 1, 0}));
    // Level 3 puts score0 to score2 in the file. The other seventeen entries have no line to read,
    // so they must hold 0 rather than the values passed to the writer.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(save.scores[i], i < 3 ? kScores[i] : 0) << i;
}

TEST_F(SaveGameTest, ScoreLinesFollowTheLevel) {
    auto scoreLines = [](const std::string& name) {
        int lines = 0;
        for (const std::string& line : splitLines(readFile(savePath(name)))) {
            // Starting rfind at position 0 leaves that as the one place it can match, so this is a
            // prefix test. The bool adds 1 for a match and 0 otherwise.
            lines += line.rfind("score", 0) == 0;
        }
        return lines;
    };
    GameMap map = playedMap();
    // Each pair is a level and the number of score lines expected. The writer limits the number to
    // 0 to 20: level -2 gives none, and level 25 gives 20, because kScores has no element beyond
    // index 19.
    const std::vector<std::pair<int32_t, int>> levels = {{0, 0}, {3, 3}, {20, 20}, {-2, 0},
                                                          {25, 20}};
    for (const auto& [level, expected] : levels) {
        ASSERT_TRUE(writeSaveGame(map, false, 0, kScores, level, "Zapis 1"));
        EXPECT_EQ(scoreLines("Zapis 1"), expected) << level;
        // The user-map slot never holds scores.
        ASSERT_TRUE(writeSaveGame(map, false, 0, kScores, level, kEditorSaveName));
        EXPECT_EQ(scoreLines(kEditorSaveName), 0) << level;
    }
    // Only an exact match is the user-map slot.
    ASSERT_TRUE(writeSaveGame(map, false, 0, kScores, 2, "zz-editor-"));
    // The slot name is compared with case, so the lower-case spelling is an ordinary save and gets
    // its two score lines.
    EXPECT_EQ(scoreLines("zz-editor-"), 2);
}

// The largest level the reader accepts holds a box on every square: its save is the longest the
// game writes, and it must read back as written. The reader's limit is that save's length
// worked out from the format; one byte more is refused unread.
TEST_F(SaveGameTest, TheLargestLevelsSaveReadsBackAndNothingLonger) {
    MapReadError mapError;
    GameMap map = readMapText(hugelevel::allBoxesText(), "full.map", &mapError);
    ASSERT_TRUE(mapError.ok()) << mapError.reason;
    map.resetToStart();
    ASSERT_EQ(map.boxCount, kMaxMapSide * kMaxMapSide - 1);
    // Boxes of every kind of line: sunk ones, and ones at the far corner and at the start.
    map.moveBox(0, 0, 0);
    map.boxSunk[1] = 1;
    // boxCount is signed, so it is cast before it serves as an index. This is the last box, whose
    // lines carry the highest index in the file.
    map.boxSunk[static_cast<size_t>(map.boxCount) - 1] = 1;
    map.playerX = 999;
    map.playerY = 998;
    map.facing = 2;
    map.moveCount = 123456789;
    // 2147483647 is the largest 32-bit signed value and takes ten digits, and level 20 brings in
    // all the score lines. Both push the file towards its greatest length.
    ASSERT_TRUE(writeSaveGame(map, false, 2147483647, kScores, 20, "Ogromny"));
    const auto written = static_cast<size_t>(std::filesystem::file_size(savePath("Ogromny")));
    EXPECT_GT(written, size_t{16} << 20) << "longer than the old limit of 16 MiB";
    EXPECT_LE(written, kMaxSaveBytes);

    MapReadError error;
    const SaveGame save = readSaveGame(savePath("Ogromny"), &error);
    ASSERT_TRUE(error.ok()) << error.line << ": " << error.reason;
    EXPECT_EQ(save.boxCount, map.boxCount);
    EXPECT_EQ(save.boxX, map.boxX);
    EXPECT_EQ(save.boxY, map.boxY);
    // The sizes must match before the next check: std::equal with three iterators takes its length
    // from the first range and would run past the end of a shorter second one.
    ASSERT_EQ(save.boxSunk.size(), map.boxSunk.size());
    EXPECT_TRUE(std::equal(save.boxSunk.begin(), save.boxSunk.end(), map.boxSunk.begin()));
    EXPECT_EQ(save.playerX, 999);
    EXPECT_EQ(save.playerY, 998);
    EXPECT_EQ(save.facing, 2);
    EXPECT_EQ(save.moveCount, 123456789);
    EXPECT_EQ(save.timeLeft, 2147483647);
    EXPECT_EQ(save.level, 20);
    EXPECT_TRUE(std::equal(std::begin(save.scores), std::end(save.scores), std::begin(kScores)));

    // Padded to the limit it still reads; one byte more and it is refused.
    std::string text = readFile(savePath("Ogromny"));
    // The padding adds empty lines after eof, which the reader passes over. This lengthens the
    // text only because the written size was found to be no more than kMaxSaveBytes; with a longer
    // save, resize would cut it instead.
    text.resize(kMaxSaveBytes, '\n');
    writeFile(savePath("Ogromny"), text);
    MapReadError padded;
    EXPECT_EQ(readSaveGame(savePath("Ogromny"), &padded).boxCount, map.boxCount);
    EXPECT_TRUE(padded.ok()) << padded.reason;
    text += '\n';
    writeFile(savePath("Ogromny"), text);
    MapReadError longer;
    // Reading from disk reports an oversized file with the same reason as a missing one. The text
    // reader below, given the same bytes in memory, names the size as the cause. Both calls share
    // one error object, so the second reason replaces the first.
    EXPECT_EQ(readSaveGame(savePath("Ogromny"), &longer).boxCount, 0);
    EXPECT_EQ(longer.reason, "cannot be read");
    EXPECT_EQ(readSaveText(text, savePath("Ogromny"), &longer).boxCount, 0);
    EXPECT_NE(longer.reason.find("larger than any save"), std::string::npos) << longer.reason;
}

TEST_F(SaveGameTest, MapWithoutBoxesWritesZeroCount) {
    // The player stands in the first column of the first row, hence playerx=0 and playery=0. With
    // no boxes and level 0, bcount=0 is followed directly by eof, but the bcount line itself is
    // still written.
    GameMap map = readMapText(mapText("m", {"P T"}), "m.map");
    ASSERT_TRUE(writeSaveGame(map, false, 5, kScores, 0, "Zapis 2"));
    EXPECT_EQ(readFile("Saves/Zapis 2.sav"),
              "name=Zapis 2\r\nlevel=0\r\nrestart=0\r\nplayerx=0\r\nplayery=0\r\nplayerr=0\r\n"
              "timeleft=5\r\nmcount=0\r\nbcount=0\r\neof\r\n");
}

TEST_F(SaveGameTest, CreatesSavesWhenMissingAndReplacesWholeFile) {
    ASSERT_FALSE(std::filesystem::exists("Saves"));
    // The first save has three boxes and twenty scores, the second has neither. If the second were
    // written over the start of the old file without shortening it, the old tail would remain and
    // the size check would fail.
    ASSERT_TRUE(writeSaveGame(playedMap(), false, 1, kScores, 20, "Zapis 1"));
    const std::string longer = readFile("Saves/Zapis 1.sav");
    GameMap empty = readMapText(mapText("m", {"P T"}), "m.map");
    ASSERT_TRUE(writeSaveGame(empty, false, 1, kScores, 0, "Zapis 1"));
    EXPECT_LT(readFile("Saves/Zapis 1.sav").size(), longer.size());
    // An exact match on the listing also shows that replacing the save leaves no second entry
    // behind.
    EXPECT_EQ(mapstest::allEntries("Saves"), std::vector<std::string>{"Zapis 1.sav"});
}

TEST_F(SaveGameTest, MapArraysShorterThanBoxCountAreNotReadPast) {
    GameMap map = playedMap();
    // The arrays still hold three entries each. Reading back 3 shows that the writer put the real
    // number in bcount: had it written 50, the reader would have kept 50 and filled the absent
    // boxes with zeros.
    map.boxCount = 50;   // as a resumed save might leave it
    ASSERT_TRUE(writeSaveGame(map, false, 0, kScores, 0, "Zapis 1"));
    SaveGame save = readSaveGame(savePath("Zapis 1"));
    EXPECT_EQ(save.boxCount, 3);
}

TEST_F(SaveGameTest, NamesThatAreNotPlainFileNamesAreRefused) {
    // The folder has to exist, so that a write to "../Maps/level" would have somewhere to land and
    // be noticed below.
    std::filesystem::create_directory("Maps");
    // The explicit length 3 keeps the NUL inside the string; without it the constructor would stop
    // early and give the valid name "a". The 252 characters plus ".sav" make 256 bytes, one more
    // than the usual 255-byte limit for a file name, while the 251 accepted below just fit.
    const std::vector<std::string> refused = {
        "", ".", "..", "../Maps/level", "a/b", "a\\b", ".hidden", "a..b", "a\nb", "a\rb",
        std::string("a\0b", 3), "tab\there", "del\x7f", std::string(252, 'x')};
    for (const std::string& name : refused) {
        EXPECT_FALSE(isPlainSaveName(name)) << name;
        EXPECT_FALSE(writeSaveGame(playedMap(), false, 0, kScores, 1, name)) << name;
    }
    EXPECT_TRUE(mapstest::allEntries("Maps").empty());
    EXPECT_TRUE(mapstest::allEntries("Saves").empty());
    // These mark the near side of each rule: spaces, one dot between letters, and letters outside
    // ASCII are allowed, whereas ".hidden" and "a..b" above are not.
    for (const std::string& name :
         std::vector<std::string>{"Zapis 1", "ZZ-EDITOR-", "Żółw", "a.b", std::string(251, 'x')}) {
        EXPECT_TRUE(isPlainSaveName(name)) << name;
        EXPECT_TRUE(writeSaveGame(playedMap(), false, 0, kScores, 1, name)) << name;
        EXPECT_TRUE(isRegularFile(savePath(name))) << name;
    }
}

TEST_F(SaveGameTest, LfAndCrLfReadEqual) {
    ASSERT_TRUE(writeSaveGame(playedMap(), false, 99, kScores, 4, "Zapis 3"));
    std::string text = readFile("Saves/Zapis 3.sav");
    std::string lf;
    for (char c : text) {
        if (c != '\r') lf += c;
    }
    writeFile("Saves/Zapis 4.sav", lf);
    SaveGame crlfSave = readSaveGame("Saves/Zapis 3.sav");
    MapReadError error;
    // The path given is that of Zapis 3 because the text still says name=Zapis 3, and the reader
    // reports an error when that line and the file name differ.
    SaveGame lfSave = readSaveText(lf, "Saves/Zapis 3.sav", &error);
    EXPECT_TRUE(error.ok());
    EXPECT_EQ(lfSave.name, crlfSave.name);
    EXPECT_EQ(lfSave.level, crlfSave.level);
    EXPECT_EQ(lfSave.boxX, crlfSave.boxX);
    EXPECT_EQ(lfSave.boxSunk, crlfSave.boxSunk);
    EXPECT_EQ(lfSave.timeLeft, 99);
    // The scores are plain arrays, which EXPECT_EQ would compare by address. Copying them into
    // vectors compares the twenty values.
    EXPECT_EQ(std::vector<int32_t>(lfSave.scores, lfSave.scores + 20),
              std::vector<int32_t>(crlfSave.scores, crlfSave.scores + 20));
}

TEST_F(SaveGameTest, FileThatCannotBeReadGivesFreshRecord) {
    // A directory with a save's name exists but has no contents to read, so it must end the same
    // way as the missing file.
    std::filesystem::create_directories("Saves/dir.sav");
    for (const std::string path : {"Saves/missing.sav", "Saves/dir.sav"}) {
        MapReadError error;
        SaveGame save = readSaveGame(path, &error);
        EXPECT_EQ(error.reason, "cannot be read");
        // The name stays empty here, unlike in a malformed save that could be read, where it is
        // taken from the path.
        EXPECT_EQ(save.name, "");
        EXPECT_EQ(save.level, 0);
        EXPECT_EQ(save.restart, 0);
        EXPECT_EQ(save.boxCount, 0);
        EXPECT_TRUE(save.boxX.empty());
    }
}

// A save that is not well-formed: the first problem, and the values the record holds.
struct MalformedSave {
    const char* what;
    std::vector<std::string> lines;
    // Lines count from 1. The value 0 means that the problem belongs to no single line, such as an
    // absent name or absent box lines.
    int line;
    const char* reason;
    // Runs after the checks common to all cases and looks at the values particular to this one.
    std::function<void(const SaveGame&)> check;
};

const std::vector<std::string> kGoodHead = {"name=Zapis 1", "level=2", "restart=0", "playerx=1",
                                            "playery=1", "playerr=0", "timeleft=100",
                                            "mcount=0"};

std::vector<std::string> head(std::vector<std::string> rest) {
    std::vector<std::string> lines = kGoodHead;
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// MalformedSave. It makes a failing case print its label.
void PrintTo(const MalformedSave& c, std::ostream* out) { *out << c.what; }

// No temporary directory is needed, because these cases go through readSaveText and the path
// serves only as a name.
class MalformedSaveTest : public ::testing::TestWithParam<MalformedSave> {};

TEST_P(MalformedSaveTest, GivesSafeRecord) {
    const MalformedSave& c = GetParam();
    MapReadError error;
    SaveGame save = readSaveText(joinLines(c.lines), "Saves/Zapis 1.sav", &error);
    EXPECT_EQ(error.reason, c.reason) << c.what;
    EXPECT_EQ(error.line, c.line) << c.what;
    // Every box entry exists and the record can only be written back to its own file.
    ASSERT_GE(save.boxCount, 0);
    // The count was asserted to be non-negative first, since a negative one would turn into a huge
    // size in this cast.
    EXPECT_EQ(save.boxX.size(), static_cast<std::size_t>(save.boxCount));
    EXPECT_EQ(save.boxY.size(), static_cast<std::size_t>(save.boxCount));
    EXPECT_EQ(save.boxSunk.size(), static_cast<std::size_t>(save.boxCount));
    // The expected name is the same for all cases, even those whose name line is absent or says
    // something else, because the record takes it from the path.
    EXPECT_EQ(save.name, "Zapis 1");
    EXPECT_GE(save.facing, 0);
    EXPECT_LE(save.facing, 3);
    c.check(save);
}

// Stands in for cases with nothing further to check. An empty std::function would throw when
// called.
void noCheck(const SaveGame&) {}

// Reading goes on after a problem, but the error keeps the first one. Text that is no 32-bit
// number leaves the field at 0. A level out of range moves to the nearest bound (25 becomes 20, -1
// becomes 0), a flag such as 5 or 9 becomes 1, and a score out of range becomes 0 rather than the
// limit.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedSaveTest,
    ::testing::Values(
        MalformedSave{"missing box lines", head({"bcount=2", "boxx0=4", "boxy0=5", "boxd0=1"}),
                      0, "box lines missing for box 1",
                      [](const SaveGame& s) {
                          // The count stays at 2 although only box 0 has lines. Box 1 keeps the
                          // zeros it was given when bcount was read.
                          EXPECT_EQ(s.boxCount, 2);
                          EXPECT_EQ(s.boxX, (std::vector<int32_t>{4, 0}));
                          EXPECT_EQ(s.boxSunk, (std::vector<int32_t>{1, 0}));
                      }},
        MalformedSave{"box lines before bcount",
                      head({"boxx0=4", "boxy0=5", "boxd0=1", "bcount=1"}), 9,
                      "box line before \"bcount\" or beyond it",
                      [](const SaveGame& s) {
                          EXPECT_EQ(s.boxCount, 1);
                          EXPECT_EQ(s.boxX, std::vector<int32_t>{0});
                      }},
        MalformedSave{"box index beyond bcount",
                      head({"bcount=1", "boxx0=1", "boxy0=1", "boxd0=0", "boxx1=9"}), 13,
                      "box line before \"bcount\" or beyond it",
                      [](const SaveGame& s) { EXPECT_EQ(s.boxX, std::vector<int32_t>{1}); }},
        MalformedSave{"negative bcount", head({"bcount=-4", "boxx0=1"}), 9,
                      "\"bcount\" is not a usable box count",
                      [](const SaveGame& s) { EXPECT_EQ(s.boxCount, 0); }},
        MalformedSave{"absurd bcount", head({"bcount=2000000000"}), 9,
                      "\"bcount\" is not a usable box count",
                      [](const SaveGame& s) { EXPECT_EQ(s.boxCount, 0); }},
        MalformedSave{"bcount without digits", head({"bcount=x"}), 9,
                      "\"bcount\" is not a usable box count",
                      [](const SaveGame& s) { EXPECT_EQ(s.boxCount, 0); }},
        MalformedSave{"second bcount starts the boxes anew",
                      head({"bcount=1", "boxx0=3", "boxy0=3", "boxd0=0", "bcount=2", "boxx1=7",
                            "boxy1=7", "boxd1=1"}),
                      0, "box lines missing for box 0",
                      [](const SaveGame& s) {
                          // The second bcount discards the 3 read for box 0 and begins again with
                          // two zeroed boxes, of which only box 1 then gets its values.
                          EXPECT_EQ(s.boxX, (std::vector<int32_t>{0, 7}));
                      }},
        MalformedSave{"level without digits", {"name=Zapis 1", "level=drugi"}, 2,
                      "value of \"level\" is not a 32-bit integer",
                      [](const SaveGame& s) { EXPECT_EQ(s.level, 0); }},
        MalformedSave{"level beyond 32 bits", {"name=Zapis 1", "level=99999999999"}, 2,
                      "value of \"level\" is not a 32-bit integer",
                      [](const SaveGame& s) { EXPECT_EQ(s.level, 0); }},
        MalformedSave{"level beyond the campaign", {"name=Zapis 1", "level=25"}, 2,
                      "\"level\" is outside 0 to 20",
                      [](const SaveGame& s) { EXPECT_EQ(s.level, 20); }},
        MalformedSave{"negative level", {"name=Zapis 1", "level=-1"}, 2,
                      "\"level\" is outside 0 to 20",
                      [](const SaveGame& s) { EXPECT_EQ(s.level, 0); }},
        MalformedSave{"facing out of range", {"name=Zapis 1", "playerr=7"}, 2,
                      "\"playerr\" is not a direction", noCheck},
        MalformedSave{"restart not a flag", {"name=Zapis 1", "restart=5"}, 2,
                      "\"restart\" is not 0 or 1",
                      [](const SaveGame& s) { EXPECT_EQ(s.restart, 1); }},
        MalformedSave{"negative clock", {"name=Zapis 1", "timeleft=-60"}, 2,
                      "\"timeleft\" is negative",
                      [](const SaveGame& s) { EXPECT_EQ(s.timeLeft, 0); }},
        MalformedSave{"negative move count", {"name=Zapis 1", "mcount=-1"}, 2,
                      "\"mcount\" is negative",
                      [](const SaveGame& s) { EXPECT_EQ(s.moveCount, 0); }},
        MalformedSave{"negative score", {"name=Zapis 1", "level=4", "score3=-5", "score2=8"}, 3,
                      "\"score3\" is outside 0 to 100000000",
                      [](const SaveGame& s) {
                          EXPECT_EQ(s.scores[3], 0);
                          EXPECT_EQ(s.scores[2], 8);
                      }},
        MalformedSave{"huge score", {"name=Zapis 1", "score0=2147483647"}, 2,
                      "\"score0\" is outside 0 to 100000000",
                      [](const SaveGame& s) { EXPECT_EQ(s.scores[0], 0); }},
        MalformedSave{"sunk flag not 0 or 1", head({"bcount=1", "boxx0=1", "boxy0=1", "boxd0=9"}),
                      12, "\"boxd0\" is not 0 or 1",
                      [](const SaveGame& s) { EXPECT_EQ(s.boxSunk, std::vector<int32_t>{1}); }},
        MalformedSave{"name differing from the file", {"name=../Maps/level", "level=3"}, 1,
                      "name \"../Maps/level\" differs from the file name",
                      [](const SaveGame& s) { EXPECT_EQ(s.level, 3); }},
        MalformedSave{"another save's name", {"level=1", "name=Zapis 2"}, 2,
                      "name \"Zapis 2\" differs from the file name", noCheck},
        MalformedSave{"no name line", {"level=1"}, 0, "no \"name\" line",
                      [](const SaveGame& s) { EXPECT_EQ(s.level, 1); }},
        MalformedSave{"empty file", {}, 0, "no \"name\" line", noCheck},
        MalformedSave{"binary junk",
                      {std::string("\x00\xff", 2), std::string("name=Zapis 1\x00x", 14),
                       "bcount=\x01"},
                      2, "name \"Zapis 1\\x00x\" differs from the file name",
                      [](const SaveGame& s) { EXPECT_EQ(s.boxCount, 0); }}));

// Keys the reader does not know are ignored without complaint, as are scores beyond 20 and
// keys written with leading zeros.
TEST(SaveReaderTest, UnknownLinesAreIgnored) {
    MapReadError error;
    SaveGame save = readSaveText(
        joinLines({"name=Zapis 1", "score20=5", "score03=7", "score=9", "eof", "", "x=1",
                   "level=3", "score19=4", "score1=6"}),
        "Saves/Zapis 1.sav", &error);
    EXPECT_TRUE(error.ok()) << error.reason;
    // This line comes after eof in the text, so eof does not end the reading. The scores behind it
    // are stored too, and score19 is kept although the level is only 3.
    EXPECT_EQ(save.level, 3);
    EXPECT_EQ(save.scores[19], 4);
    EXPECT_EQ(save.scores[1], 6);
    EXPECT_EQ(save.scores[3], 0);
}

// A save of the user-map slot keeps its level: it is an index into the player's maps.
TEST(SaveReaderTest, EditorSlotLevelIsNotACampaignLevel) {
    // Name line and path both give the slot's name, so no difference is reported. Under an
    // ordinary name, level 57 would be an error and be cut to 20.
    MapReadError error;
    SaveGame save = readSaveText(joinLines({"name=ZZ-EDITOR-", "level=57"}),
                                 "Saves/ZZ-EDITOR-.sav", &error);
    EXPECT_TRUE(error.ok()) << error.reason;
    EXPECT_EQ(save.level, 57);
}

class SaveListTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // saveList is a global that outlives each test, so entries and retired records from an
        // earlier test would otherwise carry over.
        saveList = SaveList{};
    }
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
    // function returning void.
    static void save(const std::string& name, int32_t level = 1) {
        ASSERT_TRUE(writeSaveGame(playedMap(), false, 0, kScores, level, name));
    }
    static std::vector<std::string> names() {
        std::vector<std::string> result;
        for (int32_t i = 0; i < saveList.count; ++i) result.push_back(saveList.entries[i].name);
        return result;
    }
};

TEST_F(SaveListTest, ListingOrder) {
    // Names compare character by character, not by number: "Zapis 10" precedes "Zapis 2" because
    // '1' is less than '2'. In plain byte order "ZZ-EDITOR-" would come first, as 'Z' is less than
    // 'a', so its last place needs a rule of its own.
    for (const char* name : {"Zapis 2", "ZZ-EDITOR-", "Zapis 10", "Zapis 1"}) save(name);
    loadSaveList();
    EXPECT_EQ(saveList.count, 4);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Zapis 1", "Zapis 10", "Zapis 2", "ZZ-EDITOR-"}));
}

TEST_F(SaveListTest, EditorSlotIsLastEvenAfterNamesThatListLater) {
    for (const char* name : {"Zzz", "ZZ-EDITOR-", "Żaba", "zzzz", "Zapis 1"}) save(name);
    loadSaveList();
    ASSERT_EQ(saveList.count, 5);
    EXPECT_EQ(saveList.entries.back().name, "ZZ-EDITOR-");
    EXPECT_EQ(names(),
              (std::vector<std::string>{"Zapis 1", "Zzz", "zzzz", "Żaba", "ZZ-EDITOR-"}));
}

TEST_F(SaveListTest, EmptyOrMissingSavesGivesNoEntries) {
    // A stale count with no entries behind it shows whether loading resets the count even when
    // there is no folder to list.
    saveList.count = 3;
    loadSaveList();
    EXPECT_EQ(saveList.count, 0);
    std::filesystem::create_directory("Saves");
    loadSaveList();
    EXPECT_EQ(saveList.count, 0);
    EXPECT_TRUE(saveList.entries.empty());
}

TEST_F(SaveListTest, SkipsWhatIsNotASaveFile) {
    save("Zapis 1");
    // The content would read as a save, so it is the extension that keeps this file out.
    writeFile("Saves/notes.txt", "name=Zapis 9\nlevel=3\n");
    writeFile("Saves/.Zapis 5.sav.tmp-abc123", "name=Zapis 5\n");
    writeFile("Saves/.sav", "name=x\n");
    std::filesystem::create_directory("Saves/Zapis 3.sav");
    // Opening a FIFO for reading normally blocks until something opens it for writing, so the
    // loader has to check the file type before it opens the entry.
    ASSERT_EQ(::mkfifo("Saves/Zapis 4.sav", 0600), 0);
    loadSaveList();
    EXPECT_EQ(names(), std::vector<std::string>{"Zapis 1"});
}

// The name line of a file on disk never steers where the game writes it back.
TEST_F(SaveListTest, ForeignNameLineCannotRedirectTheNextWrite) {
    std::filesystem::create_directory("Maps");
    writeFile("Maps/level.map", "do not touch");
    save("Zapis 2", 4);
    // Kept for comparison at the end. This save has level 4 while the two files made next have
    // level 1, so a write redirected here would change its bytes.
    const std::string otherSave = readFile("Saves/Zapis 2.sav");
    writeFile("Saves/Zapis 1.sav", "name=../Maps/level\nlevel=1\n");
    writeFile("Saves/Zapis 3.sav", "name=Zapis 2\nlevel=1\n");
    ::testing::internal::CaptureStderr();
    loadSaveList();
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(names(), (std::vector<std::string>{"Zapis 1", "Zapis 2", "Zapis 3"}));
    EXPECT_NE(warnings.find("Saves/Zapis 1.sav: line 1: name \"../Maps/level\" differs"),
              std::string::npos)
        << warnings;
    // Writes each entry back under the name in its record, which is where a name taken from the
    // file's contents would do its damage.
    for (const SaveGame& entry : saveList.entries) {
        ASSERT_TRUE(writeSaveGame(playedMap(), false, 0, kScores, entry.level, entry.name));
    }
    EXPECT_EQ(readFile("Maps/level.map"), "do not touch");
    EXPECT_EQ(readFile("Saves/Zapis 2.sav"), otherSave);
    EXPECT_EQ(mapstest::allEntries("Saves"),
              (std::vector<std::string>{"Zapis 1.sav", "Zapis 2.sav", "Zapis 3.sav"}));
    // After the write-back, the name line agrees with the file again in place of the "Zapis 2" it
    // held.
    EXPECT_NE(readFile("Saves/Zapis 3.sav").find("name=Zapis 3\r\n"), std::string::npos);
}

TEST_F(SaveListTest, ReplacedEntriesStayReadableUntilTheFrameEnds) {
    save("Zapis 1", 5);
    loadSaveList();
    // The pointer is held across the reloads below, as by code that still uses an entry while the
    // list is replaced.
    const SaveGame* chosen = &saveList.entries[0];
    // "Zapis 0" sorts ahead of "Zapis 1" and takes index 0 in the new list. If the old storage
    // were reused, chosen would show the wrong name.
    save("Zapis 0");
    loadSaveList();
    // Loading twice with no release in between means that the record must outlast more than one
    // replacement.
    loadSaveList();
    EXPECT_EQ(chosen->name, "Zapis 1");
    EXPECT_EQ(chosen->level, 5);
    EXPECT_EQ(saveList.count, 2);
    // From here on chosen must not be used. Only the replaced records are dropped; the two current
    // entries remain.
    releaseRetiredSaves();
    EXPECT_TRUE(saveList.retired.empty());
    EXPECT_TRUE(saveList.olderRetired.empty());
    EXPECT_EQ(saveList.count, 2);
}

}  // namespace
