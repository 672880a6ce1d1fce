// Seeding and repairing the player's directories of an installed game. Every step leaves
// either the old state or a complete new one: the first "UserMaps" is filled under a hidden
// name and renamed into place, so an interrupted first start is simply done again.
#include "maps/player_files.h"

#include "maps/map_file.h"

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool isMapFileName(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".map") == 0 && name.front() != '.';
}

// The level files of a directory that are templates: well-formed, order key 0.
std::vector<std::string> templatesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const std::string& name : listDirectory(directory)) {
        const std::string path = joinPath(directory, name);
        if (!isMapFileName(name) || !isRegularFile(path)) continue;
        MapReadError error;
        const GameMap map = readMapFile(path, &error);
        if (error.ok() && map.orderKey == 0) names.push_back(name);
    }
    return names;
}

bool isWritableDirectory(const std::string& directory) {
    std::error_code ec;
    return fs::is_directory(directory, ec) && ::access(directory.c_str(), W_OK | X_OK) == 0;
}

std::string cannotWrite(const std::string& directory) { return "cannot write to " + directory; }

// Copies the shipped levels into a fresh "UserMaps", all or nothing.
std::string seedUserMaps(const GameDirectories& dirs) {
    const std::string staging = joinPath(dirs.playerFiles, ".UserMaps-new");
    std::error_code ec;
    fs::remove_all(staging, ec);
    if (!ensureDirectory(staging)) return cannotWrite(dirs.playerFiles);
    for (const std::string& name : listDirectory(dirs.shippedUserMaps)) {
        const std::string from = joinPath(dirs.shippedUserMaps, name);
        if (!isMapFileName(name) || !isRegularFile(from)) continue;
        if (!copyFileToNew(from, joinPath(staging, name))) {
            fs::remove_all(staging, ec);
            return "cannot copy " + from + " to " + staging;
        }
        // The shipped files are read-only; the player's copies are the player's to change.
        fs::permissions(joinPath(staging, name), fs::perms::owner_write, fs::perm_options::add, ec);
    }
    fs::rename(staging, dirs.userMaps, ec);
    if (ec) {
        fs::remove_all(staging, ec);
        return cannotWrite(dirs.playerFiles);
    }
    return "";
}

}  // namespace

std::string restoreUserMapsTemplate(const GameDirectories& dirs) {
    if (!templatesIn(dirs.userMaps).empty()) return "";
    for (const std::string& name : templatesIn(dirs.shippedUserMaps)) {
        const std::string from = joinPath(dirs.shippedUserMaps, name);
        const std::string stem = name.substr(0, name.size() - 4);
        for (int n = 0; n < 100; ++n) {
            const std::string target =
                joinPath(dirs.userMaps, n == 0 ? name : stem + "-" + std::to_string(n) + ".map");
            if (fileExists(target)) continue;
            if (!copyFileToNew(from, target)) return "cannot copy " + from + " to " + target;
            std::error_code ec;
            fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ec);
            return "";
        }
        return "no free name for the template in " + dirs.userMaps;
    }
    return "";   // nothing shipped to restore from
}

std::string preparePlayerFiles(const GameDirectories& dirs) {
    if (!dirs.installed) return "";
    if (!ensureDirectory(dirs.playerFiles) || !isWritableDirectory(dirs.playerFiles))
        return cannotWrite(dirs.playerFiles);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(dirs.userMaps, ec))) {
        if (std::string problem = seedUserMaps(dirs); !problem.empty()) return problem;
    }
    if (!isWritableDirectory(dirs.userMaps)) return cannotWrite(dirs.userMaps);
    if (std::string problem = restoreUserMapsTemplate(dirs); !problem.empty()) return problem;
    if (!ensureDirectory(dirs.saves) || !isWritableDirectory(dirs.saves)) return cannotWrite(dirs.saves);
    return "";
}
