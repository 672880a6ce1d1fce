// The entry of every test program: headless SDL drivers unless the caller chose others, no
// language named by the environment, then GoogleTest.
#include <gtest/gtest.h>
#include <cstdlib>

// The game keeps its pictures, fonts and sounds until the process ends, on purpose; leak
// reports at exit would only list them.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The game speaks the language the environment names: the tests start from none named
    // (Polish), whatever the machine's locale, and the language tests set their own.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
