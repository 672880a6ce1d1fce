// draw-levels: the picture of the campaign, every level of Maps drawn by the game's own map
// drawing in daylight (no lamp, no darkness) at half size, in campaign order, in a labelled
// grid; or, with --collection, the same of every level of a collection file. --compare checks a
// stored picture against a fresh drawing, so the picture in the documentation cannot fall
// behind the level files.
//
//   draw-levels [--collection FILE] OUT.png            (run where Assets and Maps are)
//   draw-levels [--collection FILE] --compare FILE.png
#include "app/frame.h"
#include "app/game_state.h"
#include "game/map_drawing.h"
#include "maps/classic_levels.h"
#include "maps/map_library.h"
#include "maps/paths.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kMinCellWidth = 8 * kTileSize;   // room for the label under a small level
constexpr int kLabelHeight = 26;
constexpr int kGap = 12;
const char* const kTierNames[3] = {"Łatwy", "Trudny", "Ekspert"};

struct Sheet {
    std::vector<GameMap> levels;
    std::vector<std::string> labels;
};

// The campaign: its levels in order, labelled with tier and time limit.
Sheet campaignSheet() {
    loadMapLibrary(kMapsDir);
    Sheet sheet;
    for (size_t i = 0; i < mapLibrary.maps.size(); ++i) {
        const GameMap& map = mapLibrary.maps[i];
        const int tier = map.difficultyLevel >= 1 && map.difficultyLevel <= 3 ? map.difficultyLevel : 1;
        sheet.levels.push_back(map);
        sheet.labels.push_back(std::to_string(i + 1) + ". " + map.name + " (" + kTierNames[tier - 1] + ", " +
                               std::to_string(map.timeLimit) + " s)");
    }
    return sheet;
}

// A collection's levels in its order, labelled with their titles; false when a level of the
// file cannot be read as the game reads it.
bool collectionSheet(const std::string& path, Sheet& sheet) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    for (const ClassicLevel& level : readClassicLevels(in)) {
        GameMap map;
        std::string why;
        if (!classicLevelMap(level, map, why)) {
            std::fprintf(stderr, "%s: level %d: %s\n", path.c_str(), level.number, why.c_str());
            return false;
        }
        sheet.labels.push_back(std::to_string(level.number) + ". " + level.title);
        sheet.levels.push_back(std::move(map));
    }
    return !sheet.levels.empty();
}

SDL_Surface* drawSheet(AppContext& app, Sheet& levels) {
    const int count = static_cast<int>(levels.levels.size());
    // The campaign's twenty in four columns; a longer collection in five.
    const int columns = count > 20 ? 5 : 4;
    const int rows = (count + columns - 1) / columns;
    // Cells as large as the largest level at half size.
    int cellWidth = kMinCellWidth, cellHeight = 0;
    for (const GameMap& map : levels.levels) {
        cellWidth = std::max(cellWidth, map.width * kTileSize / 2);
        cellHeight = std::max(cellHeight, map.height * kTileSize / 2);
    }
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(
        0, kGap + columns * (cellWidth + kGap), kGap + rows * (cellHeight + kLabelHeight + kGap), 32,
        SDL_PIXELFORMAT_ARGB8888);
    if (sheet == nullptr) return nullptr;
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 24, 24, 28));
    for (int i = 0; i < count; ++i) {
        GameMap& map = levels.levels[i];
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
        const int cellX = kGap + (i % columns) * (cellWidth + kGap);
        const int cellY = kGap + (i / columns) * (cellHeight + kLabelHeight + kGap);
        SDL_Rect half = {cellX + (cellWidth - level.w / 2) / 2,
                         cellY + kLabelHeight + (cellHeight - level.h / 2) / 2, level.w / 2, level.h / 2};
        SDL_BlitScaled(shot, nullptr, sheet, &half);
        SDL_FreeSurface(shot);

        const std::string& label = levels.labels[i];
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
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string collection;
    if (args.size() >= 2 && args[0] == "--collection") {
        collection = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool compare = args.size() == 2 && args[0] == "--compare";
    if (args.size() != 1 && !compare) {
        std::fprintf(stderr, "usage: draw-levels [--collection FILE] OUT.png\n"
                             "       draw-levels [--collection FILE] --compare FILE.png\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AppContext app;
    if (!startUp(app)) return 2;
    Sheet levels;
    if (collection.empty()) levels = campaignSheet();
    else if (!collectionSheet(collection, levels)) return 2;
    SDL_Surface* sheet = drawSheet(app, levels);
    if (sheet == nullptr) return 2;
    const std::string path = args.back();
    const std::string again = collection.empty() ? "" : "--collection " + collection + " ";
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
        std::fprintf(stderr, "%s does not show the levels of %s as they are: run draw-levels %s%s\n",
                     path.c_str(), collection.empty() ? kMapsDir.c_str() : collection.c_str(), again.c_str(),
                     path.c_str());
        return 1;
    }
    std::printf("%s shows the levels as they are\n", path.c_str());
    return 0;
}
