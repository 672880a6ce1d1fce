// The editor's solvability check through whole frames: the button and its tooltip, the result
// of each kind of level as drawn (never saved), the save checks' messages, a check of seconds
// that keeps the editor painting, and an edit that cancels it.
#include "tests/test_editor_fixture.h"
#include "board_fixture.h"

#include "editor/level_check.h"
#include "tests/search_budget.h"

using namespace editor_test;

namespace {

constexpr SDL_Color kWhite = {255, 255, 255, 255};
constexpr SDL_Color kRed = {255, 0, 0, 255};
constexpr int kMaxWaitFrames = 200000;


class LevelCheckTest : public EditorTest {
protected:
    void pressCheck() { click(game.editorCheckButton); }

    // A frame that changes nothing costs microseconds, so each waiting frame also sleeps a
    // millisecond: the bound then stands for minutes, longer than any check's budget.
    bool waitForAnswer() {
        for (int i = 0; i < kMaxWaitFrames && game.levelCheck.running; ++i) {
            harness::runFrames(1);
            SDL_Delay(1);
        }
        return !game.levelCheck.running;
    }

    ::testing::AssertionResult messageShown(const std::string& text) {
        return textDrawnAt(*app, text, kRed, 32, app->height - 64, false, false);
    }
};

TEST(LevelCheckText, PolishPluralsOfPushesAndMoves) {
    const struct {
        int64_t pushes, moves;
        const char* text;
    } cases[] = {
        {1, 1, "1 pchnięcie, 1 ruch"},
        {2, 3, "2 pchnięcia, 3 ruchy"},
        {4, 5, "4 pchnięcia, 5 ruchów"},
        {5, 11, "5 pchnięć, 11 ruchów"},
        {12, 14, "12 pchnięć, 14 ruchów"},
        {21, 22, "21 pchnięć, 22 ruchy"},
        {104, 112, "104 pchnięcia, 112 ruchów"},
        {0, 0, "0 pchnięć, 0 ruchów"},
    };
    for (const auto& c : cases) EXPECT_EQ(pushesAndMovesText(c.pushes, c.moves), c.text);
}

struct CheckCase {
    const char* name;
    std::vector<std::string> rows;
    std::string message;
};

TEST_F(LevelCheckTest, ResultsOfTheLevelAsDrawn) {
    const CheckCase cases[] = {
        {"one push", {"#####", "#PBT#", "#####"}, "Rozwiązywalna: 1 pchnięcie, 1 ruch"},
        {"two pushes", {"######", "#PB T#", "######"}, "Rozwiązywalna: 2 pchnięcia, 2 ruchy"},
        {"a walk and five pushes", {"##########", "#P B    T#", "##########"}, "Rozwiązywalna: 5 pchnięć, 6 ruchów"},
        {"a box sunk for a bridge", {"#########", "#PBWB T #", "#########"}, "Rozwiązywalna: 3 pchnięcia, 4 ruchy"},
        {"box on the wall", {"######", "#PB  #", "#   T#", "######"}, "Nierozwiązywalna"},
        {"no start", {"#####", "# BT#", "#####"}, "Nie znaleziono miejsca startu!"},
        {"two starts", {"#####", "#PBT#", "#P  #", "#####"}, "Znaleziono wiecej niz jedno miejsce startu!"},
        {"more targets", {"######", "#PBTT#", "######"}, "Liczba pozycji docelowych przewyzsza liczbe skrzyn!"},
        {"no target", {"#####", "#PB #", "#####"}, "Nie znaleziono zadnych skrzyn!"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = mapText(c.rows);
        openEditor("level.map", file);
        pressCheck();
        ASSERT_TRUE(waitForAnswer());
        EXPECT_EQ(game.editorMessage, c.message);
        harness::runFrames(1);
        EXPECT_TRUE(messageShown(c.message));
        // Checked, not saved.
        EXPECT_EQ(harness::readTextFile(userMapPath("level.map")), file);
    }
}

// The letters decide, not the record's start and box fields, which go stale while painting.
TEST_F(LevelCheckTest, ChecksTheLettersAsPaintedWithoutSaving) {
    const std::string file = mapText({"#######", "#P B T#", "#     #", "#######"});
    openEditor("level.map", file);
    pressCheck();
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(game.editorMessage, "Rozwiązywalna: 2 pchnięcia, 3 ruchy");

    // A wall painted between the box and its target.
    clickTile(1);
    const SDL_Point cell = cellCentre(4, 1);
    harness::setMouse(cell.x, cell.y, true);
    harness::runFrames(1);
    restMouse();
    // The key C asks as the button does.
    harness::pressKey(SDLK_c);
    harness::runFrames(1);
    EXPECT_TRUE(game.levelCheck.running || game.editorMessage == "Nierozwiązywalna");
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(game.editorMessage, "Nierozwiązywalna");
    EXPECT_EQ(harness::readTextFile(userMapPath("level.map")), file);
}

TEST_F(LevelCheckTest, TheButtonHasItsTooltip) {
    openEditor("level.map", mapText(kSmallLevel));
    harness::setMouse(game.editorCheckButton.x, game.editorCheckButton.y);
    harness::runFrames(2);
    EXPECT_TRUE(textDrawnAt(*app, "Sprawdź, czy da się rozwiązać", kWhite, 32, app->height - 32, false, true));
    harness::saveScreenshot("level_check_tooltip.png");
}

// A check of seconds: the editor keeps painting, "Sprawdzam..." stays, and at the end of the
// budget the level is undecided.
TEST_F(LevelCheckTest, ACheckOfSecondsKeepsTheEditorGoingThenIsUndecided) {
    const SearchBudget budget(10.0);
    openEditor("level.map", mapText(fixture::kHall));
    pressCheck();
    EXPECT_TRUE(game.levelCheck.running);
    EXPECT_EQ(game.editorMessage, kCheckingMessage);
    harness::runFrames(1);
    EXPECT_TRUE(messageShown(kCheckingMessage));

    // The palette is taken while the search runs; painting outside the level changes nothing.
    clickTile(4);
    EXPECT_EQ(game.editorTileIndex, 4);
    harness::runFrames(400);
    EXPECT_TRUE(game.levelCheck.running);
    EXPECT_TRUE(searchRunning(game.searchWorker));
    harness::runFrames(1);
    EXPECT_TRUE(messageShown(kCheckingMessage)) << "the message stays past the usual 299 frames";

    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(game.editorMessage, "Nie rozstrzygnięto w 10 s");
}

TEST_F(LevelCheckTest, AnEditCancelsTheCheck) {
    openEditor("level.map", mapText(fixture::kHall));
    pressCheck();
    harness::runFrames(5);
    ASSERT_TRUE(searchRunning(game.searchWorker));
    const SDL_Point cell = cellCentre(1, 3);
    harness::setMouse(cell.x, cell.y, true);   // paints floor over floor: no change
    harness::runFrames(2);
    EXPECT_TRUE(game.levelCheck.running);
    clickTile(1);
    harness::setMouse(cell.x, cell.y, true);   // a wall: an edit
    harness::runFrames(2);
    restMouse();
    EXPECT_FALSE(game.levelCheck.running);
    EXPECT_FALSE(searchRunning(game.searchWorker));
    EXPECT_EQ(game.editorMessage, " ");

    // Leaving the editor cancels a check as well (the wall painted above is dropped).
    pressCheck();
    harness::runFrames(5);
    ASSERT_TRUE(searchRunning(game.searchWorker));
    click(game.cornerButton);
    restMouse();
    click(game.finishedButtons[1]);   // "Nie zapisuj"
    EXPECT_NE(game.currentScene, Editor);
    harness::runFrames(1);
    EXPECT_FALSE(searchRunning(game.searchWorker));
}

}  // namespace
