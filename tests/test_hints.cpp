// Hints through the whole frame step: asked for with the hint button, searched beside the
// frame loop, shown as marks and messages, and played as counted steps. Performing a hint
// never loses a solvable position; each message appears where it belongs; a search of
// seconds never holds up the frames; leaving or changing the position drops it.
#include "tests/test_game_support.h"

#include "board_fixture.h"
#include "game/hint.h"
#include "solver/solver.h"

#include <random>

using namespace gametest;

namespace {

constexpr SDL_Point kHintButton = {48, 192};
// A bound on frames spent waiting for the worker, so that a worker that never answers fails
// the test instead of hanging it. No timing is asserted.
constexpr int kMaxWaitFrames = 200000;

// The marks' colours: gold, lit along their upper edges and shaded along the lower ones.
constexpr SDL_Color kMarkColours[] = {{0xe8, 0xc5, 0x47, 255}, {0xf0, 0xe6, 0xc8, 255}, {0xc9, 0x8f, 0x4a, 255}};

// Pixels of the marks' colours in the `size` x `size` square at (left, top) of the last frame.
int markPixels(int left, int top, int size) {
    const std::vector<uint32_t> pixels = harness::readPixels();
    int count = 0;
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x) {
            const uint32_t value = pixels[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)];
            for (const SDL_Color colour : kMarkColours)
                count += (value & 0xFFFFFF) == (uint32_t{colour.r} << 16 | uint32_t{colour.g} << 8 | colour.b);
        }
    return count;
}
constexpr SDL_Color kMessageRed = {255, 0, 0, 255};

// Small boards with water where the order of pushes matters.
const std::vector<std::vector<std::string>> kBoards = {
    {"#########",
     "#PBWB T #",
     "#########"},
    {"########",
     "#P  W  #",
     "# BB W #",
     "#  W  T#",
     "# B  T #",
     "########"},
    {"#########",
     "#P  W   #",
     "# B W T #",
     "# BBW   #",
     "#   W T #",
     "#########"},
    {"#######",
     "#  T  #",
     "# BWB #",
     "#PW W #",
     "#  B T#",
     "#######"},
    {"########",
     "#T    ##",
     "# BB  P#",
     "#  W#  #",
     "#T  W  #",
     "########"},
};


class Hints : public GameTest {
protected:
    // Writes the boards as user maps and enters the game on the one at `index`.
    void playUserMap(const std::vector<std::string>& rows) {
        writeLevel("UserMaps/a.map", {.difficultyLevel = 3, .orderKey = 1, .rows = rows});
        loadMapLibrary("UserMaps");
        enterGame(UserMap, 0);
        harness::runFrames(1);
    }

    static void pressHint() { click(kHintButton); }

    // A frame that changes nothing costs microseconds, so each waiting frame also sleeps a
    // millisecond: the bound then stands for minutes, longer than any search's budget.
    static bool waitWhileSearching() {
        for (int i = 0; i < kMaxWaitFrames && game.hint.phase == HintPhase::Searching; ++i) {
            harness::runFrames(1);
            SDL_Delay(1);
        }
        return game.hint.phase != HintPhase::Searching;
    }

    static bool waitWhilePerforming() {
        for (int i = 0; i < kMaxWaitFrames; ++i) {
            const GameMap& map = activeMap();
            const bool sliding = std::any_of(map.boxStep.begin(), map.boxStep.end(), [](int32_t s) { return s > 0; });
            // A won level stops its animation under the card.
            if (map.finished && game.hint.phase != HintPhase::Performing) return true;
            if (game.hint.phase != HintPhase::Performing && map.playerStep == 0 && !sliding) return true;
            harness::runFrames(1);
        }
        return false;
    }

    // Asks for a hint and waits for its answer.
    static void askAndWait() {
        pressHint();
        ASSERT_TRUE(waitWhileSearching());
    }
};

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

// Plays the first `steps` letters of a solution on the live map, as the game's steps would.
void playPrefix(GameMap& map, const std::string& solution, size_t steps) {
    for (size_t i = 0; i < steps; ++i)
        fixture::stepPlayer(map, directionOfStep(solution[i]), false);
}

TEST_F(Hints, PerformingAHintNeverLosesASolvablePosition) {
    std::mt19937 random(1414);
    int performed = 0, won = 0;
    for (const std::vector<std::string>& rows : kBoards) {
        SCOPED_TRACE(joined(rows));
        const GameMap board = fixture::boardFromRows(rows);
        ASSERT_EQ(fixture::exhaustiveVerdict(board, 200000), fixture::Verdict::Solvable);
        const SolveOutcome outcome = solveLevel(board);
        ASSERT_EQ(outcome.status, SolveStatus::Solved);

        // From the start and from random positions along the solution.
        std::vector<size_t> prefixes = {0};
        for (int k = 0; k < 3; ++k) prefixes.push_back(random() % outcome.solution.size());
        for (const size_t prefix : prefixes) {
            SCOPED_TRACE("after " + outcome.solution.substr(0, prefix));
            playUserMap(rows);
            playPrefix(activeMap(), outcome.solution, prefix);
            harness::runFrames(1);
            if (activeMap().finished) continue;

            askAndWait();
            ASSERT_EQ(game.hint.phase, HintPhase::Showing) << game.hint.message;
            const int32_t box = [&] {
                for (int32_t i = 0; i < activeMap().boxCount; ++i)
                    if (!activeMap().boxSunk[i] && activeMap().boxX[i] == game.hint.boxX &&
                        activeMap().boxY[i] == game.hint.boxY)
                        return i;
                return -1;
            }();
            ASSERT_GE(box, 0) << "the mark is on a box afloat";
            const std::string steps = game.hint.steps;
            const int32_t movesBefore = activeMap().moveCount;

            pressHint();
            ASSERT_TRUE(waitWhilePerforming());
            ++performed;
            // The walk and the push, each a counted move, and the marked box moved the marked way.
            EXPECT_EQ(activeMap().moveCount - movesBefore, static_cast<int32_t>(steps.size()));
            EXPECT_EQ(activeMap().boxX[box], game.hint.boxX + kDirectionDx[game.hint.direction]);
            EXPECT_EQ(activeMap().boxY[box], game.hint.boxY + kDirectionDy[game.hint.direction]);
            if (activeMap().finished) {
                EXPECT_FALSE(activeMap().drowned);
                ++won;
                continue;
            }
            EXPECT_EQ(fixture::exhaustiveVerdict(activeMap(), 200000), fixture::Verdict::Solvable)
                << "position after the hint:\n" << joined(fixture::renderBoard(activeMap()));
        }
    }
    std::printf("%d hints performed, %d of them won the level\n", performed, won);
    EXPECT_GE(performed, 15);
}

// Pressing the hint again and again plays a whole level from its start to the win.
TEST_F(Hints, RepeatedHintsWinALevel) {
    playUserMap(kBoards[2]);
    int hints = 0;
    while (!activeMap().finished && hints < 100) {
        askAndWait();
        ASSERT_EQ(game.hint.phase, HintPhase::Showing) << game.hint.message;
        pressHint();
        ASSERT_TRUE(waitWhilePerforming());
        ++hints;
    }
    EXPECT_TRUE(activeMap().finished);
    EXPECT_FALSE(activeMap().drowned);
}

TEST_F(Hints, TheMarkShowsOverTheDarknessUntilThePositionChanges) {
    // The box to push is far from the player, where the darkness lies.
    playUserMap({"##################",
                 "#P               #",
                 "#             B T#",
                 "#                #",
                 "##################"});
    askAndWait();
    ASSERT_EQ(game.hint.phase, HintPhase::Showing);
    EXPECT_EQ(game.hint.boxX, 14);
    EXPECT_EQ(game.hint.boxY, 2);
    harness::runFrames(1);
    harness::saveScreenshot("hint_mark.png");
    // The level is 18 x 5: its top-left corner is at (640 - 288, 360 - 80).
    const int left = 352 + 32 * 14, top = 280 + 32 * 2;
    // The frame round the box square, and the arrow on the square beyond the box, in the
    // marks' colours: nothing of the dark level around them has those.
    EXPECT_GE(markPixels(left, top, 32), 100);
    EXPECT_GE(markPixels(left + 32, top, 32), 100);

    // A step of the player's own drops the mark.
    stepWith(SDL_SCANCODE_D);
    EXPECT_EQ(game.hint.phase, HintPhase::Idle);
    harness::runFrames(1);
    EXPECT_EQ(markPixels(left, top, 32), 0);
    EXPECT_EQ(markPixels(left + 32, top, 32), 0);
}

// The keys do what the button does: H asks, H again plays the walk and the push; every step of
// a played hint is undone like the player's own; the marks follow the level's zoom.
TEST_F(Hints, TheHKeyAsksAndPlaysUndoTakesItBackAndTheMarksFollowTheZoom) {
    const std::vector<std::string> rows = {"##########",
                                           "#P       #",
                                           "#     B T#",
                                           "##########"};
    playUserMap(rows);
    harness::pressKey(SDLK_PLUS);
    harness::runFrames(1);
    ASSERT_EQ(game.zoom, 2);
    harness::pressKey(SDLK_h);
    harness::runFrames(1);
    ASSERT_TRUE(waitWhileSearching());
    ASSERT_EQ(game.hint.phase, HintPhase::Showing) << game.hint.message;
    ASSERT_EQ(game.hint.boxX, 6);
    harness::runFrames(1);
    // At twice the size the level is laid out for a 640 x 360 window: its corner is at
    // (320 - 160, 180 - 64), then everything is doubled.
    const int left = (160 + 32 * 6) * 2, top = (116 + 32 * 2) * 2;
    EXPECT_GE(markPixels(left, top, 64), 400) << "the frame round the box square, doubled";
    // Marks of the unscaled size would leave at most a quarter of these.
    EXPECT_GE(markPixels(left + 64, top, 64), 600) << "the arrow beyond the box, doubled";

    const std::string steps = game.hint.steps;
    harness::pressKey(SDLK_h);
    harness::runFrames(1);
    ASSERT_TRUE(waitWhilePerforming());
    ASSERT_EQ(activeMap().moveCount, static_cast<int32_t>(steps.size()));
    EXPECT_EQ(activeMap().boxX[0], 7);

    // Every played step comes back off with Z, down to the start.
    for (size_t i = 0; i < steps.size(); ++i) harness::pressKey(SDLK_z);
    harness::runFrames(1);
    EXPECT_EQ(activeMap().moveCount, 0);
    EXPECT_EQ(activeMap().playerX, 1);
    EXPECT_EQ(activeMap().boxX[0], 6);
    EXPECT_EQ(fixture::renderBoard(activeMap()), rows);
}

// The first hint searches and keeps the solution as a plan. A player who walks about, or takes
// the pushes back with Z, is still on the plan: the next hint comes in the same frame, with no
// search. A push the plan does not make leaves it, and the next hint searches again.
TEST_F(Hints, HintsKeepToThePlanUntilThePlayerLeavesIt) {
    playUserMap({"#########",
                 "#P      #",
                 "#  B  B #",
                 "#       #",
                 "#  T  T #",
                 "#########"});
    askAndWait();
    ASSERT_EQ(game.hint.phase, HintPhase::Showing) << game.hint.message;
    ASSERT_EQ(game.hint.searches, 1);
    const std::vector<int32_t> start = planBoxesKey(activeMap());
    const int32_t pushed = game.hint.direction;
    pressHint();
    ASSERT_TRUE(waitWhilePerforming());
    ASSERT_NE(planBoxesKey(activeMap()), start);
    const int32_t movesOfFirstHint = activeMap().moveCount;

    // Asked at once, asked after walking away, asked after taking the push back: each time the
    // mark comes in the frame of the press, from the plan.
    const auto askedOnThePlan = [&](const char* when) {
        SCOPED_TRACE(when);
        pressHint();
        EXPECT_EQ(game.hint.phase, HintPhase::Showing) << game.hint.message;
        EXPECT_EQ(game.hint.searches, 1);
        EXPECT_NE(std::find_if(game.hint.plan.begin(), game.hint.plan.end(),
                               [&](const HintPlanPush& push) {
                                   return push.boxes == planBoxesKey(activeMap()) &&
                                          push.standX == game.hint.standX &&
                                          push.standY == game.hint.standY &&
                                          push.direction == game.hint.direction;
                               }),
                  game.hint.plan.end());
    };
    askedOnThePlan("right after the hint");
    // Back to where the push was made from, on to where it ended, and back again: no push.
    const SDL_Scancode arrows[4] = {SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN,
                                    SDL_SCANCODE_LEFT};
    stepWith(arrows[(pushed + 2) % 4]);
    stepWith(arrows[pushed]);
    stepWith(arrows[(pushed + 2) % 4]);
    ASSERT_EQ(activeMap().moveCount, movesOfFirstHint + 3);
    askedOnThePlan("after walking away");
    for (int32_t i = 0; i < movesOfFirstHint + 3; ++i) harness::pressKey(SDLK_z);
    harness::runFrames(1);
    ASSERT_EQ(activeMap().moveCount, 0);
    askedOnThePlan("back at the start");
    EXPECT_EQ(planBoxesKey(activeMap()), start);

    // From the start, the box on the left pushed left, out of the way the plan takes it: no
    // position of the plan has the boxes where they are then.
    for (const SDL_Scancode key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT,
                                   SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT}) {
        stepWith(key);
    }
    ASSERT_EQ(activeMap().playerX, 3);
    ASSERT_EQ(activeMap().playerY, 2);
    const std::vector<int32_t> off = planBoxesKey(activeMap());
    ASSERT_TRUE(std::none_of(game.hint.plan.begin(), game.hint.plan.end(),
                             [&](const HintPlanPush& push) { return push.boxes == off; }));
    pressHint();
    EXPECT_EQ(game.hint.phase, HintPhase::Searching);
    EXPECT_EQ(game.hint.searches, 2);
    ASSERT_TRUE(waitWhileSearching());
    EXPECT_EQ(game.hint.phase, HintPhase::Showing) << game.hint.message;
}

struct MessageCase {
    const char* name;
    std::vector<std::string> rows;
    std::string moves;   // played before asking
    const char* message;
};

TEST_F(Hints, MessagesOfTheAnswers) {
    const MessageCase cases[] = {
        // Solvable at the start; the push against the wall loses it.
        {"lost position", {"#######", "#     #", "# PB T#", "#     #", "#######"}, "drU", "Z tej pozycji nie da się wygrać. Cofnij ruch (Z)."},
        // The only box can only go along the wall, away from the target.
        {"unsolvable at the start", {"#######", "#PB   #", "#    T#", "#######"}, "", "Ten poziom nie ma rozwiązania."},
        // The same level after a step: the start is searched too.
        {"unsolvable, asked later", {"#######", "#P B  #", "#    T#", "#######"}, "d", "Ten poziom nie ma rozwiązania."},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        playUserMap(c.rows);
        for (const char letter : std::string(c.moves)) fixture::stepPlayer(activeMap(), directionOfStep(letter), false);
        harness::runFrames(1);
        askAndWait();
        EXPECT_EQ(game.hint.phase, HintPhase::Idle);
        EXPECT_EQ(game.hint.message, c.message);
        harness::runFrames(1);
        EXPECT_GT(messagePixels(), 50);
        // About three seconds, then gone.
        harness::runFrames(kHintMessageFrames);
        EXPECT_EQ(game.hint.message, " ");
        EXPECT_EQ(messagePixels(), 0);
    }
}

// The search of a level of millions of states: the frames go on, the screen takes input, the
// search is still running many frames later, and at the end of its budget the hint gives up.
TEST_F(Hints, ASearchOfSecondsKeepsTheFramesGoingThenGivesUp) {
    const SearchBudget budget(10.0);
    playUserMap(fixture::kHall);
    pressHint();
    harness::runFrames(1);
    EXPECT_EQ(game.hint.phase, HintPhase::Searching);
    EXPECT_EQ(game.hint.message, "Szukam podpowiedzi...");
    EXPECT_GT(messagePixels(), 50);

    // The pause button is taken and the game pauses and resumes, all while the search runs.
    const int framesBefore = app->frames;
    click(kPauseButton);
    EXPECT_TRUE(game.paused);
    runTransition();
    click(kResumeButton);
    EXPECT_FALSE(game.paused);
    harness::runFrames(60);
    EXPECT_GE(app->frames - framesBefore, 60);
    EXPECT_TRUE(searchRunning(game.searchWorker));
    EXPECT_EQ(game.hint.phase, HintPhase::Searching);
    EXPECT_EQ(game.hint.message, "Szukam podpowiedzi...");

    ASSERT_TRUE(waitWhileSearching());
    EXPECT_EQ(game.hint.phase, HintPhase::Idle);
    EXPECT_EQ(game.hint.message, "Nie znalazłem podpowiedzi.");
}

TEST_F(Hints, AStepOrLeavingCancelsTheSearch) {
    playUserMap(fixture::kHall);
    pressHint();
    harness::runFrames(5);
    ASSERT_TRUE(searchRunning(game.searchWorker));
    // A step changes the position: the search is dropped with its message.
    stepWith(SDL_SCANCODE_D);
    EXPECT_FALSE(searchRunning(game.searchWorker));
    EXPECT_EQ(game.hint.phase, HintPhase::Idle);
    EXPECT_EQ(game.hint.message, " ");

    pressHint();
    harness::runFrames(5);
    ASSERT_TRUE(searchRunning(game.searchWorker));
    click(kBackButton);   // the prompt: a step was made
    click(kPromptRightButton);
    EXPECT_EQ(game.currentScene, MainMenu);
    harness::runFrames(1);
    EXPECT_FALSE(searchRunning(game.searchWorker));
    // The cancelled thread ends at its next state and is joined by a later frame.
    for (int i = 0; i < kMaxWaitFrames && !game.searchWorker.retired.empty(); ++i) {
        takeAnswer(game.searchWorker);
        harness::runFrames(1);
    }
    EXPECT_TRUE(game.searchWorker.retired.empty());
}

TEST_F(Hints, NoHintInTheCampaign) {
    writeLevel("Maps/a.map", {.rows = {"#######", "#P B T#", "#######"}});
    loadMapLibrary("Maps");
    enterGame(Campaign, 0);
    runTitleCard();
    harness::runFrames(1);
    pressHint();
    harness::runFrames(5);
    EXPECT_EQ(game.hint.phase, HintPhase::Idle);
    EXPECT_FALSE(searchRunning(game.searchWorker));
}

}  // namespace
