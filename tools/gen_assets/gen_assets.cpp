// gen-assets: draws every picture, synthesises every sound and copies the font of the game
// into <outdir>/Assets. Pictures are pixel art in the game's 24-colour palette, lit from the
// top left, with the texts rendered from the game's own font by the solid renderer; sounds are
// 44.1 kHz 16-bit WAV files. All randomness comes from fixed seeds, so the tree is the same
// bit for bit on every run.
//
//   gen-assets <outdir>                       writes the whole tree
//   gen-assets <outdir> --stamp <file>        the same, but only when a file is missing or the
//                                             stamp was written by another build of this tool
//
// The sizes follow from where the game draws each picture; the comments at each picture say
// which window positions they were fitted to (at 1280 by 720). This file is the tree: which
// file is drawn or synthesised by what; the pictures and sounds themselves are made in the
// files beside it, one per kind (tiles, sprites, buttons, icons, cards, screen pictures,
// sounds, music).
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "generator.h"
#include "overlay_cards.h"
#include "pictures.h"
#include "records_pictures.h"
#include "solver_pictures.h"
#include "sounds.h"

using namespace pixel_art;

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// The tree

namespace {

struct Output {
    std::string path;                 // relative to the output directory
    std::function<void(const std::string&)> make;
};

void addPicture(std::vector<Output>& list, const std::string& path, std::function<Image()> draw) {
    list.push_back({path, [draw](const std::string& p) { savePng(draw(), p); }});
}

// The subdirectory of "imgs" that holds the English pictures with words; the game loads them
// in place of the Polish ones of the same name when it speaks English.
const std::string kEnglishImgs = "en/";

// A picture with words, under `name` in imgs: drawn in Polish, and again in English.
void addWordedPicture(std::vector<Output>& list, const std::string& name, std::function<Image()> draw) {
    addPicture(list, "Assets/imgs/" + name, draw);
    list.push_back({"Assets/imgs/" + kEnglishImgs + name, [draw](const std::string& p) {
                         drawWordsTranslated(true);
                         savePng(draw(), p);
                         drawWordsTranslated(false);
                     }});
}

// The four looks of a button (three when the game loads no disabled look).
void addButton(std::vector<Output>& list, const std::string& stem, std::function<Image(Look)> draw,
               bool withDisabled = true) {
    for (int look = Idle; look <= (withDisabled ? Disabled : Pressed); ++look)
        addPicture(list, "Assets/imgs/" + stem + kLookSuffix[look] + ".png",
                   [draw, look] { return draw(Look(look)); });
}

// The same for a button with a word on it, in both languages.
void addWordedButton(std::vector<Output>& list, const std::string& stem, std::function<Image(Look)> draw) {
    for (int look = Idle; look <= Disabled; ++look)
        addWordedPicture(list, stem + kLookSuffix[look] + ".png", [draw, look] { return draw(Look(look)); });
}

void addWav(std::vector<Output>& list, const std::string& path, std::function<Samples()> synth) {
    list.push_back({path, [synth](const std::string& p) { saveBytes(wavBytes(synth(), Samples()), p); }});
}

void addMusic(std::vector<Output>& list, const std::string& path, std::function<Loop()> synth) {
    list.push_back({path, [synth](const std::string& p) {
                         const Loop loop = synth();
                         saveBytes(wavBytes(loop.l, loop.r), p);
                     }});
}

// A copy of a file of the system; `fallback` is written instead when the file is missing
// (and an empty fallback makes that an error).
void addCopy(std::vector<Output>& list, const std::string& path, const std::string& from,
             const std::string& fallback = "") {
    list.push_back({path, [from, fallback](const std::string& p) {
                         std::string bytes = readBytes(from);
                         if (bytes.empty()) bytes = fallback;
                         if (bytes.empty()) {
                             std::fprintf(stderr, "gen-assets: cannot read %s\n", from.c_str());
                             std::exit(1);
                         }
                         saveBytes(bytes, p);
                     }});
}

std::vector<Output> allOutputs() {
    using namespace pal;
    std::vector<Output> list;
    addCopy(list, "Assets/Calibri.ttf", kFontRegular);
    // Some minimal systems drop the package documentation; the licence is then named here.
    addCopy(list, "Assets/Calibri-LICENSE.txt", kFontLicence,
            "Calibri.ttf is the Carlito font (Carlito-Regular.ttf of Debian's fonts-crosextra-carlito).\n"
            "Copyright (c) 2010-2013 by tyPoland Lukasz Dziedzic with Reserved Font Name \"Carlito\".\n"
            "This Font Software is licensed under the SIL Open Font License (OFL), Version 1.1.\n"
            "The full text: https://openfontlicense.org/open-font-license-official-text/\n");
    addPicture(list, "Assets/icon.png", iconPicture);

    const std::string imgs = "Assets/imgs/";
    addPicture(list, imgs + "logo.png", logoPicture);
    // Main menu: scale 2, centres 48 pixels apart, so 22 pixels high (44 on screen).
    struct MenuButton {
        const char* stem;
        const char* label;
        Image (*mark)();
    };
    const MenuButton menu[5] = {{"trainingButton", "Trening", menuMarkTraining},
                                {"newgameButton", "Nowa gra", menuMarkNewGame},
                                {"continueButton", "Kontynuuj", menuMarkContinue},
                                {"usermapsButton", "Moje mapy", menuMarkUserMaps},
                                {"collectionsButton", "Kolekcje", menuMarkCollections}};
    for (const MenuButton& m : menu) {
        const std::string label = m.label;
        const auto mark = m.mark;
        addWordedButton(list, m.stem, [label, mark](Look look) { return labelButton(112, 22, label, mark(), look); });
    }
    // The language button of the main menu, scale 2 in the bottom-right corner: the language
    // spoken, named in it ("PL"; the English tree's picture says "EN").
    addWordedButton(list, "languageButton", [](Look look) { return wordButton(28, 22, "PL", look); });
    // The corner button and its copies: 32 by 32 with a see-through inside (24 by 23).
    addButton(list, "uiButton32", [](Look look) { return frameButton(32, 32, 2, true, look); });
    addPicture(list, imgs + "backOverlay.png", backIcon);
    addPicture(list, imgs + "pauseOverlay.png", pauseIcon);
    addPicture(list, imgs + "restartOverlay.png", restartIcon);
    addPicture(list, imgs + "hintOverlay.png", hintIcon);
    addPicture(list, imgs + "checkOverlay.png", checkIcon);
    addPicture(list, imgs + "hintBox.png", hintBoxMark);
    addPicture(list, imgs + "hintStand.png", hintStandMark);
    addPicture(list, imgs + "hintArrow.png", hintArrowMark);
    addPicture(list, imgs + "replayOverlay.png", replayIcon);
    addPicture(list, imgs + "solvedMark.png", solvedMark);
    // Map cards: 40 by 52 at scale 6 (240 by 312) centred at y 504: the frame runs from y 348
    // to 648 (above the page label), the caption "Nowa mapa" at y 364 lies inside it, and the
    // two bottom rows are left empty.
    addButton(list, "mapbg",
              [](Look look) {
                  Image img(40, 52);
                  Image body = frameButton(40, 50, 1, false, look);
                  blit(img, body, 0, 0);
                  return img;
              },
              false);
    addPicture(list, imgs + "usermapsOverlay.png", usermapsOverlayPicture);
    addPicture(list, imgs + "usermapsPlus.png", usermapsPlusPicture);
    addButton(list, "prevMapButton", [](Look look) { return arrowButton(false, look); });
    addButton(list, "nextMapButton", [](Look look) { return arrowButton(true, look); });
    addWordedPicture(list, "congratulationsButton.png", congratulationsButtonPicture);
    addWordedPicture(list, "congratulationsHeader.png", congratulationsHeaderPicture);
    addPicture(list, imgs + "congratulationsArrow.png", congratulationsArrowPicture);
    for (int level = 1; level <= 3; ++level)
        addWordedPicture(list, "difficulty" + std::to_string(level) + ".png",
                   [level] { return difficultyPicture(level); });
    addWordedPicture(list, "difficultyBanner.png", difficultyBannerPicture);
    addPicture(list, imgs + "blackDot.png", blackDotPicture);
    // Result buttons: 96 by 26 at scale 2, three in a row 220 pixels apart.
    addButton(list, "uiButtonFinished", [](Look look) { return frameButton(96, 26, 2, true, look); });
    addButton(list, "uiButtonWide", [](Look look) { return frameButton(kWideCardButton, 26, 2, true, look); });
    addWordedPicture(list, "saveFailed.png", saveFailedCard);

    addWordedPicture(list, "levelFinished.png", [] { return overlayCard(campaignCard("Poziom ukończony!", Gold, true, false)); });
    addWordedPicture(list, "levelFailure.png", [] { return overlayCard(campaignCard("Koniec czasu!", Red, false, false)); });
    addWordedPicture(list, "levelWaterFailure.png", [] { return overlayCard(campaignCard("Wpadłeś do wody!", W3, false, false)); });
    addWordedPicture(list, "levelPause.png", [] { return overlayCard(campaignCard("Pauza", G3, false, true)); });
    addWordedPicture(list, "trainingFinished.png", [] { return overlayCard(freeCard("Trening", "Trening ukończony!", Gold, "Nowa mapa", false)); });
    addWordedPicture(list, "trainingPause.png", [] { return overlayCard(freeCard("Trening", "Pauza", G3, "Nowa mapa", true)); });
    addWordedPicture(list, "customFinished.png", [] { return overlayCard(freeCard("Moja mapa", "Mapa ukończona!", Gold, "Edytor", false)); });
    addWordedPicture(list, "customPause.png", [] { return overlayCard(freeCard("Moja mapa", "Pauza", G3, "Edytor", true)); });
    // A collection's cards name the level's number where the others name the difficulty.
    const auto collectionCard = [](const std::string& title, Colour colour, bool pause) {
        CardSpec c = freeCard("Kolekcja", title, colour, "Dalej", pause);
        c.rows[0].second = "Poziom:";
        return overlayCard(c);
    };
    addWordedPicture(list, "collectionFinished.png", [collectionCard] { return collectionCard("Poziom ukończony!", Gold, false); });
    addWordedPicture(list, "collectionPause.png", [collectionCard] { return collectionCard("Pauza", G3, true); });
    addWordedPicture(list, "customExitSave.png", [] {
        return overlayCard(exitCard("Moja mapa", "Zapisać grę przed wyjściem?", {{0, "Zapisz"}, {2, "Nie zapisuj"}}));
    });
    // The editor asks the same way before unsaved changes would be lost, with a way back.
    addWordedPicture(list, "editorExitSave.png", [] {
        return overlayCard(exitCard("Edytor", "Zapisać zmiany?", {{0, "Zapisz"}, {1, "Nie zapisuj"}, {2, "Anuluj"}}));
    });

    const std::string tiles = imgs + "maptextures/";
    addPicture(list, tiles + "concrete.png", concreteTile);
    addPicture(list, tiles + "bricks.png", [] { return halfOf(brickWall(), 0); });
    addPicture(list, tiles + "bricks2.png", [] { return halfOf(brickWall(), 32); });
    addPicture(list, tiles + "box.png", boxTile);
    addPicture(list, tiles + "waterbox.png", waterboxTile);
    addPicture(list, tiles + "water.png", waterTile);
    addPicture(list, tiles + "black.png", blackTile);
    addPicture(list, tiles + "target.png", targetTile);
    addPicture(list, tiles + "dummyPlayer.png", dummyPlayerTile);
    addPicture(list, imgs + "light.png", lightPicture);
    addPicture(list, imgs + "darkness.png", darknessPicture);

    addPicture(list, imgs + "scoretable/tableentry.png", tableEntryPicture);
    addWordedPicture(list, "scoretable/tableheader.png", tableHeaderPicture);
    for (int place = 0; place < 3; ++place)
        addPicture(list, imgs + "scoretable/medal" + std::to_string(place + 1) + ".png",
                   [place] { return medalPicture(place); });
    addButton(list, "scoretable/floppy", floppyButton, false);

    addWordedPicture(list, "editorOverlay.png", editorOverlayPicture);
    addPicture(list, imgs + "tileOverlay.png", tileOverlayPicture);
    addPicture(list, imgs + "playerTextures/1.png", [] { return playerSheet(kFigureEasy); });
    addPicture(list, imgs + "playerTextures/2.png", [] { return playerSheet(kFigureHard); });
    addPicture(list, imgs + "playerTextures/3.png", [] { return playerSheet(kFigureExpert); });

    addMusic(list, "Assets/audio/music/music_menu.wav", menuMusic);
    addMusic(list, "Assets/audio/music/music_game.wav", gameMusic);
    addWav(list, "Assets/audio/effects/effect_splash.wav", splashEffect);
    addWav(list, "Assets/audio/effects/effect_slide.wav", slideEffect);
    addWav(list, "Assets/audio/effects/effect_win.wav", winEffect);
    addWav(list, "Assets/audio/effects/effect_tick.wav", tickEffect);
    return list;
}

// Identity of this build of the generator: a hash of its own program file and the catalogue
// it translates with. A stamp holding it means the tree was written by exactly these.
std::string generatorId(const char* argv0, const std::string& catalogueText) {
    std::string bytes = readBytes("/proc/self/exe");
    if (bytes.empty()) bytes = readBytes(argv0);
    bytes += catalogueText;
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx\n", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace

// The desktop's icon in the hicolor theme's layout under `dir`: <n>x<n>/apps/varkel.png.
static int writeDesktopIcons(const char* dir) {
    outRoot = dir;
    for (int scale : {1, 2, 4, 8}) {
        const std::string size = std::to_string(32 * scale);
        savePng(scaled(iconArt(), scale), size + "x" + size + "/apps/varkel.png");
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--icons") == 0) return writeDesktopIcons(argv[2]);
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--stamp") == 0)) {
        std::fprintf(stderr, "usage: gen-assets <outdir> [--stamp <file>]\n"
                             "       gen-assets --icons <dir>\n");
        return 2;
    }
    outRoot = argv[1];
    const std::vector<Output> outputs = allOutputs();
    const std::string catalogueText = readBytes(VARKEL_ENGLISH_CATALOGUE);
    if (const std::string problem = readCatalogue(catalogueText); catalogueText.empty() || !problem.empty()) {
        std::fprintf(stderr, "gen-assets: %s: %s\n", VARKEL_ENGLISH_CATALOGUE,
                     catalogueText.empty() ? "cannot be read" : problem.c_str());
        return 1;
    }

    std::string id;
    if (argc == 4) {
        id = generatorId(argv[0], catalogueText);
        bool complete = readBytes(argv[3]) == id;
        for (const Output& o : outputs) complete = complete && fs::exists(outRoot / o.path);
        if (complete) {
            std::printf("gen-assets: %s/Assets is up to date\n", outRoot.c_str());
            return 0;
        }
    }

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "gen-assets: TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    {
        Fonts openFonts;
        fonts = &openFonts;
        for (const Output& o : outputs) o.make(o.path);
        fonts = nullptr;
    }
    TTF_Quit();

    if (argc == 4) {
        std::ofstream stamp(argv[3], std::ios::trunc);
        stamp << id;
    }
    std::printf("gen-assets: wrote %zu files under %s/Assets\n", outputs.size(), outRoot.c_str());
    return 0;
}
