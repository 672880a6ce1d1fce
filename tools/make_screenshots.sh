#!/usr/bin/env bash
# Writes a PNG of every screen and overlay at 1280x720 into docs/screenshots, and in English into
# docs/screenshots/en, through the headless harness. Usage: tools/make_screenshots.sh [build dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-test}"
cmake --build "$build" --target test_screenshots -j"$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for language in pl en; do
  dir="$root/docs/screenshots"
  [ "$language" = pl ] || dir="$dir/$language"
  mkdir -p "$dir"
  # The game keeps process-wide state: one process per screen.
  for test in $("$build/tests/test_screenshots" --gtest_list_tests | awk '/^ /{print "Screenshot." $1}'); do
    VARKEL_SCREENSHOT_DIR="$dir" VARKEL_SCREENSHOT_LANGUAGE="$language" \
      "$build/tests/test_screenshots" --gtest_filter="$test" >/dev/null 2>&1 || { echo "failed: $test ($language)"; exit 1; }
  done
  ls "$dir"
done
