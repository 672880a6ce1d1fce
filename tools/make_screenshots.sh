#!/usr/bin/env bash
# Writes a PNG of every screen and overlay at 1280x720 into docs/screenshots, through the
# headless harness. Usage: tools/make_screenshots.sh [build dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-test}"
cmake --build "$build" --target test_screenshots -j"$(nproc)"
mkdir -p "$root/docs/screenshots"
export VARKEL_SCREENSHOT_DIR="$root/docs/screenshots" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The game keeps process-wide state: one process per screen.
for test in $("$build/tests/test_screenshots" --gtest_list_tests | awk '/^ /{print "Screenshot." $1}'); do
  "$build/tests/test_screenshots" --gtest_filter="$test" >/dev/null 2>&1 || { echo "failed: $test"; exit 1; }
done
ls "$root/docs/screenshots"
