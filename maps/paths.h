// The one place that knows directory names, how paths are built and how directories are
// listed, plus the few file operations the game needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Names of the game's directories inside the directory that holds them.
inline const std::string kMapsDir = "Maps";
inline const std::string kUserMapsDir = "UserMaps";
inline const std::string kSavesDir = "Saves";
inline const std::string kAssetsDir = "Assets";
inline const std::string kDeletedUserMapsDir = "DeletedUserMaps";
// The player's records of won levels (maps/records.h), a text file.
inline const std::string kRecordsFile = "records.txt";
inline const std::string kCollectionsDir = "Collections";          // shipped; also inside Saves
inline const std::string kUserCollectionsDir = "UserCollections";
// The file that shows a directory holds the game's data: every screen needs the font.
inline const std::string kFontFile = "Calibri.ttf";
// The player's settings (maps/settings.h).
inline const std::string kSettingsFile = "settings.txt";
// The compiled translations, beside the portable game's executable.
inline const std::string kLocaleDir = "locale";

// Where the game reads and writes, decided once at start. Portable (the initial value): the
// names above, relative to the working directory, which is the directory holding the data.
// Installed: read-only data under the installed data directory, the player's files under
// $XDG_DATA_HOME/varkel. Nothing else builds these directories; screens ask for them here.
struct GameDirectories {
    bool installed = false;
    std::string assets = kAssetsDir;
    std::string maps = kMapsDir;
    std::string userMaps = kUserMapsDir;
    std::string saves = kSavesDir;
    std::string deletedUserMaps = kDeletedUserMapsDir;
    std::string records = kRecordsFile;
    // Level collections: shipped with the data (read-only when installed), imported by the
    // player, and the one stored game of each collection.
    std::string collections = kCollectionsDir;
    std::string userCollections = kUserCollectionsDir;
    std::string collectionSaves = kSavesDir + "/" + kCollectionsDir;
    // Installed only: the shipped sample levels and template ("UserMaps" of the data).
    std::string shippedUserMaps;
    // Installed only: the directory holding the player's files.
    std::string playerFiles;
    // The player's settings: beside "Saves" when portable; installed, under
    // $XDG_CONFIG_HOME/varkel (by default ~/.config/varkel), made when first written.
    std::string settingsFile = kSettingsFile;
    // The compiled catalogues (<locale>/en/LC_MESSAGES/varkel.mo): installed, the share/locale
    // beside the data; portable, "locale" beside the executable in the build directory.
    std::string locale = kLocaleDir;
};
extern GameDirectories gameDirectories;

// What the start-up decision looks at. The data path is where the install layout puts the
// data relative to the executable's directory (e.g. "../share/varkel").
struct StartLocations {
    std::string executableDir;
    std::string workingDir;
    std::string installedDataFromExecutable;
    std::string xdgDataHome;   // the environment's values, empty when unset
    std::string home;
    std::string xdgConfigHome;
};

struct DirectoryChoice {
    GameDirectories directories;
    // Portable: the directory to make the working directory (empty: stay where we are).
    std::string enter;
    // Why the choice cannot work (installed with no home directory), else empty.
    std::string problem;
};

// True when the directory holds "Assets" with the font in it.
bool holdsGameData(const std::string& directory);

// Installed when the install layout's data directory, seen from the executable, holds the
// game's data, whatever the working directory holds. Otherwise portable: the working
// directory when it holds the data, else the executable's directory or the nearest parent
// that does, else the working directory (the game then reports the missing font).
DirectoryChoice chooseGameDirectories(const StartLocations& where);

// Path of the font the game draws every text with.
std::string fontPath();

// The directory, a '/' and the file name.
std::string joinPath(const std::string& directory, const std::string& fileName);

// Names of the entries of a directory ("." and ".." never), in ascending order of names
// compared byte by byte after folding lower-case ASCII letters to upper case. Empty when the
// directory is missing or cannot be listed.
std::vector<std::string> listDirectory(const std::string& directory);

// Compares two names the way listDirectory orders them.
bool listedBefore(const std::string& a, const std::string& b);

bool isRegularFile(const std::string& path);
// The size in bytes and the time of the last change (nanoseconds) of a regular file, to tell
// a changed file from the one read before. False when it is no regular file or cannot be seen.
bool fileStamp(const std::string& path, int64_t& size, int64_t& time);
bool fileExists(const std::string& path);
// Removes a file; a missing file is no error.
bool removeFile(const std::string& path);
// Copies a file to a path that must not exist yet.
bool copyFileToNew(const std::string& from, const std::string& to);
// Moves a file, replacing a file already at the target.
bool moveFile(const std::string& from, const std::string& to);
// Creates a directory (and its parents) when it is missing.
bool ensureDirectory(const std::string& directory);

// A free name for a copy of a level beside it: the path without its last four characters
// (the ".map"; all of it when shorter), "copy", a number 0..32767 from rand() and ".map",
// drawn again while the name is taken, so a copy never replaces a level. Empty when no free
// name turned up in 1000 draws (a directory full of copies).
std::string freeCopyPath(const std::string& levelPath);

// Writes the whole content to a temporary file beside the target, flushes it to disk and
// renames it over the target. On failure the old file is unchanged and false is returned.
bool writeFileAtomically(const std::string& path, const std::string& content);

// A path in `directory` for a new file named after `title`: the title's letters (bytes beyond
// ASCII kept, '/', control characters and a leading '.' made '_', at most 100 bytes), then
// `extension`; " 2", " 3", ... before the extension while the name is taken. Empty when no
// free name turned up.
std::string freeNamedPath(const std::string& directory, const std::string& title,
                          const std::string& extension);

// Reading a whole small text file. Only regular files are read (a directory or a pipe is
// refused without blocking), and never more than maxBytes.
enum class FileReadStatus { Ok, CannotOpen, NotAFile, TooLarge };
constexpr std::size_t kMaxTextFileBytes = 16u * 1024u * 1024u;
FileReadStatus readTextFile(const std::string& path, std::string& content,
                            std::size_t maxBytes = kMaxTextFileBytes);

// Splits text into lines at LF; a CR at the end of a line is not part of it. A last line
// without LF counts; text ending in LF has no empty line after it.
std::vector<std::string> splitLines(const std::string& text);
// The same lines handed one at a time, for texts too large to hold as lines (a save of a
// million boxes has three million). Returns how many there were.
std::size_t forEachLine(const std::string& text, const std::function<void(std::string_view)>& use);

// Last component of a path ("Saves/a.sav" gives "a.sav"; trailing '/' ignored).
std::string lastPathComponent(const std::string& path);

// The directory holding a file, as an absolute path ("a.map" inside /x/Maps gives "/x/Maps").
std::string directoryHolding(const std::string& path);

// A text from a file or a file name made fit for one line of a report: control characters
// are written as \xNN, everything else is kept.
std::string printableText(const std::string& text);
