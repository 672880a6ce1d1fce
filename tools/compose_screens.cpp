// compose-screens: lays the pictures of the Assets tree out the way each screen draws them,
// at their exact window positions for 1280 by 720 and with sample texts, and writes one PNG
// per screen and overlay. It checks the art against the layout before (and besides) the real
// screens: labels must line up with the values printed over them, nothing may be clipped or
// overlap, and the four looks of each button must be visible.
//
//   compose-screens <dir holding Assets> <output dir>
//
// Drawing goes through the game's own helpers (ui/draw.h, ui/text.h) on a software renderer.
#include "app/app_context.h"
#include "ui/draw.h"
#include "ui/text.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Draws fixed sample screens into one memory surface and writes each as a PNG. main sets up the
// surface, its software renderer, the fonts and the AppContext, and only then calls the screen
// functions, which all draw through these shared globals. A screen starts from clear() or
// gameScene(), paints from back to front with centred(), button() and the text helpers, and ends a
// picture with save(). Pictures are loaded on first use by tex() and kept until main destroys
// them.
constexpr int W = 1280, H = 720;

std::string assetsRoot;
SDL_Renderer* renderer = nullptr;
// The pixels the renderer draws into and save() writes out. It must outlive the renderer.
SDL_Surface* target = nullptr;
// Carries the renderer and the window size to the text helpers; main fills it before the first
// screen.
AppContext app;
TTF_Font* fontLarge = nullptr;
TTF_Font* fontSmall = nullptr;
// Owns each loaded texture by its name below Assets/imgs. A null entry records a picture that
// failed to load.
std::map<std::string, SDL_Texture*> textures;
// Set by a failed load and turned into the exit status at the end, so one run reports each absent
// picture it meets.
bool missing = false;

// A picture under Assets/imgs, loaded once.
SDL_Texture* tex(const std::string& name) {
    auto it = textures.find(name);
    if (it != textures.end()) return it->second;
    const std::string path = assetsRoot + "/Assets/imgs/" + name + ".png";
    SDL_Surface* s = IMG_Load(path.c_str());
    SDL_Texture* t = nullptr;
    if (s == nullptr) {
        std::fprintf(stderr, "compose-screens: missing %s\n", path.c_str());
        missing = true;
    } else {
        t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
    }
    // Stored even when null, so an absent picture is looked for and reported once, however often
    // it is drawn.
    textures[name] = t;
    return t;
}

// Name endings indexed by the look number that button() takes, so a look must be 0 to 3. The
// screens pass 1 for a hovered button and 2 for a pressed one.
const char* const kLook[4] = {"_d", "_u", "_p", "_g"};

// A button's look drawn as Button::updateAndDraw draws it.
void button(const std::string& stem, int look, int x, int y, int scale) {
    drawTextureCentred(renderer, tex(stem + kLook[look]), x, y, scale);
}

// x and y give the centre of the picture, so callers add half a cell to a cell's corner.
void centred(const std::string& name, int x, int y, int scale) {
    drawTextureCentred(renderer, tex(name), x, y, scale);
}

// Positions a screen by a share of the window, so R(H, 0.7f) is 504 for a height of 720.
int R(int v, float f) { return windowFraction(v, f); }

void clear() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

void save(const std::string& dir, const std::string& name) {
    // SDL may queue draw calls; presenting carries them out, so the surface holds the finished
    // picture before it is written.
    SDL_RenderPresent(renderer);
    const std::string path = dir + "/" + name + ".png";
    if (IMG_SavePNG(target, path.c_str()) != 0) std::fprintf(stderr, "compose-screens: cannot write %s\n", path.c_str());
}

const SDL_Color kWhite = {255, 255, 255, 255};

// ---------------------------------------------------------------------------------------------
// A sample level, drawn the way the map drawing does (tiles, pieces, light and darkness).

struct Level {
    // Needs at least one row, and rows of equal length, because the width is taken from the first
    // and used to index them all.
    std::vector<std::string> rows;
    int width() const { return int(rows[0].size()); }
    int height() const { return int(rows.size()); }
};

// 15 by 9 cells, odd both ways, so both black strips of drawTiles are exercised. A space is floor,
// and drawTiles maps the other marks to pictures. The fixed cells named in drawPieces and editor
// refer to this level and must be checked when it changes.
const Level kLevel = {{
    "###############",
    "#   #    W    #",
    "# B   T  W  B #",
    "#   ###  WW   #",
    "#  P B   D  T #",
    "#   #    W    #",
    "## T  #  W B  #",
    "#.. ...  T    #",
    "###############",
}};

// Without showPieces the cells marked B and P stay plain floor, for drawPieces to paint on later.
// With it, the box and player pictures take the place of the floor, as the editor screen wants.
void drawTiles(const Level& level, bool showPieces) {
    const int w = level.width(), h = level.height();
    // Top left corner of the level when centred in the window: for 15 by 9 cells of 32 pixels it
    // is (640 - 240, 360 - 144) = (400, 216).
    const int ox = W / 2 - 16 * w, oy = H / 2 - 16 * h;
    // One water picture covers two by two cells, hence the step of 2 and the centre offset of 32.
    // Water goes down first, under the whole level, and shows wherever a cell is skipped below.
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) centred("maptextures/water", ox + 32 * x + 32, oy + 32 * y + 32, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const char c = level.rows[y][x];
            std::string name = "concrete";
            // Wall pictures alternate by column, so neighbours in a row differ while a column
            // repeats one picture.
            if (c == '#') name = x % 2 == 0 ? "bricks" : "bricks2";
            if (c == '.') name = "black";
            if (c == 'D') name = "waterbox";
            if (c == 'T') name = "target";
            // Drawing nothing here lets the water laid underneath show.
            if (c == 'W') continue;
            if (c == 'B' && showPieces) name = "box";
            if (c == 'P' && showPieces) name = "dummyPlayer";
            centred("maptextures/" + name, ox + 32 * x + 16, oy + 32 * y + 16, 1);
        }
    // With an odd height the last water pictures stick out one row below the level, and black
    // cells cover that row. Running x up to w includes the corner, which is needed when the width
    // is odd too.
    if (h % 2 == 1)
        for (int x = 0; x <= w; ++x) centred("maptextures/black", ox + 32 * x + 16, oy + 32 * h + 16, 1);
    if (w % 2 == 1)
        for (int y = 0; y <= h; ++y) centred("maptextures/black", ox + 32 * w + 16, oy + 32 * y + 16, 1);
}

// Pieces: the boxes of the level, one more box resting on a target and one sunk in the
// water, the player pushing to the right, then light and darkness.
void drawPieces(const Level& level, int skin, bool pushing, int column, int facing) {
    const int w = level.width(), h = level.height();
    // Must match the origin in drawTiles, or the pieces would sit beside their cells.
    const int ox = W / 2 - 16 * w, oy = H / 2 - 16 * h;
    // Centre of a cell in pixels: the cell (9, 6) gives (400 + 288 + 16, 216 + 192 + 16) = (704,
    // 424).
    auto centre = [&](int x, int y) { return SDL_Point{ox + 32 * x + 16, oy + 32 * y + 16}; };
    const SDL_Point sunk = centre(9, 6);
    centred("maptextures/waterbox", sunk.x, sunk.y, 1);
    int px = 0, py = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (level.rows[y][x] == 'B') {
                const SDL_Point p = centre(x, y);
                centred("maptextures/box", p.x, p.y, 1);
            }
            // Only noted here; the player is drawn after the boxes. The sample level has its P at
            // (3, 4); without one the player would land on (0, 0).
            if (level.rows[y][x] == 'P') px = x, py = y;
        }
    const SDL_Point onTarget = centre(4, 6);
    centred("maptextures/box", onTarget.x, onTarget.y, 1);
    const SDL_Point p = centre(px, py);
    SDL_Texture* sheet = tex("playerTextures/" + std::to_string(skin));
    // The sheet holds 32 pixel frames: the column picks the frame, the upper row is pushing and
    // the lower row walking. Column 3 while pushing reads from (96, 0).
    const SDL_Rect src = {32 * column, pushing ? 0 : 32, 32, 32};
    const SDL_Rect dst = {p.x - 16, p.y - 16, 32, 32};
    // facing counts quarter turns clockwise, and the null centre turns the figure about its own
    // middle.
    SDL_RenderCopyEx(renderer, sheet, &src, &dst, 90.0 * facing, nullptr, SDL_FLIP_NONE);
    centred("light", p.x, p.y, 1);
    // Darkness goes on every 256 pixel square around the player except the middle one, which the
    // light fills. Offsets reach 1024 pixels each way, past every window edge from the player at
    // (512, 360). It comes after the pieces so that it covers them as well.
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j)
            if (i != 0 || j != 0) drawTextureStretched(renderer, tex("darkness"), p.x + 256 * i, p.y + 256 * j, 256, 256);
}

// Clears first, so a caller needs no clear() of its own. Overlays pass false to leave out the
// three buttons at the left.
void gameScene(bool sideButtons) {
    clear();
    drawTiles(kLevel, false);
    drawPieces(kLevel, 2, true, 3, 1);
    if (sideButtons) {
        button("uiButton32", 0, 48, 144, 1);
        button("uiButton32", 1, 48, 96, 1);
        button("uiButton32", 0, 48, 48, 1);
        centred("pauseOverlay", 48, 48, 1);
        centred("backOverlay", 48, 96, 1);
        centred("restartOverlay", 48, 144, 1);
    }
    // Drawn after the darkness so that the time is not dimmed.
    drawPlainText(app, fontLarge, "00:42.500", SDL_Color{255, 0, 0, 255}, W - 128, 16, 0);
}

// ---------------------------------------------------------------------------------------------
// Screens

void mainMenu(const std::string& out) {
    clear();
    const SDL_Point logo = {W / 2, H / 4};
    centred("logo", logo.x, logo.y, 2);
    const char* stems[4] = {"trainingButton", "newgameButton", "continueButton", "usermapsButton"};
    // Rows at 432, 480, 528 and 576, the same places the layout rule gives the real menu buttons
    // at this window size.
    for (int i = 0; i < 4; ++i) button(stems[i], 0, R(W, 0.5f), R(H, 0.6f) + 48 * i, 2);
    save(out, "main_menu");
    // The same with the four looks, one per button, to compare them in place.
    for (int i = 0; i < 4; ++i) button(stems[i], i, R(W, 0.5f), R(H, 0.6f) + 48 * i, 2);
    // Nothing was cleared since the first picture: the second set of buttons was painted over the
    // first at the same places.
    save(out, "main_menu_looks");
}

void training(const std::string& out) {
    clear();
    const int cx = R(W, 0.5f), cy = R(H, 0.7f);
    centred("logo", W / 2, H / 4, 2);
    centred("backOverlay", 48, 48, 1);
    centred("difficultyBanner", cx - 256, cy - 140, 2);
    // Cards at x = 384, 640 and 896. The frame goes over its picture, and k - 1 gives each card
    // another look, from 0 to 2.
    for (int k = 1; k <= 3; ++k) {
        centred("difficulty" + std::to_string(k), cx - 256 + 256 * (k - 1), cy, 1);
        button("mapbg", k - 1, cx - 256 + 256 * (k - 1), cy, 6);
    }
    button("uiButton32", 1, 48, 48, 1);
    save(out, "training");
}

// Writes two pictures: a page with a new-level card, a hovered card and a preview card, then a
// page that compares further looks of the cards, actions and arrows.
void userMaps(const std::string& out) {
    clear();
    const int cx = R(W, 0.5f), cy = R(H, 0.7f);
    centred("logo", W / 2, H / 4, 2);
    centred("backOverlay", 48, 48, 1);
    drawPlainText(app, fontLarge, "strona 1/2", kWhite, cx, R(H, 0.9f), 1);
    button("nextMapButton", 1, cx + 410, cy, 2);
    button("prevMapButton", 0, cx - 410, cy, 2);
    button("uiButton32", 0, 48, 48, 1);
    // Slot 0: the new-level card.
    centred("usermapsPlus", cx - 256, cy, 2);
    button("mapbg", 0, cx - 256, cy, 6);
    drawPlainText(app, fontLarge, "Nowa mapa", kWhite, cx - 256, cy - 140, 1);
    button("mapbg", 0, cx - 256, cy, 6);
    // Slot 1: a hovered card with its four actions (the edit button hovered).
    const int s1 = cx;
    // The four actions sit 48 pixels from the card's centre each way. Their icons come from one
    // overlay painted over them, and the card's frame is drawn last.
    button("uiButton32", 1, s1 - 48, cy - 48, 2);
    button("uiButton32", 0, s1 + 48, cy - 48, 2);
    button("uiButton32", 0, s1 - 48, cy + 48, 2);
    button("uiButton32", 0, s1 + 48, cy + 48, 2);
    centred("usermapsOverlay", s1, cy, 2);
    button("mapbg", 1, s1, cy, 6);
    // Slot 2: a preview, 4 by 4 points per tile.
    const int s2 = cx + 256;
    const Level& level = kLevel;
    // Each cell becomes 4 by 4 points, so the level is 60 by 36 and starts at (896 - 30, 504 - 18)
    // = (866, 486), centred in the card.
    for (int py = 0; py < 4 * level.height(); ++py)
        for (int px = 0; px < 4 * level.width(); ++px) {
            // Integer division finds the cell of a point: px = 13 lies in column 3.
            const char c = level.rows[py / 4][px / 4];
            // Alpha 0 marks a cell without a colour of its own, which is skipped below so that the
            // background stays.
            SDL_Color col = {0, 0, 0, 0};
            if (c == '#' || c == 'W') col = {255, 255, 255, 255};
            if (c == 'B') col = {0, 0, 255, 255};
            if (c == 'P') col = {255, 255, 0, 255};
            if (c == 'T') col = {255, 0, 0, 255};
            if (col.a == 0) continue;
            SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, 255);
            SDL_RenderDrawPoint(renderer, s2 - 2 * level.width() + px, cy - 2 * level.height() + py);
        }
    button("mapbg", 0, s2, cy, 6);
    save(out, "user_maps");
    // The pressed look of a card and the other actions' looks.
    clear();
    centred("logo", W / 2, H / 4, 2);
    button("uiButton32", 2, cx - 256 - 48, cy - 48, 2);
    button("uiButton32", 3, cx - 256 + 48, cy - 48, 2);
    button("uiButton32", 0, cx - 256 - 48, cy + 48, 2);
    button("uiButton32", 1, cx - 256 + 48, cy + 48, 2);
    centred("usermapsOverlay", cx - 256, cy, 2);
    button("mapbg", 2, cx - 256, cy, 6);
    centred("usermapsPlus", cx, cy, 2);
    button("mapbg", 1, cx, cy, 6);
    drawPlainText(app, fontLarge, "Nowa mapa", kWhite, cx, cy - 140, 1);
    button("mapbg", 1, cx, cy, 6);
    centred("usermapsPlus", cx + 256, cy, 2);
    button("mapbg", 2, cx + 256, cy, 6);
    drawPlainText(app, fontLarge, "Nowa mapa", kWhite, cx + 256, cy - 140, 1);
    button("mapbg", 2, cx + 256, cy, 6);
    button("nextMapButton", 2, cx + 410, cy, 2);
    button("prevMapButton", 3, cx - 410, cy, 2);
    drawPlainText(app, fontLarge, "strona 2/2", kWhite, cx, R(H, 0.9f), 1);
    save(out, "user_maps_looks");
}

// level counts the finished levels; scores must hold at least that many entries, as the drawing
// loop reads one for each.
struct SampleSave {
    std::string name;
    int level;
    std::vector<int> scores;
};

void continueScreen(const std::string& out) {
    clear();
    const int rx = R(W, 0.5f), top = R(H, 0.2f);
    std::vector<SampleSave> saves = {
        {"Zapis 1", 3, {40, 52, 61}},
        {"Zapis 2", 20, {}},
        {"ZZ-EDITOR-", 0, {}},
        {"Zapis 4", 0, {}},
        {"Zapis 5", 7, {30, 29, 58, 57, 55, 88, 84}},
        {"Zapis 12", 12, {30, 30, 60, 59, 58, 90, 90, 88, 87, 86, 114, 120}},
    };
    // Fills the row with all 20 levels finished: 30, 37 and so on up to 163. The index 1 relies on
    // the order of the list above.
    for (int n = 0; n < 20; ++n) saves[1].scores.push_back(30 + 7 * n);
    // Row index for medal 1, 2 and 3. They follow the totals of the samples: 1930 in row 1, 912 in
    // row 5 and 401 in row 4. Change these indices when the scores change.
    const int medals[3] = {1, 5, 4};
    centred("scoretable/tableheader", rx, top, 2);
    button("uiButton32", 0, 48, 48, 1);
    centred("backOverlay", 48, 48, 1);
    for (size_t i = 0; i < saves.size(); ++i) {
        const SampleSave& s = saves[i];
        // The entry is skipped but still uses up its index, so its row stays empty and the later
        // rows keep their places.
        if (s.name == "ZZ-EDITOR-") continue;
        const int ry = top + 64 + 40 * int(i);
        centred("scoretable/tableentry", rx, ry, 2);
        drawPlainText(app, fontLarge, s.name, kWhite, rx - 454, ry - 12, 1);
        for (int k = 0; k < 3; ++k)
            if (medals[k] == int(i)) centred("scoretable/medal" + std::to_string(k + 1), rx - 530, ry - 4, 2);
        int total = 0;
        for (int n = 0; n < s.level; ++n) {
            // One column of 40 pixels per level, from x = 308 to 1068 for the twentieth score.
            drawPlainText(app, fontSmall, std::to_string(s.scores[n]), kWhite, rx - 332 + 40 * n, ry - 8, 1);
            total += s.scores[n];
        }
        // The button takes the column after the last score: with 3 levels done, the scores are at
        // 308, 348 and 388 and the button at 429. A save with all 20 levels has no next column and
        // gets none. The remainder keeps to looks 0 to 2, the ones buttonSheet shows for this
        // stem.
        if (s.level != 20) button("scoretable/floppy", int(i) % 3, rx - 331 + 40 * s.level, top + 62 + 40 * int(i), 2);
        drawPlainText(app, fontSmall, std::to_string(total), kWhite, rx + 460, ry - 8, 0);
    }
    save(out, "continue");
}

// Two pictures, for the steps from difficulty 1 to 2 and from 2 to 3; the first shows the button
// hovered, the second pressed.
void difficultyUp(const std::string& out) {
    clear();
    const int cx = W / 2;
    centred("congratulationsHeader", cx, R(H, 0.15f), 2);
    centred("congratulationsArrow", cx, R(H, 0.5f), 1);
    centred("congratulationsButton", cx, R(H, 0.85f), 1);
    centred("difficulty1", cx - 192, R(H, 0.5f), 1);
    centred("difficulty2", cx + 192, R(H, 0.5f), 1);
    button("uiButtonFinished", 1, R(W, 0.5f), R(H, 0.85f), 2);
    save(out, "difficulty_up");
    clear();
    centred("congratulationsHeader", cx, R(H, 0.15f), 2);
    centred("congratulationsArrow", cx, R(H, 0.5f), 1);
    centred("congratulationsButton", cx, R(H, 0.85f), 1);
    centred("difficulty2", cx - 192, R(H, 0.5f), 1);
    centred("difficulty3", cx + 192, R(H, 0.5f), 1);
    button("uiButtonFinished", 2, R(W, 0.5f), R(H, 0.85f), 2);
    save(out, "difficulty_up_pressed");
}

// Writes the plain game view, a moment of the transition and a sheet of the player figures.
void game(const std::string& out) {
    gameScene(true);
    save(out, "game");
    // The transition halfway.
    gameScene(false);
    const int t = 20;
    const SDL_Point dot = textureSize(tex("blackDot"));
    const int cx = R(W, 0.5f), cy = R(H, 0.5f);
    // At step t the dot is stretched to t times its own size, and its two copies stand 3 * t from
    // the centre: at t = 20 that is x = 580 and 700.
    drawTextureStretched(renderer, tex("blackDot"), cx + 3 * t, cy, t * dot.x, t * dot.y);
    drawTextureStretched(renderer, tex("blackDot"), cx - 3 * t, cy, t * dot.x, t * dot.y);
    save(out, "game_transition");
    // Each figure in each facing, walking and pushing, on a lit strip.
    clear();
    for (int skin = 1; skin <= 3; ++skin)
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 8; ++col) {
                // The second sheet row continues to the right of the first: row 0 fills x = 80 to
                // 416, row 1 x = 464 to 800. Each skin starts 200 pixels further down.
                const int x = 80 + col * 48 + (row * 8 * 48) - 0, y = 80 + (skin - 1) * 200;
                centred("maptextures/concrete", x, y, 1);
                const SDL_Rect src = {32 * col, 32 * row, 32, 32};
                const SDL_Rect dst = {x - 16, y - 16, 32, 32};
                SDL_RenderCopyEx(renderer, tex("playerTextures/" + std::to_string(skin)), &src, &dst, 0, nullptr, SDL_FLIP_NONE);
                // The turned copies go 44, 88 and 132 pixels below the unturned one, which still
                // fits into the 200 pixels of a skin.
                for (int f = 1; f < 4; ++f) {
                    const SDL_Rect d2 = {x - 16, y - 16 + 44 * f, 32, 32};
                    centred("maptextures/concrete", x, y + 44 * f, 1);
                    SDL_RenderCopyEx(renderer, tex("playerTextures/" + std::to_string(skin)), &src, &d2, 90.0 * f, nullptr, SDL_FLIP_NONE);
                }
            }
    save(out, "figures");
}

// Overlay cards: the game under them, the card at 2x, its buttons and the sample values.
struct CardSample {
    // Picture name of the card; file below is the name of the PNG written for it.
    std::string card;
    bool campaign;
    // With won and pause both false the card shows a failed level.
    bool won;
    bool pause;
    std::string file;
};

// y0 is the first line of values, 360 - 122 = 238; the other lines follow at multiples of 39
// pixels, to match the labels printed on the cards.
void overlays(const std::string& out) {
    const int cx = R(W, 0.5f), cy = R(H, 0.5f), y0 = cy - 122;
    const std::vector<CardSample> cards = {
        {"levelFinished", true, true, false, "overlay_level_finished"},
        {"levelPause", true, false, true, "overlay_level_pause"},
        {"levelFailure", true, false, false, "overlay_level_failure"},
        {"levelWaterFailure", true, false, false, "overlay_level_water_failure"},
        {"trainingFinished", false, true, false, "overlay_training_finished"},
        {"trainingPause", false, false, true, "overlay_training_pause"},
        {"customFinished", false, true, false, "overlay_custom_finished"},
        {"customPause", false, false, true, "overlay_custom_pause"},
    };
    for (const CardSample& c : cards) {
        // Repaints the whole window, so nothing of the previous card remains.
        gameScene(false);
        centred(c.card, cx, cy, 2);
        if (c.pause) button("uiButton32", 1, cx + 325, cy - 206, 1);
        button("uiButtonFinished", 0, cx - 220, cy + 196, 2);
        button("uiButtonFinished", 1, cx, cy + 196, 2);
        // The third button is left out on campaign cards that are not won, which covers the pause
        // card and both failure cards.
        if (!c.campaign || c.won) button("uiButtonFinished", 2, cx + 220, cy + 196, 2);
        drawText(app, fontSmall, c.won ? "3 / 3" : "1 / 3", cx, y0 + 39, 0, 2);
        drawText(app, fontSmall, "57", cx, y0 + 78, 0, 2);
        drawText(app, fontSmall, "00:42.500", cx, y0 + 117, 0, 2);
        // The first line has two uses: the difficulty name outside the campaign, the level number
        // within it.
        if (!c.campaign) {
            drawText(app, fontSmall, "Ekspert", cx, y0, 0, 2);
        } else {
            if (c.won) {
                drawText(app, fontSmall, "57pkt.", cx, y0 + 195, 0, 2);
                drawText(app, fontSmall, "x2", cx + 150, y0, 0, 2);
                drawText(app, fontSmall, "+30pkt.", cx + 150, y0 + 39, 0, 2);
                drawText(app, fontSmall, "x0.95", cx + 150, y0 + 78, 0, 2);
            }
            drawText(app, fontSmall, "12", cx, y0, 0, 2);
            // The sample totals agree with each other: 1177 before the level and 1177 + 57 = 1234
            // once its points are added.
            drawText(app, fontSmall, c.won ? "1234pkt." : "1177pkt.", cx, y0 + 234, 0, 2);
        }
        // Repeats the time after the card is painted, at the place gameScene used.
        drawPlainText(app, fontLarge, "00:42.500", SDL_Color{255, 0, 0, 255}, W - 128, 16, 0);
        save(out, c.file);
    }
    // This card stays out of the table because it has two buttons, at a different height, and no
    // values.
    gameScene(false);
    centred("customExitSave", cx, cy, 2);
    button("uiButtonFinished", 1, cx - 220, H / 2 + 64, 2);
    button("uiButtonFinished", 0, cx + 220, H / 2 + 64, 2);
    drawPlainText(app, fontLarge, "00:42.500", kWhite, W - 128, 16, 0);
    save(out, "overlay_custom_exit_save");
}

void editor(const std::string& out) {
    clear();
    // Pieces are shown as tiles and no darkness follows, so the whole level stays visible.
    drawTiles(kLevel, true);
    const char* tiles[8] = {"concrete", "bricks", "box", "waterbox", "water", "black", "target", "dummyPlayer"};
    for (int i = 0; i < 8; ++i) {
        // Water is drawn at scale 1 because its picture is already two cells wide; at scale 2 the
        // others reach the same 64 pixels.
        centred(std::string("maptextures/") + tiles[i], W - 32, 192 + 64 * i, i == 4 ? 1 : 2);
        button("uiButton32", i == 2 ? 1 : i == 5 ? 2 : 0, W - 32, 192 + 64 * i, 2);
    }
    centred("maptextures/box", W - 32, 64, 2);
    centred("editorOverlay", 160, 120, 1);
    // Button centres around the middle column x = 96, whose places at y = 96, 144 and 192 stay
    // free for the three numbers printed below.
    const SDL_Point actions[9] = {{96, 48}, {144, 48}, {192, 48}, {48, 96}, {144, 96},
                                  {48, 144}, {144, 144}, {48, 192}, {144, 192}};
    for (int i = 0; i < 9; ++i) button("uiButton32", i == 0 || i == 2 ? 3 : i == 4 ? 1 : i == 7 ? 2 : 0, actions[i].x, actions[i].y, 1);
    button("uiButton32", 0, 48, 48, 1);
    drawPlainText(app, fontLarge, "Nastepna postac", kWhite, 32, H - 32, 0);
    drawPlainText(app, fontLarge, "Maksymalny rozmiar mapy w osi X to 30!", SDL_Color{255, 0, 0, 255}, 32, H - 64, 0);
    // The first two numbers are the 15 by 9 size of the sample level. Each is placed 8 pixels
    // above the centre line of its button row.
    drawPlainText(app, fontLarge, "15", kWhite, 96, 88, 1);
    drawPlainText(app, fontLarge, "9", kWhite, 96, 136, 1);
    drawPlainText(app, fontLarge, "3", kWhite, 96, 184, 1);
    // The highlight on the cell (5, 4) of the level.
    const int ox = W / 2 - 16 * kLevel.width(), oy = H / 2 - 16 * kLevel.height();
    // Uses the same origin as drawTiles: the cell (5, 4), which holds a box, has its centre at
    // (576, 360).
    centred("tileOverlay", ox + 32 * 5 + 16, oy + 32 * 4 + 16, 1);
    save(out, "editor");
}

// The tiles at 2x without darkness: patches of floor, wall and water laid side by side to show
// the joins, and the pieces on each kind of ground.
void tileSheet(const std::string& out) {
    clear();
    const int s = 2, t = 32 * s;
    // Places a tile by column and row in 64 pixel cells, counted from the top left corner (ox, oy)
    // of a patch.
    auto tile = [&](const std::string& name, int col, int row, int ox, int oy) {
        centred("maptextures/" + name, ox + col * t + t / 2, oy + row * t + t / 2, s);
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) tile("concrete", c, r, 20, 20);
    // Alternates the two wall pictures by column as drawTiles does, so the joins seen here are
    // those of a level.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) tile(c % 2 == 0 ? "bricks" : "bricks2", c, r, 240, 20);
    // At scale 2 a water picture is 128 pixels wide, two cells each way, hence the steps of 2. The
    // patch ends at y = 276, above the pieces at 300.
    for (int r = 0; r < 3; r += 2)
        for (int c = 0; c < 4; c += 2) centred("maptextures/water", 530 + c * t + t, 20 + r * t + t, s);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) tile("target", c, r, 820, 20);
    tile("black", 2, 0, 820, 20);
    tile("dummyPlayer", 2, 1, 820, 20);
    // Pieces: a crate on floor, on a target, on water; a sunk crate in water; the highlight.
    const int y = 300;
    tile("concrete", 0, 0, 20, y);
    tile("box", 0, 0, 20, y);
    // The larger origin leaves a gap of 20 pixels between this cell and the floor cell before it.
    tile("target", 1, 0, 40, y);
    tile("box", 1, 0, 40, y);
    // One water picture spans both cells of this pair: the crate lies on its left half, the sunk
    // crate on its right.
    centred("maptextures/water", 220 + t, y + t / 2, s);
    tile("box", 0, 0, 220, y);
    tile("waterbox", 1, 0, 220, y);
    tile("waterbox", 0, 0, 400, y);
    tile("concrete", 0, 0, 500, y);
    centred("tileOverlay", 500 + t / 2, y + t / 2, s);
    tile("box", 2, 0, 500, y);
    // The highlight again, over a crate instead of bare floor.
    centred("tileOverlay", 500 + 2 * t + t / 2, y + t / 2, s);
    save(out, "tiles");
}

// Every button in its four looks at its own scale, on the black window and on a lit floor.
void buttonSheet(const std::string& out) {
    clear();
    // Used only for the fill below. clear() must come before it, as it sets the draw colour back
    // to black.
    SDL_SetRenderDrawColor(renderer, 107, 117, 144, 255);
    const SDL_Rect floor = {0, 360, W, 360};
    SDL_RenderFillRect(renderer, &floor);
    // w is the width of the slot for one look, not of the picture; looks is how many endings of
    // kLook are drawn.
    struct Row { const char* stem; int scale; int looks; int w; };
    const Row rows[] = {{"trainingButton", 2, 4, 250}, {"uiButtonFinished", 2, 4, 220},
                        {"uiButton32", 2, 4, 90},    {"prevMapButton", 2, 4, 60},
                        {"nextMapButton", 2, 4, 60}, {"scoretable/floppy", 2, 3, 50}};
    // The same rows twice: from y = 40 on black and from y = 400 on the lit floor.
    for (int half = 0; half < 2; ++half) {
        int y = 40 + half * 360;
        int x0 = 20;
        for (const Row& r : rows) {
            // These stems start a new line; others go on to the right of the one before. The third
            // line thus holds both arrows and the floppy, from x = 20 to 650. The std::string
            // makes the comparison look at the text instead of the pointers.
            if (std::string(r.stem) == "prevMapButton" || std::string(r.stem) == "uiButton32") {
                y += 80;
                x0 = 20;
            }
            if (std::string(r.stem) == "uiButtonFinished") {
                y += 60;
                x0 = 20;
            }
            for (int l = 0; l < r.looks; ++l) {
                button(r.stem, l, x0 + r.w / 2, y + 30, r.scale);
                x0 += r.w;
            }
        }
    }
    save(out, "buttons");
}

}  // namespace

// Returns 2 for wrong arguments, and 1 when the set-up fails or a picture was absent.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: compose-screens <dir holding Assets> <output dir>\n");
        return 2;
    }
    assetsRoot = argv[1];
    const std::string out = argv[2];
    // Creates parent directories as well and accepts one that already exists.
    std::filesystem::create_directories(out);
    if (TTF_Init() != 0) return 1;
    target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    // Renders straight into the surface, so no window or video driver is needed. A surface that
    // could not be created also ends in the check below, since SDL then returns no renderer.
    renderer = SDL_CreateSoftwareRenderer(target);
    if (renderer == nullptr) {
        std::fprintf(stderr, "compose-screens: no software renderer: %s\n", SDL_GetError());
        return 1;
    }
    // Applies to points and filled rectangles. Textures have a blend mode of their own, and
    // SDL_RenderClear ignores this one.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    app.width = W;
    app.height = H;
    app.renderer = renderer;
    const std::string font = assetsRoot + "/Assets/Calibri.ttf";
    fontLarge = TTF_OpenFont(font.c_str(), 24);
    fontSmall = TTF_OpenFont(font.c_str(), 16);
    if (fontLarge == nullptr || fontSmall == nullptr) {
        std::fprintf(stderr, "compose-screens: cannot open %s\n", font.c_str());
        return 1;
    }

    // The order of these calls is free: each begins by clearing the window, and they share only
    // the loaded textures.
    mainMenu(out);
    training(out);
    userMaps(out);
    continueScreen(out);
    difficultyUp(out);
    game(out);
    overlays(out);
    editor(out);
    tileSheet(out);
    buttonSheet(out);

    // Must come before the renderer is destroyed, because SDL frees a renderer's textures with it
    // and the pointers here would be stale.
    for (auto& [name, t] : textures)
        if (t != nullptr) SDL_DestroyTexture(t);
    TTF_CloseFont(fontLarge);
    TTF_CloseFont(fontSmall);
    SDL_DestroyRenderer(renderer);
    // Freed after the renderer that draws into it; SDL_CreateSoftwareRenderer does not take the
    // surface over.
    SDL_FreeSurface(target);
    TTF_Quit();
    std::printf("compose-screens: wrote the compositions to %s\n", out.c_str());
    // The PNGs are written even when a picture was absent; the status tells a calling script that
    // they are incomplete.
    return missing ? 1 : 0;
}
