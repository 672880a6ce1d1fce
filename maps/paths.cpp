// Paths, directory listing and the few file operations the game needs. Every file the game
// writes goes through writeFileAtomically, so a failed write never leaves a half-written file.
#include "maps/paths.h"

#include "maps/crash_points.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// ASCII a to z change whatever the locale; other bytes, such as those of UTF-8 letters, pass
// through as they are.
unsigned char foldToUpper(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Writes all of content to fd, retrying on short writes and interrupts.
bool writeAll(int fd, std::string_view content) {
    // A single write may take fewer bytes than offered, so the pointer and the remaining count
    // move together. Empty content succeeds without a call, which writeFileAtomically relies on
    // when its first half is empty.
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Zero bytes written is no progress; without this the loop could spin forever.
        if (written == 0) return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// "Saves/a.sav" gives "Saves", "a.map" gives "." and "/a.map" gives "/", so the result can be
// opened as a directory in each case.
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

// Starts with the portable names. chooseGameDirectories does not change it, so a choice takes
// effect for fontPath once its directories are stored here.
GameDirectories gameDirectories;

bool holdsGameData(const std::string& directory) {
    return isRegularFile(joinPath(joinPath(directory, kAssetsDir), kFontFile));
}

// Looks at the disk but creates nothing and does not change the working directory: what remains to
// be done comes back in `enter` and `problem`. The installed layout is tried first and returns at
// once, so the portable search below runs when that data is not found.
DirectoryChoice chooseGameDirectories(const StartLocations& where) {
    DirectoryChoice choice;
    if (!where.executableDir.empty() && !where.installedDataFromExecutable.empty()) {
        // The ".." is resolved on the text alone: "/usr/bin" with "../share/varkel" becomes
        // "/usr/share/varkel". An absolute data path would replace the executable's directory
        // altogether.
        const std::string data =
            (fs::path(where.executableDir) / where.installedDataFromExecutable).lexically_normal().string();
        if (holdsGameData(data)) {
            GameDirectories& dirs = choice.directories;
            dirs.installed = true;
            dirs.assets = joinPath(data, kAssetsDir);
            dirs.maps = joinPath(data, kMapsDir);
            dirs.shippedUserMaps = joinPath(data, kUserMapsDir);
            // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
            std::string base;
            if (!where.xdgDataHome.empty() && where.xdgDataHome.front() == '/') {
                base = where.xdgDataHome;
            } else if (!where.home.empty() && where.home.front() == '/') {
                base = joinPath(where.home, ".local/share");
            } else {
                choice.problem = "no home directory: neither $XDG_DATA_HOME nor $HOME is an absolute path";
                base = "/nonexistent";
            }
            dirs.playerFiles = joinPath(base, "varkel");
            dirs.userMaps = joinPath(dirs.playerFiles, kUserMapsDir);
            dirs.saves = joinPath(dirs.playerFiles, kSavesDir);
            dirs.deletedUserMaps = joinPath(dirs.playerFiles, kDeletedUserMapsDir);
            // Settings are configuration, kept apart from the data as the same rules ask.
            std::string configBase = "/nonexistent";
            // Resolved separately from the data base, so the two can lie under different roots.
            // Falling through both tests here leaves `problem` as it is.
            if (!where.xdgConfigHome.empty() && where.xdgConfigHome.front() == '/') {
                configBase = where.xdgConfigHome;
            } else if (!where.home.empty() && where.home.front() == '/') {
                configBase = joinPath(where.home, ".config");
            }
            dirs.settingsFile = joinPath(joinPath(configBase, "varkel"), kSettingsFile);
            dirs.records = joinPath(dirs.playerFiles, kRecordsFile);
            dirs.collections = joinPath(data, kCollectionsDir);
            dirs.userCollections = joinPath(dirs.playerFiles, kUserCollectionsDir);
            dirs.collectionSaves = joinPath(dirs.saves, kCollectionsDir);
            // With data in "/usr/share/varkel" this is "/usr/share/locale", a neighbour of the
            // data directory and not a part of it.
            dirs.locale = (fs::path(data) / ".." / kLocaleDir).lexically_normal().string();
            return choice;
        }
    }
    // Set before the portable search, so that each of its returns carries the catalogues beside
    // the executable, even when the data turns up in another directory.
    if (!where.executableDir.empty())
        choice.directories.locale = joinPath(fs::path(where.executableDir).lexically_normal().string(), kLocaleDir);
    // An empty `enter` in the returned choice tells the caller to stay in this directory.
    if (holdsGameData(where.workingDir.empty() ? "." : where.workingDir)) return choice;
    fs::path dir = fs::path(where.executableDir).lexically_normal();
    if (!dir.has_filename()) dir = dir.parent_path();   // "/usr/bin/" is "/usr/bin"
    while (!dir.empty()) {
        if (holdsGameData(dir.string())) {
            choice.enter = dir.string();
            return choice;
        }
        // Climbs one level a turn: "/opt/game/build", "/opt/game", "/opt", "/". The parent of "/"
        // is "/" itself, so the comparison is what ends the search there; a relative path ends by
        // becoming empty.
        const fs::path parent = dir.parent_path();
        if (parent == dir) break;
        dir = parent;
    }
    return choice;
}

std::string fontPath() { return joinPath(gameDirectories.assets, kFontFile); }

std::string joinPath(const std::string& directory, const std::string& fileName) {
    // Without this case an empty directory would turn "a.map" into "/a.map", a file in the root.
    if (directory.empty()) return fileName;
    if (directory.back() == '/') return directory + fileName;
    return directory + "/" + fileName;
}

// Digits are compared as characters, so "10.map" comes before "2.map". Folding upwards puts
// "b.map" before "_a.map", since 'B' is 0x42 and '_' is 0x5f; folding to lower case would reverse
// them.
bool listedBefore(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ca = foldToUpper(static_cast<unsigned char>(a[i]));
        unsigned char cb = foldToUpper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    // One name is the start of the other here, and the shorter goes first.
    if (a.size() != b.size()) return a.size() < b.size();
    // Names equal after folding ("a.map" and "A.map") still get a fixed order.
    return a < b;
}

std::vector<std::string> listDirectory(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec) return names;
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::string name = it->path().filename().string();
        if (name.empty() || name == "." || name == "..") continue;
        names.push_back(std::move(name));
    }
    // The file system gives entries in no particular order. loadMapLibrary sorts stably by order
    // key, so this order decides between levels with equal keys.
    std::sort(names.begin(), names.end(), listedBefore);
    return names;
}

// Follows symbolic links, so a link to a regular file counts. An error gives false instead of an
// exception.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool fileStamp(const std::string& path, int64_t& size, int64_t& time) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    size = static_cast<int64_t>(info.st_size);
    // Widened to 64 bits before multiplying: 2 seconds and 5 nanoseconds become 2000000005. The
    // outputs are left untouched when the function returns false.
    time = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    // Does not follow links, so a dangling one still counts as existing and its name is not handed
    // out as free.
    return fs::exists(fs::symlink_status(path, ec));
}

bool removeFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    // Judged by the error code, because fs::remove also returns false for a file that was not
    // there.
    return !ec;
}

bool copyFileToNew(const std::string& from, const std::string& to) {
    if (!isRegularFile(from) || fileExists(to)) return false;
    std::error_code ec;
    // With no overwrite option, a target that appeared after the check above makes the copy fail
    // instead of being replaced.
    if (fs::copy_file(from, to, fs::copy_options::none, ec)) return true;
    // A copy that failed after creating the target (a full disk) must not leave half a file.
    if (ec != std::errc::file_exists) {
        std::error_code ignored;
        fs::remove(to, ignored);
    }
    return false;
}

bool moveFile(const std::string& from, const std::string& to) {
    if (!isRegularFile(from)) return false;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    // Other errors leave the source where it was; the slower copy is tried just for a move between
    // file systems.
    if (ec != std::errc::cross_device_link) return false;
    // Another file system: copy the content in place atomically, then drop the source.
    std::string content;
    // The limit is half the largest size_t, so in practice the default limit for text files does
    // not apply to a move.
    if (readTextFile(from, content, static_cast<std::size_t>(-1) / 2) != FileReadStatus::Ok) {
        return false;
    }
    // The source goes last, so a failed write loses nothing. If removing it fails, the result is
    // false although the target is already complete.
    if (!writeFileAtomically(to, content)) return false;
    return removeFile(from);
}

bool ensureDirectory(const std::string& directory) {
    std::error_code ec;
    if (fs::is_directory(directory, ec)) return true;
    fs::create_directories(directory, ec);
    // Asks again instead of trusting the creation's error, so a directory made by another process
    // in the meantime counts as success.
    return fs::is_directory(directory, ec);
}

std::string freeCopyPath(const std::string& levelPath) {
    constexpr int kCopyNumbers = 32768;   // the numbers of the C library's smallest rand()
    constexpr int kDraws = 1000;
    // "Maps/a.map" becomes "Maps/a" and then, for a draw of 123, "Maps/acopy123.map". The name is
    // not reserved, so the caller should still create it with a call that refuses an existing
    // file.
    const std::string stem = levelPath.size() < 4 ? levelPath : levelPath.substr(0, levelPath.size() - 4);
    for (int draw = 0; draw < kDraws; ++draw) {
        const std::string candidate = stem + "copy" + std::to_string(std::rand() % kCopyNumbers) + ".map";
        if (!fileExists(candidate)) return candidate;
    }
    return "";
}

std::string freeNamedPath(const std::string& directory, const std::string& title,
                          const std::string& extension) {
    constexpr size_t kMaxStemBytes = 100;
    std::string stem;
    for (const char c : title) {
        // Unsigned, because bytes of UTF-8 letters can be negative as plain char and would then
        // pass for control characters.
        const unsigned char byte = static_cast<unsigned char>(c);
        // The dot is replaced just at the start, where it would hide the file from loadMapLibrary:
        // "..a" becomes "_.a".
        const bool unsafe = byte < 0x20 || byte == 0x7f || c == '/' || c == '\\' ||
                            (stem.empty() && c == '.');
        stem += unsafe ? '_' : c;
    }
    // Cut at a letter's start, so that a long title never leaves half a UTF-8 letter.
    if (stem.size() > kMaxStemBytes) {
        // stem[cut] is the first byte dropped. If a two-byte letter sits at 99 and 100, byte 100
        // is a continuation byte, so the cut moves back to 99 and the whole letter goes.
        size_t cut = kMaxStemBytes;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
    }
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    // Reached by an empty title or one made of spaces, which would otherwise leave just the
    // extension as a name.
    if (stem.empty()) stem = "_";
    for (int number = 1; number <= 10000; ++number) {
        const std::string name =
            number == 1 ? stem + extension : stem + " " + std::to_string(number) + extension;
        const std::string path = joinPath(directory, name);
        if (!fileExists(path)) return path;
    }
    return "";
}

// Until the rename, the target is not touched, so each earlier failure leaves the old file in
// place. The directory must already exist, since nothing here creates it.
bool writeFileAtomically(const std::string& path, const std::string& content) {
    std::string directory = directoryOf(path);
    // Hidden temporary name beside the target, so the rename stays within one file system
    // and directory listings skip a temporary left behind by a crash.
    std::string base = lastPathComponent(path);
    if (base.empty()) return false;
    // The name is cut to 200 bytes to leave room for the dot and the suffix within the usual limit
    // of 255 bytes for a file name.
    std::string tempPath = joinPath(directory, "." + base.substr(0, 200) + ".tmp-XXXXXX");
    // mkstemp overwrites the X characters in place, so it needs a writable array ending in a zero
    // byte.
    std::vector<char> tempName(tempPath.begin(), tempPath.end());
    tempName.push_back('\0');

    // Keep the permissions of the file being replaced; a new file is readable by everyone.
    // A file marked read-only for everyone is not replaced, even where the rename would be
    // allowed (the directory is writable, or the process runs with full rights).
    struct stat old {};
    mode_t mode = 0644;
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        if ((old.st_mode & 0222) == 0) return false;
        mode = old.st_mode & 07777;
    }

    int fd = ::mkstemp(tempName.data());
    if (fd < 0) return false;
    tempPath = tempName.data();

    // Written in two halves, so that a crash can be shown to land in the middle of a file.
    const std::size_t half = content.size() / 2;
    // mkstemp creates the file for its owner alone; fchmod sets the chosen mode exactly, without
    // the umask. For 5 bytes of content the halves are 2 and 3.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, std::string_view(content).substr(0, half));
    if (ok) crashPoint(kCrashHalfWritten);
    ok = ok && writeAll(fd, std::string_view(content).substr(half));
    if (ok) crashPoint(kCrashWritten);
    // The content must reach the disk before the rename, or a power loss could leave the new name
    // on an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failure; with `ok` in front, a failed write
    // would leak the descriptor.
    ok = (::close(fd) == 0) && ok;
    if (ok) crashPoint(kCrashBeforeRename);
    if (ok) ok = ::rename(tempPath.c_str(), path.c_str()) == 0;
    if (ok) crashPoint(kCrashAfterRename);
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    // Make the rename itself durable; failing here does not undo a completed write.
    int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

FileReadStatus readTextFile(const std::string& path, std::string& content, std::size_t maxBytes) {
    content.clear();
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FileReadStatus::CannotOpen;
    struct stat info {};
    // Asks about the open descriptor and not the path, so the file checked is the file read, even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return FileReadStatus::CannotOpen;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileReadStatus::NotAFile;
    }
    if (info.st_size > 0 && static_cast<std::size_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return FileReadStatus::TooLarge;
    }
    char buffer[65536];
    FileReadStatus status = FileReadStatus::Ok;
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            status = FileReadStatus::CannotOpen;
            break;
        }
        if (got == 0) break;
        // Tested before appending, so content does not exceed maxBytes; a file of exactly that
        // size is accepted.
        if (content.size() + static_cast<std::size_t>(got) > maxBytes) {
            status = FileReadStatus::TooLarge;   // the file grew while being read
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // A failure part-way hands back no partial text.
    if (status != FileReadStatus::Ok) content.clear();
    return status;
}

// The views point into `text`, so `use` must copy what it wants to keep beyond the life of `text`.
// "a\r\n\nb" is handed over as "a", "" and "b", and the result is 3.
std::size_t forEachLine(const std::string& text, const std::function<void(std::string_view)>& use) {
    const std::string_view all(text);
    std::size_t start = 0, count = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        // Worked out before `end` is replaced below, while npos still tells that the last line has
        // no LF.
        const std::size_t next = end == std::string_view::npos ? all.size() : end + 1;
        if (end == std::string_view::npos) end = all.size();
        std::size_t length = end - start;
        if (length > 0 && all[start + length - 1] == '\r') --length;
        use(all.substr(start, length));
        ++count;
        start = next;
    }
    return count;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    forEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// For "/x/Maps/", `end` is 6 and the slash before it is at 2, giving "Maps"; isCampaignDirectory
// thus accepts a trailing slash. A path of slashes alone, or an empty one, gives "".
std::string lastPathComponent(const std::string& path) {
    std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) return "";
    std::size_t slash = path.find_last_of('/', end);
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(start, end + 1 - start);
}

// A relative path is completed from the working directory of the moment, so the answer changes if
// that does. The file need not exist; an error gives an empty string.
std::string directoryHolding(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(path), error);
    if (error) return {};
    return absolute.lexically_normal().parent_path().string();
}

// A line feed, 0x0a, becomes the four characters \x0a, so a file name cannot break a warning into
// two lines. Backslashes are not escaped, so the original text cannot be recovered with certainty.
std::string printableText(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string result;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            result += "\\x";
            result += digits[c >> 4];
            result += digits[c & 15];
        } else {
            result += ch;
        }
    }
    return result;
}
