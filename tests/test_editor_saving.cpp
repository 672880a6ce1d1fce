// The editor's three saves: the checks and their messages, the file written over, the level
// saved as new beside the old one (checked before anything is written, the old file never
// touched, every failed write losing nothing), the template that is never written over, and
// saving and playing at once.
#include "editor/editor_saving.h"
#include "maps/map_file.h"
#include "maps/paths.h"
#include "tests/test_editor_fixture.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using namespace editor_test;

namespace {

// Renames made to fail: a rename fails while a rule's two parts occur in its source and its
// target path. This reaches every rename of the process, both the file moves and the final
// step of an atomic write, whoever runs it.
struct FailingRename {
    std::string fromPart;
    std::string toPart;
};
std::vector<FailingRename> failingRenames;
int failedRenames = 0;

}  // namespace

extern "C" int rename(const char* from, const char* to) {
    using RenameFunction = int (*)(const char*, const char*);
    static const RenameFunction realRename = reinterpret_cast<RenameFunction>(dlsym(RTLD_NEXT, "rename"));
    for (const FailingRename& rule : failingRenames) {
        if (std::string(from).find(rule.fromPart) != std::string::npos &&
            std::string(to).find(rule.toPart) != std::string::npos) {
            failedRenames += 1;
            errno = EACCES;
            return -1;
        }
    }
    return realRename(from, to);
}

namespace {

enum { SaveButton, SaveAsNewButton, SaveAndPlayButton, NarrowerButton, WiderButton };

const char* const kWriteFailed = "Nie udało się zapisać mapy!";

// The names in "UserMaps", in listing order.
std::vector<std::string> userMapFiles() { return listDirectory("UserMaps"); }

bool isCopyOf(const std::string& name, const std::string& stem) {
    return std::regex_match(name, std::regex(stem + "copy[0-9]+\\.map"));
}

class EditorSaving : public EditorTest {
protected:
    void TearDown() override { failingRenames.clear(); }
};

TEST_F(EditorSaving, RenameRulesReachTheFileOperations) {
    // The failure cases below rely on it: both the moves and the atomic write use rename.
    harness::writeTextFile("UserMaps/x.map", "x");
    failingRenames.push_back({"x.map", "y.map"});
    EXPECT_FALSE(moveFile("UserMaps/x.map", "UserMaps/y.map"));
    failingRenames.push_back({"", "x.map"});
    EXPECT_FALSE(writeFileAtomically("UserMaps/x.map", "changed"));
    EXPECT_EQ(failedRenames, 2);
    EXPECT_EQ(harness::readTextFile("UserMaps/x.map"), "x");
    EXPECT_EQ(userMapFiles(), std::vector<std::string>{"x.map"});
}

TEST_F(EditorSaving, EachFailedCheckShowsItsMessageAndWritesNothing) {
    struct Case {
        std::vector<std::string> rows;
        const char* message;
    };
    const Case cases[] = {
        {{"#####", "#   #", "# B #", "#  T#", "#####"}, "Nie znaleziono miejsca startu!"},
        {{"#####", "#P P#", "# B #", "#  T#", "#####"}, "Znaleziono wiecej niz jedno miejsce startu!"},
        {{"#####", "#P T#", "# B #", "#  T#", "#####"}, "Liczba pozycji docelowych przewyzsza liczbe skrzyn!"},
        // The sunken box is no box: two targets against one box.
        {{"#####", "#PDT#", "# B #", "#  T#", "#####"}, "Liczba pozycji docelowych przewyzsza liczbe skrzyn!"},
        {{"#####", "#P  #", "# B #", "# B #", "#####"}, "Nie znaleziono zadnych skrzyn!"},
        {{"#####", "#P  #", "#   #", "#   #", "#####"}, "Nie znaleziono zadnych skrzyn!"},
        {{"#####", "# D #", "# B #", "#   #", "#####"}, "Nie znaleziono miejsca startu!"},
    };
    const std::string original = mapText(kSmallLevel);
    openEditor("a.map", original);
    for (const int button : {SaveButton, SaveAsNewButton, SaveAndPlayButton}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(button) + ": " + c.message);
            edited().rows = c.rows;
            clickAction(button);
            EXPECT_EQ(game.editorMessage, c.message);
            EXPECT_EQ(game.editorMessageTimer, 299);
            EXPECT_EQ(game.currentScene, Editor);
            EXPECT_EQ(edited().rows, c.rows) << "the level stays as edited";
            EXPECT_EQ(edited().filePath, userMapPath("a.map"));
            EXPECT_EQ(harness::readTextFile(userMapPath("a.map")), original);
            EXPECT_EQ(userMapFiles(), std::vector<std::string>{"a.map"});
        }
    }
}

TEST_F(EditorSaving, SaveWritesTheLevelOverItsFile) {
    // Name, order key and time limit are the writer's own; the difficulty level is kept.
    openEditor("a.map", mapText(kSmallLevel, 3, 2, "Mine", 100));
    clickTile(2);  // box
    const SDL_Point box = cellCentre(1, 3);
    harness::setMouse(box.x, box.y, true);
    harness::runFrames(1);
    clickTile(6);  // target
    const SDL_Point target = cellCentre(3, 1);
    harness::setMouse(target.x, target.y, true);
    harness::runFrames(1);
    clickAction(WiderButton);
    clickAction(SaveButton);

    EXPECT_EQ(game.editorMessage, "Zapisano");
    EXPECT_EQ(game.editorMessageTimer, 299);
    const std::string expected =
        "name=Custom map\r\nwidth=6\r\nheight=5\r\ntcount=2\r\nbcount=2\r\ndifficulty=1\r\n"
        "difficultylevel=2\r\ntimelimit=60\r\nmapstart\r\n"
        "#####.\r\n#P T#.\r\n# B #.\r\n#B T#.\r\n#####.\r\nmapend\r\neof\r\n";
    EXPECT_EQ(harness::readTextFile(userMapPath("a.map")), expected);
    EXPECT_EQ(userMapFiles(), std::vector<std::string>{"a.map"});

    // The level in memory is the one read back, at its start.
    const GameMap& map = edited();
    EXPECT_EQ(map.name, "Custom map");
    EXPECT_EQ(map.orderKey, 1);
    EXPECT_EQ(map.timeLimit, 60);
    EXPECT_EQ(map.difficultyLevel, 2);
    EXPECT_EQ(map.boxCount, 2);
    EXPECT_EQ(map.targetCount, 2);
    EXPECT_EQ(map.boxStartX, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(map.boxStartY, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(map.boxX, map.boxStartX);
    EXPECT_EQ(map.startX, 1);
    EXPECT_EQ(map.playerX, 1);
    EXPECT_EQ(game.editorActionButtons[SaveButton].state, Idle);
    EXPECT_EQ(game.editorActionButtons[SaveAndPlayButton].state, Idle);
}

TEST_F(EditorSaving, SaveAsNewStoresTheTemplateBesideItAndUnlocksSaving) {
    const std::string templateText = mapText(kSmallLevel, 0, 1, "Szablon");
    openEditor("template.map", templateText);
    ASSERT_EQ(game.editorActionButtons[SaveButton].state, Disabled);
    edited().rows[3][1] = 'B';
    edited().rows[1][3] = 'T';
    const std::vector<std::string> painted = edited().rows;
    clickAction(SaveAsNewButton);

    EXPECT_EQ(game.editorMessage, "Zapisano");
    EXPECT_EQ(harness::readTextFile(userMapPath("template.map")), templateText);
    const std::vector<std::string> files = userMapFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], "template.map");
    ASSERT_TRUE(isCopyOf(files[1], "template")) << files[1];
    const std::string first = userMapPath(files[1]);
    EXPECT_EQ(edited().filePath, first);
    EXPECT_EQ(edited().orderKey, 1);
    EXPECT_EQ(edited().rows, painted);
    EXPECT_EQ(harness::readTextFile(first), mapFileText(edited()));
    EXPECT_EQ(game.editorActionButtons[SaveButton].state, Idle);
    EXPECT_EQ(game.editorActionButtons[SaveAndPlayButton].state, Idle);

    // "Zapisz" now writes the new level, never the template.
    edited().rows[1][3] = ' ';
    clickAction(SaveButton);
    EXPECT_EQ(game.editorMessage, "Zapisano");
    EXPECT_EQ(edited().targetCount, 1);
    EXPECT_EQ(harness::readTextFile(userMapPath("template.map")), templateText);
    const std::string firstText = mapFileText(edited());
    EXPECT_EQ(harness::readTextFile(first), firstText);

    // Saving as new again starts from the new level's name.
    edited().rows[2][2] = 'D';
    clickAction(SaveAsNewButton);
    EXPECT_EQ(game.editorMessage, "Zapisano");
    const std::string stem = first.substr(0, first.size() - 4);
    EXPECT_TRUE(isCopyOf(lastPathComponent(edited().filePath), lastPathComponent(stem))) << edited().filePath;
    EXPECT_EQ(harness::readTextFile(first), firstText);
    EXPECT_EQ(harness::readTextFile(userMapPath("template.map")), templateText);
    EXPECT_EQ(userMapFiles().size(), 3u);
}

TEST_F(EditorSaving, SaveAsNewNeverTakesTheNameOfAnExistingFile) {
    openEditor("a.map", mapText(kSmallLevel));
    // The numbers are those of the browser's copies, 0 to 32767, whatever rand()'s range.
    std::srand(12345);
    const int taken1 = std::rand() % 32768;
    const int taken2 = std::rand() % 32768;
    const int free = std::rand() % 32768;
    std::srand(12345);
    const std::string other1 = userMapPath("acopy" + std::to_string(taken1) + ".map");
    const std::string other2 = userMapPath("acopy" + std::to_string(taken2) + ".map");
    harness::writeTextFile(other1, "another level");
    harness::writeTextFile(other2, "yet another level");
    clickAction(SaveAsNewButton);
    EXPECT_EQ(game.editorMessage, "Zapisano");
    EXPECT_EQ(harness::readTextFile(other1), "another level");
    EXPECT_EQ(harness::readTextFile(other2), "yet another level");
    EXPECT_EQ(edited().filePath, userMapPath("acopy" + std::to_string(free) + ".map"));
}

struct FileStamp {
    ino_t inode = 0;
    mode_t mode = 0;
    struct timespec modified = {};
};

FileStamp stampOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_ino, st.st_mode & 07777, st.st_mtim};
}

void expectUntouched(const FileStamp& before, const std::string& path) {
    const FileStamp after = stampOf(path);
    EXPECT_EQ(after.inode, before.inode) << path << " was replaced";
    EXPECT_EQ(after.mode, before.mode) << path;
    EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec) << path << " was written";
    EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec) << path << " was written";
}

// The new level is written from memory into a file of its own: a read-only level (a shipped
// sample, a template marked so by the player) is saved as new like any other, its file is
// neither moved nor written, and the new file is an ordinary writable one.
TEST_F(EditorSaving, SaveAsNewWritesAFreshFileAndNeverTouchesTheOldOne) {
    for (const mode_t mode : {mode_t{0644}, mode_t{0444}}) {
        SCOPED_TRACE(mode == 0444 ? "read-only" : "writable");
        const std::string original = mapText(kSmallLevel, 0, 1, "Szablon");
        openEditor("template.map", original);
        const std::string oldPath = userMapPath("template.map");
        ASSERT_EQ(::chmod(oldPath.c_str(), mode), 0);
        const FileStamp before = stampOf(oldPath);
        edited().rows[3][1] = 'B';
        edited().rows[1][3] = 'T';
        const std::vector<std::string> painted = edited().rows;
        clickAction(SaveAsNewButton);

        EXPECT_EQ(game.editorMessage, "Zapisano");
        EXPECT_EQ(harness::readTextFile(oldPath), original);
        expectUntouched(before, oldPath);
        const std::string fresh = edited().filePath;
        EXPECT_TRUE(isCopyOf(lastPathComponent(fresh), "template")) << fresh;
        EXPECT_EQ(edited().rows, painted);
        EXPECT_EQ(harness::readTextFile(fresh), mapFileText(edited()));
        EXPECT_EQ(stampOf(fresh).mode, mode_t{0644}) << "a new file, not a copy of the old one";
        EXPECT_EQ(userMapFiles().size(), 2u) << "no temporary file is left";

        // The new file takes the next "Zapisz" as any level does.
        edited().rows[2][1] = 'W';
        clickAction(SaveButton);
        EXPECT_EQ(game.editorMessage, "Zapisano");
        EXPECT_EQ(harness::readTextFile(fresh), mapFileText(edited()));
        expectUntouched(before, oldPath);
        ::chmod(oldPath.c_str(), 0644);
        fs::remove(fresh);
    }
}

// Whatever keeps the new file from being written, the old file keeps its content, the level
// keeps its path and its edits, no file is left behind and the status line says so.
TEST_F(EditorSaving, SaveAsNewThatCannotWriteLosesNothing) {
    enum Obstacle { LastStepFails, EveryNameTaken };
    struct Case {
        const char* name;
        Obstacle obstacle;
    };
    const Case cases[] = {
        {"the new file's last step fails", LastStepFails},
        {"every name drawn is taken", EveryNameTaken},
    };
    const std::string original = mapText(kSmallLevel);
    openEditor("a.map", original);
    const std::string oldPath = userMapPath("a.map");
    const FileStamp before = stampOf(oldPath);
    edited().rows[2][2] = ' ';
    edited().rows[2][1] = 'B';
    const std::vector<std::string> painted = edited().rows;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expectedFiles = {"a.map"};
        if (c.obstacle == LastStepFails) {
            failingRenames = {{"/.acopy", "UserMaps/acopy"}};   // the atomic write's rename
        } else {
            // The same seed draws the same thousand numbers in the save.
            std::srand(777);
            for (int draw = 0; draw < 1000; ++draw) {
                const std::string name = "acopy" + std::to_string(std::rand() % 32768) + ".map";
                if (!fs::exists(userMapPath(name))) {
                    harness::writeTextFile(userMapPath(name), "taken");
                    expectedFiles.push_back(name);
                }
            }
            std::srand(777);
        }
        std::sort(expectedFiles.begin(), expectedFiles.end(), listedBefore);
        failedRenames = 0;
        clickAction(SaveAsNewButton);
        failingRenames.clear();

        EXPECT_EQ(failedRenames, c.obstacle == LastStepFails ? 1 : 0);
        EXPECT_EQ(game.editorMessage, kWriteFailed);
        EXPECT_EQ(game.currentScene, Editor);
        EXPECT_EQ(harness::readTextFile(oldPath), original);
        expectUntouched(before, oldPath);
        EXPECT_EQ(edited().filePath, oldPath);
        EXPECT_EQ(edited().rows, painted);
        EXPECT_EQ(userMapFiles(), expectedFiles);
        for (const std::string& name : expectedFiles)
            if (name != "a.map") fs::remove(userMapPath(name));
    }
    // With nothing in the way the same level is saved as new.
    clickAction(SaveAsNewButton);
    EXPECT_EQ(game.editorMessage, "Zapisano");
    EXPECT_NE(edited().filePath, oldPath);
    EXPECT_EQ(harness::readTextFile(oldPath), original);
    EXPECT_EQ(harness::readTextFile(edited().filePath), mapFileText(edited()));
}

TEST_F(EditorSaving, SaveThatCannotWriteKeepsFileAndLevel) {
    const std::string original = mapText(kSmallLevel);
    openEditor("a.map", original);
    edited().rows[3][1] = 'W';
    const std::vector<std::string> painted = edited().rows;

    // The last step of the write fails.
    failingRenames = {{"", "UserMaps/a.map"}};
    clickAction(SaveButton);
    failingRenames.clear();
    EXPECT_EQ(game.editorMessage, kWriteFailed);
    EXPECT_EQ(game.editorMessageTimer, 299);
    EXPECT_EQ(harness::readTextFile(userMapPath("a.map")), original);
    EXPECT_EQ(edited().rows, painted);
    EXPECT_EQ(edited().name, "Test level");
    EXPECT_EQ(userMapFiles(), std::vector<std::string>{"a.map"});

    // The directory has become a file: nothing can be created in it, not even by root.
    fs::rename("UserMaps", "UserMaps.away");
    harness::writeTextFile("UserMaps", "not a directory");
    game.editorMessage = " ";
    clickAction(SaveAndPlayButton);
    EXPECT_EQ(game.editorMessage, kWriteFailed);
    EXPECT_EQ(game.currentScene, Editor);
    EXPECT_EQ(edited().rows, painted);
    fs::remove("UserMaps");
    fs::rename("UserMaps.away", "UserMaps");
    EXPECT_EQ(harness::readTextFile(userMapPath("a.map")), original);
    EXPECT_EQ(userMapFiles(), std::vector<std::string>{"a.map"});

    // Once the way is clear the same save succeeds.
    clickAction(SaveButton);
    EXPECT_EQ(game.editorMessage, "Zapisano");
    EXPECT_EQ(harness::readTextFile(userMapPath("a.map")), mapFileText(edited()));
}

TEST_F(EditorSaving, TheTemplateIsNeverWrittenOver) {
    const std::string templateText = mapText(kSmallLevel, 0);
    openEditor("template.map", templateText);
    edited().rows[2][2] = '#';
    // Its buttons are disabled, and the saves refuse it even when called directly.
    clickAction(SaveButton);
    clickAction(SaveAndPlayButton);
    EXPECT_EQ(game.editorMessage, " ");
    EXPECT_EQ(saveMap(), NoSave);
    EXPECT_EQ(saveMapAndPlay(), NoSave);
    EXPECT_EQ(game.currentScene, Editor);
    EXPECT_EQ(harness::readTextFile(userMapPath("template.map")), templateText);
    EXPECT_EQ(userMapFiles(), std::vector<std::string>{"template.map"});
}

TEST_F(EditorSaving, SaveAndPlayOpensTheGameOnTheWrittenLevel) {
    openEditor("a.map", mapText(kSmallLevel, 1, 3));
    edited().rows[1][2] = 'W';
    // Play state left over from elsewhere does not leak into the game.
    game.activeSaveIndex = 4;
    clickAction(SaveAndPlayButton);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.editorMessage, "Zapisano");
    EXPECT_EQ(game.gameMode, UserMap);
    EXPECT_EQ(game.activeSaveIndex, -1);
    EXPECT_TRUE(game.fromEditor);
    EXPECT_EQ(harness::readTextFile(userMapPath("a.map")), mapFileText(edited()));
    EXPECT_EQ(edited().rows[1], "#PW #");

    harness::setMouse(0, app->height - 1);
    harness::runFrames(1);
    EXPECT_EQ(game.currentScene, Game);
    EXPECT_EQ(game.framesInScene, 1) << "the game screen had its first frame";
    EXPECT_EQ(game.activeMap, currentMap());
    EXPECT_EQ(currentMap()->name, "Custom map");

    // The game screen's back button returns to the editor, which sets itself up again.
    harness::runFrames(1);
    ASSERT_EQ(game.cornerButton.y, 96) << "the game screen places its back button";
    click(game.cornerButton);
    EXPECT_EQ(game.currentScene, Editor);
    harness::setMouse(0, app->height - 1);
    harness::runFrames(1);
    EXPECT_EQ(game.currentScene, Editor);
    EXPECT_EQ(game.cornerButton.y, 48);
    EXPECT_EQ(game.editorMessage, " ");
    EXPECT_EQ(game.editorActionButtons[SaveButton].state, Idle);
    EXPECT_EQ(edited().rows[1], "#PW #");
}

}  // namespace
