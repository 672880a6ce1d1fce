// Solutions as text: the steps of a path written l u r d for walks and L U R D for pushes,
// either in full or shortened as solution files write them, with run-length counts and
// bracketed groups ("3r2(dl)U" is "rrrdldlU"). Reading a shortened solution, writing a path in
// full letters, and playing one on a level through the rules to see where it ends.
#pragma once

#include "maps/game_map.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct MoveHistory;

// The longest path a solution may expand to: far beyond any real level's solution, and small
// enough that a count like "999999999(lr)" is refused rather than allocated.
constexpr std::size_t kMaxSolutionSteps = 50'000'000;

enum class SolutionTextError {
    None,
    BadLetter,        // a character that is no step, count or bracket
    CountWithoutStep, // a count at the end or before ')'
    Unbalanced,       // a ')' without its '(' or a '(' never closed
    TooLong,          // more than kMaxSolutionSteps steps
};

struct SolutionText {
    std::string steps;                         // in full letters, the case as written
    SolutionTextError error = SolutionTextError::None;
    std::size_t errorAt = 0;                   // the character the error was found at (0-based)
    bool ok() const { return error == SolutionTextError::None; }
};

// Expands a written solution. Spaces, tabs and line ends are skipped (solutions are pasted
// from files wrapped at a line length); counts are decimal and apply to the next letter or
// bracketed group; groups nest.
SolutionText expandSolution(std::string_view text);

// The steps on the board of a move history in full letters: undone steps are not part of it.
std::string solutionOf(const MoveHistory& history);

// Direction (Up, Right, Down, Left) of a step letter of either case; -1 for any other.
int32_t directionOfStep(char letter);
// The letter of a step: lower case for a walk, upper case for a push.
char stepLetter(int32_t direction, bool pushed);

struct SolutionPlay {
    int64_t played = 0;           // steps played before the end
    int64_t impossibleStep = 0;   // 1-based number of the first step the rules refused; 0 none
    bool won = false;             // the level was won by the last step played
    std::string playedSteps;      // the steps played, cased by what they did
};

// Plays the steps on the map from its present position, each step as the game screen plays
// it (a pushed box ends its slide before the next step, so the win is checked after every
// push). Stops at the win, at a refused step and at a drowning (a refused step too).
SolutionPlay playSolution(GameMap& map, std::string_view steps, bool waterIsDeadly);

// True when the solution played from the level's start wins it (a copy of the map is played).
bool solutionWins(const GameMap& level, std::string_view steps, bool waterIsDeadly = false);
