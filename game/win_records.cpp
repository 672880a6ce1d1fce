// The attempt's path, the win entered in the records store, and the path file beside a save:
//   Saves/<name>.path   key=<level key>, moves=<count>, steps=<path in full letters>
// The .sav beside it keeps its own lines exactly; the path file is only ever an addition.
#include "game/win_records.h"
#include "app/language.h"

#include "app/game_state.h"
#include "game/campaign_saving.h"
#include "game/solution.h"
#include "maps/game_map.h"
#include "maps/level_key.h"
#include "maps/map_file.h"
#include "maps/paths.h"
#include "maps/records.h"
#include "maps/save_game.h"
#include "ui/screen_message.h"

#include <cstdio>

namespace {

bool levelWon(const GameMap& map) { return map.finished && !map.drowned && map.boxesOnTargets == map.targetCount; }

// The time the attempt took, from the clock: the campaign's counts down from its limit.
int64_t attemptMilliseconds(const GameMap& map) {
    const int64_t frames = game.gameMode == Campaign ? int64_t{campaignLimitFrames(map)} - game.clockFrames
                                                     : int64_t{game.clockFrames};
    if (frames < 0) return -1;
    return (frames * 1000 + kFramesPerSecond / 2) / kFramesPerSecond;
}

// The saved position reached by the steps from the level's start.
bool reachesSavedPosition(const GameMap& level, const std::string& steps, const SaveGame& save) {
    GameMap map = level;
    map.resetToStart();
    const SolutionPlay play = playSolution(map, steps, false);
    if (play.impossibleStep != 0 || static_cast<std::size_t>(play.played) != steps.size()) return false;
    if (map.playerX != save.playerX || map.playerY != save.playerY) return false;
    for (int32_t i = 0; i < map.boxCount; ++i) {
        if (static_cast<std::size_t>(i) >= save.boxX.size() || map.boxX[i] != save.boxX[i] ||
            map.boxY[i] != save.boxY[i] || (map.boxSunk[i] != 0) != (save.boxSunk[i] != 0)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void startAttemptPath() {
    game.pathBefore.clear();
    game.pathKnown = true;
    game.recordStored = false;
}

void resumeAttemptPath(const SaveGame& save, const GameMap& map) {
    game.pathBefore.clear();
    game.pathKnown = false;
    std::string text;
    if (readTextFile(saveStepsPath(save.name), text, kMaxSolutionSteps + 4096) != FileReadStatus::Ok) return;
    std::string key, steps;
    int32_t moves = -1;
    for (const std::string& line : splitLines(text)) {
        parseKeyValue(line, "key", nullptr, &key);
        parseKeyValue(line, "moves", &moves);
        parseKeyValue(line, "steps", nullptr, &steps);
    }
    if (key != levelKey(map) || !isPlainSolution(steps) || moves != save.moveCount ||
        steps.size() != static_cast<std::size_t>(save.moveCount) || !reachesSavedPosition(map, steps, save)) {
        return;
    }
    game.pathBefore = std::move(steps);
    game.pathKnown = true;
}

bool attemptPath(std::string& steps) {
    steps = game.pathBefore + solutionOf(game.moveHistory);
    return game.pathKnown;
}

bool storeWinRecord(const GameMap& map) {
    if (game.recordStored || game.replay.active || !levelWon(map)) return true;
    game.recordStored = true;

    WinResult win;
    win.key = levelKey(map);
    win.title = map.name;
    std::string steps;
    if (attemptPath(steps)) {
        win.result.moves = static_cast<int32_t>(steps.size());
        win.result.pushes = pushesOf(steps);
        win.result.solution = std::move(steps);
    } else {
        win.result.moves = map.moveCount;
    }
    win.timeMs = attemptMilliseconds(map);
    win.date = todayDate();
    game.lastWin = addWin(recordsStore, win);
    game.lastWinMoves = win.result.moves;
    game.lastWinPushes = win.result.pushes;
    if (writeRecords(recordsStore, gameDirectories.records)) return true;
    std::fprintf(stderr, "varkel: the records could not be written to %s\n", gameDirectories.records.c_str());
    showScreenMessage(tr("Nie udało się zapisać rekordów."));
    return false;
}

void storeSavePath(const std::string& saveName, const GameMap& map, bool positionSaved) {
    const std::string path = saveStepsPath(saveName);
    std::string steps;
    if (!positionSaved || !attemptPath(steps)) {
        removeFile(path);
        return;
    }
    const std::string text = "key=" + levelKey(map) + "\nmoves=" + std::to_string(steps.size()) +
                             "\nsteps=" + steps + "\n";
    // Without its path a resumed game still plays and wins; only its solution is not kept.
    if (!writeFileAtomically(path, text)) removeFile(path);
}
