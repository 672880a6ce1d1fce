// The crash points: the kill as abrupt as a power cut can be made
// in a test (no handlers, no flushing of anything).
#include "maps/crash_points.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// Read at every point, so that a test's child process may arm it after the fork.
const char* armedPoint() { return std::getenv("VARKEL_CRASH_AT"); }

}  // namespace

void crashPoint(const char* name) {
    const char* armed = armedPoint();
    if (armed != nullptr && std::strcmp(armed, name) == 0) std::raise(SIGKILL);
}
