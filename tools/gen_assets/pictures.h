// The pictures of the asset generator, by kind, each kind in a file of its own: what one kind
// takes from another (a crate for an icon, a figure for a difficulty picture, a button's body
// for a panel) is declared here. The solver's pictures and the overlay cards have headers of
// their own.
#pragma once

#include <SDL.h>

#include <string>

#include "pixel_art.h"

namespace pixel_art {

// ---- tiles.cpp: map tiles, the darkness and the light
Image concreteTile();
Image brickWall();                            // 64 by 32: "bricks" left, "bricks2" right
Image halfOf(const Image& wall, int left);
Image waterTile();
void drawCrate(Image& img, int x0, int y0, int size, const Ramp& frameRamp, const Ramp& panelRamp,
               Colour seam, Colour nail);
Image boxTile();
Image waterboxTile();
Image blackTile();
Image targetTile();
Image darknessPicture();
Image lightPicture();

// ---- sprites.cpp: the player figures
struct FigureColours {
    Ramp jacket;
    Ramp helmet;
};

struct Pose {
    double bodyDy = 0, headDy = 0;
    double leftFoot = 0, rightFoot = 0;   // forward is negative y
    double leftArm = 0, rightArm = 0;
    bool push = false;
};

extern const FigureColours kFigureEasy, kFigureHard, kFigureExpert;

Image figure(const Pose& p, const FigureColours& c);
Pose walkPose(int column);
Image playerSheet(const FigureColours& c);
Image dummyPlayerTile();

// ---- buttons.cpp: the looks of every button
enum Look { Idle = 0, Hover = 1, Pressed = 2, Disabled = 3 };
inline const char* const kLookSuffix[4] = {"_d", "_u", "_p", "_g"};

struct Style {
    Colour outline, hi, face, shade, inner, lip, label;
    int dy = 0;        // 1 when pressed
    bool raised = true;
};

SDL_Rect buttonBody(Image& img, int x, int y, int w, int h, int band, bool innerRing, const Style& s);
Image frameButton(int w, int h, int band, bool innerRing, Look look);
Image labelButton(int w, int h, const std::string& label, const Image& icon, Look look);
Image wordButton(int w, int h, const std::string& label, Look look);
Image arrowButton(bool right, Look look);
Image floppyButton(Look look);
Image menuMarkTraining();
Image menuMarkNewGame();
Image menuMarkContinue();
Image menuMarkUserMaps();
Image menuMarkCollections();

// ---- icons.cpp: icons and the game's own icon
Image backIcon();
Image pauseIcon();
Image restartIcon();
Image playIcon(int size, const Ramp& ramp);
Image diskIcon();
Image plusIcon(int size, int thick, const Ramp& ramp);
Image resizeIcon(bool grow, bool vertical);
Image stepIcon(bool right);
Image crossIcon(int size);
Image pencilIcon();
Image copyIcon();
Image binIcon();
Image iconArt();       // 32 by 32
Image iconPicture();   // the window's, 64 by 64

// ---- cards.cpp: panels (the overlay cards are in overlay_cards.h)
SDL_Rect panel(Image& img, int x, int y, int w, int h, int rings = 2, Colour inside = pal::D1);
void slot(Image& img, int x, int y, int w, int h);

// ---- screen_pictures.cpp: the pictures of the screens
Image logoPicture();
Image difficultyPicture(int level);
Image difficultyBannerPicture();
Image congratulationsHeaderPicture();
Image congratulationsArrowPicture();
Image congratulationsButtonPicture();
Image blackDotPicture();
Image medalPicture(int place);
Image tileOverlayPicture();
Image usermapsPlusPicture();
Image usermapsOverlayPicture();
Image tableEntryPicture();
Image tableHeaderPicture();
Image editorOverlayPicture();

}  // namespace pixel_art
