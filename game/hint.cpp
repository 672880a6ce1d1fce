// Hints: the question to the solver, its answer kept as a plan and turned into marks and
// messages, and the played hint handed to the game screen one step at a time.
#include "game/hint.h"
#include "app/language.h"

#include "app/game_state.h"
#include "game/level_zoom.h"
#include "game/map_drawing.h"
#include "game/mouse_walk.h"
#include "game/play_step.h"
#include "game/rules.h"
#include "game/solution.h"
#include "ui/draw.h"
#include "ui/draw_record.h"
#include "ui/text.h"

#include <algorithm>
#include <cctype>

namespace {

const char* const kSearching = N_("Szukam podpowiedzi...");
const char* const kLostPosition = N_("Z tej pozycji nie da się wygrać. Cofnij ruch (Z).");
const char* const kUnsolvableLevel = N_("Ten poziom nie ma rozwiązania.");
const char* const kNotFound = N_("Nie znalazłem podpowiedzi.");

constexpr SDL_Color kMessageColour = {255, 0, 0, 255};
constexpr char kWalkLetters[4] = {'u', 'r', 'd', 'l'};
constexpr char kPushLetters[4] = {'U', 'R', 'D', 'L'};

void showMessage(HintState& hint, const char* text) {
    hint.message = text;
    hint.messageFrames = kHintMessageFrames;
}

void clearMessage(HintState& hint) {
    hint.message = " ";
    hint.messageFrames = 0;
}

// The pushes of `solution` played from `map` through the rules on a copy, each with the boxes
// as they stand before it; empty when a step is refused (the solution does not fit the map).
std::vector<HintPlanPush> planOf(const GameMap& map, const std::string& solution) {
    GameMap copy = map;
    std::vector<HintPlanPush> plan;
    for (const char letter : solution) {
        const int32_t direction = directionOfStep(letter);
        if (direction < 0) return {};
        if (std::isupper(static_cast<unsigned char>(letter))) {
            plan.push_back({planBoxesKey(copy), copy.playerX, copy.playerY, direction});
        }
        if (tryMove(copy, 0, 0, direction, -1, false) == Blocked) return {};
        copy.playerX += kDirectionDx[direction];
        copy.playerY += kDirectionDy[direction];
    }
    return plan;
}

// Shows the plan's push for the present position: the boxes stand as before it and the player
// can walk to where it is pushed from. False when no push of the plan fits.
bool showPlannedPush(HintState& hint, const GameMap& map) {
    if (hint.plan.empty()) return false;
    const std::vector<int32_t> boxes = planBoxesKey(map);
    for (const HintPlanPush& push : hint.plan) {
        if (push.boxes != boxes) continue;
        std::string steps;
        if (map.playerX != push.standX || map.playerY != push.standY) {
            const std::vector<int8_t> walk = walkTo(map, push.standX, push.standY);
            if (walk.empty()) continue;
            for (const int8_t direction : walk) steps += kWalkLetters[direction];
        }
        steps += kPushLetters[push.direction];
        hint.steps = steps;
        hint.standX = push.standX;
        hint.standY = push.standY;
        hint.boxX = push.standX + kDirectionDx[push.direction];
        hint.boxY = push.standY + kDirectionDy[push.direction];
        hint.direction = push.direction;
        hint.position = hintPositionKey(map);
        hint.phase = HintPhase::Showing;
        clearMessage(hint);
        return true;
    }
    return false;
}

void applyAnswer(HintState& hint, const SearchAnswer& answer, const GameMap& map, bool atStart) {
    hint.phase = HintPhase::Idle;
    switch (answer.outcome.status) {
        case SolveStatus::Solved:
            hint.plan = planOf(map, answer.outcome.solution);
            if (!showPlannedPush(hint, map)) {
                hint.plan.clear();
                showMessage(hint, kNotFound);
                return;
            }
            // The present position is reached from the start, so the start has a solution too.
            hint.levelSolvable = true;
            return;
        case SolveStatus::Unsolvable:
            if (answer.startSearched && answer.startStatus == SolveStatus::Solved) hint.levelSolvable = true;
            if (atStart || (answer.startSearched && answer.startStatus == SolveStatus::Unsolvable)) {
                showMessage(hint, kUnsolvableLevel);
            } else {
                // The position is lost whatever the start is; undoing is the way back when the
                // start has a solution, and a start the budget could not decide most likely has.
                showMessage(hint, kLostPosition);
            }
            return;
        case SolveStatus::GaveUp:
            showMessage(hint, kNotFound);
            return;
    }
}

// The position key of the level's start: the player and every box on its start square.
std::vector<int32_t> startPositionKey(const GameMap& map) {
    std::vector<int32_t> key = {map.startX, map.startY};
    const size_t boxes = std::min(map.boxStartX.size(), map.boxStartY.size());
    for (size_t i = 0; i < boxes; ++i) {
        key.push_back(map.boxStartX[i]);
        key.push_back(map.boxStartY[i]);
        key.push_back(0);
    }
    return key;
}

void askSolver(HintState& hint, SearchWorker& worker, const GameMap& map) {
    hint.position = hintPositionKey(map);
    const bool atStart = hint.position == startPositionKey(map);
    // The start needs a search of its own only while no position of this attempt had a solution.
    const bool searchStart = !atStart && !hint.levelSolvable;
    GameMap start;
    if (searchStart) {
        start = map;
        start.resetToStart();
    }
    hint.generation = startSearch(worker, map, searchStart ? &start : nullptr,
                                  gameSearchLimits(worker));
    hint.searches += 1;
    hint.phase = HintPhase::Searching;
    showMessage(hint, kSearching);
}

// Centre of square (x, y) where map drawing puts it, in the level's own (unscaled) pixels.
SDL_Point squareCentre(const AppContext& app, const GameMap& map, int32_t x, int32_t y) {
    const SDL_Point origin = levelOrigin(app, map);
    return {origin.x + kTileSize * x + kTileSize / 2, origin.y + kTileSize * y + kTileSize / 2};
}

}  // namespace

std::vector<int32_t> hintPositionKey(const GameMap& map) {
    std::vector<int32_t> key;
    key.reserve(2 + 3 * static_cast<size_t>(std::max(map.boxCount, 0)));
    key.push_back(map.playerX);
    key.push_back(map.playerY);
    const size_t boxes = std::min({static_cast<size_t>(std::max(map.boxCount, 0)), map.boxX.size(),
                                   map.boxY.size(), map.boxSunk.size()});
    for (size_t i = 0; i < boxes; ++i) {
        key.push_back(map.boxX[i]);
        key.push_back(map.boxY[i]);
        key.push_back(map.boxSunk[i]);
    }
    return key;
}

std::vector<int32_t> planBoxesKey(const GameMap& map) {
    std::vector<int32_t> afloat, sunk;
    const size_t boxes = std::min({static_cast<size_t>(std::max(map.boxCount, 0)), map.boxX.size(),
                                   map.boxY.size(), map.boxSunk.size()});
    for (size_t i = 0; i < boxes; ++i) {
        const int32_t square = map.boxY[i] * map.width + map.boxX[i];
        (map.boxSunk[i] ? sunk : afloat).push_back(square);
    }
    std::sort(afloat.begin(), afloat.end());
    std::sort(sunk.begin(), sunk.end());
    afloat.push_back(-1);
    afloat.insert(afloat.end(), sunk.begin(), sunk.end());
    return afloat;
}

void showHintMessage(HintState& hint, const char* text) { showMessage(hint, text); }

void resetHint(HintState& hint, SearchWorker& worker) {
    cancelSearch(worker);
    hint = HintState{};
}

void requestHint(HintState& hint) { hint.requested = true; }

void updateHint(HintState& hint, SearchWorker& worker, const GameMap& map) {
    // A mark or a search for a position that is no longer there is dropped.
    if ((hint.phase == HintPhase::Showing || hint.phase == HintPhase::Searching) &&
        hint.position != hintPositionKey(map)) {
        if (hint.phase == HintPhase::Searching) {
            cancelSearch(worker);
            clearMessage(hint);
        }
        hint.phase = HintPhase::Idle;
    }

    if (hint.phase == HintPhase::Searching) {
        if (std::optional<SearchAnswer> answer = takeAnswer(worker)) {
            if (answer->generation == hint.generation)
                applyAnswer(hint, *answer, map, hint.position == startPositionKey(map));
        }
    }

    if (hint.requested && stepsAtRest(map)) {
        hint.requested = false;
        if (hint.phase == HintPhase::Showing) {
            hint.phase = HintPhase::Performing;
            hint.nextStep = 0;
            hint.position = hintPositionKey(map);
        } else if (hint.phase == HintPhase::Idle && !showPlannedPush(hint, map)) {
            askSolver(hint, worker, map);
        }
    }

    // The search message stays until the answer; the others for about three seconds.
    if (hint.phase == HintPhase::Searching) hint.messageFrames = kHintMessageFrames;
    if (hint.messageFrames > 0) hint.messageFrames -= 1;
    if (hint.message != " " && hint.messageFrames == 0) hint.message = " ";
}

int32_t nextHintStep(HintState& hint, const GameMap& map) {
    if (hint.phase != HintPhase::Performing) return -1;
    // Each step is given from the position the last one should have led to; anything else
    // (an undo, a step refused) ends the playing.
    if (hint.nextStep >= hint.steps.size() || hint.position != hintPositionKey(map)) {
        stopHint(hint);
        return -1;
    }
    const int32_t direction = directionOfStep(hint.steps[hint.nextStep]);
    const bool push = std::isupper(static_cast<unsigned char>(hint.steps[hint.nextStep])) != 0;
    hint.nextStep += 1;
    // The push is the last step: the mark goes once it is taken.
    if (hint.nextStep == hint.steps.size()) {
        hint.phase = HintPhase::Idle;
        return direction;
    }
    // The position expected after this step: the player moves, and on the push the box too.
    hint.position[0] += kDirectionDx[direction];
    hint.position[1] += kDirectionDy[direction];
    if (push) {
        for (size_t i = 2; i + 2 < hint.position.size(); i += 3) {
            if (hint.position[i + 2] == 0 && hint.position[i] == hint.position[0] &&
                hint.position[i + 1] == hint.position[1]) {
                hint.position[i] += kDirectionDx[direction];
                hint.position[i + 1] += kDirectionDy[direction];
                break;
            }
        }
    }
    return direction;
}

void stopHint(HintState& hint) {
    if (hint.phase == HintPhase::Performing) hint.phase = HintPhase::Idle;
    hint.requested = false;
}

void drawHint(const AppContext& app, const HintState& hint, const GameMap& map) {
    if (hint.phase == HintPhase::Showing || hint.phase == HintPhase::Performing) {
        // The marks follow the level's zoom: laid out as the level is, for a window that many
        // times smaller, and magnified with it.
        const int zoom = levelZoom(app, map);
        AppContext scaled;
        scaled.width = app.width / zoom;
        scaled.height = app.height / zoom;
        setDrawScale(zoom);
        const SDL_Point box = squareCentre(scaled, map, hint.boxX, hint.boxY);
        const SDL_Point stand = squareCentre(scaled, map, hint.standX, hint.standY);
        const SDL_Point to = squareCentre(scaled, map, hint.boxX + kDirectionDx[hint.direction],
                                          hint.boxY + kDirectionDy[hint.direction]);
        drawTextureCentred(app.renderer, game.hintBox, box.x, box.y, 1);
        drawTextureCentred(app.renderer, game.hintStand, stand.x, stand.y, 1);
        // The arrow picture points up; it is turned clockwise by the push's direction.
        const SDL_Point size = textureSize(game.hintArrow);
        const SDL_Rect place = {to.x - size.x / 2, to.y - size.y / 2, size.x, size.y};
        drawCopyTurned(app.renderer, game.hintArrow, SDL_Rect{0, 0, size.x, size.y}, place,
                       90.0 * hint.direction);
        setDrawScale(1);
    }
    drawPlainText(app, game.fontLarge, tr(hint.message.c_str()), kMessageColour, 32, app.height - 64, 0);
}
