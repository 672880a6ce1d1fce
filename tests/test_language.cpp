// The game's language: which one a start chooses (the kept choice, then LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG, then Polish), the numbered places and plural forms of translated
// sentences, the main menu's language button (last in the focus order, switching at once and
// keeping the choice), and whether every translated text fits the place it is drawn in, in both
// languages: the words drawn into the pictures measured with the generator's font at its size,
// the texts the game draws measured with the game's fonts.
#include "app/assets.h"
#include "app/game_state.h"
#include "app/keys.h"
#include "app/language.h"
#include "maps/paths.h"
#include "tests/harness.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Choosing

TEST(LanguageChoice, KeptChoiceThenTheFirstVariableNamingOneThenPolish) {
    struct Case {
        const char* what;
        const char* kept;
        LanguageEnvironment environment;
        Language expected;
    };
    const Case cases[] = {
        {"nothing set", "", {}, Language::Polish},
        {"LANG=C", "", {nullptr, nullptr, nullptr, "C"}, Language::Polish},
        {"LANG=C.UTF-8", "", {nullptr, nullptr, nullptr, "C.UTF-8"}, Language::Polish},
        {"LC_ALL=POSIX", "", {nullptr, "POSIX", nullptr, nullptr}, Language::Polish},
        {"LANGUAGE=en, LANG unset", "", {"en", nullptr, nullptr, nullptr}, Language::English},
        {"LANGUAGE=en under LANG=C", "", {"en", nullptr, nullptr, "C"}, Language::English},
        {"LANGUAGE=en under LC_ALL=C", "", {"en", "C", nullptr, "C"}, Language::English},
        {"LANGUAGE lists another first", "", {"de:en_GB:pl", nullptr, nullptr, nullptr}, Language::English},
        {"LANGUAGE names neither: LANG", "", {"de:fr", nullptr, nullptr, "en_US.UTF-8"}, Language::English},
        {"empty LANGUAGE", "", {"", nullptr, nullptr, "pl_PL.UTF-8"}, Language::Polish},
        {"LC_ALL before LANG", "", {nullptr, "en_GB.UTF-8", nullptr, "pl_PL.UTF-8"}, Language::English},
        {"LC_MESSAGES before LANG", "", {nullptr, nullptr, "pl_PL.UTF-8", "en_US.UTF-8"}, Language::Polish},
        {"a modifier", "", {nullptr, nullptr, nullptr, "en@quot"}, Language::English},
        {"a longer code is another language", "", {"eng:english", nullptr, nullptr, nullptr}, Language::Polish},
        {"the kept choice wins", "pl", {"en", "en_US.UTF-8", nullptr, "en_US.UTF-8"}, Language::Polish},
        {"kept English", "en", {nullptr, nullptr, nullptr, "pl_PL.UTF-8"}, Language::English},
        {"a kept word no language", "english", {nullptr, nullptr, nullptr, "pl_PL"}, Language::Polish},
        {"a kept code with a region is no choice", "en_GB", {nullptr, nullptr, nullptr, nullptr}, Language::Polish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chooseLanguage(c.kept, c.environment), c.expected);
    }
}

TEST(LanguageText, NumberedPlacesAreFilledInAnyOrder) {
    struct Case {
        const char* text;
        std::initializer_list<std::string> values;
        const char* expected;
    };
    const Case cases[] = {
        {"{1} z {2}", {"3", "7"}, "3 z 7"},
        {"{2} of {1}", {"7", "3"}, "3 of 7"},
        {"{1}{1}", {"x"}, "xx"},
        {"{3} stays", {"a"}, "{3} stays"},
        {"{0} {x} {12", {"a"}, "{0} {x} {12"},
        {"ends with {", {"a"}, "ends with {"},
        {"{1}", {"{2}", "b"}, "{2}"},   // a value is never filled in again
    };
    for (const Case& c : cases) EXPECT_EQ(fillIn(c.text, c.values), c.expected) << c.text;
}

// ---------------------------------------------------------------------------------------------
// The catalogue, without a window

class Catalogue : public ::testing::Test {
protected:
    void TearDown() override { setLanguage(Language::Polish, VARKEL_LOCALE_DIR); }
};

TEST_F(Catalogue, PolishIsTheSourceAndEnglishComesFromTheCompiledCatalogue) {
    setLanguage(Language::Polish, VARKEL_LOCALE_DIR);
    EXPECT_STREQ(tr("Kolekcje"), "Kolekcje");
    EXPECT_EQ(trFormat("strona {1}/{2}", {"2", "5"}), "strona 2/5");
    setLanguage(Language::English, VARKEL_LOCALE_DIR);
    EXPECT_STREQ(tr("Kolekcje"), "Collections");
    EXPECT_STREQ(tr("Sterowanie"), "Controls");
    EXPECT_EQ(trFormat("strona {1}/{2}", {"2", "5"}), "page 2/5");
    // A text the catalogue does not know (a name, a number) stays as it is.
    EXPECT_STREQ(tr("Esc"), "Esc");
    EXPECT_STREQ(tr(""), "");
    // Back again at once.
    setLanguage(Language::Polish, VARKEL_LOCALE_DIR);
    EXPECT_STREQ(tr("Kolekcje"), "Kolekcje");
}

TEST_F(Catalogue, PluralFormsFollowEachLanguagesRules) {
    struct Case {
        int64_t count;
        const char* polish;
        const char* english;
    };
    const Case cases[] = {
        {0, "0 ruchów", "0 moves"},     {1, "1 ruch", "1 move"},         {2, "2 ruchy", "2 moves"},
        {4, "4 ruchy", "4 moves"},      {5, "5 ruchów", "5 moves"},      {12, "12 ruchów", "12 moves"},
        {22, "22 ruchy", "22 moves"},   {101, "101 ruchów", "101 moves"}, {-1, "-1 ruchów", "-1 moves"},
    };
    for (const Case& c : cases) {
        const std::string n = std::to_string(c.count);
        setLanguage(Language::Polish, VARKEL_LOCALE_DIR);
        EXPECT_EQ(fillIn(trPlural(c.count, "{1} ruch", "{1} ruchy", "{1} ruchów"), {n}), c.polish);
        setLanguage(Language::English, VARKEL_LOCALE_DIR);
        EXPECT_EQ(fillIn(trPlural(c.count, "{1} ruch", "{1} ruchy", "{1} ruchów"), {n}), c.english);
    }
}

TEST_F(Catalogue, AMissingCatalogueLeavesThePolish) {
    setLanguage(Language::English, "/nonexistent/locale");
    EXPECT_EQ(currentLanguage(), Language::English);
    EXPECT_STREQ(tr("Kolekcje"), "Kolekcje");
}

// ---------------------------------------------------------------------------------------------
// A start of the game in the harness

// Whether the window shows the picture `file` (imgs/<file>, magnified `scale` times) centred
// at (cx, cy): every opaque pixel of it, read back from the last frame.
bool showsPicture(const AppContext& app, const std::string& file, int cx, int cy, int scale) {
    SDL_Surface* loaded = IMG_Load(imagePath(file).c_str());
    if (loaded == nullptr) return false;
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const int width = app.width;
    const std::vector<uint32_t> frame = harness::readPixels();
    const int left = cx - picture->w * scale / 2, top = cy - picture->h * scale / 2;
    int differing = 0;
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) {
            const uint32_t pixel = static_cast<const uint32_t*>(picture->pixels)[y * picture->pitch / 4 + x];
            if ((pixel >> 24) != 0xFF) continue;
            const size_t at = static_cast<size_t>(top + y * scale) * static_cast<size_t>(width) +
                              static_cast<size_t>(left + x * scale);
            if (at >= frame.size() || (frame[at] & 0xFFFFFFu) != (pixel & 0xFFFFFFu)) ++differing;
        }
    SDL_FreeSurface(picture);
    return differing == 0;
}

// The main menu's five buttons and the language button: in English, the pictures of imgs/en.
bool menuShows(const AppContext& app, Language language) {
    const std::string dir = language == Language::English ? "en/" : "";
    const std::pair<const Button*, const char*> buttons[] = {
        {&game.trainingButton, "trainingButton"},   {&game.newgameButton, "newgameButton"},
        {&game.continueButton, "continueButton"},   {&game.usermapsButton, "usermapsButton"},
        {&game.collectionsButton, "collectionsButton"}, {&game.languageButton, "languageButton"},
    };
    for (const auto& [button, stem] : buttons) {
        // The focused first button shows its idle look; the mouse rests away from them all.
        if (!showsPicture(app, dir + stem + "_d.png", button->x, button->y, button->scale)) {
            ADD_FAILURE() << stem << " is not the " << languageCode(language) << " picture";
            return false;
        }
    }
    return true;
}

struct StartCase {
    const char* name;
    const char* language;   // nullptr: unset
    const char* lcAll;
    const char* lang;
    const char* kept;       // settings.txt's language=, nullptr: no file
    Language expected;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class LanguageAtStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(LanguageAtStart, MenuSpeaksTheChosenLanguageAndNothingIsWritten) {
    const StartCase& c = GetParam();
    harness::enterTempWorkDir(true);
    const auto set = [](const char* name, const char* value) {
        if (value != nullptr) setenv(name, value, 1);
        else unsetenv(name);
    };
    set("LANGUAGE", c.language);
    set("LC_ALL", c.lcAll);
    set("LANG", c.lang);
    if (c.kept != nullptr) harness::writeTextFile("settings.txt", std::string("language=") + c.kept + "\n");
    const AppContext& app = harness::start();
    harness::setMouse(5, 5);
    harness::runFrames(3);
    EXPECT_EQ(currentLanguage(), c.expected);
    EXPECT_TRUE(menuShows(app, c.expected));
    // The settings file is written only when the button is pressed.
    if (c.kept == nullptr) {
        EXPECT_FALSE(fs::exists("settings.txt"));
    } else {
        EXPECT_EQ(harness::readTextFile("settings.txt"), std::string("language=") + c.kept + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, LanguageAtStart,
    ::testing::Values(StartCase{"Unset", nullptr, nullptr, nullptr, nullptr, Language::Polish},
                      StartCase{"LangC", nullptr, nullptr, "C", nullptr, Language::Polish},
                      StartCase{"LanguageEnWithLangUnset", "en", nullptr, nullptr, nullptr, Language::English},
                      StartCase{"LanguageEnUnderLcAllC", "en", "C", "C", nullptr, Language::English},
                      StartCase{"LangEnglishLocale", nullptr, nullptr, "en_US.UTF-8", nullptr, Language::English},
                      StartCase{"KeptEnglishOverPolishLocale", nullptr, nullptr, "pl_PL.UTF-8", "en", Language::English},
                      StartCase{"KeptPolishOverLanguageEn", "en", nullptr, nullptr, "pl", Language::Polish}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

class LanguageButton : public ::testing::Test {
protected:
    void SetUp() override {
        harness::enterTempWorkDir(true);
        app = &harness::start();
        harness::setMouse(5, 5);
        harness::runFrames(2);
    }
    void press(SDL_Keycode key, uint16_t mod = KMOD_NONE) {
        harness::pressKey(key, mod);
        harness::runFrames(1);
    }
    AppContext* app = nullptr;
};

TEST_F(LanguageButton, ClickSwitchesAtOnceAndKeepsTheChoice) {
    ASSERT_EQ(currentLanguage(), Language::Polish);
    // In the bottom-right corner, clear of the window's edges.
    const int right = game.languageButton.x + game.languageButton.width * game.languageButton.scale / 2;
    const int bottom = game.languageButton.y + game.languageButton.height * game.languageButton.scale / 2;
    EXPECT_GT(game.languageButton.x, app->width * 3 / 4);
    EXPECT_GT(game.languageButton.y, app->height * 3 / 4);
    EXPECT_LE(right, app->width - 8);
    EXPECT_LE(bottom, app->height - 8);

    harness::clickAt(game.languageButton.x, game.languageButton.y);
    harness::setMouse(5, 5);
    harness::runFrames(2);
    EXPECT_EQ(currentLanguage(), Language::English);
    EXPECT_EQ(game.currentScene, MainMenu);
    EXPECT_TRUE(menuShows(*app, Language::English));
    EXPECT_EQ(harness::readTextFile("settings.txt"), "language=en\n");

    harness::clickAt(game.languageButton.x, game.languageButton.y);
    harness::setMouse(5, 5);
    harness::runFrames(2);
    EXPECT_EQ(currentLanguage(), Language::Polish);
    EXPECT_TRUE(menuShows(*app, Language::Polish));
    EXPECT_EQ(harness::readTextFile("settings.txt"), "language=pl\n");
}

TEST_F(LanguageButton, LastInTheFocusOrderAndPressedByEnter) {
    press(SDLK_UP);   // from the first button, wrapping to the last
    EXPECT_EQ(app->focus.button, &game.languageButton);
    press(SDLK_TAB);
    EXPECT_EQ(app->focus.button, &game.trainingButton);
    for (int i = 0; i < 5; ++i) press(SDLK_TAB);
    ASSERT_EQ(app->focus.button, &game.languageButton);
    press(SDLK_RETURN);
    harness::runFrames(1);
    EXPECT_EQ(currentLanguage(), Language::English);
    EXPECT_EQ(app->focus.button, &game.languageButton);   // the focus stays on it
    EXPECT_EQ(harness::readTextFile("settings.txt"), "language=en\n");
}

TEST_F(LanguageButton, ANewCampaignIsNamedInTheLanguageSpoken) {
    harness::clickAt(game.newgameButton.x, game.newgameButton.y);
    EXPECT_EQ(game.currentSaveName, "Zapis 1");
    game.currentScene = MainMenu;
    game.framesInScene = 0;
    harness::runFrames(2);
    harness::clickAt(game.languageButton.x, game.languageButton.y);
    ASSERT_EQ(currentLanguage(), Language::English);
    harness::clickAt(game.newgameButton.x, game.newgameButton.y);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.currentSaveName, "Save 1");
}

// ---------------------------------------------------------------------------------------------
// Fitting: every translated text in the space it is drawn in, in both languages

// The words of the pictures, as gen-assets draws them: the size and weight of the font, and
// the width the picture leaves them (from the layouts in tools/gen_assets).
struct PictureWords {
    const char* polish;
    int size;
    bool bold;
    int space;
};

const PictureWords kPictureWords[] = {
    // The menu's buttons, 112 wide with a 14-pixel mark at the left and a 3-pixel rim.
    {"Trening", 16, false, 112 - 14 - 2 * 4}, {"Nowa gra", 16, false, 112 - 14 - 2 * 4},
    {"Kontynuuj", 16, false, 112 - 14 - 2 * 4}, {"Moje mapy", 16, false, 112 - 14 - 2 * 4},
    {"Kolekcje", 16, false, 112 - 14 - 2 * 4},
    // The language button, 28 wide with a 3-pixel rim.
    {"PL", 16, true, 28 - 2 * 3},
    // The cards, 352 wide: titles and questions within the 12-pixel border, row labels between
    // the border and the centre line, button labels on their 96- (or 128-) pixel plates.
    {"Poziom ukończony!", 24, true, 352 - 24}, {"Koniec czasu!", 24, true, 352 - 24},
    {"Wpadłeś do wody!", 24, true, 352 - 24}, {"Pauza", 24, true, 352 - 24},
    {"Trening ukończony!", 24, true, 352 - 24}, {"Mapa ukończona!", 24, true, 352 - 24},
    {"Wyjście", 24, true, 352 - 24}, {"Nie udało się zapisać gry!", 24, true, 352 - 24},
    {"Zapisać grę przed wyjściem?", 16, false, 352 - 24}, {"Zapisać zmiany?", 16, false, 352 - 24},
    {"Sprawdź miejsce na dysku i prawa do zapisu.", 16, false, 352 - 24},
    {"Ruch: W, A, S, D lub strzałki", 13, false, 352 - 24},
    // The mode at the top left, before the centred title's widest (a quarter of the card).
    {"Kampania", 13, false, 352 / 4}, {"Trening", 13, false, 352 / 4}, {"Moja mapa", 13, false, 352 / 4},
    {"Kolekcja", 13, false, 352 / 4}, {"Edytor", 13, false, 352 / 4},
    {"Poziom:", 16, false, 176 - 16 - 12}, {"Skrzynie:", 16, false, 176 - 16 - 12},
    {"Ruchy:", 16, false, 176 - 16 - 12}, {"Czas:", 16, false, 176 - 16 - 12},
    {"Wynik poziomu:", 16, false, 176 - 16 - 12}, {"Razem:", 16, false, 176 - 16 - 12},
    {"Dotąd razem:", 16, false, 176 - 16 - 12}, {"Trudność:", 16, false, 176 - 16 - 12},
    {"Od nowa", 16, false, 96 - 8}, {"Wyjdź", 16, false, 96 - 8}, {"Dalej", 16, false, 96 - 8},
    {"Nowa mapa", 16, false, 96 - 8}, {"Edytor", 16, false, 96 - 8}, {"Zapisz", 16, false, 96 - 8},
    {"Nie zapisuj", 16, false, 96 - 8}, {"Anuluj", 16, false, 96 - 8},
    {"Spróbuj ponownie", 16, false, 128 - 8}, {"Wyjdź bez zapisu", 16, false, 128 - 8},
    // "Wznów" beside the corner button, right-aligned, left of the title's end.
    {"Wznów", 16, false, 80},
    // The difficulty pictures' band (56 wide), the training heading (120), the heading of the
    // difficulty-up screen (260), its button (96), the score table's header, the editor panel.
    {"Łatwy", 16, true, 56}, {"Trudny", 16, true, 56}, {"Ekspert", 16, true, 56},
    {"Wybierz trudność", 13, true, 120 - 8}, {"Gratulacje!", 24, true, 260}, {"Czas na wyższy poziom trudności", 16, false, 260},
    {"Zapisane gry", 16, true, 568 / 2}, {"Poziomy i punkty", 13, false, 568 / 2}, {"Zapis", 13, true, 2 * 45},
    {"Suma", 13, true, 568 - 4 - 514}, {"Edytor", 16, true, 320 - 218 - 8}, {"Szerokość", 16, false, 320 - 168 - 8},
    {"Wysokość", 16, false, 320 - 168 - 8}, {"Postać", 16, false, 320 - 168 - 8},
};

// Width of a text in pixels, as the solid renderer makes it.
int widthOf(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return -1;
    return w;
}

TEST_F(Catalogue, EveryWordOfThePicturesFitsInBothLanguages) {
    if (!TTF_WasInit()) {
        ASSERT_EQ(TTF_Init(), 0);
    }
    const std::string regular = harness::sourceDir() + "/Assets/Calibri.ttf";
    const std::string bold = "/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf";
    for (const Language language : {Language::Polish, Language::English}) {
        setLanguage(language, VARKEL_LOCALE_DIR);
        for (const PictureWords& words : kPictureWords) {
            TTF_Font* font = TTF_OpenFont((words.bold ? bold : regular).c_str(), words.size);
            ASSERT_NE(font, nullptr) << TTF_GetError();
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            const std::string text = tr(words.polish);
            if (language == Language::English) {
                EXPECT_STRNE(text.c_str(), words.polish) << "not translated";
            }
            const int width = widthOf(font, text);
            EXPECT_GE(width, 1) << text;
            EXPECT_LE(width, words.space) << "\"" << text << "\" (" << languageCode(language) << ") at " << words.size
                                          << (words.bold ? " bold" : "") << " is wider than its place";
            TTF_CloseFont(font);
        }
    }
}

// The texts the game draws itself: the key card's rows in their columns, the messages on the
// message line, the editor's tooltips, the collections' lines and the won card's records line.
TEST_F(LanguageButton, EveryDrawnTextFitsItsPlaceInBothLanguages) {
    struct Place {
        std::string polish;
        TTF_Font* font;
        int scale;
        int space;
        std::vector<std::string> values = {};   // the widest the numbered places take
    };
    std::vector<Place> places;
    // The key card: 1200 wide at 1280, two columns; the keys before the gamepad's column, the
    // meanings indented by 12.
    const int column = (1200 - 3 * 32) / 2;
    for (int i = 0; i < keyRowCount(); ++i) {
        const KeyRow& row = keyRows()[i];
        if (row.keys[0] == '\0') continue;
        places.push_back({row.keys, game.fontSmall, 1, 250 - 8});
        places.push_back({row.meaning, game.fontSmall, 1, column - 12});
        if (row.pad[0] != '\0') places.push_back({row.pad, game.fontSmall, 1, column - 250});
    }
    places.push_back({"Sterowanie", game.fontSmall, 2, 1200});
    // Messages and tooltips on the line from x 32 across the smallest window.
    const int line = 1280 - 2 * 32;
    for (const char* message :
         {"Tej pozycji nie da się już rozwiązać. Z cofa ruch.", "Z tej pozycji nie da się wygrać. Cofnij ruch (Z).",
          "Szukam podpowiedzi...", "Ten poziom nie ma rozwiązania.", "Nie znalazłem podpowiedzi.",
          "Nie udało się zapisać mapy!", "Znaleziono wiecej niz jedno miejsce startu!",
          "Liczba pozycji docelowych przewyzsza liczbe skrzyn!", "Maksymalny rozmiar mapy w osi Y to 20!",
          "Zapis nie pasuje do poziomu: poziom zaczyna się od nowa.", "Ten poziom nie ma jeszcze zapisanego rozwiązania.",
          "Tekst w schowku jest za duży (ponad 32 MiB).", "Sprawdź, czy da się rozwiązać"})
        places.push_back({message, game.fontLarge, 1, line});
    for (const std::string& tooltip : game.editorTooltips) places.push_back({tooltip, game.fontLarge, 1, line});
    places.push_back({"Naciśnij R jeszcze raz, aby zacząć od nowa", game.fontSmall, 2, 1280});
    places.push_back({"Spacja: pauza   strzałki w lewo i w prawo: krok   1, 2, 4: szybkość   Esc: koniec",
                      game.fontSmall, 1, 1280});
    // The collections: the hint lines under the list and the grid, the empty shelf's line, and
    // a row's counts between x 560 of the 960-wide row and its end.
    places.push_back({"Ctrl+V: dodaj kolekcję ze schowka; plik upuszczony na okno też ją doda", game.fontSmall, 1, 960});
    places.push_back({"Enter: graj; P: obejrzyj rozwiązanie z najmniejszą liczbą ruchów, Shift+P: pchnięć",
                      game.fontSmall, 1, 960});
    places.push_back({"Brak kolekcji. Ctrl+V dodaje kolekcję ze schowka.", game.fontLarge, 1, 960});
    places.push_back({"{1}, rozwiązane: {2}", game.fontSmall, 1, 960 - 560 - 16, {"10000 poziomów", "10000"}});
    places.push_back({"Nowy rekord!", game.fontSmall, 2, 1280});
    places.push_back({"Ruchy: {1}   pchnięcia: {2}", game.fontSmall, 2, 1280,
                      {"99999 (rekord: 99999)", "99999 (rekord: 99999)"}});
    places.push_back({"Powtórka: {1}, krok {2} z {3}, {4}x", game.fontSmall, 2, 1280,
                      {"rozwiązanie ze schowka", "9999", "9999", "4"}});

    for (const Language language : {Language::Polish, Language::English}) {
        setLanguage(language, gameDirectories.locale);
        for (const Place& place : places) {
            std::string text = tr(place.polish.c_str());
            for (size_t i = 0; i < place.values.size(); ++i) {
                const std::string mark = "{" + std::to_string(i + 1) + "}";
                text.replace(text.find(mark), mark.size(), place.values[i]);
            }
            EXPECT_LE(widthOf(place.font, text) * place.scale, place.space)
                << "\"" << text << "\" (" << languageCode(language) << ") is wider than its place";
        }
    }
    setLanguage(Language::Polish, gameDirectories.locale);
}

}  // namespace
