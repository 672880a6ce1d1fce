// Levels in the standard box-pushing text notation, the one reader the game's collections and
// the level tool share. Board letters: '#' wall, '@' player, '+' player on a goal, '$' box,
// '*' box on a goal, '.' goal, space, '-' or '_' floor; a count before a letter repeats it
// ("4#" is "####") and '|' ends a row inside one line. The game adds two letters for water,
// '~' open water and '=' a sunk box (floor), which no reader of the plain notation accepts in
// a board row, so such a level is refused there rather than read as something else.
//
// A file holds any number of levels separated by blank or other lines. A level's title is the
// "Title:" line after its board (up to the next blank line or board), else the last "Title:"
// or "; title" line before it. Lines before the first board may name the collection
// ("Collection:", or "Title:" when a blank line parts it from the board) and its author
// ("Author:"). "Comment:" ... "Comment-End:" blocks are skipped; CR LF line ends and tabs
// (to the next multiple of eight columns) are taken.
#pragma once

#include "maps/game_map.h"

#include <istream>
#include <string>
#include <string_view>
#include <vector>

// The letters the game adds to the notation for water.
constexpr char kClassicWater = '~';
constexpr char kClassicSunkBox = '=';

struct ClassicLevel {
    std::string title;      // see above; empty when the file gives none
    std::string author;     // the "Author:" line after the board, if any
    int number = 0;         // place among the file's boards, from 1
    int firstLine = 0;      // line number of the board's first line in the file
    std::vector<std::string> lines;   // rows with counts and tabs expanded
    // A row or the number of rows went past kMaxMapSide; the rows stop there.
    bool tooLarge = false;
};

struct ClassicFile {
    std::string name;     // from the lines before the first board; empty when none
    std::string author;
    std::vector<ClassicLevel> levels;   // every board, also those that cannot be levels
};

// Reads every board of the text in order. Never fails: text that holds no board gives none.
ClassicFile readClassicText(std::string_view text);
// The boards of a stream, read by the same reader.
std::vector<ClassicLevel> readClassicLevels(std::istream& in);

// Why a board cannot be a level.
enum class ClassicProblem {
    None,
    TooLarge,
    NoPlayer,
    ManyPlayers,
    NoGoal,
    MoreGoalsThanBoxes,
    OpenBoard,   // the player can walk off the board
};

// The reason as the level tool prints it (English) and as the game says it (Polish).
const char* classicProblemReport(ClassicProblem problem);
const char* classicProblemText(ClassicProblem problem);

// The level as a map ready for play: goals become targets, the boxes and the player stand
// where the notation puts them (on a target too), and floor outside the walls becomes void.
// Returns the reason when the board cannot be a level (the map is then unusable).
ClassicProblem classicLevelProblem(const ClassicLevel& level, GameMap& map);
// The same with the reason as the level tool's text.
bool classicLevelMap(const ClassicLevel& level, GameMap& map, std::string& why);

// The start of a map in the notation, one row a line with LF, trailing void dropped; water
// and sunk boxes in the game's two letters. Void inside the rows is written as floor.
std::string classicBoardText(const GameMap& map);
