// The level key: the same board gives the same key whatever its name, file, tier or place in the
// file; any change a player could feel gives another.
#include "maps/classic_levels.h"
#include "maps/level_key.h"
#include "maps/map_file.h"
#include "maps/paths.h"
#include "maps_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using Rows = std::vector<std::string>;

// Turns rows of letters into records through the map reader, then compares the strings that
// normalisedBoard and levelKey give for them. The board kBase is the yardstick: one test demands
// its key from every variant that plays the same, another demands that each changed variant
// differs from it and from the others. Where clashes are looked for, the keys go into a map, so a
// repeated key names the board that had it first. The last test leaves the hand-made boards and
// reads the map files of the source tree.
GameMap mapOf(const Rows& rows, const std::string& name = "m", const std::string& path = "m.map",
              int level = 1, int timeLimit = 60) {
    return readMapText(mapstest::mapText(name, rows, 1, level, timeLimit), path);
}

// A ring of walls around a playable part of 4 x 2: the player starts at column 1, row 1, with the
// box at (3, 1) and the target at (3, 2).
const Rows kBase = {
    "######",
    "#P B #",
    "#  T #",
    "######",
};

TEST(LevelKeyTest, BaseBoardIsWrittenOutNormalised) {
    // The ring is cut away, so 6 x 4 becomes 4 x 2, and the letters P, B and T come out as @, $
    // and a dot. Floor at the end of a row stays, which keeps every row at full width.
    EXPECT_EQ(normalisedBoard(mapOf(kBase)),
              "4 2 0\n"
              "@ $ \n"
              "  . \n");
    const std::string key = levelKey(mapOf(kBase));
    EXPECT_TRUE(isLevelKey(key)) << key;
    // Refused are an empty text, the k alone, a capital K, a capital F among the digits, and 31
    // digits after the k where 32 are needed.
    for (const char* bad : {"", "k", "K0123456789abcdef0123456789abcdef",
                            "k0123456789abcdef0123456789abcdeF", "k0123456789abcdef0123456789abcde"}) {
        EXPECT_FALSE(isLevelKey(bad)) << bad;
    }
}

TEST(LevelKeyTest, SameBoardUnderOtherNamesFilesAndSurroundingsGivesTheSameKey) {
    const std::string base = levelKey(mapOf(kBase));
    struct Case {
        const char* what;
        GameMap map;
    };
    // Wall, void and the map's edge all close the board alike, so the position and size of the
    // surroundings drop out. The unreachable room here holds a box but no target; with a target in
    // it the key changes, as the next test shows.
    const Case cases[] = {
        {"another name and file", mapOf(kBase, "Zupełnie inna", "UserMaps/kopia.map")},
        {"another tier and time limit", mapOf(kBase, "m", "m.map", 3, 999)},
        {"floor and void around the walls, trailing spaces",
         mapOf({"         ", "  ###### ", "  #P B # ", "  #  T # ", "  ###### ", "....     "})},
        {"void in place of the outer walls", mapOf({"......", ".P B .", ".  T .", "......"})},
        {"the map's edge in place of the outer walls", mapOf({"P B ", "  T "})},
        {"a closed room nobody can reach, with a box in it",
         mapOf({"######", "#P B #", "#  T #", "######", "# B  #", "######"})},
        {"a corner wall that touches no playable square", mapOf({".#####", "#P B #", "#  T #", "######"})},
    };
    for (const Case& c : cases) EXPECT_EQ(levelKey(c.map), base) << c.what;

    // The attempt played on the record does not change its key.
    GameMap played = mapOf(kBase);
    // These are the positions in play, kept apart from startX and boxStartX. The box moves from
    // column 3 to 4 here while the letters in the rows stay as they were.
    played.playerX = 2;
    played.boxX[0] = 4;
    played.moveCount = 7;
    EXPECT_EQ(levelKey(played), base);
}

TEST(LevelKeyTest, OneSquareChangedGivesAnotherKey) {
    const std::string base = levelKey(mapOf(kBase));
    struct Case {
        const char* what;
        Rows rows;
    };
    // In the case of the grown part, the wall at column 5 of row 1 becomes floor and the map's
    // edge closes the board behind it.
    const Case cases[] = {
        {"box moved", {"######", "#P  B#", "#  T #", "######"}},
        {"target moved", {"######", "#P B #", "# T  #", "######"}},
        // Same walking region, but moves and stored solutions count from the start square.
        {"player moved within its region", {"######", "# PB #", "#  T #", "######"}},
        {"wall inside", {"######", "#P B #", "## T #", "######"}},
        {"floor to water", {"######", "#P B #", "#W T #", "######"}},
        {"floor to sunk box", {"######", "#P B #", "#D T #", "######"}},
        {"water to sunk box elsewhere", {"######", "#P BD#", "#  T #", "######"}},
        {"the playable part grown by one square", {"######", "#P B  ", "#  T #", "######"}},
        {"a target nobody can reach", {"######", "#P B #", "#  T #", "######", "#T  B#", "######"}},
    };
    // Starting with the base key makes each variant differ from the base and from all variants
    // before it.
    std::map<std::string, const char*> seen{{base, "base"}};
    for (const Case& c : cases) {
        const std::string key = levelKey(mapOf(c.rows));
        // On a duplicate key emplace keeps the old entry, so "where" points at the board that had
        // the key first.
        const auto [where, fresh] = seen.emplace(key, c.what);
        EXPECT_TRUE(fresh) << c.what << " has the key of " << where->second;
    }
}

TEST(LevelKeyTest, BoxesOnTargetsAndBrokenRecordsAreKeyed) {
    // Boxes and the player standing on targets (the classic notation allows both).
    std::istringstream classic("#####\n#+*$#\n# $.#\n#####\n");
    const std::vector<ClassicLevel> levels = readClassicLevels(classic);
    ASSERT_EQ(levels.size(), 1u);
    GameMap map;
    std::string why;
    ASSERT_TRUE(classicLevelMap(levels[0], map, why)) << why;
    // The plus is the player on a target and the asterisk a box on one. Both halves must survive
    // the conversion to a record, or the text would lose a target.
    EXPECT_EQ(normalisedBoard(map), "3 2 0\n+*$\n $.\n");

    // A record whose start is on a wall, off the map, or that has no rows at all still gets a
    // key from its letters, the same each time.
    GameMap noStart = mapOf({"####", "#BT#", "####"});
    EXPECT_EQ(normalisedBoard(noStart), "2 1 0\n$.\n");
    // Column 500 lies far outside rows of 4 letters, so the start has to be checked against the
    // size before it is used to look up a letter.
    noStart.startX = 500;
    EXPECT_EQ(normalisedBoard(noStart), "2 1 0\n$.\n");
    GameMap empty;
    EXPECT_EQ(normalisedBoard(empty), "0 0 0\n");
    EXPECT_TRUE(isLevelKey(levelKey(empty)));
}

TEST(LevelKeyTest, EveryShippedLevelHasItsOwnKey) {
    // One map serves both directories, so a level in UserMaps may not repeat one in Maps either.
    std::map<std::string, std::string> seen;
    for (const std::string& dir : {std::string(VARKEL_SOURCE_DIR) + "/Maps",
                                   std::string(VARKEL_SOURCE_DIR) + "/UserMaps"}) {
        for (const std::string& name : listDirectory(dir)) {
            if (name == "template.map") continue;
            const std::string path = joinPath(dir, name);
            const std::string key = levelKey(readMapFile(path));
            const auto [where, fresh] = seen.emplace(key, path);
            EXPECT_TRUE(fresh) << path << " has the key of " << where->second;
        }
    }
    // With no files listed the loop above would pass without comparing anything; this bound makes
    // such a run fail.
    EXPECT_GE(seen.size(), 20u);
}

}  // namespace
