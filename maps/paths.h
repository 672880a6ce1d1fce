// The one place that knows directory names, how paths are built and how directories are
// listed, plus the few file operations the game needs.
#pragma once

#include <string>
#include <vector>

inline const std::string kMapsDir = "Maps";
inline const std::string kUserMapsDir = "UserMaps";
inline const std::string kSavesDir = "Saves";
inline const std::string kAssetsDir = "Assets";

// The directory, a '/' and the file name.
std::string joinPath(const std::string& directory, const std::string& fileName);

// Names of the entries of a directory ("." and ".." never), in ascending order of names
// compared byte by byte after folding lower-case ASCII letters to upper case. Empty when the
// directory is missing or cannot be listed.
std::vector<std::string> listDirectory(const std::string& directory);

// Compares two names the way listDirectory orders them.
bool listedBefore(const std::string& a, const std::string& b);

bool isRegularFile(const std::string& path);
bool fileExists(const std::string& path);
// Removes a file; a missing file is no error.
bool removeFile(const std::string& path);
// Copies a file to a path that must not exist yet.
bool copyFileToNew(const std::string& from, const std::string& to);
// Moves a file, replacing a file already at the target.
bool moveFile(const std::string& from, const std::string& to);
// Creates a directory (and its parents) when it is missing.
bool ensureDirectory(const std::string& directory);

// Writes the whole content to a temporary file beside the target, flushes it to disk and
// renames it over the target. On failure the old file is unchanged and false is returned.
bool writeFileAtomically(const std::string& path, const std::string& content);
