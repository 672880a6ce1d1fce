// The deadlock marks and the lost-position notice: when each is worked out, and how a mark is
// drawn (a small dark square in the middle of its square, half see-through).
#include "game/deadlock_marks.h"

#include "game/level_zoom.h"
#include "game/map_drawing.h"
#include "game/play_step.h"
#include "solver/solver.h"
#include "ui/draw_record.h"

namespace {

constexpr SDL_Color kMarkColour = {90, 20, 20, 140};
constexpr int kMarkSize = 8;  // of the level's 32-pixel squares

// The squares of the sunk boxes, and the boxes afloat: the marks depend on nothing else.
std::vector<int32_t> markKey(const GameMap& map) {
    std::vector<int32_t> key;
    int32_t afloat = 0;
    for (int32_t i = 0; i < map.boxCount; ++i) {
        if (!map.boxSunk[i]) {
            ++afloat;
            continue;
        }
        key.push_back(map.boxY[i] * map.width + map.boxX[i]);
    }
    key.push_back(afloat);
    return key;
}

}  // namespace

void resetDeadlocks(DeadlockView& view) { view = DeadlockView{}; }

void updateDeadlocks(DeadlockView& view, HintState& hint, const GameMap& map) {
    if (!stepsAtRest(map) || map.finished) return;
    const std::vector<int32_t> key = markKey(map);
    if (view.dead.empty() || key != view.markedFor) {
        view.dead = deadSquares(map);
        view.markedFor = key;
    }
    const std::vector<int32_t> boxes = planBoxesKey(map);
    if (view.checkedBoxes.empty()) {
        view.checkedBoxes = boxes;  // the position the level was entered with
        return;
    }
    if (boxes == view.checkedBoxes) return;
    view.checkedBoxes = boxes;
    if (positionLost(map)) showHintMessage(hint, kLostNotice);
}

void drawDeadlockMarks(const AppContext& app, const DeadlockView& view, const GameMap& map) {
    if (view.dead.size() != static_cast<size_t>(map.width) * static_cast<size_t>(map.height)) return;
    const int zoom = levelZoom(app, map);
    AppContext scaled;
    scaled.width = app.width / zoom;
    scaled.height = app.height / zoom;
    const SDL_Point origin = levelOrigin(scaled, map);
    std::vector<SDL_Rect> marks;
    for (int32_t y = 0; y < map.height; ++y) {
        for (int32_t x = 0; x < map.width; ++x) {
            if (!view.dead[static_cast<size_t>(y) * map.width + x]) continue;
            marks.push_back({origin.x + kTileSize * x + (kTileSize - kMarkSize) / 2,
                             origin.y + kTileSize * y + (kTileSize - kMarkSize) / 2, kMarkSize,
                             kMarkSize});
        }
    }
    if (marks.empty()) return;
    setDrawScale(zoom);
    drawFills(app.renderer, kMarkColour, SDL_BLENDMODE_BLEND, marks.data(),
              static_cast<int>(marks.size()));
    setDrawScale(1);
}
