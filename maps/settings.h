// The player's settings kept between runs: settings.txt (where it lives is the paths layer's
// gameDirectories.settingsFile), one "key=value" a line. Only what the player chose is kept and
// written; a key never chosen reads as the game's default. The file is read once at start and
// written whole through the atomic writer whenever a setting changes. A line with an unknown
// key or a value its key does not allow is ignored, with one warning line for the whole file.
//
// A new setting is one row of the rule table in settings.cpp and one key name below.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The keys.
inline constexpr const char* kMuteSetting = "mute";               // 0 or 1
inline constexpr const char* kFullscreenSetting = "fullscreen";   // 0 or 1
inline constexpr const char* kZoomSetting = "zoom";               // the level zoom asked for
inline constexpr const char* kDeadlocksSetting = "deadlocks";     // 0 or 1: K's dead-square marks
// The largest interface scale (1 keeps the 1280 by 720 interface on any window); only the
// player writes it, the game never does.
inline constexpr const char* kScaleSetting = "scale";
inline constexpr const char* kLanguageSetting = "language";       // pl or en (app/language.h)

// What a key's value may be.
enum class SettingKind { Flag, Number, Word };
struct SettingRule {
    const char* key = "";
    SettingKind kind = SettingKind::Flag;
    int32_t least = 0;   // Number: the values allowed
    int32_t most = 0;
};
// The rule of a key; nullptr for a key the game does not know.
const SettingRule* settingRuleOf(const std::string& key);

// The settings the player chose, key and value text, in the order of the rule table.
struct Settings {
    std::vector<std::pair<std::string, std::string>> chosen;
};

// A settings file read: the settings, and the lines ignored (the first one's number and why).
struct SettingsReading {
    Settings settings;
    int ignoredLines = 0;
    int firstIgnoredLine = 0;
    std::string firstReason;
};

// Reads the text of a settings file. Blank lines are skipped; spaces around the key and the
// value are allowed; a key given twice keeps its last value.
SettingsReading readSettingsText(const std::string& text);
// The file's text: one line per chosen setting, in the rule table's order.
std::string settingsText(const Settings& settings);

// The settings of this run.
extern Settings playerSettings;

// Reads the settings file into playerSettings (a missing file: nothing chosen). Ignored lines
// are reported on stderr in one line.
void loadPlayerSettings();

// The value the player chose, else the fallback (flags read as 0 and 1).
int32_t settingNumber(const char* key, int32_t fallback);
std::string settingWord(const char* key, const std::string& fallback);

// The player chose a value: kept, and the file written when the kept value changes. A value
// the key's rule refuses is not kept. Returns false when the value was refused or the file
// could not be written (the value stays kept for this run, the old file as it was).
bool chooseSetting(const char* key, int32_t value);
bool chooseSetting(const char* key, const std::string& value);
