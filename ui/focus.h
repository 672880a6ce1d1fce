// Keyboard and gamepad focus, the immediate-mode way: the order in which a frame calls its
// buttons is the focus order, and a button call knows whether it has the focus, draws the ring
// itself and takes Enter, Space or the gamepad's A as a click. There is no focus graph: the
// frame's end keeps the focused button when the frame called it again, and otherwise gives the
// focus to the button the frame preferred (a card's "Dalej") or to the first one it called;
// then Tab, the arrows and the D-pad move it along the calling order.
//
// The ring shows until the mouse moves; the next focus key shows it again and moves the focus
// in the same press. A screen's first frame focuses nothing yet (its buttons are not known
// until it has called them), and its pointer position is no movement.
#pragma once

#include "app/app_context.h"

#include <initializer_list>

struct Button;

// The shell's part, around each screen's frame. Under the key help card the screen's buttons
// are drawn only, and the focus does not move.
void beginFocusFrame(AppContext& app, bool firstFrame);
void endFocusFrame(AppContext& app, bool screenHadInput);

// The button widget's part: lists the button in the frame's order and tells whether it has
// the focus (never while buttons are drawn only).
bool takeFocusTurn(const AppContext& app, const Button& button);
// Enter, Space (unless the screen reads it) or the gamepad's A went down in this frame.
bool focusPressed(const AppContext& app);
// The ring around a button's picture, clearly apart from its hover look: a bright double frame
// a few pixels outside it.
void drawFocusRing(const AppContext& app, const SDL_Rect& around);

// The screens' part.
// The button to focus when the focus is placed anew (a card's "Dalej", a prompt's "Zapisz");
// asked before the frame calls any button.
void preferFocus(const AppContext& app, const Button& button);
// A card over a screen, before it calls its buttons: the focus, when on none of them (the card
// has just opened), is placed anew among them.
void focusWithin(const AppContext& app, const Button* const* buttons, int count);
inline void focusWithin(const AppContext& app, std::initializer_list<const Button*> buttons) {
    focusWithin(app, buttons.begin(), static_cast<int>(buttons.size()));
}
// Gives the button the focus at the end of this frame, when the frame called it.
void moveFocusTo(const AppContext& app, const Button& button);
// Whether the button has the focus with the ring shown (a card that opens for the focus).
bool focusShownOn(const AppContext& app, const Button& button);
// The screen reads arrows and the D-pad (kSideArrows, kUpDownArrows: the editor's cursor, the
// browser's cards), or Space (the editor's painting), itself in this frame: they neither move
// nor press the focus.
void takeArrowKeys(const AppContext& app, uint8_t groups);
void takeSpaceKey(const AppContext& app);
// Buttons called while one of these lives are drawn only: the side buttons of a level in play
// (they have keys of their own) and a screen drawn under a card.
struct NoFocusHere {
    explicit NoFocusHere(const AppContext& app) : app_(app) { app_.focus.inert += 1; }
    ~NoFocusHere() { app_.focus.inert -= 1; }
    NoFocusHere(const NoFocusHere&) = delete;
    NoFocusHere& operator=(const NoFocusHere&) = delete;

private:
    const AppContext& app_;
};
