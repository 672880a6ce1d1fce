// The editor's solvability check: the level rebuilt from its letters (the record's start and
// box fields are stale while painting), searched beside the frame loop, and the answer as a
// line for the editor's message.
#include "editor/level_check.h"
#include "app/language.h"

#include <cmath>
#include "ui/plural.h"

namespace {

const char* const kUnsolvable = N_("Nierozwiązywalna");

// The letters are compared with those copied when the check began, and a changed difficulty level
// counts as a different level too.
bool sameLevel(const LevelCheck& check, const GameMap& map) {
    return check.width == map.width && check.height == map.height &&
           check.difficultyLevel == map.difficultyLevel && check.rows == map.rows;
}

}  // namespace

// Rounds to whole seconds, so 9.6 is shown as 10.
std::string undecidedText(double seconds) {
    return trFormat("Nie rozstrzygnięto w {1} s", {std::to_string(std::lround(seconds))});
}

std::string pushesAndMovesText(int64_t pushes, int64_t moves) {
    return fillIn("{1}, {2}", {fillIn(trPlural(pushes, "{1} pchnięcie", "{1} pchnięcia", "{1} pchnięć"), {std::to_string(pushes)}),
                                 fillIn(trPlural(moves, "{1} ruch", "{1} ruchy", "{1} ruchów"), {std::to_string(moves)})});
}

// A running check is cancelled before validation, so even a level that fails it ends the old
// search. MapWritten here means only that the search has started; no file is written.
MapValidation startLevelCheck(LevelCheck& check, SearchWorker& worker, const GameMap& map) {
    cancelLevelCheck(check, worker);
    const MapValidation valid = validateMap(map);
    if (valid != MapWritten) return valid;
    // The record the level would be after saving and reading back, at its start.
    GameMap level = readMapText(mapFileText(map), map.filePath);
    level.resetToStart();
    check.running = true;
    check.generation = startSearch(worker, level, nullptr, gameSearchLimits(worker));
    // Kept with the check, so the undecided answer names the limit this search began with.
    check.budgetSeconds = worker.maxSeconds;
    // Taken from the edited map, not from the rebuilt level, because updateLevelCheck compares
    // against the edited map on later frames.
    check.width = map.width;
    check.height = map.height;
    check.difficultyLevel = map.difficultyLevel;
    check.rows = map.rows;
    return MapWritten;
}

std::optional<std::string> updateLevelCheck(LevelCheck& check, SearchWorker& worker, const GameMap& map) {
    if (!check.running) return std::nullopt;
    // Tested before the answer is taken, so a result that arrives in the same frame as an edit is
    // not shown for the changed level.
    if (!sameLevel(check, map)) {
        cancelLevelCheck(check, worker);
        return std::nullopt;
    }
    std::optional<SearchAnswer> answer = takeAnswer(worker);
    // An answer with another generation belongs to an earlier search; it is dropped and this check
    // goes on running.
    if (!answer || answer->generation != check.generation) return std::nullopt;
    check.running = false;
    switch (answer->outcome.status) {
        case SolveStatus::Solved:
            return trFormat("Rozwiązywalna: {1}",
                            {pushesAndMovesText(answer->outcome.pushes,
                                                static_cast<int64_t>(answer->outcome.solution.size()))});
        case SolveStatus::Unsolvable: return std::string(kUnsolvable);
        case SolveStatus::GaveUp: return undecidedText(check.budgetSeconds);
    }
    return std::nullopt;
}

// With no check running the worker is left alone, so callers need not test first.
void cancelLevelCheck(LevelCheck& check, SearchWorker& worker) {
    if (check.running) cancelSearch(worker);
    check.running = false;
}
