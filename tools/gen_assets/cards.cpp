// The nine overlay cards: drawn at scale 2 centred on the window, 352 by 232 (704 by 464 on
// screen, from (cx - 352, cy - 232)). The game prints its values with the left edge at the
// centre line (card x 176) in rows 39 pixels apart from 122 above the centre, a second column
// 150 to the right (card x 251), and puts the three result buttons 196 below the centre at
// 220-pixel steps (card x 18, 128, 238 to +95, rows 201 to 226) and, on pause cards, the
// corner button at (+325, -206) (card x 330 to 346, rows 5 to 21).
#include <string>
#include <utility>
#include <vector>

#include "generator.h"
#include "overlay_cards.h"
#include "pictures.h"

namespace pixel_art {

// A dark panel: darkest outline with cut corners, a lit and shaded bevel, `rings` - 1 more
// rings of border colour, a darkest inner line and the dark inside. Returns the inside.
SDL_Rect panel(Image& img, int x, int y, int w, int h, int rings, Colour inside) {
    using namespace pal;
    Style s = {D0, G0, D3, D2, D0, D0, G3, 0, false};
    // buttonBody leaves room for a lip row below; panels have none, so give it h + 1.
    const SDL_Rect in = buttonBody(img, x, y, w, h + 1, rings, true, s);
    img.fill(in.x, in.y, in.w, in.h, inside);
    if (rings >= 2) {
        // Rivets in the corners of the border.
        img.set(x + 2, y + 2, G1);
        img.set(x + w - 3, y + 2, G1);
        img.set(x + 2, y + h - 3, G1);
        img.set(x + w - 3, y + h - 3, G1);
    }
    return in;
}

// A recessed slot (for values the game prints over a picture).
void slot(Image& img, int x, int y, int w, int h) {
    img.fill(x, y, w, h, pal::D0);
    img.hline(x + 1, x + w - 1, y + h - 1, pal::D2);   // lit lower lip of the recess
    img.vline(x + w - 1, y + 1, y + h - 1, pal::D2);
}

namespace {

constexpr int kCardW = 352;

// Card pixel of a window offset from the centre, for a card of height h.
int cardX(int dx) { return (dx + kCardW) / 2; }
int cardY(int dy, int h) { return (dy + h + 1) / 2; }   // rounds half rows down the card


}  // namespace

Image overlayCard(const CardSpec& layout) {
    using namespace pal;
    const int h = layout.height;
    Image img(kCardW, h);
    panel(img, 0, 0, kCardW, h, 2);
    // Title.
    outlinedText(img, kCardW / 2, 7, layout.title, 24, true, layout.titleColour, D0, Align::Centre);
    img.hline(12, kCardW - 13, 38, D2);
    img.hline(12, kCardW - 13, 39, D0);
    if (!layout.question.empty()) text(img, kCardW / 2, 46, layout.question, 16, false, G2, Align::Centre);
    if (!layout.mode.empty()) text(img, 12, 6, layout.mode, 13, false, G0);
    if (!layout.hint.empty()) text(img, kCardW / 2, 140, layout.hint, 13, false, G0, Align::Centre);
    // Value rows: the label right-aligned before the centre line, a dark slot behind the values.
    for (const auto& [k, label] : layout.rows) {
        const int top = cardY(-122 + 39 * k, h);
        slot(img, cardX(-8), top, kCardW - 12 - cardX(-8), 17);
        text(img, cardX(-16), top, label, 16, false, G1, Align::Right);
    }
    if (layout.separatorRow >= 0) {
        const int y = cardY(-122 + 39 * layout.separatorRow, h) - 6;
        img.hline(24, kCardW - 25, y, D2);
        img.hline(24, kCardW - 25, y + 1, D0);
    }
    // The plates under the result buttons: a dark socket and the label on the face.
    for (const CardButton& b : layout.buttons) {
        const int centre = cardX(-b.spread + b.spread * b.index);
        const int left = centre - b.width / 2, top = cardY(layout.buttonDy - 26, h);
        img.fill(left + 1, top, b.width - 2, 26, D0);
        img.fill(left, top + 1, b.width, 24, D0);
        img.fill(left + 4, top + 4, b.width - 8, 17, D2);
        text(img, centre, top + 4, b.label, 16, false, G3, Align::Centre);
    }
    if (layout.resume) {
        const int left = cardX(325 - 16), top = cardY(-206 - 16, h);
        img.fill(left, top, 17, 17, D0);
        img.fill(left + 2, top + 2, 13, 12, D2);
        blit(img, playIcon(10, kGreenRamp), cardX(325) - 5, cardY(-206, h) - 5);
        text(img, left - 4, top, "Wznów", 16, false, G1, Align::Right);
    }
    return img;
}

namespace {

const char* const kMoveHint = "Ruch: W, A, S, D lub strzałki";

}  // namespace

CardSpec exitCard(const std::string& mode, const std::string& question, std::vector<CardButton> buttons) {
    CardSpec c;
    c.height = 128;
    c.title = "Wyjście";
    c.mode = mode;
    c.question = question;
    c.buttons = std::move(buttons);
    c.buttonDy = 64;
    return c;
}

CardSpec campaignCard(const std::string& title, Colour colour, bool won, bool pause) {
    CardSpec c;
    c.title = title;
    c.mode = "Kampania";
    if (pause) c.hint = kMoveHint;
    c.titleColour = colour;
    c.rows = {{0, "Poziom:"}, {1, "Skrzynie:"}, {2, "Ruchy:"}, {3, "Czas:"}};
    if (won) c.rows.push_back({5, "Wynik poziomu:"});
    c.rows.push_back({6, won ? "Razem:" : "Dotąd razem:"});
    c.separatorRow = won ? 5 : 6;
    c.buttons = {{0, "Od nowa"}, {1, "Wyjdź"}};
    if (won) c.buttons.push_back({2, "Dalej"});
    c.resume = pause;
    return c;
}

CardSpec freeCard(const std::string& mode, const std::string& title, Colour colour,
                  const std::string& rightLabel, bool pause) {
    CardSpec c;
    c.title = title;
    c.mode = mode;
    if (pause) c.hint = kMoveHint;
    c.titleColour = colour;
    c.rows = {{0, "Trudność:"}, {1, "Skrzynie:"}, {2, "Ruchy:"}, {3, "Czas:"}};
    c.buttons = {{0, "Od nowa"}, {1, "Wyjdź"}, {2, rightLabel}};
    c.resume = pause;
    return c;
}

}  // namespace pixel_art
