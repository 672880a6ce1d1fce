// Choosing the game's language and translating through the C library's gettext.
//
// gettext chooses a catalogue by the locale of LC_MESSAGES, and by LANGUAGE only when that
// locale is not "C"; a player with LANG unset or C, or with no English locale installed, would
// get no English. So the game sets LC_MESSAGES to the C library's own "C.UTF-8" (present
// without any locale package) and names the catalogue's language in LANGUAGE itself. Only the
// frame thread translates, and only it changes LANGUAGE (on the language button's press).
#include "app/language.h"

#include "ui/plural.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <libintl.h>
#include <string_view>

// gettext's counter of loaded catalogues: raising it makes the next lookup read LANGUAGE anew.
extern "C" int _nl_msg_cat_cntr;

namespace {

constexpr const char* kDomain = "varkel";

Language spoken = Language::Polish;

// The language an entry of a variable names ("en_GB.UTF-8" names en), if one of the two.
bool namedLanguage(std::string_view entry, Language& language) {
    const std::size_t end = entry.find_first_of("_.@");
    const std::string_view code = entry.substr(0, end);
    if (code == "en") language = Language::English;
    else if (code == "pl") language = Language::Polish;
    else return false;
    return true;
}

bool variableNames(const char* value, Language& language) {
    if (value == nullptr) return false;
    std::string_view rest = value;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        if (namedLanguage(rest.substr(0, colon), language)) return true;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace

const char* languageCode(Language language) {
    switch (language) {
        case Language::Polish: return "pl";
        case Language::English: return "en";
    }
    return "pl";
}

LanguageEnvironment currentEnvironment() {
    return {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
}

Language chooseLanguage(const std::string& keptChoice, const LanguageEnvironment& environment) {
    Language language = Language::Polish;
    if (namedLanguage(keptChoice, language) && keptChoice.size() == 2) return language;
    for (const char* value : {environment.language, environment.lcAll, environment.lcMessages, environment.lang})
        if (variableNames(value, language)) return language;
    return Language::Polish;
}

void setLanguage(Language language, const std::string& localeDir) {
    spoken = language;
    if (language == Language::Polish) return;
    static bool localeSet = false;
    if (!localeSet) {
        // Not "C" (under which gettext ignores LANGUAGE), and UTF-8, so that the catalogue's
        // letters reach the game as they are. "C.utf8" is an older name of the C library's own
        // locale; a system without it may still have an English one.
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_GB.UTF-8"}) {
            localeSet = std::setlocale(LC_MESSAGES, name) != nullptr;
            if (localeSet) break;
        }
    }
    bindtextdomain(kDomain, localeDir.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    setenv("LANGUAGE", languageCode(language), 1);
    ++_nl_msg_cat_cntr;
}

Language currentLanguage() { return spoken; }

const char* tr(const char* polish) {
    if (spoken == Language::Polish || polish[0] == '\0') return polish;
    return dgettext(kDomain, polish);
}

std::string trFormat(const char* polish, std::initializer_list<std::string> values) {
    return fillIn(tr(polish), values);
}

const char* trPlural(int64_t count, const char* one, const char* few, const char* many) {
    if (spoken == Language::Polish) return pluralForm(count, one, few, many);
    // gettext's count is unsigned long: only whether it is 1 matters in English.
    const unsigned long n = count == 1 ? 1ul : 2ul;
    return dngettext(kDomain, one, many, n);
}

std::string fillIn(const std::string& text, std::initializer_list<std::string> values) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') {
            const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < values.size()) {
                out += *(values.begin() + index);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
