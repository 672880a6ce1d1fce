// Helpers for the maps and files tests: a fresh temporary working directory per test, small
// file helpers, the record invariants every reader must establish, and a forked child for
// failure injection.
#pragma once

#include "maps/game_map.h"
#include "maps/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace mapstest {

// Each test works in its own fresh directory under /tmp and leaves it afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/varkel-maps-XXXXXX";
        char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        dir_ = made;
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::current_path(oldDir_, ec);
        // Undo permission changes made by a test before removing everything.
        for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir_;
    std::filesystem::path oldDir_;
};

inline void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    ASSERT_TRUE(out.good()) << path;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Joins lines with the given line end after each.
inline std::string joinLines(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// A well-formed map file in the writer's layout, from its rows.
inline std::string mapText(const std::string& name, const std::vector<std::string>& rows,
                           int orderKey = 1, int level = 1, int timeLimit = 60,
                           const std::string& end = "\n") {
    int boxes = 0, targets = 0;
    for (const std::string& row : rows) {
        for (char c : row) {
            boxes += c == 'B';
            targets += c == 'T';
        }
    }
    std::vector<std::string> lines = {
        "name=" + name,
        "width=" + std::to_string(rows.empty() ? 0 : rows[0].size()),
        "height=" + std::to_string(rows.size()),
        "tcount=" + std::to_string(targets),
        "bcount=" + std::to_string(boxes),
        "difficulty=" + std::to_string(orderKey),
        "difficultylevel=" + std::to_string(level),
        "timelimit=" + std::to_string(timeLimit),
        "mapstart",
    };
    lines.insert(lines.end(), rows.begin(), rows.end());
    lines.push_back("mapend");
    lines.push_back("eof");
    return joinLines(lines, end);
}

// The invariants every record from the reader satisfies, whatever the file held.
inline void expectMapInvariants(const GameMap& map) {
    ASSERT_GE(map.width, 0);
    ASSERT_GE(map.height, 0);
    ASSERT_EQ(map.rows.size(), static_cast<std::size_t>(map.height));
    for (const std::string& row : map.rows) ASSERT_EQ(row.size(), static_cast<std::size_t>(map.width));
    const std::size_t boxes = static_cast<std::size_t>(map.boxCount);
    const std::size_t targets = static_cast<std::size_t>(map.targetCount);
    ASSERT_GE(map.boxCount, 0);
    ASSERT_GE(map.targetCount, 0);
    EXPECT_EQ(map.boxStartX.size(), boxes);
    EXPECT_EQ(map.boxStartY.size(), boxes);
    EXPECT_EQ(map.boxX.size(), boxes);
    EXPECT_EQ(map.boxY.size(), boxes);
    EXPECT_EQ(map.boxStep.size(), boxes);
    EXPECT_EQ(map.boxDirection.size(), boxes);
    EXPECT_EQ(map.boxSunk.size(), boxes);
    EXPECT_EQ(map.targetX.size(), targets);
    EXPECT_EQ(map.targetY.size(), targets);
    // The letters B and T are exactly the listed cells, in reading order.
    std::vector<std::pair<int, int>> letterBoxes, letterTargets, listedBoxes, listedTargets;
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            if (map.rows[y][x] == 'B') letterBoxes.emplace_back(x, y);
            if (map.rows[y][x] == 'T') letterTargets.emplace_back(x, y);
        }
    }
    for (std::size_t i = 0; i < map.boxStartX.size() && i < map.boxStartY.size(); ++i) {
        listedBoxes.emplace_back(map.boxStartX[i], map.boxStartY[i]);
    }
    for (std::size_t i = 0; i < map.targetX.size() && i < map.targetY.size(); ++i) {
        listedTargets.emplace_back(map.targetX[i], map.targetY[i]);
    }
    EXPECT_EQ(letterBoxes, listedBoxes);
    EXPECT_EQ(letterTargets, listedTargets);
}

// Names of the entries of a directory, hidden ones included, for "no temporary left behind".
inline std::vector<std::string> allEntries(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `body` in a forked child and returns its exit code (-1 when it did not exit normally).
// Failure injection (file size limits, dropped rights) stays inside the child.
inline int runInChild(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace mapstest
