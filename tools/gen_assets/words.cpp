// The words drawn into the pictures, in the language being drawn: Polish as written in the
// generator, or their translation from the game's catalogue (po/<language>.po, read here as
// text, so the pictures need no compiled catalogue). A picture drawn in another language with
// a word the catalogue lacks stops the generator: a half-translated picture never ships.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "generator.h"

namespace pixel_art {

namespace {

std::map<std::string, std::string> catalogue;
bool translating = false;

// The text of a quoted .po string ("..." with \n, \t, \" and \\), appended to out.
bool appendQuoted(const std::string& line, std::size_t from, std::string& out) {
    const std::size_t open = line.find('"', from);
    if (open == std::string::npos) return false;
    for (std::size_t i = open + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') return true;
        if (c != '\\' || i + 1 >= line.size()) {
            out += c;
            continue;
        }
        const char e = line[++i];
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    }
    return false;
}

}  // namespace

std::string readCatalogue(const std::string& poText) {
    catalogue.clear();
    std::string id, str, *into = nullptr;
    bool plural = false;
    const auto finish = [&] {
        if (!id.empty() && !str.empty() && !plural) catalogue[id] = str;
        id.clear();
        str.clear();
        plural = false;
        into = nullptr;
    };
    std::size_t at = 0;
    int lineNumber = 0;
    while (at < poText.size()) {
        std::size_t end = poText.find('\n', at);
        if (end == std::string::npos) end = poText.size();
        const std::string line = poText.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        bool ok = true;
        if (line.rfind("msgid_plural ", 0) == 0) {
            plural = true;
            into = nullptr;
        } else if (line.rfind("msgid ", 0) == 0) {
            finish();
            into = &id;
            ok = appendQuoted(line, 5, id);
        } else if (line.rfind("msgstr ", 0) == 0) {
            into = &str;
            ok = appendQuoted(line, 6, str);
        } else if (line.rfind("msgstr[", 0) == 0) {
            into = nullptr;
        } else if (line[0] == '"') {
            if (into != nullptr) ok = appendQuoted(line, 0, *into);
        } else {
            ok = false;
        }
        if (!ok) return "line " + std::to_string(lineNumber) + ": not a catalogue line";
    }
    finish();
    return "";
}

void drawWordsTranslated(bool translated) { translating = translated; }

std::string words(const std::string& polish) {
    if (!translating) return polish;
    const auto found = catalogue.find(polish);
    if (found != catalogue.end()) return found->second;
    // Numbers and the like need no translation.
    bool hasLetters = false;
    for (const unsigned char c : polish) hasLetters = hasLetters || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
    if (!hasLetters) return polish;
    std::fprintf(stderr, "gen-assets: no translation of \"%s\" in the catalogue\n", polish.c_str());
    std::exit(1);
}

}  // namespace pixel_art
