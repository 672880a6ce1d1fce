// loadAssets: the font at two sizes, every picture as a texture, the buttons built from their
// pictures, the layout for the start size, the music and effects, and the player figures.
#include "app/assets.h"

#include "app/audio.h"
#include "app/game_state.h"
#include "app/language.h"
#include "app/layout.h"
#include "maps/paths.h"
#include "ui/draw.h"
#include "ui/text.h"

#include <SDL_image.h>
#include <cstdio>

std::string imagePath(const std::string& file) {
    return joinPath(joinPath(gameDirectories.assets, "imgs"), file);
}

namespace {

// The colour of a picture of one pixel, read as the texture made from it will hold it.
bool readSinglePixel(SDL_Surface* surface, SDL_Color& colour) {
    if (surface->w != 1 || surface->h != 1) return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return false;
    bool read = false;
    if (SDL_LockSurface(argb) == 0) {
        const Uint32 pixel = *static_cast<const Uint32*>(argb->pixels);
        SDL_GetRGBA(pixel, argb->format, &colour.r, &colour.g, &colour.b, &colour.a);
        SDL_UnlockSurface(argb);
        read = true;
    }
    SDL_FreeSurface(argb);
    return read;
}

// How a picture's pixels let the background through: not at all (opaque), or each either
// fully or not at all (sharp-edged); a picture with translucent pixels is neither.
struct Transparency {
    bool opaque = false;
    bool sharpEdges = false;
};

Transparency transparencyOf(SDL_Surface* surface) {
    Transparency result;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return result;
    if (SDL_LockSurface(argb) == 0) {
        result = {true, true};
        for (int y = 0; y < argb->h && result.sharpEdges; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x) {
                const Uint32 alpha = row[x] >> 24;
                if (alpha != 0xFF) result.opaque = false;
                if (alpha != 0xFF && alpha != 0) {
                    result.sharpEdges = false;
                    break;
                }
            }
        }
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    return result;
}

}  // namespace

SDL_Texture* loadTexture(SDL_Renderer* renderer, const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr) {
        std::fprintf(stderr, "varkel: missing picture %s\n", path.c_str());
        return nullptr;
    }
    SDL_Texture* texture = renderer != nullptr ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    // A one-pixel picture (the darkness) is stretched over large areas: as a filled rectangle
    // of its colour that costs far less.
    SDL_Color colour;
    if (texture != nullptr && readSinglePixel(surface, colour)) noteSinglePixelColour(texture, colour);
    if (texture != nullptr) {
        const Transparency transparency = transparencyOf(surface);
        // The tiles and other pictures without a transparent pixel are copied, not blended.
        if (transparency.opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        // Magnified pictures without translucent pixels are kept magnified.
        if (transparency.sharpEdges) noteSharpEdges(texture);
        else noteTranslucent(texture);
    }
    SDL_FreeSurface(surface);
    return texture;
}

namespace {

SDL_Renderer* loadingRenderer = nullptr;

SDL_Texture* image(const std::string& file) { return loadTexture(loadingRenderer, imagePath(file)); }

// A picture with words, in the language spoken: imgs/en/<file> for English where the
// generator made one, else the Polish picture.
SDL_Texture* wordedImage(const std::string& file) {
    if (currentLanguage() == Language::English) {
        const std::string english = imagePath("en/" + file);
        if (isRegularFile(english)) return loadTexture(loadingRenderer, english);
    }
    return image(file);
}

// Replaces a picture with words by its version in the language spoken.
void reload(SDL_Texture*& texture, const std::string& file) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = wordedImage(file);
}

// The same for the looks of a button; its place and scale stay.
void reloadLooks(Button& button, const std::string& stem) {
    for (int look = Idle; look <= Disabled; ++look) {
        static const char* const kSuffix[4] = {"_d.png", "_u.png", "_p.png", "_g.png"};
        reload(button.textures[look], stem + kSuffix[look]);
    }
}

// A button from its four pictures stem_d, stem_u, stem_p, stem_g (the last may be absent).
Button makeButton(const std::string& stem, int scale, int x, int y, bool withDisabled = true) {
    Button button;
    button.scale = scale;
    button.x = x;
    button.y = y;
    button.textures[Idle] = image(stem + "_d.png");
    button.textures[Hover] = image(stem + "_u.png");
    button.textures[Pressed] = image(stem + "_p.png");
    if (withDisabled) button.textures[Disabled] = image(stem + "_g.png");
    const SDL_Point size = textureSize(button.textures[Idle]);
    button.width = size.x;
    button.height = size.y;
    return button;
}

Button copyOf(const Button& model, int scale, int x, int y) {
    Button button = model;
    button.scale = scale;
    button.x = x;
    button.y = y;
    return button;
}

void loadMusic(const std::string& key) {
    const std::string path = joinPath(gameDirectories.assets, "audio/music/" + key + ".wav");
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (music != nullptr) musicTracks[key] = music;
    else std::fprintf(stderr, "varkel: missing music %s\n", path.c_str());
}

void loadEffect(const std::string& key) {
    const std::string path = joinPath(gameDirectories.assets, "audio/effects/" + key + ".wav");
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (chunk != nullptr) soundEffects[key] = chunk;
    else std::fprintf(stderr, "varkel: missing sound %s\n", path.c_str());
}

}  // namespace

bool loadAssets(AppContext& app) {
    loadingRenderer = app.renderer;
    GameState& g = game;

    if (!TTF_WasInit()) TTF_Init();
    const std::string font = fontPath();
    g.fontLarge = TTF_OpenFont(font.c_str(), 24);
    g.fontSmall = TTF_OpenFont(font.c_str(), 16);
    // The caller says why and ends the game.
    if (g.fontLarge == nullptr || g.fontSmall == nullptr) return false;
    // A larger interface renders its texts from the same face at larger sizes.
    noteFontSource(g.fontLarge, font, 24);
    noteFontSource(g.fontSmall, font, 16);

    g.logo = image("logo.png");
    g.trainingButton = makeButton("trainingButton", 2, 0, 0);
    g.newgameButton = makeButton("newgameButton", 2, 0, 0);
    g.continueButton = makeButton("continueButton", 2, 0, 0);
    g.usermapsButton = makeButton("usermapsButton", 2, 0, 0);
    g.collectionsButton = makeButton("collectionsButton", 2, 0, 0);
    g.languageButton = makeButton("languageButton", 2, 0, 0);
    g.cornerButton = makeButton("uiButton32", 1, 48, 96);
    g.backOverlay = image("backOverlay.png");
    g.userMapSlots[0] = makeButton("mapbg", 6, 0, 0, false);
    g.userMapSlots[1] = g.userMapSlots[0];
    g.userMapSlots[2] = g.userMapSlots[0];
    for (Button& action : g.userMapActions) action = copyOf(g.cornerButton, 2, 48, 96);
    g.usermapsOverlay = image("usermapsOverlay.png");
    g.usermapsPlus = image("usermapsPlus.png");
    g.prevMapButton = makeButton("prevMapButton", 2, 0, 0);
    g.nextMapButton = makeButton("nextMapButton", 2, 0, 0);
    g.congratulationsButton = image("congratulationsButton.png");
    g.congratulationsHeader = image("congratulationsHeader.png");
    g.congratulationsArrow = image("congratulationsArrow.png");
    g.trainingMapSlots[0] = makeButton("mapbg", 6, 0, 0, false);
    g.trainingMapSlots[1] = g.trainingMapSlots[0];
    g.trainingMapSlots[2] = g.trainingMapSlots[0];
    for (int level = 1; level <= 3; ++level)
        g.difficultyImages[level] = image("difficulty" + std::to_string(level) + ".png");
    g.difficultyBanner = image("difficultyBanner.png");
    g.pauseOverlay = image("pauseOverlay.png");
    g.blackDot = image("blackDot.png");
    g.restartOverlay = image("restartOverlay.png");
    g.finishedButtons[0] = makeButton("uiButtonFinished", 2, 0, 0);
    g.finishedButtons[1] = g.finishedButtons[0];
    g.finishedButtons[2] = g.finishedButtons[0];
    g.levelFinished = image("levelFinished.png");
    g.levelFailure = image("levelFailure.png");
    g.levelPause = image("levelPause.png");
    g.trainingFinished = image("trainingFinished.png");
    g.trainingPause = image("trainingPause.png");
    g.levelWaterFailure = image("levelWaterFailure.png");
    g.customFinished = image("customFinished.png");
    g.customPause = image("customPause.png");
    g.collectionFinished = image("collectionFinished.png");
    g.collectionPause = image("collectionPause.png");
    g.customExitSave = image("customExitSave.png");
    g.saveFailedCard = image("saveFailed.png");
    g.saveFailedButtons[0] = makeButton("uiButtonWide", 2, 0, 0);
    g.saveFailedButtons[1] = g.saveFailedButtons[0];
    g.editorExitSave = image("editorExitSave.png");
    g.overlayCornerButton = copyOf(g.cornerButton, 1, g.cornerButton.x, g.cornerButton.y);
    static const char* const tileFiles[kTileCount] = {"concrete", "bricks", "box", "waterbox",
                                                      "water", "black", "target", "dummyPlayer"};
    for (int i = 0; i < kTileCount; ++i) g.tileTextures[i] = image(std::string("maptextures/") + tileFiles[i] + ".png");
    g.bricks2 = image("maptextures/bricks2.png");
    g.light = image("light.png");
    g.darkness = image("darkness.png");
    g.tableentry = image("scoretable/tableentry.png");
    g.tableheader = image("scoretable/tableheader.png");
    for (int i = 0; i < 3; ++i) g.medals[i] = image("scoretable/medal" + std::to_string(i + 1) + ".png");
    g.floppyButton = makeButton("scoretable/floppy", 2, -16, -16, false);
    for (int i = 0; i < 9; ++i) g.editorTileButtons[i] = copyOf(g.cornerButton, 2, 48, 192 + 64 * i);
    static const SDL_Point actionCentres[9] = {{96, 48}, {144, 48}, {192, 48}, {48, 96}, {144, 96},
                                               {48, 144}, {144, 144}, {48, 192}, {144, 192}};
    for (int i = 0; i < 9; ++i)
        g.editorActionButtons[i] = copyOf(g.cornerButton, 1, actionCentres[i].x, actionCentres[i].y);
    g.editorOverlay = image("editorOverlay.png");
    g.tileOverlay = image("tileOverlay.png");
    // The solver's places: the hint button's icon, the marks of a hint and the editor's check.
    g.hintOverlay = image("hintOverlay.png");
    g.hintBox = image("hintBox.png");
    g.hintStand = image("hintStand.png");
    g.hintArrow = image("hintArrow.png");
    g.checkOverlay = image("checkOverlay.png");
    g.editorCheckButton = copyOf(g.cornerButton, 1, 48, 264);
    // The records' places: the won card's replay button and the solved mark of the map cards.
    g.replayOverlay = image("replayOverlay.png");
    g.solvedMark = image("solvedMark.png");
    g.replayButton = copyOf(g.cornerButton, 1, 0, 0);

    // The Polish pictures with words loaded above give way to the language spoken.
    if (currentLanguage() != Language::Polish) loadWordedPictures();
    applyLayout(app);

    loadMusic("music_menu");
    loadMusic("music_game");
    loadEffect("effect_splash");
    loadEffect("effect_slide");
    loadEffect("effect_win");
    loadEffect("effect_tick");

    for (int n = 1; n <= 3; ++n) {
        SpriteSheet& sheet = g.playerSkins[n - 1];
        sheet.texture = image("playerTextures/" + std::to_string(n) + ".png");
        const SDL_Point size = textureSize(sheet.texture);
        sheet.cellWidth = 32;
        sheet.cellHeight = 32;
        sheet.columnCount = size.x / 32;
        sheet.rowCount = size.y / 32;
    }
    return true;
}

void loadWordedPictures() {
    GameState& g = game;
    reloadLooks(g.trainingButton, "trainingButton");
    reloadLooks(g.newgameButton, "newgameButton");
    reloadLooks(g.continueButton, "continueButton");
    reloadLooks(g.usermapsButton, "usermapsButton");
    reloadLooks(g.collectionsButton, "collectionsButton");
    reloadLooks(g.languageButton, "languageButton");
    reload(g.congratulationsButton, "congratulationsButton.png");
    reload(g.congratulationsHeader, "congratulationsHeader.png");
    for (int level = 1; level <= 3; ++level)
        reload(g.difficultyImages[level], "difficulty" + std::to_string(level) + ".png");
    reload(g.difficultyBanner, "difficultyBanner.png");
    reload(g.levelFinished, "levelFinished.png");
    reload(g.levelFailure, "levelFailure.png");
    reload(g.levelPause, "levelPause.png");
    reload(g.trainingFinished, "trainingFinished.png");
    reload(g.trainingPause, "trainingPause.png");
    reload(g.levelWaterFailure, "levelWaterFailure.png");
    reload(g.customFinished, "customFinished.png");
    reload(g.customPause, "customPause.png");
    reload(g.collectionFinished, "collectionFinished.png");
    reload(g.collectionPause, "collectionPause.png");
    reload(g.customExitSave, "customExitSave.png");
    reload(g.saveFailedCard, "saveFailed.png");
    reload(g.editorExitSave, "editorExitSave.png");
    reload(g.tableheader, "scoretable/tableheader.png");
    reload(g.editorOverlay, "editorOverlay.png");
}
