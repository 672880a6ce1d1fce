// The reader of the standard notation: boards, titles, headers and comments as files write
// them, every reason a board is skipped, and the board text written back from a map.
#include "maps/classic_levels.h"
#include "maps/map_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the reader's table. The length of `titles` is also the expected number of boards, so
// a board without a title still needs an empty entry; when `rows` is given, it needs one entry per
// board too.
struct ReadCase {
    const char* what;
    const char* text;
    const char* name;                          // the collection's name from the header
    const char* author;
    std::vector<std::string> titles;           // one per board
    std::vector<std::vector<std::string>> rows;   // rows per board; empty: not compared
};

// The expected rows are the expanded form. In the run-length case a count applies to the character
// after it and a character without a count stands once, so "3-#3#" gives three '-', one '#' and
// three '#', seven cells in all. The '-' is kept as written, and the tab in the CR LF case becomes
// eight spaces.
const ReadCase kReadCases[] = {
    {"a title after the board, up to the next blank line",
     "#####\n#@$.#\n#####\nAuthor: A\nTitle: First\n\n#####\n#.$@#\n#####\nTitle: Second\n", "", "",
     {"First", "Second"}, {{"#####", "#@$.#", "#####"}, {"#####", "#.$@#", "#####"}}},
    {"a ';' title before the board",
     "; One\n#####\n#@$.#\n#####\n\n; Two\n#####\n#.$@#\n#####\n", "", "", {"One", "Two"}, {}},
    {"a title after wins over one before",
     "; Before\n#####\n#@$.#\n#####\nTitle: After\n", "", "", {"After"}, {}},
    {"a ';' line right after a board names neither it nor the next",
     "#####\n#@$.#\n#####\n; stray\n\n#####\n#.$@#\n#####\n", "", "", {"", ""}, {}},
    {"run-length counts and '|' rows",
     "5#|#@$.#|5#\n\n3-#3#\n#.$@#\n5#\n", "", "", {"", ""},
     {{"#####", "#@$.#", "#####"}, {"---####", "#.$@#", "#####"}}},
    {"header lines name the collection and its author",
     "Collection: Zbiór\nAuthor: Autor\n\n; L1\n#####\n#@$.#\n#####\n", "Zbiór", "Autor",
     {"L1"}, {}},
    {"a header title parted by a blank line is the collection's",
     "Title: Kolekcja\nAuthor: Ktoś\n\n#####\n#@$.#\n#####\nTitle: Pierwszy\n", "Kolekcja",
     "Ktoś", {"Pierwszy"}, {}},
    {"a header title touching the board is the first level's",
     "Title: Tylko poziom\n#####\n#@$.#\n#####\n", "", "", {"Tylko poziom"}, {}},
    {"comment blocks are skipped, board-like lines in them too",
     "#####\n#@$.#\n#####\nComment:\n#####\nTitle: not this\nComment-End:\nTitle: T\n", "", "",
     {"T"}, {{"#####", "#@$.#", "#####"}}},
    {"an unended comment is one line",
     "Comment:\n#####\n#@$.#\n#####\n", "", "", {""}, {}},
    {"CR LF and tabs",
     "#####\r\n#@$.#\r\n#####\r\nTitle: Okno\r\n\r\n\t#####\n", "", "", {"Okno", ""},
     {{"#####", "#@$.#", "#####"}, {"        #####"}}},
    {"water letters are board letters",
     "######\n#@$~.#\n#=   #\n######\n", "", "", {""},
     {{"######", "#@$~.#", "#=   #", "######"}}},
    {"a row with other letters is text and splits the board",
     "#####\n#@$.#\n#X  #\n#####\n", "", "", {"", ""}, {{"#####", "#@$.#"}, {"#####"}}},
    {"no board at all", "Title: Nic\nTo nie jest plansza.\n", "Nic", "", {}, {}},
};

TEST(ClassicReader, ReadsBoardsTitlesAndHeaders) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        const ClassicFile file = readClassicText(c.text);
        EXPECT_EQ(file.name, c.name);
        EXPECT_EQ(file.author, c.author);
        // Must stop the test on a mismatch, because the loop below indexes `titles` and `rows` by
        // the board's position in the file.
        ASSERT_EQ(file.levels.size(), c.titles.size());
        for (size_t i = 0; i < file.levels.size(); ++i) {
            EXPECT_EQ(file.levels[i].title, c.titles[i]) << "board " << i + 1;
            // Numbers count from 1 and include boards without a title.
            EXPECT_EQ(file.levels[i].number, static_cast<int>(i) + 1);
            if (!c.rows.empty()) {
                EXPECT_EQ(file.levels[i].lines, c.rows[i]) << "board " << i + 1;
            }
        }
    }
}

TEST(ClassicReader, BoardsKnowTheirFirstLine) {
    const ClassicFile file = readClassicText("Title: x\n\n#####\n#@$.#\n#####\n\n\n5#\n");
    ASSERT_EQ(file.levels.size(), 2u);
    EXPECT_EQ(file.levels[0].firstLine, 3);
    EXPECT_EQ(file.levels[1].firstLine, 8);
}

struct SkipCase {
    const char* what;
    const char* board;
    ClassicProblem problem;
};

// Each text must read as exactly one board, whatever is wrong with it. The last case would also be
// open at its bottom row, so it shows that TooLarge is reported ahead of OpenBoard; its
// twenty-digit count exceeds even a 64-bit integer.
const SkipCase kSkipCases[] = {
    {"a playable level", "#####\n#@$.#\n#####\n", ClassicProblem::None},
    {"spare boxes", "######\n#@$$.#\n######\n", ClassicProblem::None},
    {"a goal out of reach still counts",
     "  #####\n .#@$.#\n  #####\n", ClassicProblem::MoreGoalsThanBoxes},
    {"no player", "#####\n# $.#\n#####\n", ClassicProblem::NoPlayer},
    {"two players", "######\n#@$.@#\n######\n", ClassicProblem::ManyPlayers},
    {"no goal", "#####\n#@$ #\n#####\n", ClassicProblem::NoGoal},
    {"more goals than boxes", "######\n#@$..#\n######\n", ClassicProblem::MoreGoalsThanBoxes},
    {"a gap in the wall", "#####\n#@$. \n#####\n", ClassicProblem::OpenBoard},
    {"a shorter row leaves the board open", "#####\n#@$.\n#####\n", ClassicProblem::OpenBoard},
    {"the player at the edge", "####\n@$.#\n####\n", ClassicProblem::OpenBoard},
    {"a side over the largest", "1001#\n#@$.#\n#####\n", ClassicProblem::TooLarge},
    {"a count too large to hold", "99999999999999999999#\n#@$.#\n", ClassicProblem::TooLarge},
};

TEST(ClassicReader, SkipsEachKindOfBoardThatCannotBeALevel) {
    for (const SkipCase& c : kSkipCases) {
        SCOPED_TRACE(c.what);
        const ClassicFile file = readClassicText(c.board);
        ASSERT_EQ(file.levels.size(), 1u);
        // Filled in by the call below; its contents are checked only when no problem is reported.
        GameMap map;
        EXPECT_EQ(classicLevelProblem(file.levels[0], map), c.problem);
        // The two sides are opposites exactly when the text is empty for None and not empty for a
        // real problem, so one comparison covers both directions.
        EXPECT_NE(std::string(classicProblemText(c.problem)).empty(), c.problem != ClassicProblem::None);
        if (c.problem == ClassicProblem::None) {
            EXPECT_EQ(map.boxCount, static_cast<int32_t>(map.boxX.size()));
            // Spare boxes are allowed: the second case has two boxes for one goal.
            EXPECT_LE(map.targetCount, map.boxCount);
        }
    }
}

TEST(ClassicReader, TallBoardIsCutAndSkipped) {
    std::string text;
    // These rows hold no player, box or goal either, so the result below also shows that size is
    // judged before contents.
    for (int i = 0; i < kMaxMapSide + 20; ++i) text += "#  #\n";
    const ClassicFile file = readClassicText(text);
    ASSERT_EQ(file.levels.size(), 1u);
    EXPECT_TRUE(file.levels[0].tooLarge);
    // One row past the limit is kept and the other 19 are dropped, without starting a second
    // board.
    EXPECT_EQ(file.levels[0].lines.size(), static_cast<size_t>(kMaxMapSide) + 1);
    GameMap map;
    EXPECT_EQ(classicLevelProblem(file.levels[0], map), ClassicProblem::TooLarge);
}

// A map written as board text reads back as the same level: void outside, water, sunk boxes,
// a box and the player on goals.
TEST(ClassicReader, BoardTextReadsBackAsTheSameLevel) {
    // The text is compared exactly after one round trip, so these boards must already be in the
    // writer's own form: spaces for void and floor, no counts, no trailing spaces, and a newline
    // after each row.
    const char* const boards[] = {
        "  #####\n###   #\n#.@$  #\n### $.#\n#.##$ #\n# # . ##\n#$ *$$.#\n#   .  #\n########\n",
        "######\n#+$~ #\n#*=$.#\n######\n",
    };
    for (const char* board : boards) {
        SCOPED_TRACE(board);
        GameMap map;
        // `at(0)` throws if no board was read, which fails the test instead of reading past an
        // empty vector.
        ASSERT_EQ(classicLevelProblem(readClassicText(board).levels.at(0), map), ClassicProblem::None);
        EXPECT_EQ(classicBoardText(map), board);
        // A fresh map, so that nothing left from the first read can make the comparisons pass.
        GameMap back;
        ASSERT_EQ(classicLevelProblem(readClassicText(classicBoardText(map)).levels.at(0), back),
                  ClassicProblem::None);
        EXPECT_EQ(back.rows, map.rows);
        EXPECT_EQ(back.boxStartX, map.boxStartX);
        EXPECT_EQ(back.targetX, map.targetX);
    }
}

// A level of the game's own letters with void where the walls are: the void beside the level
// is written as wall, so the board read back is closed.
TEST(ClassicReader, VoidBorderBecomesWall) {
    // Built by hand, so the start, box and target positions must agree with the letters in `rows`,
    // counted from zero. In these rows '.' is void, while in board text it is a goal.
    GameMap map;
    map.width = 5;
    map.height = 3;
    map.rows = {".....", ".PBT.", "....."};
    map.startX = 1;
    map.startY = 1;
    map.boxStartX = {2};
    map.boxStartY = {1};
    map.targetX = {3};
    map.targetY = {1};
    const std::string text = classicBoardText(map);
    // Void directly above, below or beside P, B and T turns into '#'. The corners touch the level
    // only diagonally and stay void: the left ones are written as a space and the right ones are
    // left off.
    EXPECT_EQ(text, " ###\n#@$.#\n ###\n");
    GameMap back;
    // The missing corners do not make the board open.
    EXPECT_EQ(classicLevelProblem(readClassicText(text).levels.at(0), back), ClassicProblem::None);
}

}  // namespace
