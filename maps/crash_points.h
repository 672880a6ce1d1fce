// Named points in the writing of files where a test can have the process killed outright, to
// show that a crash at any of them leaves every file either as it was or as it was meant to
// become. The environment variable VARKEL_CRASH_AT names the point; unset (as it always is
// for players), a point costs one look-up in the environment.
#pragma once

// Within the file writer, in this order.
inline constexpr const char* kCrashHalfWritten = "half-written";     // half the new text in the temporary file
inline constexpr const char* kCrashWritten = "written";              // all of it, not yet flushed
inline constexpr const char* kCrashBeforeRename = "before-rename";   // flushed and closed
inline constexpr const char* kCrashAfterRename = "after-rename";     // in place, directory not yet flushed

// Kills the process with SIGKILL when VARKEL_CRASH_AT names this point.
void crashPoint(const char* name);
