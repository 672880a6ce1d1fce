// Writes that fail: a read-only directory or file, a file size limit hit halfway through a
// write, a directory missing or in the way. The old content survives each of them, no
// temporary file is left behind, and the record in memory stays as it was.
#include "maps/map_file.h"
#include "maps/map_library.h"
#include "maps/paths.h"
#include "maps/save_game.h"
#include "maps_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using mapstest::mapText;
using mapstest::readFile;
using mapstest::runInChild;
using mapstest::TempDirTest;
using mapstest::writeFile;

namespace {

constexpr int kChildOk = 0;
constexpr int kChildWrongResult = 1;
constexpr int kChildCannotDropRights = 77;

// A map with many boxes, so that its save and map texts are a few kilobytes long.
GameMap bigMap() {
    std::vector<std::string> rows(30, std::string(40, 'B'));
    rows[0][0] = 'P';
    rows[29] = std::string(40, 'T');
    GameMap map = readMapText(mapText("big", rows), "big.map");
    map.resetToStart();
    return map;
}

const int32_t kScores[20] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

class WriteFailureTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        mapLibrary = MapLibrary{};
        ASSERT_TRUE(writeSaveGame(bigMap(), false, 100, kScores, 2, "Zapis 1"));
        oldSave_ = readFile("Saves/Zapis 1.sav");
        writeFile("UserMaps/a.map", mapText("Stara", {"P B T"}, 1, 2, 30));
        oldMap_ = readFile("UserMaps/a.map");
    }
    // The old files are whole and nothing else appeared beside them.
    void expectOldContent() {
        EXPECT_EQ(readFile("Saves/Zapis 1.sav"), oldSave_);
        EXPECT_EQ(readFile("UserMaps/a.map"), oldMap_);
        EXPECT_EQ(mapstest::allEntries("Saves"), std::vector<std::string>{"Zapis 1.sav"});
        EXPECT_EQ(mapstest::allEntries("UserMaps"), std::vector<std::string>{"a.map"});
    }
    // Tries to save again over "Zapis 1" and over "UserMaps/a.map"; the child's exit code says
    // whether both writes reported failure and left the record in memory alone.
    static int tryBothWrites() {
        if (writeSaveGame(bigMap(), true, 5, kScores, 20, "Zapis 1")) return kChildWrongResult;
        loadMapLibrary("UserMaps");
        if (mapLibrary.count != 1) return kChildWrongResult;
        mapLibrary.currentIndex = 0;
        GameMap& map = mapLibrary.maps[0];
        GameMap big = bigMap();
        map.width = big.width;
        map.height = big.height;
        map.rows = big.rows;
        if (writeMapFile() != MapWriteFailed) return kChildWrongResult;
        if (mapLibrary.maps[0].name != "Stara" || mapLibrary.maps[0].rows != big.rows) {
            return kChildWrongResult;
        }
        return kChildOk;
    }
    std::string oldSave_;
    std::string oldMap_;
};

// Without write rights to the directories. Running with full rights (as root), the child
// gives them up first, since permissions would not stop it otherwise.
TEST_F(WriteFailureTest, ReadOnlyDirectories) {
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    ASSERT_EQ(::chmod("Saves", 0555), 0);
    ASSERT_EQ(::chmod("UserMaps", 0555), 0);
    int code = runInChild([] {
        if (::geteuid() == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) return kChildCannotDropRights;
        }
        return tryBothWrites();
    });
    ASSERT_EQ(::chmod("Saves", 0755), 0);
    ASSERT_EQ(::chmod("UserMaps", 0755), 0);
    if (code == kChildCannotDropRights) GTEST_SKIP() << "cannot run without full rights here";
    EXPECT_EQ(code, kChildOk);
    expectOldContent();
}

// A file marked read-only is kept even where the directory would allow replacing it.
TEST_F(WriteFailureTest, ReadOnlyFiles) {
    ASSERT_EQ(::chmod("Saves/Zapis 1.sav", 0444), 0);
    ASSERT_EQ(::chmod("UserMaps/a.map", 0444), 0);
    EXPECT_EQ(runInChild(tryBothWrites), kChildOk);
    expectOldContent();
}

// The file size limit stops the write halfway, as a full disk would.
TEST_F(WriteFailureTest, FileSizeLimitDuringWrite) {
    ASSERT_GT(oldSave_.size(), 1000u);
    int code = runInChild([] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 1000;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        return tryBothWrites();
    });
    EXPECT_EQ(code, kChildOk);
    expectOldContent();
    // The same writes succeed without the limit.
    EXPECT_TRUE(writeSaveGame(bigMap(), true, 5, kScores, 20, "Zapis 1"));
    EXPECT_NE(readFile("Saves/Zapis 1.sav"), oldSave_);
}

TEST_F(WriteFailureTest, TargetIsADirectory) {
    std::filesystem::create_directory("Saves/Zapis 2.sav");
    writeFile("Saves/Zapis 2.sav/keep", "x");
    EXPECT_FALSE(writeSaveGame(bigMap(), false, 1, kScores, 1, "Zapis 2"));
    EXPECT_EQ(readFile("Saves/Zapis 2.sav/keep"), "x");
    EXPECT_EQ(mapstest::allEntries("Saves"),
              (std::vector<std::string>{"Zapis 1.sav", "Zapis 2.sav"}));
}

TEST_F(WriteFailureTest, SavesIsAFile) {
    std::filesystem::remove_all("Saves");
    writeFile("Saves", "not a directory");
    EXPECT_FALSE(writeSaveGame(bigMap(), false, 1, kScores, 1, "Zapis 1"));
    EXPECT_EQ(readFile("Saves"), "not a directory");
}

TEST_F(WriteFailureTest, MissingDirectoryOfAMap) {
    loadMapLibrary("UserMaps");
    mapLibrary.currentIndex = 0;
    std::filesystem::rename("UserMaps", "Moved");
    mapLibrary.maps[0].rows[0] = "PT  B";
    EXPECT_EQ(writeMapFile(), MapWriteFailed);
    EXPECT_FALSE(std::filesystem::exists("UserMaps"));
    EXPECT_EQ(readFile("Moved/a.map"), oldMap_);
    EXPECT_EQ(mapLibrary.maps[0].rows[0], "PT  B");
    EXPECT_EQ(mapLibrary.maps[0].name, "Stara");
}

}  // namespace
