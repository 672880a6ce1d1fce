// Loading of every font, picture, button and sound at start.
#pragma once

#include "app/app_context.h"
#include <SDL.h>
#include <string>

// Loads everything under "Assets" into the game state and the sound maps, then lays out the
// buttons. Returns false when the font cannot be opened (the game cannot show text).
bool loadAssets(AppContext& app);

// The pictures with words (the menu's buttons, the cards, the headings) again, in the language
// spoken (app/language.h): after the language changed.
void loadWordedPictures();

// IMG_Load + texture; nullptr (with a warning line on stderr) when the file cannot be read.
SDL_Texture* loadTexture(SDL_Renderer* renderer, const std::string& path);

// Paths of the asset files, relative to the working directory.
std::string imagePath(const std::string& file);      // "<assets>/imgs/<file>"
