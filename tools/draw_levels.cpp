// draw-levels: the picture of the campaign, every level of Maps drawn by the game's own map
// drawing in daylight (no lamp, no darkness) at half size, in campaign order, in a labelled
// grid. --compare checks a stored picture against a fresh drawing, so the picture in the
// documentation cannot fall behind the level files.
//
//   draw-levels OUT.png            (run where Assets and Maps are)
//   draw-levels --compare FILE.png
#include "app/frame.h"
#include "app/game_state.h"
#include "game/map_drawing.h"
#include "maps/map_library.h"
#include "maps/paths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kColumns = 4;
constexpr int kMinCellWidth = 8 * kTileSize;   // room for the label under a small level
constexpr int kLabelHeight = 26;
constexpr int kGap = 12;
const char* const kTierNames[3] = {"Łatwy", "Trudny", "Ekspert"};

SDL_Surface* drawCampaign(AppContext& app) {
    loadMapLibrary(kMapsDir);
    const int count = static_cast<int>(mapLibrary.maps.size());
    const int rows = (count + kColumns - 1) / kColumns;
    // Cells as large as the largest level at half size.
    int cellWidth = kMinCellWidth, cellHeight = 0;
    for (const GameMap& map : mapLibrary.maps) {
        cellWidth = std::max(cellWidth, map.width * kTileSize / 2);
        cellHeight = std::max(cellHeight, map.height * kTileSize / 2);
    }
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(
        0, kGap + kColumns * (cellWidth + kGap), kGap + rows * (cellHeight + kLabelHeight + kGap), 32,
        SDL_PIXELFORMAT_ARGB8888);
    if (sheet == nullptr) return nullptr;
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 24, 24, 28));
    for (int i = 0; i < count; ++i) {
        GameMap& map = mapLibrary.maps[i];
        map.resetToStart();
        // The level drawn at full size in the middle of the window, then read back.
        SDL_SetRenderDrawColor(app.renderer, 0, 0, 0, 255);
        SDL_RenderClear(app.renderer);
        drawTiles(app, map, false);
        drawBoxesAndPlayer(app, map);
        const SDL_Rect level = {app.width / 2 - map.width * kTileSize / 2,
                                app.height / 2 - map.height * kTileSize / 2, map.width * kTileSize,
                                map.height * kTileSize};
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, level.w, level.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (shot == nullptr) continue;
        SDL_RenderReadPixels(app.renderer, &level, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
        const int cellX = kGap + (i % kColumns) * (cellWidth + kGap);
        const int cellY = kGap + (i / kColumns) * (cellHeight + kLabelHeight + kGap);
        SDL_Rect half = {cellX + (cellWidth - level.w / 2) / 2,
                         cellY + kLabelHeight + (cellHeight - level.h / 2) / 2, level.w / 2, level.h / 2};
        SDL_BlitScaled(shot, nullptr, sheet, &half);
        SDL_FreeSurface(shot);

        const int tier = map.difficultyLevel >= 1 && map.difficultyLevel <= 3 ? map.difficultyLevel : 1;
        const std::string label = std::to_string(i + 1) + ". " + map.name + " (" + kTierNames[tier - 1] +
                                  ", " + std::to_string(map.timeLimit) + " s)";
        SDL_Surface* text = TTF_RenderUTF8_Blended(game.fontSmall, label.c_str(), {235, 235, 235, 255});
        if (text != nullptr) {
            SDL_Rect at = {cellX, cellY + 2, text->w, text->h};
            SDL_BlitSurface(text, nullptr, sheet, &at);
            SDL_FreeSurface(text);
        }
    }
    return sheet;
}

// Same size and every channel within 1 (blending may round differently).
bool samePicture(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y) {
        const uint8_t* rowA = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const uint8_t* rowB = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; ++x) {
            if (std::abs(rowA[x] - rowB[x]) > 1) return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool compare = argc == 3 && std::string(argv[1]) == "--compare";
    if (argc != 2 && !compare) {
        std::fprintf(stderr, "usage: draw-levels OUT.png\n       draw-levels --compare FILE.png\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AppContext app;
    if (!startUp(app)) return 2;
    SDL_Surface* sheet = drawCampaign(app);
    if (sheet == nullptr) return 2;
    const std::string path = argv[argc - 1];
    if (!compare) {
        if (IMG_SavePNG(sheet, path.c_str()) != 0) {
            std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
            return 1;
        }
        return 0;
    }
    SDL_Surface* stored = IMG_Load(path.c_str());
    SDL_Surface* storedArgb = stored != nullptr ? SDL_ConvertSurfaceFormat(stored, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (storedArgb == nullptr || !samePicture(sheet, storedArgb)) {
        std::fprintf(stderr, "%s does not show the levels of %s as they are: run draw-levels %s\n",
                     path.c_str(), kMapsDir.c_str(), path.c_str());
        return 1;
    }
    std::printf("%s shows the levels as they are\n", path.c_str());
    return 0;
}
