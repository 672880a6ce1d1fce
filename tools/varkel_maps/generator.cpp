// The level generator. Each candidate is made from its own stream of a seeded generator, so a
// seed gives the same drafts on every machine: a room carved by a random walk, water laid as a
// channel or a pond, targets scattered, and then a breadth-first search backwards from the
// solved position (every target covered, the spare boxes sunk) in which boxes are pulled and
// sunk boxes rise out of the water. The start farthest in pushes with all the water open again
// is a level the forward rules can solve by construction; it is then trimmed of floor the
// solution never touches and rated with the reference search against the thresholds.
#include "varkel_maps/generator.h"

#include "game/solution.h"
#include "maps/map_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <unordered_map>

namespace {

// splitmix64: small, fast and the same everywhere (the standard distributions are not).
struct Random {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int32_t below(int32_t n) { return n <= 0 ? 0 : static_cast<int32_t>(next() % static_cast<uint64_t>(n)); }
    bool chance(int32_t percent) { return below(100) < percent; }
};

constexpr int32_t kDx[4] = {0, 1, 0, -1};
constexpr int32_t kDy[4] = {-1, 0, 1, 0};

struct Grid {
    int32_t width = 0, height = 0;
    std::vector<char> cells;  // '#', ' ', 'W', 'T'
    char& at(int32_t x, int32_t y) { return cells[static_cast<size_t>(y) * width + x]; }
    char at(int32_t x, int32_t y) const { return cells[static_cast<size_t>(y) * width + x]; }
    bool inside(int32_t x, int32_t y) const { return x > 0 && y > 0 && x < width - 1 && y < height - 1; }
};

// A random walk with a brush of one to four squares carves the room.
void carveRoom(Grid& grid, Random& random) {
    const int32_t interior = (grid.width - 2) * (grid.height - 2);
    const int32_t wanted = interior * (55 + random.below(20)) / 100;
    int32_t x = grid.width / 2, y = grid.height / 2, d = random.below(4), carved = 0;
    for (int32_t step = 0; step < interior * 40 && carved < wanted; ++step) {
        const int32_t brush = random.below(4);  // 0: one square, 1: two across, 2: two down, 3: 2 x 2
        for (int32_t by = 0; by <= (brush >= 2 ? 1 : 0); ++by) {
            for (int32_t bx = 0; bx <= (brush == 1 || brush == 3 ? 1 : 0); ++bx) {
                if (grid.inside(x + bx, y + by) && grid.at(x + bx, y + by) == '#') {
                    grid.at(x + bx, y + by) = ' ';
                    ++carved;
                }
            }
        }
        if (random.chance(35)) d = random.below(4);
        const int32_t nx = x + kDx[d], ny = y + kDy[d];
        if (grid.inside(nx, ny)) {
            x = nx;
            y = ny;
        } else {
            d = random.below(4);
        }
    }
}

std::vector<int32_t> cellsOf(const Grid& grid, char letter) {
    std::vector<int32_t> cells;
    for (int32_t i = 0; i < static_cast<int32_t>(grid.cells.size()); ++i) {
        if (grid.cells[i] == letter) cells.push_back(i);
    }
    return cells;
}

// Water as a straight channel across the room (where the floor is), or as a pond grown from
// one square. Returns false when the room has too little floor for it.
bool layWater(Grid& grid, int32_t count, Random& random) {
    if (count <= 0) return true;
    if (random.chance(60)) {
        const bool across = random.chance(50);
        const int32_t lines = across ? grid.width - 2 : grid.height - 2;
        const int32_t line = 1 + lines / 4 + random.below(std::max(1, lines / 2));
        std::vector<int32_t> run;
        const int32_t length = across ? grid.height : grid.width;
        for (int32_t i = 1; i < length - 1; ++i) {
            const int32_t x = across ? line : i, y = across ? i : line;
            if (grid.at(x, y) == ' ') run.push_back(y * grid.width + x);
        }
        if (static_cast<int32_t>(run.size()) < count) return false;
        const int32_t first = random.below(static_cast<int32_t>(run.size()) - count + 1);
        for (int32_t i = 0; i < count; ++i) grid.cells[run[first + i]] = 'W';
        return true;
    }
    std::vector<int32_t> floor = cellsOf(grid, ' ');
    if (floor.empty()) return false;
    std::vector<int32_t> pond = {floor[random.below(static_cast<int32_t>(floor.size()))]};
    grid.cells[pond[0]] = 'W';
    for (int32_t tries = 0; static_cast<int32_t>(pond.size()) < count && tries < count * 50; ++tries) {
        const int32_t from = pond[random.below(static_cast<int32_t>(pond.size()))];
        const int32_t d = random.below(4);
        const int32_t x = from % grid.width + kDx[d], y = from / grid.width + kDy[d];
        if (grid.inside(x, y) && grid.at(x, y) == ' ') {
            grid.at(x, y) = 'W';
            pond.push_back(y * grid.width + x);
        }
    }
    return static_cast<int32_t>(pond.size()) == count;
}

// --- the backward search ---

struct Back {
    const Grid& grid;
    std::vector<int32_t> waterCells;
    std::vector<int32_t> waterIndex;

    explicit Back(const Grid& g) : grid(g), waterIndex(g.cells.size(), -1) {
        for (int32_t i = 0; i < static_cast<int32_t>(g.cells.size()); ++i) {
            if (g.cells[i] == 'W') {
                waterIndex[i] = static_cast<int32_t>(waterCells.size());
                waterCells.push_back(i);
            }
        }
    }

    // A state: the player's region (its smallest square), the boxes afloat (sorted), and one
    // letter per water square, 1 while a sunk box fills it.
    struct State {
        int32_t player = 0;
        std::vector<int32_t> boxes;
        std::string filled;
        std::string key() const {
            std::string k(reinterpret_cast<const char*>(&player), sizeof player);
            k.append(reinterpret_cast<const char*>(boxes.data()), boxes.size() * sizeof(int32_t));
            return k + filled;
        }
    };

    bool walkable(const State& s, const std::vector<uint8_t>& boxAt, int32_t cell) const {
        if (boxAt[cell]) return false;
        const char letter = grid.cells[cell];
        if (letter == '#') return false;
        return letter != 'W' || s.filled[waterIndex[cell]] == '1';
    }

    std::vector<int32_t> region(const State& s, const std::vector<uint8_t>& boxAt, int32_t from,
                                std::vector<uint8_t>& seen) const {
        std::fill(seen.begin(), seen.end(), 0);
        std::vector<int32_t> cells = {from};
        seen[from] = 1;
        for (size_t i = 0; i < cells.size(); ++i) {
            for (int32_t d = 0; d < 4; ++d) {
                const int32_t next = cells[i] + kDx[d] + kDy[d] * grid.width;
                if (seen[next] || !walkable(s, boxAt, next)) continue;
                seen[next] = 1;
                cells.push_back(next);
            }
        }
        return cells;
    }
};

struct Found {
    bool ok = false;
    std::vector<int32_t> boxes;
    int32_t player = 0;
    int32_t pushes = 0;
};

// Breadth-first backwards from every region the player may end in; the farthest state with
// every water square open again becomes the start.
Found searchBackwards(const Grid& grid, const std::vector<int32_t>& targets,
                      const std::vector<int32_t>& sunkAtEnd, uint64_t maxStates, Random& random) {
    Back back(grid);
    Back::State goal;
    goal.boxes = targets;
    std::sort(goal.boxes.begin(), goal.boxes.end());
    goal.filled.assign(back.waterCells.size(), '0');
    for (const int32_t cell : sunkAtEnd) goal.filled[back.waterIndex[cell]] = '1';

    const size_t cellCount = grid.cells.size();
    std::vector<uint8_t> boxAt(cellCount, 0), seen(cellCount, 0), claimed(cellCount, 0);
    std::unordered_map<std::string, int32_t> depthOf;
    std::deque<Back::State> queue;
    for (const int32_t box : goal.boxes) boxAt[box] = 1;
    for (int32_t cell = 0; cell < static_cast<int32_t>(cellCount); ++cell) {
        if (claimed[cell] || !back.walkable(goal, boxAt, cell)) continue;
        const std::vector<int32_t> cells = back.region(goal, boxAt, cell, seen);
        for (const int32_t c : cells) claimed[c] = 1;
        Back::State start = goal;
        start.player = *std::min_element(cells.begin(), cells.end());
        depthOf.emplace(start.key(), 0);
        queue.push_back(start);
    }

    Found best;
    while (!queue.empty() && depthOf.size() < maxStates) {
        const Back::State state = queue.front();
        queue.pop_front();
        const int32_t depth = depthOf[state.key()];
        std::fill(boxAt.begin(), boxAt.end(), 0);
        for (const int32_t box : state.boxes) boxAt[box] = 1;
        if (depth > best.pushes && state.filled.find('1') == std::string::npos) {
            best.ok = true;
            best.pushes = depth;
            best.boxes = state.boxes;
            const std::vector<int32_t> cells = back.region(state, boxAt, state.player, seen);
            best.player = cells[random.below(static_cast<int32_t>(cells.size()))];
        }
        back.region(state, boxAt, state.player, seen);
        const std::vector<uint8_t> reach = seen;

        auto add = [&](Back::State next, int32_t playerCell) {
            std::vector<uint8_t> nextBoxAt(cellCount, 0);
            for (const int32_t box : next.boxes) nextBoxAt[box] = 1;
            const std::vector<int32_t> cells = back.region(next, nextBoxAt, playerCell, seen);
            next.player = *std::min_element(cells.begin(), cells.end());
            if (depthOf.emplace(next.key(), depth + 1).second) queue.push_back(std::move(next));
        };
        // Pulls: the player stands beside a box and steps back, the box follows.
        for (size_t i = 0; i < state.boxes.size(); ++i) {
            const int32_t box = state.boxes[i];
            for (int32_t d = 0; d < 4; ++d) {
                const int32_t step = kDx[d] + kDy[d] * grid.width;
                const int32_t stand = box + step, behind = stand + step;
                if (!reach[stand] || !back.walkable(state, boxAt, behind)) continue;
                Back::State next = state;
                next.boxes[i] = stand;
                std::sort(next.boxes.begin(), next.boxes.end());
                add(std::move(next), behind);
            }
        }
        // A sunk box rises: forwards, it was pushed from the square beside the water.
        for (size_t w = 0; w < back.waterCells.size(); ++w) {
            const int32_t water = back.waterCells[w];
            if (state.filled[w] != '1' || boxAt[water]) continue;
            for (int32_t d = 0; d < 4; ++d) {
                const int32_t step = kDx[d] + kDy[d] * grid.width;
                const int32_t stand = water + step, behind = stand + step;
                if (!reach[stand] || !back.walkable(state, boxAt, behind)) continue;
                Back::State next = state;
                next.filled[w] = '0';
                next.boxes.push_back(stand);
                std::sort(next.boxes.begin(), next.boxes.end());
                add(std::move(next), behind);
            }
        }
    }
    return best;
}

std::vector<std::string> rowsOf(const Grid& grid, const std::vector<int32_t>& boxes, int32_t player) {
    std::vector<std::string> rows(grid.height, std::string(grid.width, '#'));
    for (int32_t y = 0; y < grid.height; ++y) {
        for (int32_t x = 0; x < grid.width; ++x) rows[y][x] = grid.at(x, y);
    }
    for (const int32_t box : boxes) rows[box / grid.width][box % grid.width] = 'B';
    rows[player / grid.width][player % grid.width] = 'P';
    return rows;
}

GameMap mapOf(const std::vector<std::string>& rows, int32_t tier) {
    Draft draft;
    draft.name = "draft";
    draft.rows = rows;
    MapReadError error;
    return readMapText(draftFileText(draft, tier), "draft.map", &error);
}

bool passes(const LevelRating& rating, const GeneratorOptions& options) {
    if (rating.verdict != RatingVerdict::Rated || !rating.statesKnown) return false;
    if (rating.states < options.minStates) return false;
    if (options.maxStates != 0 && rating.states > options.maxStates) return false;
    if (rating.pushes < options.minPushes || rating.slack > options.maxSlack) return false;
    if (unusedPercent(rating) > options.maxUnused) return false;
    return !options.waterMatters || rating.waterMatters == WaterMatters::Yes;
}

// The rows without the rows and columns of wall beyond a one-square border.
std::vector<std::string> cropped(const std::vector<std::string>& rows) {
    const int32_t height = static_cast<int32_t>(rows.size());
    const int32_t width = height > 0 ? static_cast<int32_t>(rows[0].size()) : 0;
    int32_t top = height, bottom = -1, left = width, right = -1;
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            if (rows[r][c] == '#') continue;
            top = std::min(top, r);
            bottom = std::max(bottom, r);
            left = std::min(left, c);
            right = std::max(right, c);
        }
    }
    if (bottom < 0) return rows;
    std::vector<std::string> out;
    for (int32_t r = top - 1; r <= bottom + 1; ++r) out.push_back(rows[r].substr(left - 1, right - left + 3));
    return out;
}

// Walls up the floor the solution never touches and crops the walls around: the same solution
// still works, and the room shows only what the puzzle uses.
std::vector<std::string> trimmed(const std::vector<std::string>& rows, const LevelRating& rating) {
    std::vector<std::string> out = rows;
    const int32_t height = static_cast<int32_t>(rows.size());
    const int32_t width = height > 0 ? static_cast<int32_t>(rows[0].size()) : 0;
    std::vector<uint8_t> touched(static_cast<size_t>(width) * height, 0);
    int32_t x = 0, y = 0;
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            if (rows[r][c] == 'P') { x = c; y = r; }
            if (rows[r][c] == 'B' || rows[r][c] == 'T') touched[r * width + c] = 1;
        }
    }
    touched[y * width + x] = 1;
    for (const char letter : rating.solution) {
        const int32_t d = directionOfStep(letter);
        if (d < 0) break;
        x += kDx[d];
        y += kDy[d];
        touched[y * width + x] = 1;
        if (letter >= 'A' && letter <= 'Z') touched[(y + kDy[d]) * width + x + kDx[d]] = 1;
    }
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            if (out[r][c] == ' ' && !touched[r * width + c]) out[r][c] = '#';
        }
    }
    // Water that no floor borders any more is only a hole in the wall.
    for (int32_t r = 1; r + 1 < height; ++r) {
        for (int32_t c = 1; c + 1 < width; ++c) {
            if (out[r][c] != 'W') continue;
            bool bordered = false;
            for (int32_t d = 0; d < 4; ++d) {
                const char next = out[r + kDy[d]][c + kDx[d]];
                bordered = bordered || (next != '#' && next != 'W');
            }
            if (!bordered) out[r][c] = '#';
        }
    }
    return cropped(out);
}

}  // namespace

std::string draftFileText(const Draft& draft, int32_t tier) {
    int32_t targets = 0, boxes = 0;
    for (const std::string& row : draft.rows) {
        targets += static_cast<int32_t>(std::count(row.begin(), row.end(), 'T'));
        boxes += static_cast<int32_t>(std::count(row.begin(), row.end(), 'B'));
    }
    // Three times the playing time, in whole steps of 5 s.
    const int32_t limit = std::max<int32_t>(5, static_cast<int32_t>(std::lround(draft.rating.seconds * 3 / 5)) * 5);
    std::string text = "name=" + draft.name + "\r\nwidth=" +
                       std::to_string(draft.rows.empty() ? 0 : draft.rows[0].size()) +
                       "\r\nheight=" + std::to_string(draft.rows.size()) +
                       "\r\ntcount=" + std::to_string(targets) + "\r\nbcount=" + std::to_string(boxes) +
                       "\r\ndifficulty=1\r\ndifficultylevel=" + std::to_string(tier) +
                       "\r\ntimelimit=" + std::to_string(limit) + "\r\nmapstart\r\n";
    for (const std::string& row : draft.rows) text += row + "\r\n";
    return text + "mapend\r\neof\r\n";
}

GeneratorReport generateLevels(const GeneratorOptions& options) {
    GeneratorReport report;
    const int32_t targetCount = options.boxes - options.spare;
    for (int32_t attempt = 0; attempt < options.tries; ++attempt) {
        ++report.tried;
        Random random{options.seed * 0x100000001B3ull + static_cast<uint64_t>(attempt) * 0x9E3779B1ull};
        Grid grid;
        grid.width = options.width;
        grid.height = options.height;
        grid.cells.assign(static_cast<size_t>(grid.width) * grid.height, '#');
        carveRoom(grid, random);
        if (!layWater(grid, options.water, random)) continue;
        std::vector<int32_t> floor = cellsOf(grid, ' ');
        std::vector<int32_t> water = cellsOf(grid, 'W');
        if (targetCount < 1 || static_cast<int32_t>(floor.size()) < targetCount + 4 ||
            static_cast<int32_t>(water.size()) < options.spare) {
            continue;
        }
        std::vector<int32_t> targets, sunk;
        for (int32_t i = 0; i < targetCount; ++i) {
            const int32_t pick = random.below(static_cast<int32_t>(floor.size()));
            targets.push_back(floor[pick]);
            floor.erase(floor.begin() + pick);
        }
        for (const int32_t t : targets) grid.cells[t] = 'T';
        for (int32_t i = 0; i < options.spare; ++i) {
            const int32_t pick = random.below(static_cast<int32_t>(water.size()));
            sunk.push_back(water[pick]);
            water.erase(water.begin() + pick);
        }
        const Found found = searchBackwards(grid, targets, sunk, options.searchStates, random);
        if (!found.ok) continue;
        // Boxes that start on a target would need a letter the files do not have.
        bool onTarget = false;
        for (const int32_t box : found.boxes) onTarget = onTarget || grid.cells[box] == 'T';
        if (onTarget || grid.cells[found.player] == 'T') continue;

        Draft draft;
        draft.name = "Szkic " + std::to_string(options.seed) + "-" + std::to_string(attempt);
        draft.rows = rowsOf(grid, found.boxes, found.player);
        draft.rating = rateLevel(mapOf(draft.rows, options.tier), options.rateStates, 0.0);
        if (draft.rating.verdict != RatingVerdict::Rated) continue;
        Draft tight = draft;
        tight.rows = trimmed(draft.rows, draft.rating);
        tight.rating = rateLevel(mapOf(tight.rows, options.tier), options.rateStates, 0.0);
        if (passes(tight.rating, options)) {
            report.kept.push_back(tight);
        } else if (passes(draft.rating, options)) {
            report.kept.push_back(draft);
        }
    }
    return report;
}
