// The ordered levels of one directory. Only playable maps get in: a file that is not a sound
// map is left out with one warning line, so every screen can trust maps[0..count-1].
#include "maps/map_library.h"

#include "maps/map_file.h"
#include "maps/paths.h"

#include <algorithm>
#include <cstdio>
#include <utility>

MapLibrary mapLibrary;

namespace {

void warnLeftOut(const std::string& filePath, int line, const std::string& reason) {
    const std::string path = printableText(filePath);
    if (line > 0) {
        std::fprintf(stderr, "warning: %s: line %d: %s; map left out\n", path.c_str(), line,
                     reason.c_str());
    } else {
        std::fprintf(stderr, "warning: %s: %s; map left out\n", path.c_str(), reason.c_str());
    }
}

// Old contents go to the retired arrays whole, so records a screen still holds stay readable.
void retire(MapLibrary& library) {
    if (!library.retired.empty()) library.olderRetired.push_back(std::move(library.retired));
    library.retired = std::move(library.maps);
    library.maps = std::vector<GameMap>();
}

}  // namespace

bool isCampaignDirectory(const std::string& directory) {
    return lastPathComponent(directory) == kMapsDir;
}

std::string libraryRefusal(const GameMap& map, const MapReadError& error,
                           const std::string& directory, int& line) {
    line = error.line;
    if (!error.ok()) return error.reason;
    if (map.difficultyLevel < 1 || map.difficultyLevel > 3) {
        line = error.difficultyLevelLine;
        return "difficulty level " + std::to_string(map.difficultyLevel) + " is not 1, 2 or 3";
    }
    if (map.orderKey < 0 || map.orderKey > kMaxOrderKey) {
        line = error.orderKeyLine;
        return "order key " + std::to_string(map.orderKey) + " is not 0 to " +
               std::to_string(kMaxOrderKey);
    }
    // Training and user maps count the time up and never read the limit.
    if (isCampaignDirectory(directory) && map.timeLimit <= 0) {
        line = error.timeLimitLine;
        return error.timeLimitLine > 0
                   ? "time limit " + std::to_string(map.timeLimit) + " is not positive"
                   : "no time limit (\"timelimit\"), which a campaign level needs";
    }
    line = 0;
    return {};
}

void loadMapLibrary(const std::string& directory) {
    std::vector<GameMap> loaded;
    for (const std::string& name : listDirectory(directory)) {
        // Hidden files include a temporary left behind by an interrupted write.
        if (name.front() == '.') continue;
        std::string path = joinPath(directory, name);
        if (!isRegularFile(path)) continue;

        MapReadError error;
        GameMap map = readMapFile(path, &error);
        int line = 0;
        const std::string refusal = libraryRefusal(map, error, directory, line);
        if (!refusal.empty()) {
            warnLeftOut(path, line, refusal);
            continue;
        }
        loaded.push_back(std::move(map));
    }
    std::stable_sort(loaded.begin(), loaded.end(), [](const GameMap& a, const GameMap& b) {
        return a.orderKey < b.orderKey;
    });

    // A save keeps one score per campaign level, so the campaign has at most 20 levels.
    if (isCampaignDirectory(directory) &&
        loaded.size() > static_cast<std::size_t>(kMaxCampaignMaps)) {
        for (std::size_t i = kMaxCampaignMaps; i < loaded.size(); ++i) {
            warnLeftOut(loaded[i].filePath, 0, "the campaign holds at most 20 levels");
        }
        loaded.resize(kMaxCampaignMaps);
    }

    retire(mapLibrary);
    mapLibrary.maps = std::move(loaded);
    mapLibrary.count = static_cast<int32_t>(mapLibrary.maps.size());
}

void restorePreviousMaps() {
    std::swap(mapLibrary.maps, mapLibrary.retired);
    mapLibrary.count = static_cast<int32_t>(mapLibrary.maps.size());
}

void useLevels(std::vector<GameMap> levels) {
    retire(mapLibrary);
    mapLibrary.maps = std::move(levels);
    mapLibrary.count = static_cast<int32_t>(mapLibrary.maps.size());
}

GameMap* currentMap() {
    int32_t index = mapLibrary.currentIndex;
    if (index < 0 || index >= mapLibrary.count ||
        static_cast<std::size_t>(index) >= mapLibrary.maps.size()) {
        return nullptr;
    }
    return &mapLibrary.maps[static_cast<std::size_t>(index)];
}

void releaseRetiredMaps() {
    mapLibrary.retired.clear();
    mapLibrary.retired.shrink_to_fit();
    mapLibrary.olderRetired.clear();
}
