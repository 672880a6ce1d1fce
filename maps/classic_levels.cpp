// Reading the classic box-pushing text notation into the game's map record.
#include "maps/classic_levels.h"

#include "game/rules.h"
#include "maps/map_file.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

bool isBoardLine(const std::string& line) {
    if (line.find('#') == std::string::npos) return false;
    return line.find_first_not_of("#@$.*+ -_") == std::string::npos;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<ClassicLevel> readClassicLevels(std::istream& in) {
    std::vector<ClassicLevel> levels;
    std::string line, title;
    bool inLevel = false;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (isBoardLine(line)) {
            if (!inLevel) {
                levels.push_back({title, number, {}});
                title.clear();
                inLevel = true;
            }
            levels.back().lines.push_back(line);
            continue;
        }
        inLevel = false;
        if (!line.empty() && line[0] == ';') title = trimmed(line.substr(1));
    }
    return levels;
}

bool classicLevelMap(const ClassicLevel& level, GameMap& map, std::string& why) {
    size_t width = 0;
    for (const std::string& line : level.lines) width = std::max(width, line.size());
    const int32_t height = static_cast<int32_t>(level.lines.size());
    if (width > static_cast<size_t>(kMaxMapSide) || height > kMaxMapSide) {
        why = "larger than " + std::to_string(kMaxMapSide) + " squares a side";
        return false;
    }
    map = GameMap{};
    map.name = level.title;
    map.width = static_cast<int32_t>(width);
    map.height = height;
    map.rows.assign(height, std::string(width, '.'));
    int32_t players = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (size_t xs = 0; xs < level.lines[y].size(); ++xs) {
            const int32_t x = static_cast<int32_t>(xs);
            char& letter = map.rows[y][xs];
            const char classic = level.lines[y][xs];
            switch (classic) {
                case '#': letter = '#'; break;
                case '.': letter = 'T'; break;
                case '@':
                case '+':
                    letter = classic == '@' ? 'P' : 'T';
                    ++players;
                    map.startX = x;
                    map.startY = y;
                    break;
                case '$':
                case '*':
                    letter = classic == '$' ? 'B' : 'T';
                    map.boxStartX.push_back(x);
                    map.boxStartY.push_back(y);
                    break;
                default: letter = ' '; break;
            }
            if (letter == 'T') {
                map.targetX.push_back(x);
                map.targetY.push_back(y);
            }
        }
    }
    if (players != 1) {
        why = players == 0 ? "no player" : "more than one player";
        return false;
    }
    // Floor the player cannot reach (boxes do not stop the walk) lies outside the walls.
    std::vector<std::vector<uint8_t>> inside(height, std::vector<uint8_t>(width, 0));
    std::vector<std::pair<int32_t, int32_t>> stack = {{map.startX, map.startY}};
    inside[map.startY][map.startX] = 1;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        for (int32_t d = 0; d < 4; ++d) {
            const int32_t nx = x + kDirectionDx[d], ny = y + kDirectionDy[d];
            if (nx < 0 || ny < 0 || nx >= map.width || ny >= height) continue;
            const char letter = map.rows[ny][nx];
            if (inside[ny][nx] || letter == '#' || letter == '.') continue;
            inside[ny][nx] = 1;
            stack.push_back({nx, ny});
        }
    }
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            if (!inside[y][x] && map.rows[y][x] == ' ') map.rows[y][x] = '.';
        }
    }
    map.boxCount = static_cast<int32_t>(map.boxStartX.size());
    map.targetCount = static_cast<int32_t>(map.targetX.size());
    map.difficultyLevel = 1;
    map.orderKey = 1;
    map.timeLimit = 60;
    map.resetToStart();
    return true;
}
