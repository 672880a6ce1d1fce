// The level key: which part of a level's start position counts, written as one text and hashed.
//
// What "normalised" means here, and why:
// - Only the playable part counts: the squares connected to the player's start through
//   anything but walls and void (water and boxes included, since water turns to floor under a
//   sunk box and boxes move). Nothing outside it can ever be reached by the player or a box,
//   so floor beyond the outer wall, trailing spaces, empty rows and columns around the level
//   and where in the file the level sits make no difference.
// - A wall and void block alike, and the edge of the map blocks like both: every square that
//   is not playable is written as one blocked letter. A level drawn with void around its walls
//   and the same level drawn with floor around them are the same board.
// - Boxes and targets are taken from the start and target arrays, by square, not by their
//   order in the file. A target outside the playable part cannot be covered, so the count of
//   those is part of the key (such a level can never be won and must not share a record with
//   one that can).
// - The player's start is kept on its own square, not moved to the top-left square of the
//   region it can walk to. Both would be the same puzzle, but not the same record: a best by
//   moves counts the walk from the start, and a stored solution is a list of steps from that
//   square, which would not replay from another one.
// - Name, file, difficulty tier, time limit and the order key are not part of the board.
#include "maps/level_key.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

bool blocksAlways(char letter) { return letter == '#' || letter == '.'; }

// The playable squares (1) of the map, width * height entries, row by row. With the start on
// no open square (a record being edited, a malformed file) every open square counts, so that
// the key is still made from the board alone.
std::vector<uint8_t> playableSquares(const GameMap& map) {
    const int64_t squares = map.width > 0 && map.height > 0 ? int64_t{map.width} * map.height : 0;
    std::vector<uint8_t> playable(static_cast<std::size_t>(squares), 0);
    if (squares == 0) return playable;

    const int64_t start = map.squareOf(map.startX, map.startY);
    if (start < 0 || blocksAlways(map.tileAt(map.startX, map.startY))) {
        for (int32_t y = 0; y < map.height; ++y) {
            for (int32_t x = 0; x < map.width; ++x) {
                if (!blocksAlways(map.tileAt(x, y))) playable[static_cast<std::size_t>(map.squareOf(x, y))] = 1;
            }
        }
        return playable;
    }

    std::vector<int64_t> open{start};
    playable[static_cast<std::size_t>(start)] = 1;
    while (!open.empty()) {
        const int64_t square = open.back();
        open.pop_back();
        const int32_t x = static_cast<int32_t>(square % map.width);
        const int32_t y = static_cast<int32_t>(square / map.width);
        constexpr int32_t dx[4] = {0, 1, 0, -1};
        constexpr int32_t dy[4] = {-1, 0, 1, 0};
        for (int d = 0; d < 4; ++d) {
            const int64_t next = map.squareOf(x + dx[d], y + dy[d]);
            if (next < 0 || playable[static_cast<std::size_t>(next)]) continue;
            if (blocksAlways(map.tileAt(x + dx[d], y + dy[d]))) continue;
            playable[static_cast<std::size_t>(next)] = 1;
            open.push_back(next);
        }
    }
    return playable;
}

// 64-bit FNV-1a with a chosen start, finished by the splitmix64 mixer so that every input bit
// reaches every output bit.
uint64_t hashText(const std::string& text, uint64_t start) {
    uint64_t hash = start;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    hash ^= text.size();
    hash += 0x9e3779b97f4a7c15ull;
    hash = (hash ^ (hash >> 30)) * 0xbf58476d1ce4e5b9ull;
    hash = (hash ^ (hash >> 27)) * 0x94d049bb133111ebull;
    return hash ^ (hash >> 31);
}

void appendHex(std::string& out, uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    for (int shift = 60; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xf];
}

}  // namespace

std::string normalisedBoard(const GameMap& map) {
    const std::vector<uint8_t> playable = playableSquares(map);

    // The smallest rectangle holding every playable square.
    int32_t left = map.width, top = map.height, right = -1, bottom = -1;
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            if (!playable[static_cast<std::size_t>(map.squareOf(x, y))]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    const int32_t width = right >= left ? right - left + 1 : 0;
    const int32_t height = bottom >= top ? bottom - top + 1 : 0;

    std::vector<std::string> rows(static_cast<std::size_t>(height),
                                  std::string(static_cast<std::size_t>(width), '#'));
    auto cell = [&](int32_t x, int32_t y) -> char* {
        const int64_t square = map.squareOf(x, y);
        if (square < 0 || !playable[static_cast<std::size_t>(square)]) return nullptr;
        return &rows[static_cast<std::size_t>(y - top)][static_cast<std::size_t>(x - left)];
    };
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = left; x <= right; ++x) {
            char* letter = cell(x, y);
            if (!letter) continue;
            const char tile = map.tileAt(x, y);
            *letter = tile == 'W' || tile == 'D' ? tile : ' ';
        }
    }

    int64_t targetsOutside = 0;
    const std::size_t targets = std::min(map.targetX.size(), map.targetY.size());
    for (std::size_t t = 0; t < targets; ++t) {
        char* letter = cell(map.targetX[t], map.targetY[t]);
        if (letter) *letter = '.';
        else ++targetsOutside;
    }
    const std::size_t boxes = std::min(map.boxStartX.size(), map.boxStartY.size());
    for (std::size_t b = 0; b < boxes; ++b) {
        char* letter = cell(map.boxStartX[b], map.boxStartY[b]);
        if (letter) *letter = *letter == '.' ? '*' : '$';
    }
    if (char* letter = cell(map.startX, map.startY)) *letter = *letter == '.' ? '+' : '@';

    std::string text = std::to_string(width) + " " + std::to_string(height) + " " +
                       std::to_string(targetsOutside) + "\n";
    text.reserve(text.size() + static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) + 1));
    for (const std::string& row : rows) {
        text += row;
        text += '\n';
    }
    return text;
}

std::string levelKey(const GameMap& map) {
    const std::string board = normalisedBoard(map);
    std::string key = "k";
    appendHex(key, hashText(board, 0xcbf29ce484222325ull));
    appendHex(key, hashText(board, 0x84222325cbf29ce4ull));
    return key;
}

bool isLevelKey(const std::string& text) {
    if (text.size() != 33 || text[0] != 'k') return false;
    return std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
