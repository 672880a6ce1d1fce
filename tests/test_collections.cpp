// Level collections in the game: the collections screen and its level grid with paging, a
// collection's level played and won with "Dalej" to the next one, the stored game of each
// collection, import by paste and by a dropped file, Ctrl+C, the files that cannot be
// collections, and a solved level's best shown on the grid and replayed from it.
#include "app/game_state.h"
#include "game/collection_play.h"
#include "maps/collections.h"
#include "maps/level_key.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "maps/records.h"
#include "game/replay.h"
#include "maps/save_list.h"
#include "tests/harness.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A one-push level: the player, a box to the right, its goal beyond; `wide` adds floor so that
// levels differ.
std::string pushRight(int wide, const std::string& title) {
    const std::string floor(static_cast<size_t>(wide), ' ');
    const std::string wall(static_cast<size_t>(wide) + 5, '#');
    return wall + "\n#@$." + floor + "#\n" + wall + "\nTitle: " + title + "\n\n";
}

// A collection of `count` one-push levels, each different, titled "Poziom 1", ...
std::string collectionText(const std::string& name, int count, int first = 0) {
    std::string text = "Collection: " + name + "\nAuthor: Ktoś\n\n";
    for (int i = 0; i < count; ++i) text += pushRight(first + i, "Poziom " + std::to_string(i + 1));
    return text;
}

class CollectionScreen : public ::testing::Test {
protected:
    void SetUp() override {
        harness::enterTempWorkDir();
        fs::create_directories("Collections");
        fs::create_directories("UserCollections");
        app = &harness::start();
    }
    AppContext* app = nullptr;

    void enterScreen() {
        game.currentScene = Collections;
        game.framesInScene = 0;
        game.collectionGridOpen = false;
        harness::runFrames(2);
    }
    void press(SDL_Keycode key, uint16_t mod = KMOD_NONE) {
        harness::pressKey(key, mod);
        harness::runFrames(1);
    }
    // One step to the right and the frames for it to end.
    void stepRight() {
        harness::holdKey(SDL_SCANCODE_RIGHT);
        harness::runFrames(2);
        harness::releaseAllKeys();
        harness::runFrames(40);
    }
    // The step that pushes the box home, then frames for the card to open.
    void pushAndWin() {
        stepRight();
        harness::runFrames(40);
    }
    // Starts a level of the shelf's collection `index` and takes a step to the right.
    void playAndStep(int32_t index, int32_t level) {
        playCollectionLevel(index, level, false);
        harness::runFrames(2);
        stepRight();
    }
    const Collection& shown() { return collectionShelf.entries.at(static_cast<size_t>(collectionShelf.selected)); }
};

TEST_F(CollectionScreen, ListsShippedFirstThenImportedByName) {
    harness::writeTextFile("Collections/b.txt", collectionText("Beta", 2));
    harness::writeTextFile("Collections/a.txt", collectionText("Gamma", 1, 5));
    harness::writeTextFile("UserCollections/z.txt", collectionText("Alfa", 3, 9));
    harness::writeTextFile("UserCollections/.hidden.txt", collectionText("Ukryta", 1));
    enterScreen();
    ASSERT_EQ(collectionShelf.entries.size(), 3u);
    EXPECT_EQ(collectionShelf.entries[0].name, "Beta");
    EXPECT_EQ(collectionShelf.entries[1].name, "Gamma");
    EXPECT_EQ(collectionShelf.entries[2].name, "Alfa");
    EXPECT_TRUE(collectionShelf.entries[0].shipped);
    EXPECT_FALSE(collectionShelf.entries[2].shipped);
    EXPECT_EQ(collectionShelf.entries[2].levels.size(), 3u);
    EXPECT_EQ(collectionShelf.entries[2].author, "Ktoś");

    // A file copied in by hand appears on the next visit; a file removed goes.
    harness::writeTextFile("UserCollections/new.txt", collectionText("Nowa", 1, 20));
    fs::remove("Collections/a.txt");
    game.currentScene = MainMenu;
    harness::runFrames(2);
    enterScreen();
    ASSERT_EQ(collectionShelf.entries.size(), 3u);
    EXPECT_EQ(collectionShelf.entries[1].name, "Alfa");
    EXPECT_EQ(collectionShelf.entries[2].name, "Nowa");
}

TEST_F(CollectionScreen, ArrowsPagesAndEnterMoveThroughTheGrid) {
    harness::writeTextFile("Collections/big.txt", collectionText("Duża", 40));
    harness::writeTextFile("Collections/small.txt", collectionText("Mała", 2, 50));
    enterScreen();
    press(SDLK_DOWN);
    EXPECT_EQ(collectionShelf.selected, 1);
    press(SDLK_UP);
    press(SDLK_UP);
    EXPECT_EQ(collectionShelf.selected, 0) << "the selection stays on the list";
    press(SDLK_RETURN);
    ASSERT_TRUE(game.collectionGridOpen);
    EXPECT_EQ(shown().name, "Duża");
    EXPECT_EQ(game.collectionLevel, 0) << "the first unsolved level";

    press(SDLK_RIGHT);
    EXPECT_EQ(game.collectionLevel, 1);
    press(SDLK_DOWN);
    EXPECT_EQ(game.collectionLevel, 6) << "five to a row";
    press(SDLK_PAGEDOWN);
    EXPECT_EQ(game.collectionLevel, 21) << "fifteen to a page";
    press(SDLK_PAGEDOWN);
    press(SDLK_PAGEDOWN);
    EXPECT_EQ(game.collectionLevel, 39) << "the last level at most";
    press(SDLK_PAGEUP);
    EXPECT_EQ(game.collectionLevel, 24);
    harness::saveScreenshot("collections_grid_page.png");

    // Esc: back to the list; Esc again: the main menu.
    press(SDLK_ESCAPE);
    EXPECT_FALSE(game.collectionGridOpen);
    EXPECT_EQ(game.currentScene, Collections);
    press(SDLK_ESCAPE);
    harness::runFrames(1);
    EXPECT_EQ(game.currentScene, MainMenu);
}

TEST_F(CollectionScreen, ClickOnALevelPlaysItAndTheWonCardGoesOn) {
    harness::writeTextFile("Collections/c.txt", collectionText("Trzy", 3));
    enterScreen();
    press(SDLK_RETURN);
    ASSERT_TRUE(game.collectionGridOpen);
    // The second cell of the first row: cells are 232 wide from the centre's left.
    const int cellX = 640 - 5 * 232 / 2 + 232 + 100;
    harness::clickAt(cellX, 112 + 60);
    harness::runFrames(2);
    ASSERT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.gameMode, CollectionGame);
    EXPECT_EQ(mapLibrary.currentIndex, 1);
    ASSERT_NE(game.activeMap, nullptr);
    EXPECT_EQ(game.activeMap->name, "Poziom 2");

    pushAndWin();
    ASSERT_TRUE(game.activeMap->finished);
    harness::saveScreenshot("collections_won.png");
    press(SDLK_RETURN);   // "Dalej"
    harness::runFrames(2);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(mapLibrary.currentIndex, 2) << "the next unsolved level";
    EXPECT_FALSE(game.activeMap->finished);

    // The corner button leaves to the grid of the same collection, at the level played.
    press(SDLK_ESCAPE);
    harness::runFrames(30);
    harness::clickAt(game.finishedButtons[1].x, game.finishedButtons[1].y);
    harness::runFrames(3);
    EXPECT_EQ(game.currentScene, Collections);
    EXPECT_TRUE(game.collectionGridOpen);
    EXPECT_EQ(game.collectionLevel, 2);
}

TEST_F(CollectionScreen, EachCollectionKeepsItsOwnStoredGame) {
    // Level 23 of A pushes nothing on its first step; B's file has the same name.
    harness::writeTextFile("Collections/a.txt", collectionText("A", 22) + "######\n#@ $.#\n######\nTitle: Krok\n");
    harness::writeTextFile("UserCollections/a.txt", collectionText("B", 3, 30));
    enterScreen();
    ASSERT_EQ(collectionShelf.entries.size(), 2u);
    playAndStep(0, 22);
    ASSERT_EQ(game.activeMap->playerX, 2);
    ASSERT_FALSE(game.activeMap->finished);
    harness::clickAt(game.cornerButton.x, game.cornerButton.y);
    harness::runFrames(3);
    ASSERT_EQ(game.currentScene, Collections);
    EXPECT_TRUE(game.collectionGridOpen) << "back to the collection's grid";
    // The shelf is read again on each visit: its records are looked up afresh.
    const auto a = [] { return collectionShelf.entries.at(0); };
    EXPECT_TRUE(isRegularFile(collectionSavePath(a())));
    EXPECT_EQ(storedCollectionLevel(a()), 22) << "a level past the campaign's twenty";
    EXPECT_EQ(storedCollectionLevel(collectionShelf.entries[1]), -1) << "B has none";
    // The continue screen and the numbering of campaigns never see it.
    loadSaveList();
    EXPECT_EQ(saveList.count, 0);

    // Enter on another level starts it afresh; on the stored level it resumes the position.
    game.collectionLevel = 21;
    press(SDLK_RETURN);
    harness::runFrames(2);
    ASSERT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.activeMap->moveCount, 0);
    harness::clickAt(game.cornerButton.x, game.cornerButton.y);
    harness::runFrames(3);
    ASSERT_EQ(game.currentScene, Collections);
    EXPECT_EQ(storedCollectionLevel(a()), 22) << "leaving without a step keeps the stored game";
    game.collectionLevel = 22;
    press(SDLK_RETURN);
    harness::runFrames(2);
    ASSERT_EQ(game.currentScene, Game);
    EXPECT_EQ(mapLibrary.currentIndex, 22);
    EXPECT_EQ(game.activeMap->playerX, 2);
    EXPECT_EQ(game.activeMap->moveCount, 1);
}

TEST_F(CollectionScreen, PasteImportsAndTheSameTextAgainAddsNothing) {
    enterScreen();
    const std::string text = collectionText("Wklejona", 2) + "#####\n#   #\n#####\nTitle: Pusta\n";
    ASSERT_EQ(SDL_SetClipboardText(text.c_str()), 0);
    press(SDLK_v, KMOD_CTRL);
    ASSERT_EQ(collectionShelf.entries.size(), 1u);
    EXPECT_EQ(shown().name, "Wklejona");
    EXPECT_EQ(shown().levels.size(), 2u);
    EXPECT_TRUE(isRegularFile("UserCollections/Wklejona.txt"));
    EXPECT_EQ(harness::readTextFile("UserCollections/Wklejona.txt"), text) << "kept as read";
    EXPECT_EQ(game.screenMessage, "Dodano kolekcję „Wklejona”: 2 poziomy, pominięto 1 poziom (poziom 3 „Pusta”: brak gracza).");

    // With CR LF line ends the same levels come again: nothing is added.
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_EQ(SDL_SetClipboardText(crlf.c_str()), 0);
    press(SDLK_v, KMOD_CTRL);
    EXPECT_EQ(collectionShelf.entries.size(), 1u);
    EXPECT_EQ(game.screenMessage, "Kolekcja „Wklejona” już jest: nie dodano nic nowego.");

    // Another text is another collection, selected.
    ASSERT_EQ(SDL_SetClipboardText(collectionText("Wklejona", 5, 7).c_str()), 0);
    press(SDLK_v, KMOD_CTRL);
    ASSERT_EQ(collectionShelf.entries.size(), 2u);
    EXPECT_EQ(shown().path, "UserCollections/Wklejona 2.txt");
    EXPECT_EQ(game.screenMessage, "Dodano kolekcję „Wklejona”: 5 poziomów.");
}

TEST_F(CollectionScreen, DroppedFileIsImportedFromAMenuAndInALevel) {
    harness::writeTextFile("drop.txt", collectionText("Upuszczona", 3));
    game.currentScene = MainMenu;
    game.framesInScene = 0;
    harness::runFrames(2);
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.file = SDL_strdup((fs::current_path() / "drop.txt").c_str());
    harness::pushEvent(drop);
    harness::runFrames(3);
    EXPECT_EQ(game.currentScene, Collections);
    EXPECT_EQ(shown().name, "Upuszczona");
    EXPECT_EQ(game.screenMessage, "Dodano kolekcję „Upuszczona”: 3 poziomy.");

    // In a level: imported with a message, the level stays.
    playCollectionLevel(collectionShelf.selected, 0, false);
    harness::runFrames(2);
    harness::writeTextFile("binary.dat", std::string("\x7f" "ELF\0\0\0#####", 12));
    drop.drop.file = SDL_strdup((fs::current_path() / "binary.dat").c_str());
    harness::pushEvent(drop);
    harness::runFrames(2);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.screenMessage, "To nie jest plik tekstowy z poziomami.");
}

TEST_F(CollectionScreen, CtrlCCopiesTheLevelAtItsStart) {
    harness::writeTextFile("Collections/c.txt", collectionText("C", 2) +
                                                    "#######\n#@ $~.#\n# =  $#\n#######\nTitle: Woda\n");
    enterScreen();
    playAndStep(0, 2);
    ASSERT_EQ(game.activeMap->playerX, 2);
    press(SDLK_c, KMOD_CTRL);
    char* copied = SDL_GetClipboardText();
    const std::string text = copied;
    SDL_free(copied);
    EXPECT_EQ(text, "#######\n#@ $~.#\n# =  $#\n#######\nTitle: Woda\n");
    const ClassicFile file = readClassicText(text);
    ASSERT_EQ(file.levels.size(), 1u);
    GameMap back;
    ASSERT_EQ(classicLevelProblem(file.levels[0], back), ClassicProblem::None);
    EXPECT_EQ(levelKey(back), shown().keys[2]);
    EXPECT_EQ(back.name, "Woda");
}

TEST_F(CollectionScreen, FilesThatAreNoCollectionsSayWhyAndTouchNothing) {
    harness::writeTextFile("UserCollections/notes.txt", "Zakupy: mleko, chleb\n");
    {
        // Past the size cap, made without writing it: refused from its size.
        std::ofstream big("UserCollections/big.txt");
        big << "#####\n#@$.#\n#####\n";
    }
    fs::resize_file("UserCollections/big.txt", kMaxCollectionBytes + 1);
    harness::writeTextFile("UserCollections/ok.txt", collectionText("Dobra", 1));
    enterScreen();
    ASSERT_EQ(collectionShelf.entries.size(), 3u);
    for (const Collection& collection : collectionShelf.entries) {
        const std::string expected = collection.fileName == "notes.txt" ? "Nie znaleziono poziomów w pliku."
                                     : collection.fileName == "big.txt" ? "Plik jest za duży (ponad 32 MiB)."
                                                                        : "";
        EXPECT_EQ(collection.problem, expected) << collection.fileName;
    }
    // Choosing a file that is no collection says why and stays on the list.
    collectionShelf.selected = findCollection("UserCollections/notes.txt");
    press(SDLK_RETURN);
    EXPECT_FALSE(game.collectionGridOpen);
    EXPECT_EQ(game.screenMessage, "Nie znaleziono poziomów w pliku.");

    // A collection deleted while its grid is open: the next visit drops it, nothing crashes.
    collectionShelf.selected = findCollection("UserCollections/ok.txt");
    press(SDLK_RETURN);
    ASSERT_TRUE(game.collectionGridOpen);
    fs::remove("UserCollections/ok.txt");
    harness::runFrames(2);
    press(SDLK_RETURN);   // plays the level still held in memory
    harness::runFrames(2);
    press(SDLK_ESCAPE);
    harness::runFrames(30);
    harness::clickAt(game.finishedButtons[1].x, game.finishedButtons[1].y);
    harness::runFrames(3);
    EXPECT_EQ(game.currentScene, Collections);
    EXPECT_EQ(findCollection("UserCollections/ok.txt"), -1);
    EXPECT_EQ(collectionShelf.entries.size(), 2u);
    EXPECT_TRUE(isRegularFile("UserCollections/notes.txt")) << "no other file touched";
    EXPECT_EQ(fs::file_size("UserCollections/big.txt"), kMaxCollectionBytes + 1);
}

}  // namespace

// Counts the pixels of one colour in a box of the window.
int pixelsOf(SDL_Color colour, const SDL_Rect& box) {
    int count = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const SDL_Color seen = harness::pixelAt(x, y);
            count += seen.r == colour.r && seen.g == colour.g && seen.b == colour.b;
        }
    }
    return count;
}

TEST_F(CollectionScreen, SolvedLevelsShowTheirBestAndReplayItFromTheGrid) {
    harness::writeTextFile("Collections/c.txt", collectionText("Trzy", 3));
    enterScreen();
    playAndStep(0, 0);
    harness::runFrames(40);
    ASSERT_TRUE(game.activeMap->finished);
    const std::string key = levelKey(collectionShelf.entries.at(0).levels.at(0));
    ASSERT_TRUE(isSolved(recordsStore, key));
    EXPECT_EQ(bestMovesOf(recordsStore, key), 1);
    EXPECT_EQ(bestPushesOf(recordsStore, key), 1);

    // Back to the grid: the won level carries its least moves and pushes in the solved colour
    // at its top left; the next, unsolved level carries nothing there.
    harness::clickAt(game.finishedButtons[1].x, game.finishedButtons[1].y);
    harness::runFrames(3);
    ASSERT_EQ(game.currentScene, Collections);
    ASSERT_TRUE(game.collectionGridOpen);
    harness::saveScreenshot("collections_grid_solved.png");
    const SDL_Color solved = {80, 200, 110, 255};
    const int left = 640 - 5 * 232 / 2;
    EXPECT_GT(pixelsOf(solved, {left + 8, 112 + 4, 60, 20}), 10) << "the best of the solved level";
    EXPECT_EQ(pixelsOf(solved, {left + 232 + 8, 112 + 4, 60, 20}), 0) << "nothing on an unsolved level";

    // P on an unsolved level says so and stays on the grid.
    game.collectionLevel = 1;
    press(SDLK_p);
    harness::runFrames(2);
    EXPECT_EQ(game.currentScene, Collections);

    // P on the solved one enters it afresh and replays its best solution; the replay's end
    // leaves the level at its start, its record untouched.
    game.collectionLevel = 0;
    press(SDLK_p);
    harness::runFrames(2);
    ASSERT_EQ(game.currentScene, Game);
    EXPECT_EQ(mapLibrary.currentIndex, 0);
    ASSERT_TRUE(game.replay.active);
    EXPECT_EQ(game.replay.steps, "R");
    for (int i = 0; i < 200 && replayPlayed() < 1; ++i) harness::runFrames(1);
    EXPECT_EQ(replayPlayed(), 1u);
    press(SDLK_ESCAPE);
    harness::runFrames(2);
    EXPECT_FALSE(game.replay.active);
    EXPECT_FALSE(game.activeMap->finished);
    EXPECT_EQ(findRecord(recordsStore, key)->wins, 1);

    // Shift+P replays the best by pushes the same way.
    press(SDLK_ESCAPE);
    harness::runFrames(30);
    harness::clickAt(game.finishedButtons[1].x, game.finishedButtons[1].y);
    harness::runFrames(3);
    ASSERT_EQ(game.currentScene, Collections);
    game.collectionLevel = 0;
    press(SDLK_p, KMOD_SHIFT);
    harness::runFrames(2);
    ASSERT_EQ(game.currentScene, Game);
    EXPECT_TRUE(game.replay.active);
}

TEST_F(CollectionScreen, EnterOnTheWonCardPressesTheFocusedButtonOnly) {
    harness::writeTextFile("Collections/c.txt", collectionText("Trzy", 3));
    enterScreen();
    playAndStep(0, 0);
    harness::runFrames(40);
    ASSERT_TRUE(game.activeMap->finished);
    // The card opens on "Dalej"; Left twice takes the focus to "Od nowa".
    press(SDLK_LEFT);
    press(SDLK_LEFT);
    ASSERT_EQ(app->focus.button, &game.finishedButtons[0]);
    press(SDLK_RETURN);
    harness::runFrames(2);
    EXPECT_EQ(mapLibrary.currentIndex, 0) << "the level restarted, and Enter did not also go on";
    EXPECT_FALSE(game.activeMap->finished);
    // Won again, Enter goes on from "Dalej".
    stepRight();
    harness::runFrames(40);
    ASSERT_TRUE(game.activeMap->finished);
    press(SDLK_RETURN);
    harness::runFrames(2);
    EXPECT_EQ(mapLibrary.currentIndex, 1);
}
