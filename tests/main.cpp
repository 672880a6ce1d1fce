// The entry of every test program: headless SDL drivers unless the caller chose others, then
// GoogleTest.
#include <gtest/gtest.h>
#include <cstdlib>

// The game keeps its pictures, fonts and sounds until the process ends, on purpose; leak
// reports at exit would only list them.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
