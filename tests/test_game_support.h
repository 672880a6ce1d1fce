// Shared fixtures of the game screen tests: tiny level files, entering the game screen the way
// the menus do, plain-colour pictures in place of the real ones, and reading text back from
// the frame.
#pragma once

#include "app/audio.h"
#include "app/game_state.h"
#include "game/solution.h"
#include "maps/level_key.h"
#include "maps/paths.h"
#include "maps/records.h"
#include "maps/map_library.h"
#include "maps/save_game.h"
#include "maps/save_list.h"
#include "tests/harness.h"
#include "tests/search_budget.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace gametest {

// A long room with one box far from its target: room to walk, undo and restart in.
inline const std::vector<std::string> kLongRoom = {
    "##########",
    "#P       #",
    "#        #",
    "#  B   T #",
    "##########",
};

// A push to the right wins; the row below lets the player walk without winning.
inline const std::vector<std::string> kOnePushWithRoom = {
    "#######",
    "#PBT  #",
    "#     #",
    "#######",
};

// The window's centre and the level's top-left corner at the start size.
constexpr int kCentreX = 640;
constexpr int kCentreY = 360;

// Fixed places of the side buttons and of the overlay buttons at 1280 by 720.
constexpr SDL_Point kPauseButton = {48, 48};
constexpr SDL_Point kBackButton = {48, 96};
constexpr SDL_Point kRestartButton = {48, 144};
constexpr SDL_Point kResumeButton = {965, 154};
constexpr SDL_Point kCardLeftButton = {420, 556};
constexpr SDL_Point kCardMiddleButton = {640, 556};
constexpr SDL_Point kCardRightButton = {860, 556};
constexpr SDL_Point kPromptLeftButton = {420, 424};
constexpr SDL_Point kPromptRightButton = {860, 424};

struct LevelFile {
    std::string name = "Poziom testowy";
    int difficultyLevel = 1;
    int timeLimit = 60;
    int orderKey = 0;
    std::vector<std::string> rows;
};

// The text of a .map file; the counts are taken from the rows.
inline std::string mapText(const LevelFile& level) {
    int boxes = 0, targets = 0;
    for (const std::string& row : level.rows) {
        boxes += static_cast<int>(std::count(row.begin(), row.end(), 'B'));
        targets += static_cast<int>(std::count(row.begin(), row.end(), 'T'));
    }
    std::string text;
    text += "name=" + level.name + "\r\n";
    text += "width=" + std::to_string(level.rows.empty() ? 0 : level.rows[0].size()) + "\r\n";
    text += "height=" + std::to_string(level.rows.size()) + "\r\n";
    text += "tcount=" + std::to_string(targets) + "\r\n";
    text += "bcount=" + std::to_string(boxes) + "\r\n";
    text += "difficulty=" + std::to_string(level.orderKey) + "\r\n";
    text += "difficultylevel=" + std::to_string(level.difficultyLevel) + "\r\n";
    text += "timelimit=" + std::to_string(level.timeLimit) + "\r\n";
    text += "mapstart\r\n";
    for (const std::string& row : level.rows) text += row + "\r\n";
    text += "mapend\r\neof\r\n";
    return text;
}

inline void writeLevel(const std::string& path, const LevelFile& level) {
    harness::writeTextFile(path, mapText(level));
}

struct SaveFile {
    std::string name = "Zapis 1";
    int level = 0;
    int restart = 0;
    int playerX = 0, playerY = 0, facing = 0;
    int timeLeft = 0;
    int moveCount = 0;
    std::vector<int> boxX, boxY, boxSunk;
    std::vector<int> scores;
};

inline void writeSave(const SaveFile& save) {
    std::string text;
    text += "name=" + save.name + "\r\n";
    text += "level=" + std::to_string(save.level) + "\r\n";
    text += "restart=" + std::to_string(save.restart) + "\r\n";
    text += "playerx=" + std::to_string(save.playerX) + "\r\n";
    text += "playery=" + std::to_string(save.playerY) + "\r\n";
    text += "playerr=" + std::to_string(save.facing) + "\r\n";
    text += "timeleft=" + std::to_string(save.timeLeft) + "\r\n";
    text += "mcount=" + std::to_string(save.moveCount) + "\r\n";
    text += "bcount=" + std::to_string(save.boxX.size()) + "\r\n";
    for (size_t i = 0; i < save.boxX.size(); ++i) {
        text += "boxx" + std::to_string(i) + "=" + std::to_string(save.boxX[i]) + "\r\n";
        text += "boxy" + std::to_string(i) + "=" + std::to_string(save.boxY[i]) + "\r\n";
        text += "boxd" + std::to_string(i) + "=" + std::to_string(save.boxSunk[i]) + "\r\n";
    }
    for (size_t i = 0; i < save.scores.size(); ++i)
        text += "score" + std::to_string(i) + "=" + std::to_string(save.scores[i]) + "\r\n";
    text += "eof\r\n";
    harness::writeTextFile("Saves/" + save.name + ".sav", text);
}

// Sets the process-wide state the way an entering screen does and switches to the game.
inline void enterGame(int32_t mode, int32_t index, int32_t saveIndex = -1) {
    game.gameMode = mode;
    game.activeSaveIndex = saveIndex;
    mapLibrary.currentIndex = index;
    game.currentScene = Game;
    // Between frames this is what framesInScene := -1 during the leaving screen's frame gives.
    game.framesInScene = 0;
}

// Starts the same level again from its entry, as framesInScene := -1 during a frame does.
inline void reenterGame() { game.framesInScene = 0; }

inline GameMap& activeMap() { return *game.activeMap; }

// Runs frames until the title card is over: the next frame is the first frame of play. A
// card that stays (a card held over it) fails the test instead of hanging it.
inline void runTitleCard() {
    for (int i = 0; i < 10000 && game.framesInScene < kTitleCardFrames; ++i) harness::runFrames(1);
    if (game.framesInScene < kTitleCardFrames) ADD_FAILURE() << "the title card did not end";
}

// Holds a key for one frame, then lets it go.
inline void tapKey(SDL_Scancode key) {
    harness::holdKey(key);
    harness::runFrames(1);
    harness::holdKey(key, false);
}

inline void waitForStepEnd() {
    for (int i = 0; i < 10000 && game.activeMap->playerStep != 0; ++i) harness::runFrames(1);
    if (game.activeMap->playerStep != 0) ADD_FAILURE() << "the step did not end";
}

// One whole step: waits for the previous one to end, takes the key for one frame and waits
// until the new step has ended.
inline void stepWith(SDL_Scancode key) {
    waitForStepEnd();
    tapKey(key);
    waitForStepEnd();
}

// The frames of one click: over the button, pressed, released (the click completes).
inline void click(SDL_Point at) { harness::clickAt(at.x, at.y); }

// The same, returning the clock as it stood before the frame on which the click completes.
inline int clickKeepingClock(SDL_Point at) {
    harness::setMouse(at.x, at.y);
    harness::runFrames(1);
    harness::setMouse(at.x, at.y, true);
    harness::runFrames(1);
    const int clock = game.clockFrames;
    harness::setMouse(at.x, at.y, false);
    harness::runFrames(1);
    return clock;
}

// The transition before a card; a card that never comes fails the test instead of hanging it.
inline void runTransition() {
    for (int i = 0; i < 1000 && game.transitionStep < 40; ++i) harness::runFrames(1);
    if (game.transitionStep < 40) ADD_FAILURE() << "no card after 1000 frames";
}

// The music the game asked for since a mark in the audio log, in order.
inline std::vector<std::string> musicSince(size_t from) {
    std::vector<std::string> music;
    for (size_t i = from; i < audioLog.size(); ++i)
        if (audioLog[i].rfind("music:", 0) == 0) music.push_back(audioLog[i]);
    return music;
}

inline int countIn(const std::vector<std::string>& log, size_t from, const std::string& entry) {
    return static_cast<int>(std::count(log.begin() + static_cast<long>(from), log.end(), entry));
}

// A picture of one colour, standing in for a real one.
inline SDL_Texture* solidTexture(AppContext& app, int w, int h, SDL_Color colour) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(app.renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

inline bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

inline ::testing::AssertionResult pixelIs(int x, int y, SDL_Color expected) {
    const SDL_Color got = harness::pixelAt(x, y);
    if (sameColour(got, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(got.r)
                                         << ", " << int(got.g) << ", " << int(got.b) << "), expected ("
                                         << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ")";
}

// Red pixels of the message line at the bottom left, where the editor, the hints and every
// screen's messages are drawn.
inline int messagePixels() {
    const std::vector<uint32_t> pixels = harness::readPixels();
    int red = 0;
    for (int y = 720 - 64; y < 720 - 32; ++y)
        for (int x = 32; x < 700; ++x) red += (pixels[static_cast<size_t>(y) * 1280 + x] & 0xFFFFFF) == 0xFF0000;
    return red;
}

constexpr SDL_Color kTextBlue = {0, 162, 232, 255};

// Checks that the last frame shows `text` drawn by drawText at (x, y) (x the centre when
// `centred`, else the left edge), magnified by `scale`: the light blue front copy covers
// exactly the glyph pixels of the font's rendering.
inline ::testing::AssertionResult showsText(TTF_Font* font, const std::string& text, int x, int y,
                                            int scale, bool centred = true) {
    SDL_Surface* rendered = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) return ::testing::AssertionFailure() << "cannot render " << text;
    const int left = (centred ? x - rendered->w * scale / 2 : x) + scale;
    const int top = y + scale;
    const std::vector<uint32_t> pixels = harness::readPixels();
    int wrong = 0;
    for (int sy = 0; sy < rendered->h; ++sy) {
        const auto* row = static_cast<const uint8_t*>(rendered->pixels) + sy * rendered->pitch;
        for (int sx = 0; sx < rendered->w; ++sx) {
            const bool glyph = row[sx] != 0;
            const int px = left + sx * scale, py = top + sy * scale;
            if (px < 0 || py < 0 || px >= 1280 || py >= 720) {
                ++wrong;
                continue;
            }
            const uint32_t value = pixels[static_cast<size_t>(py) * 1280 + static_cast<size_t>(px)];
            const bool blue = (value & 0xFFFFFF) == 0x00A2E8;
            if (glyph != blue) ++wrong;
        }
    }
    const int cells = rendered->w * rendered->h;
    SDL_FreeSurface(rendered);
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " of " << cells << " cells of \"" << text
                                         << "\" differ";
}

// Every solution the records store on disk holds for these levels wins its level from the
// start under the rules; returns how many solutions were played.
inline int expectStoredSolutionsWin(const std::vector<GameMap>& levels) {
    RecordsStore store;
    EXPECT_EQ(loadRecords(store, gameDirectories.records), "");
    int played = 0;
    for (const GameMap& level : levels) {
        const LevelRecord* record = findRecord(store, levelKey(level));
        if (record == nullptr) continue;
        for (const RecordResult* result : {&record->bestByMoves, &record->bestByPushes}) {
            if (result->pushes < 0) continue;
            EXPECT_TRUE(solutionWins(level, result->solution)) << level.name << ": " << result->solution;
            ++played;
        }
    }
    return played;
}

// Every test runs in a fresh working directory with the game started headless.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness::enterTempWorkDir();
        app = &harness::start();
        // A campaign is always played under a save's name: the main menu gives a new game one.
        game.currentSaveName = "Zapis 1";
    }
    AppContext* app = nullptr;
};

}  // namespace gametest
