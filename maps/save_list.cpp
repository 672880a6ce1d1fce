// Every save of "Saves" in listing order, with the user-map slot "ZZ-EDITOR-" always last:
// the user maps browser looks for it in the last entry only.
#include "maps/save_list.h"

#include "maps/paths.h"

#include <algorithm>
#include <cstdio>
#include <utility>

SaveList saveList;

namespace {

const std::string kSaveExtension = ".sav";

bool endsWithSaveExtension(const std::string& name) {
    return name.size() > kSaveExtension.size() &&
           name.compare(name.size() - kSaveExtension.size(), kSaveExtension.size(),
                        kSaveExtension) == 0;
}

}  // namespace

void loadSaveList() {
    std::vector<SaveGame> loaded;
    for (const std::string& name : listDirectory(gameDirectories.saves)) {
        // Only files the game could write back to the same place are saves: "<name>.sav" with
        // a plain name. Hidden files include a temporary left behind by an interrupted write.
        if (!endsWithSaveExtension(name)) continue;
        if (!isPlainSaveName(name.substr(0, name.size() - kSaveExtension.size()))) continue;
        std::string path = joinPath(gameDirectories.saves, name);
        if (!isRegularFile(path)) continue;

        MapReadError error;
        SaveGame save = readSaveGame(path, &error);
        if (!error.ok()) {
            path = printableText(path);
            if (error.line > 0) {
                std::fprintf(stderr, "warning: %s: line %d: %s\n", path.c_str(), error.line,
                             error.reason.c_str());
            } else {
                std::fprintf(stderr, "warning: %s: %s\n", path.c_str(), error.reason.c_str());
            }
            if (save.name.empty()) continue;   // the file could not be read at all
        }
        loaded.push_back(std::move(save));
    }
    // Listing order puts "ZZ-EDITOR-" after every "Zapis" save but not after every name
    // ("Zzz", names with letters beyond ASCII), so it is moved to the end explicitly.
    std::stable_partition(loaded.begin(), loaded.end(),
                          [](const SaveGame& save) { return save.name != kEditorSaveName; });

    if (!saveList.retired.empty()) saveList.olderRetired.push_back(std::move(saveList.retired));
    saveList.retired = std::move(saveList.entries);
    saveList.entries = std::move(loaded);
    saveList.count = static_cast<int32_t>(saveList.entries.size());
}

void releaseRetiredSaves() {
    saveList.retired.clear();
    saveList.retired.shrink_to_fit();
    saveList.olderRetired.clear();
}
