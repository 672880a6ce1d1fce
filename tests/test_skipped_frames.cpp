// Frames that would show nothing new are neither drawn nor presented. These tests check that
// the window then still shows what drawing every frame shows: the same tour through every
// screen (hover and pressed looks, tooltips, the editor's messages, a level with its clock, a
// card, a resized window) is played by two processes, one drawing every frame and one skipping,
// and the pictures the two windows hold after each frame must be the same. Also checked: what
// makes a recorded frame differ from the last one presented, one change at a time.
#include "tests/harness.h"

#include "app/game_state.h"
#include "ui/draw_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

uint64_t hashOf(const std::vector<uint32_t>& pixels) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t p : pixels) h = (h ^ p) * 1099511628211ull;
    return h;
}

// Runs frames with scripted input and notes, after each, a hash of what the window shows.
struct Tour {
    std::vector<uint64_t> hashes;
    std::vector<std::string> labels;   // the step each frame belongs to
    std::string failure;               // the first place where the tour went astray
    int partFrames = 0;                // frames that drew and presented only part of the window
    int scale = 1;                     // the interface scale: window pixels per layout unit

    void run(int frames, const std::string& label) {
        for (int i = 0; i < frames; ++i) {
            harness::runFrames(1);
            partFrames += lastChangedArea().w > 0;
            hashes.push_back(hashOf(harness::readPixels()));
            labels.push_back(label);
        }
    }
    // The mouse at a place of the layout (in the window's pixels at the interface scale).
    void at(int x, int y, bool down, int frames, const std::string& label) {
        harness::setMouse(x * scale, y * scale, down);
        run(frames, label);
    }
    // Hover, press and release over two frames each, so that every look is shown.
    void click(const Button& button, const std::string& label) {
        const int x = button.x, y = button.y;
        at(x, y, false, 2, label + ": hover");
        at(x, y, true, 2, label + ": pressed");
        at(x, y, false, 2, label + ": released");
    }
    void rest(int frames, const std::string& label) { at(4, 4, false, frames, label); }
    void expectScene(int scene, const std::string& where) {
        if (failure.empty() && game.currentScene != scene)
            failure = where + ": screen " + std::to_string(game.currentScene) + ", expected " + std::to_string(scene);
    }
};

// The steps of a level: round a square.
constexpr SDL_Scancode kSteps[4] = {SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_UP};

// Every screen, every kind of look, in two parts. Written so that both processes take the same
// path: positions are read from the buttons the game placed.
// The main menu's looks and a campaign level: the title card, steps with the clock running,
// the pause card, leaving. `brief` (for a large window, whose every frame costs more to read
// back): one menu button, the title card's frames read back only at its end, two steps.
void playMenuAndLevel(Tour& tour, bool brief) {
    tour.rest(5, "main menu");
    const Button* menu[4] = {&game.trainingButton, &game.newgameButton, &game.continueButton, &game.usermapsButton};
    for (const Button* button : menu) {
        if (brief && button != &game.newgameButton) continue;
        tour.at(button->x, button->y, false, 2, "main menu: hover");
        tour.at(button->x, button->y, true, 2, "main menu: pressed");
        // Released away from the button: no click, back to idle.
        tour.at(4, 4, true, 2, "main menu: pressed elsewhere");
        tour.rest(2, "main menu");
    }

    // A campaign: the title card, steps with the clock running, the pause card, leaving.
    tour.click(game.newgameButton, "new game");
    tour.expectScene(Game, "after the new-game button");
    if (brief) harness::runFrames(175);
    tour.rest(brief ? 10 : 185, "title card");
    for (SDL_Scancode key : kSteps) {
        if (brief && key == kSteps[2]) break;
        harness::holdKey(key);
        tour.run(3, "level: key held");
        harness::releaseAllKeys();
        tour.run(40, "level: step and clock");
    }
    tour.click(game.pauseButton, "pause button");
    tour.rest(40, "pause card");
    for (const Button& button : game.finishedButtons) tour.at(button.x, button.y, false, 2, "pause card: hover");
    tour.click(game.overlayCornerButton, "resume");
    tour.rest(10, "level again");
    tour.click(game.cornerButton, "leave the level");
    tour.expectScene(MainMenu, "after leaving the level");
    tour.rest(5, "main menu");
}

void playTour(Tour& tour) {
    playMenuAndLevel(tour, false);

    // The continue screen, with the campaign just left in its table.
    tour.click(game.continueButton, "continue");
    tour.expectScene(Continue, "after the continue button");
    tour.rest(10, "continue screen");
    tour.click(game.cornerButton, "back from continue");

    // Training.
    tour.click(game.trainingButton, "training");
    tour.expectScene(Training, "after the training button");
    tour.rest(5, "training screen");
    for (const Button& card : game.trainingMapSlots) tour.at(card.x, card.y, false, 3, "training: hover a card");
    tour.click(game.cornerButton, "back from training");

    // The user maps browser: cards, their actions, the pages.
    tour.click(game.usermapsButton, "user maps");
    tour.expectScene(UserMaps, "after the user maps button");
    tour.rest(5, "browser");
    const Button& card = game.userMapSlots[1];
    tour.at(card.x, card.y, false, 5, "browser: hover a card");
    for (const Button& action : game.userMapActions) tour.at(action.x, action.y, false, 2, "browser: hover an action");
    tour.click(game.nextMapButton, "next page");
    tour.rest(5, "browser: next page");
    tour.click(game.prevMapButton, "previous page");
    tour.rest(5, "browser: first page");

    // The editor: tooltips of every button, a message that shows for 299 frames, painting.
    tour.at(card.x, card.y, false, 5, "browser: hover a card");
    tour.click(game.userMapActions[0], "edit");
    tour.expectScene(Editor, "after the edit action");
    tour.rest(5, "editor");
    for (const Button& button : game.editorTileButtons) tour.at(button.x, button.y, false, 2, "editor: tile tooltip");
    for (const Button& button : game.editorActionButtons) tour.at(button.x, button.y, false, 2, "editor: action tooltip");
    tour.click(game.editorTileButtons[1], "editor: choose a tile");
    tour.at(game.editorActionButtons[0].x, game.editorActionButtons[0].y, true, 2, "editor: save pressed");
    tour.rest(310, "editor: message shown and gone");
    tour.at(640, 360, true, 3, "editor: painting");
    tour.rest(5, "editor");
    tour.click(game.cornerButton, "back from the editor");
    tour.rest(3, "editor: the card asks whether to save the painting");
    tour.click(game.finishedButtons[1], "editor: leave without saving");
    tour.expectScene(UserMaps, "after leaving the editor");

    // A user map in play: its clock counts from the first step; the save prompt on leaving.
    tour.at(card.x, card.y, false, 5, "browser: hover a card");
    tour.click(game.userMapActions[2], "play");
    tour.expectScene(Game, "after the play action");
    for (SDL_Scancode key : kSteps) {
        harness::holdKey(key);
        tour.run(3, "user map: key held");
        harness::releaseAllKeys();
        tour.run(20, "user map: step and clock");
    }
    tour.click(game.cornerButton, "leave the user map");
    tour.rest(30, "save prompt");

    // A resized window is drawn anew even where nothing else changed.
    harness::resizeWindow(1400, 800);
    tour.rest(5, "resized");
    harness::resizeWindow(1280, 720);
    tour.rest(5, "resized back");
}

// Plays the tour in a fresh working directory with the project's levels; the same random
// numbers in both processes. At an interface scale above 1, in a window that many times
// 1280 x 720, the main menu and the level only.
Tour playFreshTour(bool drawAlways, int scale) {
    harness::enterTempWorkDir(true);
    const AppContext& app = harness::start();
    std::srand(1);
    drawEveryFrame(drawAlways);
    Tour tour;
    tour.scale = scale;
    if (scale == 1) {
        playTour(tour);
        return tour;
    }
    harness::resizeWindow(1280 * scale, 720 * scale);
    harness::runFrames(1);
    if (app.scale != scale) tour.failure = "the window did not take the scale";
    playMenuAndLevel(tour, true);
    return tour;
}

// The tour played by a process drawing every frame and by one skipping; every frame's picture
// the same in both. Returns the skipping tour.
Tour expectSameAsDrawingEveryFrame(int scale) {
    // The reference runs in a child process started before SDL, so that both start alike.
    char hashFile[] = "/tmp/varkel-reference-XXXXXX";
    const int fd = mkstemp(hashFile);
    EXPECT_GE(fd, 0);
    if (fd < 0) return {};
    close(fd);
    const pid_t child = fork();
    EXPECT_GE(child, 0);
    if (child < 0) return {};
    if (child == 0) {
        const Tour reference = playFreshTour(true, scale);
        std::ofstream out(hashFile, std::ios::binary | std::ios::trunc);
        for (uint64_t h : reference.hashes) out << h << '\n';
        out.close();
        _exit(out && reference.failure.empty() ? 0 : 1);
    }

    Tour skipping = playFreshTour(false, scale);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reference tour failed";
    EXPECT_EQ(skipping.failure, "");

    std::vector<uint64_t> reference;
    std::ifstream in(hashFile);
    for (uint64_t h = 0; in >> h;) reference.push_back(h);
    std::remove(hashFile);
    EXPECT_EQ(reference.size(), skipping.hashes.size());
    if (reference.size() != skipping.hashes.size()) return skipping;

    size_t different = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        if (reference[i] == skipping.hashes[i]) continue;
        if (different == 0)
            ADD_FAILURE() << "frame " << i << " (" << skipping.labels[i] << ") differs from drawing every frame";
        ++different;
    }
    EXPECT_EQ(different, 0u);

    // The frames that changed were drawn.
    size_t changes = 0;
    for (size_t i = 1; i < reference.size(); ++i) changes += reference[i] != reference[i - 1];
    EXPECT_GE(static_cast<size_t>(harness::presentedFrames()), changes);
    return skipping;
}

TEST(SkippedFrames, TheWindowShowsWhatDrawingEveryFrameShowsOnEveryScreen) {
    const Tour skipping = expectSameAsDrawingEveryFrame(1);
    // The tour is mostly still pictures: most frames must have been skipped.
    const int frames = static_cast<int>(skipping.hashes.size());
    EXPECT_LT(harness::presentedFrames(), frames / 2) << "of " << frames << " frames";
    // The level's clock frames redraw and present only the clock's part of the window (the
    // harness draws with SDL's software renderer, whose window keeps its picture).
    EXPECT_GT(skipping.partFrames, 0);
}

// The same at twice the interface scale, where the layers up to the first text are drawn at 1x
// and magnified: the main menu and the level.
TEST(SkippedFrames, AtTwiceTheScaleTheWindowShowsWhatDrawingEveryFrameShows) {
    const Tour skipping = expectSameAsDrawingEveryFrame(2);
    EXPECT_GT(skipping.partFrames, 0);
}

// A frame recorded by hand: one picture copied, one rectangle filled.
struct Scene {
    SDL_Texture* texture = nullptr;
    SDL_Rect target = {100, 100, 64, 64};
    SDL_Color fill = {10, 200, 30, 128};
    SDL_Rect fillRect = {300, 300, 50, 40};
    int fills = 1;
    double angle = 0.0;
};

SDL_Texture* plainTexture(SDL_Renderer* renderer, uint32_t colour) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    if (texture == nullptr) return nullptr;
    const std::vector<uint32_t> pixels(64, colour);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 8 * 4);
    return texture;
}

bool drawScene(SDL_Renderer* renderer, const Scene& scene, bool windowDisturbed = false) {
    beginFrameDrawing();
    const SDL_Rect source = {0, 0, 8, 8};
    if (scene.angle != 0.0) drawCopyTurned(renderer, scene.texture, source, scene.target, scene.angle);
    else drawCopy(renderer, scene.texture, nullptr, scene.target);
    for (int i = 0; i < scene.fills; ++i) drawFill(renderer, scene.fill, SDL_BLENDMODE_BLEND, scene.fillRect);
    return finishFrameDrawing(renderer, windowDisturbed);
}

TEST(SkippedFrames, EveryChangeOfARecordedOperationIsDrawn) {
    harness::enterTempWorkDir(false);
    AppContext& app = harness::start();
    SDL_Renderer* renderer = app.renderer;
    ASSERT_NE(renderer, nullptr);
    // Two textures alike in everything but their pixels.
    SDL_Texture* first = plainTexture(renderer, 0xFF2040C0u);
    SDL_Texture* second = plainTexture(renderer, 0xFFC04020u);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    struct Case {
        const char* change;
        void (*apply)(Scene&, SDL_Texture* second);
    };
    const Case cases[] = {
        {"another texture", [](Scene& s, SDL_Texture* t) { s.texture = t; }},
        {"moved by a pixel", [](Scene& s, SDL_Texture*) { s.target.x += 1; }},
        {"one pixel larger", [](Scene& s, SDL_Texture*) { s.target.h += 1; }},
        {"turned", [](Scene& s, SDL_Texture*) { s.angle = 90.0; }},
        {"fill colour", [](Scene& s, SDL_Texture*) { s.fill.a = 129; }},
        {"fill place", [](Scene& s, SDL_Texture*) { s.fillRect.y -= 1; }},
        {"one more fill", [](Scene& s, SDL_Texture*) { s.fills = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Scene scene;
        scene.texture = first;
        drawScene(renderer, scene, true);
        EXPECT_FALSE(drawScene(renderer, scene)) << "the same frame again";
        c.apply(scene, second);
        EXPECT_TRUE(drawScene(renderer, scene));
        EXPECT_FALSE(drawScene(renderer, scene)) << "the changed frame again";
    }

    Scene scene;
    scene.texture = first;
    drawScene(renderer, scene, true);
    EXPECT_TRUE(drawScene(renderer, scene, true)) << "an exposed or resized window";

    // The texture's own state decides its pixels as much as its place does.
    SDL_SetTextureAlphaMod(first, 128);
    EXPECT_TRUE(drawScene(renderer, scene)) << "alpha modulation";
    SDL_SetTextureAlphaMod(first, 255);
    EXPECT_TRUE(drawScene(renderer, scene));
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(first, &mode);
    SDL_SetTextureBlendMode(first, mode == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    EXPECT_TRUE(drawScene(renderer, scene)) << "blend mode";
    SDL_SetTextureBlendMode(first, mode);
    EXPECT_TRUE(drawScene(renderer, scene));

    // A texture destroyed may leave its address to a new texture with other pixels.
    SDL_Texture* scratch = plainTexture(renderer, 0);
    ASSERT_NE(scratch, nullptr);
    destroyTexture(scratch);
    EXPECT_TRUE(drawScene(renderer, scene)) << "a texture was destroyed";
    EXPECT_FALSE(drawScene(renderer, scene));
}

TEST(SkippedFrames, ATextureDestroyedDuringAFrameIsStillDrawnByIt) {
    harness::enterTempWorkDir(false);
    AppContext& app = harness::start();
    SDL_Renderer* renderer = app.renderer;
    SDL_Texture* texture = plainTexture(renderer, 0xFFFF0000u);
    ASSERT_NE(texture, nullptr);
    beginFrameDrawing();
    drawCopy(renderer, texture, nullptr, SDL_Rect{10, 10, 20, 20});
    destroyTexture(texture);   // the frame has yet to draw it (the sanitizer build would catch a use after free)
    EXPECT_TRUE(finishFrameDrawing(renderer, false));
    const SDL_Color pixel = harness::pixelAt(15, 15);
    EXPECT_EQ(pixel.r, 255);
    EXPECT_EQ(pixel.g, 0);
}

// The frame of a level whose only change is its clock, by hand: opaque ground, pictures and
// fills blended over it, a darkness over the whole window, then the changing part.
void drawLayeredFrame(SDL_Renderer* renderer, const std::vector<SDL_Texture*>& pictures, int frame) {
    beginFrameDrawing();
    drawFill(renderer, SDL_Color{30, 60, 90, 255}, SDL_BLENDMODE_NONE, SDL_Rect{0, 0, 1280, 720});
    for (int i = 0; i < 40; ++i) {
        SDL_Rect place = {40 + 28 * i, 100 + 9 * (i % 7), 48, 48};
        if (frame >= 6 && frame < 9 && i == 20) place.x += 1;   // a layer moves for a while
        drawCopy(renderer, pictures[static_cast<size_t>(i) % pictures.size()], nullptr, place);
        drawFill(renderer, SDL_Color{200, 100, 50, 77}, SDL_BLENDMODE_BLEND, SDL_Rect{place.x, 400, 20, 20});
    }
    drawFill(renderer, SDL_Color{0, 0, 0, 140}, SDL_BLENDMODE_BLEND, SDL_Rect{0, 0, 1280, 720});
    // The clock: another picture and place every frame.
    drawCopy(renderer, pictures[static_cast<size_t>(frame) % pictures.size()], nullptr,
             SDL_Rect{1100 + frame % 5, 16, 64, 24});
    finishFrameDrawing(renderer, false);
}

TEST(SkippedFrames, LayersThatStayAreDrawnOnceAndTheWindowShowsTheWholeFrame) {
    harness::enterTempWorkDir(false);
    AppContext& app = harness::start();
    SDL_Renderer* renderer = app.renderer;
    const std::vector<uint32_t> colours = {0x80FF2040u, 0xC020C040u, 0x4040A0FFu, 0xFFFFFFFFu, 0x10FF00FFu};
    std::vector<SDL_Texture*> pictures;
    const auto blended = [renderer](uint32_t colour) {
        SDL_Texture* texture = plainTexture(renderer, colour);
        if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return texture;
    };
    for (const uint32_t colour : colours) pictures.push_back(blended(colour));
    for (SDL_Texture* picture : pictures) ASSERT_NE(picture, nullptr);
    // Before frame 11 a picture among the layers is destroyed and a new one of another colour
    // takes its place, perhaps at the same address.
    const auto replacePicture = [&](uint32_t colour) {
        destroyTexture(pictures[4]);
        pictures[4] = blended(colour);
        return pictures[4] != nullptr;
    };

    constexpr int kFrames = 14;
    // What the window shows after each frame as the game draws it.
    std::vector<std::vector<uint32_t>> shown;
    std::vector<int> drawn;
    drawEveryFrame(false);
    for (int frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame == 11) {
            ASSERT_TRUE(replacePicture(0xFF00FF00u));
        }
        drawLayeredFrame(renderer, pictures, frame);
        presentFrame(renderer);
        shown.push_back(harness::readPixels());
        drawn.push_back(operationsDrawnLastFrame());
        // A frame that drew the clock alone over the kept layers drew and presented only
        // where this clock and the last one stand (a pixel wider); the others, all of it.
        const SDL_Rect area = lastChangedArea();
        if (drawn.back() == 1) {
            const SDL_Rect clocks = {1100 - 1, 16 - 1, 64 + 4 + 2, 24 + 2};  // every place the clock takes
            SDL_Rect outside{};
            EXPECT_GT(area.w, 0);
            EXPECT_TRUE(SDL_IntersectRect(&area, &clocks, &outside) && SDL_RectEquals(&outside, &area))
                << area.x << "," << area.y << " " << area.w << "x" << area.h;
        } else {
            EXPECT_EQ(area.w, 0);
        }
    }
    // 83 operations a frame. The layers are drawn once more, into the kept texture, on the
    // second frame that begins with them, and again after a change among them; the frames
    // between draw the clock alone.
    EXPECT_EQ(drawn, (std::vector<int>{83, 83, 1, 1, 1, 1, 83, 83, 1, 83, 83, 83, 83, 1}));

    // Drawing every frame whole shows the same, but for blending's rounding (at most 1 in a
    // channel).
    drawEveryFrame(true);
    ASSERT_TRUE(replacePicture(colours[4]));
    for (int frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame == 11) {
            ASSERT_TRUE(replacePicture(0xFF00FF00u));
        }
        drawLayeredFrame(renderer, pictures, frame);
        const std::vector<uint32_t> whole = harness::readPixels();
        const std::vector<uint32_t>& kept = shown[static_cast<size_t>(frame)];
        ASSERT_EQ(whole.size(), kept.size());
        int largest = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = static_cast<int>((whole[i] >> shift) & 0xFFu);
                const int b = static_cast<int>((kept[i] >> shift) & 0xFFu);
                largest = std::max(largest, std::abs(a - b));
            }
        }
        EXPECT_LE(largest, 1);
    }
    drawEveryFrame(false);
}

}  // namespace
