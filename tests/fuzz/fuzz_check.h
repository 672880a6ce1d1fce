// Shared by the fuzz targets: a check that stops the run with a message, so that libFuzzer
// records the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <string>

#define FUZZ_CHECK(condition)                                                             \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

// Removes a scratch directory when the fuzzer ends normally.
inline void removeAtExit(const std::string& directory) {
    static std::string toRemove;
    toRemove = directory;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(toRemove, ignored);
    });
}

// A scratch directory of this process's own, on a memory file system when there is one: the
// targets write every input to a file, and a disk file rewritten in place is flushed on close.
inline std::string makeScratchDirectory() {
    for (const char* base : {"/dev/shm", "/tmp"}) {
        std::string pattern = std::string(base) + "/varkel-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            removeAtExit(pattern);
            return pattern;
        }
    }
    std::fprintf(stderr, "no scratch directory\n");
    std::abort();
}

// Writes an input to a new file (never rewriting one in place).
inline void writeInput(const std::string& path, const std::string& content) {
    std::remove(path.c_str());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(content.data(), 1, content.size(), file) == content.size());
    FUZZ_CHECK(std::fclose(file) == 0);
}
