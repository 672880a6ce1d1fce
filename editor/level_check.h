// The editor's solvability check: C or the check button runs the solver, on a worker thread,
// on the level as drawn (rebuilt from its letters, without saving it). Any edit while it runs
// cancels it.
#pragma once

#include "game/search_worker.h"
#include "app/language.h"
#include "maps/game_map.h"
#include "maps/map_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline const std::string kCheckingMessage = N_("Sprawdzam...");
inline const std::string kCheckTooltip = N_("Sprawdź, czy da się rozwiązać");

struct LevelCheck {
    bool running = false;
    uint64_t generation = 0;          // of the running check's search
    double budgetSeconds = 0.0;       // of processor time the search was given
    // The level as it was drawn when the check started.
    int32_t width = 0, height = 0, difficultyLevel = 0;
    std::vector<std::string> rows;
};

// Starts a check of the level as drawn. Returns the save checks' result: a level that fails
// one is not searched, and the caller shows that check's message.
MapValidation startLevelCheck(LevelCheck& check, SearchWorker& worker, const GameMap& map);

// Once per editor frame: the message to show when the check has answered ("Rozwiązywalna:
// ...", "Nierozwiązywalna", "Nie rozstrzygnięto w 60 s"). An edit since the check started
// cancels it (running turns false with no message).
std::optional<std::string> updateLevelCheck(LevelCheck& check, SearchWorker& worker, const GameMap& map);

// Cancels a running check.
void cancelLevelCheck(LevelCheck& check, SearchWorker& worker);

// "Nie rozstrzygnięto w N s": the check gave up after N seconds of search.
std::string undecidedText(double seconds);

// "P pchnięć, M ruchów" with the Polish plural forms: 1 pchnięcie, 2 to 4 pchnięcia (but 12 to
// 14 pchnięć), otherwise pchnięć; likewise ruch, ruchy, ruchów.
std::string pushesAndMovesText(int64_t pushes, int64_t moves);
