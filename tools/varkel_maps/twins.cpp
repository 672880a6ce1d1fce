// The form of a level that its turned and mirrored copies share (see twins.h).
#include "varkel_maps/twins.h"

#include "maps/level_key.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

using Grid = std::vector<std::string>;

// The grid turned or mirrored: `turn` quarter turns clockwise, mirrored left to right first
// when `mirror`.
Grid transformed(const Grid& grid, int turn, bool mirror) {
    Grid out = grid;
    if (mirror) {
        for (std::string& row : out) std::reverse(row.begin(), row.end());
    }
    for (int t = 0; t < turn; ++t) {
        const size_t height = out.size(), width = height == 0 ? 0 : out[0].size();
        Grid turned(width, std::string(height, '#'));
        for (size_t y = 0; y < height; ++y) {
            for (size_t x = 0; x < width; ++x) turned[x][height - 1 - y] = out[y][x];
        }
        out = std::move(turned);
    }
    return out;
}

bool walkable(char letter) { return letter == ' ' || letter == '.' || letter == 'D'; }

// The player taken off its square and put on the first square, row by row, of the region it
// can walk to without pushing.
void placePlayerFirst(Grid& grid) {
    int px = -1, py = -1;
    for (size_t y = 0; y < grid.size(); ++y) {
        for (size_t x = 0; x < grid[y].size(); ++x) {
            char& c = grid[y][x];
            if (c != '@' && c != '+') continue;
            px = static_cast<int>(x);
            py = static_cast<int>(y);
            c = c == '+' ? '.' : ' ';
        }
    }
    if (px < 0) return;
    std::vector<std::vector<bool>> seen(grid.size(), std::vector<bool>(grid[0].size(), false));
    std::vector<std::pair<int, int>> open{{px, py}};
    seen[py][px] = true;
    std::pair<int, int> first{py, px};  // row, column: the smallest in reading order
    while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        first = std::min(first, std::make_pair(y, x));
        constexpr int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
        for (int d = 0; d < 4; ++d) {
            const int nx = x + dx[d], ny = y + dy[d];
            if (ny < 0 || ny >= static_cast<int>(grid.size()) || nx < 0 ||
                nx >= static_cast<int>(grid[ny].size()) || seen[ny][nx] || !walkable(grid[ny][nx]))
                continue;
            seen[ny][nx] = true;
            open.push_back({nx, ny});
        }
    }
    char& start = grid[first.first][first.second];
    start = start == '.' ? '+' : '@';
}

}  // namespace

std::string puzzleForm(const GameMap& map) {
    std::istringstream text(normalisedBoard(map));
    std::string header, row;
    std::getline(text, header);
    // The header's last number: targets outside the playable part, the same every way round.
    const std::string outside = header.substr(header.find_last_of(' ') + 1);
    Grid grid;
    while (std::getline(text, row)) grid.push_back(row);
    if (grid.empty() || grid[0].empty()) return outside;
    std::string smallest;
    for (int turn = 0; turn < 4; ++turn) {
        for (const bool mirror : {false, true}) {
            Grid form = transformed(grid, turn, mirror);
            placePlayerFirst(form);
            std::string joined = std::to_string(form[0].size()) + "x" + std::to_string(form.size()) + " " + outside;
            for (const std::string& line : form) joined += "\n" + line;
            if (smallest.empty() || joined < smallest) smallest = joined;
        }
    }
    return smallest;
}
