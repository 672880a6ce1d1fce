// The records store: its text form, the reader that refuses a damaged file whole, the orderings
// of results and what one win changes.
//
// The file, one block per level in the order of first wins:
//   level=k0123…            the level's key, starts the block
//   title=Oczko wodne       the name at the last win
//   solved=2026-12-17       the first win
//   wins=3
//   time=83.533             the least time, in seconds
//   moves=120 45 uurrDD…    best by moves: moves, pushes, solution
//   pushes=130 40 uurr…     best by pushes: moves, pushes, solution
// A result known only by its moves (a win after a resumed game whose path was lost) is written
// "moves=120". Lines starting with '#' and empty lines are comments; fields the reader does not
// know are skipped, so a later game's store still reads.
#include "maps/records.h"

#include "app/language.h"

#include "maps/level_key.h"
#include "maps/paths.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string_view>
#include <utility>

// Turns store text into level records and back, and folds each win into the store in memory.
// loadRecords passes the file to parseRecords, which builds a separate store and hands it over
// once the whole text has passed. addWin then updates or appends a record through the two
// orderings, and writeRecords saves what recordsText makes of the result. The levels vector and
// the byKey index must change together, since byKey holds positions in levels. The writer keeps to
// the forms the reader accepts, because one bad line makes the reader refuse the whole text.
RecordsStore recordsStore;

namespace {

// The store may be large (every level of many collections, with two solutions each), but a
// file beyond this is not one the game wrote.
constexpr std::size_t kMaxStoreBytes = 512u * 1024u * 1024u;
// Ten years in milliseconds: no time the clock can show is longer.
constexpr int64_t kMaxTimeMs = int64_t{10} * 365 * 24 * 3600 * 1000;

// Accepts a number that fills the whole text: from_chars takes no leading space or plus sign, and
// the test of next refuses leftovers such as "12x". Overflow comes back as an error. A number
// outside low to high is already in value when false is returned, so callers use value after
// success only.
bool readInt(std::string_view text, int64_t low, int64_t high, int64_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && next == end && value >= low && value <= high;
}

// Checks the shape, not the calendar: ten characters, dashes at 4 and 7, digits elsewhere. The
// length is tested first so that the fixed positions exist.
bool isDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) continue;
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// "83.533" -> 83533.
bool readSeconds(std::string_view text, int64_t& ms) {
    const std::size_t dot = text.find('.');
    // The dot and exactly three digits must remain: "83.533" has its dot at 2 and 6 - 2 = 4, while
    // "83.5" leaves 2 and is refused. This lets the fraction be read directly as milliseconds.
    if (dot == std::string_view::npos || text.size() - dot != 4) return false;
    int64_t seconds = 0, fraction = 0;
    if (!readInt(text.substr(0, dot), 0, kMaxTimeMs / 1000, seconds)) return false;
    if (!readInt(text.substr(dot + 1), 0, 999, fraction)) return false;
    // "-00" is three characters that readInt takes as 0, within its range, so a sign in the
    // fraction has to be refused separately.
    if (text[dot + 1] == '-' || text[dot + 1] == '+') return false;
    ms = seconds * 1000 + fraction;
    return true;
}

// Expects ms of zero or more; recordsText leaves out the line for a negative time. The padding to
// three digits matters to readSeconds: 83005 gives "83.005", where "83.5" would be refused.
void appendSeconds(std::string& out, int64_t ms) {
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(ms % 1000));
    out += std::to_string(ms / 1000);
    out += fraction;
}

// "120", "120 45 uurrDD" or "0 0" (an empty solution).
bool readResult(std::string_view text, RecordResult& result, std::string& why) {
    // With no space found, first is npos and substr below takes the whole text, so "120" alone
    // goes the same way as a longer value.
    const std::size_t first = text.find(' ');
    int64_t moves = 0;
    if (!readInt(text.substr(0, first), 0, std::numeric_limits<int32_t>::max(), moves)) {
        why = N_("zła liczba ruchów");
        return false;
    }
    // Starts from an empty result, so when a field is repeated in a block nothing of the earlier
    // one remains. A value with moves alone keeps pushes at -1.
    result = RecordResult{};
    result.moves = static_cast<int32_t>(moves);
    if (first == std::string_view::npos) return true;
    text.remove_prefix(first + 1);
    const std::size_t second = text.find(' ');
    int64_t pushes = 0;
    // A push is also a move, so the move count is the upper limit here.
    if (!readInt(text.substr(0, second), 0, moves, pushes)) {
        why = N_("zła liczba pchnięć");
        return false;
    }
    result.pushes = static_cast<int32_t>(pushes);
    const std::string_view steps = second == std::string_view::npos ? std::string_view() : text.substr(second + 1);
    // One pass over the steps: their letters and their pushes.
    int64_t capitals = 0;
    // The length must equal the moves before any letter is looked at, so "120 45" without steps is
    // refused, while "0 0" passes with none. "3 1 rrD" passes: three steps, one capital, one push.
    bool plain = steps.size() == static_cast<std::size_t>(moves);
    for (std::size_t i = 0; plain && i < steps.size(); ++i) {
        switch (steps[i]) {
            case 'L': case 'U': case 'R': case 'D': ++capitals; break;
            case 'l': case 'u': case 'r': case 'd': break;
            default: plain = false;
        }
    }
    if (!plain || capitals != pushes) {
        why = N_("rozwiązanie nie zgadza się z liczbą ruchów i pchnięć");
        return false;
    }
    result.solution.assign(steps);
    return true;
}

// A result with no moves recorded leaves no line at all. Pushes are written when known, and steps
// after them, since readResult tells the parts apart by their position.
void appendResult(std::string& out, const char* field, const RecordResult& result) {
    if (result.moves < 0) return;
    out += field;
    out += '=';
    out += std::to_string(result.moves);
    if (result.pushes >= 0) {
        out += ' ';
        out += std::to_string(result.pushes);
        if (!result.solution.empty()) {
            out += ' ';
            out += result.solution;
        }
    }
    out += '\n';
}

// A title kept on one line: control characters become spaces.
std::string oneLine(const std::string& text) {
    std::string line = text;
    for (char& c : line) {
        // The cast keeps bytes of UTF-8 letters, from 0x80 up, from comparing as negative where
        // char is signed and being blanked.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return line;
}

// Local time to the second, without colons or spaces, for use in a file name.
std::string nowStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Known pushes stand for a known solution, because the solution text is also empty for a win in 0
// moves. readResult accepts pushes only together with matching steps.
bool knownSolution(const RecordResult& result) { return result.pushes >= 0; }

}  // namespace

// Empty text counts as plain.
bool isPlainSolution(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == 'l' || c == 'u' || c == 'r' || c == 'd' || c == 'L' || c == 'U' || c == 'R' || c == 'D';
    });
}

// Counts any capital from A to Z, so the number means pushes only for text that isPlainSolution
// accepts.
int32_t pushesOf(const std::string& solution) {
    return static_cast<int32_t>(std::count_if(solution.begin(), solution.end(),
                                              [](char c) { return c >= 'A' && c <= 'Z'; }));
}

// A strict order: equal results give false, so the one already stored stays. 120 moves with 40
// pushes beats 120 with 45, but neither beats 120 with pushes unknown.
bool betterByMoves(const RecordResult& a, const RecordResult& b) {
    if (a.moves < 0) return false;
    if (b.moves < 0) return true;
    if (a.moves != b.moves) return a.moves < b.moves;
    // Pushes not known break no tie.
    return a.pushes >= 0 && b.pushes >= 0 && a.pushes < b.pushes;
}

// Fewer pushes win even at the cost of moves: 130 moves with 40 pushes beats 120 with 45. Of two
// results without known pushes neither is better, as the first test answers before the second.
bool betterByPushes(const RecordResult& a, const RecordResult& b) {
    if (a.moves < 0 || a.pushes < 0) return false;
    if (b.moves < 0 || b.pushes < 0) return true;
    if (a.pushes != b.pushes) return a.pushes < b.pushes;
    return a.moves < b.moves;
}

// Goes line by line, with level pointing at the block being filled; the first reason put in why
// ends the loop. Blocks are collected in a local store, so on failure the caller's store is
// untouched.
bool parseRecords(const std::string& text, RecordsStore& store, std::string& problem) {
    RecordsStore read;
    // About one level in every few hundred bytes: room for them before the first is read.
    read.levels.reserve(text.size() / 256 + 1);
    read.byKey.reserve(text.size() / 256 + 1);
    LevelRecord* level = nullptr;
    bool hasResult = false;
    std::size_t lineNumber = 0;
    std::string why;

    // The block just read must hold a result and a win.
    auto closeBlock = [&]() {
        // No block is open before the first "level" line, so there is nothing to check. Otherwise
        // this runs when the next block starts and once after the loop, and the line number
        // reported is the one reached by then.
        if (level == nullptr) return true;
        if (!hasResult) why = N_("poziom bez wyniku");
        else if (level->wins < 1) why = N_("poziom bez wygranej");
        else return true;
        return false;
    };

    std::size_t start = 0;
    while (start < text.size() && why.empty()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts; start then lands past the end and the loop
        // stops.
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        // Splits at the first '=', so a title may contain more of them: "title=a=b" gives "a=b".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            why = N_("wiersz bez znaku =");
            break;
        }
        const std::string_view field = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (field == "level") {
            if (!closeBlock()) break;
            std::string key(value);
            if (!isLevelKey(key)) {
                why = N_("zły klucz poziomu");
                break;
            }
            // The index is taken before the record is appended, so it is the position the record
            // will get. A key seen before is not inserted, and the text is refused.
            if (!read.byKey.try_emplace(key, read.levels.size()).second) {
                why = N_("poziom zapisany drugi raz");
                break;
            }
            read.levels.push_back(LevelRecord{});
            // Appending may move the vector's records, so the pointer is taken anew after each
            // push_back.
            level = &read.levels.back();
            level->key = std::move(key);
            hasResult = false;
            continue;
        }
        if (level == nullptr) {
            why = N_("pole przed pierwszym poziomem");
            break;
        }
        int64_t number = 0;
        if (field == "title") {
            level->title.assign(value);
        } else if (field == "solved") {
            if (!isDate(value)) why = N_("zła data");
            else level->firstSolved.assign(value);
        } else if (field == "wins") {
            if (!readInt(value, 0, std::numeric_limits<int32_t>::max(), number)) why = N_("zła liczba wygranych");
            else level->wins = static_cast<int32_t>(number);
        } else if (field == "time") {
            if (!readSeconds(value, level->bestTimeMs)) why = N_("zły czas");
        } else if (field == "moves") {
            // Only a "moves" line counts as the block's result; a block with "pushes" alone is
            // refused by closeBlock.
            if (readResult(value, level->bestByMoves, why)) hasResult = true;
        } else if (field == "pushes") {
            // The pushes best must state its pushes, since betterByPushes ranks by them;
            // "pushes=130" alone parses as a result but is refused here.
            if (readResult(value, level->bestByPushes, why) && level->bestByPushes.pushes < 0) {
                why = N_("najmniej pchnięć bez liczby pchnięć");
            }
        }
    }
    // The last block has no following "level" line to close it.
    if (why.empty()) closeBlock();
    if (!why.empty()) {
        problem = trFormat("wiersz {1}: {2}", {std::to_string(lineNumber), tr(why.c_str())});
        return false;
    }
    store = std::move(read);
    return true;
}

std::string recordsText(const RecordsStore& store) {
    // An estimate made to avoid repeated growth, as solutions can be long; the text still grows if
    // it falls short.
    std::size_t size = 256;
    for (const LevelRecord& level : store.levels) {
        size += 160 + level.title.size() + level.bestByMoves.solution.size() + level.bestByPushes.solution.size();
    }
    std::string text;
    text.reserve(size);
    text += "# Rekordy poziomów: jeden blok na poziom, dopisywany przez grę po każdej wygranej.\n"
            "# moves = najmniej ruchów, pushes = najmniej pchnięć: ruchy, pchnięcia, rozwiązanie\n"
            "# (l u r d to kroki, L U R D pchnięcia); time = najkrótszy czas w sekundach.\n";
    for (const LevelRecord& level : store.levels) {
        text += "\nlevel=";
        text += level.key;
        text += "\ntitle=";
        // A line break inside a title would end the field and have the rest read as a line of its
        // own.
        text += oneLine(level.title);
        text += '\n';
        // A date of another shape is left out, because the reader would refuse the whole file over
        // it.
        if (isDate(level.firstSolved)) {
            text += "solved=";
            text += level.firstSolved;
            text += '\n';
        }
        text += "wins=";
        text += std::to_string(level.wins);
        text += '\n';
        if (level.bestTimeMs >= 0) {
            text += "time=";
            // The limit keeps an overlong time within the range readSeconds accepts.
            appendSeconds(text, std::min(level.bestTimeMs, kMaxTimeMs));
            text += '\n';
        }
        appendResult(text, "moves", level.bestByMoves);
        appendResult(text, "pushes", level.bestByPushes);
    }
    return text;
}

bool writeRecords(const RecordsStore& store, const std::string& path) {
    return writeFileAtomically(path, recordsText(store));
}

// Tries the plain name first, then "-2", "-3" and so on, so a second damaged file within the same
// second does not take the first one's name.
std::string damagedStorePath(const std::string& path, const std::string& stamp) {
    const std::string base = path + ".damaged-" + stamp;
    std::string candidate = base;
    for (int n = 2; fileExists(candidate) && n < 1000; ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::string loadRecords(RecordsStore& store, const std::string& path) {
    store = RecordsStore{};
    if (!fileExists(path)) return "";
    std::string text;
    std::string problem;
    const FileReadStatus status = readTextFile(path, text, kMaxStoreBytes);
    if (status == FileReadStatus::Ok) {
        if (parseRecords(text, store, problem)) return "";
    } else if (status == FileReadStatus::TooLarge) {
        problem = tr("plik jest za duży");
    } else {
        problem = tr("nie można go przeczytać");
    }
    store = RecordsStore{};
    const std::string aside = damagedStorePath(path, nowStamp());
    // The old file leaves its path before a fresh store can be written there. The new name only
    // extends the old one, so it stays in the same directory and the message below can give just
    // its last part.
    if (!moveFile(path, aside)) {
        return trFormat("Plik rekordów {1} jest uszkodzony ({2}) i nie dało się go odłożyć: rekordy tej gry nie zostaną zapisane.",
                        {printableText(path), problem});
    }
    return trFormat("Plik rekordów był uszkodzony ({1}). Odłożono go jako {2} i rozpoczęto nowy.",
                    {problem, printableText(lastPathComponent(aside))});
}

// The range check covers an index out of step with levels. The pointer leads into the vector, so
// it must not be kept across addWin or a reload, which can move or replace the records.
const LevelRecord* findRecord(const RecordsStore& store, const std::string& key) {
    const auto found = store.byKey.find(key);
    if (found == store.byKey.end() || found->second >= store.levels.size()) return nullptr;
    return &store.levels[found->second];
}

// Having a record is what solved means: addWin creates one at the first win, and the reader
// refuses blocks without wins.
bool isSolved(const RecordsStore& store, const std::string& key) { return findRecord(store, key) != nullptr; }

int32_t bestMovesOf(const RecordsStore& store, const std::string& key) {
    const LevelRecord* level = findRecord(store, key);
    return level ? level->bestByMoves.moves : -1;
}

// Also -1 for a level that was won, when no win had known pushes.
int32_t bestPushesOf(const RecordsStore& store, const std::string& key) {
    const LevelRecord* level = findRecord(store, key);
    return level ? level->bestByPushes.pushes : -1;
}

WinOutcome addWin(RecordsStore& store, const WinResult& win) {
    WinOutcome outcome;
    auto found = store.byKey.find(win.key);
    if (found == store.byKey.end()) {
        // The index is the size before push_back, hence the position of the record appended next.
        found = store.byKey.emplace(win.key, store.levels.size()).first;
        store.levels.push_back(LevelRecord{});
        store.levels.back().key = win.key;
        store.levels.back().firstSolved = win.date;
        outcome.firstWin = true;
    }
    // Bound after the possible push_back, which could have left an earlier reference dangling. The
    // old bests are copied before anything below replaces them.
    LevelRecord& level = store.levels[found->second];
    outcome.previousByMoves = level.bestByMoves;
    outcome.previousByPushes = level.bestByPushes;
    level.title = win.title;
    // Stops at the largest int32_t, as one more would overflow.
    if (level.wins < std::numeric_limits<int32_t>::max()) level.wins += 1;
    if (win.timeMs >= 0 && (level.bestTimeMs < 0 || win.timeMs < level.bestTimeMs)) level.bestTimeMs = win.timeMs;

    // An equal result with a solution takes the place of one without, so that a level won once
    // after a lost path gets its solution at the next equal win; it is no new record.
    const RecordResult& result = win.result;
    // With 120 moves stored without pushes, a win of 120 moves and 45 pushes is not better by
    // moves, yet its steps are kept. If no pushes best exists, the same win still counts as a new
    // pushes record below.
    const bool fillsSolution = knownSolution(result) && !knownSolution(level.bestByMoves) &&
                               result.moves == level.bestByMoves.moves;
    if (betterByMoves(result, level.bestByMoves)) {
        level.bestByMoves = result;
        outcome.newMovesRecord = true;
    } else if (fillsSolution) {
        level.bestByMoves = result;
    }
    // Judged apart from the moves best, so one win may take both places, one or neither.
    if (betterByPushes(result, level.bestByPushes)) {
        level.bestByPushes = result;
        outcome.newPushesRecord = true;
    }
    return outcome;
}

// Gives the ten-character form that isDate accepts, so a win dated with it keeps its "solved"
// line.
std::string todayDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}
