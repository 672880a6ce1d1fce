// The key table and the reading of a frame's presses through it.
#include "app/keys.h"

#include <iterator>

namespace {

constexpr int8_t padButton(SDL_GameControllerButton button) { return static_cast<int8_t>(button); }

const KeyRow kRows[] = {
    {NoKeyAction, "W, A, S, D, strzałki", "ruch; przytrzymany klawisz idzie dalej", {}, false,
     "krzyżak, lewa gałka", {}},
    {UndoKey, "Z, U, Backspace, Ctrl+Z", "cofnij ostatni krok",
     {{SDLK_z, KMOD_NONE}, {SDLK_u, KMOD_NONE}, {SDLK_BACKSPACE, KMOD_NONE}, {SDLK_z, KMOD_CTRL}}, true,
     "B w poziomie", {{padButton(SDL_CONTROLLER_BUTTON_B), PadInPlay}}},
    {RedoKey, "Y, Ctrl+Y", "powtórz cofnięty krok", {{SDLK_y, KMOD_NONE}, {SDLK_y, KMOD_CTRL}}, true, "", {}},
    {RestartKey, "R dwa razy", "zacznij poziom od nowa", {{SDLK_r, KMOD_NONE}}, false,
     "Y dwa razy", {{padButton(SDL_CONTROLLER_BUTTON_Y), PadInPlay}}},
    {ZoomInKey, "+", "powiększ poziom",
     {{SDLK_PLUS, KMOD_NONE}, {SDLK_EQUALS, KMOD_NONE}, {SDLK_KP_PLUS, KMOD_NONE}}, true,
     "RB", {{padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), PadInPlay}}},
    {ZoomOutKey, "-", "pomniejsz poziom", {{SDLK_MINUS, KMOD_NONE}, {SDLK_KP_MINUS, KMOD_NONE}}, true,
     "LB", {{padButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), PadInPlay}}},
    {HintKey, "H", "podpowiedź (trening, mapy graczy); drugie H ją wykonuje", {{SDLK_h, KMOD_NONE}}, false,
     "X", {{padButton(SDL_CONTROLLER_BUTTON_X), PadInPlay}}},
    {DeadlockKey, "K", "martwe pola i przegrane pozycje: pokaż lub ukryj (poza kampanią)",
     {{SDLK_k, KMOD_NONE}}, false, "", {}},
    {CopySolutionKey, "Ctrl+Shift+C", "skopiuj najlepsze rozwiązanie poziomu",
     {{SDLK_c, KMOD_CTRL | KMOD_SHIFT}}, false, "", {}},
    {CopyLevelKey, "Ctrl+C", "w poziomie: skopiuj poziom do schowka", {{SDLK_c, KMOD_CTRL}}, false, "", {}},
    {PasteKey, "Ctrl+V", "obejrzyj rozwiązanie ze schowka (np. 3r2(dl)U)", {{SDLK_v, KMOD_CTRL}}, false, "", {}},
    {NoKeyAction, "Ctrl+V", "w kolekcjach: dodaj kolekcję ze schowka", {}, false, "", {}},
    {ReplayPushesKey, "Shift+P", "po wygranej: powtórka rozwiązania z najmniejszą liczbą pchnięć",
     {{SDLK_p, KMOD_SHIFT}}, false, "", {}},
    {ReplayMovesKey, "P", "po wygranej: powtórka rozwiązania z najmniejszą liczbą ruchów",
     {{SDLK_p, KMOD_NONE}}, false, "", {}},
    {ReplaySpeed1Key, "1, 2, 4", "w powtórce: szybkość 1x, 2x, 4x", {{SDLK_1, KMOD_NONE}, {SDLK_KP_1, KMOD_NONE}}, false,
     "", {}},
    {ReplaySpeed2Key, "", "", {{SDLK_2, KMOD_NONE}, {SDLK_KP_2, KMOD_NONE}}, false, "", {}},
    {ReplaySpeed4Key, "", "", {{SDLK_4, KMOD_NONE}, {SDLK_KP_4, KMOD_NONE}}, false, "", {}},
    {NoKeyAction, "strzałka w lewo, w prawo", "w powtórce: krok wstecz, krok naprzód; Spacja: pauza", {}, false,
     "", {}},
    {EscapeKey, "Esc", "pauza i powrót; koniec powtórki; w menu: wstecz; na pytaniu edytora: „Anuluj”",
     {{SDLK_ESCAPE, KMOD_NONE}}, false,
     "Start; B w menu", {{padButton(SDL_CONTROLLER_BUTTON_START), PadAnywhere},
                         {padButton(SDL_CONTROLLER_BUTTON_B), PadOutsidePlay}}},
    {FocusPreviousKey, "Tab, Shift+Tab, strzałki", "w menu i na kartach: następny, poprzedni przycisk",
     {{SDLK_TAB, KMOD_SHIFT}}, true, "krzyżak, gałka", {}},
    {FocusNextKey, "", "", {{SDLK_TAB, KMOD_NONE}}, true, "", {}},
    {ConfirmKey, "Enter, Spacja", "naciśnij wybrany przycisk (na kartach najpierw „Dalej”)",
     {{SDLK_RETURN, KMOD_NONE}, {SDLK_KP_ENTER, KMOD_NONE}, {SDLK_SPACE, KMOD_NONE}}, false,
     "A", {{padButton(SDL_CONTROLLER_BUTTON_A), PadOutsidePlay}}},
    {NoKeyAction, "Strzałki, PgUp, PgDn", "w kolekcjach: wybór kolekcji lub poziomu", {}, false, "", {}},
    {NoKeyAction, "Strzałki, Spacja, 1–8", "w edytorze: kursor, malowanie, płytka z palety", {}, false,
     "krzyżak, X", {}},
    {CheckKey, "C", "w edytorze: sprawdź, czy da się rozwiązać", {{SDLK_c, KMOD_NONE}}, false, "", {}},
    {MuteKey, "M", "wycisz lub włącz muzykę i dźwięki", {{SDLK_m, KMOD_NONE}}, false, "", {}},
    {FullscreenKey, "F11, Alt+Enter", "pełny ekran lub okno",
     {{SDLK_F11, KMOD_NONE}, {SDLK_RETURN, KMOD_ALT}, {SDLK_KP_ENTER, KMOD_ALT}}, false, "", {}},
    {HelpKey, "F1", "ta karta; zamyka ją też Esc lub kliknięcie", {{SDLK_F1, KMOD_NONE}}, false,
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
    {NoKeyAction, "Lewy przycisk myszy", "idź na wskazane pole najkrótszą drogą", {}, false, "", {}},
    {NoKeyAction, "Lewy przycisk na skrzyni", "pchnij skrzynię stojącą obok gracza", {}, false, "", {}},
    {NoKeyAction, "Przyciski z boku", "pauza, wyjście, od nowa, podpowiedź", {}, false, "", {}},
};

bool chordMatches(const KeyChord& chord, const KeyPress& press) {
    if (chord.key == SDLK_UNKNOWN || chord.key != press.key) return false;
    if ((chord.mod & KMOD_SHIFT) && !(press.mod & KMOD_SHIFT)) return false;
    const bool ctrl = (press.mod & KMOD_CTRL) != 0;
    const bool alt = (press.mod & KMOD_ALT) != 0;
    if (chord.mod & KMOD_CTRL) return ctrl && !alt;
    if (chord.mod & KMOD_ALT) return alt && !ctrl;
    if (chord.mod & KMOD_SHIFT) return (press.mod & KMOD_SHIFT) != 0 && !ctrl && !alt;
    return !ctrl && !alt;
}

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
    if (row == nullptr || (press.repeat && !row->repeats)) return NoKeyAction;
    return row->action;
}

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

int countPressed(const AppContext& app, KeyAction action) {
    int count = 0;
    for (const KeyPress& press : app.input.keyPresses) {
        if (actionOf(press) == action) ++count;
    }
    for (const uint8_t button : app.input.padPresses) {
        if (padActionOf(button, false) == action) ++count;
    }
    return count;
}

bool wasPressed(const AppContext& app, KeyAction action) { return countPressed(app, action) > 0; }
