// What every part of the asset generator shares: seeded random numbers, the game's font
// rendered into pictures, and the writing of files into the output tree (text.cpp and
// output.cpp).
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "pixel_art.h"

namespace pixel_art {

inline const char* const kFontRegular = "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf";
inline const char* const kFontBold = "/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf";
inline const char* const kFontLicence = "/usr/share/doc/fonts-crosextra-carlito/copyright";

constexpr double kPi = 3.14159265358979323846;

// Deterministic generator (xorshift32) for textures and noise.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 1u) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int below(int n) { return int(next() % uint32_t(n)); }
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }       // [0, 1)
    double signedUnit() { return unit() * 2.0 - 1.0; }                 // [-1, 1)
};

// ---------------------------------------------------------------------------------------------
// Text from the game's font, rendered solid (one colour, no smoothing)

// The fonts opened so far, one per size and weight; main keeps one alive (after TTF_Init)
// while the pictures are drawn.
struct Fonts {
    std::vector<std::pair<int, TTF_Font*>> open;   // key: size * 2 + bold

    TTF_Font* get(int size, bool bold);
    ~Fonts();
};

extern Fonts* fonts;

// The text as an image of the renderer's size (ink in colour c, the rest transparent).
Image textImage(const std::string& text, int size, bool bold, Colour c);

enum class Align { Left, Centre, Right };

// Draws text with its renderer box's top edge at y; x is the left edge, centre or right edge.
// Returns the box width.
int text(Image& img, int x, int y, const std::string& str, int size, bool bold, Colour c,
         Align align = Align::Left);

// Text with a darkest outline around every letter (for titles over busy backgrounds).
void outlinedText(Image& img, int x, int y, const std::string& str, int size, bool bold,
                  Colour c, Colour edge, Align align = Align::Left);

// ---------------------------------------------------------------------------------------------
// The words of the pictures (words.cpp): text() and outlinedText() draw every string through
// words(), which gives it in the language being drawn.

// Reads a .po catalogue's text; returns what is wrong with it, or "" when it was read.
std::string readCatalogue(const std::string& poText);
// From now on draw the catalogue's translations (true) or the Polish as written (false).
void drawWordsTranslated(bool translated);
std::string words(const std::string& polish);

// ---------------------------------------------------------------------------------------------
// Output: every file goes to a temporary name first and is renamed into place, so a tree
// being rewritten by another build never shows a half-written file.

extern std::filesystem::path outRoot;

// Writes a picture (relative to outRoot); fully transparent pixels are stored as 0,0,0,0.
void savePng(const Image& img, const std::string& relative);
void saveBytes(const std::string& bytes, const std::string& relative);
// The whole file, or nothing when it cannot be read.
std::string readBytes(const std::filesystem::path& p);

}  // namespace pixel_art
