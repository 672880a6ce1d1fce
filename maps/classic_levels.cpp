// Reading the standard box-pushing text notation into the game's map record, and writing a
// map's start back in it. The reader trusts nothing: counts are capped, rows past the largest
// side are cut, and any byte that is not a board letter makes a line text, not a board row.
#include "maps/classic_levels.h"

#include "app/language.h"

#include "game/rules.h"
#include "maps/map_file.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <utility>

namespace {

constexpr int kTabWidth = 8;
// Counts let a few bytes stand for a thousand letters; the letters of all boards together stay
// within this many, so no file can ask for more memory than a very large collection needs.
constexpr size_t kMaxBoardLetters = size_t{64} << 20;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBoardLetter(char c) {
    switch (c) {
        case '#': case '@': case '+': case '$': case '*': case '.': case ' ': case '-':
        case '_': case kClassicWater: case kClassicSunkBox:
            return true;
        default:
            return false;
    }
}

// A board row (or several joined by '|', or with counts): board letters, digits and '|' only,
// with at least one wall.
bool isBoardLine(std::string_view line) {
    bool wall = false;
    for (const char c : line) {
        if (c == '#') wall = true;
        if (!isBoardLetter(c) && !isDigit(c) && c != '|' && c != '\t') return false;
    }
    return wall;
}

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The value of a "Key:" line (the key compared without regard to ASCII case), trimmed.
bool keyValue(std::string_view line, std::string_view key, std::string& value) {
    line = trimmed(line);
    if (line.size() < key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        char c = line[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != key[i]) return false;
    }
    value = std::string(trimmed(line.substr(key.size())));
    return true;
}

bool isKey(std::string_view line, std::string_view key) {
    std::string ignored;
    return keyValue(line, key, ignored);
}

// Appends the rows of one board line to the level: counts and tabs expanded, '|' starting a
// new row. Rows stop at one letter past the largest side, and the rows at one past the most;
// `letters` counts down what all boards may still hold.
void addBoardLine(std::string_view line, ClassicLevel& level, size_t& letters) {
    constexpr size_t kCut = static_cast<size_t>(kMaxMapSide) + 1;
    const auto newRow = [&level] {
        if (level.lines.size() >= kCut) {
            level.tooLarge = true;
            return false;
        }
        level.lines.emplace_back();
        return true;
    };
    if (!newRow()) return;
    size_t count = 0;
    bool counted = false;
    for (const char c : line) {
        if (isDigit(c)) {
            count = std::min(count * 10 + static_cast<size_t>(c - '0'), kCut);
            counted = true;
            continue;
        }
        if (c == '|') {
            if (!newRow()) return;
            count = 0;
            counted = false;
            continue;
        }
        std::string& row = level.lines.back();
        size_t repeat = counted ? count : 1;
        char letter = c;
        if (c == '\t') {
            letter = ' ';
            repeat *= kTabWidth - row.size() % kTabWidth;
        }
        if (row.size() + repeat > kCut) {
            level.tooLarge = true;
            repeat = kCut - row.size();
        }
        if (repeat > letters) {
            level.tooLarge = true;
            return;
        }
        letters -= repeat;
        row.append(repeat, letter);
        count = 0;
        counted = false;
    }
}

// The line starting at `start` (CR of a CR LF left out) and where the next one starts.
std::string_view lineAt(std::string_view text, size_t start, size_t& next) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    next = end + 1;
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Finds the "Comment-End:" lines after given places, remembering the last answer, so that the
// whole text is searched at most once however many comments it opens.
struct CommentEnds {
    std::string_view text;
    size_t found = 0;        // start of the "Comment-End:" line found last
    size_t foundLine = 0;    // its line number, from 1
    size_t searchedFrom = std::string_view::npos;   // the search that found it (or nothing)

    // The first "Comment-End:" line starting at `from` or later, as its start and line number;
    // false when there is none.
    bool after(size_t from, size_t lineNumber, size_t& start, size_t& endLine) {
        if (searchedFrom == std::string_view::npos || from < searchedFrom ||
            (found != std::string_view::npos && from > found)) {
            searchedFrom = from;
            found = std::string_view::npos;
            for (size_t at = from, number = lineNumber; at < text.size(); ++number) {
                size_t next = 0;
                if (isKey(lineAt(text, at, next), "comment-end:")) {
                    found = at;
                    foundLine = number;
                    break;
                }
                at = next;
            }
        }
        if (found == std::string_view::npos) return false;
        start = found;
        endLine = foundLine;
        return true;
    }
};

}  // namespace

ClassicFile readClassicText(std::string_view text) {
    // A "Comment:" line that no end follows is a line of its own, not the start of a block
    // swallowing the rest of the file.
    CommentEnds commentEnds{text};
    ClassicFile file;
    enum class Place { Header, Board, AfterBoard, Between } place = Place::Header;
    std::string titleBefore;    // the last "Title:" or "; " line outside a board's own lines
    bool titleBeforeAdjacent = false;   // ...with no blank line between it and now
    std::string headerTitle;
    std::string value;
    size_t letters = kMaxBoardLetters;
    size_t lineNumber = 0;
    for (size_t start = 0, next = 0; start < text.size(); start = next) {
        const std::string_view line = lineAt(text, start, next);
        ++lineNumber;
        if (isBoardLine(line)) {
            if (place != Place::Board) {
                ClassicLevel level;
                level.number = static_cast<int>(file.levels.size()) + 1;
                level.firstLine = static_cast<int>(std::min<size_t>(lineNumber, INT32_MAX));
                if (place == Place::Header && !titleBefore.empty() && !titleBeforeAdjacent &&
                    titleBefore == headerTitle) {
                    titleBefore.clear();   // the collection's name, not the level's
                }
                level.title = std::move(titleBefore);
                titleBefore.clear();
                file.levels.push_back(std::move(level));
                place = Place::Board;
            }
            addBoardLine(line, file.levels.back(), letters);
            continue;
        }
        if (place == Place::Board) place = Place::AfterBoard;
        if (trimmed(line).empty()) {
            if (place == Place::AfterBoard) place = Place::Between;
            titleBeforeAdjacent = false;
            continue;
        }
        size_t endStart = 0, endLine = 0;
        if (keyValue(line, "comment:", value) && value.empty() &&
            commentEnds.after(next, lineNumber + 1, endStart, endLine)) {
            lineAt(text, endStart, next);
            lineNumber = endLine;
            continue;
        }
        if (place == Place::AfterBoard) {
            ClassicLevel& level = file.levels.back();
            if (keyValue(line, "title:", value)) {
                level.title = value;
            } else if (keyValue(line, "author:", value)) {
                level.author = value;
            }
            continue;
        }
        if (place == Place::Header) {
            if (keyValue(line, "collection:", value)) {
                file.name = value;
                continue;
            }
            if (keyValue(line, "author:", value)) {
                file.author = value;
                continue;
            }
            if (keyValue(line, "title:", value)) headerTitle = value;
        }
        if (keyValue(line, "title:", value) ||
            (line.front() == ';' && !(value = std::string(trimmed(line.substr(1)))).empty())) {
            titleBefore = value;
            titleBeforeAdjacent = true;
        }
    }
    // A header "Title:" names the collection unless it was the first level's own title.
    if (file.name.empty() && !headerTitle.empty() &&
        (file.levels.empty() || file.levels.front().title != headerTitle)) {
        file.name = headerTitle;
    }
    return file;
}

std::vector<ClassicLevel> readClassicLevels(std::istream& in) {
    std::ostringstream content;
    content << in.rdbuf();
    return readClassicText(content.str()).levels;
}

const char* classicProblemReport(ClassicProblem problem) {
    switch (problem) {
        case ClassicProblem::None: return "";
        case ClassicProblem::TooLarge: return "larger than 1000 squares a side";
        case ClassicProblem::NoPlayer: return "no player";
        case ClassicProblem::ManyPlayers: return "more than one player";
        case ClassicProblem::NoGoal: return "no goal";
        case ClassicProblem::MoreGoalsThanBoxes: return "more goals than boxes";
        case ClassicProblem::OpenBoard: return "the player can walk off the board";
    }
    return "";
}

const char* classicProblemText(ClassicProblem problem) {
    switch (problem) {
        case ClassicProblem::None: return "";
        case ClassicProblem::TooLarge: return N_("plansza ma bok dłuższy niż 1000 pól");
        case ClassicProblem::NoPlayer: return N_("brak gracza");
        case ClassicProblem::ManyPlayers: return N_("więcej niż jeden gracz");
        case ClassicProblem::NoGoal: return N_("brak miejsc docelowych");
        case ClassicProblem::MoreGoalsThanBoxes: return N_("więcej miejsc docelowych niż skrzyń");
        case ClassicProblem::OpenBoard: return N_("gracz może wyjść poza planszę");
    }
    return "";
}

ClassicProblem classicLevelProblem(const ClassicLevel& level, GameMap& map) {
    size_t width = 0;
    for (const std::string& line : level.lines) width = std::max(width, line.size());
    const int32_t height = static_cast<int32_t>(level.lines.size());
    map = GameMap{};
    if (level.tooLarge || width > static_cast<size_t>(kMaxMapSide) || height > kMaxMapSide) {
        return ClassicProblem::TooLarge;
    }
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
                case kClassicWater: letter = 'W'; break;
                case kClassicSunkBox: letter = 'D'; break;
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
    if (players != 1) return players == 0 ? ClassicProblem::NoPlayer : ClassicProblem::ManyPlayers;
    if (map.targetX.empty()) return ClassicProblem::NoGoal;
    if (map.targetX.size() > map.boxStartX.size()) return ClassicProblem::MoreGoalsThanBoxes;
    // Floor the player cannot reach (boxes do not stop the walk) lies outside the walls; the
    // walk must not get past the board's edge or the end of a shorter row. Boxes and goals
    // out of reach stay: they belong to the level as written (it may be unsolvable).
    std::vector<std::vector<uint8_t>> inside(height, std::vector<uint8_t>(width, 0));
    std::vector<std::pair<int32_t, int32_t>> stack = {{map.startX, map.startY}};
    inside[map.startY][map.startX] = 1;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        for (int32_t d = 0; d < 4; ++d) {
            const int32_t nx = x + kDirectionDx[d], ny = y + kDirectionDy[d];
            if (nx < 0 || ny < 0 || nx >= map.width || ny >= height) return ClassicProblem::OpenBoard;
            const char letter = map.rows[ny][nx];
            if (letter == '.') return ClassicProblem::OpenBoard;
            if (inside[ny][nx] || letter == '#') continue;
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
    return ClassicProblem::None;
}

bool classicLevelMap(const ClassicLevel& level, GameMap& map, std::string& why) {
    const ClassicProblem problem = classicLevelProblem(level, map);
    why = classicProblemReport(problem);
    return problem == ClassicProblem::None;
}

std::string classicBoardText(const GameMap& map) {
    if (map.width <= 0 || map.height <= 0 || map.rows.size() != static_cast<size_t>(map.height)) {
        return "";
    }
    const int32_t width = map.width, height = map.height;
    std::vector<std::string> rows(height, std::string(width, ' '));
    const auto at = [&](int32_t x, int32_t y) -> char& { return rows[y][x]; };
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width && x < static_cast<int32_t>(map.rows[y].size()); ++x) {
            switch (map.rows[y][x]) {
                case '#': at(x, y) = '#'; break;
                case 'W': at(x, y) = kClassicWater; break;
                case 'D': at(x, y) = kClassicSunkBox; break;
                case '.': at(x, y) = '#'; break;   // void: blocked; made floor below where outside
                default: at(x, y) = ' '; break;
            }
        }
    }
    const auto onMap = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < width && y < height; };
    for (size_t i = 0; i < map.targetX.size(); ++i) {
        if (onMap(map.targetX[i], map.targetY[i])) at(map.targetX[i], map.targetY[i]) = '.';
    }
    for (size_t i = 0; i < map.boxStartX.size() && i < map.boxStartY.size(); ++i) {
        const int32_t x = map.boxStartX[i], y = map.boxStartY[i];
        if (onMap(x, y)) at(x, y) = at(x, y) == '.' ? '*' : '$';
    }
    if (onMap(map.startX, map.startY)) {
        char& player = at(map.startX, map.startY);
        player = player == '.' ? '+' : '@';
    }
    // Void the player cannot reach from the board's edge stays a wall; void joined to the edge
    // through other void is outside the level and written as space.
    std::vector<uint8_t> outside(static_cast<size_t>(width) * height, 0);
    std::vector<std::pair<int32_t, int32_t>> stack;
    const auto visit = [&](int32_t x, int32_t y) {
        const size_t square = static_cast<size_t>(y) * width + x;
        if (outside[square] || map.rows[y][x] != '.') return;
        outside[square] = 1;
        at(x, y) = ' ';
        stack.push_back({x, y});
    };
    for (int32_t x = 0; x < width; ++x) {
        visit(x, 0);
        visit(x, height - 1);
    }
    for (int32_t y = 0; y < height; ++y) {
        visit(0, y);
        visit(width - 1, y);
    }
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        for (int32_t d = 0; d < 4; ++d) {
            const int32_t nx = x + kDirectionDx[d], ny = y + kDirectionDy[d];
            if (onMap(nx, ny)) visit(nx, ny);
        }
    }
    // Outside void beside the level's own squares borders it: a wall there keeps the player in.
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (!outside[static_cast<size_t>(y) * width + x]) continue;
            for (int32_t d = 0; d < 4; ++d) {
                const int32_t nx = x + kDirectionDx[d], ny = y + kDirectionDy[d];
                if (!onMap(nx, ny)) continue;
                const char next = map.rows[ny][nx];
                if (next != '.' && next != '#') at(x, y) = '#';
            }
        }
    }
    std::string text;
    for (std::string& row : rows) {
        const size_t end = row.find_last_not_of(' ');
        if (end == std::string::npos) continue;   // an empty row would end the board
        row.resize(end + 1);
        text += row;
        text += '\n';
    }
    return text;
}
