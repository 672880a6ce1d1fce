// Shared set-up for the editor tests: a level file written into "UserMaps", the library loaded
// and the editor opened on it the way the browser does, plus helpers to click the editor's
// buttons, find cells on screen and check the texts the editor draws.
#pragma once

#include "app/game_state.h"
#include "maps/map_library.h"
#include "tests/harness.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace editor_test {

// A .map file for the rows, with counts that match the letters.
inline std::string mapText(const std::vector<std::string>& rows, int orderKey = 1,
                           int difficultyLevel = 1, const std::string& name = "Test level",
                           int timeLimit = 100) {
    int boxes = 0, targets = 0;
    for (const std::string& row : rows)
        for (char c : row) {
            boxes += c == 'B';
            targets += c == 'T';
        }
    const std::string end = "\r\n";
    std::string text = "name=" + name + end;
    text += "width=" + std::to_string(rows.empty() ? 0 : rows[0].size()) + end;
    text += "height=" + std::to_string(rows.size()) + end;
    text += "tcount=" + std::to_string(targets) + end;
    text += "bcount=" + std::to_string(boxes) + end;
    text += "difficulty=" + std::to_string(orderKey) + end;
    text += "difficultylevel=" + std::to_string(difficultyLevel) + end;
    text += "timelimit=" + std::to_string(timeLimit) + end;
    text += "mapstart" + end;
    for (const std::string& row : rows) text += row + end;
    text += "mapend" + end + "eof" + end;
    return text;
}

// A playable 5 x 5 level: one start, one box, one target.
inline const std::vector<std::string> kSmallLevel = {
    "#####",
    "#P  #",
    "# B #",
    "#  T#",
    "#####",
};

inline GameMap& edited() { return *currentMap(); }

inline std::string userMapPath(const std::string& fileName) { return "UserMaps/" + fileName; }

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        workDir = harness::enterTempWorkDir();
        app = &harness::start();
    }

    // Writes the level files, loads "UserMaps" and opens the editor on `fileName` the way the
    // browser's edit action does; runs the editor's first frame.
    void openEditor(const std::string& fileName, const std::string& content) {
        harness::writeTextFile(userMapPath(fileName), content);
        openExisting(fileName);
    }

    void openExisting(const std::string& fileName) {
        loadMapLibrary("UserMaps");
        mapLibrary.currentIndex = -1;
        for (int i = 0; i < mapLibrary.count; ++i)
            if (mapLibrary.maps[static_cast<size_t>(i)].filePath == userMapPath(fileName)) mapLibrary.currentIndex = i;
        ASSERT_NE(mapLibrary.currentIndex, -1) << fileName << " was not loaded";
        enterEditor();
    }

    // Enters the editor on the library's current level and runs its first frame.
    void enterEditor() {
        game.gameMode = UserMap;
        game.activeSaveIndex = -1;
        game.fromEditor = true;
        // Entered afresh: the next frame is the editor's first, also when it is already open.
        game.currentScene = Editor;
        game.framesInScene = 0;
        harness::setMouse(0, app->height - 1);   // a corner where nothing is hovered
        harness::runFrames(1);
        ASSERT_EQ(game.currentScene, Editor);
    }

    // Clicks a button at its centre (a button without pictures hit-tests only there).
    void click(const Button& button) { harness::clickAt(button.x, button.y); }
    void clickAction(int k) { click(game.editorActionButtons[k]); }
    void clickTile(int k) { click(game.editorTileButtons[k]); }

    // Centre of cell (column, row) of the edited level on screen.
    SDL_Point cellCentre(int column, int row) const {
        const GameMap& map = *currentMap();
        return {app->width / 2 - 16 * map.width + 32 * column + 16,
                app->height / 2 - 16 * map.height + 32 * row + 16};
    }

    // Moves the mouse away from every button and lets the buttons settle.
    void restMouse() {
        harness::setMouse(0, app->height - 1);
        harness::runFrames(2);
    }

    std::string workDir;
    AppContext* app = nullptr;
};

// Checks that `text`, rendered with the editor's font, was drawn by the last frame with its
// top-left corner at (x, y) (or centred on x): every glyph pixel has `colour`, and with
// `onBlack` every other pixel of the text's box is black.
inline ::testing::AssertionResult textDrawnAt(const AppContext& app, const std::string& text,
                                              SDL_Color colour, int x, int y, bool centred,
                                              bool onBlack) {
    SDL_Surface* glyphs = TTF_RenderUTF8_Solid(game.fontLarge, text.c_str(), colour);
    if (glyphs == nullptr) return ::testing::AssertionFailure() << "cannot render \"" << text << "\"";
    if (centred) x -= glyphs->w / 2;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(app.renderer, &width, &height);
    const std::vector<uint32_t> frame = harness::readPixels();
    const uint32_t wanted = 0xFF000000u | (uint32_t(colour.r) << 16) | (uint32_t(colour.g) << 8) | colour.b;
    int glyphPixels = 0;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    SDL_LockSurface(glyphs);
    for (int gy = 0; gy < glyphs->h && result; ++gy) {
        for (int gx = 0; gx < glyphs->w; ++gx) {
            const int fx = x + gx, fy = y + gy;
            if (fx < 0 || fy < 0 || fx >= width || fy >= height) continue;
            const bool set = static_cast<const Uint8*>(glyphs->pixels)[gy * glyphs->pitch + gx] != 0;
            const uint32_t seen = frame[static_cast<size_t>(fy) * static_cast<size_t>(width) + static_cast<size_t>(fx)] | 0xFF000000u;
            glyphPixels += set;
            if (set && seen != wanted) {
                result = ::testing::AssertionFailure() << "\"" << text << "\": glyph pixel (" << fx << ", "
                                                       << fy << ") is " << std::hex << seen;
                break;
            }
            if (!set && onBlack && seen != 0xFF000000u) {
                result = ::testing::AssertionFailure() << "\"" << text << "\": pixel (" << fx << ", " << fy
                                                       << ") beside the glyphs is " << std::hex << seen;
                break;
            }
        }
    }
    SDL_UnlockSurface(glyphs);
    SDL_FreeSurface(glyphs);
    if (result && glyphPixels == 0) return ::testing::AssertionFailure() << "\"" << text << "\" has no glyphs";
    return result;
}

// True when the rectangle holds only black pixels in the last frame.
inline bool areaBlack(const AppContext& app, int left, int top, int right, int bottom) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(app.renderer, &width, &height);
    const std::vector<uint32_t> frame = harness::readPixels();
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, width); ++x)
            if ((frame[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 0xFFFFFFu) != 0) return false;
    return true;
}

}  // namespace editor_test
