// Records in the game: every mode's win enters the store under the level's key, with the path
// walked (undone steps left out, a resumed game's path kept beside its save); the won card's
// record line; replays from the card and from the clipboard, forward, back and paused; a damaged
// store set aside at start.
#include "tests/test_game_support.h"

#include "game/replay.h"
#include "game/solution.h"
#include "maps/level_key.h"
#include "maps/map_file.h"
#include "maps/paths.h"
#include "maps/records.h"

#include <filesystem>

using namespace gametest;

namespace {

// The player walks down and up before the push, or pushes at once.
const std::vector<std::string> kLevel = kOnePushWithRoom;

// Starts the records afresh, on disk and in the game.
void forgetRecords() {
    std::filesystem::remove(gameDirectories.records);
    recordsStore = RecordsStore{};
}

RecordsStore storeOnDisk() {
    RecordsStore store;
    EXPECT_EQ(loadRecords(store, gameDirectories.records), "");
    return store;
}

const LevelRecord* onlyRecord(const RecordsStore& store) {
    EXPECT_EQ(store.levels.size(), 1u);
    return store.levels.empty() ? nullptr : &store.levels[0];
}

void winWith(const std::vector<SDL_Scancode>& keys) {
    for (const SDL_Scancode key : keys) stepWith(key);
    harness::runFrames(5);
    ASSERT_TRUE(activeMap().finished);
}

void startUserMap(const std::string& file = "UserMaps/a.map", const std::string& name = "Zakręt") {
    writeLevel(file, {.name = name, .orderKey = 0, .rows = kLevel});
    loadMapLibrary("UserMaps");
    enterGame(UserMap, 0);
    harness::runFrames(1);
}

class Records : public GameTest {};

TEST_F(Records, EveryModeRecordsItsWinUnderTheLevelsKey) {
    struct Case {
        const char* what;
        int32_t mode;
        const char* directory;
    };
    const Case cases[] = {
        {"campaign", Campaign, "Maps"},
        {"training", 1, "Maps"},
        {"user map", UserMap, "UserMaps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Away from the last case's card before its level is read again.
        game.currentScene = MainMenu;
        harness::runFrames(2);
        forgetRecords();
        std::filesystem::remove_all(c.directory);
        writeLevel(std::string(c.directory) + "/a.map", {.name = "Zakręt", .orderKey = 0, .rows = kLevel});
        loadMapLibrary(c.directory);
        harness::runFrames(3);
        enterGame(c.mode, 0);
        harness::runFrames(1);
        if (c.mode != UserMap) runTitleCard();
        winWith({SDL_SCANCODE_S, SDL_SCANCODE_W, SDL_SCANCODE_D});

        const RecordsStore store = storeOnDisk();
        const LevelRecord* record = onlyRecord(store);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->key, levelKey(activeMap()));
        EXPECT_EQ(record->title, "Zakręt");
        EXPECT_EQ(record->wins, 1);
        EXPECT_EQ(record->bestByMoves.solution, "duR");
        EXPECT_EQ(record->bestByMoves.moves, 3);
        EXPECT_EQ(record->bestByMoves.pushes, 1);
        EXPECT_EQ(record->firstSolved, todayDate());
        EXPECT_GT(record->bestTimeMs, 0);
        EXPECT_EQ(expectStoredSolutionsWin({activeMap()}), 2);
        // The card's time and the stored one agree to the millisecond's rounding.
        EXPECT_NEAR(static_cast<double>(record->bestTimeMs),
                    (c.mode == Campaign ? 60 * 60 - game.clockFrames : game.clockFrames) * 1000.0 / 60, 1.0);
        harness::runFrames(30);
        EXPECT_EQ(storeOnDisk().levels[0].wins, 1) << "one win, one entry, however long the card shows";
    }
}

TEST_F(Records, TheSameBoardUnderAnotherNameAndFileSharesItsRecord) {
    startUserMap();
    winWith({SDL_SCANCODE_S, SDL_SCANCODE_W, SDL_SCANCODE_D});
    const std::string key = levelKey(activeMap());

    // A copy renamed and moved: the same record, one more win, its new title.
    std::filesystem::remove("UserMaps/a.map");
    writeLevel("UserMaps/inna.map", {.name = "Inna nazwa", .orderKey = 0, .rows = {"         ", " ####### ", " #PBT  # ", " #     # ", " ####### "}});
    loadMapLibrary("UserMaps");
    enterGame(UserMap, 0);
    harness::runFrames(1);
    EXPECT_EQ(levelKey(activeMap()), key);
    winWith({SDL_SCANCODE_D});
    RecordsStore store = storeOnDisk();
    ASSERT_NE(onlyRecord(store), nullptr);
    EXPECT_EQ(store.levels[0].wins, 2);
    EXPECT_EQ(store.levels[0].title, "Inna nazwa");
    EXPECT_EQ(store.levels[0].bestByMoves.solution, "R");

    // One square changed: a level of its own.
    writeLevel("UserMaps/inna.map", {.name = "Inna nazwa", .orderKey = 0, .rows = {"#######", "#PBT  #", "#    ##", "#######"}});
    loadMapLibrary("UserMaps");
    enterGame(UserMap, 0);
    harness::runFrames(1);
    EXPECT_NE(levelKey(activeMap()), key);
    winWith({SDL_SCANCODE_D});
    store = storeOnDisk();
    EXPECT_EQ(store.levels.size(), 2u);
    EXPECT_EQ(findRecord(store, key)->wins, 2);
    EXPECT_EQ(expectStoredSolutionsWin({activeMap()}), 2);
}

TEST_F(Records, UndoneStepsAreNotPartOfTheSolution) {
    startUserMap();
    stepWith(SDL_SCANCODE_S);
    stepWith(SDL_SCANCODE_D);           // walks right along the lower row
    harness::pressKey(SDLK_z);          // and back
    harness::runFrames(1);
    harness::pressKey(SDLK_z);          // and up again
    harness::runFrames(1);
    stepWith(SDL_SCANCODE_S);
    harness::pressKey(SDLK_z);
    harness::runFrames(1);
    harness::pressKey(SDLK_y);          // redone: played again, so part of the path
    harness::runFrames(1);
    waitForStepEnd();
    stepWith(SDL_SCANCODE_W);
    winWith({SDL_SCANCODE_D});
    const RecordsStore store = storeOnDisk();
    ASSERT_NE(onlyRecord(store), nullptr);
    EXPECT_EQ(store.levels[0].bestByMoves.solution, "duR");
    EXPECT_EQ(store.levels[0].bestByMoves.moves, activeMap().moveCount);
}

TEST_F(Records, AResumedGameKeepsItsPathBesideTheSave) {
    startUserMap();
    stepWith(SDL_SCANCODE_S);
    stepWith(SDL_SCANCODE_W);
    harness::runFrames(5);
    click(kBackButton);        // the save prompt
    harness::runFrames(5);
    click(kPromptLeftButton);  // "Zapisz"
    ASSERT_TRUE(std::filesystem::exists("Saves/ZZ-EDITOR-.sav"));
    const std::string sav = harness::readTextFile("Saves/ZZ-EDITOR-.sav");
    EXPECT_EQ(sav.find("path"), std::string::npos) << "the .sav keeps its own lines only";
    EXPECT_NE(harness::readTextFile("Saves/ZZ-EDITOR-.path").find("steps=du\n"), std::string::npos);

    // Resumed and won: the whole path is the solution.
    loadSaveList();
    enterGame(UserMap, 0, saveList.count - 1);
    harness::runFrames(1);
    EXPECT_EQ(activeMap().moveCount, 2);
    winWith({SDL_SCANCODE_D});
    EXPECT_EQ(storeOnDisk().levels[0].bestByMoves.solution, "duR");
    EXPECT_FALSE(std::filesystem::exists("Saves/ZZ-EDITOR-.path")) << "taken with its save";

    // A save whose path went missing: the win counts, by its moves only.
    forgetRecords();
    SaveFile lost;
    lost.name = kEditorSaveName;
    lost.playerX = 1;
    lost.playerY = 1;
    lost.timeLeft = 100;
    lost.moveCount = 2;
    lost.boxX = {2};
    lost.boxY = {1};
    lost.boxSunk = {0};
    writeSave(lost);
    loadSaveList();
    enterGame(UserMap, 0, saveList.count - 1);
    harness::runFrames(1);
    winWith({SDL_SCANCODE_D});
    const RecordsStore store = storeOnDisk();
    ASSERT_NE(onlyRecord(store), nullptr);
    EXPECT_EQ(store.levels[0].bestByMoves.moves, 3);
    EXPECT_EQ(store.levels[0].bestByMoves.pushes, -1);
    EXPECT_EQ(store.levels[0].bestByMoves.solution, "");
}

TEST_F(Records, ACampaignWinAfterResumingRecordsTheWholePath) {
    writeLevel("Maps/a.map", {.name = "Zakręt", .orderKey = 0, .rows = kLevel});
    writeLevel("Maps/b.map", {.name = "Drugi", .orderKey = 1, .rows = kLevel});
    loadMapLibrary("Maps");
    enterGame(Campaign, 0);
    harness::runFrames(1);
    runTitleCard();
    stepWith(SDL_SCANCODE_S);
    harness::runFrames(5);
    click(kBackButton);
    ASSERT_EQ(game.currentScene, MainMenu);
    EXPECT_NE(harness::readTextFile("Saves/Zapis 1.path").find("steps=d\n"), std::string::npos);

    loadSaveList();
    enterGame(Campaign, 0, 0);
    harness::runFrames(1);
    runTitleCard();
    winWith({SDL_SCANCODE_W, SDL_SCANCODE_D});
    EXPECT_EQ(storeOnDisk().levels[0].bestByMoves.solution, "duR");
    // The won level is saved to start afresh at the next one: no path goes with it.
    EXPECT_FALSE(std::filesystem::exists("Saves/Zapis 1.path"));
}

TEST_F(Records, AWinOnTheFrameTheWindowClosesIsRecorded) {
    startUserMap();
    stepWith(SDL_SCANCODE_S);
    stepWith(SDL_SCANCODE_W);
    tapKey(SDL_SCANCODE_D);
    // Frames up to the one before the box comes to rest, then the close on the winning frame.
    for (int i = 0; i < 100 && !activeMap().finished; ++i) {
        GameMap next = activeMap();
        if (next.boxStep[0] + stepSpeedOf(next.difficultyLevel) > 32) break;
        harness::runFrames(1);
    }
    ASSERT_FALSE(activeMap().finished);
    harness::requestClose();
    harness::runFrames(1);
    ASSERT_TRUE(activeMap().finished);
    EXPECT_EQ(storeOnDisk().levels.size(), 1u);
}

// The won card's records line and its second line, centred under the card.
constexpr int kRecordLineY = kCentreY + 250;
constexpr int kNewRecordY = kCentreY + 286;

std::string shotDirectory() {
    const char* target = std::getenv("VARKEL_SCREENSHOT_DIR");
    const std::string dir = target != nullptr ? target : "shots";
    std::filesystem::create_directories(dir);
    return dir;
}

TEST_F(Records, TheWonCardWeighsTheWinAgainstTheRecord) {
    startUserMap();
    winWith({SDL_SCANCODE_S, SDL_SCANCODE_W, SDL_SCANCODE_D});
    runTransition();
    harness::runFrames(1);
    // The first win: nothing to beat yet.
    EXPECT_TRUE(showsText(game.fontSmall, "Ruchy: 3   pchnięcia: 1", kCentreX, kRecordLineY, 2));
    EXPECT_FALSE(showsText(game.fontSmall, "Nowy rekord!", kCentreX, kNewRecordY, 2));
    // The card's own figures are where they were.
    EXPECT_TRUE(showsText(game.fontSmall, "3", kCentreX, kCentreY - 122 + 2 * 39, 2, false));

    // Fewer moves: a new record, weighed against the old one.
    click(kCardLeftButton);
    harness::runFrames(1);
    winWith({SDL_SCANCODE_D});
    runTransition();
    harness::runFrames(1);
    EXPECT_TRUE(showsText(game.fontSmall, "Ruchy: 1 (rekord: 3)   pchnięcia: 1 (rekord: 1)", kCentreX, kRecordLineY, 2));
    EXPECT_TRUE(showsText(game.fontSmall, "Nowy rekord!", kCentreX, kNewRecordY, 2));
    harness::saveScreenshot(shotDirectory() + "/won_card_new_record.png");

    // The detour again: no record.
    click(kCardLeftButton);
    harness::runFrames(1);
    winWith({SDL_SCANCODE_S, SDL_SCANCODE_W, SDL_SCANCODE_D});
    runTransition();
    harness::runFrames(1);
    EXPECT_TRUE(showsText(game.fontSmall, "Ruchy: 3 (rekord: 1)   pchnięcia: 1 (rekord: 1)", kCentreX, kRecordLineY, 2));
    EXPECT_FALSE(showsText(game.fontSmall, "Nowy rekord!", kCentreX, kNewRecordY, 2));
    const RecordsStore store = storeOnDisk();
    EXPECT_EQ(store.levels[0].wins, 3);
    EXPECT_EQ(store.levels[0].bestByMoves.solution, "R");
}

// Runs frames until the replay has played `steps` steps and stands still (or gives up).
void runReplayTo(std::size_t steps) {
    for (int i = 0; i < 2000 && (replayPlayed() < steps || activeMap().playerStep != 0); ++i) harness::runFrames(1);
    ASSERT_EQ(replayPlayed(), steps);
}

TEST_F(Records, AReplayRunsForwardBackAndPausedAndPutsTheCardBack) {
    startUserMap();
    winWith({SDL_SCANCODE_S, SDL_SCANCODE_W, SDL_SCANCODE_D});
    runTransition();
    harness::runFrames(1);
    const std::string storeBefore = harness::readTextFile(gameDirectories.records);
    const int clockBefore = game.clockFrames;

    harness::pressKey(SDLK_p);
    harness::runFrames(1);
    ASSERT_TRUE(game.replay.active);
    EXPECT_EQ(game.replay.steps, "duR");
    EXPECT_FALSE(activeMap().finished) << "from the level's start";

    // 1x: a step takes the level's step time; the player walks down first.
    runReplayTo(1);
    EXPECT_EQ(activeMap().playerY, 2);
    harness::pressKey(SDLK_SPACE);
    harness::runFrames(100);
    EXPECT_EQ(replayPlayed(), 1u) << "paused";
    harness::saveScreenshot(shotDirectory() + "/replay_paused.png");

    // Stepped on and back by hand, still paused.
    harness::pressKey(SDLK_RIGHT);
    harness::runFrames(1);
    EXPECT_EQ(replayPlayed(), 2u);
    EXPECT_EQ(activeMap().playerY, 1);
    harness::pressKey(SDLK_LEFT);
    harness::runFrames(1);
    EXPECT_EQ(replayPlayed(), 1u);
    EXPECT_EQ(activeMap().playerY, 2);
    harness::runFrames(100);
    EXPECT_EQ(replayPlayed(), 1u);

    // Resumed at 4x: the last two steps in about half the frames one step took at 1x.
    harness::pressKey(SDLK_4);
    harness::pressKey(SDLK_SPACE);
    harness::runFrames(1);
    int frames = 1;
    while (!activeMap().finished && frames < 200) {
        harness::runFrames(1);
        ++frames;
    }
    EXPECT_TRUE(activeMap().finished);
    EXPECT_LE(frames, 2 * 32 / 4 + 4);
    EXPECT_EQ(replayPlayed(), 3u);
    // Back over the winning push: the level is no longer won.
    harness::pressKey(SDLK_LEFT);
    harness::runFrames(1);
    EXPECT_FALSE(activeMap().finished);
    EXPECT_EQ(activeMap().boxX[0], 2);
    harness::pressKey(SDLK_RIGHT);
    harness::runFrames(40);
    EXPECT_TRUE(activeMap().finished);

    // Esc: the card as it was, and nothing written.
    harness::pressKey(SDLK_ESCAPE);
    harness::runFrames(2);
    EXPECT_FALSE(game.replay.active);
    EXPECT_TRUE(activeMap().finished);
    EXPECT_EQ(activeMap().moveCount, 3);
    EXPECT_EQ(game.clockFrames, clockBefore);
    EXPECT_TRUE(showsText(game.fontSmall, "Ruchy: 3   pchnięcia: 1", kCentreX, kRecordLineY, 2));
    EXPECT_EQ(harness::readTextFile(gameDirectories.records), storeBefore);
    EXPECT_FALSE(std::filesystem::exists("Saves/ZZ-EDITOR-.sav"));

    // The card's button plays it too.
    click({kCentreX + 380, kCentreY + 196});
    harness::runFrames(1);
    EXPECT_TRUE(game.replay.active);
    harness::pressKey(SDLK_ESCAPE);
    harness::runFrames(1);
    EXPECT_FALSE(game.replay.active);
}

TEST_F(Records, ShiftPReplaysTheBestByPushes) {
    writeLevel("UserMaps/a.map", {.name = "Zakręt", .orderKey = 0, .rows = kLevel});
    loadMapLibrary("UserMaps");
    const std::string key = levelKey(mapLibrary.maps[0]);
    // Two stored bests that differ (the store's own orderings are tested elsewhere).
    harness::writeTextFile(gameDirectories.records, "level=" + key + "\nwins=2\nmoves=1 1 R\npushes=5 1 duduR\n");
    ASSERT_EQ(loadRecords(recordsStore, gameDirectories.records), "");
    enterGame(UserMap, 0);
    harness::runFrames(1);
    // A win longer than both bests, so that they stay.
    winWith({SDL_SCANCODE_S, SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_W,
             SDL_SCANCODE_D});
    runTransition();
    harness::pressKey(SDLK_p, KMOD_LSHIFT);
    harness::runFrames(1);
    ASSERT_TRUE(game.replay.active);
    EXPECT_EQ(game.replay.steps, "duduR");
    harness::pressKey(SDLK_ESCAPE);
    harness::runFrames(1);
    harness::pressKey(SDLK_p);
    harness::runFrames(1);
    EXPECT_EQ(game.replay.steps, "R");
}

TEST_F(Records, APastedSolutionIsReplayedFromTheStart) {
    startUserMap();
    stepWith(SDL_SCANCODE_S);   // the attempt under way is covered, not lost
    SDL_SetClipboardText("2(du)R");
    harness::pressKey(SDLK_v, KMOD_LCTRL);
    harness::runFrames(1);
    ASSERT_TRUE(game.replay.active);
    EXPECT_EQ(game.replay.steps, "duduR");
    EXPECT_EQ(activeMap().playerY, 1) << "from the level's start";
    harness::pressKey(SDLK_4);
    runReplayTo(5);
    harness::runFrames(20);
    EXPECT_TRUE(activeMap().finished);
    EXPECT_TRUE(storeOnDisk().levels.empty()) << "a replay is no win";

    harness::pressKey(SDLK_ESCAPE);
    harness::runFrames(1);
    EXPECT_FALSE(activeMap().finished);
    EXPECT_EQ(activeMap().playerY, 2);
    EXPECT_EQ(activeMap().moveCount, 1);
    // Play goes on from there, and its win is recorded with its own path.
    winWith({SDL_SCANCODE_W, SDL_SCANCODE_D});
    EXPECT_EQ(storeOnDisk().levels[0].bestByMoves.solution, "duR");
}

TEST_F(Records, AnImpossibleSolutionStopsAtItsStepWithAMessage) {
    startUserMap();
    harness::runFrames(1);
    SDL_SetClipboardText("d2l r");   // the second step walks into the wall
    harness::pressKey(SDLK_v, KMOD_LCTRL);
    harness::runFrames(1);
    ASSERT_TRUE(game.replay.active);
    EXPECT_EQ(game.screenMessage, "Krok 2 rozwiązania jest niemożliwy: powtórka zatrzyma się przed nim.");
    harness::runFrames(200);
    EXPECT_EQ(replayPlayed(), 1u);
    EXPECT_TRUE(game.replay.paused);
    harness::pressKey(SDLK_RIGHT);
    harness::runFrames(40);
    EXPECT_EQ(replayPlayed(), 1u) << "stepping on by hand stops there too";
    harness::saveScreenshot(shotDirectory() + "/replay_impossible.png");
    harness::pressKey(SDLK_ESCAPE);
    harness::runFrames(1);

    // Text that is no solution at all: a message, and play goes on.
    SDL_SetClipboardText("abc");
    harness::pressKey(SDLK_v, KMOD_LCTRL);
    harness::runFrames(1);
    EXPECT_FALSE(game.replay.active);
    EXPECT_EQ(game.screenMessage, "Schowek nie zawiera rozwiązania (znak 1).");
}

TEST_F(Records, CtrlShiftCCopiesTheBestSolution) {
    startUserMap();
    harness::pressKey(SDLK_c, KMOD_LCTRL | KMOD_LSHIFT);
    harness::runFrames(1);
    EXPECT_EQ(game.screenMessage, "Ten poziom nie ma jeszcze zapisanego rozwiązania.");
    winWith({SDL_SCANCODE_S, SDL_SCANCODE_W, SDL_SCANCODE_D});
    runTransition();
    harness::pressKey(SDLK_c, KMOD_LCTRL | KMOD_LSHIFT);
    harness::runFrames(1);
    char* copied = SDL_GetClipboardText();
    EXPECT_STREQ(copied, "duR");
    SDL_free(copied);
    EXPECT_EQ(game.screenMessage, "Skopiowano rozwiązanie: 1 pchnięcie, 3 ruchy.");
}

// The store is read at start: a damaged one is set aside before the first frame.
class DamagedRecords : public ::testing::Test {
protected:
    void SetUp() override {
        harness::enterTempWorkDir();
        harness::writeTextFile("records.txt", "level=nie-klucz\nwins=1\n");
        harness::start();
        game.currentSaveName = "Zapis 1";
    }
};

TEST_F(DamagedRecords, ItIsSetAsideWithAMessageAndAFreshStoreBegins) {
    EXPECT_NE(game.screenMessage.find("Plik rekordów był uszkodzony (wiersz 1: zły klucz poziomu)"), std::string::npos)
        << game.screenMessage;
    EXPECT_FALSE(std::filesystem::exists("records.txt"));
    std::string aside;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().rfind("records.txt.damaged-", 0) == 0) aside = entry.path().string();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(harness::readTextFile(aside), "level=nie-klucz\nwins=1\n");
    EXPECT_TRUE(recordsStore.levels.empty());

    startUserMap();
    winWith({SDL_SCANCODE_D});
    EXPECT_EQ(storeOnDisk().levels.size(), 1u);
    EXPECT_EQ(harness::readTextFile(aside), "level=nie-klucz\nwins=1\n") << "the old store is kept";
}

TEST_F(Records, UserMapCardsMarkTheLevelsWon) {
    writeLevel("UserMaps/a.map", {.name = "Szablon", .orderKey = 0, .rows = kLevel});
    writeLevel("UserMaps/b.map", {.name = "Wygrany", .orderKey = 1, .rows = kLevel});
    writeLevel("UserMaps/c.map", {.name = "Inny", .orderKey = 2, .rows = {"#######", "#P BT #", "#######"}});
    loadMapLibrary("UserMaps");
    enterGame(UserMap, 1);
    harness::runFrames(1);
    winWith({SDL_SCANCODE_D});
    game.currentScene = UserMaps;
    game.framesInScene = -1;
    harness::setMouse(0, 0);
    harness::runFrames(3);
    ASSERT_EQ(game.currentScene, UserMaps);
    const SDL_Color gold = {0xe8, 0xc5, 0x47, 255};
    const auto goldIn = [&](int slotX) {
        const std::vector<uint32_t> pixels = harness::readPixels();
        int count = 0;
        for (int y = 504 - 150; y < 504 - 110; ++y)
            for (int x = slotX + 76; x < slotX + 116; ++x)
                count += (pixels[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)] & 0xFFFFFF) ==
                         ((uint32_t(gold.r) << 16) | (uint32_t(gold.g) << 8) | gold.b);
        return count;
    };
    EXPECT_GT(goldIn(640), 0) << "the won level's card";
    EXPECT_EQ(goldIn(896), 0) << "a level never won";
    harness::saveScreenshot(shotDirectory() + "/user_maps_solved_mark.png");
}

}  // namespace
