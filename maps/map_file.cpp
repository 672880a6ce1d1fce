// The .map format. The reader trusts nothing in the file: whatever it holds, the record it
// returns has rows of exactly `width` letters, `height` of them, and box and target arrays
// made from the letters actually present, and the first problem is reported with its line.
#include "maps/map_file.h"

#include "maps/map_library.h"
#include "maps/paths.h"

#include <charconv>
#include <cstdint>
#include <string_view>

namespace {

// Tests the six characters that isspace accepts in the C locale, by plain comparison, so the
// answer depends on no locale and a negative char value is simply not blank.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Base-10 integer: leading white space, an optional sign, digits; anything after the digits
// is ignored. False when there are no digits or the value does not fit in 32 bits.
bool parseInt32(std::string_view text, int32_t& result) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // The digits are read unsigned and in 64 bits, so the range is judged below on the whole
    // magnitude. from_chars takes no sign for an unsigned type, so "+-5" fails here, as does an
    // empty rest; a number too long even for 64 bits sets ec.
    uint64_t magnitude = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, magnitude, 10);
    if (ec != std::errc() || end == first) return false;
    if (negative) {
        // The negative side reaches one further than the positive: "-2147483648" has magnitude
        // 2^31 and passes, while "2147483648" is refused. The negation is done in 64 bits because
        // 2^31 does not fit in int32_t.
        if (magnitude > uint64_t{1} << 31) return false;
        result = static_cast<int32_t>(-static_cast<int64_t>(magnitude));
    } else {
        if (magnitude > uint64_t{INT32_MAX}) return false;
        result = static_cast<int32_t>(magnitude);
    }
    return true;
}

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

// Reader state for one file.
struct MapReader {
    GameMap map;
    MapReadError error;

    // Values as declared by the keys; the record's counts come from the letters.
    int32_t declaredBoxes = 0;
    int32_t declaredTargets = 0;
    // Before and After both read key lines, Inside takes rows, and Skipping drops the lines of a
    // second tile block up to its "mapend".
    enum class Block { Before, Inside, Skipping, After } block = Block::Before;
    bool blockUsable = false;   // sizes were valid when the block started
    // Set at the first "mapstart", usable or not, and never cleared: from then on the size keys
    // are fixed and another "mapstart" is refused.
    bool blockSeen = false;
    // Also the index of the next row to fill. It goes on counting past map.height when the block
    // has surplus rows.
    int32_t rowsRead = 0;
    bool tooManyBoxesReported = false;
    bool tooManyTargetsReported = false;

    // Keeps only the first problem, so callers may report freely and go on reading. ok() looks at
    // the reason alone, so a reason must never be empty; a line of 0 is allowed.
    void fail(int line, const std::string& reason) {
        if (error.ok()) {
            error.line = line;
            error.reason = reason;
        }
    }

    void readKeyLine(const std::string& line, int lineNumber);
    void startBlock(int lineNumber);
    void readRow(const std::string& line, int lineNumber);
    void endBlock(int lineNumber);
    void finish(int lastLine);
};

// Tries the keys one after the other and stores the value in the field of the first match. A
// repeated key overwrites the earlier value, except a size key once a block was seen.
void MapReader::readKeyLine(const std::string& line, int lineNumber) {
    struct IntKey {
        const char* key;
        int32_t* field;
        bool sizeKey;   // fixed once the tile block has started
    };
    if (parseKeyValue(line, "name", nullptr, &map.name)) return;
    const IntKey keys[] = {
        {"width", &map.width, true},
        {"height", &map.height, true},
        {"difficulty", &map.orderKey, false},
        {"difficultylevel", &map.difficultyLevel, false},
        {"tcount", &declaredTargets, true},
        {"bcount", &declaredBoxes, true},
        {"timelimit", &map.timeLimit, false},
    };
    for (const IntKey& k : keys) {
        int32_t value = 0;
        bool valueOk = false;
        if (!parseKeyValue(line, k.key, &value, nullptr, &valueOk)) continue;
        // The rows are already cut to the old sizes, so a "width=5" after the block would leave
        // rows and width disagreeing. The new value is dropped.
        if (k.sizeKey && blockSeen) {
            fail(lineNumber, quoted(k.key) + " given again after the tile block");
            return;
        }
        // The field keeps what it had. For a width never given before, that is 0, which startBlock
        // then refuses.
        if (!valueOk) {
            fail(lineNumber, "value of " + quoted(k.key) + " is not a 32-bit integer");
            return;
        }
        // A bad size is reported here, with the line of its key, yet still stored; startBlock
        // checks again and makes the block unusable for a bad width or height.
        if (k.sizeKey && value < 0) {
            fail(lineNumber, quoted(k.key) + " is negative");
        } else if ((k.field == &map.width || k.field == &map.height) && value > kMaxMapSide) {
            fail(lineNumber, quoted(k.key) + " is larger than " + std::to_string(kMaxMapSide));
        }
        *k.field = value;
        // The line is noted only for a value that parsed, since the returns above come first.
        if (k.field == &map.orderKey) error.orderKeyLine = lineNumber;
        if (k.field == &map.difficultyLevel) error.difficultyLevelLine = lineNumber;
        if (k.field == &map.timeLimit) error.timeLimitLine = lineNumber;
        return;
    }
    if (line == "mapstart") startBlock(lineNumber);
    // Every other line outside the tile block ("eof", empty lines, anything) is ignored.
}

void MapReader::startBlock(int lineNumber) {
    if (blockSeen) {
        fail(lineNumber, "second tile block");
        block = Block::Skipping;
        return;
    }
    blockSeen = true;
    block = Block::Inside;
    // The block stays Inside although blockUsable is false; otherwise its rows would be taken for
    // key lines. A file that gives no sizes ends up here too, with 0 x 0.
    if (map.width < 1 || map.height < 1 || map.width > kMaxMapSide || map.height > kMaxMapSide) {
        fail(lineNumber, "map size " + std::to_string(map.width) + " x " +
                             std::to_string(map.height) + " is not usable");
        return;   // the rows are read and dropped
    }
    int64_t cells = int64_t{map.width} * map.height;
    // Wrong counts are reported but do not stop the reading: they are only compared with the
    // letters found, and nothing is allocated from them.
    if (declaredBoxes < 0 || declaredTargets < 0) {
        fail(lineNumber, "negative box or target count");
    } else if (declaredBoxes > cells) {
        fail(lineNumber, "\"bcount\" is larger than the number of cells");
    } else if (declaredTargets > cells) {
        fail(lineNumber, "\"tcount\" is larger than the number of cells");
    }
    blockUsable = true;
    // An empty string marks a row not read yet. A row that was read has at least one letter,
    // because width is at least 1, so endBlock can tell the two apart.
    map.rows.assign(static_cast<std::size_t>(map.height), std::string());
}

// Cuts or pads one line to exactly width letters, then collects the start, boxes and targets from
// it. A longer line loses its tail without a report; a shorter one is reported and padded before
// the loop, which indexes every column.
void MapReader::readRow(const std::string& line, int lineNumber) {
    if (!blockUsable) return;
    if (rowsRead >= map.height) {
        fail(lineNumber, "tile block has more than " + std::to_string(map.height) + " rows");
        ++rowsRead;
        return;
    }
    const std::size_t width = static_cast<std::size_t>(map.width);
    std::string row = line.substr(0, width);
    if (row.size() < width) {
        fail(lineNumber, "row has " + std::to_string(line.size()) + " letters, " +
                             std::to_string(map.width) + " expected");
        row.resize(width, '.');   // the missing part is void
    }
    const int32_t y = rowsRead;
    for (std::size_t column = 0; column < width; ++column) {
        const int32_t x = static_cast<int32_t>(column);
        switch (row[column]) {
        // With several "P" the last one in reading order is the start, and without any it stays at
        // (0, 0). The reader reports neither; validateMap counts the letters for that.
        case 'P':
            map.startX = x;
            map.startY = y;
            break;
        case 'B':
            // The test comes before the push: with bcount=2 the third "B" finds two entries and is
            // reported. It is still added, since the arrays follow the letters and not the
            // declared count.
            if (static_cast<int64_t>(map.boxStartX.size()) == declaredBoxes &&
                !tooManyBoxesReported) {
                fail(lineNumber, "more letters \"B\" than \"bcount\"");
                tooManyBoxesReported = true;
            }
            // Both coordinates are pushed together, so the two arrays stay the same length, and
            // boxes are numbered row by row from the top left.
            map.boxStartX.push_back(x);
            map.boxStartY.push_back(y);
            break;
        case 'T':
            if (static_cast<int64_t>(map.targetX.size()) == declaredTargets &&
                !tooManyTargetsReported) {
                fail(lineNumber, "more letters \"T\" than \"tcount\"");
                tooManyTargetsReported = true;
            }
            map.targetX.push_back(x);
            map.targetY.push_back(y);
            break;
        default:
            break;
        }
    }
    map.rows[static_cast<std::size_t>(y)] = std::move(row);
    ++rowsRead;
}

// Closes the first tile block, either at its "mapend" or from finish when the file stops early. It
// compares what was read with what was declared and fills up missing rows.
void MapReader::endBlock(int lineNumber) {
    block = Block::After;
    if (!blockUsable) return;
    if (rowsRead < map.height) {
        fail(lineNumber, "tile block has " + std::to_string(rowsRead) + " rows, " +
                             std::to_string(map.height) + " expected");
    }
    if (static_cast<int64_t>(map.boxStartX.size()) < declaredBoxes) {
        fail(lineNumber, std::to_string(map.boxStartX.size()) + " letters \"B\", \"bcount\" is " +
                             std::to_string(declaredBoxes));
    }
    if (static_cast<int64_t>(map.targetX.size()) < declaredTargets) {
        fail(lineNumber, std::to_string(map.targetX.size()) + " letters \"T\", \"tcount\" is " +
                             std::to_string(declaredTargets));
    }
    // Rows the file did not give are void.
    for (std::string& row : map.rows) {
        if (row.empty()) row.assign(static_cast<std::size_t>(map.width), '.');
    }
}

// Must run once after the last line, whatever was read: it closes an open block and brings counts,
// box arrays and index in line with the letters. The player's position is not set here; that takes
// a resetToStart.
void MapReader::finish(int lastLine) {
    if (block == Block::Inside || block == Block::Skipping) {
        fail(lastLine, "tile block not closed by \"mapend\"");
        // Only an open first block needs closing. While a second one is skipped, the first has
        // already been through endBlock.
        if (block == Block::Inside) endBlock(lastLine);
    }
    if (!blockSeen) fail(0, lastLine == 0 ? "empty file" : "no tile block");
    if (!blockUsable) {
        // Nothing usable was read: a record without rows, consistent with its zero size.
        map.width = 0;
        map.height = 0;
        map.rows.clear();
        map.startX = 0;
        map.startY = 0;
        map.boxStartX.clear();
        map.boxStartY.clear();
        map.targetX.clear();
        map.targetY.clear();
    }
    // The counts come from the arrays, not from "bcount" and "tcount". At most 1000 x 1000 cells
    // hold a letter, so the sizes fit in 32 bits.
    map.boxCount = static_cast<int32_t>(map.boxStartX.size());
    map.targetCount = static_cast<int32_t>(map.targetX.size());
    const std::size_t boxes = map.boxStartX.size();
    map.boxX = map.boxStartX;
    map.boxY = map.boxStartY;
    map.boxStep.assign(boxes, 0);
    map.boxDirection.assign(boxes, 0);
    map.boxSunk.assign(boxes, 0);
    // Comes last because the index is built from the box and target arrays set above.
    map.indexBoxes();
}

// Counts in the rows rather than taking the record's arrays and counts, so letters painted since
// the last read are included.
void countLetters(const GameMap& map, int& starts, int& targets, int& boxes) {
    starts = targets = boxes = 0;
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            switch (map.tileAt(x, y)) {
            case 'P': ++starts; break;
            case 'T': ++targets; break;
            case 'B': ++boxes; break;
            default: break;
            }
        }
    }
}

}  // namespace

bool parseKeyValue(const std::string& line, const std::string& key, int32_t* intValue,
                   std::string* textValue, bool* valueOk) {
    // The length test guards the access to line[key.size()]. Requiring "=" right there keeps keys
    // with a common beginning apart: "difficultylevel=2" does not match "difficulty", whose next
    // letter would be "l".
    if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 ||
        line[key.size()] != '=') {
        return false;
    }
    std::string_view value(line);
    value.remove_prefix(key.size() + 1);
    int32_t parsed = 0;
    bool ok = parseInt32(value, parsed);
    if (ok && intValue != nullptr) *intValue = parsed;
    if (valueOk != nullptr) *valueOk = ok;
    if (textValue != nullptr) *textValue = std::string(value);   // last: it may alias `line`
    return true;
}

GameMap readMapText(const std::string& text, const std::string& path, MapReadError* error) {
    MapReader reader;
    reader.map.filePath = path;
    std::vector<std::string> lines = splitLines(text);
    int lineNumber = 0;
    // Lines are numbered from 1 and lineNumber stays 0 for a text without lines, which finish
    // reports as an empty file. Key lines after "mapend" are still read.
    for (const std::string& line : lines) {
        ++lineNumber;
        switch (reader.block) {
        case MapReader::Block::Inside:
            if (line == "mapend") {
                reader.endBlock(lineNumber);
            } else {
                reader.readRow(line, lineNumber);
            }
            break;
        case MapReader::Block::Skipping:
            if (line == "mapend") reader.block = MapReader::Block::After;
            break;
        case MapReader::Block::Before:
        case MapReader::Block::After:
            reader.readKeyLine(line, lineNumber);
            break;
        }
    }
    reader.finish(lineNumber);
    if (error != nullptr) *error = reader.error;
    // The move is written out because a member of a local object is not moved implicitly on
    // return; without it the whole record would be copied.
    return std::move(reader.map);
}

GameMap readMapFile(const std::string& path, MapReadError* error) {
    std::string text;
    switch (readTextFile(path, text)) {
    case FileReadStatus::Ok:
        return readMapText(text, path, error);
    case FileReadStatus::CannotOpen:
    case FileReadStatus::NotAFile:
    case FileReadStatus::TooLarge:
        break;
    }
    GameMap blank;
    blank.filePath = path;
    if (error != nullptr) {
        *error = MapReadError{};
        error->reason = "cannot be read";
    }
    return blank;
}

// The order decides which problem is named when several apply: the start first, then too many
// targets, then none. Spare boxes are allowed, so 3 boxes and 2 targets pass. MapWritten here
// means only that the checks passed; nothing is written.
MapValidation validateMap(const GameMap& map) {
    int starts = 0, targets = 0, boxes = 0;
    countLetters(map, starts, targets, boxes);
    if (map.height <= 0 || starts == 0) return NoStart;
    if (starts > 1) return ManyStarts;
    if (targets > boxes) return MoreTargetsThanBoxes;
    if (targets == 0) return NoTargets;
    return MapWritten;
}

// The counts are taken from the letters, so they agree with the rows when read back. The keys must
// stand before "mapstart", as the reader needs the sizes there. Name, difficulty and time limit
// are fixed texts; of the record's own settings only difficultyLevel is carried over.
std::string mapFileText(const GameMap& map) {
    int starts = 0, targets = 0, boxes = 0;
    countLetters(map, starts, targets, boxes);
    const std::string end = "\r\n";
    std::string text;
    text += "name=Custom map" + end;
    text += "width=" + std::to_string(map.width) + end;
    text += "height=" + std::to_string(map.height) + end;
    text += "tcount=" + std::to_string(targets) + end;
    text += "bcount=" + std::to_string(boxes) + end;
    text += "difficulty=1" + end;
    text += "difficultylevel=" + std::to_string(map.difficultyLevel) + end;
    text += "timelimit=60" + end;
    text += "mapstart" + end;
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) text += map.tileAt(x, y);
        text += end;
    }
    text += "mapend" + end;
    text += "eof" + end;
    return text;
}

// Checks the letters, proves the text by reading it in memory, and only then replaces the file.
// The library's record is untouched until the file has been written, so each earlier return leaves
// it as it was.
MapValidation writeMapFile() {
    GameMap* map = currentMap();
    if (map == nullptr) return MapWriteFailed;
    MapValidation result = validateMap(*map);
    if (result != MapWritten) return result;

    // The text must read back as a sound map (a size beyond the reader's limit, a line break
    // painted into a row) before it may replace the file.
    std::string text = mapFileText(*map);
    MapReadError check;
    GameMap written = readMapText(text, map->filePath, &check);
    if (!check.ok()) return MapWriteFailed;
    if (!writeFileAtomically(map->filePath, text)) return MapWriteFailed;

    // If the new file cannot be read back cleanly, the record parsed from the same text takes its
    // place; the write itself succeeded, so the result is still MapWritten.
    MapReadError reread;
    GameMap fromFile = readMapFile(map->filePath, &reread);
    *map = reread.ok() ? std::move(fromFile) : std::move(written);
    // The reader leaves the player's position at its default, so the fresh record needs this
    // before it can be played.
    map->resetToStart();
    return MapWritten;
}
