// The question cards of the game and the editor.
#include "ui/prompt_card.h"

#include "ui/draw.h"
#include "ui/focus.h"

int runPromptCard(const AppContext& app, SDL_Texture* card, Button* const buttons[], int count) {
    constexpr int kCardScale = 2;
    constexpr int kButtonRowBelowCentre = 64;   // the row the card's picture leaves for them
    drawTextureCentred(app.renderer, card, windowFraction(app.width, 0.5f),
                       windowFraction(app.height, 0.5f), kCardScale);
    // The card's buttons take the focus from whatever had it under the card.
    focusWithin(app, buttons, count);
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
        buttons[i]->y = app.height / 2 + kButtonRowBelowCentre;
        if (buttons[i]->updateAndDraw(app) && chosen == -1) chosen = i;
    }
    return chosen;
}

void endPromptCard(const AppContext& app, Button* const buttons[], int count) {
    constexpr int kResultRowBelowCentre = 196;   // where the layout keeps them for the result cards
    for (int i = 0; i < count; ++i) buttons[i]->y = windowFraction(app.height, 0.5f) + kResultRowBelowCentre;
}
