// The editor's solvability check: the level rebuilt from its letters (the record's start and
// box fields are stale while painting), searched beside the frame loop, and the answer as a
// line for the editor's message.
#include "editor/level_check.h"

#include <cmath>
#include "ui/plural.h"

namespace {

const char* const kUnsolvable = "Nierozwiązywalna";

bool sameLevel(const LevelCheck& check, const GameMap& map) {
    return check.width == map.width && check.height == map.height &&
           check.difficultyLevel == map.difficultyLevel && check.rows == map.rows;
}

}  // namespace

std::string undecidedText(double seconds) {
    return "Nie rozstrzygnięto w " + std::to_string(std::lround(seconds)) + " s";
}

std::string pushesAndMovesText(int64_t pushes, int64_t moves) {
    return std::to_string(pushes) + " " + pluralForm(pushes, "pchnięcie", "pchnięcia", "pchnięć") +
           ", " + std::to_string(moves) + " " + pluralForm(moves, "ruch", "ruchy", "ruchów");
}

MapValidation startLevelCheck(LevelCheck& check, SearchWorker& worker, const GameMap& map) {
    cancelLevelCheck(check, worker);
    const MapValidation valid = validateMap(map);
    if (valid != MapWritten) return valid;
    // The record the level would be after saving and reading back, at its start.
    GameMap level = readMapText(mapFileText(map), map.filePath);
    level.resetToStart();
    check.running = true;
    check.generation = startSearch(worker, level, nullptr, gameSearchLimits(worker));
    check.budgetSeconds = worker.maxSeconds;
    check.width = map.width;
    check.height = map.height;
    check.difficultyLevel = map.difficultyLevel;
    check.rows = map.rows;
    return MapWritten;
}

std::optional<std::string> updateLevelCheck(LevelCheck& check, SearchWorker& worker, const GameMap& map) {
    if (!check.running) return std::nullopt;
    if (!sameLevel(check, map)) {
        cancelLevelCheck(check, worker);
        return std::nullopt;
    }
    std::optional<SearchAnswer> answer = takeAnswer(worker);
    if (!answer || answer->generation != check.generation) return std::nullopt;
    check.running = false;
    switch (answer->outcome.status) {
        case SolveStatus::Solved:
            return "Rozwiązywalna: " +
                   pushesAndMovesText(answer->outcome.pushes,
                                      static_cast<int64_t>(answer->outcome.solution.size()));
        case SolveStatus::Unsolvable: return std::string(kUnsolvable);
        case SolveStatus::GaveUp: return undecidedText(check.budgetSeconds);
    }
    return std::nullopt;
}

void cancelLevelCheck(LevelCheck& check, SearchWorker& worker) {
    if (check.running) cancelSearch(worker);
    check.running = false;
}
