// The overlay cards drawn over a paused or ended level: the layout every card is drawn from
// (cards.cpp), so that cards kept in files of their own look like the others, and those cards.
#pragma once

#include "pixel_art.h"

#include <string>
#include <utility>
#include <vector>

namespace pixel_art {

// The face width of the result buttons whose labels are long; the game's wide button is as wide.
constexpr int kWideCardButton = 128;

struct CardButton {
    int index;            // result button 0, 1, 2 (at -spread, 0, +spread window pixels)
    std::string label;
    int width = 96;       // the plate's width in card pixels: the button drawn over it
    int spread = 220;
};

struct CardSpec {
    int height = 232;
    std::string title;
    Colour titleColour = pal::G3;
    std::string question;                            // the prompt's line under the title
    std::string mode;                                // small, in the top left corner
    std::string hint;                                // one line in the free rows
    std::vector<std::pair<int, std::string>> rows;   // value row k (at -122 + 39k) and label
    int separatorRow = -1;                           // a line above this value row
    std::vector<CardButton> buttons;
    int buttonDy = 196;
    bool resume = false;                             // the pause card's corner button
};

Image overlayCard(const CardSpec& layout);

// The cards of a level: its end (won or lost) and its pause, in the campaign and in a free
// game (training or a map of the player's), whose right button goes on to `rightLabel`.
CardSpec campaignCard(const std::string& title, Colour colour, bool won, bool pause);
CardSpec freeCard(const std::string& mode, const std::string& title, Colour colour,
                  const std::string& rightLabel, bool pause);
// A question asked on leaving: a short card, the buttons in the row 64 below the centre.
CardSpec exitCard(const std::string& mode, const std::string& question, std::vector<CardButton> buttons);

// A save that could not be written: try again, or leave without it.
Image saveFailedCard();

}  // namespace pixel_art
