// The key table and the reading of a frame's presses through it.
#include "app/keys.h"
#include "app/language.h"

#include <iterator>

namespace {

// Holds the table that ties keys and controller buttons to actions and help texts, and looks
// presses up in it. A key press goes through actionOf, which finds its row by chord and then
// applies the row's repeat rule. A controller button goes through padActionOf, where the same
// button can mean different things in play and outside it. countPressed and wasPressed run a whole
// frame's presses through both.
constexpr int8_t padButton(SDL_GameControllerButton button) { return static_cast<int8_t>(button); }

// The order of rows matters, because the first match wins and a chord without Shift also accepts a
// press with Shift. Shift+P must therefore stand before P, Ctrl+Shift+C before Ctrl+C, and
// Shift+Tab before Tab; the other way round the plain row would take both. Rows with NoKeyAction
// have no chords and only carry help text, while rows with empty texts only act.
const KeyRow kRows[] = {
    {NoKeyAction, N_("W, A, S, D, strzałki"), N_("ruch; przytrzymany klawisz idzie dalej"), {}, false,
     N_("krzyżak, lewa gałka"), {}},
    {UndoKey, "Z, U, Backspace, Ctrl+Z", N_("cofnij ostatni krok"),
     {{SDLK_z, KMOD_NONE}, {SDLK_u, KMOD_NONE}, {SDLK_BACKSPACE, KMOD_NONE}, {SDLK_z, KMOD_CTRL}}, true,
     N_("B w poziomie"), {{padButton(SDL_CONTROLLER_BUTTON_B), PadInPlay}}},
    {RedoKey, "Y, Ctrl+Y", N_("powtórz cofnięty krok"), {{SDLK_y, KMOD_NONE}, {SDLK_y, KMOD_CTRL}}, true, "", {}},
    {RestartKey, N_("R dwa razy"), N_("zacznij poziom od nowa"), {{SDLK_r, KMOD_NONE}}, false,
     N_("Y dwa razy"), {{padButton(SDL_CONTROLLER_BUTTON_Y), PadInPlay}}},
    {ZoomInKey, "+", N_("powiększ poziom"),
     {{SDLK_PLUS, KMOD_NONE}, {SDLK_EQUALS, KMOD_NONE}, {SDLK_KP_PLUS, KMOD_NONE}}, true,
     "RB", {{padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), PadInPlay}}},
    {ZoomOutKey, "-", N_("pomniejsz poziom"), {{SDLK_MINUS, KMOD_NONE}, {SDLK_KP_MINUS, KMOD_NONE}}, true,
     "LB", {{padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), PadInPlay}}},
    {HintKey, "H", N_("podpowiedź (trening, mapy graczy); drugie H ją wykonuje"), {{SDLK_h, KMOD_NONE}}, false,
     "X", {{padButton(SDL_CONTROLLER_BUTTON_X), PadInPlay}}},
    {DeadlockKey, "K", N_("martwe pola i przegrane pozycje: pokaż lub ukryj (poza kampanią)"),
     {{SDLK_k, KMOD_NONE}}, false, "", {}},
    {CopySolutionKey, "Ctrl+Shift+C", N_("skopiuj najlepsze rozwiązanie poziomu"),
     {{SDLK_c, KMOD_CTRL | KMOD_SHIFT}}, false, "", {}},
    {CopyLevelKey, "Ctrl+C", N_("w poziomie: skopiuj poziom do schowka"), {{SDLK_c, KMOD_CTRL}}, false, "", {}},
    {PasteKey, "Ctrl+V", N_("obejrzyj rozwiązanie ze schowka (np. 3r2(dl)U)"), {{SDLK_v, KMOD_CTRL}}, false, "", {}},
    {NoKeyAction, "Ctrl+V", N_("w kolekcjach: dodaj kolekcję ze schowka"), {}, false, "", {}},
    {ReplayPushesKey, "Shift+P", N_("po wygranej: powtórka rozwiązania z najmniejszą liczbą pchnięć"),
     {{SDLK_p, KMOD_SHIFT}}, false, "", {}},
    {ReplayMovesKey, "P", N_("po wygranej: powtórka rozwiązania z najmniejszą liczbą ruchów"),
     {{SDLK_p, KMOD_NONE}}, false, "", {}},
    {ReplaySpeed1Key, "1, 2, 4", N_("w powtórce: szybkość 1x, 2x, 4x"), {{SDLK_1, KMOD_NONE}, {SDLK_KP_1, KMOD_NONE}}, false,
     "", {}},
    {ReplaySpeed2Key, "", "", {{SDLK_2, KMOD_NONE}, {SDLK_KP_2, KMOD_NONE}}, false, "", {}},
    {ReplaySpeed4Key, "", "", {{SDLK_4, KMOD_NONE}, {SDLK_KP_4, KMOD_NONE}}, false, "", {}},
    {NoKeyAction, N_("strzałka w lewo, w prawo"), N_("w powtórce: krok wstecz, krok naprzód; Spacja: pauza"), {}, false,
     "", {}},
    {EscapeKey, "Esc", N_("pauza i powrót; koniec powtórki; w menu: wstecz; na pytaniu edytora: „Anuluj”"),
     {{SDLK_ESCAPE, KMOD_NONE}}, false,
     N_("Start; B w menu"), {{padButton(SDL_CONTROLLER_BUTTON_START), PadAnywhere},
                         {padButton(SDL_CONTROLLER_BUTTON_B), PadOutsidePlay}}},
    {FocusPreviousKey, N_("Tab, Shift+Tab, strzałki"), N_("w menu i na kartach: następny, poprzedni przycisk"),
     {{SDLK_TAB, KMOD_SHIFT}}, true, N_("krzyżak, gałka"), {}},
    {FocusNextKey, "", "", {{SDLK_TAB, KMOD_NONE}}, true, "", {}},
    {ConfirmKey, N_("Enter, Spacja"), N_("naciśnij wybrany przycisk (na kartach najpierw „Dalej”)"),
     {{SDLK_RETURN, KMOD_NONE}, {SDLK_KP_ENTER, KMOD_NONE}, {SDLK_SPACE, KMOD_NONE}}, false,
     "A", {{padButton(SDL_CONTROLLER_BUTTON_A), PadOutsidePlay}}},
    {NoKeyAction, N_("Strzałki, PgUp, PgDn"), N_("w kolekcjach: wybór kolekcji lub poziomu"), {}, false, "", {}},
    {NoKeyAction, N_("Strzałki, Spacja, 1–8"), N_("w edytorze: kursor, malowanie, płytka z palety"), {}, false,
     N_("krzyżak, X"), {}},
    {CheckKey, "C", N_("w edytorze: sprawdź, czy da się rozwiązać"), {{SDLK_c, KMOD_NONE}}, false, "", {}},
    {MuteKey, "M", N_("wycisz lub włącz muzykę i dźwięki"), {{SDLK_m, KMOD_NONE}}, false, "", {}},
    {FullscreenKey, "F11, Alt+Enter", N_("pełny ekran lub okno"),
     {{SDLK_F11, KMOD_NONE}, {SDLK_RETURN, KMOD_ALT}, {SDLK_KP_ENTER, KMOD_ALT}}, false, "", {}},
    {HelpKey, "F1", N_("ta karta; zamyka ją też Esc lub kliknięcie"), {{SDLK_F1, KMOD_NONE}}, false,
     "Back", {{padButton(SDL_CONTROLLER_BUTTON_BACK), PadAnywhere}}},
    // The arrows and the D-pad as presses (named on the lines above).
    {UpKey, "", "", {{SDLK_UP, KMOD_NONE}}, true, "", {{padButton(SDL_CONTROLLER_BUTTON_DPAD_UP), PadOutsidePlay}}},
    {DownKey, "", "", {{SDLK_DOWN, KMOD_NONE}}, true, "",
     {{padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), PadOutsidePlay}}},
    {LeftKey, "", "", {{SDLK_LEFT, KMOD_NONE}}, true, "",
     {{padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), PadOutsidePlay}}},
    {RightKey, "", "", {{SDLK_RIGHT, KMOD_NONE}}, true, "",
     {{padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), PadOutsidePlay}}},
    {PageUpKey, "", "", {{SDLK_PAGEUP, KMOD_NONE}}, true, "", {}},
    {PageDownKey, "", "", {{SDLK_PAGEDOWN, KMOD_NONE}}, true, "", {}},
    {NoKeyAction, N_("Lewy przycisk myszy"), N_("idź na wskazane pole najkrótszą drogą"), {}, false, "", {}},
    {NoKeyAction, N_("Lewy przycisk na skrzyni"), N_("pchnij skrzynię stojącą obok gracza"), {}, false, "", {}},
    {NoKeyAction, N_("Przyciski z boku"), N_("pauza, wyjście, od nowa, podpowiedź"), {}, false, "", {}},
};

// Modifier masks cover the left and right keys, so either one is enough. Ctrl and Alt must match
// exactly, and with both held no chord matches. Shift is demanded when the chord names it but
// tolerated otherwise, so Shift with the equals key still zooms in and Ctrl+Shift+Z still undoes.
// Caps Lock and Num Lock play no part.
bool chordMatches(const KeyChord& chord, const KeyPress& press) {
    if (chord.key == SDLK_UNKNOWN || chord.key != press.key) return false;
    // Tested before the Ctrl and Alt branches, which do not look at Shift: without it plain Ctrl+C
    // would match the Ctrl+Shift+C chord.
    if ((chord.mod & KMOD_SHIFT) && !(press.mod & KMOD_SHIFT)) return false;
    const bool ctrl = (press.mod & KMOD_CTRL) != 0;
    const bool alt = (press.mod & KMOD_ALT) != 0;
    if (chord.mod & KMOD_CTRL) return ctrl && !alt;
    if (chord.mod & KMOD_ALT) return alt && !ctrl;
    if (chord.mod & KMOD_SHIFT) return (press.mod & KMOD_SHIFT) != 0 && !ctrl && !alt;
    return !ctrl && !alt;
}

// The row is returned rather than its action because actionOf also needs its repeat flag. The
// pointer leads into the constant table and stays valid.
const KeyRow* rowOf(const KeyPress& press) {
    for (const KeyRow& row : kRows) {
        for (const KeyChord& chord : row.chords) {
            if (chordMatches(chord, press)) return &row;
        }
    }
    return nullptr;
}

}  // namespace

const KeyRow* keyRows() { return kRows; }

int keyRowCount() { return static_cast<int>(std::size(kRows)); }

KeyAction actionOf(const KeyPress& press) {
    const KeyRow* row = rowOf(press);
    // Auto-repeat counts only where the row allows it: a held Z keeps undoing, while a held R
    // yields a single restart press and so cannot pass for the second one.
    if (row == nullptr || (press.repeat && !row->repeats)) return NoKeyAction;
    return row->action;
}

// B shows why the search goes on after a row that does not apply. In play it stops at the undo
// row; outside play that row is skipped and the later Escape row answers. Start is marked for
// anywhere and gives Escape in both cases. The D-pad has no action in play, where its directions
// count as held arrow keys instead.
KeyAction padActionOf(uint8_t button, bool inPlay) {
    for (const KeyRow& row : kRows) {
        for (const PadChord& pad : row.pads) {
            if (pad.button == SDL_CONTROLLER_BUTTON_INVALID || pad.button != button) continue;
            if ((pad.use == PadInPlay && !inPlay) || (pad.use == PadOutsidePlay && inPlay)) continue;
            return row.action;
        }
    }
    return NoKeyAction;
}

// Returns a count rather than a flag, so two presses within one frame can both be acted on. Asking
// for NoKeyAction would count the presses that mean nothing.
int countPressed(const AppContext& app, KeyAction action) {
    int count = 0;
    for (const KeyPress& press : app.input.keyPresses) {
        if (actionOf(press) == action) ++count;
    }
    for (const uint8_t button : app.input.padPresses) {
        // Buttons are read here as outside play: B counts as Escape and not as undo, and X counts
        // for nothing. Code that needs the in-play meaning has to call padActionOf with true.
        if (padActionOf(button, false) == action) ++count;
    }
    return count;
}

bool wasPressed(const AppContext& app, KeyAction action) { return countPressed(app, action) > 0; }
