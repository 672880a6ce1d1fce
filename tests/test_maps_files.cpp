// The .map reader and writer: the records they give, the problems they report for files
// that are not well-formed, and the writer's checks and round trip.
#include "maps/map_file.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "maps_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using mapstest::expectMapInvariants;
using mapstest::joinLines;
using mapstest::mapText;
using mapstest::readFile;
using mapstest::TempDirTest;
using mapstest::writeFile;

namespace {

// Every field a reader sets, compared between two records (the path aside).
void expectSameMap(const GameMap& a, const GameMap& b) {
    // These are EXPECT checks, so one run shows every field that differs. The state of play, such
    // as playerX, boxX and moveCount, is not compared.
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.startX, b.startX);
    EXPECT_EQ(a.startY, b.startY);
    EXPECT_EQ(a.boxCount, b.boxCount);
    EXPECT_EQ(a.targetCount, b.targetCount);
    EXPECT_EQ(a.boxStartX, b.boxStartX);
    EXPECT_EQ(a.boxStartY, b.boxStartY);
    EXPECT_EQ(a.targetX, b.targetX);
    EXPECT_EQ(a.targetY, b.targetY);
    EXPECT_EQ(a.orderKey, b.orderKey);
    EXPECT_EQ(a.difficultyLevel, b.difficultyLevel);
    EXPECT_EQ(a.timeLimit, b.timeLimit);
}

// Two B and two T, with a W and a D that must be kept as letters but counted as neither. Boxes
// stand at (3, 1) and (3, 2), targets at (5, 1) and (5, 2).
const std::vector<std::string> kRows = {
    "#######",
    "#P B T#",
    "#WDB T#",
    "#######",
};

class MapReaderTest : public TempDirTest {};

TEST_F(MapReaderTest, ReadsEveryFieldOfAWellFormedFile) {
    // The last three numbers are the order key, the difficulty level and the time limit. They
    // differ from each other, so a value stored in the wrong field would show.
    writeFile("Maps/a.map", mapText("Pierwszy poziom", kRows, 4, 2, 90));
    MapReadError error;
    GameMap map = readMapFile("Maps/a.map", &error);
    EXPECT_TRUE(error.ok()) << error.line << ": " << error.reason;
    expectMapInvariants(map);
    EXPECT_EQ(map.name, "Pierwszy poziom");
    EXPECT_EQ(map.filePath, "Maps/a.map");
    EXPECT_EQ(map.width, 7);
    EXPECT_EQ(map.height, 4);
    EXPECT_EQ(map.rows, kRows);
    EXPECT_EQ(map.startX, 1);
    EXPECT_EQ(map.startY, 1);
    // Boxes and targets in reading order; the sunken box "D" is not a box.
    EXPECT_EQ(map.boxCount, 2);
    // Columns and rows are kept in parallel vectors: index 0 is the box at (3, 1) and index 1 the
    // box at (3, 2).
    EXPECT_EQ(map.boxStartX, (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(map.boxStartY, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(map.targetX, (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(map.targetY, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(map.orderKey, 4);
    EXPECT_EQ(map.difficultyLevel, 2);
    EXPECT_EQ(map.timeLimit, 90);
    EXPECT_EQ(error.orderKeyLine, 6);
    EXPECT_EQ(error.difficultyLevelLine, 7);
}

TEST_F(MapReaderTest, LfAndCrLfFilesReadEqual) {
    // The double space and the space at the end belong to the name and must survive. Only the line
    // end may go: a CR left behind would lengthen the name and turn each row of 7 letters into 8.
    writeFile("lf.map", mapText("Nazwa z  odstępami ", kRows, 2, 3, 45, "\n"));
    writeFile("crlf.map", mapText("Nazwa z  odstępami ", kRows, 2, 3, 45, "\r\n"));
    MapReadError lfError, crlfError;
    GameMap lf = readMapFile("lf.map", &lfError);
    GameMap crlf = readMapFile("crlf.map", &crlfError);
    EXPECT_TRUE(lfError.ok());
    EXPECT_TRUE(crlfError.ok());
    expectSameMap(lf, crlf);
    EXPECT_EQ(crlf.name, "Nazwa z  odstępami ");
    EXPECT_EQ(crlf.rows, kRows);
}

TEST_F(MapReaderTest, KeysInAnyOrderBeforeTheBlockOrAfterItGiveTheSameRecord) {
    GameMap reference = readMapText(mapText("abc", kRows, 5, 2, 30), "x.map");
    // The sizes and counts come before the block in a shuffled order, the level and the name after
    // it. The line "noise" and the empty line are passed over without a problem being reported.
    std::vector<std::string> reordered = {"timelimit=30", "bcount=2", "difficulty=5", "noise",
                                          "", "height=4", "tcount=2", "width=7", "mapstart"};
    reordered.insert(reordered.end(), kRows.begin(), kRows.end());
    reordered.insert(reordered.end(), {"mapend", "difficultylevel=2", "name=abc", "eof"});
    MapReadError error;
    GameMap map = readMapText(joinLines(reordered), "x.map", &error);
    EXPECT_TRUE(error.ok()) << error.reason;
    expectSameMap(map, reference);
}

TEST_F(MapReaderTest, AbsentKeysLeaveZeroDefaults) {
    MapReadError error;
    GameMap map = readMapText(
        joinLines({"width=3", "height=1", "tcount=1", "bcount=1", "mapstart", "PBT", "mapend"}),
        "x.map", &error);
    EXPECT_TRUE(error.ok());
    EXPECT_EQ(map.name, "");
    EXPECT_EQ(map.orderKey, 0);
    EXPECT_EQ(map.difficultyLevel, 0);
    EXPECT_EQ(map.timeLimit, 0);
    EXPECT_EQ(error.orderKeyLine, 0);
}

TEST_F(MapReaderTest, LettersAreKeptAndTheLaterStartWins) {
    MapReadError error;
    // There are two starts, at (0, 0) and (2, 1). The reader takes this without complaint; it is
    // validateMap, on the way to writing, that answers ManyStarts.
    GameMap map = readMapText(mapText("", {"P?x", "zTP", "B.W"}), "x.map", &error);
    EXPECT_TRUE(error.ok());
    EXPECT_EQ(map.rows, (std::vector<std::string>{"P?x", "zTP", "B.W"}));
    EXPECT_EQ(map.startX, 2);
    EXPECT_EQ(map.startY, 1);
}

TEST_F(MapReaderTest, LettersBeyondTheWidthAreIgnored) {
    MapReadError error;
    // If the letters past column 2 counted, the first row would bring four boxes and three targets
    // against counts of 1, and its last P would move the start to column 8. A row that is too long
    // is cut, whereas one that is too short is a problem.
    GameMap map = readMapText(joinLines({"width=3", "height=2", "tcount=1", "bcount=1",
                                         "mapstart", "PBTBBBTTP", "   ####", "mapend"}),
                              "x.map", &error);
    EXPECT_TRUE(error.ok()) << error.reason;
    expectMapInvariants(map);
    EXPECT_EQ(map.rows, (std::vector<std::string>{"PBT", "   "}));
    EXPECT_EQ(map.startX, 0);
}

TEST_F(MapReaderTest, FileThatCannotBeReadGivesBlankRecordWithPath) {
    std::filesystem::create_directory("Maps");
    // A directory whose name ends like a map file: the path exists, yet there is no text to read,
    // so it must end like the missing file.
    std::filesystem::create_directory("Maps/sub.map");
    for (const std::string path : {"Maps/missing.map", "Maps/sub.map"}) {
        MapReadError error;
        GameMap map = readMapFile(path, &error);
        EXPECT_FALSE(error.ok());
        EXPECT_EQ(error.reason, "cannot be read");
        // The path is set even when reading fails, so the blank record still tells which file it
        // stands for.
        EXPECT_EQ(map.filePath, path);
        EXPECT_EQ(map.width, 0);
        EXPECT_EQ(map.height, 0);
        EXPECT_TRUE(map.rows.empty());
        EXPECT_TRUE(map.boxX.empty());
        EXPECT_EQ(map.name, "");
    }
}

// A file that is not well-formed: the first problem, where it is, and what the record holds.
struct MalformedMap {
    const char* what;
    std::vector<std::string> lines;
    // Counted from 1. It is 0 when the problem belongs to no single line, as with an empty file or
    // one without a tile block.
    int line;
    const char* reason;
    int32_t width;                   // of the record returned
    int32_t height;
    std::vector<std::string> rows;   // checked when not empty
};

const std::vector<std::string> kHead = {"name=x", "width=4", "height=2", "tcount=1", "bcount=1",
                                        "difficulty=0", "difficultylevel=1", "timelimit=60"};

// Both vectors are taken by value, so the rows are appended to a copy and kHead stays the same for
// the next case.
std::vector<std::string> withHead(std::vector<std::string> rest,
                                  std::vector<std::string> head = kHead) {
    head.insert(head.end(), rest.begin(), rest.end());
    return head;
}

// GoogleTest finds this function by the parameter's type and prints the case by its description
// instead of dumping its bytes.
void PrintTo(const MalformedMap& c, std::ostream* out) { *out << c.what; }

class MalformedMapTest : public ::testing::TestWithParam<MalformedMap> {};

TEST_P(MalformedMapTest, ReportsFirstProblemAndKeepsInvariants) {
    const MalformedMap& c = GetParam();
    MapReadError error;
    GameMap map = readMapText(joinLines(c.lines), "bad.map", &error);
    EXPECT_EQ(error.reason, c.reason) << c.what;
    EXPECT_EQ(error.line, c.line) << c.what;
    EXPECT_FALSE(error.ok());
    // A record from a broken text must still be consistent, since the caller gets it along with
    // the error.
    expectMapInvariants(map);
    EXPECT_EQ(map.width, c.width) << c.what;
    EXPECT_EQ(map.height, c.height) << c.what;
    if (!c.rows.empty()) {
        // Cells that the text did not supply are filled with dots: with width 4 the row "#"
        // becomes "#...", and a missing row becomes "....".
        EXPECT_EQ(map.rows, c.rows) << c.what;
    }
    EXPECT_EQ(map.filePath, "bad.map");
    // The same text with CR LF line ends reports the same.
    MapReadError crlfError;
    // If the CR counted as a letter, the row "#" would be reported as having 2 letters instead of
    // 1. A CR without LF ends no line, as the last case of the list shows.
    readMapText(joinLines(c.lines, "\r\n"), "bad.map", &crlfError);
    EXPECT_EQ(crlfError.reason, error.reason);
    EXPECT_EQ(crlfError.line, error.line);
}

// The line is the one where the problem becomes certain. A surplus B is reported at its own row, a
// shortage only at "mapend", and a count above the number of cells at "mapstart", when the size is
// known. The width 4294967300 is 2^32 + 4, so cutting it to 32 bits would quietly give 4. An
// unusable width or height leaves a record of 0 x 0, while a bad count or order key keeps the
// size.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedMapTest,
    ::testing::Values(
        MalformedMap{"empty file", {}, 0, "empty file", 0, 0, {}},
        MalformedMap{"keys only", kHead, 0, "no tile block", 0, 0, {}},
        MalformedMap{"mapstart with a trailing space",
                     withHead({"mapstart ", "#PBT", "####", "mapend"}), 0, "no tile block", 0, 0,
                     {}},
        MalformedMap{"short row", withHead({"mapstart", "#PBT", "#", "mapend"}), 11,
                     "row has 1 letters, 4 expected", 4, 2, {"#PBT", "#..."}},
        MalformedMap{"empty row", withHead({"mapstart", "", "PBT#", "mapend"}), 10,
                     "row has 0 letters, 4 expected", 4, 2, {"....", "PBT#"}},
        MalformedMap{"too many rows", withHead({"mapstart", "#PBT", "####", "BBBB", "mapend"}),
                     12, "tile block has more than 2 rows", 4, 2, {"#PBT", "####"}},
        MalformedMap{"too few rows", withHead({"mapstart", "#PBT", "mapend"}), 11,
                     "tile block has 1 rows, 2 expected", 4, 2, {"#PBT", "...."}},
        MalformedMap{"no mapend", withHead({"mapstart", "#PBT", "####"}), 11,
                     "tile block not closed by \"mapend\"", 4, 2, {"#PBT", "####"}},
        MalformedMap{"no mapend and too few rows", withHead({"mapstart", "#PBT"}), 10,
                     "tile block not closed by \"mapend\"", 4, 2, {"#PBT", "...."}},
        MalformedMap{"more B than bcount", withHead({"mapstart", "#PBT", "B  #", "mapend"}), 11,
                     "more letters \"B\" than \"bcount\"", 4, 2, {}},
        MalformedMap{"fewer B than bcount", withHead({"mapstart", "#P T", "   #", "mapend"}),
                     12, "0 letters \"B\", \"bcount\" is 1", 4, 2, {}},
        MalformedMap{"more T than tcount", withHead({"mapstart", "#PBT", "T  #", "mapend"}), 11,
                     "more letters \"T\" than \"tcount\"", 4, 2, {}},
        MalformedMap{"fewer T than tcount", withHead({"mapstart", "#PB ", "   #", "mapend"}),
                     12, "0 letters \"T\", \"tcount\" is 1", 4, 2, {}},
        MalformedMap{"negative width",
                     withHead({"mapstart", "#PBT", "####", "mapend"},
                              {"width=-3", "height=2", "tcount=1", "bcount=1"}),
                     1, "\"width\" is negative", 0, 0, {}},
        MalformedMap{"negative bcount",
                     withHead({"mapstart", "#PBT", "####", "mapend"},
                              {"width=4", "height=2", "tcount=1", "bcount=-1"}),
                     4, "\"bcount\" is negative", 4, 2, {"#PBT", "####"}},
        MalformedMap{"huge width",
                     withHead({"mapstart", "#PBT", "mapend"},
                              {"width=100000", "height=1", "tcount=1", "bcount=1"}),
                     1, "\"width\" is larger than 1000", 0, 0, {}},
        MalformedMap{"huge height, no rows",
                     withHead({"mapstart", "mapend"},
                              {"width=4", "height=2000000000", "tcount=0", "bcount=0"}),
                     2, "\"height\" is larger than 1000", 0, 0, {}},
        MalformedMap{"huge counts",
                     withHead({"mapstart", "#PBT", "####", "mapend"},
                              {"width=4", "height=2", "tcount=1", "bcount=2147483647"}),
                     5, "\"bcount\" is larger than the number of cells", 4, 2, {}},
        MalformedMap{"width beyond 32 bits",
                     withHead({"mapstart", "#PBT", "mapend"},
                              {"width=4294967300", "height=1", "tcount=1", "bcount=1"}),
                     1, "value of \"width\" is not a 32-bit integer", 0, 0, {}},
        MalformedMap{"width without digits",
                     withHead({"mapstart", "#PBT", "mapend"},
                              {"width=four", "height=1", "tcount=1", "bcount=1"}),
                     1, "value of \"width\" is not a 32-bit integer", 0, 0, {}},
        MalformedMap{"no width", withHead({"mapstart", "#PBT", "mapend"},
                                          {"height=1", "tcount=1", "bcount=1"}),
                     4, "map size 0 x 1 is not usable", 0, 0, {}},
        MalformedMap{"zero height", withHead({"mapstart", "mapend"},
                                             {"width=4", "height=0", "tcount=0", "bcount=0"}),
                     5, "map size 4 x 0 is not usable", 0, 0, {}},
        MalformedMap{"order key without digits",
                     {"difficulty=x", "width=1", "height=1", "tcount=0", "bcount=0", "mapstart",
                      "P", "mapend"},
                     1, "value of \"difficulty\" is not a 32-bit integer", 1, 1, {"P"}},
        MalformedMap{"width again after the block",
                     withHead({"mapstart", "#PBT", "####", "mapend", "width=9"}), 13,
                     "\"width\" given again after the tile block", 4, 2, {"#PBT", "####"}},
        MalformedMap{"bcount again after the block",
                     withHead({"mapstart", "#PBT", "####", "mapend", "bcount=0"}), 13,
                     "\"bcount\" given again after the tile block", 4, 2, {}},
        MalformedMap{"second tile block",
                     withHead({"mapstart", "#PBT", "####", "mapend", "mapstart", "PPPP", "PPPP",
                               "mapend"}),
                     13, "second tile block", 4, 2, {"#PBT", "####"}},
        MalformedMap{"binary junk",
                     {std::string("\x00\xff\x7f", 3), std::string("map\x00start", 9),
                      "\x01\x02=\x03"},
                     0, "no tile block", 0, 0, {}},
        MalformedMap{"lines split by CR alone",
                     {"width=1\rheight=1\rtcount=0\rbcount=0\rmapstart\rP\rmapend"}, 0,
                     "no tile block", 0, 0, {}}));

// Sound records whatever lengths the rows have: a fuzz-like sweep over short, long and missing
// rows and both count keys.
TEST(MapReaderSweepTest, EveryCombinationOfRowLengthsKeepsInvariants) {
    for (int width = 1; width <= 4; ++width) {
        // The ranges go past both ends on purpose: no declared rows, more rows given than
        // declared, and letters fewer or more than the width. That makes 4 x 4 x 5 x 6 = 480
        // texts.
        for (int declaredRows = 0; declaredRows <= 3; ++declaredRows) {
            for (int givenRows = 0; givenRows <= 4; ++givenRows) {
                for (int rowLength = 0; rowLength <= 5; ++rowLength) {
                    std::vector<std::string> lines = {
                        "width=" + std::to_string(width), "height=" + std::to_string(declaredRows),
                        "tcount=1", "bcount=1", "mapstart"};
                    for (int r = 0; r < givenRows; ++r) {
                        // A length of 0 gives an empty row and 5 the whole text. From length 4 on,
                        // each row has two B, so the count of 1 is exceeded as well.
                        lines.push_back(std::string("BTPB#").substr(0, rowLength));
                    }
                    lines.push_back("mapend");
                    // The error is not looked at, because some combinations are well-formed and
                    // others are not; the record has to be consistent either way.
                    MapReadError error;
                    GameMap map = readMapText(joinLines(lines), "x.map", &error);
                    SCOPED_TRACE(joinLines(lines));
                    expectMapInvariants(map);
                }
            }
        }
    }
}

class MapWriterTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // The library is a global shared by the tests, so maps and the current index of an earlier
        // test would otherwise carry over.
        mapLibrary = MapLibrary{};
    }
    // Loads "UserMaps" holding one map and makes it the current one.
    GameMap& loadOne(const std::vector<std::string>& rows, const std::string& file = "a.map") {
        // Name, order key 0 and time limit 200 all differ from what the writer puts in their
        // place, so a test can tell whether a write took effect.
        writeFile("UserMaps/" + file, mapText("Stara nazwa", rows, 0, 3, 200));
        loadMapLibrary("UserMaps");
        // An ASSERT returns without a value and cannot be used in a function that returns a
        // reference.
        EXPECT_EQ(mapLibrary.count, 1);
        mapLibrary.currentIndex = 0;
        // The reference is to the record inside the library, so changes made through it are what
        // writeMapFile will write.
        return mapLibrary.maps[0];
    }
};

TEST_F(MapWriterTest, WritesTheFixedLayoutAndReadsItBack) {
    GameMap& map = loadOne({"#####", "#P  #", "#   #", "#####"});
    // The editor paints letters only; the writer counts them.
    map.rows[2] = "#BTB#";
    // With the row above this makes two boxes and two targets, while the counts in the record are
    // still the 0 and 0 it was loaded with. Writing those would give a file that the reader
    // refuses.
    map.rows[1] = "#PT #";
    map.difficultyLevel = 2;
    // Pretends that an attempt is under way, to show further down that writing puts the record
    // back to its start.
    map.playerX = 3;
    map.moveCount = 12;
    const std::string oldPath = map.filePath;
    ASSERT_EQ(writeMapFile(), MapWritten);

    // Name, order key and time limit are fixed by the writer; the difficulty level is taken from
    // the record. The counts are those of the painted letters, and every line ends with CR LF.
    EXPECT_EQ(readFile("UserMaps/a.map"),
              "name=Custom map\r\nwidth=5\r\nheight=4\r\ntcount=2\r\nbcount=2\r\n"
              "difficulty=1\r\ndifficultylevel=2\r\ntimelimit=60\r\nmapstart\r\n"
              "#####\r\n#PT #\r\n#BTB#\r\n#####\r\nmapend\r\neof\r\n");
    // Looked up again after the write: the new record has taken the place of the old one at the
    // same index and with the same path.
    GameMap& written = mapLibrary.maps[0];
    expectMapInvariants(written);
    EXPECT_EQ(written.name, "Custom map");
    EXPECT_EQ(written.filePath, oldPath);
    EXPECT_EQ(written.orderKey, 1);
    EXPECT_EQ(written.timeLimit, 60);
    EXPECT_EQ(written.difficultyLevel, 2);
    EXPECT_EQ(written.boxCount, 2);
    EXPECT_EQ(written.targetCount, 2);
    EXPECT_EQ(written.boxStartX, (std::vector<int32_t>{1, 3}));
    // Reset to its start.
    EXPECT_EQ(written.playerX, 1);
    EXPECT_EQ(written.moveCount, 0);
    EXPECT_EQ(written.boxX, written.boxStartX);
    EXPECT_EQ(mapLibrary.currentIndex, 0);
    EXPECT_EQ(mapLibrary.count, 1);
    // The record in memory is exactly what reading the file gives.
    MapReadError error;
    // The size, letters, starts and counts in memory may not drift from the file, or the level
    // would change when it is next loaded.
    expectSameMap(written, readMapFile(oldPath, &error));
    EXPECT_TRUE(error.ok());
    // The directory holds the map and nothing else, so the write left no helper file beside it.
    EXPECT_EQ(mapstest::allEntries("UserMaps"), std::vector<std::string>{"a.map"});
}

TEST_F(MapWriterTest, WritesOnlyTheDeclaredSize) {
    GameMap& map = loadOne({"PBT", "   "});
    // Letters beyond the size (left over from a shrink) are neither counted nor written.
    map.rows[0] = "PBTPPPT";
    // The width is still 3. If the four letters past it counted, the map would have four starts
    // and be refused with ManyStarts.
    ASSERT_EQ(writeMapFile(), MapWritten);
    EXPECT_EQ(mapLibrary.maps[0].rows, (std::vector<std::string>{"PBT", "   "}));
}

struct ValidationCase {
    std::vector<std::string> rows;
    // MapWritten doubles as the answer of validateMap for a map that may be written.
    MapValidation expected;
};

void PrintTo(const ValidationCase& c, std::ostream* out) {
    for (const std::string& row : c.rows) *out << "[" << row << "]";
}

// MapWriterTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class MapValidationTest : public MapWriterTest,
                          public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(MapValidationTest, RefusedMapsChangeNothing) {
    const ValidationCase& c = GetParam();
    loadOne({"#####", "#PBT#", "#####"});
    const std::string before = readFile("UserMaps/a.map");
    GameMap& map = mapLibrary.maps[0];
    // A case without rows has no first row to measure, so its width is set to 0.
    map.width = static_cast<int32_t>(c.rows.empty() ? 0 : c.rows[0].size());
    map.height = static_cast<int32_t>(c.rows.size());
    map.rows = c.rows;
    // The check alone and the write must agree on the code: the write makes the same check before
    // it touches the file.
    EXPECT_EQ(validateMap(map), c.expected);
    EXPECT_EQ(writeMapFile(), c.expected);
    if (c.expected == MapWritten) {
        EXPECT_NE(readFile("UserMaps/a.map"), before);
        EXPECT_EQ(mapLibrary.maps[0].name, "Custom map");
    } else {
        // After a refusal the file is unchanged and the record keeps the painted letters, so the
        // map can be corrected and written again.
        EXPECT_EQ(readFile("UserMaps/a.map"), before);
        EXPECT_EQ(mapLibrary.maps[0].name, "Stara nazwa");
        EXPECT_EQ(mapLibrary.maps[0].rows, c.rows);
    }
}

// Two targets for one box are refused, while three boxes for one target are accepted. The start is
// judged first: a map without a start or with two gets that answer even when it has no targets
// either.
INSTANTIATE_TEST_SUITE_P(
    Codes, MapValidationTest,
    ::testing::Values(ValidationCase{{"PBT"}, MapWritten},
                      ValidationCase{{"PBBB", "T..."}, MapWritten},   // more boxes than targets
                      ValidationCase{{"#BT#"}, NoStart},
                      ValidationCase{{"P T", "PBT"}, ManyStarts},
                      ValidationCase{{"PBT", "T  "}, MoreTargetsThanBoxes},
                      ValidationCase{{"PTT", "BD "}, MoreTargetsThanBoxes},   // D is no box
                      ValidationCase{{"PBB"}, NoTargets},
                      ValidationCase{{"P  "}, NoTargets},
                      ValidationCase{{"   "}, NoStart},                   // only the start reported
                      ValidationCase{{"PP "}, ManyStarts},                // before missing targets
                      ValidationCase{{}, NoStart}));                      // height 0

TEST_F(MapWriterTest, NoCurrentMapWritesNothing) {
    loadOne({"PBT"});
    const std::string before = readFile("UserMaps/a.map");
    // With one map loaded, 0 is the sole valid index: -1 lies before it, 1 is just past the end
    // and 1000 far beyond.
    for (int32_t index : {-1, 1, 1000}) {
        mapLibrary.currentIndex = index;
        EXPECT_EQ(writeMapFile(), MapWriteFailed);
    }
    EXPECT_EQ(readFile("UserMaps/a.map"), before);
}

TEST_F(MapWriterTest, MapTheReaderWouldRefuseIsNotWritten) {
    GameMap& map = loadOne({"PBT"});
    const std::string before = readFile("UserMaps/a.map");
    // A line break painted into a row would split it in the file.
    map.rows[0] = "P\nBT";
    // The width covers all four characters, the line break included. Counting letters finds
    // nothing wrong, with one P, one B and one T, so the refusal has to come from a later check
    // and is MapWriteFailed.
    map.width = 4;
    EXPECT_EQ(writeMapFile(), MapWriteFailed);
    // Larger than the reader accepts.
    map.width = kMaxMapSide + 1;
    // Three letters and kMaxMapSide - 2 spaces make kMaxMapSide + 1 characters. The row thus fits
    // the width exactly, and the size is the one thing wrong.
    map.rows[0] = "PBT" + std::string(kMaxMapSide - 2, ' ');
    EXPECT_EQ(writeMapFile(), MapWriteFailed);
    EXPECT_EQ(readFile("UserMaps/a.map"), before);
    EXPECT_EQ(mapLibrary.maps[0].name, "Stara nazwa");
}

TEST_F(MapWriterTest, MissingDirectoryLeavesRecordAsItWas) {
    GameMap& map = loadOne({"PBT"});
    // Only the path in the record changes, so the write is aimed at a directory that does not
    // exist.
    map.filePath = joinPath("NoSuchDir", "a.map");
    map.rows[0] = "PTB";
    EXPECT_EQ(writeMapFile(), MapWriteFailed);
    // The writer does not create the directory it lacks.
    EXPECT_FALSE(std::filesystem::exists("NoSuchDir"));
    EXPECT_EQ(mapLibrary.maps[0].rows[0], "PTB");
    EXPECT_EQ(mapLibrary.maps[0].name, "Stara nazwa");
    // A successful write would have set the order key to 1 and the name to "Custom map"; the old
    // values show that the record was not replaced.
    EXPECT_EQ(mapLibrary.maps[0].orderKey, 0);
}

TEST_F(MapWriterTest, TextOfAnyMapRoundTrips) {
    GameMap map = readMapText(mapText("n", kRows, 3, 3, 5), "x.map");
    MapReadError error;
    // Goes straight from record to text and back, without a file or the library. The name, order
    // key and time limit are left out of the comparison below.
    GameMap back = readMapText(mapFileText(map), "x.map", &error);
    EXPECT_TRUE(error.ok());
    EXPECT_EQ(back.rows, map.rows);
    EXPECT_EQ(back.boxStartX, map.boxStartX);
    EXPECT_EQ(back.targetY, map.targetY);
    EXPECT_EQ(back.difficultyLevel, 3);
}

}  // namespace
