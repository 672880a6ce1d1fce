// The language the game speaks, and the one translation call every word the player reads goes
// through. Polish is the source language: the texts stay Polish in the code and the English
// catalogue (po/en.po, compiled to <locale>/en/LC_MESSAGES/varkel.mo) gives their English.
//
// The language is the player's choice (language= in settings.txt, made with the main menu's
// language button), else the first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG naming "en" or
// "pl", else Polish. gettext alone ignores LANGUAGE under the C locale and needs an installed
// English locale otherwise, so the game picks the catalogue itself (see language.cpp).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

enum class Language : int32_t { Polish = 0, English = 1 };
inline constexpr int32_t kLanguageCount = 2;

// The settings value and the catalogue's name of each language ("pl", "en").
const char* languageCode(Language language);

// The values of LANGUAGE, LC_ALL, LC_MESSAGES and LANG (nullptr: unset), in that order.
struct LanguageEnvironment {
    const char* language = nullptr;
    const char* lcAll = nullptr;
    const char* lcMessages = nullptr;
    const char* lang = nullptr;
};
LanguageEnvironment currentEnvironment();

// The language of the start: the kept choice ("pl" or "en"; anything else is no choice), else
// the first variable naming one of the two (LANGUAGE may list several, "de:en"; an entry
// names a language by what comes before "_", "." or "@"), else Polish.
Language chooseLanguage(const std::string& keptChoice, const LanguageEnvironment& environment);

// Speaks `language` from now on: the next frame draws every text and picture in it. Reads the
// catalogue from `localeDir` (gameDirectories.locale); a missing catalogue leaves the Polish.
void setLanguage(Language language, const std::string& localeDir);
Language currentLanguage();

// Marks a Polish text kept as it is (a constant, a table entry) for the catalogue; whoever
// draws it translates it with tr().
constexpr const char* N_(const char* polish) { return polish; }

// The text in the current language. Returns a pointer that stays valid for the process.
const char* tr(const char* polish);
// A whole sentence with numbered places {1} to {9}, filled in after the translation, so that a
// translation can reorder them.
std::string trFormat(const char* polish, std::initializer_list<std::string> values);
// The form of a noun (or a sentence, with {1} for the count) after `count`: Polish chooses
// among one, few and many; English has one and many (the catalogue's plural forms of the
// Polish "one" and "many").
const char* trPlural(int64_t count, const char* one, const char* few, const char* many);
// {1}, {2}, ... of a text replaced by the values (a place without a value stays as it is).
std::string fillIn(const std::string& text, std::initializer_list<std::string> values);
