// Leaving the editor with unsaved edits: the corner button and the window's close ask
// "Zapisać zmiany?" and do what the answer says; without edits the corner button leaves at once.
#include "editor/leave_prompt.h"
#include "maps/map_file.h"
#include "maps/paths.h"
#include "tests/test_editor_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

using namespace editor_test;

namespace {

enum { SaveButton, SaveAsNewButton, SaveAndPlayButton, NarrowerButton, WiderButton, ShorterButton,
       TallerButton, PreviousLevelButton, NextLevelButton };
enum { CardSave, CardDiscard, CardCancel };   // the result buttons in the card's row

class EditorLeave : public EditorTest {
protected:
    void paint(int tile, int column, int row) {
        clickTile(tile);
        const SDL_Point cell = cellCentre(column, row);
        harness::setMouse(cell.x, cell.y, true);
        harness::runFrames(1);
        restMouse();
    }

    // The corner button, then one frame for the card to be drawn with its buttons in place.
    void clickCorner() {
        click(game.cornerButton);
        harness::setMouse(0, app->height - 1);
        harness::runFrames(1);
    }

    void clickCard(int k) {
        click(game.finishedButtons[k]);
        harness::setMouse(0, app->height - 1);
    }

    // The card is drawn: its buttons sit in its row, 64 below the centre, and the middle of the
    // window shows the card, not the level.
    bool cardShown() const {
        return game.finishedButtons[CardSave].y == app->height / 2 + 64 &&
               !areaBlack(*app, app->width / 2 - 300, app->height / 2 - 100, app->width / 2 + 300, app->height / 2 - 80);
    }

    void pressKey(SDL_Keycode key) {
        harness::pressKey(key);
        harness::runFrames(1);
    }
};

// Anything a save would write differently asks first; the level as loaded, or changed and
// changed back, or just saved, leaves at once.
TEST_F(EditorLeave, TheCornerButtonAsksOnlyWhenEditsWouldBeLost) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        bool asks;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, false},
        {"a cell painted", [this] { paint(1, 2, 1); }, true},
        {"a cell painted with its own letter", [this] { paint(1, 0, 0); }, false},
        {"a cell painted and painted back", [this] { paint(1, 2, 1); paint(0, 2, 1); }, false},
        {"wider", [this] { clickAction(WiderButton); }, true},
        {"taller", [this] { clickAction(TallerButton); }, true},
        {"wider and narrower again", [this] { clickAction(WiderButton); clickAction(NarrowerButton); }, false},
        {"another difficulty level", [this] { clickAction(NextLevelButton); }, true},
        {"a refused resize", [this] { for (int i = 0; i < 3; ++i) clickAction(NarrowerButton); }, true},
        {"painted and saved", [this] { paint(1, 2, 1); clickAction(SaveButton); }, false},
        {"saved, then painted", [this] { clickAction(SaveButton); paint(4, 2, 1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEditor("a.map", mapText(kSmallLevel));
        c.edit();
        const std::string onDisk = harness::readTextFile(userMapPath("a.map"));
        clickCorner();
        if (c.asks) {
            EXPECT_EQ(game.currentScene, Editor);
            EXPECT_EQ(game.editorLeavePrompt, LeavingForBrowser);
            EXPECT_TRUE(cardShown());
        } else {
            EXPECT_EQ(game.currentScene, UserMaps);
            EXPECT_EQ(game.editorLeavePrompt, NoLeavePrompt);
        }
        EXPECT_EQ(harness::readTextFile(userMapPath("a.map")), onDisk) << "asking writes nothing";
    }
}

TEST_F(EditorLeave, TheAnswersByButtonAndKey) {
    enum Outcome { Saved, Dropped, Stayed };
    struct Case {
        const char* name;
        int button;          // -1: by key
        SDL_Keycode key;
        Outcome outcome;
    };
    const Case cases[] = {
        {"Zapisz", CardSave, SDLK_UNKNOWN, Saved},
        {"Enter", -1, SDLK_RETURN, Saved},
        {"keypad Enter", -1, SDLK_KP_ENTER, Saved},
        {"Nie zapisuj", CardDiscard, SDLK_UNKNOWN, Dropped},
        {"Anuluj", CardCancel, SDLK_UNKNOWN, Stayed},
        {"Esc", -1, SDLK_ESCAPE, Stayed},
    };
    const std::string original = mapText(kSmallLevel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openEditor("a.map", original);
        paint(4, 2, 1);   // water
        clickAction(NextLevelButton);
        const GameMap edits = edited();
        clickCorner();
        ASSERT_TRUE(cardShown());
        if (c.button >= 0) clickCard(c.button);
        else pressKey(c.key);

        EXPECT_EQ(game.editorLeavePrompt, NoLeavePrompt);
        const std::string onDisk = harness::readTextFile(userMapPath("a.map"));
        switch (c.outcome) {
            case Saved:
                EXPECT_EQ(game.currentScene, UserMaps);
                EXPECT_EQ(game.editorMessage, "Zapisano");
                EXPECT_EQ(onDisk, mapFileText(edited()));
                EXPECT_EQ(edited().rows, edits.rows);
                EXPECT_EQ(edited().difficultyLevel, 2);
                break;
            case Dropped:
                EXPECT_EQ(game.currentScene, UserMaps);
                EXPECT_EQ(onDisk, original);
                harness::runFrames(1);
                EXPECT_EQ(mapLibrary.maps[0].rows, kSmallLevel) << "the browser reads the file again";
                break;
            case Stayed:
                EXPECT_EQ(game.currentScene, Editor);
                EXPECT_EQ(onDisk, original);
                EXPECT_EQ(edited().rows, edits.rows);
                EXPECT_EQ(edited().difficultyLevel, 2);
                // The editor takes input again, and asks again on the next try.
                paint(1, 3, 3);
                EXPECT_EQ(edited().rows[3][3], '#');
                clickCorner();
                EXPECT_EQ(game.editorLeavePrompt, LeavingForBrowser);
                break;
        }
        EXPECT_EQ(game.finishedButtons[CardSave].y == app->height / 2 + 64, c.outcome == Stayed)
            << "the result buttons go back to their own row once answered";
    }
}

// "Zapisz" is the save button's save with its checks: a level that fails one shows the message
// and stays; the template, which only "Zapisz jako nowa mapa" may store, is stored as new.
TEST_F(EditorLeave, ZapiszChecksAndStoresTheTemplateAsNew) {
    struct Case {
        const char* name;
        int orderKey;
        std::vector<std::string> rows;
        const char* message;
        bool leaves;
    };
    const Case cases[] = {
        {"no start", 1, {"#####", "#   #", "# B #", "#  T#", "#####"}, "Nie znaleziono miejsca startu!", false},
        {"more targets than boxes", 1, {"#####", "#P T#", "# B #", "#  T#", "#####"},
         "Liczba pozycji docelowych przewyzsza liczbe skrzyn!", false},
        {"the template, fails", 0, {"#####", "#PP #", "# B #", "#  T#", "#####"},
         "Znaleziono wiecej niz jedno miejsce startu!", false},
        {"the template, sound", 0, {"#####", "#PW #", "# B #", "#  T#", "#####"}, "Zapisano", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = "level" + std::to_string(n++) + ".map";
        const std::string original = mapText(kSmallLevel, c.orderKey);
        openEditor(file, original);
        edited().rows = c.rows;
        clickCorner();
        ASSERT_TRUE(cardShown());
        clickCard(CardSave);
        EXPECT_EQ(game.editorMessage, c.message);
        EXPECT_EQ(game.currentScene, c.leaves ? UserMaps : Editor);
        EXPECT_EQ(game.editorLeavePrompt, NoLeavePrompt);
        EXPECT_EQ(harness::readTextFile(userMapPath(file)), original) << "the level's own file is kept";
        if (c.leaves) {
            const std::string stem = file.substr(0, file.size() - 4);
            EXPECT_TRUE(std::regex_match(lastPathComponent(edited().filePath), std::regex(stem + "copy[0-9]+\\.map")))
                << edited().filePath;
            EXPECT_EQ(harness::readTextFile(edited().filePath), mapFileText(edited()));
        } else {
            EXPECT_EQ(edited().rows, c.rows) << "the edits stay to be mended";
        }
    }
}

// While the card is shown the editor under it is drawn but takes no input: no painting, no
// button, no key of its own.
TEST_F(EditorLeave, UnderTheCardTheEditorTakesNoInput) {
    openEditor("a.map", mapText(kSmallLevel));
    paint(1, 2, 1);
    const std::vector<std::string> rows = edited().rows;
    clickCorner();
    ASSERT_TRUE(cardShown());
    const int tile = game.editorTileIndex;

    const SDL_Point cell = cellCentre(3, 3);   // a level cell, under the card
    harness::setMouse(cell.x, cell.y, true);
    harness::runFrames(2);
    harness::setMouse(0, app->height - 1);
    harness::runFrames(1);
    click(game.editorTileButtons[4]);
    click(game.editorActionButtons[WiderButton]);
    harness::pressKey(SDLK_c);   // the solvability check
    harness::runFrames(1);

    EXPECT_EQ(edited().rows, rows);
    EXPECT_EQ(edited().width, 5);
    EXPECT_EQ(game.editorTileIndex, tile);
    EXPECT_FALSE(game.levelCheck.running);
    EXPECT_EQ(game.editorLeavePrompt, LeavingForBrowser);
    EXPECT_TRUE(cardShown());
}

// Closing the window: with unsaved edits the window stays open with the card, whose answers
// "Zapisz" and "Nie zapisuj" then end the game and "Anuluj" keeps it; a second close while the
// card is shown ends it without saving. Without edits, or outside the editor, nothing is asked.
TEST_F(EditorLeave, ClosingTheWindowWithEditsAsksFirst) {
    enum Then { AnswerSave, AnswerDiscard, AnswerCancel, CloseAgain };
    struct Case {
        const char* name;
        Then then;
        bool ends;
        bool saved;
    };
    const Case cases[] = {
        {"Zapisz", AnswerSave, true, true},
        {"Nie zapisuj", AnswerDiscard, true, false},
        {"Anuluj", AnswerCancel, false, false},
        {"closed again", CloseAgain, true, false},
    };
    const std::string original = mapText(kSmallLevel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->running = true;
        openEditor("a.map", original);
        paint(1, 2, 1);
        ASSERT_TRUE(editorAsksBeforeClosing()) << "the window stays open";
        EXPECT_EQ(game.editorLeavePrompt, ClosingWindow);
        harness::runFrames(1);
        ASSERT_TRUE(cardShown());
        bool closes = false;
        switch (c.then) {
            case AnswerSave: clickCard(CardSave); break;
            case AnswerDiscard: clickCard(CardDiscard); break;
            case AnswerCancel: clickCard(CardCancel); break;
            case CloseAgain: closes = !editorAsksBeforeClosing(); break;
        }
        EXPECT_EQ(!app->running || closes, c.ends);
        EXPECT_EQ(game.currentScene, Editor) << "the window closes from the editor, not the browser";
        const std::string onDisk = harness::readTextFile(userMapPath("a.map"));
        if (c.saved) EXPECT_EQ(onDisk, mapFileText(edited()));
        else EXPECT_EQ(onDisk, original);
    }
    app->running = true;

    // Through the window's own close request, handled between frames.
    openEditor("a.map", original);
    paint(1, 2, 1);
    harness::requestClose();
    harness::runFrames(1);
    EXPECT_TRUE(app->running) << "the window stays open with the card";
    EXPECT_EQ(game.editorLeavePrompt, ClosingWindow);
    harness::runFrames(1);
    EXPECT_TRUE(cardShown());
    harness::requestClose();
    harness::runFrames(1);
    EXPECT_FALSE(app->running) << "a second close ends without saving";
    EXPECT_EQ(harness::readTextFile(userMapPath("a.map")), original);
    app->running = true;

    // Nothing to lose: no edits, or edits already saved.
    openEditor("a.map", original);
    EXPECT_FALSE(editorAsksBeforeClosing());
    paint(1, 2, 1);
    clickAction(SaveButton);
    EXPECT_FALSE(editorAsksBeforeClosing());
    EXPECT_EQ(game.editorLeavePrompt, NoLeavePrompt);

    // Not in the editor: the browser on the way in (before the editor set itself up) and out.
    paint(4, 3, 3);
    clickCorner();
    ASSERT_EQ(game.editorLeavePrompt, LeavingForBrowser);
    clickCard(CardDiscard);
    ASSERT_EQ(game.currentScene, UserMaps);
    EXPECT_FALSE(editorAsksBeforeClosing());
    game.currentScene = Editor;   // chosen in the browser; the editor's first frame not run yet
    mapLibrary.maps[static_cast<size_t>(mapLibrary.currentIndex)].rows[1][1] = ' ';
    EXPECT_FALSE(editorAsksBeforeClosing());
}

}  // namespace
