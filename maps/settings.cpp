// Reading, keeping and writing the player's settings (settings.txt).
#include "maps/settings.h"

#include "maps/paths.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

// Every key the game keeps, in the order the file lists them.
const SettingRule kRules[] = {
    {kMuteSetting, SettingKind::Flag, 0, 1},
    {kFullscreenSetting, SettingKind::Flag, 0, 1},
    {kZoomSetting, SettingKind::Number, 1, 64},
    {kDeadlocksSetting, SettingKind::Flag, 0, 1},
    {kScaleSetting, SettingKind::Number, 1, 16},
    {kLanguageSetting, SettingKind::Word, 0, 0},
};

// Counted in bytes: a Word value of exactly 32 passes, 33 is refused.
constexpr std::size_t kMaxWordLength = 32;

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The whole text must be the number: "12x" stops at the x and fails, as do a leading "+", a space
// or a value beyond 32 bits. On "12x" `value` has already become 12, so callers must check the
// result before using it.
bool wholeNumber(std::string_view text, int32_t& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// Why the rule refuses the value, or nullptr when it allows it.
const char* refusal(const SettingRule& rule, std::string_view value) {
    switch (rule.kind) {
        case SettingKind::Flag:
            return value == "0" || value == "1" ? nullptr : "not 0 or 1";
        case SettingKind::Number: {
            int32_t number = 0;
            if (!wholeNumber(value, number)) return "not a whole number";
            return number >= rule.least && number <= rule.most ? nullptr : "out of range";
        }
        case SettingKind::Word: {
            const bool fits = !value.empty() && value.size() <= kMaxWordLength &&
                              std::all_of(value.begin(), value.end(), [](char c) {
                                  // Plain ASCII ranges keep the test independent of the locale,
                                  // and leave out "=" and line breaks, which would garble the
                                  // key=value line when it is read back.
                                  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                         (c >= '0' && c <= '9') || c == '_' || c == '-';
                              });
            return fits ? nullptr : "not a word of letters and digits";
        }
    }
    return "no rule";
}

// An unknown key gives the table's size, one past the last row; settingRuleOf turns that into
// nullptr.
std::size_t ruleIndex(const std::string& key) {
    const auto found = std::find_if(std::begin(kRules), std::end(kRules),
                                    [&key](const SettingRule& rule) { return key == rule.key; });
    return static_cast<std::size_t>(found - std::begin(kRules));
}

// Keeps the value under its key, in the rule table's order.
void keep(Settings& settings, const std::string& key, const std::string& value) {
    // A key already kept is overwritten where it stands, so a repeated key takes its last value
    // and appears once.
    for (auto& [kept, keptValue] : settings.chosen) {
        if (kept == key) {
            keptValue = value;
            return;
        }
    }
    // Goes before the first entry whose rule comes later: with mute (0) and zoom (2) kept,
    // fullscreen (1) lands between them. This relies on the list already being in order, so add
    // entries only through here.
    const auto place = std::find_if(settings.chosen.begin(), settings.chosen.end(),
                                    [&key](const auto& entry) { return ruleIndex(entry.first) > ruleIndex(key); });
    settings.chosen.insert(place, {key, value});
}

// The pointer leads into playerSettings.chosen; a later insertion or reload may invalidate it.
const std::string* keptValue(const char* key) {
    for (const auto& [kept, value] : playerSettings.chosen) {
        if (kept == key) return &value;
    }
    return nullptr;
}

}  // namespace

Settings playerSettings;

const SettingRule* settingRuleOf(const std::string& key) {
    const std::size_t index = ruleIndex(key);
    return index < std::size(kRules) ? &kRules[index] : nullptr;
}

SettingsReading readSettingsText(const std::string& text) {
    SettingsReading reading;
    int lineNumber = 0;
    // Holds lineNumber by reference, so it sees the line being read. Every call counts, but only
    // the first stores its line and reason.
    const auto ignore = [&reading, &lineNumber](std::string reason) {
        if (reading.ignoredLines++ == 0) {
            reading.firstIgnoredLine = lineNumber;
            reading.firstReason = std::move(reason);
        }
    };
    forEachLine(text, [&](std::string_view line) {
        // Blank lines count too, so a reported number matches the file.
        ++lineNumber;
        if (trimmed(line).empty()) return;
        // The first "=" splits the line and later ones stay in the value: "zoom = 4" gives "zoom"
        // and "4", while "zoom=4=5" is refused as not a whole number.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            ignore("no \"=\"");
            return;
        }
        const std::string key(trimmed(line.substr(0, equals)));
        const std::string_view value = trimmed(line.substr(equals + 1));
        const SettingRule* rule = settingRuleOf(key);
        if (rule == nullptr) {
            ignore("unknown key \"" + printableText(key) + "\"");
            return;
        }
        if (const char* why = refusal(*rule, value)) {
            ignore(key + ": " + why);
            return;
        }
        keep(reading.settings, key, std::string(value));
    });
    return reading;
}

// Checks nothing itself: entries must have passed refusal before they were kept.
std::string settingsText(const Settings& settings) {
    std::string text;
    for (const auto& [key, value] : settings.chosen) text += key + "=" + value + "\n";
    return text;
}

void loadPlayerSettings() {
    // Cleared first, so a missing or unreadable file leaves nothing chosen, without a warning.
    playerSettings = Settings{};
    const std::string& path = gameDirectories.settingsFile;
    std::string text;
    if (!fileExists(path) || readTextFile(path, text, 64 * 1024) != FileReadStatus::Ok) return;
    SettingsReading reading = readSettingsText(text);
    playerSettings = std::move(reading.settings);
    if (reading.ignoredLines == 0) return;
    std::fprintf(stderr, "varkel: %s: %d line(s) ignored, the first at line %d: %s\n",
                 printableText(path).c_str(), reading.ignoredLines, reading.firstIgnoredLine,
                 reading.firstReason.c_str());
}

// Text that is no whole number, such as a language word, also gives the fallback. The range is not
// tested here but before a value is kept.
int32_t settingNumber(const char* key, int32_t fallback) {
    int32_t number = 0;
    const std::string* value = keptValue(key);
    return value != nullptr && wholeNumber(*value, number) ? number : fallback;
}

std::string settingWord(const char* key, const std::string& fallback) {
    const std::string* value = keptValue(key);
    return value != nullptr ? *value : fallback;
}

bool chooseSetting(const char* key, const std::string& value) {
    const SettingRule* rule = settingRuleOf(key);
    if (rule == nullptr || refusal(*rule, value) != nullptr) return false;
    // Compared as text, so "04" after "4" counts as a change and rewrites the file.
    if (const std::string* kept = keptValue(key); kept != nullptr && *kept == value) return true;
    keep(playerSettings, key, value);

    const std::string& path = gameDirectories.settingsFile;
    const std::string directory = directoryHolding(path);
    // The file gets every chosen setting, not just this one, and no write is tried when the
    // directory cannot be made.
    if (ensureDirectory(directory) && writeFileAtomically(path, settingsText(playerSettings))) return true;
    std::fprintf(stderr, "varkel: cannot write the settings to %s\n", printableText(path).c_str());
    return false;
}

bool chooseSetting(const char* key, int32_t value) { return chooseSetting(key, std::to_string(value)); }
