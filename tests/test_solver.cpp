// The solver against an exhaustive search through the game's own rules, on many small random
// boards with water and spare boxes: it must find a solution exactly when one exists, and every
// solution it gives must play to a win.
#include "board_fixture.h"

#include "app/audio.h"
#include "game/rules.h"
#include "solver/solver.h"
#include "solver/backward.h"
#include "solver/board.h"
#include "solver/estimate.h"
#include "solver/frontier.h"
#include "solver/search.h"
#include "harness.h"
#include "maps/classic_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using fixture::exhaustiveVerdict;
using fixture::Verdict;

// A random board; every other one has a river across it with the targets on the far side, so
// that boxes have to be sunk to reach them.
std::vector<std::string> randomBoard(std::mt19937& random) {
    const int width = 4 + static_cast<int>(random() % 3);
    const int height = 3 + static_cast<int>(random() % 3);
    const int river = random() % 2 ? 2 + static_cast<int>(random() % (width - 2)) : 0;
    std::vector<std::string> rows(height + 2, std::string(width + 2, '#'));
    std::vector<std::pair<int, int>> near, far;
    for (int y = 1; y <= height; ++y) {
        for (int x = 1; x <= width; ++x) {
            const unsigned roll = random() % 100;
            rows[y][x] = x == river ? 'W' : roll < 8 ? '#' : roll < (river ? 12u : 28u) ? 'W' : ' ';
            if (rows[y][x] != ' ') continue;
            (river != 0 && x > river ? far : near).push_back({x, y});
        }
    }
    std::shuffle(near.begin(), near.end(), random);
    std::shuffle(far.begin(), far.end(), random);
    if (river == 0) {
        // One room: targets are drawn from the end of the same list.
        far.assign(near.rbegin(), near.rend());
    }
    // Mostly spare boxes, which is where water matters.
    const size_t boxes = river ? 2 + random() % 2 : 1 + random() % 3;
    const size_t targets = boxes == 1 ? 1 : 1 + random() % (boxes - 1);
    if (near.size() < 1 + boxes || far.size() < targets ||
        (river == 0 && near.size() < 1 + boxes + targets)) {
        return {};
    }
    rows[near[0].second][near[0].first] = 'P';
    for (size_t i = 1; i <= boxes; ++i) rows[near[i].second][near[i].first] = 'B';
    for (size_t i = 0; i < targets; ++i) rows[far[i].second][far[i].first] = 'T';
    return rows;
}

// The one level written in the classic notation in `text`.
GameMap classicBoard(const std::string& text) {
    std::istringstream in(text);
    const std::vector<ClassicLevel> levels = readClassicLevels(in);
    GameMap map;
    std::string why;
    EXPECT_EQ(levels.size(), 1u) << text;
    if (levels.size() == 1) {
        EXPECT_TRUE(classicLevelMap(levels[0], map, why)) << why;
    }
    return map;
}

// The classic benchmark's levels beside the project; none where it is missing.
std::vector<ClassicLevel> classicBenchmark() {
    std::ifstream file(harness::sourceDir() + "/../shared/bench/classic90/levels.txt");
    return file ? readClassicLevels(file) : std::vector<ClassicLevel>{};
}

// Level `number` (from 1) of the classic benchmark as a map.
GameMap classicLevel(const std::vector<ClassicLevel>& levels, size_t number) {
    GameMap map;
    std::string why;
    EXPECT_TRUE(classicLevelMap(levels[number - 1], map, why)) << why;
    return map;
}

// Whether the letters of a solution, played through the rules from `map`, win the level.
bool playsToWin(GameMap map, const std::string& solution) {
    for (const char letter : solution) {
        fixture::stepPlayer(map, directionOfStep(letter), false);
    }
    return map.finished;
}

// Solves `start` with the default limits, checking that it is solved and that the solution
// plays to a win.
SolveOutcome expectSolvedToWin(const GameMap& start) {
    const SolveOutcome outcome = solveLevel(start);
    EXPECT_EQ(outcome.status, SolveStatus::Solved);
    EXPECT_TRUE(playsToWin(start, outcome.solution)) << outcome.solution;
    return outcome;
}

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

TEST(Solver, AgreesWithExhaustiveSearchOnRandomBoards) {
    std::mt19937 random(20240615);
    int compared = 0, solvable = 0, sinking = 0;
    for (int attempt = 0; attempt < 4000 && compared < 800; ++attempt) {
        const std::vector<std::string> rows = randomBoard(random);
        if (rows.empty()) continue;
        const GameMap start = fixture::boardFromRows(rows);
        const Verdict verdict = exhaustiveVerdict(start, 60000);
        if (verdict == Verdict::TooLarge) continue;
        ++compared;

        const SolveOutcome outcome = solveLevel(start);
        if (verdict == Verdict::Unsolvable) {
            EXPECT_EQ(outcome.status, SolveStatus::Unsolvable) << joined(rows);
            continue;
        }
        ++solvable;
        ASSERT_EQ(outcome.status, SolveStatus::Solved) << joined(rows);
        for (const bool campaign : {false, true}) {
            GameMap replay = start;
            for (const char letter : outcome.solution) {
                ASSERT_FALSE(replay.finished) << joined(rows) << outcome.solution;
                fixture::stepPlayer(replay, directionOfStep(letter), campaign);
            }
            EXPECT_TRUE(replay.finished && !replay.drowned) << joined(rows) << outcome.solution;
            if (!campaign) {
                for (const uint8_t sunk : replay.boxSunk) sinking += sunk;
            }
        }
    }
    // The boards must exercise what is being compared.
    std::printf("compared %d boards: %d solvable, %d boxes sunk in solutions\n", compared,
                solvable, sinking);
    EXPECT_GT(compared, 400);
    EXPECT_GT(solvable, 50);
    EXPECT_GT(compared - solvable, 50);
    EXPECT_GT(sinking, 10);
}

// A dry room with walls scattered through it and as many boxes as targets: the boards on which
// the search prunes by corrals (regions the boxes fence off from the player). With
// `corridors`, the walls are rows and columns of the room broken by a gap or two, which
// leaves corridors one square wide for the tunnel macros.
std::vector<std::string> randomDryBoard(std::mt19937& random, bool corridors = false) {
    const int width = 4 + static_cast<int>(random() % 4);
    const int height = 3 + static_cast<int>(random() % 3);
    std::vector<std::string> rows(height + 2, std::string(width + 2, '#'));
    for (int y = 1; y <= height; ++y) {
        for (int x = 1; x <= width; ++x) rows[y][x] = random() % 100 < 18 ? '#' : ' ';
    }
    if (corridors) {
        for (int y = 1; y <= height; ++y) {
            for (int x = 1; x <= width; ++x) {
                const bool line = (y % 2 == 0 && x % 4 != 1) || (x % 3 == 0 && y % 3 != 1);
                rows[y][x] = line && random() % 100 < 85 ? '#' : ' ';
            }
        }
    }
    std::vector<std::pair<int, int>> floor;
    for (int y = 1; y <= height; ++y) {
        for (int x = 1; x <= width; ++x) {
            if (rows[y][x] == ' ') floor.push_back({x, y});
        }
    }
    const size_t boxes = 2 + random() % 2;
    if (floor.size() < 1 + 2 * boxes) return {};
    std::shuffle(floor.begin(), floor.end(), random);
    for (size_t i = 1; i <= boxes; ++i) {
        rows[floor[boxes + i].second][floor[boxes + i].first] = 'T';
    }
    if (random() % 2) {
        rows[floor[0].second][floor[0].first] = 'P';
        for (size_t i = 1; i <= boxes; ++i) rows[floor[i].second][floor[i].first] = 'B';
        return rows;
    }
    // Every other board is solvable by making: the boxes start on the targets and the player
    // walks about at random, pulling a box behind now and then.
    std::vector<std::string> boxesAt(rows.size(), std::string(rows[0].size(), ' '));
    for (size_t i = 1; i <= boxes; ++i) boxesAt[floor[boxes + i].second][floor[boxes + i].first] = 'B';
    int px = floor[0].first, py = floor[0].second;
    for (int step = 0; step < 300; ++step) {
        const int d = static_cast<int>(random() % 4);
        const int nx = px + kDirectionDx[d], ny = py + kDirectionDy[d];
        if (rows[ny][nx] == '#' || boxesAt[ny][nx] == 'B') continue;
        const int bx = px - kDirectionDx[d], by = py - kDirectionDy[d];
        if (boxesAt[by][bx] == 'B' && random() % 2) {
            boxesAt[by][bx] = ' ';
            boxesAt[py][px] = 'B';
        }
        px = nx;
        py = ny;
    }
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            if (boxesAt[y][x] != 'B') continue;
            if (rows[y][x] == 'T') return {};  // a box left on its target has no letter
            rows[y][x] = 'B';
        }
    }
    if (rows[py][px] == 'T') return {};
    rows[py][px] = 'P';
    return rows;
}

// Random dry boards the exhaustive search decides, with its verdict: at most `most` of them
// from the seed, those from the `corridorsFrom`th on drawn with corridors.
struct DecidedBoard {
    std::vector<std::string> rows;
    GameMap start;
    Verdict verdict;
};
std::vector<DecidedBoard> decidedDryBoards(uint32_t seed, int most, int corridorsFrom) {
    std::mt19937 random(seed);
    std::vector<DecidedBoard> boards;
    for (int attempt = 0; attempt < 6000 && static_cast<int>(boards.size()) < most; ++attempt) {
        std::vector<std::string> rows =
            randomDryBoard(random, static_cast<int>(boards.size()) >= corridorsFrom);
        if (rows.empty()) continue;
        GameMap start = fixture::boardFromRows(rows);
        const Verdict verdict = exhaustiveVerdict(start, 60000);
        if (verdict == Verdict::TooLarge) continue;
        boards.push_back({std::move(rows), std::move(start), verdict});
    }
    return boards;
}

TEST(Solver, AgreesWithExhaustiveSearchOnDryBoards) {
    int compared = 0, solvable = 0;
    for (const auto& [rows, start, verdict] : decidedDryBoards(7031, 800, 500)) {
        ++compared;
        for (const bool reference : {false, true}) {
            SolveLimits limits;
            limits.reference = reference;
            const SolveOutcome outcome = solveLevel(start, limits);
            if (verdict == Verdict::Unsolvable) {
                EXPECT_EQ(outcome.status, SolveStatus::Unsolvable) << reference << joined(rows);
                continue;
            }
            solvable += reference ? 0 : 1;
            ASSERT_EQ(outcome.status, SolveStatus::Solved) << reference << joined(rows);
            GameMap replay = start;
            for (const char letter : outcome.solution) {
                ASSERT_FALSE(replay.finished) << joined(rows) << outcome.solution;
                fixture::stepPlayer(replay, directionOfStep(letter), false);
            }
            EXPECT_TRUE(replay.finished) << joined(rows) << outcome.solution;
        }
    }
    std::printf("compared %d dry boards: %d solvable\n", compared, solvable);
    EXPECT_GT(compared, 300);
    EXPECT_GT(solvable, 50);
    EXPECT_GT(compared - solvable, 50);
}

// The search backwards, run on its own to the end, against the exhaustive search on the same
// random dry boards, with and without feature cells: it solves every solvable one with pushes
// that play to a win, and never answers for an unsolvable one, which it gives up on instead of
// proving.
TEST(SolverBackward, AgreesWithExhaustiveSearchOnDryBoards) {
    int compared = 0, solvable = 0;
    for (const auto& [rows, start, verdict] : decidedDryBoards(9127, 400, 250)) {
        ++compared;
        solvable += verdict == Verdict::Unsolvable ? 0 : 1;
        for (const bool cells : {false, true}) {
            solver::BackwardSearch backward(start, cells);
            ASSERT_TRUE(backward.usable()) << joined(rows);
            const SolveOutcome outcome = backward.run(SolveLimits{});
            if (verdict == Verdict::Unsolvable) {
                EXPECT_EQ(outcome.status, SolveStatus::GaveUp) << cells << joined(rows);
                continue;
            }
            ASSERT_EQ(outcome.status, SolveStatus::Solved) << cells << joined(rows);
            EXPECT_TRUE(playsToWin(start, outcome.solution))
                << cells << joined(rows) << outcome.solution;
            EXPECT_EQ(outcome.pushes,
                      std::count_if(outcome.solution.begin(), outcome.solution.end(),
                                    [](char c) { return std::isupper(c) != 0; }));
        }
        if (verdict == Verdict::Unsolvable) continue;
        // Meetings either way give solutions that play to a win too: a forward search after
        // searches backwards cut short, and one whose first turn lets a search backwards run
        // until it comes upon a position the forward search holds (on every other board the
        // one with feature cells has that turn).
        for (const uint64_t cap : {uint64_t{3}, uint64_t{30}, uint64_t{0}}) {
            solver::BackwardSearch plain(start, false), cells(start, true);
            std::vector<solver::BackwardSearch*> partial = {&plain, &cells};
            if (compared % 2 == 0) std::swap(partial[0], partial[1]);
            solver::BackwardTurns turns;
            if (cap != 0) {
                SolveLimits shortRun;
                shortRun.maxExpanded = cap;
                plain.run(shortRun);
                cells.run(shortRun);
            } else {
                turns.probe = turns.enough = 1e9;
            }
            solver::Search forward(start, SolveLimits{}, true);
            forward.meet(partial, turns);
            const SolveOutcome met = forward.run();
            ASSERT_EQ(met.status, SolveStatus::Solved) << cap << joined(rows);
            EXPECT_TRUE(playsToWin(start, met.solution)) << cap << joined(rows) << met.solution;
        }
    }
    std::printf("compared %d dry boards: %d solvable\n", compared, solvable);
    EXPECT_GT(solvable, 50);
    EXPECT_GT(compared - solvable, 50);
}

// Every position the searches backwards store names the player's region by its smallest
// square: a free square from which a flood reaches no smaller one. Most pulls take the region
// before them less the box's new square and with its old one, without a flood; a name gone
// wrong there keeps equal positions apart, and the searches from meeting the forward one.
TEST(SolverBackward, StoredPositionsNameTheirRegionByItsSmallestSquare) {
    std::vector<GameMap> starts;
    for (const auto& board : decidedDryBoards(4471, 150, 80)) starts.push_back(board.start);
    const std::vector<ClassicLevel> levels = classicBenchmark();
    for (const size_t number : {1, 6, 38}) {
        if (!levels.empty()) starts.push_back(classicLevel(levels, number));
    }
    size_t checked = 0;
    for (const GameMap& start : starts) {
        const solver::Board board = solver::buildBoard(start);
        std::vector<uint8_t> boxAt(board.cellCount, 0), seen(board.cellCount, 0);
        for (const bool cells : {false, true}) {
            solver::BackwardSearch backward(start, cells);
            SolveLimits limits;
            limits.maxExpanded = 3000;
            backward.run(limits);
            for (uint32_t node = 0; node < backward.storedCount(); ++node) {
                const uint16_t* words = backward.stored(node);
                for (int32_t k = 1; k <= start.boxCount; ++k) boxAt[words[k]] = 1;
                std::fill(seen.begin(), seen.end(), 0);
                std::vector<int32_t> queue = {words[0]};
                seen[words[0]] = 1;
                int32_t smallest = words[0];
                for (size_t head = 0; head < queue.size(); ++head) {
                    for (const int32_t off : board.offset) {
                        const int32_t next = queue[head] + off;
                        if (seen[next] || board.kind[next] != solver::Floor || boxAt[next]) {
                            continue;
                        }
                        seen[next] = 1;
                        smallest = std::min(smallest, next);
                        queue.push_back(next);
                    }
                }
                EXPECT_EQ(board.kind[words[0]], solver::Floor);
                EXPECT_FALSE(boxAt[words[0]]);
                ASSERT_EQ(smallest, words[0]) << cells << " node " << node;
                for (int32_t k = 1; k <= start.boxCount; ++k) boxAt[words[k]] = 0;
                ++checked;
            }
        }
    }
    std::printf("checked %zu stored positions\n", checked);
    EXPECT_GT(checked, 20000u);
}

// The search backwards takes dry boards with a box for every target only, and none already
// solved; on any other it does nothing.
TEST(SolverBackward, TakesDryBoardsWithABoxForEveryTarget) {
    struct Case {
        std::vector<std::string> rows;
        bool homeFirst;  // the box is moved onto the target: the level is solved already
        bool usable;
    };
    const Case cases[] = {
        {{"#######", "#P B T#", "#######"}, false, true},
        {{"#######", "#P  BT#", "#######"}, false, true},
        {{"########", "#PBWB T#", "########"}, false, false},  // water
        {{"########", "#PB B T#", "########"}, false, false},  // a spare box
        {{"#######", "#P B T#", "#######"}, true, false},
    };
    for (const Case& c : cases) {
        GameMap start = fixture::boardFromRows(c.rows);
        if (c.homeFirst) start.boxX[0] = start.targetX[0];
        solver::BackwardSearch backward(start);
        EXPECT_EQ(backward.usable(), c.usable) << joined(c.rows);
        const SolveOutcome outcome = backward.run(SolveLimits{});
        EXPECT_EQ(outcome.status, c.usable ? SolveStatus::Solved : SolveStatus::GaveUp)
            << joined(c.rows);
        if (!c.usable) {
            EXPECT_EQ(outcome.statesExpanded, 0u) << joined(c.rows);
        }
    }
}

// A forward search ends where it meets a position the search backwards has stored: the pushes
// from there are the search backwards' pulls played forwards. The search backwards is stopped
// short of the level's start, and gets no more time; the forward search then needs far fewer
// positions than alone, and its solution still plays to a win. The search backwards is the one
// by boxes on start squares alone, which gets to the start of classic 1 at 373 expanded.
TEST(SolverBackward, AForwardSearchEndsWhereItMeetsTheSearchBackwards) {
    const std::vector<ClassicLevel> levels = classicBenchmark();
    if (levels.empty()) GTEST_SKIP() << "no classic benchmark levels beside the project";
    ASSERT_EQ(levels.size(), 90u);
    const GameMap start = classicLevel(levels, 1);

    SolveLimits limits;
    limits.maxSeconds = 1e9;
    solver::Search alone(start, limits, true);
    const SolveOutcome forward = alone.run();
    ASSERT_EQ(forward.status, SolveStatus::Solved);

    solver::BackwardSearch backward(start, false);
    SolveLimits short_ = limits;
    short_.maxExpanded = 300;  // it gets to the start at 373
    ASSERT_EQ(backward.run(short_).status, SolveStatus::GaveUp);
    solver::Search meeting(start, limits, true);
    meeting.meet({&backward}, solver::BackwardTurns{});
    const SolveOutcome met = meeting.run();
    ASSERT_EQ(met.status, SolveStatus::Solved);
    EXPECT_TRUE(playsToWin(start, met.solution)) << met.solution;
    EXPECT_LT(met.statesExpanded * 2, forward.statesExpanded);
    EXPECT_EQ(met.pushes, std::count_if(met.solution.begin(), met.solution.end(),
                                        [](char c) { return std::isupper(c) != 0; }));
    std::printf("classic 1: %llu expanded alone, %llu meeting the search backwards\n",
                static_cast<unsigned long long>(forward.statesExpanded),
                static_cast<unsigned long long>(met.statesExpanded));

    // The other way round: the search backwards, given all the time at the forward search's
    // first turn, comes upon a position the forward search holds before it gets to the start
    // (which it does alone), and the solution goes through it.
    solver::BackwardSearch backwardAlone(start, false);
    ASSERT_EQ(backwardAlone.run(limits).status, SolveStatus::Solved);
    solver::BackwardSearch late(start, false);
    solver::Search early(start, limits, true);
    solver::BackwardTurns turns;
    turns.probe = turns.enough = 1e9;
    early.meet({&late}, turns);
    const SolveOutcome joined = early.run();
    ASSERT_EQ(joined.status, SolveStatus::Solved);
    EXPECT_TRUE(late.met());
    EXPECT_LT(late.expanded(), backwardAlone.expanded());
    EXPECT_TRUE(playsToWin(start, joined.solution)) << joined.solution;
}

// The time the search backwards is owed beside a forward search: none while the forward search
// is alone, the probe at once, its share until it has had enough, the smaller share after.
TEST(SolverBackward, TurnsGiveTheSearchBackwardsItsShareOfTheTime) {
    solver::BackwardTurns turns;
    turns.wait = 1.0;
    turns.probe = 1.0;
    turns.share = 0.3;
    turns.enough = 4.0;
    turns.after = 0.05;
    const std::pair<double, double> cases[] = {
        {0.0, 0.0}, {0.99, 0.0}, {1.0, 1.0},    {2.0, 1.3},
        {11.0, 4.0}, {21.0, 4.5}, {61.0, 6.5},
    };
    for (const auto& [spent, owed] : cases) {
        EXPECT_NEAR(solver::backwardOwed(turns, spent), owed, 1e-9) << spent;
    }
    // A search with no share, after its probe, is owed the probe only; one that has ended has
    // no turns left at all.
    turns.share = 0.0;
    EXPECT_NEAR(solver::backwardOwed(turns, 30.0), 1.0, 1e-9);
    EXPECT_EQ(solver::backwardOwed(solver::BackwardTurns{}, 30.0), 0.0);
}

// Classic 72 fills a goal room the forward search does not get filled in a minute; pulled
// apart backwards, the room falls in the search backwards' turns within a few seconds, and
// solveLevel finds it that way.
TEST(SolverBackward, AClassicLevelTheForwardSearchStallsOnIsSolved) {
    const std::vector<ClassicLevel> levels = classicBenchmark();
    if (levels.empty()) GTEST_SKIP() << "no classic benchmark levels beside the project";
    ASSERT_EQ(levels.size(), 90u);
    const GameMap start = classicLevel(levels, 72);
    // The limit sets the turns: the search backwards needs about half a second of its own, and
    // ten times as much in a sanitizer build, which a limit of two minutes gives it.
    SolveLimits limits;
    limits.maxSeconds = 120.0;
    limits.processorTime = true;
    const SolveOutcome outcome = solveLevel(start, limits);
    ASSERT_EQ(outcome.status, SolveStatus::Solved);
    EXPECT_TRUE(playsToWin(start, outcome.solution)) << outcome.solution;
    std::printf("classic 72: %.2f s of processor time, %llu expanded\n",
                outcome.processorSeconds, static_cast<unsigned long long>(outcome.statesExpanded));
}

// The search backwards on classic 38, skipped where the benchmark is not beside the project.
class SolverBackwardClassic38 : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<ClassicLevel> levels = classicBenchmark();
        if (levels.empty()) GTEST_SKIP() << "no classic benchmark levels beside the project";
        ASSERT_EQ(levels.size(), 90u);
        start = classicLevel(levels, 38);
    }
    GameMap start;
};

// Sorted into cells by their areas of free floor too, and waiting in the second order, the
// positions of classic 38 pulled apart reach the level's start in about a hundred thousand
// expanded; by the boxes on start squares alone the search backwards is still short of it at
// three times as many (it gets there at about two million).
TEST_F(SolverBackwardClassic38, FeatureCellsPullTheLevelApartSooner) {
    SolveLimits limits;
    limits.maxSeconds = 1e9;
    limits.maxExpanded = 300000;
    solver::BackwardSearch cells(start, true);
    const SolveOutcome outcome = cells.run(limits);
    ASSERT_EQ(outcome.status, SolveStatus::Solved);
    EXPECT_TRUE(playsToWin(start, outcome.solution)) << outcome.solution;
    solver::BackwardSearch plain(start, false);
    EXPECT_EQ(plain.run(limits).status, SolveStatus::GaveUp);
    std::printf("classic 38 backwards: %llu expanded with feature cells\n",
                static_cast<unsigned long long>(outcome.statesExpanded));
}

// Two searches backwards beside one forward search take turns at the time it owes them: in the
// first phase the first until it has had its part (half of `enough`), so that it runs as early
// as it would alone; after it the one that has had less time, so that both go on.
TEST_F(SolverBackwardClassic38, SearchesBackwardsTakeTurns) {
    struct Case {
        double enough;  // of the first phase: parts of it outlast the search here, or are none
        bool bothGoOn;
    };
    for (const Case c : {Case{1e9, false}, Case{0.0, true}}) {
        SolveLimits limits;
        limits.maxSeconds = 1e9;
        limits.maxExpanded = 9000;  // alone it solves the level at about 10,000
        solver::BackwardSearch plain(start, false), cells(start, true);
        solver::Search forward(start, limits, true);
        solver::BackwardTurns turns;
        turns.share = 0.9;
        turns.enough = c.enough;
        turns.after = 0.9;
        forward.meet({&plain, &cells}, turns);
        const SolveOutcome outcome = forward.run();
        if (outcome.status == SolveStatus::Solved) {
            EXPECT_TRUE(playsToWin(start, outcome.solution)) << outcome.solution;
        }
        EXPECT_GT(plain.expanded(), 0u) << c.enough;
        EXPECT_EQ(cells.expanded() > 0, c.bothGoOn) << c.enough;
    }
}

// A forward search short of memory has the searches backwards let go of theirs, the last
// started first, and goes on: here they hold more than its whole cap, and it solves the level
// (alone it needs a few megabytes) instead of giving up at its first position.
TEST_F(SolverBackwardClassic38, SearchesBackwardsLetGoOfTheirMemoryFirst) {
    SolveLimits shortRun;
    shortRun.maxExpanded = 60000;  // the one with feature cells solves the level at 89,498
    solver::BackwardSearch plain(start, false), cells(start, true);
    plain.run(shortRun);
    cells.run(shortRun);
    ASSERT_FALSE(cells.solved());
    const size_t held = plain.bytesHeld() + cells.bytesHeld();
    const size_t cap = size_t{12} << 20;
    ASSERT_GT(held, cap);
    SolveLimits limits;
    limits.maxSeconds = 1e9;
    limits.maxMemoryBytes = cap;
    solver::Search forward(start, limits, true);
    forward.meet({&plain, &cells}, solver::BackwardTurns{});
    const SolveOutcome outcome = forward.run();
    ASSERT_EQ(outcome.status, SolveStatus::Solved);
    EXPECT_TRUE(playsToWin(start, outcome.solution)) << outcome.solution;
    EXPECT_EQ(cells.bytesHeld(), 0u);
    EXPECT_TRUE(cells.ended());
    std::printf("classic 38 beside searches backwards that held %zu MiB: %llu expanded\n",
                held >> 20, static_cast<unsigned long long>(outcome.statesExpanded));
}

// Boxes already on targets, touching a box pushed beside them: the part of such a group
// that stands on targets needs no push, and must not be taken for a lost group because it
// cannot move. Each board was made by pulling boxes from a solved position, so each is
// solvable.
TEST(Solver, BoxesAlreadyOnTargetsBesideAPushedBoxAreNotLost) {
    const char* boards[] = {
        "########\n##     #\n# @  # #\n#*$ #  #\n#.*#   #\n########\n",
        "#########\n#*  #   #\n#..*    #\n#$$@#   #\n#       #\n#########\n",
        "########\n#@#    #\n#      #\n# $#   #\n# *.*  #\n########\n",
    };
    for (const char* text : boards) {
        const GameMap start = classicBoard(text);
        const SolveOutcome outcome = solveLevel(start);
        ASSERT_EQ(outcome.status, SolveStatus::Solved) << text;
        EXPECT_TRUE(playsToWin(start, outcome.solution)) << text << outcome.solution;
    }
}

// A box in a room with one door, the target beyond it: the push distances see the box go
// out through the door, but the player, shut in behind it, can only push it on into the row
// by the top wall. The box alone with the player shows every push from the start lost, so the
// start is the only position expanded. With a second door the player gets round the box, and
// the same box goes home.
TEST(Solver, ABoxThePlayerCannotGetRoundIsLostAtItsPush) {
    const GameMap oneDoor = classicBoard(
        "##########\n#        #\n#.       #\n#### #####\n#        #\n#  $     #\n#   @    #\n"
        "##########\n");
    const SolveOutcome lost = solveLevel(oneDoor);
    EXPECT_EQ(lost.status, SolveStatus::Unsolvable);
    EXPECT_EQ(lost.statesExpanded, 1u);

    const GameMap twoDoors = classicBoard(
        "##########\n#        #\n#.       #\n#### ### #\n#        #\n#  $     #\n#   @    #\n"
        "##########\n");
    expectSolvedToWin(twoDoors);
}

// The top row's two targets form a goal room with a pocket behind it, which the player
// reaches only through the room. Both of the room's boxes come from the right, so the far
// target must be filled first. With the player let into the pocket, the box on the far
// target is the first that can be pulled out of the full room, and so the last to go in:
// the first box then stops on the near target and shuts the far one, and the search with the
// goal macros runs through every position of the board below (19,272 expanded) before a
// search without them finds the way. Counting only the squares the player can come from
// without going through the room, the room is filled from the far end at once.
TEST(Solver, AGoalRoomIsFilledFromTheSideThePlayerComesFrom) {
    const GameMap start = classicBoard(
        "############\n#  ..$ $   #\n####       #\n#.  $      #\n#.  $      #\n"
        "#.  $    @ #\n############\n");
    EXPECT_LT(expectSolvedToWin(start).statesExpanded, 1000u);
}

// A goal room of two targets in a column, entered from below. The player can get beside the
// top target from the left, where a box pulled out of the room would stop for good: only the
// player reaches that square. Counted as a way out, it made the top target the first to leave
// the full room and so the last to go in; the first box then stopped on the bottom target and
// shut the column, and the search with goal macros ran out of positions (39 expanded in all,
// with the search after it) before one without them found the way. Pulled on to a square
// where a box stands, the top box has no way out, and the room is filled from the top at
// once.
TEST(Solver, AGoalRoomIsNotLeftByAPocketNoBoxReaches) {
    const GameMap start = classicBoard(
        "########\n#      #\n##  .# #\n####.# #\n#      #\n#  $$  #\n#@     #\n########\n");
    EXPECT_LT(expectSolvedToWin(start).statesExpanded, 10u);
}

// The matcher keeps its assignment from one position to the next and assigns again only what
// a moved box changed. Over runs of positions that differ by a box or two (now and then by
// most of them), with some targets out of reach of some boxes, every total must be the
// optimum of the position alone (tried over every assignment).
TEST(SolverMatcher, WarmStartsGiveTheOptimumOfEveryPosition) {
    std::mt19937 random(36);
    constexpr int32_t kCells = 40;
    for (int32_t size = 1; size <= 7; ++size) {
        std::vector<uint16_t> table(static_cast<size_t>(size) * kCells);
        for (uint16_t& distance : table) {
            distance = random() % 9 == 0 ? solver::kFar : static_cast<uint16_t>(random() % 30);
        }
        solver::Matcher matcher;
        matcher.resize(kCells);
        std::vector<uint16_t> boxes(size);
        std::vector<uint8_t> taken(kCells, 0);
        for (int32_t k = 0; k < size; ++k) {
            uint16_t cell = 0;
            do cell = static_cast<uint16_t>(random() % kCells); while (taken[cell]);
            taken[cell] = 1;
            boxes[k] = cell;
        }
        for (int32_t step = 0; step < 300; ++step) {
            // One or two boxes move to free squares, and now and then most of them (the next
            // position taken from the open list); the boxes stay sorted, as in a position.
            const int32_t most = step % 10 == 0 ? size : 2;
            for (int32_t moves = 1 + static_cast<int32_t>(random() % most); moves > 0; --moves) {
                const size_t k = random() % boxes.size();
                uint16_t cell = 0;
                do cell = static_cast<uint16_t>(random() % kCells); while (taken[cell]);
                taken[boxes[k]] = 0;
                taken[cell] = 1;
                boxes[k] = cell;
            }
            std::sort(boxes.begin(), boxes.end());
            const std::vector<int32_t>& columns =
                matcher.arrange(boxes.data(), size, size, table.data());
            std::vector<int32_t> cost(static_cast<size_t>(size) * size);
            for (int32_t t = 0; t < size; ++t) {
                for (int32_t i = 0; i < size; ++i) {
                    const uint16_t d = table[t * kCells + columns[i]];
                    cost[t * size + i] = d == solver::kFar ? solver::kDeadCost : d;
                }
            }
            std::vector<int32_t> order(size);
            for (int32_t i = 0; i < size; ++i) order[i] = i;
            int32_t best = std::numeric_limits<int32_t>::max();
            do {
                int32_t total = 0;
                for (int32_t t = 0; t < size; ++t) total += cost[t * size + order[t]];
                best = std::min(best, total);
            } while (std::next_permutation(order.begin(), order.end()));
            ASSERT_EQ(matcher.solve(cost, size, size), best) << "size " << size << " step " << step;
        }
    }
}

// Buckets and the heap of a wide cell give the same order: lowest value first, the newest
// among equals.
// The flood over rows of bits marks what a flood square by square marks: on random grids up
// to the full 64 squares a row holds, with free squares at both ends of a row (the carry
// that ends a run at the top bit wraps), from every kind of start.
TEST(SolverRows, FillMarksWhatAFloodOfSquaresMarks) {
    std::mt19937 random(7);
    for (int32_t trial = 0; trial < 3000; ++trial) {
        const int32_t stride = 1 + static_cast<int32_t>(random() % 64);
        const int32_t rows = 1 + static_cast<int32_t>(random() % 12);
        const int32_t cells = stride * rows;
        const uint32_t density = 35 + random() % 60;  // percent of free squares
        std::vector<uint64_t> free(rows, 0);
        std::vector<int32_t> open;
        for (int32_t cell = 0; cell < cells; ++cell) {
            if (random() % 100 < density) {
                free[cell / stride] |= uint64_t{1} << (cell % stride);
                open.push_back(cell);
            }
        }
        if (open.empty()) continue;
        const int32_t start = open[random() % open.size()];
        std::vector<uint64_t> region(rows, 0), expected(rows, 0);
        std::vector<int32_t> stack(static_cast<size_t>(cells) * 2 + 1);
        std::vector<int32_t> queue = {start};
        expected[start / stride] |= uint64_t{1} << (start % stride);
        for (size_t k = 0; k < queue.size(); ++k) {
            const int32_t cell = queue[k];
            const int32_t x = cell % stride, y = cell / stride;
            const std::pair<int32_t, int32_t> sides[] = {
                {x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : sides) {
                if (nx < 0 || nx >= stride || ny < 0 || ny >= rows) continue;
                const uint64_t bit = uint64_t{1} << nx;
                if (!(free[ny] & bit) || (expected[ny] & bit)) continue;
                expected[ny] |= bit;
                queue.push_back(ny * stride + nx);
            }
        }
        int32_t low = start / stride, high = low;
        solver::fillRows(free.data(), rows, stride, start, region.data(), stack.data(), low, high);
        for (int32_t y = 0; y < rows; ++y) {
            ASSERT_EQ(region[y], expected[y]) << "trial " << trial << ", row " << y;
        }
        int32_t first = rows, last = -1;
        for (int32_t y = 0; y < rows; ++y) {
            if (expected[y] != 0) first = std::min(first, y), last = std::max(last, y);
        }
        EXPECT_EQ(low, first) << "trial " << trial;
        EXPECT_EQ(high, last) << "trial " << trial;
    }
}

// A board wider than a row of bits is flooded square by square. The same level with a block
// of wall beside it, too wide for rows, must be searched position for position the same.
TEST(SolverRows, ALevelTooWideForRowsIsSearchedTheSame) {
    const std::string rows[] = {"############", "#  ..$ $   #", "####       #", "#.  $      #",
                                "#.  $      #", "#.  $    @ #", "############"};
    std::string narrow, wide;
    for (const std::string& row : rows) {
        narrow += row + "\n";
        wide += row + std::string(60, '#') + "\n";
    }
    const SolveOutcome rowsOutcome = expectSolvedToWin(classicBoard(narrow));
    const SolveOutcome squaresOutcome = expectSolvedToWin(classicBoard(wide));
    EXPECT_EQ(rowsOutcome.statesExpanded, squaresOutcome.statesExpanded);
    EXPECT_EQ(rowsOutcome.statesStored, squaresOutcome.statesStored);
    EXPECT_EQ(rowsOutcome.pushes, squaresOutcome.pushes);
}

TEST(SolverFrontier, CellsTakeTurnsAndEachGivesItsBestNewestFirst) {
    for (const bool wide : {false, true}) {
        SolverFrontier open;
        uint32_t node = 0;
        EXPECT_FALSE(open.pop(node));
        // Cell 7: values 5, 3, 3 (nodes 1, 2, 3); cell 9: 1, 4 (nodes 4, 5); cell 2: 8 (node 6).
        open.push(1, 5, 7, wide);
        open.push(2, 3, 7, wide);
        open.push(3, 3, 7, wide);
        open.push(4, 1, 9, wide);
        open.push(5, 4, 9, wide);
        open.push(6, 8, 2, wide);
        std::vector<uint32_t> order;
        while (open.pop(node)) {
            order.push_back(node);
            // A position pushed while the cells take turns joins its cell's order.
            if (node == 4) open.push(7, 0, 7, wide);
        }
        EXPECT_EQ(order, (std::vector<uint32_t>{3, 4, 6, 7, 5, 2, 1})) << "wide " << wide;
        EXPECT_GT(open.bytesHeld(), 0u);
    }
}

// The solver takes a position's features from the cell it comes out of instead of working
// them out again, so every pop must name the cell of the position it gives.
TEST(SolverFrontier, APopNamesTheCellOfItsPosition) {
    SolverFrontier open;
    const uint32_t cells[] = {7, 9, 0x80000009u, 2};
    std::vector<std::pair<uint32_t, uint32_t>> pushed;
    for (uint32_t node = 1; node <= 12; ++node) {
        const uint32_t cell = cells[node % 4];
        open.push(node, (node * 5) % 7, cell, (cell & 0x80000000u) != 0);
        pushed.emplace_back(node, cell);
    }
    uint32_t node = 0, cell = 0;
    size_t popped = 0;
    while (open.pop(node, &cell)) {
        ++popped;
        EXPECT_EQ(cell, cells[node % 4]) << "node " << node;
    }
    EXPECT_EQ(popped, pushed.size());
}

// Levels of the classic benchmark kept beside the project that a search ordered by the
// estimate alone does not solve within 700,000 expanded positions (it sinks its effort into
// the positions the estimate favours); taking turns between cells of features solves each
// within a few tens of thousands. Levels 55 and 82 need the second order of the cells, which
// follows the lines that keep improving the features: with the estimate's order alone the
// cells do not solve them within 300,000. Level 55 has a cap of its own: its goal room takes
// boxes at any target that leaves it fillable, which costs it 214,095 positions where the
// fixed order of the room took 16,699.
TEST(Solver, FeatureCellsSolveClassicLevelsWithinFewPositions) {
    const std::vector<ClassicLevel> levels = classicBenchmark();
    if (levels.empty()) GTEST_SKIP() << "no classic benchmark levels beside the project";
    ASSERT_EQ(levels.size(), 90u);
    for (const size_t number : {55u, 78u, 80u, 82u, 84u}) {
        const GameMap start = classicLevel(levels, number);
        SolveLimits limits;
        limits.maxSeconds = 1e9;
        limits.maxExpanded = number == 55 ? 300'000 : 60'000;
        const SolveOutcome outcome = solveLevel(start, limits);
        ASSERT_EQ(outcome.status, SolveStatus::Solved) << "level " << number;
        EXPECT_TRUE(playsToWin(start, outcome.solution)) << "level " << number;
    }
}

// A box pushed along a corridor one square wide, the player behind it in the corridor too,
// goes on in the same move: the positions on the way are stored, not expanded one by one,
// and the solution still shows every push. It stops on a target in the corridor (the second
// board: the box pushed on past it would need the player on the far side to come back).
TEST(Solver, TunnelsTakeABoxThroughInOneMove) {
    struct Case {
        const char* board;
        int32_t pushes;
    };
    const Case cases[] = {
        {"##############\n#@$         .#\n##############\n", 10},
        {"############\n#   ########\n#.  $@$ .  #\n#   ########\n############\n", 5},
    };
    for (const Case& c : cases) {
        const GameMap start = classicBoard(c.board);
        const SolveOutcome outcome = solveLevel(start);
        ASSERT_EQ(outcome.status, SolveStatus::Solved) << c.board;
        EXPECT_EQ(outcome.pushes, c.pushes) << c.board << outcome.solution;
        EXPECT_LT(outcome.statesExpanded, static_cast<uint64_t>(c.pushes)) << c.board;
        EXPECT_TRUE(playsToWin(start, outcome.solution)) << c.board << outcome.solution;
    }
}

TEST(Solver, SolutionLettersAndPushCount) {
    GameMap map = fixture::boardFromRows({"#########", "#PBWB T #", "#########"});
    const SolveOutcome outcome = solveLevel(map);
    ASSERT_EQ(outcome.status, SolveStatus::Solved);
    EXPECT_EQ(outcome.solution, "RrRR");
    EXPECT_EQ(outcome.pushes, 3);
}

TEST(Solver, SolvesFromThePresentPosition) {
    // A box already sunk makes the bridge; the solver must not count on a second one.
    GameMap map = fixture::boardFromRows({"#########", "#PBW  T #", "#########"});
    ASSERT_EQ(fixture::stepPlayer(map, Right, false), Pushed);
    ASSERT_TRUE(map.boxSunk[0]);
    EXPECT_EQ(solveLevel(map).status, SolveStatus::Unsolvable);
}

TEST(Solver, GivesUpAtItsTimeLimit) {
    // Six boxes with no spare in a wide room, their targets beyond water: proving this takes
    // far longer than the limit.
    GameMap map = fixture::boardFromRows({
        "#################", "#P      #W      #", "# B   B  W      #", "#    B   W    T #",
        "# B    B W  T T #", "#        W   T  #", "#   B    W  T T #", "#        W      #",
        "#################"});
    SolveLimits limits;
    limits.maxSeconds = 0.2;
    EXPECT_EQ(solveLevel(map, limits).status, SolveStatus::GaveUp);
}

// The reference search rates the campaign; improvements to the solver must leave it alone, so
// its counts on these boards are pinned. A change here moves every level's rating.
SolveLimits referenceSearch(uint64_t maxStates) {
    SolveLimits limits;
    limits.maxSeconds = 1e9;
    limits.maxExpanded = maxStates;
    limits.reference = true;
    return limits;
}

TEST(Solver, ReferenceSearchCountsStayPinned) {
    struct Case {
        std::vector<std::string> rows;
        uint64_t states;
        int32_t pushes;
    };
    const Case cases[] = {
        {{"#########", "#PBWB T #", "#########"}, 3, 3},
        {{"##########", "#P  WW   #", "# B WW T #", "#  BWW   #", "# B WW   #", "#   WW   #",
          "##########"}, 12, 12},
        {{"##########", "###P #####", "###T #####", "###  #####", "# B   WTT#", "#  B  W###",
          "# BBB W###", "# T  #####", "#   ######", "##########"}, 2991, 26},
        {{"############", "#   ##P#####", "# BB##B#####", "# # ## #####", "# # ## #####",
          "# T WTT    #", "#   W    # #", "##  W   BB #", "## TW##    #", "############"}, 949, 36},
    };
    for (const Case& c : cases) {
        const GameMap map = fixture::boardFromRows(c.rows);
        const SolveOutcome outcome = solveLevel(map, referenceSearch(1'000'000));
        ASSERT_EQ(outcome.status, SolveStatus::Solved) << c.rows[1];
        EXPECT_EQ(outcome.statesExpanded, c.states) << c.rows[1];
        EXPECT_EQ(outcome.pushes, c.pushes) << c.rows[1];
        // The cap is exact: one state fewer and the same search stops.
        const SolveOutcome capped = solveLevel(map, referenceSearch(c.states - 1));
        EXPECT_EQ(capped.status, SolveStatus::GaveUp) << c.rows[1];
        EXPECT_LE(capped.statesExpanded, c.states - 1) << c.rows[1];
    }
}

}  // namespace
