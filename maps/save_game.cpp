// The .sav format. A save on disk is outside input that the game later writes back under
// the record's name, so the reader ties that name to the file itself and replaces every value
// the game could not use; the writer only ever writes a plain file inside "Saves".
#include "maps/save_game.h"

#include "maps/paths.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

const std::string kSaveExtension = ".sav";

// Matches "<prefix><i>=" with i in plain decimal (no sign, no leading zero), as the key
// "<prefix>" + i would. Gives the index, or false when the line is no such key line.
bool indexedKey(const std::string& line, const std::string& prefix, uint64_t& index) {
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    const char* first = line.data() + prefix.size();
    const char* last = line.data() + line.size();
    if (first == last || *first < '0' || *first > '9') return false;
    auto [end, ec] = std::from_chars(first, last, index, 10);
    if (ec != std::errc() || end == last || *end != '=') return false;
    if (*first == '0' && end - first > 1) return false;
    return true;
}

std::string quoted(const std::string& text) { return "\"" + printableText(text) + "\""; }

std::string fileStem(const std::string& path) {
    std::string name = lastPathComponent(path);
    if (name.size() >= kSaveExtension.size() &&
        name.compare(name.size() - kSaveExtension.size(), kSaveExtension.size(),
                     kSaveExtension) == 0) {
        name.resize(name.size() - kSaveExtension.size());
    }
    return name;
}

struct SaveReader {
    SaveGame save;
    MapReadError error;
    std::vector<uint8_t> boxLineSeen;   // 3 per box: x, y, sunk
    // Line of the last key that set each checked field, for the problems found at the end.
    int levelLine = 0, restartLine = 0, facingLine = 0, timeLeftLine = 0, moveCountLine = 0;

    void fail(int line, const std::string& reason) {
        if (error.ok()) {
            error.line = line;
            error.reason = reason;
        }
    }

    void readLine(const std::string& line, int lineNumber, std::size_t lineCount);
    bool readBoxLine(const std::string& line, int lineNumber);
    void finish(bool nameSeen);
};

// A "boxx<i>", "boxy<i>" or "boxd<i>" line: almost every line of a save, so it is tried first
// (no other key starts with "box"). False when the line is none of them.
bool SaveReader::readBoxLine(const std::string& line, int lineNumber) {
    uint64_t index = 0;
    bool valueOk = false;
    static const std::string boxKeys[] = {"boxx", "boxy", "boxd"};
    for (int part = 0; part < 3; ++part) {
        if (!indexedKey(line, boxKeys[part], index)) continue;
        if (index >= static_cast<uint64_t>(save.boxCount)) {
            fail(lineNumber, "box line before \"bcount\" or beyond it");
            return true;
        }
        const std::string key = boxKeys[part] + std::to_string(index);
        std::vector<int32_t>& field = part == 0 ? save.boxX : part == 1 ? save.boxY : save.boxSunk;
        int32_t& entry = field[index];
        parseKeyValue(line, key, &entry, nullptr, &valueOk);
        if (!valueOk) fail(lineNumber, "value of " + quoted(key) + " is not a 32-bit integer");
        if (part == 2 && entry != 0 && entry != 1) {
            fail(lineNumber, quoted(key) + " is not 0 or 1");
            entry = 1;   // any non-zero value means sunk
        }
        boxLineSeen[index * 3 + static_cast<std::size_t>(part)] = 1;
        return true;
    }
    return false;
}

void SaveReader::readLine(const std::string& line, int lineNumber, std::size_t lineCount) {
    if (readBoxLine(line, lineNumber)) return;
    struct IntKey {
        const char* key;
        int32_t* field;
    };
    const IntKey keys[] = {
        {"level", &save.level},       {"restart", &save.restart}, {"playerx", &save.playerX},
        {"playery", &save.playerY},   {"playerr", &save.facing},  {"timeleft", &save.timeLeft},
        {"mcount", &save.moveCount},
    };
    for (const IntKey& k : keys) {
        bool valueOk = false;
        if (!parseKeyValue(line, k.key, k.field, nullptr, &valueOk)) continue;
        if (!valueOk) fail(lineNumber, "value of " + quoted(k.key) + " is not a 32-bit integer");
        if (k.field == &save.level) levelLine = lineNumber;
        if (k.field == &save.restart) restartLine = lineNumber;
        if (k.field == &save.facing) facingLine = lineNumber;
        if (k.field == &save.timeLeft) timeLeftLine = lineNumber;
        if (k.field == &save.moveCount) moveCountLine = lineNumber;
        return;
    }

    int32_t value = 0;
    bool valueOk = false;
    if (parseKeyValue(line, "bcount", &value, nullptr, &valueOk)) {
        // The box arrays are made here. Each box takes three lines, so a count the file
        // cannot hold is absurd and gives no boxes rather than a huge allocation.
        if (!valueOk || value < 0 || value > kMaxSaveBoxes ||
            static_cast<uint64_t>(value) * 3 > lineCount) {
            fail(lineNumber, "\"bcount\" is not a usable box count");
            value = 0;
        }
        save.boxCount = value;
        const std::size_t boxes = static_cast<std::size_t>(value);
        save.boxX.assign(boxes, 0);
        save.boxY.assign(boxes, 0);
        save.boxSunk.assign(boxes, 0);
        boxLineSeen.assign(boxes * 3, 0);
        return;
    }

    uint64_t index = 0;
    if (indexedKey(line, "score", index)) {
        if (index >= static_cast<uint64_t>(kSaveScoreCount)) return;   // no such key
        const std::string key = "score" + std::to_string(index);
        int32_t& score = save.scores[index];
        parseKeyValue(line, key, &score, nullptr, &valueOk);
        if (!valueOk) {
            fail(lineNumber, "value of " + quoted(key) + " is not a 32-bit integer");
        } else if (score < 0 || score > kMaxSaveScore) {
            fail(lineNumber, quoted(key) + " is outside 0 to " + std::to_string(kMaxSaveScore));
            score = 0;
        }
        return;
    }

    // Every other line ("eof", empty lines, unknown keys) is ignored.
}

void SaveReader::finish(bool nameSeen) {
    if (!nameSeen) fail(0, "no \"name\" line");
    for (std::size_t i = 0; i < boxLineSeen.size(); ++i) {
        if (!boxLineSeen[i]) {
            fail(0, "box lines missing for box " + std::to_string(i / 3));
            break;
        }
    }
    if (save.restart != 0 && save.restart != 1) {
        fail(restartLine, "\"restart\" is not 0 or 1");
        save.restart = 1;
    }
    if (save.facing < 0 || save.facing > 3) {
        fail(facingLine, "\"playerr\" is not a direction");
        save.facing = 0;
    }
    const bool anyLevel = save.name == kEditorSaveName || save.name.rfind(kCollectionSavePrefix, 0) == 0;
    if (!anyLevel && (save.level < 0 || save.level > kSaveScoreCount)) {
        fail(levelLine, "\"level\" is outside 0 to 20");
        save.level = save.level < 0 ? 0 : kSaveScoreCount;
    }
    if (save.timeLeft < 0) {
        fail(timeLeftLine, "\"timeleft\" is negative");
        save.timeLeft = 0;
    }
    if (save.moveCount < 0) {
        fail(moveCountLine, "\"mcount\" is negative");
        save.moveCount = 0;
    }
}

}  // namespace

std::string savePath(const std::string& name) {
    return joinPath(gameDirectories.saves, name + kSaveExtension);
}

std::string saveStepsPath(const std::string& name) {
    return joinPath(gameDirectories.saves, name + ".path");
}

bool isPlainSaveName(const std::string& name) {
    // 255 bytes is the usual limit of one file name, ".sav" included.
    if (name.empty() || name.size() + kSaveExtension.size() > 255) return false;
    if (name.front() == '.' || name.find("..") != std::string::npos) return false;
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    }
    return true;
}

std::string saveGameText(const GameMap& map, bool restart, int32_t clock,
                         const int32_t scores[20], int32_t level, const std::string& name) {
    const std::string end = "\r\n";
    std::string text;
    text += "name=" + name + end;
    text += "level=" + std::to_string(level) + end;
    text += std::string("restart=") + (restart ? "1" : "0") + end;
    text += "playerx=" + std::to_string(map.playerX) + end;
    text += "playery=" + std::to_string(map.playerY) + end;
    text += "playerr=" + std::to_string(map.facing) + end;
    text += "timeleft=" + std::to_string(clock) + end;
    text += "mcount=" + std::to_string(map.moveCount) + end;

    // Only boxes every array has an entry for are written.
    std::size_t boxes = map.boxCount > 0 ? static_cast<std::size_t>(map.boxCount) : 0;
    boxes = std::min({boxes, map.boxX.size(), map.boxY.size(), map.boxSunk.size()});
    text += "bcount=" + std::to_string(boxes) + end;
    // Appended in place: a level may hold a million boxes, three lines each.
    text.reserve(text.size() + boxes * 48 + 1024);
    const auto appendLine = [&text](const char* key, std::size_t index, int64_t value) {
        char digits[24];
        text += key;
        text.append(digits, std::to_chars(digits, digits + sizeof digits, index).ptr);
        text += '=';
        text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
        text += "\r\n";
    };
    for (std::size_t i = 0; i < boxes; ++i) {
        appendLine("boxx", i, map.boxX[i]);
        appendLine("boxy", i, map.boxY[i]);
        appendLine("boxd", i, map.boxSunk[i] ? 1 : 0);
    }
    if (name != kEditorSaveName && scores != nullptr) {
        for (int32_t i = 0; i < level && i < kSaveScoreCount; ++i) {
            text += "score" + std::to_string(i) + "=" + std::to_string(scores[i]) + end;
        }
    }
    text += "eof" + end;
    return text;
}

bool writeSaveGame(const GameMap& map, bool restart, int32_t clock, const int32_t scores[20],
                   int32_t level, const std::string& name) {
    if (!isPlainSaveName(name)) return false;
    if (!ensureDirectory(gameDirectories.saves)) return false;
    return writeFileAtomically(savePath(name),
                               saveGameText(map, restart, clock, scores, level, name));
}

SaveGame readSaveText(const std::string& text, const std::string& path, MapReadError* error) {
    SaveReader reader;
    // The record is named after its file: the game writes it back under this name.
    reader.save.name = fileStem(path);
    if (text.size() > kMaxSaveBytes) {
        reader.fail(0, "larger than any save the game writes (" + std::to_string(kMaxSaveBytes) + " bytes)");
        if (error != nullptr) *error = reader.error;
        return std::move(reader.save);
    }
    // Lines one at a time: a save of the largest level has three million of them.
    const std::size_t lineCount = forEachLine(text, [](std::string_view) {});
    bool nameSeen = false;
    int lineNumber = 0;
    std::string line;
    forEachLine(text, [&](std::string_view view) {
        line.assign(view);
        ++lineNumber;
        std::string nameLine;
        if (parseKeyValue(line, "name", nullptr, &nameLine)) {
            nameSeen = true;
            if (nameLine != reader.save.name) {
                reader.fail(lineNumber,
                            "name " + quoted(nameLine) + " differs from the file name");
            }
            return;
        }
        reader.readLine(line, lineNumber, lineCount);
    });
    reader.finish(nameSeen);
    if (error != nullptr) *error = reader.error;
    return std::move(reader.save);
}

SaveGame readSaveGame(const std::string& path, MapReadError* error) {
    std::string text;
    if (readTextFile(path, text, kMaxSaveBytes) == FileReadStatus::Ok) return readSaveText(text, path, error);
    if (error != nullptr) {
        *error = MapReadError{};
        error->reason = "cannot be read";
    }
    return SaveGame{};
}
